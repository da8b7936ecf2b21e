/*
 * Records raw X events through a GDK filter, before the toolkit translates them: the latest
 * XInput2 key presses and releases with their repeat flag, and the moment each window was last
 * mapped. One shared counter numbers every recorded event, which gives the display's order. A GDK
 * key event is matched to its record by keycode, time and press or release. Without X11 or the
 * input extension nothing is recorded, so tekrar gives nothing and oncedenMi returns true.
 */
#include "view/klavye_ekran.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <gdk/gdkx.h>
#endif

namespace zozere::view::klavye {
namespace {

// Enough for the keys a toolkit turn can be behind the display.
constexpr std::size_t TUTULAN_TUS = 256;

}  // namespace

EkranIzi::EkranIzi()
{
#ifdef GDK_WINDOWING_X11
    GdkDisplay* ekran = gdk_display_get_default();
    int olay = 0, hata = 0;
    // xi_ receives the extension's major opcode, which GenericEvent cookies carry in their
    // extension field.
    if (GDK_IS_X11_DISPLAY(ekran) &&
        XQueryExtension(gdk_x11_display_get_xdisplay(ekran), "XInputExtension", &xi_, &olay, &hata))
        gdk_window_add_filter(nullptr, &EkranIzi::xOlayi, this);
    else
        xi_ = -1;
#endif
}

EkranIzi::~EkranIzi()
{
#ifdef GDK_WINDOWING_X11
    // The filter is removed only when the constructor added it.
    if (xi_ >= 0)
        gdk_window_remove_filter(nullptr, &EkranIzi::xOlayi, this);
#endif
}

#ifdef GDK_WINDOWING_X11
// Seen here even for a window that has gone meanwhile, in the display's order.
GdkFilterReturn EkranIzi::xOlayi(GdkXEvent* xe, GdkEvent*, gpointer veri)
{
    auto* d = static_cast<EkranIzi*>(veri);
    auto* x = static_cast<XEvent*>(xe);
    switch (x->type) {
    case GenericEvent:
        // A cookie whose data was not fetched is skipped.
        if (x->xcookie.extension == d->xi_ && x->xcookie.data &&
            (x->xcookie.evtype == XI_KeyPress || x->xcookie.evtype == XI_KeyRelease)) {
            const auto* k = static_cast<const XIDeviceEvent*>(x->xcookie.data);
            // detail is the keycode. XIKeyRepeat is the display's own repeat mark.
            d->tuslar_.push_back(Tus{static_cast<guint16>(k->detail), static_cast<guint32>(k->time),
                                     x->xcookie.evtype == XI_KeyPress, (k->flags & XIKeyRepeat) != 0, ++d->sira_});
            // Only the newest 256 are kept, so a key older than that is not found and counts as
            // unknown.
            if (d->tuslar_.size() > TUTULAN_TUS)
                d->tuslar_.pop_front();
        }
        break;
    // A later map overwrites the earlier one, so a window shown again gets a newer number.
    case MapNotify: d->acilislar_[x->xmap.window] = ++d->sira_; break;
    case DestroyNotify: d->acilislar_.erase(x->xdestroywindow.window); break;
    default: break;
    }
    return GDK_FILTER_CONTINUE;
}
#endif

const EkranIzi::Tus* EkranIzi::bul(const GdkEventKey& k) const
{
    const bool basma = k.type == GDK_KEY_PRESS;
    // Searching newest first means that, of records with the same keycode, time and kind, the
    // latest one matches.
    for (auto it = tuslar_.rbegin(); it != tuslar_.rend(); ++it)
        if (it->kod == k.hardware_keycode && it->zaman == k.time && it->basma == basma)
            return &*it;
    return nullptr;
}

std::optional<bool> EkranIzi::tekrar(const GdkEventKey& k) const
{
    if (const Tus* t = bul(k))
        return t->tekrar;
    return std::nullopt;
}

bool EkranIzi::oncedenMi(const GdkEventKey& k, GdkWindow* pencere) const
{
#ifdef GDK_WINDOWING_X11
    const Tus* t = bul(k);
    // An unknown key, or a window with no X id, counts as typed before the window.
    if (!t || !pencere || !GDK_IS_X11_WINDOW(pencere))
        return true;
    const auto a = acilislar_.find(gdk_x11_window_get_xid(pencere));
    // Example: a key numbered 10 and a window mapped at 12 gives 10 < 12, so true and the key is
    // dropped; a key numbered 15 gives false.
    return a == acilislar_.end() || t->sira < a->second;
#else
    (void)k;
    (void)pencere;
    return true;
#endif
}

}  // namespace zozere::view::klavye
