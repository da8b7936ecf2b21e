// The second-weighing step's window, with the live Gross, Tare and Net.
#pragma once

#include <map>
#include <memory>

#include "vintesa/presenter/ikincitartim_presenter.h"
#include "vintesa/view/tarti_view.h"

class wxFlexGridSizer;

namespace zozere {

class IkinciTartimInteractor;

class IkinciTartimView : public TartiView<IIkinciTartimView> {
public:
    IkinciTartimView(IkinciTartimPresenter& presenter, wxWindow* anaPencere);
    ~IkinciTartimView() override;

    void setKOperator(const std::string& ad) override;
    void setPlaka(const std::string& plaka) override;
    void addKodAlan(const std::string& kod, const KodAlan& kodAlan, const std::vector<std::string>& kodlist,
                    int maxLen) override;
    std::string getKod(const KodAlan& kodAlan) const override;
    void setDara(const std::string& metin) override;
    void setBrut(const std::string& metin) override;
    void setNet(const std::string& metin) override;

private:
    void rakamAyarla(SonDeger<std::string>& setter, int id, std::string metin);

    // The grid the generated layout filled; code row n goes at kodSatiriBasi plus 2n.
    vintesa_panels_wdr::PanelGrid grid_;
    wxFlexGridSizer* agirliklar_ = nullptr;
    // Code combos by field name; the windows are the panel's children.
    std::map<std::string, MyComboBox*> kodlar_;
    // The count of code rows added so far, which gives the next row index and combo id.
    int kodSayisi_ = 0;
    // One per figure, so each posts its own latest text independently.
    SonDeger<std::string> dara_, brut_, net_;
    std::unique_ptr<IkinciTartimInteractor> interactor_;
};

}  // namespace zozere
