// The operator login dialog, shown before the main window.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "model/koperator.h"
#include "model/translation.h"
#include "presenter/presenter.h"

namespace zozere {

class IOperatorGirisView : public IView {
public:
    // The names of the combo's list.
    virtual void setAdlar(const std::vector<std::string>& adlar) = 0;
    // The combo's text; setAd selects that name.
    virtual std::string ad() const = 0;
    virtual void setAd(const std::string& ad) = 0;
    virtual std::string sifre() const = 0;
    virtual void setSifre(const std::string& sifre) = 0;
};

class OperatorGirisPresenter : public Presenter {
public:
    static constexpr const char* OPERATOR_BULUNAMADI = N_("There is not any operator with the name %s.");
    static constexpr const char* YANLIS_SIFRE = N_("Wrong password.");

    // Maps each operator name to its operator (deleted ones left out). Shows the
    // modal dialog; returns when it closed. Afterwards result() is true only when
    // an operator logged in, and KOperator's instance holds that operator.
    explicit OperatorGirisPresenter(std::map<std::string, KOperator> operatorlerDict);
    ~OperatorGirisPresenter() override;

    void girisYap();
    void close();
    wxWindow* window() const override;

private:
    std::map<std::string, KOperator> operatorler_;
    IOperatorGirisView* view_ = nullptr;
    bool kapandi_ = false;
};

}  // namespace zozere
