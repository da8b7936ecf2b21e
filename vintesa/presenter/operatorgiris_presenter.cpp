/*
 * Runs the operator login dialog. The constructor builds the view and fills its name combo from
 * the operator map, sorted by collation. It then blocks in start until the dialog stops. girisYap
 * compares the typed name and the checksum of the typed password with the map; on a match it makes
 * that operator the current instance, sets result_ and closes. close stops the view once, guarded
 * by kapandi_.
 */
#include "vintesa/presenter/operatorgiris_presenter.h"

#include <algorithm>

#include "model/collation.h"
#include "model/log.h"
#include "model/util.h"
#include "model/zozereapp.h"
#include "presenter/viewfactory.h"

namespace zozere {

OperatorGirisPresenter::OperatorGirisPresenter(std::map<std::string, KOperator> operatorlerDict)
    : Presenter(nullptr), operatorler_(std::move(operatorlerDict))
{
    view_ = ViewFactory<IOperatorGirisView, OperatorGirisPresenter&, std::string>::make(
        *this, ZozereApp::getInstance().programIsmi());
    std::vector<std::string> adlar;
    adlar.reserve(operatorler_.size());
    for (const auto& [ad, op] : operatorler_)
        adlar.push_back(ad);
    std::sort(adlar.begin(), adlar.end(), [](const std::string& a, const std::string& b) {
        return collateLess(a, b);
    });
    view_->setAdlar(adlar);
    // With a single operator, its name is preselected; otherwise the combo starts empty.
    view_->setAd(adlar.size() == 1 ? adlar.front() : std::string());
    view_->setSifre({});
    view_->start();
    // start returns only after the dialog has stopped, and the pointer is then dropped, so window,
    // girisYap and close do nothing afterwards.
    view_ = nullptr;
}

OperatorGirisPresenter::~OperatorGirisPresenter() = default;

wxWindow* OperatorGirisPresenter::window() const { return view_ ? view_->window() : nullptr; }

void OperatorGirisPresenter::girisYap()
{
    if (!view_ || kapandi_)
        return;
    KOperator aranan;
    // The name goes through KOperator's setter, so the key looked up is what that setter keeps of
    // the typed text; an unset name becomes the empty string.
    aranan.setAd(view_->ad());
    const std::string ad = aranan.ad().value_or(std::string());
    // The stored password is compared with this checksum, not with the typed text.
    const std::string ozet = util::u_checksum(view_->sifre());
    auto it = operatorler_.find(ad);
    if (it == operatorler_.end()) {
        logInfo("Giriş: operatör bulunamadı");
        view_->showError(format(_(OPERATOR_BULUNAMADI), ad));
        return;
    }
    if (it->second.sifre() != ozet) {
        logInfo("Giriş: yanlış şifre");
        view_->showError(_(YANLIS_SIFRE));
        return;
    }
    KOperator::setInstance(it->second);
    logInfo("Giriş yapıldı: " + ad);
    result_ = true;
    close();
}

void OperatorGirisPresenter::close()
{
    if (!view_ || kapandi_)
        return;
    kapandi_ = true;
    view_->stop();
}

}  // namespace zozere
