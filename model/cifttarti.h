// Double weighing: one ticket made of a first and a second single weighing.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "agirlik.h"
#include "kod.h"
#include "plaka.h"
#include "tektarti.h"

namespace zozere {

class CiftTarti {
public:
    static constexpr int FLAG_SILINMIS = 0;      // cancelled
    static constexpr int FLAG_BEKLIYOR = 1;      // waiting for the second weighing
    static constexpr int FLAG_NORMAL = 2;        // both weights from an indicator
    static constexpr int FLAG_MANUEL = 3;        // tare typed by hand
    static constexpr int FLAG_SABIT_DARALI = 4;  // against a stored constant tare

    explicit CiftTarti(std::optional<std::int64_t> id = std::nullopt,
                       std::optional<std::int64_t> fisNo = std::nullopt,
                       std::optional<Plaka> plaka = std::nullopt,
                       std::optional<std::vector<Kod>> kodlar = std::nullopt,
                       std::optional<TekTarti> tekTarti1 = std::nullopt,
                       std::optional<TekTarti> tekTarti2 = std::nullopt,
                       std::optional<Agirlik> net = std::nullopt,
                       std::optional<int> flag = std::nullopt);

    // Database id, shown to users as the memory number; none before it is stored.
    std::optional<std::int64_t> id() const noexcept { return id_; }
    void setId(std::optional<std::int64_t> id) { id_ = id; }
    std::optional<std::int64_t> fisNo() const noexcept { return fisNo_; }
    void setFisNo(std::optional<std::int64_t> n) { fisNo_ = n; }
    const std::optional<Plaka>& plaka() const noexcept { return plaka_; }
    void setPlaka(std::optional<Plaka> p) { plaka_ = std::move(p); }
    // One code per code field, at position no - 1.
    const std::optional<std::vector<Kod>>& kodlar() const noexcept { return kodlar_; }
    void setKodlar(std::optional<std::vector<Kod>> k) { kodlar_ = std::move(k); }
    const std::optional<TekTarti>& tekTarti1() const noexcept { return tekTarti1_; }
    void setTekTarti1(std::optional<TekTarti> t) { tekTarti1_ = std::move(t); }
    const std::optional<TekTarti>& tekTarti2() const noexcept { return tekTarti2_; }
    void setTekTarti2(std::optional<TekTarti> t) { tekTarti2_ = std::move(t); }
    std::optional<int> flag() const noexcept { return flag_; }
    void setFlag(std::optional<int> f) { flag_ = f; }

    // The stored net when set; else brut - dara when a second weighing exists.
    std::optional<Agirlik> net() const;
    const std::optional<Agirlik>& storedNet() const noexcept { return net_; }
    void setNet(std::optional<Agirlik> n) { net_ = std::move(n); }

    // These need both weighings (CiftTartiException otherwise).
    const Agirlik& dara() const;
    const Agirlik& brut() const;
    const TekTarti& brutTekTarti() const;
    const TekTarti& daraTekTarti() const;

    bool bitmis() const noexcept;
    bool silinmis() const noexcept { return flag_ == FLAG_SILINMIS; }
    bool bekleyen() const noexcept { return flag_ == FLAG_BEKLIYOR; }

    // CiftTartiException on the first rule broken; the parts' own exceptions pass.
    void validate() const;

    // Same id (two unsaved ones are equal).
    friend bool operator==(const CiftTarti& a, const CiftTarti& b) noexcept { return a.id_ == b.id_; }

private:
    std::optional<std::int64_t> id_;
    std::optional<std::int64_t> fisNo_;
    std::optional<Plaka> plaka_;
    std::optional<std::vector<Kod>> kodlar_;
    std::optional<TekTarti> tekTarti1_;
    std::optional<TekTarti> tekTarti2_;
    std::optional<Agirlik> net_;
    std::optional<int> flag_;
};

}  // namespace zozere
