#include "plaka.h"

#include "collation.h"
#include "translation.h"
#include "util.h"
#include "zozereexception.h"

namespace zozere {

namespace {

using util::raise;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return c >= 'A' && c <= 'Z'; }

// Reads exactly n characters of one class at s[i], then any blanks.
bool group(std::string_view s, std::size_t& i, int n, bool (*cls)(char), std::string& out)
{
    for (int k = 0; k < n; ++k, ++i) {
        if (i >= s.size() || !cls(s[i]))
            return false;
        out += s[i];
    }
    return true;
}

void blanks(std::string_view s, std::size_t& i)
{
    while (i < s.size() && s[i] == ' ')
        ++i;
}

// The text rewritten with one blank between groups, or empty when it does not match.
std::string match(std::string_view s, const Plaka::Desen& d)
{
    std::string a, b, c;
    std::size_t i = 0;
    if (!group(s, i, 2, isDigit, a))
        return {};
    blanks(s, i);
    if (!group(s, i, d.harf, isLetter, b))
        return {};
    blanks(s, i);
    if (!group(s, i, d.rakam, isDigit, c) || i != s.size())
        return {};
    return a + ' ' + b + ' ' + c;
}

}  // namespace

Plaka::Plaka(std::string_view ad)
{
    setAd(ad);
}

std::string Plaka::normalize(std::string_view ad)
{
    std::string s = Translation::getInstance().upper(text::collapse(ad));
    for (const Desen& d : DESENLER) {
        std::string r = match(s, d);
        if (!r.empty())
            return r;
    }
    return s;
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
