#include "quenbar/interactor/detayli_interactor.h"

#include "interactor/interactor.h"
#include "quenbar/presenter/detayli_presenter.h"
#include "quenbar/view/detayli_view.h"
#include "quenbar/view/mygrid.h"
#include "quenbar/wdr/quenbar_wdr.h"

namespace zozere {

using namespace quenbar_wdr;

void DetayliInteractor::install(DetayliPresenter& presenter, DetayliView& view)
{
    presenter_ = &presenter;
    DetayliPresenter* p = &presenter;
    interactor::bindGuarded(view, wxEVT_BUTTON, &view, [p](wxCommandEvent&) { p->yazdir(); }, ID_YAZDIR);
    interactor::bindGuarded(view, wxEVT_BUTTON, &view, [p](wxCommandEvent&) { p->tekrarFisYazdir(); },
                            ID_FIS_YAZDIR);
    interactor::bindGuarded(view, wxEVT_BUTTON, &view, [p](wxCommandEvent&) { p->kopyala(); }, ID_KOPYALA);
    interactor::bindGuarded(view, wxEVT_BUTTON, &view, [p](wxCommandEvent&) { p->close(); }, wxID_CANCEL);
    interactor::bindGuarded(view, wxEVT_CLOSE_WINDOW, &view, [p](wxCloseEvent&) { p->close(); });
    DetayliView* v = &view;
    interactor::bindGuarded(*view.grid(), wxEVT_KEY_DOWN, &view, [p, v](wxKeyEvent& e) {
        switch (e.GetKeyCode()) {
        case WXK_ESCAPE:
            p->close();
            break;
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
            p->yazdir();
            break;
        case WXK_TAB:
            v->grid()->Navigate(e.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
            break;
        default:
            e.Skip();
        }
    });
    view.setCokluInteractor(this);
}

void DetayliInteractor::onCokluParametre(int i)
{
    interactor::guarded(presenter_->window(), [&] { presenter_->cokluParametreDegisti(0, i); });
}

}  // namespace zozere
