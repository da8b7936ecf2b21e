// The report program's clock: report times, today's bounds and the periods of
// the parameter dialog all read it, so tests can fix the moment.
#pragma once

#include <functional>

#include "model/datetime.h"

namespace zozere::quenbar {

DateTime simdi();
// An empty function goes back to the local time.
void setSaat(std::function<DateTime()> saat);

}  // namespace zozere::quenbar
