/*
 * Connects the detail dialog's controls to its presenter: the reprint button, the report bindings
 * shared with the summary dialog, and key and scroll events on the grid. install must run before
 * onCokluParametre, which uses the stored presenter.
 */
#include "quenbar/interactor/detayli_interactor.h"

#include "interactor/interactor.h"
#include "quenbar/interactor/rapor_interactor.h"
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
    interactor::bindGuarded(view, wxEVT_BUTTON, &view, [p](wxCommandEvent&) { p->tekrarFisYazdir(); },
                            ID_FIS_YAZDIR);
    quenbar::raporDialogBagla(presenter, view, *view.grid());
    // Any scroll of the grid or key on it; the grid itself goes on as usual.
    MyGrid* grid = view.grid();
    interactor::bindGuarded(*grid, wxEVT_KEY_DOWN, &view, [p](wxKeyEvent& e) {
        p->tabloHareketi();
        // Skip lets the grid still handle the key itself.
        e.Skip();
    });
    for (const auto& tur : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
                             wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
                             wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        interactor::bindGuarded(*grid, tur, &view, [p](wxScrollWinEvent& e) {
            p->tabloHareketi();
            e.Skip();
        });
    // From here on, the view reports selector changes to this object.
    view.setCokluInteractor(this);
}

void DetayliInteractor::onCokluParametre(int i)
{
    // The first argument is ignored by cokluParametreDegisti; i of -1 clears the shown result.
    interactor::guarded(presenter_->window(), [&] { presenter_->cokluParametreDegisti(0, i); });
}

}  // namespace zozere
