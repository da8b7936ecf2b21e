/*
 * Connects the setup wizard's page changes, cancel and page controls to KurPresenter and KurView.
 * Page moves are asked of the presenter first and can be vetoed. After a move, the view is told at
 * once and the presenter only later, on a CallAfter. Radio buttons and checkboxes on a page report
 * to that page's presenter handler, and some controls go only to the view.
 */
#include "dalmora/interactor/kur_interactor.h"

#include <wx/wizard.h>

#include "dalmora/presenter/kur_presenter.h"
#include "dalmora/view/kur_view.h"
#include "dalmora/wdr/kur_wdr.h"
#include "interactor/interactor.h"

namespace zozere {

using namespace kur_wdr;
using interactor::bindGuarded;

namespace {

// Pages that are not Sayfa give IKurView::YOK, which the handlers below skip.
int sayfaNo(const wxWizardEvent& e)
{
    auto* s = dynamic_cast<Sayfa*>(e.GetPage());
    return s ? s->index() : IKurView::YOK;
}

}  // namespace

void KurInteractor::install(KurPresenter& p, KurView& v)
{
    KurPresenter* presenter = &p;
    KurView* view = &v;

    bindGuarded(v, wxEVT_WIZARD_PAGE_CHANGING, view, [presenter](wxWizardEvent& e) {
        int s = sayfaNo(e);
        // The move is vetoed only when a known page is refused by the presenter.
        if (s != IKurView::YOK && !presenter->sayfaDegistir(s, e.GetDirection()))
            e.Veto();
    });
    bindGuarded(v, wxEVT_WIZARD_PAGE_CHANGED, view, [presenter, view](wxWizardEvent& e) {
        int s = sayfaNo(e);
        if (s == IKurView::YOK)
            return;
        view->sayfaGosterildi(s);
        bool ileri = e.GetDirection();
        // After the page is on the screen: page 2 opens the search's waiting dialog.
        view->CallAfter([presenter, view, s, ileri] {
            // Runs once the event queue reaches it, through guarded with the view, so the
            // presenter works on a page already shown.
            interactor::guarded(view, [&] { presenter->sayfaDegisti(s, ileri); });
        });
    });
    bindGuarded(v, wxEVT_WIZARD_CANCEL, view, [presenter, view](wxWizardEvent& e) {
        // The presenter decides from the active page whether the wizard may close.
        if (!presenter->iptalEt(view->aktifSayfa()))
            e.Veto();
    });

    // Binds a radio button on the given page to a no-argument presenter member.
    auto secim = [&](int sayfa, int id, void (KurPresenter::*islem)()) {
        bindGuarded(*v.sayfa(sayfa), wxEVT_RADIOBUTTON, view,
                    [presenter, islem](wxCommandEvent&) { (presenter->*islem)(); }, id);
    };
    secim(1, ID_YENI, &KurPresenter::sayfa1Degisti);
    secim(1, ID_ITHAL, &KurPresenter::sayfa1Degisti);
    // Pages 6, 7 and 9 reuse the same yes/no ids; binding on each page's own window keeps them
    // apart.
    for (auto [sayfa, islem] : {std::pair{6, &KurPresenter::sayfa6Degisti}, {7, &KurPresenter::sayfa7Degisti},
                                {9, &KurPresenter::sayfa9Degisti}}) {
        secim(sayfa, ID_EVET, islem);
        secim(sayfa, ID_HAYIR, islem);
    }
    bindGuarded(*v.sayfa(10), wxEVT_CHECKBOX, view, [presenter](wxCommandEvent&) { presenter->sayfa10Degisti(); },
                ID_YAZICI_SECENEKLERI);
    bindGuarded(*v.sayfa(10), wxEVT_CHECKBOX, view, [presenter](wxCommandEvent&) { presenter->sayfa10Degisti(); },
                ID_INDIKATOR_SECENEKLERI);
    // These checkboxes on page 8 only reapply the view's rules; the presenter is not called.
    for (int id : {ID_TARTILAR, ID_KOD_ALAN_DEGERLERI})
        bindGuarded(*v.sayfa(8), wxEVT_CHECKBOX, view, [view](wxCommandEvent&) { view->sayfa8Kurallari(); }, id);

    bindGuarded(*v.sayfa(2), wxEVT_BUTTON, view, [presenter](wxCommandEvent&) { presenter->indikatorAra(); }, ID_ARA);
    bindGuarded(*v.sayfa(4), wxEVT_BUTTON, view, [view](wxCommandEvent&) { view->kodAlanEkle(); }, ID_EKLE);
    bindGuarded(*v.sayfa(4), wxEVT_BUTTON, view, [view](wxCommandEvent&) { view->kodAlanSil(); }, ID_SIL);
    // The page number is captured per binding, so dosyaSec knows which page's Browse was pressed.
    for (int sayfa : {8, 10})
        bindGuarded(*v.sayfa(sayfa), wxEVT_BUTTON, view, [view, sayfa](wxCommandEvent&) { view->dosyaSec(sayfa); },
                    ID_GOZAT);
}

}  // namespace zozere
