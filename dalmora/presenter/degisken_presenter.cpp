/*
 * Three modal dialogs: adding a ticket variable, editing a variable's value, and showing one
 * missed-weighing record. Each constructor makes its view through the view factory, fills it and
 * calls goster(), so the constructor returns only after the dialog has closed. OK in the Add
 * dialog appends to the shared FisFormat instance. OK in the Edit dialog writes into the variable
 * passed by reference.
 */
#include "dalmora/presenter/degisken_presenter.h"

#include <algorithm>

#include "model/translation.h"
#include "model/util.h"
#include "presenter/viewfactory.h"

namespace zozere {

DegiskenEklePresenter::DegiskenEklePresenter(Presenter& parent) : DialogPresenter(&parent)
{
    view_ = ViewFactory<IDegiskenEkleView, DegiskenEklePresenter&>::make(*this);
    goster();
}

void DegiskenEklePresenter::tamamSecildi()
{
    // An OK that comes after the dialog has ended, or when no view exists, is ignored.
    if (!view_ || bitti_)
        return;
    const std::string ad = util::trim(view_->ad());
    const std::string deger = view_->deger();
    // Each failed check shows an error and returns without bitir(), so the dialog stays open for
    // correction.
    if (ad.empty()) {
        view_->showError(_("Please enter a name."));
        return;
    }
    if (FisFormat::ozelDegiskenMi(ad)) {
        view_->showError(format(_("'%s' is a special variable. Please choose another name."), ad));
        return;
    }
    std::shared_ptr<FisFormat> fisFormat = FisFormat::getInstance();
    auto& degiskenler = fisFormat->degiskenler;
    // Names are compared exactly after trimming, so names that differ only in case are allowed.
    if (std::any_of(degiskenler.begin(), degiskenler.end(), [&](const TextDegisken& d) { return d.ad == ad; })) {
        view_->showError(format(_("There is already a variable with name '%s'."), ad));
        return;
    }
    degiskenler.emplace_back(ad, deger);
    bitir();
}

DegiskenDuzenlePresenter::DegiskenDuzenlePresenter(Presenter& parent, TextDegisken& degisken)
    : DialogPresenter(&parent), degisken_(degisken)
{
    view_ = ViewFactory<IDegiskenDuzenleView, DegiskenDuzenlePresenter&>::make(*this);
    view_->setAd(degisken_.ad);
    view_->setDeger(degisken_.deger);
    goster();
}

void DegiskenDuzenlePresenter::tamamSecildi()
{
    if (!view_ || bitti_)
        return;
    // Only the value is written back; the name is shown but never read.
    degisken_.deger = view_->deger();
    bitir();
}

TartiKacirmaBilgiPresenter::TartiKacirmaBilgiPresenter(Presenter& parent, const TartiKacirma& t)
    : DialogPresenter(&parent)
{
    view_ = ViewFactory<ITartiKacirmaBilgiView, TartiKacirmaBilgiPresenter&>::make(*this);
    // A missing date, operator or observed weight is shown as an empty text.
    view_->setBilgi(t.tarih() ? util::tarihSaatStr(*t.tarih()) : std::string(),
                    t.kOperator() ? t.kOperator()->str() : std::string(),
                    t.gozlenenMaxAgirlik() ? t.gozlenenMaxAgirlik()->str() : std::string(), t.aciklama());
    goster();
}

}  // namespace zozere
