/*
 * Wires the parameter dialog to its presenter: the report button asks for the report, and Cancel
 * and the close box both go to close.
 */
#include "quenbar/interactor/parametre_interactor.h"

#include "interactor/interactor.h"
#include "quenbar/presenter/parametre_presenter.h"
#include "quenbar/view/parametre_view.h"
#include "quenbar/wdr/quenbar_wdr.h"

namespace zozere {

void ParametreInteractor::install(ParametrePresenter& presenter, ParametreView& view)
{
    ParametrePresenter* p = &presenter;
    interactor::bindGuarded(view, wxEVT_BUTTON, &view, [p](wxCommandEvent&) { p->raporVer(); },
                            quenbar_wdr::ID_RAPOR_VER);
    interactor::bindGuarded(view, wxEVT_BUTTON, &view, [p](wxCommandEvent&) { p->close(); }, wxID_CANCEL);
    // The close box ends the same way as Cancel.
    interactor::bindGuarded(view, wxEVT_CLOSE_WINDOW, &view, [p](wxCloseEvent&) { p->close(); });
}

}  // namespace zozere
