// Code: one value of a code field. The empty text is the empty code (no value).
#pragma once

#include <optional>
#include <string>

#include "kodalan.h"

namespace zozere {

class Kod {
public:
    static constexpr int MAX = 24;

    explicit Kod(std::optional<KodAlan> kodAlan = std::nullopt,
                 std::optional<std::string> ad = std::nullopt, bool gorunur = true);

    const std::optional<KodAlan>& kodAlan() const noexcept { return kodAlan_; }
    void setKodAlan(std::optional<KodAlan> k) { kodAlan_ = std::move(k); }
    // Upper-cased by the language in use, then stripped. Not valid UTF-8 counts
    // as no text.
    const std::optional<std::string>& ad() const noexcept { return ad_; }
    void setAd(std::optional<std::string> ad);
    bool gorunur() const noexcept { return gorunur_; }
    void setGorunur(bool g) { gorunur_ = g; }
    bool bos() const noexcept { return ad_ && ad_->empty(); }

    // NotValidKodException, NameTooLongKodException, then the field's own.
    void validate() const;

    std::string str() const { return ad_.value_or(std::string()); }

    friend bool operator==(const Kod& a, const Kod& b) noexcept
    {
        return a.ad_ == b.ad_ && a.kodAlan_ == b.kodAlan_;
    }
    // By locale collation of the value.
    friend bool operator<(const Kod& a, const Kod& b);

private:
    std::optional<KodAlan> kodAlan_;
    std::optional<std::string> ad_;
    bool gorunur_ = true;
};

}  // namespace zozere
