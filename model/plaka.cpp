#include "plaka.h"

#include <optional>

#include "collation.h"
#include "translation.h"
#include "util.h"
#include "zozereexception.h"

namespace zozere {

namespace {

using util::raise;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return c >= 'A' && c <= 'Z'; }

void blanks(std::string_view s, std::size_t& i)
{
    while (i < s.size() && s[i] == ' ')
        ++i;
}

std::size_t run(std::string_view s, std::size_t& i, bool (*cls)(char))
{
    const std::size_t from = i;
    while (i < s.size() && cls(s[i]))
        ++i;
    return i - from;
}

// The text rewritten "34 ABC 12" when it matches a national pattern, else as it is.
// Every pattern is two digits, blanks, a run of letters, blanks and a run of
// digits up to the end, so the runs' lengths alone tell which one matches.
std::string rewrite(std::string s)
{
    if (s.size() < 2 || !isDigit(s[0]) || !isDigit(s[1]))
        return s;
    std::size_t i = 2;
    blanks(s, i);
    const std::size_t harfBas = i;
    const std::size_t harf = run(s, i, isLetter);
    blanks(s, i);
    const std::size_t rakamBas = i;
    const std::size_t rakam = run(s, i, isDigit);
    if (i != s.size())
        return s;
    for (const Plaka::Desen& d : Plaka::DESENLER) {
        if (static_cast<std::size_t>(d.harf) == harf && static_cast<std::size_t>(d.rakam) == rakam) {
            std::string out;
            out.reserve(2 + 1 + harf + 1 + rakam);
            out.append(s, 0, 2).append(1, ' ').append(s, harfBas, harf).append(1, ' ').append(s, rakamBas, rakam);
            return out;
        }
    }
    return s;
}

// ASCII white space by the same rule as the general collapsing.
bool asciiBosluk(unsigned char c)
{
    static const std::array<bool, 128> tablo = [] {
        std::array<bool, 128> t{};
        for (char32_t k = 0; k < 128; ++k)
            t[k] = text::isWhiteSpace(k);
        return t;
    }();
    return tablo[c];
}

// Plain ASCII without small letters (stored plates, most typed ones): upper-casing
// leaves it as it is under every language, so only the blanks are collapsed, in
// one pass; nothing for any other text.
std::optional<std::string> asciiCollapsed(std::string_view ad)
{
    std::string s;
    s.reserve(ad.size());
    bool bosluk = false;
    for (char c : ad) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80 || (c >= 'a' && c <= 'z'))
            return std::nullopt;
        if (asciiBosluk(u)) {
            bosluk = !s.empty();
            continue;
        }
        if (bosluk)
            s += ' ';
        bosluk = false;
        s += c;
    }
    return s;
}

}  // namespace

Plaka::Plaka(std::string_view ad)
{
    setAd(ad);
}

std::string Plaka::normalize(std::string_view ad)
{
    if (auto s = asciiCollapsed(ad))
        return rewrite(std::move(*s));
    return rewrite(Translation::getInstance().upper(text::collapse(ad)));
}

void Plaka::setAd(std::string_view ad)
{
    metin_ = util::isValidUtf8(ad);
    ad_ = metin_ ? normalize(ad) : std::string(ad);
}

void Plaka::validate() const
{
    if (!metin_)
        raise(NotValidPlakaException());
    if (ad_.empty())
        raise(NameEmptyPlakaException());
    if (util::utf8Length(ad_) > static_cast<std::size_t>(MAX))
        raise(NameTooLongPlakaException());
}

std::string Plaka::bytes() const
{
    if (metin_)
        return ad_;
    std::string out;
    for (unsigned char c : ad_)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

bool operator<(const Plaka& a, const Plaka& b)
{
    return collateLess(a.ad_, b.ad_);
}

}  // namespace zozere
