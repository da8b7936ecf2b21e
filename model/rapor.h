// A built report and its results. The lists of weighings are loaded lazily by
// the database layer.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "agirlik.h"
#include "cifttarti.h"
#include "datetime.h"

namespace zozere {

// An indexed sequence of double weighings that may read from the database on
// access; used by one thread at a time.
class LazyCiftTartiList {
public:
    virtual ~LazyCiftTartiList() = default;
    virtual std::size_t size() = 0;
    // std::out_of_range for i >= size(); DatabaseException when reading fails.
    virtual CiftTarti at(std::size_t i) = 0;
    // The record at i when the list already holds it, read from nothing.
    virtual std::optional<CiftTarti> okunmus(std::size_t) { return std::nullopt; }
};

// The list held in memory.
class CiftTartiVector : public LazyCiftTartiList {
public:
    explicit CiftTartiVector(std::vector<CiftTarti> v = {}) : v_(std::move(v)) {}
    std::size_t size() override { return v_.size(); }
    CiftTarti at(std::size_t i) override { return v_.at(i); }
    std::optional<CiftTarti> okunmus(std::size_t i) override
    {
        return i < v_.size() ? std::optional(v_[i]) : std::nullopt;
    }

private:
    std::vector<CiftTarti> v_;
};

// (label, value) texts describing a report's filters.
using RaporParametreleri = std::vector<std::pair<std::string, std::string>>;

class RaporSonuc {
public:
    explicit RaporSonuc(long long say = 0, std::optional<Agirlik> net = std::nullopt,
                        std::shared_ptr<LazyCiftTartiList> ciftTartilar = nullptr,
                        std::optional<RaporParametreleri> parametreler = std::nullopt)
        : say_(say), net_(std::move(net)), ciftTartilar_(std::move(ciftTartilar)),
          parametreler_(std::move(parametreler))
    {
    }

    // Number of double weighings.
    long long say() const noexcept { return say_; }
    void setSay(long long s) { say_ = s; }
    // Their total net; none in the waiting report.
    const std::optional<Agirlik>& net() const noexcept { return net_; }
    void setNet(std::optional<Agirlik> n) { net_ = std::move(n); }
    const std::shared_ptr<LazyCiftTartiList>& ciftTartilar() const noexcept { return ciftTartilar_; }
    void setCiftTartilar(std::shared_ptr<LazyCiftTartiList> l) { ciftTartilar_ = std::move(l); }
    // What tells this result apart in a multi-result report; none otherwise.
    const std::optional<RaporParametreleri>& parametreler() const noexcept { return parametreler_; }
    void setParametreler(std::optional<RaporParametreleri> p) { parametreler_ = std::move(p); }

private:
    long long say_ = 0;
    std::optional<Agirlik> net_;
    std::shared_ptr<LazyCiftTartiList> ciftTartilar_;
    std::optional<RaporParametreleri> parametreler_;
};

class Rapor {
public:
    explicit Rapor(std::string ad = {}, std::optional<DateTime> tarihSaat = std::nullopt,
                   std::vector<RaporSonuc> raporSonuclari = {},
                   std::optional<RaporSonuc> raporSonuc = std::nullopt,
                   RaporParametreleri parametreler = {}, bool coklu = false, bool bekleyen = false);
    Rapor(const Rapor& o);
    Rapor& operator=(const Rapor& o);

    const std::string& ad() const noexcept { return ad_; }
    void setAd(std::string a) { ad_ = std::move(a); }
    const std::optional<DateTime>& tarihSaat() const noexcept { return tarihSaat_; }
    void setTarihSaat(std::optional<DateTime> t) { tarihSaat_ = t; }
    // Results of a multi-result report (one per plate, operator or code value).
    const std::vector<RaporSonuc>& raporSonuclari() const noexcept { return raporSonuclari_; }
    void setRaporSonuclari(std::vector<RaporSonuc> r) { raporSonuclari_ = std::move(r); }
    // The result of a single-result report.
    const std::optional<RaporSonuc>& raporSonuc() const noexcept { return raporSonuc_; }
    void setRaporSonuc(std::optional<RaporSonuc> r) { raporSonuc_ = std::move(r); }
    const RaporParametreleri& parametreler() const noexcept { return parametreler_; }
    void setParametreler(RaporParametreleri p) { parametreler_ = std::move(p); }
    bool coklu() const noexcept { return coklu_; }
    void setCoklu(bool c) { coklu_ = c; }
    // Lists the vehicles waiting for their second weighing.
    bool bekleyen() const noexcept { return bekleyen_; }
    void setBekleyen(bool b) { bekleyen_ = b; }

    // Totals, computed on first read and then held for the life of the report.
    std::optional<Agirlik> net() const;
    long long say() const;

private:
    void toplamlar() const;

    std::string ad_;
    std::optional<DateTime> tarihSaat_;
    std::vector<RaporSonuc> raporSonuclari_;
    std::optional<RaporSonuc> raporSonuc_;
    RaporParametreleri parametreler_;
    bool coklu_ = false;
    bool bekleyen_ = false;

    mutable std::mutex mutex_;
    mutable bool hesaplandi_ = false;
    mutable std::optional<Agirlik> net_;
    mutable long long say_ = 0;
};

}  // namespace zozere
