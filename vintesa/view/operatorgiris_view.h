// The operator login dialog.
#pragma once

#include <string>
#include <vector>

#include "view/myeventhandler.h"
#include "view/windowview.h"
#include "vintesa/interactor/operatorgiris_interactor.h"
#include "vintesa/presenter/operatorgiris_presenter.h"

namespace zozere {

class MyComboBox;

class OperatorGirisView : public view::DialogView<IOperatorGirisView>, public MyComboBoxDialog {
public:
    static constexpr const char* TITLE = N_("Operator Login");

    // Without a presenter (screenshots) nothing is bound.
    OperatorGirisView(OperatorGirisPresenter* presenter, const std::string& programIsmi);

    void setAdlar(const std::vector<std::string>& adlar) override;
    std::string ad() const override;
    void setAd(const std::string& ad) override;
    std::string sifre() const override;
    void setSifre(const std::string& sifre) override;
    void start() override;

private:
    // Sizes the dialog by the 4:3 rule from its controls' sizes as shown.
    void gercekBoyut();

    MyComboBox* ad_ = nullptr;
    wxTextCtrl* sifre_ = nullptr;
    OperatorGirisInteractor interactor_;
};

}  // namespace zozere
