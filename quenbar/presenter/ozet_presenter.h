// The summary dialog of a built report: header, totals, the per-value table,
// printing on the report printer and the table's copy.
#pragma once

#include <string>
#include <vector>

#include "model/rapor.h"
#include "presenter/presenter.h"
#include "presenter/viewfactory.h"
#include "quenbar/presenter/rapor_baslik.h"

namespace zozere {

class IOzetView : public IRaporBaslikView {
public:
    virtual void setKolonlar(const std::vector<std::string>& kolonlar) = 0;
    virtual void kayitEkle(const std::vector<std::string>& kayit) = 0;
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
