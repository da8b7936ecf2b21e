// The constant-tare panel's window.
#pragma once

#include <memory>

#include "vintesa/presenter/sabitdaralitarti_presenter.h"
#include "vintesa/view/menu_view.h"

namespace zozere {

class SabitDaraliTartiInteractor;

// Implements the constant-tare panel's view interface for the presenter given to the constructor;
// the interactor it owns links the two.
class SabitDaraliTartiView : public MenuView<ISabitDaraliTartiView> {
public:
    SabitDaraliTartiView(SabitDaraliTartiPresenter& presenter, wxWindow* anaPencere);
    ~SabitDaraliTartiView() override;

    void setKOperator(const std::string& ad) override;
    void setPlakalar(const std::vector<std::string>& plakalar) override;
    std::string plaka() const override;
    void setPlaka(const std::string& plaka) override;
    void setPlakaMax(int n) override;
    void setKaydet(bool etkin) override;
    void setTarihSaat(const std::string& metin) override;
    void setAgirlik(const std::string& metin) override;
    void setPlakaFilterFunc(PlakaFiltre f) override;

protected:
    void izButonlar() override;

private:
    MyComboBox* plaka_ = nullptr;
    // Holds the newest save-button state asked for, so calls from other threads collapse into one
    // posted update.
    SonDeger<bool> kaydet_;
    // The interactor class is only declared above, so the destructor is defined in the source
    // file, where the type is complete.
    std::unique_ptr<SabitDaraliTartiInteractor> interactor_;
};

}  // namespace zozere
