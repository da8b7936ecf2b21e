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
    view.setCokluInteractor(this);
}

void DetayliInteractor::onCokluParametre(int i)
{
    interactor::guarded(presenter_->window(), [&] { presenter_->cokluParametreDegisti(0, i); });
}

}  // namespace zozere
