// Dates and times as the user types them into the report program's date and
// time fields, and the refusal of a field whose text is neither.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "model/datetime.h"

namespace zozere::quenbar {

// Day/month/year as the fields show them: "/", "." or "-" between (the same
// twice), day and month of one or two digits, a year of four digits from 1000
// on or of two (then in the 2000s). Blanks around are ignored; anything else is no date.
std::optional<DateTime> tarihOku(std::string_view s);

// A 24-hour time: hours and minutes of one or two digits with ":" between.
std::optional<std::pair<int, int>> saatOku(std::string_view s);

// A date or time field of a ticked bound whose text is no date (or time).
struct GecersizAlan {
    std::string ad;     // the field's label as the user reads it, without its colon
    bool saat = false;  // the time field, not the date
    int no = 0;         // which field, in the view's own numbering
};

// The error that names the field.
std::string gecersizAlanMesaji(const GecersizAlan& alan);

}  // namespace zozere::quenbar
