// Code field: one of the up to five value fields an installation defines.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace zozere {

class KodAlan {
public:
    static constexpr int MAX = 15;
    static constexpr int MAX_SAY = 5;
    // Names offered to a new installation (message ids).
    static const std::array<const char*, 5> DEFAULT_LIST;
    // DEFAULT_LIST translated into the language in force.
    static std::vector<std::string> defaultList();

    explicit KodAlan(std::optional<int> no = std::nullopt,
                     std::optional<std::string> ad = std::nullopt);

    // 1-based, equals the database id; none until stored and read back.
    std::optional<int> no() const noexcept { return no_; }
    void setNo(std::optional<int> no) { no_ = no; }
    // Stripped, case kept. Not valid UTF-8 counts as no text.
    const std::optional<std::string>& ad() const noexcept { return ad_; }
    void setAd(std::optional<std::string> ad);

    // NotValidKodAlanException, NameEmptyKodAlanException, NameTooLongKodAlanException.
    void validate() const;

    std::string str() const { return ad_.value_or(std::string()); }

    // Names only; `no` is not compared.
    friend bool operator==(const KodAlan& a, const KodAlan& b) noexcept { return a.ad_ == b.ad_; }

private:
    std::optional<int> no_;
    std::optional<std::string> ad_;
};

}  // namespace zozere
