// Installs the makers of the shared views (About, print progress) in their
// factories, and the GUI thread's wait for work off it. initApp calls it, so
// every program has them.
#pragma once

namespace zozere::view {

void installSharedViews();
// How the GUI thread waits for work on a worker thread (presenter/arkaplan.h).
void installArkaPlan();

}  // namespace zozere::view
