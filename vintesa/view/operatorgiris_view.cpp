#include "vintesa/view/operatorgiris_view.h"

#include "view/mycombobox.h"
#include "vintesa/wdr/vintesa_wdr.h"

namespace zozere {

using namespace vintesa_wdr;

OperatorGirisView::OperatorGirisView(OperatorGirisPresenter* presenter, const std::string& programIsmi)
    : DialogView(nullptr, (view::getLocale(), _(TITLE))), MyComboBoxDialog(this)
{
    OperatorGirisDialogFunc(this, true, true);
    ad_ = static_cast<MyComboBox*>(FindWindow(ID_GIRIS_OPERATOR));
    sifre_ = static_cast<wxTextCtrl*>(FindWindow(ID_GIRIS_SIFRE));
    if (auto* program = static_cast<wxStaticText*>(FindWindow(ID_GIRIS_PROGRAM)))
        program->SetLabel(wxs(format(_("%s Software"), programIsmi)));
    Layout();
    GetSizer()->SetSizeHints(this);
    // Before the dialog is on screen the toolkit measures the labels without
    // their fonts and the fields without the theme's sizes, so the best height
    // is taken again, from the real sizes, as it comes on screen.
    Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
        e.Skip();
        if (e.IsShown())
            gercekBoyut();
    });
    if (presenter)
        interactor_.install(*presenter, *this);
}

void OperatorGirisView::gercekBoyut()
{
    // The sizes measured before are kept by the toolkit until they are dropped.
    std::vector<wxWindow*> pencereler{this};
    while (!pencereler.empty()) {
        wxWindow* p = pencereler.back();
        pencereler.pop_back();
        p->InvalidateBestSize();
        for (wxWindow* c : p->GetChildren())
            pencereler.push_back(c);
    }
    view::sizeWindow(this);
    view::centreDialog(this);
}

void OperatorGirisView::setAdlar(const std::vector<std::string>& adlar)
{
    ad_->setItems(adlar);
}

std::string OperatorGirisView::ad() const { return utf8(ad_->GetValue()); }

void OperatorGirisView::setAd(const std::string& ad)
{
    // The text alone: a selection would notify a change and open the list.
    ad_->SetValue(wxs(ad));
    ad_->hidePopup();
}

std::string OperatorGirisView::sifre() const { return utf8(sifre_->GetValue()); }

void OperatorGirisView::setSifre(const std::string& sifre) { sifre_->ChangeValue(wxs(sifre)); }

void OperatorGirisView::start()
{
    CallAfter([this] {
        ad_->SetFocus();
        ad_->hidePopup();
    });
    DialogView::start();
}

}  // namespace zozere
