/*
 * Binds the change-indicator dialog: OK to tamamSecildi, and Cancel and the close box to close.
 */
#include "dalmora/interactor/indikatordegistir_interactor.h"

#include "dalmora/view/indikatordegistir_view.h"
#include "dalmora/wdr/kur_wdr.h"
#include "interactor/interactor.h"

namespace zozere {

void IndikatorDegistirInteractor::install(IndikatorDegistirPresenter& p, IndikatorDegistirView& v)
{
    using interactor::bindGuarded;
    IndikatorDegistirPresenter* presenter = &p;
    bindGuarded(v, wxEVT_BUTTON, &v, [presenter](wxCommandEvent&) { presenter->tamamSecildi(); }, wxID_OK);
    bindGuarded(v, wxEVT_BUTTON, &v, [presenter](wxCommandEvent&) { presenter->close(); }, wxID_CANCEL);
    bindGuarded(v, wxEVT_CLOSE_WINDOW, &v, [presenter](wxCloseEvent&) { presenter->close(); });
    // The search button uses the id from kur_wdr, so this dialog and the setup wizard share the
    // same search command.
    bindGuarded(v, wxEVT_BUTTON, &v, [presenter](wxCommandEvent&) { presenter->indikatorAra(); }, kur_wdr::ID_ARA);
}

}  // namespace zozere
