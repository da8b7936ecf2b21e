// The summary dialog of a built report: header, totals, the per-value table,
// printing on the report printer and the table's copy.
#pragma once

#include <string>
#include <vector>

#include "model/rapor.h"
#include "presenter/presenter.h"
#include "presenter/viewfactory.h"

namespace zozere {

class IOzetView : public IView {
public:
    virtual void setRaporAdi(const std::string& s) = 0;
    virtual void setRaporTarihSaati(const std::string& s) = 0;
    // "Weighing Count:" and "Total Net Weight:".
    virtual void setSayToplam(const std::string& s) = 0;
    virtual void setNetToplam(const std::string& s) = 0;
    // "Waiting Vehicle Count:"; the net line is hidden.
    virtual void setBekleyenToplam(const std::string& s) = 0;
    // "Total Weighing Count:" and "Grand Total Net Weight:".
    virtual void setGenelSayToplam(const std::string& s) = 0;
    virtual void setGenelNetToplam(const std::string& s) = 0;
    virtual void setKolonlar(const std::vector<std::string>& kolonlar) = 0;
    // Shows the per-value table and its Copy button.
    virtual void setCoklu(bool coklu) = 0;
    virtual void parametreEkle(const std::string& ad, const std::string& deger) = 0;
    virtual void kayitEkle(const std::vector<std::string>& kayit) = 0;
    // The per-value table to the clipboard as CSV.
    virtual void kopyala() = 0;
};

class OzetPresenter;
using OzetViewFactory = ViewFactory<IOzetView, OzetPresenter&, wxWindow*>;

class OzetPresenter : public Presenter {
public:
    // Fills the dialog and shows it modally; returns when it has closed.
    OzetPresenter(Presenter* parent, const Rapor& rapor);

    void detayGoster();
    void yazdir();
    void close();
    void kopyala();
    wxWindow* window() const override;

    // True once "Show Details" was pressed.
    bool detay() const noexcept { return detay_; }
    const Rapor& rapor() const noexcept { return rapor_; }

private:
    IOzetView* view_ = nullptr;
    const Rapor& rapor_;
    bool detay_ = false;
};

}  // namespace zozere
