/*
 * Keeps weak references to the please-wait dialogs and answers questions asked with a top-level
 * GdkWindow: whether it belongs to one of them, whether a key typed there is meant for the window
 * below, and which window that is. Each dialog's GdkWindow is looked up again from its wx handle
 * on every call.
 */
#include "view/klavye_beklemeler.h"

#include <algorithm>

#include <gtk/gtk.h>
#include <wx/toplevel.h>
#include <wx/window.h>

namespace zozere::view::klavye {
namespace {

// The keys that act on a please-wait dialog: its Cancel, by Return, Space,
// Escape or its mnemonic.
bool iptalTusu(const GdkEventKey& k)
{
    switch (k.keyval) {
    case GDK_KEY_Escape:
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
    case GDK_KEY_space:
    case GDK_KEY_KP_Space: return true;
    // Any key with Alt (MOD1) held counts, which covers the Cancel button's mnemonic.
    default: return (k.state & GDK_MOD1_MASK) != 0;
    }
}

}  // namespace

GdkWindow* gdkPenceresi(wxWindow* w)
{
    GtkWidget* g = w ? static_cast<GtkWidget*>(w->GetHandle()) : nullptr;
    return g ? gtk_widget_get_window(g) : nullptr;
}

void Beklemeler::ekle(wxWindow* dialog) { pencereler_.emplace_back(dialog); }

void Beklemeler::cikar(wxWindow* dialog)
{
    // The same pass also removes entries whose window is gone, so the list does not keep dead
    // references.
    std::erase_if(pencereler_, [dialog](const wxWeakRef<wxWindow>& b) { return !b || b.get() == dialog; });
}

bool Beklemeler::mi(GdkWindow* g) const
{
    return g && std::any_of(pencereler_.begin(), pencereler_.end(),
                            [g](const wxWeakRef<wxWindow>& w) { return w && gdkPenceresi(w.get()) == g; });
}

bool Beklemeler::ileri(const GdkEventKey& k, GdkWindow* ust, bool ileriVar) const
{
    // Escape is never forwarded. Once keys are already held (ileriVar), Return and Space are
    // forwarded as well, so they stay behind the earlier keys.
    return mi(ust) && k.keyval != GDK_KEY_Escape && (ileriVar || !iptalTusu(k));
}

GdkWindow* Beklemeler::alt(GdkWindow* g) const
{
    // The first matching dialog that has a parent decides. A dialog without a parent gives null.
    for (wxWindow* w : pencereler_)
        if (w && gdkPenceresi(w) == g && w->GetParent())
            return gdkPenceresi(wxGetTopLevelParent(w->GetParent()));
    return nullptr;
}

}  // namespace zozere::view::klavye
