// How the GUI thread waits for work on a worker (presenter/arkaplan.h): behind
// the window's please-wait dialog (view/bekleme.h), with the keyboard rules of
// a wait (view/klavye.h).
#include <chrono>

#include <wx/evtloop.h>
#include <wx/timer.h>

#include "presenter/arkaplan.h"
#include "view/bekleme.h"
#include "view/sharedviews.h"
#include "view/util.h"
#include "view/windowview.h"

namespace zozere::view {
namespace {

// How often a loop looks whether its wait has ended.
constexpr int BAKMA_MS = 10;

void bekleyici(IView& view, const std::string& mesaj, const std::function<void()>& iptal,
               const std::function<bool()>& bitti, std::chrono::milliseconds gecikme)
{
    const auto* resimli = dynamic_cast<const BeklemeResimleri*>(&view);
    bekle(view.window(), BeklenenIs{mesaj, resimli ? resimli->waitImages() : printingFrames(), iptal, bitti},
          gecikme);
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

void installArkaPlan() { gui::installBekleyici(bekleyici); }

}  // namespace zozere::view
