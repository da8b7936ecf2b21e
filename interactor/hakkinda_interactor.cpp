/*
 * Connects the About dialog's Close button and its close box to the presenter's close(). Each goes
 * through bindGuarded, so an exception thrown by the presenter is reported over the view.
 */
#include "interactor/hakkinda_interactor.h"

#include "interactor/interactor.h"
#include "presenter/hakkinda_presenter.h"
#include "view/hakkinda_view.h"

namespace zozere {

void HakkindaInteractor::install(HakkindaPresenter& presenter, HakkindaView& view)
{
    presenter_ = &presenter;
    interactor::bindGuarded(view, wxEVT_BUTTON, &view, [this](wxCommandEvent&) { onKapat(); }, wxID_CLOSE);
    interactor::bindGuarded(view, wxEVT_CLOSE_WINDOW, &view, [this](wxCloseEvent&) { onKapat(); });
}

void HakkindaInteractor::onKapat() { presenter_->close(); }

}  // namespace zozere
