/*
 * Sends the indicator information dialog's OK to tamamSecildi, and its Cancel and close box to
 * close, through the presenter pointer held by each handler.
 */
#include "dalmora/interactor/indikatorbilgi_interactor.h"

#include "dalmora/view/indikatorbilgi_view.h"
#include "interactor/interactor.h"

namespace zozere {

void IndikatorBilgiInteractor::install(IndikatorBilgiPresenter& p, IndikatorBilgiView& v)
{
    using interactor::bindGuarded;
    IndikatorBilgiPresenter* presenter = &p;
    bindGuarded(v, wxEVT_BUTTON, &v, [presenter](wxCommandEvent&) { presenter->tamamSecildi(); }, wxID_OK);
    bindGuarded(v, wxEVT_BUTTON, &v, [presenter](wxCommandEvent&) { presenter->close(); }, wxID_CANCEL);
    bindGuarded(v, wxEVT_CLOSE_WINDOW, &v, [presenter](wxCloseEvent&) { presenter->close(); });
}

}  // namespace zozere
