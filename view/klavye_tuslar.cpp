#include "view/klavye_tuslar.h"

#include <set>
#include <string>

#include <gtk/gtk.h>
#include <wx/window.h>

#include "view/klavye_ekran.h"
#include "view/windowtrace.h"

namespace zozere::view::klavye {
namespace {

// Where the display does not say whether a press is an auto-repeat (a key the
// program made itself), a press of a key that is down counts as one only this
// soon after the last: a release that went to another program leaves no key stuck.
constexpr guint32 TEKRAR_ARALIGI_MS = 2000;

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

}  // namespace

bool tekrarGecer(const GdkEventKey& k)
{
    if (modlu(k))
        return false;
    if (gezinme(k.keyval))
        return true;
    return duzenleme(k.keyval) && yaziAlani();
}

TusHali Basililar::gordu(const GdkEventKey& k, GdkWindow* ust)
{
    TusHali h;
    auto it = basili_.find(k.hardware_keycode);
    if (k.type == GDK_KEY_PRESS) {
        if (const std::optional<bool> ekrandan = ekran_.tekrar(k))
            h.tekrar = *ekrandan;
        else
            h.tekrar = it != basili_.end() && k.time - it->second.son < TEKRAR_ARALIGI_MS;
        if (h.tekrar && it == basili_.end())
            it = basili_.emplace(k.hardware_keycode, Basili{nullptr, 0, k.time, k.time, false, false}).first;
        if (h.tekrar) {
            h.bayat = it->second.ust != ust || it->second.nesil != nesil_;
            h.tutmadanOnce = it->second.tutmadanOnce;
            it->second.son = k.time;
        } else {
            basili_[k.hardware_keycode] = Basili{ust, nesil_, k.time, k.time, false, false};
        }
    } else {
        h.bayat = it == basili_.end() || it->second.ust != ust || it->second.nesil != nesil_;
        if (it != basili_.end()) {
            h.tutmadanOnce = it->second.tutmadanOnce;
            basili_.erase(it);
        }
    }
    return h;
}

void Basililar::teslim(const GdkEventKey& k)
{
    if (auto it = basili_.find(k.hardware_keycode); it != basili_.end() && it->second.bas == k.time)
        it->second.teslim = true;
}

void Basililar::tutmaBasladi()
{
    for (auto& [kod, b] : basili_)
        if (b.teslim)
            b.tutmadanOnce = true;
}

}  // namespace zozere::view::klavye
