// Weight: a decimal fixed-point value with its unit, and the installation's
// division (scale interval) held process-wide.
#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zozere {

class Agirlik {
public:
    static constexpr std::int64_t MIN_DEGER = -999999;
    static constexpr int MAX_NOKTANIN_YERI = 5;

    // Value construction: a missing unit or decimals come from the division when
    // one is installed; with `kontrolEt` the weight is brought to the division.
    // NotValidAgirlikException on any failure.
    explicit Agirlik(std::int64_t deger, std::optional<std::string> birim = std::nullopt,
                     std::optional<int> noktaninYeri = std::nullopt, bool kontrolEt = false);

    // Text construction ("12.34 kg"); with `kontrolEt` brought to the division.
    static Agirlik fromString(std::string_view text, bool kontrolEt = false);

    // The full form: a non-empty `string` wins over the value arguments; with an
    // empty one a missing `deger` is not valid.
    static Agirlik make(std::optional<std::int64_t> deger, std::optional<std::string> birim,
                        std::optional<int> noktaninYeri, std::string_view string,
                        bool kontrolEt = false);

    // Built as given, without consulting the division (limits still checked).
    static Agirlik withoutDivision(std::int64_t deger, std::optional<std::string> birim = std::nullopt,
                                   std::optional<int> noktaninYeri = std::nullopt);

    std::int64_t deger() const noexcept { return deger_; }
    const std::optional<std::string>& birim() const noexcept { return birim_; }
    std::optional<int> noktaninYeri() const noexcept { return noktaninYeri_; }

    // The number without unit: "0.05", "123.45", "-20".
    std::string stringDegerGetir() const;
    // The number, then a blank and the unit when there is a non-empty unit.
    const std::string& str() const noexcept { return text_; }

    // NotValidAgirlikException when the weight is not above zero.
    void validate() const;
    // Same unit and same number of decimals (absent matches only absent).
    bool uyumlumu(const Agirlik& x) const noexcept;

    // Equality looks at value, decimals and unit; ordering at the value alone.
    friend bool operator==(const Agirlik& a, const Agirlik& b) noexcept
    {
        return a.deger_ == b.deger_ && a.noktaninYeri_ == b.noktaninYeri_ && a.birim_ == b.birim_;
    }
    friend std::weak_ordering operator<=>(const Agirlik& a, const Agirlik& b) noexcept
    {
        return a.deger_ <=> b.deger_;
    }

    // Raw values added or subtracted; the result is built by value construction.
    Agirlik operator+(const Agirlik& x) const;
    Agirlik operator-(const Agirlik& x) const;
    Agirlik operator+(std::int64_t x) const;
    Agirlik operator-(std::int64_t x) const;

private:
    struct Raw {};
    Agirlik(Raw, std::int64_t deger, std::optional<std::string> birim, std::optional<int> noktaninYeri);

    std::int64_t deger_ = 0;
    std::optional<std::string> birim_;
    std::optional<int> noktaninYeri_;
    std::string text_;  // computed once; the object never changes afterwards
};

namespace util {

// The installation's division; none until a program loads it. Safe from any thread.
std::optional<Agirlik> TAKSIMAT();
std::shared_ptr<const Agirlik> taksimatPtr();
void setTaksimat(std::optional<Agirlik> taksimat);

}  // namespace util

}  // namespace zozere
