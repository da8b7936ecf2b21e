/*
 * Binds the main window's pages from the indicator page to import/export to DalmoraPresenter
 * commands. Buttons go through dugme, and list row activations go through satir, which passes the
 * row index. Each binding is made on that page's own window, so the ids that several pages share
 * reach the right command.
 */
#include "dalmora/interactor/sayfa_interactor.h"

#include <wx/listctrl.h>

#include "dalmora/presenter/dalmora_presenter.h"
#include "dalmora/view/dalmora_view.h"
#include "dalmora/view/sayfa10_view.h"
#include "dalmora/view/sayfa8_view.h"
#include "dalmora/wdr/dalmora_wdr.h"
#include "interactor/interactor.h"

namespace zozere {

namespace {

// The binding is made only if the view has the page; a missing page is skipped without error.
template <class F>
void dugme(DalmoraView& view, int sayfa, int id, F f)
{
    if (wxWindow* p = view.sayfa(sayfa))
        interactor::bindGuarded(*p, wxEVT_BUTTON, &view, [f](wxCommandEvent&) { f(); }, id);
}

// Row activation in list id passes the event's row index, cast to int, to f.
template <class F>
void satir(DalmoraView& view, int sayfa, int id, F f)
{
    if (wxWindow* p = view.sayfa(sayfa))
        interactor::bindGuarded(*p, wxEVT_LIST_ITEM_ACTIVATED, &view,
                                [f](wxListEvent& e) { f(static_cast<int>(e.GetIndex())); }, id);
}

}  // namespace

void sayfalariBagla(DalmoraPresenter& p, DalmoraView& view)
{
    using S = IDalmoraView;
    namespace w = dalmora_wdr;
    DalmoraPresenter* pr = &p;
    DalmoraView* v = &view;

    dugme(view, S::INDIKATOR, w::ID_INDIKATOR_DEGISTIR, [pr] { pr->indikatorDegistir(); });
    // The selected indicator is read from the page view at click time.
    dugme(view, S::INDIKATOR, w::ID_INDIKATOR_DUZENLE,
          [pr, v] { pr->indikatorDuzenle(v->indikatorSayfasi().seciliIndikator()); });
    satir(view, S::INDIKATOR, w::ID_INDIKATOR_LIST, [pr](int i) { pr->indikatorDuzenle(i); });
    dugme(view, S::INDIKATOR_ARAMA, w::ID_ADRES_EKLE, [pr] { pr->indikatorAranacakAdresEkle(); });
    dugme(view, S::INDIKATOR_ARAMA, w::ID_ADRES_CIKAR, [pr] { pr->indikatorAranacakAdresCikar(); });

    dugme(view, S::FIS_FORMATI, w::ID_DEGISKEN_EKLE, [pr] { pr->degiskenEkle(); });
    // Remove and Edit both read the selected variable when clicked, while row activation uses the
    // activated row.
    dugme(view, S::FIS_FORMATI, w::ID_DEGISKEN_CIKAR,
          [pr, v] { pr->degiskenCikar(v->fisFormatiSayfasi().seciliDegisken()); });
    dugme(view, S::FIS_FORMATI, w::ID_DEGISKEN_DUZENLE,
          [pr, v] { pr->degiskenDuzenle(v->fisFormatiSayfasi().seciliDegisken()); });
    satir(view, S::FIS_FORMATI, w::ID_DEGISKEN_LIST, [pr](int i) { pr->degiskenDuzenle(i); });
    dugme(view, S::FIS_FORMATI, w::ID_VARSAYILAN_DEGISKENLER, [pr] { pr->varsayilanDegiskenler(); });

    // ID_DENEME_FISI and the default-format ids appear on both ticket-format pages; the page
    // window decides whether the entry or the exit command runs.
    dugme(view, S::GIRIS_FIS_FORMATI, w::ID_DENEME_FISI, [pr] { pr->girisDenemeFisiYazdir(); });
    dugme(view, S::GIRIS_FIS_FORMATI, w::ID_VARSAYILAN_FORMAT, [pr] { pr->girisFisiVarsayilanFormat(); });
    dugme(view, S::GIRIS_FIS_FORMATI, w::ID_VARSAYILAN_FORMAT_A5, [pr] { pr->girisFisiVarsayilanFormatA5(); });
    dugme(view, S::CIKIS_FIS_FORMATI, w::ID_DENEME_FISI, [pr] { pr->cikisDenemeFisiYazdir(); });
    dugme(view, S::CIKIS_FIS_FORMATI, w::ID_VARSAYILAN_FORMAT, [pr] { pr->cikisFisiVarsayilanFormat(); });
    dugme(view, S::CIKIS_FIS_FORMATI, w::ID_VARSAYILAN_FORMAT_A5, [pr] { pr->cikisFisiVarsayilanFormatA5(); });

    // Each import and export button calls its own presenter command, with no arguments.
    dugme(view, S::BILGI_AKTARMA, w::ID_IMPORT_DB, [pr] { pr->importDb(); });
    dugme(view, S::BILGI_AKTARMA, w::ID_IMPORT_CFG, [pr] { pr->importCfg(); });
    dugme(view, S::BILGI_AKTARMA, w::ID_IMPORT_FIS_FORMAT, [pr] { pr->importFisFormat(); });
    dugme(view, S::BILGI_AKTARMA, w::ID_EXPORT_DB, [pr] { pr->exportDb(); });
    dugme(view, S::BILGI_AKTARMA, w::ID_EXPORT_CFG, [pr] { pr->exportCfg(); });
    dugme(view, S::BILGI_AKTARMA, w::ID_EXPORT_FIS_FORMAT, [pr] { pr->exportFisFormat(); });
}

}  // namespace zozere
