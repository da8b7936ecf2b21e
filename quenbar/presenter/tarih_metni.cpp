/*
 * Parses typed dates and times: blanks and tabs are trimmed, runs of digits are read within set
 * lengths through sayi, and the separators are checked. tarihOku also checks the calendar through
 * DateTime::isValid. gecersizAlanMesaji builds the translated error that names a refused field.
 */
#include "quenbar/presenter/tarih_metni.h"

#include "model/translation.h"
#include "model/util.h"

namespace zozere::quenbar {

namespace {

std::string_view kirp(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// The digits at the start of `s` as a number, when there are enAz to enCok of
// them and no more; `s` moves past them.
std::optional<int> sayi(std::string_view& s, std::size_t enAz, std::size_t enCok)
{
    std::size_t n = 0;
    int v = 0;
    // At most enCok digits are read; a further digit fails the check below, so "123" asked for one
    // to two digits is no number rather than 12.
    while (n < s.size() && n < enCok && s[n] >= '0' && s[n] <= '9')
        v = v * 10 + (s[n++] - '0');
    if (n < enAz || (n < s.size() && s[n] >= '0' && s[n] <= '9'))
        return std::nullopt;
    s.remove_prefix(n);
    return v;
}

}  // namespace

std::optional<DateTime> tarihOku(std::string_view s)
{
    s = kirp(s);
    // E.g. " 5.3.24 " is trimmed to 5.3.24, giving day 5, separator '.', month 3 and year 24,
    // which becomes 5 March 2024.
    const std::optional<int> gun = sayi(s, 1, 2);
    if (!gun || s.empty())
        return std::nullopt;
    const char ayrac = s.front();
    if (ayrac != '/' && ayrac != '.' && ayrac != '-')
        return std::nullopt;
    s.remove_prefix(1);
    const std::optional<int> ay = sayi(s, 1, 2);
    // The second separator must match the first, so "5/3-24" is refused.
    if (!ay || s.empty() || s.front() != ayrac)
        return std::nullopt;
    s.remove_prefix(1);
    // Since nothing may follow the year, this count is its number of digits; a three-digit year
    // such as "124" is refused.
    const std::size_t basamak = s.size();
    std::optional<int> yil = sayi(s, 2, 4);
    if (!yil || !s.empty() || (basamak != 2 && basamak != 4))
        return std::nullopt;
    if (basamak == 2)
        *yil += 2000;
    // A four-digit year below 1000 is a slip of the finger, not a date.
    if (*yil < 1000)
        return std::nullopt;
    // A day that is not in the month, such as 31/02/2024, is refused.
    if (!DateTime::isValid(*yil, *ay, *gun))
        return std::nullopt;
    return DateTime{*yil, *ay, *gun, 0, 0, 0};
}

std::optional<std::pair<int, int>> saatOku(std::string_view s)
{
    s = kirp(s);
    const std::optional<int> saat = sayi(s, 1, 2);
    // "7:05" gives (7, 5); "24:00", "7:60" and "7:05pm" are refused.
    if (!saat || s.empty() || s.front() != ':')
        return std::nullopt;
    s.remove_prefix(1);
    const std::optional<int> dakika = sayi(s, 1, 2);
    if (!dakika || !s.empty() || *saat > 23 || *dakika > 59)
        return std::nullopt;
    return std::pair{*saat, *dakika};
}

std::string gecersizAlanMesaji(const GecersizAlan& alan)
{
    // The time wording is used when the field is a time field, otherwise the date wording; the
    // field's label fills %s.
    return format(alan.saat ? _("The time you entered in \"%s\" is not valid.")
                            : _("The date you entered in \"%s\" is not valid."),
                  alan.ad);
}

}  // namespace zozere::quenbar
