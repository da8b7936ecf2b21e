#include "quenbar/interactor/ozet_interactor.h"

#include <wx/grid.h>

#include "interactor/interactor.h"
#include "quenbar/presenter/ozet_presenter.h"
#include "quenbar/view/ozet_view.h"
#include "quenbar/wdr/quenbar_wdr.h"

namespace zozere {

using namespace quenbar_wdr;

void OzetInteractor::install(OzetPresenter& presenter, OzetView& view)
{
    OzetPresenter* p = &presenter;
    interactor::bindGuarded(view, wxEVT_BUTTON, &view, [p](wxCommandEvent&) { p->yazdir(); }, ID_YAZDIR);
    interactor::bindGuarded(view, wxEVT_BUTTON, &view, [p](wxCommandEvent&) { p->detayGoster(); }, ID_DETAY);
    interactor::bindGuarded(view, wxEVT_BUTTON, &view, [p](wxCommandEvent&) { p->kopyala(); }, ID_KOPYALA);
    interactor::bindGuarded(view, wxEVT_BUTTON, &view, [p](wxCommandEvent&) { p->close(); }, wxID_CANCEL);
    interactor::bindGuarded(view, wxEVT_CLOSE_WINDOW, &view, [p](wxCloseEvent&) { p->close(); });
    // Keys on the table: Escape cancels, Enter prints, Tab leaves the table.
    OzetView* v = &view;
    interactor::bindGuarded(*view.tablo(), wxEVT_KEY_DOWN, &view, [p, v](wxKeyEvent& e) {
        switch (e.GetKeyCode()) {
        case WXK_ESCAPE:
            p->close();
            break;
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
            p->yazdir();
            break;
        case WXK_TAB:
            v->tablo()->Navigate(e.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
            break;
        default:
            e.Skip();
        }
    });
}

}  // namespace zozere
