// Work that must not hold up the GUI thread, such as a save that waits for a
// database file another program holds: it runs on a worker thread while the GUI
// thread keeps its loop going (paint and posted calls, no user input to the
// windows), and the view's please-wait dialog shows once it has run for about
// half a second. No widget header: the view layer installs how the GUI thread
// waits; without one the caller's thread just waits for the worker.
#pragma once

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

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

// Work on a worker thread and the view's please-wait dialog that may show
// while it runs: the dialog is hidden by the worker when the work ends, and
// only when it was asked for. The destructor waits for the work to end.
class ArkaIs {
public:
    // Starts `is` at once; its waits for a lock end when it is cancelled.
    ArkaIs(IView& view, std::string mesaj, std::function<void(std::stop_token)> is);
    ~ArkaIs();
    ArkaIs(const ArkaIs&) = delete;
    ArkaIs& operator=(const ArkaIs&) = delete;

    // True once the work has ended, waiting up to `sure` for it.
    bool bitti(std::chrono::milliseconds sure = std::chrono::milliseconds(0));
    // Shows the please-wait dialog unless the work has ended; returns when the
    // dialog has closed. Its Cancel sets the work's stop token.
    void goster();
    // Waits for the work to end; true when it was cancelled.
    bool bekle();
    // Raises again what the work raised, if anything (after bekle).
    void sonucuVer();

private:
    IView& view_;
    std::string mesaj_;
    std::exception_ptr hata_;
    std::mutex m_;
    std::condition_variable cv_;
    bool gosterildi_ = false, bitmis_ = false;
    std::jthread isci_;
};

// Runs `is` on a worker thread and returns once it has ended; an exception of
// the work is raised again here. The please-wait dialog of `view` shows `mesaj`;
// its Cancel sets the work's stop token, which also ends the work's waits for a
// lock another program holds. `is` touches no view.
void arkaPlanda(IView& view, const std::string& mesaj, const std::function<void(std::stop_token)>& is);

}  // namespace zozere::gui
