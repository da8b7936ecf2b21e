// Operator: a person who weighs at the operator program.
#pragma once

#include <compare>
#include <optional>
#include <string>

namespace zozere {

class KOperator {
public:
    static constexpr int MAX = 24;
    static constexpr bool TARTI_SILEBILIR_DEFAULT = false;

    // A record made from a name alone holds no value in the other three fields.
    explicit KOperator(std::optional<std::string> ad = std::nullopt,
                       std::optional<std::string> sifre = std::nullopt,
                       std::optional<bool> silindi = std::nullopt,
                       std::optional<bool> birinciTartiSilebilir = std::nullopt);

    // The logged-in operator; none before the login. Never creates one.
    static std::optional<KOperator> getInstance();
    static void setInstance(std::optional<KOperator> op);

    // Name upper-cased by the language in use, then stripped. Not valid UTF-8
    // counts as no text.
    const std::optional<std::string>& ad() const noexcept { return ad_; }
    void setAd(std::optional<std::string> ad);
    const std::optional<std::string>& sifre() const noexcept { return sifre_; }
    void setSifre(std::optional<std::string> s) { sifre_ = std::move(s); }
    std::optional<bool> silindi() const noexcept { return silindi_; }
    void setSilindi(std::optional<bool> v) { silindi_ = v; }
    std::optional<bool> birinciTartiSilebilir() const noexcept { return birinciTartiSilebilir_; }
    void setBirinciTartiSilebilir(std::optional<bool> v) { birinciTartiSilebilir_ = v; }

    // NotValidKOperatorException, NameTooLongKOperatorException.
    void validate() const;

    std::string str() const { return ad_.value_or(std::string()); }

    friend bool operator==(const KOperator&, const KOperator&) = default;
    // By locale collation of the name.
    friend bool operator<(const KOperator& a, const KOperator& b);

private:
    std::optional<std::string> ad_;
    std::optional<std::string> sifre_;
    std::optional<bool> silindi_;
    std::optional<bool> birinciTartiSilebilir_;
};

}  // namespace zozere
