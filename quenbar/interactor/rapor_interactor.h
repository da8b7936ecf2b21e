// What the summary and the detail dialogs of a report answer alike: Print, Copy,
// Cancel and the close box, and the keys on their table (Escape cancels, Enter
// prints, Tab leaves the table).
#pragma once

#include <wx/window.h>

#include "interactor/interactor.h"
#include "quenbar/wdr/quenbar_wdr.h"

namespace zozere::quenbar {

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
        case WXK_TAB: {
            // From the table itself, whichever of its inner windows has the
            // focus: the dialog then finds the table among its children.
            wxNavigationKeyEvent nav;
            nav.SetDirection(!e.ShiftDown());
            nav.SetWindowChange(false);
            nav.SetFromTab(true);
            nav.SetCurrentFocus(t);
            nav.SetEventObject(t);
            t->GetParent()->GetEventHandler()->ProcessEvent(nav);
            break;
        }
        default:
            e.Skip();
        }
    });
}

}  // namespace zozere::quenbar
