/*
 * Wires the main window's close box, menu commands and page buttons to the DalmoraPresenter. Each
 * handler keeps raw pointers to the presenter and the view, so both must outlive the window's
 * events. Buttons that act on a selection ask the view for it at click time, while list
 * activations pass the activated row's index. The remaining pages are wired last by
 * sayfalariBagla.
 */
#include "dalmora/interactor/dalmora_interactor.h"

#include <wx/listctrl.h>

#include "dalmora/interactor/sayfa_interactor.h"
#include "dalmora/presenter/dalmora_presenter.h"
#include "dalmora/view/dalmora_view.h"
#include "dalmora/wdr/dalmora_wdr.h"
#include "interactor/interactor.h"

namespace zozere {

namespace {

// Binds a button of one page to a presenter command.
template <class F>
void dugme(DalmoraView& view, int sayfa, int id, F f)
{
    // The handler goes on the page window found by its index, with the view passed as
    // bindGuarded's third argument.
    wxWindow* p = view.sayfa(sayfa);
    // A page the view does not have gets no binding; nothing fails.
    if (!p)
        return;
    interactor::bindGuarded(*p, wxEVT_BUTTON, &view, [f](wxCommandEvent&) { f(); }, id);
}

}  // namespace

void DalmoraInteractor::install(DalmoraPresenter& p, DalmoraView& view)
{
    DalmoraPresenter* pr = &p;
    DalmoraView* v = &view;
    // The close box and the Exit command both end in close, so both paths leave the same way.
    interactor::bindGuarded(view, wxEVT_CLOSE_WINDOW, &view, [pr](wxCloseEvent&) { pr->close(); });
    interactor::bindGuarded(view, wxEVT_MENU, &view, [pr](wxCommandEvent&) { pr->ayarlariKaydet(); }, wxID_SAVE);
    interactor::bindGuarded(view, wxEVT_MENU, &view, [pr](wxCommandEvent&) { pr->close(); }, wxID_EXIT);
    interactor::bindGuarded(view, wxEVT_MENU, &view, [pr](wxCommandEvent&) { pr->klavuzGoster(); },
                            dalmora_wdr::ID_MANUAL_MENU);
    interactor::bindGuarded(view, wxEVT_MENU, &view, [pr](wxCommandEvent&) { pr->hakkindaGoster(); }, wxID_ABOUT);

    using S = IDalmoraView;
    dugme(view, S::VERITABANI, dalmora_wdr::ID_KOD_DUZENLE, [pr] { pr->kodDuzenle(); });
    dugme(view, S::VERITABANI, dalmora_wdr::ID_TARTI_DUZENLE, [pr] { pr->tartiDuzenle(); });
    dugme(view, S::OPERATORLER, dalmora_wdr::ID_OPERATOR_EKLE, [pr] { pr->operatorEkle(); });
    // The selected operator is read when the button is pressed, not when the binding is made.
    dugme(view, S::OPERATORLER, dalmora_wdr::ID_OPERATOR_SIL, [pr, v] { pr->operatorSil(v->seciliOperator()); });
    dugme(view, S::OPERATORLER, dalmora_wdr::ID_TUM_OPERATORLERI_SIL, [pr] { pr->tumOperatorleriSil(); });
    dugme(view, S::OPERATORLER, dalmora_wdr::ID_OPERATOR_SIFRE,
          [pr, v] { pr->operatorSifreDegistir(v->seciliOperator()); });
    dugme(view, S::OPERATORLER, dalmora_wdr::ID_OPERATOR_DUZENLE,
          [pr, v] { pr->operatorDuzenle(v->seciliOperator()); });
    // Activating a row edits it just like the Edit button, but with the row index from the event
    // rather than the view's selection.
    interactor::bindGuarded(
        *view.sayfa(S::OPERATORLER), wxEVT_LIST_ITEM_ACTIVATED, &view,
        [pr](wxListEvent& e) { pr->operatorDuzenle(static_cast<int>(e.GetIndex())); }, dalmora_wdr::ID_OPERATOR_LIST);
    dugme(view, S::BASLIK, dalmora_wdr::ID_SATIR_EKLE, [pr] { pr->satirEkle(); });
    dugme(view, S::BASLIK, dalmora_wdr::ID_SATIR_SIL, [pr] { pr->satirSil(); });
    dugme(view, S::YONETICI_SIFRESI, dalmora_wdr::ID_YONETICI_SIFRE_DEGISTIR, [pr] { pr->yoneticiSifresiDegistir(); });
    dugme(view, S::TARTI_IPTAL, dalmora_wdr::ID_TARTI_IPTAL, [pr] { pr->tartiIptalEt(); });
    dugme(view, S::TARTI_IPTAL, dalmora_wdr::ID_TUM_BIRINCI_SIL, [pr] { pr->tumBirinciSil(); });
    dugme(view, S::TARTI_IPTAL, dalmora_wdr::ID_TUM_TAMAMLANMIS_SIL, [pr] { pr->tumTamamlanmisSil(); });
    dugme(view, S::TARTI_IPTAL, dalmora_wdr::ID_TUM_SIL, [pr] { pr->tumSil(); });
    dugme(view, S::TARTI_KACIRMA, dalmora_wdr::ID_SUPHELI_SIL, [pr] { pr->tumSupheliDurumlariSil(); });
    dugme(view, S::TARTI_KACIRMA, dalmora_wdr::ID_SUPHELI_GOSTER,
          [pr, v] { pr->supheliDurumGoster(v->seciliSupheliDurum()); });
    interactor::bindGuarded(
        *view.sayfa(S::TARTI_KACIRMA), wxEVT_LIST_ITEM_ACTIVATED, &view,
        [pr](wxListEvent& e) { pr->supheliDurumGoster(static_cast<int>(e.GetIndex())); },
        dalmora_wdr::ID_SUPHELI_LIST);
    // The pages from the indicator page to import/export are bound here.
    sayfalariBagla(p, view);
}

}  // namespace zozere
