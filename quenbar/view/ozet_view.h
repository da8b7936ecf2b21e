// The summary dialog: header, totals and the per-value table.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "quenbar/presenter/ozet_presenter.h"
#include "view/windowview.h"

class wxGrid;

namespace zozere {

class OzetInteractor;

// Implements IOzetView on the shared DialogView base; the presenter fills it through the setters,
// then start shows it.
class OzetView : public view::DialogView<IOzetView> {
public:
    explicit OzetView(wxWindow* parent);
    ~OzetView() override;

    void start() override;

    void setRaporAdi(const std::string& s) override;
    void setRaporTarihSaati(const std::string& s) override;
    void setSayToplam(const std::string& s) override;
    void setNetToplam(const std::string& s) override;
    void setBekleyenToplam(const std::string& s) override;
    void setGenelSayToplam(const std::string& s) override;
    void setGenelNetToplam(const std::string& s) override;
    void setKolonlar(const std::vector<std::string>& kolonlar) override;
    void setCoklu(bool coklu) override;
    void parametreEkle(const std::string& ad, const std::string& deger) override;
    void kayitEkle(const std::vector<std::string>& kayit) override;
    void kopyala() override;

    wxGrid* tablo() const { return tablo_; }
    void setInteractor(std::unique_ptr<OzetInteractor> i);

private:
    void metin(int id, const std::string& s);

    // Found by id in the constructor; the dialog's window tree owns it.
    wxGrid* tablo_ = nullptr;
    // Column labels, kept as the CSV headings for kopyala.
    std::vector<std::string> cols_;
    std::size_t parametreYeri_ = 6;  // after the name, date-time and spacer rows
    std::string raporAdi_;
    // Every count setter overwrites this, so the last call wins; start parses it for the trace.
    std::string say_;
    std::string net_;
    // Whether the per-value table shows; it also sets the traced result count.
    bool coklu_ = false;
    std::unique_ptr<OzetInteractor> interactor_;
};

}  // namespace zozere
