/*
 * Wires the summary dialog: Detail opens the detail view through the presenter, while Print, Copy,
 * Cancel, the close box and the table keys come from the shared report bindings.
 */
#include "quenbar/interactor/ozet_interactor.h"

#include <wx/grid.h>

#include "interactor/interactor.h"
#include "quenbar/interactor/rapor_interactor.h"
#include "quenbar/presenter/ozet_presenter.h"
#include "quenbar/view/ozet_view.h"
#include "quenbar/wdr/quenbar_wdr.h"

namespace zozere {

using namespace quenbar_wdr;

void OzetInteractor::install(OzetPresenter& presenter, OzetView& view)
{
    OzetPresenter* p = &presenter;
    interactor::bindGuarded(view, wxEVT_BUTTON, &view, [p](wxCommandEvent&) { p->detayGoster(); }, ID_DETAY);
    quenbar::raporDialogBagla(presenter, view, *view.tablo());
}

}  // namespace zozere
