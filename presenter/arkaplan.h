// Work that must not hold up the GUI thread (a save or a report that waits for
// a database file another program holds, an import, the indicator search): it
// runs on a worker thread while the GUI thread keeps its loop going (paint and
// posted calls, no user input to the windows), behind the view's please-wait
// dialog. No widget header: the view layer installs how the GUI thread waits;
// without one the caller's thread waits for the worker.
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

// How the GUI thread waits for a worker: returns once `bitti()` is true,
// keeping the windows painting. When the work is still running after `gecikme`
// (with no delay: at once, ended or not) the work joins `view`'s please-wait
// dialog showing `mesaj`; its Cancel calls `iptal`. The dialog belongs to the
// view layer, which ties it to this work: it stays up for as long as any work
// that joined it runs.
using Bekleyici = std::function<void(IView& view, const std::string& mesaj, const std::function<void()>& iptal,
                                     const std::function<bool()>& bitti, std::chrono::milliseconds gecikme)>;
// Installs the waiter (the view layer at start-up, tests); none removes it.
void installBekleyici(Bekleyici bekleyici);

// When the please-wait dialog shows: at once, or once the work has run for
// beklemeSuresi() (no dialog for work that ends before).
enum class Bekleme { Hemen, Gecikmeli };

enum class ArkaPlanSonu { Bitti, Iptal };

// Thrown by work that sees the stop request between two steps.
struct Durduruldu {};
inline void devamEt(const std::stop_token& st)
{
    if (st.stop_requested())
        throw Durduruldu{};
}

// Runs `is` on a worker thread and returns once it has ended. The please-wait
// dialog of `view` shows `mesaj`; its Cancel sets the work's stop token, which
// also ends the work's waits for the database file or the one-action lock.
// Iptal once Cancel was pressed, even when the work got to its end, and
// whatever it raised is dropped then; otherwise an exception of the work is
// raised again here. `is` touches no view.
ArkaPlanSonu arkaPlanda(IView& view, const std::string& mesaj, const std::function<void(std::stop_token)>& is,
                        Bekleme bekleme = Bekleme::Gecikmeli);

}  // namespace zozere::gui
