// How the GUI thread waits for work on a worker (presenter/arkaplan.h): it keeps
// painting and running posted calls while no key or click reaches a window
// (keys typed meanwhile come after the wait), and puts the please-wait dialog
// up once the delay has passed.
#include <chrono>
#include <set>
#include <vector>

#include <gtk/gtk.h>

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

// Holds the input meant for the windows that were there when the first wait
// began: their keys are given back, in order, once the last wait has ended, so
// nothing typed ahead is lost; their clicks are dropped. Windows opened
// meanwhile (the please-wait dialog, a message box) get their input as usual.
// Disabling the windows instead would lose a modal dialog's focus for good.
class GirdiTutucu {
public:
    GirdiTutucu()
    {
        if (derinlik_++ == 0) {
            eskiler_.clear();
            for (wxWindow* w : wxTopLevelWindows)
                if (GtkWidget* g = w->GetHandle(); g && gtk_widget_get_window(g))
                    eskiler_.insert(gtk_widget_get_window(g));
        }
        kur();
    }
    ~GirdiTutucu()
    {
        if (--derinlik_ > 0)
            return;
        gdk_event_handler_set(&GirdiTutucu::gtkye, nullptr, nullptr);
        GdkDisplay* ekran = gdk_display_get_default();
        for (GdkEvent* e : tutulan_) {
            gdk_display_put_event(ekran, e);
            gdk_event_free(e);
        }
        tutulan_.clear();
        eskiler_.clear();
    }
    GirdiTutucu(const GirdiTutucu&) = delete;
    GirdiTutucu& operator=(const GirdiTutucu&) = delete;

    // Puts the holder back in place after a toolkit yield replaced it.
    static void kur()
    {
        const wxEventLoopBase* dongu = wxEventLoopBase::GetActive();
        if (derinlik_ > 0 && !(dongu && dongu->IsYielding()))
            gdk_event_handler_set(&GirdiTutucu::olay, nullptr, nullptr);
    }

private:
    // The toolkit's own handler, as it is without a holder.
    static void gtkye(GdkEvent* e, gpointer) { gtk_main_do_event(e); }

    static void olay(GdkEvent* e, gpointer)
    {
        GdkWindow* w = e->any.window;
        if (w && eskiler_.count(gdk_window_get_toplevel(w))) {
            switch (e->type) {
            case GDK_KEY_PRESS:
            case GDK_KEY_RELEASE:
                tutulan_.push_back(gdk_event_copy(e));
                return;
            case GDK_BUTTON_PRESS:
            case GDK_2BUTTON_PRESS:
            case GDK_3BUTTON_PRESS:
            case GDK_BUTTON_RELEASE:
            case GDK_SCROLL:
            case GDK_TOUCH_BEGIN:
            case GDK_TOUCH_UPDATE:
            case GDK_TOUCH_END:
                return;
            default:
                break;
            }
        }
        gtk_main_do_event(e);
    }

    static inline int derinlik_ = 0;
    static inline std::set<GdkWindow*> eskiler_;
    static inline std::vector<GdkEvent*> tutulan_;
};

void bekle(const std::function<bool()>& bitti, std::chrono::milliseconds gecikme, const std::function<void()>& goster)
{
    const bool hemen = gecikme.count() == 0;
    if (!hemen && bitti())
        return;
    const auto bas = std::chrono::steady_clock::now();
    bool gosterildi = false;
    auto adim = [&] {
        GirdiTutucu::kur();
        if (!gosterildi && (hemen || (!bitti() && std::chrono::steady_clock::now() - bas >= gecikme))) {
            gosterildi = true;
            // Returns when the dialog has closed; the timer keeps ticking in its loop.
            goster();
        }
    };
    // No key or click reaches a window meanwhile; painting goes on.
    GirdiTutucu tutucu;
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
