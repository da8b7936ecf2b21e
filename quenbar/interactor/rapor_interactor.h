// What the summary and the detail dialogs of a report answer alike: Print, Copy,
// Cancel and the close box, and the keys on their table (Escape cancels, Enter
// prints, Tab leaves the table).
#pragma once

#include <wx/window.h>

#include "interactor/interactor.h"
#include "quenbar/wdr/quenbar_wdr.h"

namespace zozere::quenbar {

// The control before or after `w` among its siblings in the tab order that
// takes the focus from the keyboard, going round; none when there is no other.
inline wxWindow* komsu(wxWindow& w, bool ileri)
{
    const wxWindowList& kardesler = w.GetParent()->GetChildren();
    wxWindowList::compatibility_iterator bas = kardesler.Find(&w);
    if (!bas)
        return nullptr;
    for (auto n = bas;;) {
        n = ileri ? n->GetNext() : n->GetPrevious();
        if (!n)
            n = ileri ? kardesler.GetFirst() : kardesler.GetLast();
        if (n == bas)
            return nullptr;
        wxWindow* k = n->GetData();
        if (k->IsShown() && k->IsEnabled() && k->AcceptsFocusFromKeyboard() && !k->IsTopLevel())
            return k;
    }
}

template <typename Presenter>
void raporDialogBagla(Presenter& presenter, wxWindow& dialog, wxWindow& tablo)
{
    Presenter* p = &presenter;
    interactor::bindGuarded(dialog, wxEVT_BUTTON, &dialog, [p](wxCommandEvent&) { p->yazdir(); },
                            quenbar_wdr::ID_YAZDIR);
    interactor::bindGuarded(dialog, wxEVT_BUTTON, &dialog, [p](wxCommandEvent&) { p->kopyala(); },
                            quenbar_wdr::ID_KOPYALA);
    interactor::bindGuarded(dialog, wxEVT_BUTTON, &dialog, [p](wxCommandEvent&) { p->close(); }, wxID_CANCEL);
    interactor::bindGuarded(dialog, wxEVT_CLOSE_WINDOW, &dialog, [p](wxCloseEvent&) { p->close(); });
    wxWindow* t = &tablo;
    interactor::bindGuarded(tablo, wxEVT_KEY_DOWN, &dialog, [p, t](wxKeyEvent& e) {
        switch (e.GetKeyCode()) {
        case WXK_ESCAPE:
            p->close();
            break;
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
            p->yazdir();
            break;
        case WXK_TAB:
            if (wxWindow* w = komsu(*t, !e.ShiftDown()))
                w->SetFocus();
            break;
        default:
            e.Skip();
        }
    });
}

}  // namespace zozere::quenbar
