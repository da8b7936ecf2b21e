// Events of the import dialogs: OK, Cancel, the close box and "&Browse...".
#pragma once

#include "dalmora/wdr/aktarma_wdr.h"
#include "interactor/interactor.h"

namespace zozere {

// P must have tamamSecildi and close, and V must have gozat. The lambdas hold raw pointers, so
// both must outlive the dialog's events.
template <class P, class V>
class ImportInteractor {
public:
    void install(P& presenter, V& view)
    {
        P* p = &presenter;
        V* v = &view;
        interactor::bindGuarded(view, wxEVT_BUTTON, &view, [p](wxCommandEvent&) { p->tamamSecildi(); }, wxID_OK);
        interactor::bindGuarded(view, wxEVT_BUTTON, &view, [p](wxCommandEvent&) { p->close(); }, wxID_CANCEL);
        interactor::bindGuarded(view, wxEVT_CLOSE_WINDOW, &view, [p](wxCloseEvent&) { p->close(); });
        // Browse is handled by the view alone; the presenter is not told.
        interactor::bindGuarded(view, wxEVT_BUTTON, &view, [v](wxCommandEvent&) { v->gozat(); },
                                aktarma_wdr::ID_GOZAT);
    }
};

}  // namespace zozere
