/*
 * Tutucu counts nested waits. On the outermost start it references the current top-level windows,
 * except please-wait dialogs. It keeps copies of the key events typed at those windows, and donus
 * replays them once bitti has marked the replay pending and donmeli finds the starting loop idle
 * or ended. Kapatmalar keeps copies of delete events and delivers them later, except to windows a
 * modal grab covers. ortu finds that covering window. Held event copies are freed by birak, donus,
 * kapat or the destructors, and window references by eskileriBirak.
 */
#include "view/klavye_tutma.h"

#include <algorithm>
#include <memory>

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/toplevel.h>

#include "view/klavye_beklemeler.h"
#include "view/klavye_tuslar.h"

namespace zozere::view::klavye {

GdkWindow* ortu(GdkWindow* w)
{
    gpointer veri = nullptr;
    gdk_window_get_user_data(w, &veri);
    GtkWidget* widget = veri ? GTK_WIDGET(veri) : nullptr;
    // The GdkWindow's user data is its owning widget; a window without one yields null.
    if (!widget)
        return nullptr;
    GtkWidget* pencere = gtk_widget_get_toplevel(widget);
    if (!GTK_IS_WINDOW(pencere))
        return nullptr;
    GtkWidget* kapan = gtk_window_group_get_current_grab(gtk_window_get_group(GTK_WINDOW(pencere)));
    if (!kapan)
        return nullptr;
    GtkWidget* ust = gtk_widget_get_toplevel(kapan);
    if (!GTK_IS_WINDOW(ust) || gtk_window_get_window_type(GTK_WINDOW(ust)) != GTK_WINDOW_TOPLEVEL)
        return nullptr;
    GdkWindow* kapanUst = gtk_widget_get_window(ust);
    // A grab held by w's own top-level does not count as covering it.
    return kapanUst && kapanUst != w ? kapanUst : nullptr;
}

Tutucu::~Tutucu()
{
    birak();
    eskileriBirak();
}

bool Tutucu::basla()
{
    // Only the outermost wait does the setup. A nested call only raises the depth and returns
    // false.
    if (derinlik_++ > 0)
        return false;
    // If the last hold is still waiting for its replay, the new wait joins it: old windows and
    // held keys stay, and false keeps the caller from marking the keys down again.
    const bool yeni = !donusBekliyor_;
    if (yeni) {
        eskileriBirak();
        kokDongu_ = wxEventLoopBase::GetActive();
        kokBitti_ = false;
    }
    // The insert result guards against referencing the same window twice when a wait joins a hold.
    for (wxWindow* w : wxTopLevelWindows)
        if (GdkWindow* g = gdkPenceresi(w); g && !beklemeler_.mi(g) && eskiler_.insert(g).second)
            g_object_ref(g);
    return yeni;
}

void Tutucu::bitti()
{
    // The hold outlasts the wait until donus runs.
    if (--derinlik_ == 0) {
        donusBekliyor_ = true;
        // An idle turn comes even when nothing else reaches the toolkit.
        wxWakeUpIdle();
    }
}

void Tutucu::tut(const GdkEvent* e, bool tekrar, GdkWindow* alt)
{
    GdkEvent* kopya = gdk_event_copy(e);
    if (alt) {
        g_object_unref(kopya->key.window);
        kopya->key.window = GDK_WINDOW(g_object_ref(alt));
    }
    tutulan_.push_back(Tutulan{kopya, tekrar});
    // A key held after the waits have ended also needs an idle turn to be replayed.
    if (derinlik_ == 0)
        wxWakeUpIdle();
}

void Tutucu::birak()
{
    for (const Tutulan& t : tutulan_)
        gdk_event_free(t.olay);
    tutulan_.clear();
}

void Tutucu::yeniPencere(GdkWindow* w)
{
    // Only a new, non-dialog window mapped after the waits, while a replay is pending, ends the
    // hold.
    if (derinlik_ > 0 || !donusBekliyor_ || eski(w) || beklemeler_.mi(w))
        return;
    birak();
    donusBekliyor_ = false;
    eskileriBirak();
}

void Tutucu::dongudenCikti(const wxEventLoopBase* dongu)
{
    if (dongu == kokDongu_)
        kokBitti_ = true;
}

bool Tutucu::donmeli() const
{
    // A wait begun with no active loop is ready as soon as the depth is zero.
    return derinlik_ == 0 && donusBekliyor_ && (kokBitti_ || !kokDongu_ || wxEventLoopBase::GetActive() == kokDongu_);
}

void Tutucu::donus(Basililar& basililar)
{
    donusBekliyor_ = false;
    std::set<guint16> basilan;
    // Clearing the pending flag first lets suruyor report only a wait that a replayed key starts
    // inside gtk_main_do_event; the remaining keys then stay held for that wait.
    while (!suruyor() && !tutulan_.empty()) {
        Tutulan t = tutulan_.front();
        tutulan_.pop_front();
        std::unique_ptr<GdkEvent, decltype(&gdk_event_free)> olay(t.olay, &gdk_event_free);
        // To the window it was typed at, while that one takes keys.
        GdkEventKey& k = olay->key;
        GdkWindow* hedef = k.window ? gdk_window_get_toplevel(k.window) : nullptr;
        // The first key whose window is gone, hidden, not from the wait, or covered by a modal
        // dialog drops every remaining key.
        if (!hedef || gdk_window_is_destroyed(hedef) || !gdk_window_is_visible(hedef) || !eski(hedef) ||
            ortu(hedef)) {
            birak();
            break;
        }
        if (olay->type == GDK_KEY_PRESS) {
            // A repeat is replayed only after its press was replayed in this turn, and only where
            // tekrarGecer allows it.
            if (t.tekrar && (!basilan.count(k.hardware_keycode) || !tekrarGecer(k)))
                continue;
            basilan.insert(k.hardware_keycode);
            // Still down, it was down before a wait its press begins.
            basililar.teslim(k);
        } else if (basilan.erase(k.hardware_keycode) == 0) {
            continue;
        }
        gtk_main_do_event(olay.get());
    }
}

void Tutucu::eskileriBirak()
{
    for (GdkWindow* g : eskiler_)
        g_object_unref(g);
    eskiler_.clear();
}

Kapatmalar::~Kapatmalar()
{
    for (GdkEvent* e : olaylar_)
        gdk_event_free(e);
}

void Kapatmalar::sakla(const GdkEvent* e) { olaylar_.push_back(gdk_event_copy(e)); }

void Kapatmalar::kapat()
{
    std::vector<GdkEvent*> olaylar;
    // Swapping the list out first lets covered windows' events, and requests saved during
    // delivery, collect in a fresh list.
    std::swap(olaylar, olaylar_);
    for (GdkEvent* e : olaylar) {
        GdkWindow* w = e->any.window;
        if (w && !gdk_window_is_destroyed(w) && ortu(w)) {
            olaylar_.push_back(e);
            continue;
        }
        // The request of a destroyed window is freed without being delivered.
        if (w && !gdk_window_is_destroyed(w))
            gtk_main_do_event(e);
        gdk_event_free(e);
    }
}

}  // namespace zozere::view::klavye
