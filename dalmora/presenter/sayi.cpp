/*
 * Parses a whole decimal number. It trims ASCII blanks at both ends and takes an optional sign. It
 * then requires digits only, reads them as unsigned, and fits the value into long long.
 */
#include "dalmora/presenter/sayi.h"

#include <charconv>

namespace zozere {

std::optional<long long> tamSayiOku(std::string_view text, bool isaretli)
{
    auto bosluk = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!text.empty() && bosluk(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && bosluk(text.back()))
        text.remove_suffix(1);
    bool eksi = false;
    if (isaretli && !text.empty() && (text.front() == '+' || text.front() == '-')) {
        eksi = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    unsigned long long deger = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), deger);
    if (ec != std::errc() || p != text.data() + text.size())
        return std::nullopt;
    // This is the largest long long. A minus sign allows one more, so "-9223372036854775808" is
    // accepted and "9223372036854775808" is not.
    constexpr unsigned long long sinir = 9223372036854775807ULL;
    if (deger > sinir + (eksi ? 1 : 0))
        return std::nullopt;
    if (eksi)
        return deger == sinir + 1 ? (-9223372036854775807LL - 1) : -static_cast<long long>(deger);
    return static_cast<long long>(deger);
}

}  // namespace zozere
