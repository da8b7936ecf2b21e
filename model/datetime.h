// Local calendar date-times with second resolution, as stored and shown.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace zozere {

struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;

    // Local time now, fraction of a second cut.
    static DateTime now();
    // "YYYY-MM-DD HH:MM:SS" (a longer text's tail, e.g. a fraction, is cut); a bare
    // "YYYY-MM-DD" gives midnight. Nothing for anything else or an impossible date.
    static std::optional<DateTime> parse(std::string_view text);
    static bool isValid(int y, int mo, int d, int h = 0, int mi = 0, int s = 0);

    // The stored form: exactly 19 characters.
    std::string str() const;
    DateTime date() const { return {year, month, day, 0, 0, 0}; }
    DateTime addDays(int days) const;
    DateTime addSeconds(long long seconds) const;
    // 0 = Monday ... 6 = Sunday.
    int weekday() const;
    long long toEpochLocal() const;  // seconds, local time as if UTC (for differences)

    friend auto operator<=>(const DateTime&, const DateTime&) = default;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

}  // namespace zozere
