#include "vintesa/interactor/operatorgiris_interactor.h"

#include "interactor/interactor.h"
#include "view/mycombobox.h"
#include "vintesa/presenter/operatorgiris_presenter.h"
#include "vintesa/view/operatorgiris_view.h"

namespace zozere {

void OperatorGirisInteractor::install(OperatorGirisPresenter& presenter, OperatorGirisView& view)
{
    OperatorGirisPresenter* p = &presenter;
    interactor::bindGuarded(view, wxEVT_BUTTON, &view, [p](wxCommandEvent&) { p->girisYap(); }, wxID_OK);
    interactor::bindGuarded(view, wxEVT_BUTTON, &view, [p](wxCommandEvent&) { p->close(); }, wxID_CANCEL);
    interactor::bindGuarded(view, wxEVT_CLOSE_WINDOW, &view, [p](wxCloseEvent&) { p->close(); });
    // Tab leaves the name combo for the password field (not for the combo's own
    // drop-down button), unless its list is open and takes the key.
    OperatorGirisView* v = &view;
    interactor::bindGuarded(view, wxEVT_CHAR_HOOK, &view, [v](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_TAB && !e.HasAnyModifiers() && !v->adCombo()->popup()) {
            for (wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent()) {
                if (w == v->adCombo()) {
                    v->sifreText()->SetFocus();
                    return;
                }
            }
        }
        e.Skip();
    });
}

}  // namespace zozere
