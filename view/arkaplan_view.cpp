// How the GUI thread waits for work on a worker (presenter/arkaplan.h): it keeps
// painting and running posted calls while no key or click reaches a window,
// and puts the please-wait dialog up once the delay has passed.
#include <chrono>
#include <set>

#include <wx/event.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include "presenter/arkaplan.h"
#include "view/sharedviews.h"
#include "view/util.h"

namespace zozere::view {
namespace {

// How often a loop looks whether its wait has ended.
constexpr int BAKMA_MS = 10;

// Keeps keys and clicks from the windows that were there when the wait began;
// windows opened meanwhile (the please-wait dialog, a message box) get them.
// Disabling the windows instead would lose a modal dialog's focus for good.
class GirdiSuzgeci : public wxEventFilter {
public:
    GirdiSuzgeci()
    {
        for (wxWindow* w : wxTopLevelWindows)
            eskiler_.insert(w);
        wxEvtHandler::AddFilter(this);
    }
    ~GirdiSuzgeci() override { wxEvtHandler::RemoveFilter(this); }
    GirdiSuzgeci(const GirdiSuzgeci&) = delete;
    GirdiSuzgeci& operator=(const GirdiSuzgeci&) = delete;

    int FilterEvent(wxEvent& e) override
    {
        if (e.GetEventCategory() != wxEVT_CATEGORY_USER_INPUT)
            return Event_Skip;
        auto* w = wxDynamicCast(e.GetEventObject(), wxWindow);
        wxWindow* ust = w ? wxGetTopLevelParent(w) : nullptr;
        return ust && eskiler_.count(ust) ? Event_Processed : Event_Skip;
    }

private:
    std::set<wxWindow*> eskiler_;
};

void bekle(const std::function<bool()>& bitti, std::chrono::milliseconds gecikme, const std::function<void()>& goster)
{
    if (bitti())
        return;
    const auto bas = std::chrono::steady_clock::now();
    bool gosterildi = false;
    auto adim = [&] {
        if (!gosterildi && !bitti() && std::chrono::steady_clock::now() - bas >= gecikme) {
            gosterildi = true;
            // Returns when the dialog has closed; the timer keeps ticking in its loop.
            goster();
        }
    };
    // No key or click reaches a window meanwhile; painting goes on.
    GirdiSuzgeci suzgec;
    adim();
    runLoopUntil(bitti, adim);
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
