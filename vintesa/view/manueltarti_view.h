// The manual-tare panel's window.
#pragma once

#include <memory>

#include "vintesa/presenter/manueltarti_presenter.h"
#include "vintesa/view/menu_view.h"

namespace zozere {

class ManuelTartiInteractor;

class ManuelTartiView : public MenuView<IManuelTartiView> {
public:
    ManuelTartiView(ManuelTartiPresenter& presenter, wxWindow* anaPencere);
    ~ManuelTartiView() override;

    void setPlakalar(const std::vector<std::string>& plakalar) override;
    std::string plaka() const override;
    void setPlaka(const std::string& plaka) override;
    void setPlakaMax(int n) override;
    void setPlakaFilterFunc(PlakaFiltre f) override;
    std::string agirlik() const override;
    void setAgirlik(const std::string& metin) override;
    void setBirim(const std::string& birim) override;

private:
    // Found by id in the constructor; the windows are the panel's children.
    MyComboBox* plaka_ = nullptr;
    wxTextCtrl* agirlik_ = nullptr;
    // Created after the controls are found and destroyed with the view.
    std::unique_ptr<ManuelTartiInteractor> interactor_;
};

}  // namespace zozere
