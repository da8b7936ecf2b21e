/*
 * Reads the three numbers of a version text of the form "major.minor.revision", optionally
 * followed by a blank and more text. Nothing is cached: each accessor parses the stored text again
 * and throws std::invalid_argument when its part is missing or bad. key turns the numbers into a
 * fixed-width string, so comparing keys as strings orders versions numerically.
 */
#include "version.h"

#include <cstdio>
#include <stdexcept>
#include <string_view>

namespace zozere {
namespace {

std::string_view strip(std::string_view s)
{
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// A decimal integer with optional sign and surrounding blanks, in 0..999.
int readNumber(std::string_view s, const char* what)
{
    s = strip(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Nine digits at most keep the running value below INT_MAX before the range check.
    if (s.empty() || s.size() > 9)
        throw std::invalid_argument(std::string("version: bad ") + what);
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            throw std::invalid_argument(std::string("version: bad ") + what);
        v = v * 10 + (c - '0');
    }
    // A sign is accepted, so "-0" reads as 0, while any other negative value fails the range
    // check.
    if (negative) v = -v;
    if (v < 0 || v > 999)
        throw std::invalid_argument(std::string("version: ") + what + " out of range");
    return v;
}

// The n-th point-separated part (0-based), or throws.
std::string_view part(std::string_view s, int n)
{
    // Skips n dots. For "1.0.11 beta" and n = 2 the rest is "11 beta", and anything after a
    // further dot is cut off.
    for (int i = 0; i < n; ++i) {
        auto p = s.find('.');
        if (p == std::string_view::npos)
            throw std::invalid_argument("version: missing part");
        s.remove_prefix(p + 1);
    }
    auto p = s.find('.');
    return p == std::string_view::npos ? s : s.substr(0, p);
}

}  // namespace

int Version::major() const { return readNumber(part(string_, 0), "major"); }
int Version::minor() const { return readNumber(part(string_, 1), "minor"); }

int Version::revision() const
{
    std::string_view p = strip(part(string_, 2));
    // The revision ends at the first blank, so "11 beta" reads as 11.
    auto blank = p.find_first_of(" \t");
    if (blank != std::string_view::npos)
        p = p.substr(0, blank);
    return readNumber(p, "revision");
}

void Version::kontrolEt() const
{
    (void)major();
    (void)minor();
    (void)revision();
}

bool Version::valid() const noexcept
{
    try {
        kontrolEt();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string Version::key() const
{
    char buf[16];
    // Each number takes three zero-padded digits, so 2.10.3 gives "002010003". The 0..999 range
    // keeps it within nine characters plus NUL.
    std::snprintf(buf, sizeof buf, "%03d%03d%03d", major(), minor(), revision());
    return buf;
}

}  // namespace zozere
