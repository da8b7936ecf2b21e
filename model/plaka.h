// Licence plate of a vehicle, held in its normalised form.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zozere {

class Plaka {
public:
    static constexpr int MAX = 10;

    // One national pattern: two digits, a run of letters, a run of digits.
    struct Desen {
        int harf;
        int rakam;
    };
    static constexpr std::array<Desen, 6> DESENLER{
        {{1, 4}, {2, 3}, {3, 2}, {1, 5}, {2, 4}, {3, 3}}};

    explicit Plaka(std::string_view ad);

    // Trimmed, inner white space collapsed, upper-cased by the language in use and
    // rewritten "34 ABC 12" when it matches a national pattern.
    const std::string& ad() const noexcept { return ad_; }
    void setAd(std::string_view ad);
    // The normalisation alone.
    static std::string normalize(std::string_view ad);

    // NotValidPlakaException, NameEmptyPlakaException, NameTooLongPlakaException.
    void validate() const;

    const std::string& str() const noexcept { return ad_; }
    // For log lines: valid UTF-8, bad bytes replaced.
    std::string bytes() const;

    friend bool operator==(const Plaka& a, const Plaka& b) noexcept
    {
        return a.metin_ == b.metin_ && a.ad_ == b.ad_;
    }
    // By locale collation of the text.
    friend bool operator<(const Plaka& a, const Plaka& b);

private:
    std::string ad_;
    bool metin_ = true;  // false when given bytes that are not UTF-8 text
};

}  // namespace zozere
