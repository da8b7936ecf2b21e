// Work that may take long, run off the GUI thread: when it has not ended after
// about half a second the view's please-wait dialog shows (the windows keep
// painting behind it) until the work ends. Cancel asks the work to stop.
#pragma once

#include <chrono>
#include <functional>
#include <stop_token>
#include <string>

#include "presenter/arkaplan.h"
#include "presenter/iview.h"

namespace zozere::quenbar {

// How long work runs before the please-wait dialog shows (shared by every program).
using gui::beklemeSuresi;

// Runs `is` on a worker thread and returns when it has ended; an exception of
// the work is raised again here. False when the user cancelled: the work saw
// its stop token set, its database waits for a lock ended, and whatever it
// raised meanwhile is dropped.
bool uzunIs(IView& view, const std::string& mesaj, const std::function<void(std::stop_token)>& is);

}  // namespace zozere::quenbar
