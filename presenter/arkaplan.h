// Work that must not hold up the GUI thread, such as a save that waits for a
// database file another program holds: it runs on a worker thread while the GUI
// thread keeps its loop going (paint and posted calls, no user input to the
// windows), and the view's please-wait dialog shows once it has run for about
// half a second. No widget header: the view layer installs how the GUI thread
// waits; without one the caller's thread just waits for the worker.
#pragma once

#include <chrono>
#include <functional>
#include <stop_token>
#include <string>

#include "presenter/iview.h"

namespace zozere::gui {

// How long work runs before the please-wait dialog shows; ZOZERE_WAIT_AFTER_MS
// overrides it (tests).
std::chrono::milliseconds beklemeSuresi();

// How the GUI thread waits for a worker: returns once `bitti()` is true; when
// the work is still running after `gecikme` it calls `goster()` once, which
// returns when the please-wait dialog has been hidden again.
using Bekleyici = std::function<void(const std::function<bool()>& bitti, std::chrono::milliseconds gecikme,
                                     const std::function<void()>& goster)>;
// Installs the waiter (the view layer at start-up, tests); none removes it.
void installBekleyici(Bekleyici bekleyici);

// Runs `is` on a worker thread and returns once it has ended; an exception of
// the work is raised again here. The please-wait dialog of `view` shows `mesaj`;
// its Cancel sets the work's stop token, which also ends the work's waits for a
// lock another program holds. `is` touches no view.
void arkaPlanda(IView& view, const std::string& mesaj, const std::function<void(std::stop_token)>& is);

}  // namespace zozere::gui
