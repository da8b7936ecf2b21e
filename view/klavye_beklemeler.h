// The please-wait dialogs the keyboard knows, and which of the keys typed at
// one are meant for the window under it.
#pragma once

#include <vector>

#include <gdk/gdk.h>
#include <wx/weakref.h>

#include "view/wxcompat.h"

namespace zozere::view::klavye {

class Beklemeler {
public:
    void ekle(wxWindow* dialog);
    void cikar(wxWindow* dialog);
    // A please-wait dialog's top-level window.
    bool mi(GdkWindow* g) const;
    // A key typed at a please-wait dialog that goes to the window under it, to
    // come after the wait, or none when the key is the dialog's own: Escape
    // always, its other keys while nothing is typed ahead (`ileriVar`), so a
    // fast typist's keys stay in order.
    bool ileri(const GdkEventKey& k, GdkWindow* ust, bool ileriVar) const;
    // The window a please-wait dialog stands over.
    GdkWindow* alt(GdkWindow* g) const;

private:
    std::vector<wxWeakRef<wxWindow>> pencereler_;  // gone with their window
};

GdkWindow* gdkPenceresi(wxWindow* w);

}  // namespace zozere::view::klavye
