/*
 * Presenters for the three operator dialogs. Each constructor gets its view from ViewFactory,
 * fills in what the dialog shows and calls goster(). Each tamamSecildi checks the typed input; on
 * a problem it shows an error and returns without bitir(), otherwise it stores its result and
 * calls bitir(). The add dialog writes a new KOperator into kOperator. The edit dialog changes
 * only the first-weighing deletion right, on the operator it was given by reference. The password
 * dialog leaves the typed password in sifre.
 */
#include "dalmora/presenter/operator_presenter.h"

#include "dalmora/presenter/dalmora_presenter.h"
#include "model/translation.h"
#include "model/util.h"
#include "presenter/viewfactory.h"

namespace zozere {

OperatorEklePresenter::OperatorEklePresenter(DalmoraPresenter& parent)
    : DialogPresenter(&parent), ana_(parent)
{
    view_ = ViewFactory<IOperatorEkleView, OperatorEklePresenter&>::make(*this);
    goster();
}

void OperatorEklePresenter::tamamSecildi()
{
    // Nothing happens once bitti_ is set or there is no view.
    if (!view_ || bitti_)
        return;
    // Built from the name alone, with no password and no deletion right; the str() of this object
    // is what the empty-name and duplicate checks test.
    KOperator op(view_->ad(), std::nullopt, false);
    if (op.str().empty()) {
        view_->showError(_("Please enter operator's name."));
        return;
    }
    auto it = ana_.kOperatorler.find(op.str());
    // A name is refused only when the operator holding it is not marked deleted; an unset
    // silindi() counts as not deleted, so the name of a deleted operator can be taken again.
    if (it != ana_.kOperatorler.end() && !it->second.silindi().value_or(false)) {
        view_->showError(format(_("An operator with the name %s already exists. Please enter another name."),
                                op.str()));
        return;
    }
    const std::string sifre = view_->sifre();
    if (sifre != view_->sifreTekrar()) {
        view_->showError(_("You entered two different passwords."));
        return;
    }
    // Only the checksum of the password goes into the operator, not the typed text.
    op.setSifre(util::u_checksum(sifre));
    // The view returns the drop-down text, so it is compared with the translated "Yes"; any other
    // text means no right.
    op.setBirinciTartiSilebilir(view_->birinciTartiSilebilir() == _("Yes"));
    try {
        // validate() can still refuse the whole operator; its message is shown and the dialog does
        // not finish.
        op.validate();
    } catch (const std::exception& e) {
        view_->showError(e.what());
        return;
    }
    // kOperator is set only here, after every check has passed.
    kOperator = op;
    bitir();
}

OperatorDuzenlePresenter::OperatorDuzenlePresenter(Presenter& parent, KOperator& op)
    : DialogPresenter(&parent), op_(op)
{
    view_ = ViewFactory<IOperatorDuzenleView, OperatorDuzenlePresenter&>::make(*this);
    view_->setAd(op.str());
    // An unset right is shown as "No".
    view_->setBirinciTartiSilebilir(op.birinciTartiSilebilir().value_or(false) ? _("Yes") : _("No"));
    goster();
}

void OperatorDuzenlePresenter::tamamSecildi()
{
    if (!view_ || bitti_)
        return;
    // Only this right is written back; the name is shown but never read.
    op_.setBirinciTartiSilebilir(view_->birinciTartiSilebilir() == _("Yes"));
    bitir();
}

SifreDegistirPresenter::SifreDegistirPresenter(Presenter& parent, const KOperator& op) : DialogPresenter(&parent)
{
    view_ = ViewFactory<ISifreDegistirView, SifreDegistirPresenter&>::make(*this);
    view_->setAd(op.str());
    goster();
}

void SifreDegistirPresenter::tamamSecildi()
{
    if (!view_ || bitti_)
        return;
    const std::string s = view_->sifre();
    if (s != view_->sifreTekrar()) {
        view_->showError(_("You entered two different passwords."));
        return;
    }
    // Unlike the add dialog, the plain typed text is kept here, not a checksum.
    sifre = s;
    bitir();
}

}  // namespace zozere
