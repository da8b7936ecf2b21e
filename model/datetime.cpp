/*
 * Does calendar arithmetic for DateTime by turning a date into a count of days from 1970-01-01 and
 * back. Adding seconds or days and finding the weekday are integer steps on that count. No time
 * zone or daylight saving is applied, except where now() reads the local clock. parse checks the
 * fixed layout and the digits first, and the calendar last with isValid.
 */
#include "datetime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace zozere {
namespace {

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysIn(int y, int m)
{
    static const int d[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1 to 12. isValid only reaches this call after its month test passes, because &&
    // stops at the first false test.
    return m == 2 && leap(y) ? 29 : d[m - 1];
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long long daysFromCivil(int y, int m, int d)
{
    // Years are counted from March, which puts February last, so a leap day is the final day of
    // its year. era and year-of-era keep the division correct for years before 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(long long z, int& y, int& m, int& d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

bool digits(std::string_view s, std::size_t pos, std::size_t n, int& out)
{
    // There is no bounds check here: parse confirms the text is long enough before each call.
    out = 0;
    for (std::size_t i = pos; i < pos + n; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

}  // namespace

DateTime DateTime::now()
{
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

bool DateTime::isValid(int y, int mo, int d, int h, int mi, int s)
{
    return y >= 1 && y <= 9999 && mo >= 1 && mo <= 12 && d >= 1 && d <= daysIn(y, mo) && h >= 0 &&
           h <= 23 && mi >= 0 && mi <= 59 && s >= 0 && s <= 59;
}

std::optional<DateTime> DateTime::parse(std::string_view text)
{
    DateTime r;
    if (text.size() < 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    if (!digits(text, 0, 4, r.year) || !digits(text, 5, 2, r.month) || !digits(text, 8, 2, r.day))
        return std::nullopt;
    if (text.size() > 10) {
        // Anything after the 10th character must hold a full time, with ' ' or 'T' between date
        // and time. So a 12-character text is rejected, while characters past the 19th are
        // ignored.
        if (text.size() < 19 || (text[10] != ' ' && text[10] != 'T') || text[13] != ':' || text[16] != ':')
            return std::nullopt;
        if (!digits(text, 11, 2, r.hour) || !digits(text, 14, 2, r.minute) || !digits(text, 17, 2, r.second))
            return std::nullopt;
    }
    if (!isValid(r.year, r.month, r.day, r.hour, r.minute, r.second))
        return std::nullopt;
    return r;
}

std::string DateTime::str() const
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

long long DateTime::toEpochLocal() const
{
    return daysFromCivil(year, month, day) * 86400LL + hour * 3600LL + minute * 60LL + second;
}

DateTime DateTime::addSeconds(long long seconds) const
{
    long long t = toEpochLocal() + seconds;
    // This is floor division, so a negative t falls on the previous day and rest stays in
    // 0..86399.
    long long days = t >= 0 ? t / 86400 : (t - 86399) / 86400;
    long long rest = t - days * 86400;
    DateTime r;
    civilFromDays(days, r.year, r.month, r.day);
    r.hour = static_cast<int>(rest / 3600);
    r.minute = static_cast<int>(rest % 3600 / 60);
    r.second = static_cast<int>(rest % 60);
    return r;
}

DateTime DateTime::addDays(int days) const { return addSeconds(days * 86400LL); }

int DateTime::weekday() const
{
    long long z = daysFromCivil(year, month, day);  // 1970-01-01 was a Thursday
    // z % 7 is negative before 1970, so 7 is added. The +3 maps day 0 to index 3 under Monday = 0.
    return static_cast<int>(((z % 7) + 7 + 3) % 7);
}

}  // namespace zozere
