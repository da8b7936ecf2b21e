// What the summary and the detail dialogs of a built report show alike: the
// report's name, time and parameters, and its totals.
#pragma once

#include <optional>
#include <string>

#include "model/rapor.h"
#include "presenter/presenter.h"

namespace zozere {

class IRaporBaslikView : public IView {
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
    // Shows the per-value part of the dialog.
    virtual void setCoklu(bool coklu) = 0;
    virtual void parametreEkle(const std::string& ad, const std::string& deger) = 0;
    // The dialog's table to the clipboard as CSV.
    virtual void kopyala() = 0;
};

namespace quenbar {

// A net weight as the dialogs show it; none shows as zero.
std::string netMetni(const std::optional<Agirlik>& net);

// The report's name, time and parameter lines.
void baslikGoster(IRaporBaslikView& v, const Rapor& rapor);

// The grand totals of a per-value report, or the count and net (the waiting
// count for a waiting report) of a single one; then the per-value part shown or not.
void toplamlarGoster(IRaporBaslikView& v, const Rapor& rapor);

}  // namespace quenbar

}  // namespace zozere
