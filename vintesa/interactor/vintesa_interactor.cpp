#include "vintesa/interactor/vintesa_interactor.h"

#include <functional>
#include <utility>

#include "interactor/interactor.h"
#include "view/mycombobox.h"
#include "vintesa/presenter/vintesa_presenter.h"
#include "vintesa/view/vintesa_view.h"
#include "vintesa/wdr/vintesa_wdr.h"

namespace zozere {

using namespace vintesa_wdr;

namespace {

// A digit key with Ctrl as the only modifier: 1 to 9, else 0.
int ctrlRakam(const wxKeyEvent& e)
{
    if (e.GetModifiers() != wxMOD_CONTROL)
        return 0;
    const int k = e.GetKeyCode();
    if (k >= '1' && k <= '9')
        return k - '0';
    if (k >= WXK_NUMPAD1 && k <= WXK_NUMPAD9)
        return k - WXK_NUMPAD0;
    return 0;
}

// Tab or Shift+Tab, the keys that move the focus.
bool gezinmeTusu(const wxKeyEvent& e)
{
    return e.GetKeyCode() == WXK_TAB && (e.GetModifiers() & ~wxMOD_SHIFT) == 0;
}

// The type-ahead combo box that has the focus has its list open.
bool acikListe()
{
    for (wxWindow* w = wxWindow::FindFocus(); w && !w->IsTopLevel(); w = w->GetParent())
        if (auto* c = dynamic_cast<MyComboBox*>(w))
            return c->popup() != nullptr;
    return false;
}

}  // namespace

void VintesaInteractor::install(VintesaPresenter& presenter, VintesaView& view)
{
    VintesaPresenter* p = &presenter;
    VintesaView* v = &view;
    // A menu item and the button of the same command share one id.
    auto komut = [&](int id, std::function<void()> f) {
        interactor::bindGuarded(view, wxEVT_MENU, v, [f](wxCommandEvent&) { f(); }, id);
        interactor::bindGuarded(view, wxEVT_BUTTON, v, [f](wxCommandEvent&) { f(); }, id);
    };
    komut(ID_SIFIRLA, [p] { p->sifirla(); });
    komut(ID_DARA_AL, [p] { p->daraAl(); });
    komut(ID_DARA_SIL, [p] { p->daraSil(); });
    komut(ID_T1, [p] { p->showTarti1(); });
    komut(ID_T2, [p] { p->showTarti2(); });
    komut(ID_SD, [p] { p->showSabitDaraliTarti(); });
    komut(ID_M, [p] { p->showManuelTarti(); });
    komut(ID_INDIKATOR_ARA, [p] { p->indikatorAra(); });
    komut(ID_BAGLANTILARI_DURDUR, [p] { p->indikatorBaglantilariniDurdur(); });
    komut(ID_INDIKATOR_SEC, [v] { v->popupIndikatorMenu(); });
    komut(ID_INDIKATOR, [v] { v->popupIndikatorMenu(); });
    komut(ID_TEKRAR_FIS, [p] { p->tekrarFisYazdir(); });
    komut(ID_CIKIS, [p] { p->close(); });
    komut(ID_KLAVUZ, [p] { p->klavuzGoster(); });
    komut(ID_HAKKINDA, [p] { p->hakkindaGoster(); });
    komut(view.escapeId(), [p] { p->closeTartiMenu(); });
    interactor::bindGuarded(view, wxEVT_MENU, v, [p](wxCommandEvent& e) { p->setAktifIndikator(e.GetInt()); },
                            view.indikatorSecimId());
    view.onEscapeFunc = [p] { p->closeTartiMenu(); };

    interactor::bindGuarded(view, wxEVT_CLOSE_WINDOW, v, [p](wxCloseEvent&) { p->close(); });

    interactor::bindGuarded(view, wxEVT_CHAR_HOOK, v, [p, v](wxKeyEvent& e) {
        if (int d = ctrlRakam(e)) {
            p->setAktifIndikator(d - 1);
        } else if (gezinmeTusu(e)) {
            // With no panel open the focus stays where it is. With one open it
            // moves among the panel's controls only: the toolkit's own order
            // would go on to the main window's buttons. A type-ahead list that
            // is open takes Tab itself, to walk its rows.
            if (v->menuPencere() && !acikListe() && !v->paneldeGezin(!e.ShiftDown()))
                e.Skip();
        } else {
            e.Skip();
        }
    });

    interactor::bindGuarded(*view.mainPanel(), wxEVT_NAVIGATION_KEY, v, [v](wxNavigationKeyEvent&) {
        // Focus moving within an open panel goes its own way; what reaches the
        // main panel goes to the panel's first control. With no panel open the
        // focus stays where it is.
        v->panelOdakla();
    });
}

}  // namespace zozere
