// The waiting-list panel's window.
#pragma once

#include <memory>

#include "vintesa/presenter/tarti2_presenter.h"
#include "vintesa/view/menu_view.h"

namespace zozere {

class Tarti2Interactor;

// The waiting-list panel's window. It derives from MenuView directly, so TartiView's stored ticket
// number and ticket buttons are not part of it.
class Tarti2View : public MenuView<ITarti2View> {
public:
    Tarti2View(Tarti2Presenter& presenter, wxWindow* anaPencere);
    ~Tarti2View() override;

    void setKOperator(const std::string& ad) override;
    void setPlakalar(const std::vector<std::string>& plakalar) override;
    std::string plaka() const override;
    void setPlaka(const std::string& plaka) override;
    void setPlakaMax(int n) override;
    void setFisNo(const std::string& fisNo) override;
    void setTarihSaat(const std::string& metin) override;
    void setAgirlik(const std::string& metin) override;
    void setPlakaFilterFunc(PlakaFiltre f) override;
    void setBirinciTartiSilGoster(bool goster) override;

protected:
    // Reads the label now on screen, or gives an empty string when no such label is found.
    std::string izFisNo() const override;

private:
    MyComboBox* plaka_ = nullptr;
    // Only declared above, so the destructor is out of line in the source file.
    std::unique_ptr<Tarti2Interactor> interactor_;
};

}  // namespace zozere
