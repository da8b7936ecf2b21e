/*
 * Binds each weighing panel's buttons and plate combo to its presenter; each derived install first
 * calls the install of the interactor it builds on, so the cancel bindings always come first.
 * Handlers keep only a weak pointer to the presenter and cast it back to the presenter's own type
 * at each event, doing nothing when that fails. Button events are bound on the panel by id, while
 * plate events are bound on the combo found by ID_PLAKA.
 */
#include "vintesa/interactor/menu_interactor.h"

#include "interactor/interactor.h"
#include "vintesa/presenter/manueltarti_presenter.h"
#include "vintesa/presenter/sabitdaralitarti_presenter.h"
#include "vintesa/presenter/tarti1_presenter.h"
#include "vintesa/presenter/tarti2_presenter.h"
#include "vintesa/wdr/vintesa_panels_wdr.h"

namespace zozere {
namespace {

using namespace vintesa_panels_wdr;

// Binds a button of the panel to an operation of its presenter.
template <class P>
void buton(wxWindow& view, int id, P& presenter, void (P::*islem)())
{
    // weak_from_this is empty unless a shared_ptr owns the presenter; in that case every click
    // does nothing.
    std::weak_ptr<MenuPresenter> zayif = presenter.weak_from_this();
    interactor::bindGuarded(
        view, wxEVT_BUTTON, &view,
        [zayif, islem](wxCommandEvent&) {
            // lock fails once the presenter is destroyed, and the cast fails if it is not a P;
            // either way the event is dropped.
            if (auto p = std::dynamic_pointer_cast<P>(zayif.lock()))
                ((*p).*islem)();
        },
        id);
}

// Text changes and list choices of the plate combo; the event goes on to the combo.
template <class P>
void plaka(wxWindow& view, P& presenter, void (P::*islem)())
{
    // A panel without ID_PLAKA gets no plate handlers.
    wxWindow* combo = view.FindWindow(ID_PLAKA);
    if (!combo)
        return;
    std::weak_ptr<MenuPresenter> zayif = presenter.weak_from_this();
    auto handler = [zayif, islem](wxCommandEvent& e) {
        // Skip comes before the call, so the combo's own handlers of the event run too.
        e.Skip();
        if (auto p = std::dynamic_pointer_cast<P>(zayif.lock()))
            ((*p).*islem)();
    };
    interactor::bindGuarded(*combo, wxEVT_TEXT, &view, handler);
    interactor::bindGuarded(*combo, wxEVT_COMBOBOX, &view, handler);
}

}  // namespace

void MenuInteractor::install(MenuPresenter& presenter, wxWindow& view)
{
    buton(view, ID_IPTAL, presenter, &MenuPresenter::close);
    // The panel's own cancel id and the standard wxID_CANCEL both close.
    buton(view, wxID_CANCEL, presenter, &MenuPresenter::close);
}

void TartiInteractor::install(TartiPresenter& presenter, wxWindow& view)
{
    MenuInteractor::install(presenter, view);
    buton(view, ID_FISLI, presenter, &TartiPresenter::fisliTartiYap);
    buton(view, ID_FISSIZ, presenter, &TartiPresenter::fissizTartiYap);
}

void Tarti1Interactor::install(Tarti1Presenter& presenter, wxWindow& view)
{
    TartiInteractor::install(presenter, view);
    plaka(view, presenter, &Tarti1Presenter::plakaSecildi);
}

void Tarti2Interactor::install(Tarti2Presenter& presenter, wxWindow& view)
{
    MenuInteractor::install(presenter, view);
    plaka(view, presenter, &Tarti2Presenter::plakaSecildi);
    // There are no ticket buttons here, since Tarti2 builds on MenuInteractor, not
    // TartiInteractor.
    buton(view, ID_SEC, presenter, &Tarti2Presenter::seceBasildi);
    buton(view, ID_SIL, presenter, &Tarti2Presenter::birinciTartiSil);
    buton(view, ID_TAMAMLA, presenter, &Tarti2Presenter::birinciTartiTamamla);
}

void SabitDaraliTartiInteractor::install(SabitDaraliTartiPresenter& presenter, wxWindow& view)
{
    MenuInteractor::install(presenter, view);
    plaka(view, presenter, &SabitDaraliTartiPresenter::plakaDegisti);
    buton(view, ID_SEC, presenter, &SabitDaraliTartiPresenter::seceBasildi);
    buton(view, ID_KAYDET, presenter, &SabitDaraliTartiPresenter::sabitDaraKaydet);
    buton(view, ID_SIL, presenter, &SabitDaraliTartiPresenter::sabitDaraSil);
    buton(view, ID_TUMUNU_SIL, presenter, &SabitDaraliTartiPresenter::tumSabitDaralariSil);
}

void ManuelTartiInteractor::install(ManuelTartiPresenter& presenter, wxWindow& view)
{
    MenuInteractor::install(presenter, view);
    buton(view, ID_TAMAM, presenter, &ManuelTartiPresenter::seceBasildi);
}

}  // namespace zozere
