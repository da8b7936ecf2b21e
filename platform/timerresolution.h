// System timer resolution (Windows multimedia timers); elsewhere nothing to set.
#pragma once

namespace zozere::platform {

// Raises the system timer resolution; false where the platform has no such setting.
bool beginTimerPeriod(unsigned milliseconds);
void endTimerPeriod(unsigned milliseconds);

}  // namespace zozere::platform
