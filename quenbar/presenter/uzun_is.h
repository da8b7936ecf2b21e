// The report program's long work: the shared worker behind the please-wait
// dialog, which shows once the work has run for about half a second.
#pragma once

#include <functional>
#include <stop_token>
#include <string>

#include "presenter/arkaplan.h"
#include "presenter/iview.h"

namespace zozere::quenbar {

using gui::beklemeSuresi;

// Runs `is` on a worker thread and returns when it has ended; an exception of
// the work is raised again here. False when the user cancelled: the work saw
// its stop token set, its database waits ended, and whatever it raised
// meanwhile is dropped.
inline bool uzunIs(IView& view, const std::string& mesaj, const std::function<void(std::stop_token)>& is)
{
    return gui::arkaPlanda(view, mesaj, is) == gui::ArkaPlanSonu::Bitti;
}

}  // namespace zozere::quenbar
