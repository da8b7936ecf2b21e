// The detail dialog: header, totals, the value selector of a per-value report
// and the report grid.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "quenbar/presenter/detayli_presenter.h"
#include "view/windowview.h"

class wxChoice;

namespace zozere {

class DetayliInteractor;
class MyGrid;

// A dialog over IDetayliView built on the shared DialogView base; its setters are the view half of
// the detail report's presenter interface, and start shows it.
class DetayliView : public view::DialogView<IDetayliView> {
public:
    explicit DetayliView(wxWindow* parent);
    ~DetayliView() override;

    void start() override;

    void setRaporAdi(const std::string& s) override;
    void setRaporTarihSaati(const std::string& s) override;
    void setSayToplam(const std::string& s) override;
    void setNetToplam(const std::string& s) override;
    void setBekleyenToplam(const std::string& s) override;
    void setGenelSayToplam(const std::string& s) override;
    void setGenelNetToplam(const std::string& s) override;
    void setCokluSay(const std::string& s) override;
    void setCokluNet(const std::string& s) override;
    void setCoklu(bool coklu) override;
    void setKolonlar(const std::vector<std::string>& kolonlar) override;
    void setHucreGetirFunc(quenbar::HucreFunc f) override;
    void setRaporSonuc(std::optional<std::size_t> satirSayisi) override;
    void setBekleyen(bool b) override;
    void setKodAlanSay(int n) override;
    void setGosterme(bool g) override;
    void tabloyuYenile() override;
    std::vector<int> seciliTartilar() override;
    void parametreEkle(const std::string& ad, const std::string& deger) override;
    void cokluParametreEkle(const std::string& ad, const std::vector<std::string>& degerler) override;
    void kopyala() override;
    void panoyaKoy(quenbar::CsvMetni metin) override;

    // Both accessors hand out raw, non-owning pointers to the report grid and the value selector,
    // and each is null until it has been assigned.
    MyGrid* grid() const { return grid_; }
    wxChoice* secici() const { return secici_; }
    // Takes ownership of the interactor, which then lives exactly as long as the dialog.
    void setInteractor(std::unique_ptr<DetayliInteractor> i);
    // The interactor the value selector reports to.
    void setCokluInteractor(DetayliInteractor* i) { cokluInteractor_ = i; }

private:
    void metin(int id, const std::string& s);

    MyGrid* grid_ = nullptr;
    wxChoice* secici_ = nullptr;
    // Sizer position for the next parameter row. It starts at 6, the same value OzetView uses,
    // where each added parameter moves it on by two.
    std::size_t parametreYeri_ = 6;
    std::unique_ptr<DetayliInteractor> interactor_;
    // Borrowed, not owned: it stays null until set, and whoever sets it must keep the interactor
    // alive while the selector can still report to it.
    DetayliInteractor* cokluInteractor_ = nullptr;
};

}  // namespace zozere
