// Single weighing: one weight taken (or typed) at one time by one operator.
#pragma once

#include <cstdint>
#include <optional>

#include "agirlik.h"
#include "datetime.h"
#include "koperator.h"

namespace zozere {

class TekTarti {
public:
    static constexpr int FLAG_SILINMIS = 0;
    static constexpr int FLAG_NORMAL = 1;  // weight from an indicator
    static constexpr int FLAG_MANUEL = 2;  // weight typed by hand

    explicit TekTarti(std::optional<Agirlik> agirlik = std::nullopt,
                      std::optional<DateTime> tarihSaat = std::nullopt,
                      std::optional<std::int64_t> kayitNo = std::nullopt,
                      std::optional<KOperator> kOperator = std::nullopt, int flag = FLAG_NORMAL);

    const std::optional<Agirlik>& agirlik() const noexcept { return agirlik_; }
    void setAgirlik(std::optional<Agirlik> a) { agirlik_ = std::move(a); }
    // None for a tare typed by hand.
    const std::optional<DateTime>& tarihSaat() const noexcept { return tarihSaat_; }
    void setTarihSaat(std::optional<DateTime> t) { tarihSaat_ = t; }
    // The indicator's record number; none for typed weights and continuous output.
    std::optional<std::int64_t> kayitNo() const noexcept { return kayitNo_; }
    void setKayitNo(std::optional<std::int64_t> k) { kayitNo_ = k; }
    const std::optional<KOperator>& kOperator() const noexcept { return kOperator_; }
    void setKOperator(std::optional<KOperator> k) { kOperator_ = std::move(k); }
    int flag() const noexcept { return flag_; }
    void setFlag(int f) { flag_ = f; }

    bool elleGirilmis() const noexcept { return flag_ == FLAG_MANUEL; }

    // NotValidTekTartiException (no weight, no operator, unknown flag), then the
    // operator's and the weight's own exceptions.
    void validate() const;

    friend bool operator==(const TekTarti&, const TekTarti&) = default;

private:
    std::optional<Agirlik> agirlik_;
    std::optional<DateTime> tarihSaat_;
    std::optional<std::int64_t> kayitNo_;
    std::optional<KOperator> kOperator_;
    int flag_ = FLAG_NORMAL;
};

}  // namespace zozere
