/*
 * Routes the login dialog's OK, Cancel and close-box events to the presenter.
 */
#include "vintesa/interactor/operatorgiris_interactor.h"

#include "interactor/interactor.h"
#include "vintesa/presenter/operatorgiris_presenter.h"
#include "vintesa/view/operatorgiris_view.h"

namespace zozere {

void OperatorGirisInteractor::install(OperatorGirisPresenter& presenter, OperatorGirisView& view)
{
    // Handlers hold a raw pointer, so the presenter must outlive the dialog's events.
    OperatorGirisPresenter* p = &presenter;
    interactor::bindGuarded(view, wxEVT_BUTTON, &view, [p](wxCommandEvent&) { p->girisYap(); }, wxID_OK);
    interactor::bindGuarded(view, wxEVT_BUTTON, &view, [p](wxCommandEvent&) { p->close(); }, wxID_CANCEL);
    // The close box closes just as Cancel does.
    interactor::bindGuarded(view, wxEVT_CLOSE_WINDOW, &view, [p](wxCloseEvent&) { p->close(); });
}

}  // namespace zozere
