/*
 * Holds helpers shared by the indicator codecs. hexDump writes bytes as lowercase two-digit hex
 * separated by blanks. tamSayi parses a whole number that may have a leading minus sign.
 */
#include "indikator_codec.h"

#include <limits>

namespace zozere {

std::string hexDump(std::string_view bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 3);
    for (unsigned char c : bytes) {
        if (!out.empty())
            out.push_back(' ');
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

std::optional<long long> tamSayi(std::string_view s)
{
    bool neg = !s.empty() && s.front() == '-';
    if (neg)
        s.remove_prefix(1);
    // Allowing at most 18 digits keeps v below 10^18, so v * 10 + digit cannot overflow long long.
    // An empty string or "-" alone fails.
    if (s.empty() || s.size() > 18)
        return std::nullopt;
    long long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return neg ? -v : v;
}

}  // namespace zozere
