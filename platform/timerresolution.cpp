#include "timerresolution.h"

namespace zozere::platform {

// Linux timers already have fine resolution: there is no period to raise or end.
bool beginTimerPeriod(unsigned) { return false; }
void endTimerPeriod(unsigned) {}

}  // namespace zozere::platform
