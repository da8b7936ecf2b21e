// How the GUI thread waits for work on a worker (presenter/arkaplan.h): a loop
// of its own keeps painting and running posted calls while every window is
// disabled, and puts the please-wait dialog up once the delay has passed.
#include <chrono>

#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "presenter/arkaplan.h"
#include "view/sharedviews.h"
#include "view/util.h"

namespace zozere::view {
namespace {

// How often a loop looks whether its wait has ended.
constexpr int BAKMA_MS = 10;

// Gives the focus back to `odak` (if it is still there) once the windows are
// enabled again.
struct OdakGeriVer {
    wxWeakRef<wxWindow>& odak;
    ~OdakGeriVer()
    {
        if (odak && !odak->IsBeingDeleted() && odak->IsShownOnScreen() && wxWindow::FindFocus() != odak)
            odak->SetFocus();
    }
};

void bekle(const std::function<bool()>& bitti, std::chrono::milliseconds gecikme, const std::function<void()>& goster)
{
    if (bitti())
        return;
    const auto bas = std::chrono::steady_clock::now();
    // The toolkit drops the focus of a disabled window: it goes back after.
    wxWeakRef<wxWindow> odak = wxWindow::FindFocus();
    OdakGeriVer geri{odak};
    // No key or click reaches a window meanwhile; painting goes on.
    wxWindowDisabler kapali;
    bool gosterildi = false;
    runLoopUntil(bitti, [&] {
        if (!gosterildi && !bitti() && std::chrono::steady_clock::now() - bas >= gecikme) {
            gosterildi = true;
            // Returns when the dialog has closed; the timer keeps ticking in its loop.
            goster();
        }
    });
}

}  // namespace

void runLoopUntil(const std::function<bool()>& done, const std::function<void()>& step)
{
    if (done())
        return;
    wxGUIEventLoop dongu;
    wxTimer zamanlayici;
    zamanlayici.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (step)
            step();
        if (done() && dongu.IsRunning())
            dongu.Exit();
    });
    zamanlayici.Start(BAKMA_MS);
    dongu.Run();
    zamanlayici.Stop();
}

void installArkaPlan() { gui::installBekleyici(bekle); }

}  // namespace zozere::view
