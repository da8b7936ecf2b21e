// The first-weighing panel's window.
#pragma once

#include <map>
#include <memory>

#include "vintesa/presenter/tarti1_presenter.h"
#include "vintesa/view/tarti_view.h"

namespace zozere {

class Tarti1Interactor;

// The first-weighing panel's window; TartiView gives it the ticket number and the with-ticket and
// without-ticket buttons.
class Tarti1View : public TartiView<ITarti1View> {
public:
    Tarti1View(Tarti1Presenter& presenter, wxWindow* anaPencere);
    ~Tarti1View() override;

    void setKOperator(const std::string& ad) override;
    void setPlakalar(const std::vector<std::string>& plakalar) override;
    std::string plaka() const override;
    void setPlaka(const std::string& plaka) override;
    void setPlakaMax(int n) override;
    void setPlakaFilterFunc(PlakaFiltre f) override;
    void addKodAlan(const KodAlan& kodAlan, const std::vector<std::string>& kodlist, int maxLen) override;
    void setKod(const KodAlan& kodAlan, const std::string& kod) override;
    std::string getKod(const KodAlan& kodAlan) const override;

private:
    MyComboBox* plaka_ = nullptr;
    // Passed to the layout function and kept, so code rows can be added after construction.
    vintesa_panels_wdr::PanelGrid grid_;
    std::map<std::string, MyComboBox*> kodlar_;  // by code-field name
    // The number of code fields added so far; it gives the next row, the id offset and the name.
    int kodSayisi_ = 0;
    // Only declared above, so the destructor is defined out of line in the source file.
    std::unique_ptr<Tarti1Interactor> interactor_;
};

}  // namespace zozere
