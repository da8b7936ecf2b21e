// The operator dialogs: add, edit, change password.
#pragma once

#include <string>

#include "model/koperator.h"
#include "dalmora/presenter/dialog_presenter.h"

namespace zozere {

// A forward declaration is enough because the add presenter holds it only by reference.
class DalmoraPresenter;

class IOperatorEkleView : public IView {
public:
    virtual std::string ad() const = 0;
    virtual std::string sifre() const = 0;
    virtual std::string sifreTekrar() const = 0;
    // The drop-down's text ("Yes" or "No", translated).
    virtual std::string birinciTartiSilebilir() const = 0;
};

class IOperatorDuzenleView : public IView {
public:
    virtual void setAd(const std::string& ad) = 0;
    virtual std::string birinciTartiSilebilir() const = 0;
    virtual void setBirinciTartiSilebilir(const std::string& secim) = 0;
};

class ISifreDegistirView : public IView {
public:
    virtual void setAd(const std::string& ad) = 0;
    virtual std::string sifre() const = 0;
    virtual std::string sifreTekrar() const = 0;
};

class OperatorEklePresenter : public DialogPresenter<IOperatorEkleView> {
public:
    explicit OperatorEklePresenter(DalmoraPresenter& parent);
    void tamamSecildi();
    // Filled only by a tamamSecildi that passes every check; until then it holds whatever
    // KOperator's default gives.
    KOperator kOperator;

private:
    // The main presenter; its kOperatorler map is searched for a name already in use.
    DalmoraPresenter& ana_;
};

class OperatorDuzenlePresenter : public DialogPresenter<IOperatorDuzenleView> {
public:
    OperatorDuzenlePresenter(Presenter& parent, KOperator& op);
    void tamamSecildi();

private:
    // The caller's operator, changed in place; it must outlive this presenter.
    KOperator& op_;
};

class SifreDegistirPresenter : public DialogPresenter<ISifreDegistirView> {
public:
    SifreDegistirPresenter(Presenter& parent, const KOperator& op);
    void tamamSecildi();
    // The typed password, set only when both fields match.
    std::string sifre;
};

}  // namespace zozere
