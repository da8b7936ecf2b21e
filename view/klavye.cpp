#include "view/klavye.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <gdk/gdkx.h>
#endif

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "view/windowtrace.h"

namespace zozere::view {
namespace {

// Where the display does not say whether a press is an auto-repeat (a key the
// program made itself), a press of a key that is down counts as one only this
// soon after the last: a release that went to another program leaves no key stuck.
constexpr guint32 TEKRAR_ARALIGI_MS = 2000;

bool tuseBasma(const GdkEvent* e) { return e->type == GDK_KEY_PRESS; }

bool modlu(const GdkEventKey& k) { return (k.state & (GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK)) != 0; }

// Keys that move the focus or the caret without acting.
bool gezinme(guint kv)
{
    switch (kv) {
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab:
    case GDK_KEY_KP_Tab:
    case GDK_KEY_Left:
    case GDK_KEY_Right:
    case GDK_KEY_Up:
    case GDK_KEY_Down:
    case GDK_KEY_Home:
    case GDK_KEY_End:
    case GDK_KEY_Page_Up:
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Left:
    case GDK_KEY_KP_Right:
    case GDK_KEY_KP_Up:
    case GDK_KEY_KP_Down:
    case GDK_KEY_KP_Home:
    case GDK_KEY_KP_End:
    case GDK_KEY_KP_Page_Up:
    case GDK_KEY_KP_Page_Down: return true;
    default: return false;
    }
}

// Keys that type or delete in a field.
bool duzenleme(guint kv)
{
    if (kv == GDK_KEY_BackSpace || kv == GDK_KEY_Delete || kv == GDK_KEY_KP_Delete)
        return true;
    if (kv == GDK_KEY_Return || kv == GDK_KEY_KP_Enter || kv == GDK_KEY_ISO_Enter || kv == GDK_KEY_Escape)
        return false;
    return gdk_keyval_to_unicode(kv) >= 0x20;
}

// The focus is in a control where held keys type, delete and move.
bool yaziAlani()
{
    wxWindow* odak = wxWindow::FindFocus();
    if (!odak)
        return false;
    static const std::set<std::string, std::less<>> turler{"text", "combo", "list", "tree", "grid", "date"};
    return turler.count(windowtrace::focusInfo(odak).kind) != 0;
}

// An auto-repeat that may act where the focus is now.
bool tekrarGecer(const GdkEventKey& k)
{
    if (modlu(k))
        return false;
    if (gezinme(k.keyval))
        return true;
    return duzenleme(k.keyval) && yaziAlani();
}

// The keys a please-wait dialog acts on: its Cancel.
bool iptalTusu(const GdkEventKey& k)
{
    switch (k.keyval) {
    case GDK_KEY_Escape:
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
    case GDK_KEY_space:
    case GDK_KEY_KP_Space: return true;
    default: return (k.state & GDK_MOD1_MASK) != 0;
    }
}

bool tikla(GdkEventType t)
{
    switch (t) {
    case GDK_BUTTON_PRESS:
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
    case GDK_BUTTON_RELEASE:
    case GDK_SCROLL:
    case GDK_TOUCH_BEGIN:
    case GDK_TOUCH_UPDATE:
    case GDK_TOUCH_END: return true;
    default: return false;
    }
}

GdkWindow* ustPencere(GdkWindow* w) { return w ? gdk_window_get_toplevel(w) : nullptr; }

GdkWindow* gdkPenceresi(wxWindow* w)
{
    GtkWidget* g = w ? static_cast<GtkWidget*>(w->GetHandle()) : nullptr;
    return g ? gtk_widget_get_window(g) : nullptr;
}

// The top-level window of a modal dialog holding the toolkit's grab over the
// windows of `w`'s group, when that is not `w` itself; popups (menus, lists)
// do not count.
bool ortulu(GdkWindow* w)
{
    gpointer veri = nullptr;
    gdk_window_get_user_data(w, &veri);
    GtkWidget* widget = veri ? GTK_WIDGET(veri) : nullptr;
    if (!widget)
        return false;
    GtkWidget* pencere = gtk_widget_get_toplevel(widget);
    if (!GTK_IS_WINDOW(pencere))
        return false;
    GtkWidget* kapan = gtk_window_group_get_current_grab(gtk_window_get_group(GTK_WINDOW(pencere)));
    if (!kapan)
        return false;
    GtkWidget* ust = gtk_widget_get_toplevel(kapan);
    if (!GTK_IS_WINDOW(ust) || gtk_window_get_window_type(GTK_WINDOW(ust)) != GTK_WINDOW_TOPLEVEL)
        return false;
    GdkWindow* kapanUst = gtk_widget_get_window(ust);
    return kapanUst && kapanUst != w;
}

class Denetci {
public:
    Denetci()
    {
        kaynak_ = g_source_new(&kaynakIslevleri, sizeof(Kaynak));
        reinterpret_cast<Kaynak*>(kaynak_)->denetci = this;
        g_source_set_priority(kaynak_, G_PRIORITY_HIGH);
        g_source_attach(kaynak_, nullptr);
        yerinde();
        wxTheApp->Bind(wxEVT_IDLE, &Denetci::bosta, this);
#ifdef GDK_WINDOWING_X11
        GdkDisplay* ekran = gdk_display_get_default();
        int olay = 0, hata = 0;
        if (GDK_IS_X11_DISPLAY(ekran) &&
            XQueryExtension(gdk_x11_display_get_xdisplay(ekran), "XInputExtension", &xi_, &olay, &hata))
            gdk_window_add_filter(nullptr, &Denetci::xOlayi, this);
        else
            xi_ = -1;
#endif
    }
    ~Denetci()
    {
        wxTheApp->Unbind(wxEVT_IDLE, &Denetci::bosta, this);
#ifdef GDK_WINDOWING_X11
        if (xi_ >= 0)
            gdk_window_remove_filter(nullptr, &Denetci::xOlayi, this);
#endif
        g_source_destroy(kaynak_);
        g_source_unref(kaynak_);
        gdk_event_handler_set(&Denetci::gtkye, nullptr, nullptr);
        birak();
        for (GdkEvent* e : kapatmalar_)
            gdk_event_free(e);
        eskileriBirak();
    }
    Denetci(const Denetci&) = delete;
    Denetci& operator=(const Denetci&) = delete;

    void tutmaBasla()
    {
        if (derinlik_++ > 0)
            return;
        if (!donusBekliyor_) {
            eskileriBirak();
            kokDongu_ = wxEventLoopBase::GetActive();
            kokBitti_ = false;
        }
        for (wxWindow* w : wxTopLevelWindows)
            if (GdkWindow* g = gdkPenceresi(w); g && !beklemeDiyalogu(g) && eskiler_.insert(g).second)
                g_object_ref(g);
    }

    void tutmaBitti()
    {
        if (--derinlik_ == 0) {
            donusBekliyor_ = true;
            // An idle turn comes even when nothing else reaches the toolkit.
            wxWakeUpIdle();
        }
    }

    void beklemePenceresi(wxWindow* w, bool var)
    {
        if (var)
            beklemeler_.emplace_back(w);
        else
            std::erase_if(beklemeler_, [w](const wxWeakRef<wxWindow>& b) { return !b || b.get() == w; });
    }

    void birak()
    {
        for (const Tutulan& t : tutulan_)
            gdk_event_free(t.olay);
        tutulan_.clear();
    }

    void acildi() { ++nesil_; }
    void dongudenCikti(const wxEventLoopBase* dongu)
    {
        if (dongu == kokDongu_)
            kokBitti_ = true;
    }

private:
    struct Kaynak {
        GSource kaynak;
        Denetci* denetci;
    };
    struct Basili {
        GdkWindow* ust;
        unsigned nesil;
        guint32 son;
    };
    // What the display said of a key's last event.
    struct Ekrandan {
        guint32 zaman;
        bool basma;
        bool tekrar;
    };
    struct Tutulan {
        GdkEvent* olay;
        bool tekrar;
    };

    // Puts the handler back where a toolkit yield replaced it.
    static gboolean hazirla(GSource* s, gint* zaman)
    {
        *zaman = -1;
        reinterpret_cast<Kaynak*>(s)->denetci->yerinde();
        return FALSE;
    }
    static gboolean denetle(GSource*) { return FALSE; }
    static gboolean calistir(GSource*, GSourceFunc, gpointer) { return G_SOURCE_CONTINUE; }
    static inline GSourceFuncs kaynakIslevleri{hazirla, denetle, calistir, nullptr, nullptr, nullptr};

    void yerinde()
    {
        const wxEventLoopBase* dongu = wxEventLoopBase::GetActive();
        if (!(dongu && dongu->IsYielding()))
            gdk_event_handler_set(&Denetci::olayGeldi, this, nullptr);
    }

#ifdef GDK_WINDOWING_X11
    // The display marks a key's auto-repeat itself; its presses and releases
    // are seen here even for a window that has gone meanwhile.
    static GdkFilterReturn xOlayi(GdkXEvent* xe, GdkEvent*, gpointer veri)
    {
        auto* d = static_cast<Denetci*>(veri);
        auto* x = static_cast<XEvent*>(xe);
        if (x->type != GenericEvent || x->xcookie.extension != d->xi_ || !x->xcookie.data)
            return GDK_FILTER_CONTINUE;
        if (x->xcookie.evtype == XI_KeyPress || x->xcookie.evtype == XI_KeyRelease) {
            const auto* k = static_cast<const XIDeviceEvent*>(x->xcookie.data);
            d->ekrandan_[static_cast<guint16>(k->detail)] =
                Ekrandan{static_cast<guint32>(k->time), x->xcookie.evtype == XI_KeyPress, (k->flags & XIKeyRepeat) != 0};
        }
        return GDK_FILTER_CONTINUE;
    }
#endif

    static void olayGeldi(GdkEvent* e, gpointer veri) { static_cast<Denetci*>(veri)->olay(e); }
    // The toolkit's own handler, as it is without this one.
    static void gtkye(GdkEvent* e, gpointer) { gtk_main_do_event(e); }

    bool tutuluyor() const { return derinlik_ > 0 || donusBekliyor_; }

    bool beklemeDiyalogu(GdkWindow* g) const
    {
        return std::any_of(beklemeler_.begin(), beklemeler_.end(),
                           [g](const wxWeakRef<wxWindow>& w) { return w && gdkPenceresi(w.get()) == g; });
    }

    // The window a please-wait dialog stands over.
    GdkWindow* altPencere(GdkWindow* g) const
    {
        for (wxWindow* w : beklemeler_)
            if (w && gdkPenceresi(w) == g && w->GetParent())
                return gdkPenceresi(wxGetTopLevelParent(w->GetParent()));
        return nullptr;
    }

    void olay(GdkEvent* e)
    {
        switch (e->type) {
        case GDK_KEY_PRESS:
        case GDK_KEY_RELEASE: tus(e); return;
        case GDK_MAP:
            // A please-wait dialog takes no key that was down before it anyway
            // (it is another window); a key held in the window under it goes on.
            if (e->any.window && gdk_window_get_window_type(e->any.window) == GDK_WINDOW_TOPLEVEL &&
                !beklemeDiyalogu(e->any.window)) {
                ++nesil_;
                yeniPencere(e->any.window);
            }
            break;
        case GDK_DELETE:
            if (tutuluyor() && eskiler_.count(e->any.window)) {
                kapatmalar_.push_back(gdk_event_copy(e));
                return;
            }
            break;
        default:
            if (tikla(e->type) && tutuluyor() && eskiler_.count(ustPencere(e->any.window)))
                return;
            break;
        }
        gtk_main_do_event(e);
    }

    void tus(GdkEvent* e)
    {
        GdkEventKey& k = e->key;
        if (k.is_modifier) {
            gtk_main_do_event(e);
            return;
        }
        GdkWindow* ust = ustPencere(k.window);
        bool tekrar = false, bayat = false;
        auto it = basili_.find(k.hardware_keycode);
        if (tuseBasma(e)) {
            const auto x = ekrandan_.find(k.hardware_keycode);
            if (x != ekrandan_.end() && x->second.basma && x->second.zaman == k.time)
                tekrar = x->second.tekrar;
            else
                tekrar = it != basili_.end() && k.time - it->second.son < TEKRAR_ARALIGI_MS;
            if (tekrar && it == basili_.end())
                it = basili_.emplace(k.hardware_keycode, Basili{nullptr, 0, k.time}).first;
            if (tekrar) {
                bayat = it->second.ust != ust || it->second.nesil != nesil_;
                it->second.son = k.time;
            } else {
                basili_[k.hardware_keycode] = Basili{ust, nesil_, k.time};
            }
        } else {
            bayat = it == basili_.end() || it->second.ust != ust || it->second.nesil != nesil_;
            if (it != basili_.end())
                basili_.erase(it);
        }

        if (tutuluyor()) {
            const bool eski = eskiler_.count(ust) != 0;
            // Escape always reaches a please-wait dialog; its other keys only
            // while nothing is typed ahead, so a fast typist's keys stay in order.
            const bool ileri = beklemeDiyalogu(ust) && k.keyval != GDK_KEY_Escape && (!tutulan_.empty() || !iptalTusu(k));
            if (eski || ileri) {
                GdkEvent* kopya = gdk_event_copy(e);
                // Typed at the please-wait dialog, meant for the window under it.
                if (GdkWindow* alt = ileri ? altPencere(ust) : nullptr) {
                    g_object_unref(kopya->key.window);
                    kopya->key.window = GDK_WINDOW(g_object_ref(alt));
                }
                tutulan_.push_back(Tutulan{kopya, tekrar});
                if (derinlik_ == 0)
                    wxWakeUpIdle();
                return;
            }
        }
        if (ortulu(ust))
            return;
        if (tuseBasma(e) ? tekrar && (bayat || !tekrarGecer(k)) : bayat)
            return;
        gtk_main_do_event(e);
    }

    // A dialog opened once the wait was over (its result is a window of its
    // own): what was typed ahead is not for it, and the wait's hold ends.
    void yeniPencere(GdkWindow* w)
    {
        if (derinlik_ > 0 || !donusBekliyor_ || eskiler_.count(w) || beklemeDiyalogu(w))
            return;
        birak();
        donusBekliyor_ = false;
        eskileriBirak();
    }

    void bosta(wxIdleEvent& e)
    {
        e.Skip();
        if (derinlik_ == 0 && donusBekliyor_ &&
            (kokBitti_ || !kokDongu_ || wxEventLoopBase::GetActive() == kokDongu_))
            donus();
        else if (!tutuluyor() && !kapatmalar_.empty())
            kapat();
    }

    // The wait and what it opened have ended: the held keys, then the close requests.
    void donus()
    {
        donusBekliyor_ = false;
        std::set<guint16> basilan;
        while (!tutuluyor() && !tutulan_.empty()) {
            Tutulan t = tutulan_.front();
            tutulan_.pop_front();
            std::unique_ptr<GdkEvent, decltype(&gdk_event_free)> olay(t.olay, &gdk_event_free);
            // To the window it was typed at, while that one takes keys.
            GdkEventKey& k = olay->key;
            GdkWindow* hedef = ustPencere(k.window);
            if (!hedef || gdk_window_is_destroyed(hedef) || !gdk_window_is_visible(hedef) || !eskiler_.count(hedef) ||
                ortulu(hedef)) {
                birak();
                break;
            }
            if (tuseBasma(olay.get())) {
                if (t.tekrar && (!basilan.count(k.hardware_keycode) || !tekrarGecer(k)))
                    continue;
                basilan.insert(k.hardware_keycode);
            } else if (basilan.erase(k.hardware_keycode) == 0) {
                continue;
            }
            gtk_main_do_event(olay.get());
        }
        if (tutuluyor())
            return;
        kapat();
        if (!tutuluyor())
            eskileriBirak();
    }

    // The close requests held during a wait, for windows no dialog covers now.
    void kapat()
    {
        std::vector<GdkEvent*> kapatmalar;
        std::swap(kapatmalar, kapatmalar_);
        for (GdkEvent* e : kapatmalar) {
            GdkWindow* w = e->any.window;
            if (w && !gdk_window_is_destroyed(w) && ortulu(w))
                kapatmalar_.push_back(e);
            else if (w && !gdk_window_is_destroyed(w))
                gtk_main_do_event(e);
            if (std::find(kapatmalar_.begin(), kapatmalar_.end(), e) == kapatmalar_.end())
                gdk_event_free(e);
        }
    }

    void eskileriBirak()
    {
        for (GdkWindow* g : eskiler_)
            g_object_unref(g);
        eskiler_.clear();
    }

    GSource* kaynak_ = nullptr;
    int derinlik_ = 0;            // waits running
    bool donusBekliyor_ = false;  // held keys wait for the loop the wait began in
    const wxEventLoopBase* kokDongu_ = nullptr;  // the loop the first wait began in
    bool kokBitti_ = false;                      // and it has ended
    unsigned nesil_ = 0;          // windows and panels that have appeared
    std::map<guint16, Basili> basili_;
    std::map<guint16, Ekrandan> ekrandan_;
    int xi_ = -1;  // the display's input extension
    std::set<GdkWindow*> eskiler_;  // the windows there when the wait began, referenced
    std::vector<wxWeakRef<wxWindow>> beklemeler_;  // gone with their window
    std::deque<Tutulan> tutulan_;
    std::vector<GdkEvent*> kapatmalar_;
};

std::unique_ptr<Denetci> denetci;

}  // namespace

void Klavye::kur()
{
    if (!denetci && wxTheApp)
        denetci = std::make_unique<Denetci>();
}

void Klavye::kaldir() { denetci.reset(); }

Klavye::Tutma::Tutma()
{
    if (denetci)
        denetci->tutmaBasla();
}

Klavye::Tutma::~Tutma()
{
    if (denetci)
        denetci->tutmaBitti();
}

void Klavye::beklemePenceresi(wxWindow* dialog, bool var)
{
    if (denetci)
        denetci->beklemePenceresi(dialog, var);
}

void Klavye::tutulanlariBirak()
{
    if (denetci)
        denetci->birak();
}

void Klavye::acildi()
{
    if (denetci)
        denetci->acildi();
}

void Klavye::dongudenCikti(const wxEventLoopBase* dongu)
{
    if (denetci)
        denetci->dongudenCikti(dongu);
}

}  // namespace zozere::view
