// The manual-tare panel (F4): a plate and a typed tare lead to the second step.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "vintesa/presenter/menu_presenter.h"

class wxWindow;

namespace zozere {

class IManuelTartiView : public IMenuView {
public:
    virtual void setPlakalar(const std::vector<std::string>& plakalar) = 0;
    virtual std::string plaka() const = 0;
    virtual void setPlaka(const std::string& plaka) = 0;
    virtual void setPlakaMax(int n) = 0;
    virtual void setPlakaFilterFunc(PlakaFiltre f) = 0;
    virtual std::string agirlik() const = 0;
    virtual void setAgirlik(const std::string& metin) = 0;
    virtual void setBirim(const std::string& birim) = 0;
};

class ManuelTartiPresenter;
// Makes the view and its interactor inside the main window `parent`.
using ManuelTartiViewFactory = ViewFactory<IManuelTartiView, ManuelTartiPresenter&, wxWindow*>;

class ManuelTartiPresenter : public MenuPresenter {
public:
    static constexpr const char* SIFIR = N_("Weight must be bigger than zero.");
    static constexpr const char* COK_BUYUK = N_("Weight is too big.");
    static constexpr long long MAX_DEGER = 999999;

    explicit ManuelTartiPresenter(VintesaPresenter& parent);

    void seceBasildi();
    const char* ad() const override { return "ManuelTartiPresenter"; }
    void butonlariGizle() override;

    // The typed tare in the installation's division, or the message refusing it.
    static std::variant<Agirlik, std::string> daraOku(const std::string& metin);

protected:
    void initData() override;
    void initView() override;

private:
    IManuelTartiView* v() const { return static_cast<IManuelTartiView*>(view()); }

    std::vector<Plaka> plakalar_;
};

}  // namespace zozere
