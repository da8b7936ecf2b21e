/*
 * Tests how typed dates and times are read and how a refused field is named. tarihOku reads day,
 * month and year with one separator, the same one in both places, and allows spaces around the
 * text; it gives no date for anything else. saatOku reads hours and minutes in 24-hour form.
 * gecersizAlanMesaji builds the refusal in the language currently in use.
 */
#include "quenbar/presenter/tarih_metni.h"

#include <gtest/gtest.h>

#include "model/translation.h"
#include "testenv.h"

namespace zozere::test::quenbar {
namespace {

using ::zozere::quenbar::GecersizAlan;
using ::zozere::quenbar::saatOku;
using ::zozere::quenbar::tarihOku;

// What a user types in a date field: a day that exists, in the order the field
// shows (day/month/year), or no date at all; never another day.
TEST(TarihMetni, ReadsDatesAsTheFieldShowsThemAndNothingElse)
{
    struct Durum {
        const char* metin;
        std::optional<DateTime> gun;
    };
    // Separators are '/', '.' or '-', matching on both sides. Day and month take one or two
    // digits, and a year of two digits is read as 20YY, so 99 gives 2099.
    const Durum durumlar[] = {
        {"16/12/2026", DateTime{2026, 12, 16, 0, 0, 0}},
        {" 1.2.2027 ", DateTime{2027, 2, 1, 0, 0, 0}},
        {"29-02-2028", DateTime{2028, 2, 29, 0, 0, 0}},
        // Short forms: day and month of one digit, a year of two in the 2000s.
        {"1/3/25", DateTime{2025, 3, 1, 0, 0, 0}},
        {"01/03/25", DateTime{2025, 3, 1, 0, 0, 0}},
        {"5.11.99", DateTime{2099, 11, 5, 0, 0, 0}},
        {"31/12/00", DateTime{2000, 12, 31, 0, 0, 0}},
        {"29/2/24", DateTime{2024, 2, 29, 0, 0, 0}},
        // The ends of the calendar: four-digit years from 1000 to 9999.
        {"01/01/1000", DateTime{1000, 1, 1, 0, 0, 0}},
        {"31/12/9999", DateTime{9999, 12, 31, 0, 0, 0}},
        {"01/01/0026", std::nullopt},
        {"01/01/0001", std::nullopt},
        {"31/12/0999", std::nullopt},
        {"1/1/0000", std::nullopt},
        // Days that do not exist.
        {"31/02/2025", std::nullopt},
        {"45/13/2025", std::nullopt},
        {"29/02/2025", std::nullopt},
        {"29/2/25", std::nullopt},
        {"31/04/2026", std::nullopt},
        {"0/1/2025", std::nullopt},
        {"1/0/2025", std::nullopt},
        {"12/16/2026", std::nullopt},
        // Texts that are no date.
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"1/3", std::nullopt},
        {"1/3/", std::nullopt},
        {"1/3/2", std::nullopt},
        {"1/3/202", std::nullopt},
        {"1/3/20255", std::nullopt},
        {"001/3/2025", std::nullopt},
        {"1/003/2025", std::nullopt},
        {"16/12.2026", std::nullopt},
        {"16 12 2026", std::nullopt},
        {"16/12/2026x", std::nullopt},
        {"+1/3/2025", std::nullopt},
        {"-1/3/2025", std::nullopt},
        {"1/-3/2025", std::nullopt},
        {"1/ 3/2025", std::nullopt},
        {"2025-03-01", std::nullopt},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.metin);
        // Comparing optionals checks the exact day and the refusals alike.
        EXPECT_EQ(tarihOku(d.metin), d.gun);
    }
}

TEST(TarihMetni, ReadsTwentyFourHourTimesAndNothingElse)
{
    struct Durum {
        const char* metin;
        std::optional<std::pair<int, int>> saat;
    };
    // Hours 0 to 23 and minutes 0 to 59, each with one or two digits, a colon between them and
    // spaces allowed around the text.
    const Durum durumlar[] = {
        {"00:00", std::pair{0, 0}},   {"23:59", std::pair{23, 59}}, {"9:05", std::pair{9, 5}},
        {"9:5", std::pair{9, 5}},     {" 08:30 ", std::pair{8, 30}}, {"24:00", std::nullopt},
        {"12:60", std::nullopt},      {"99:99", std::nullopt},       {"abc", std::nullopt},
        {"", std::nullopt},           {"12", std::nullopt},          {"12:", std::nullopt},
        {":30", std::nullopt},        {"12:3x", std::nullopt},       {"123:00", std::nullopt},
        {"12:300", std::nullopt},     {"12.30", std::nullopt},       {"-1:30", std::nullopt},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.metin);
        EXPECT_EQ(saatOku(d.metin), d.saat);
    }
}

TEST(TarihMetni, TheRefusalNamesTheFieldInTheCurrentLanguage)
{
    // The language is global, so it is set before each check.
    useLanguage("en");
    EXPECT_EQ(::zozere::quenbar::gecersizAlanMesaji(GecersizAlan{"From Date-Time", false, 0}),
              "The date you entered in \"From Date-Time\" is not valid.");
    // A time field (second member true) gives the time message.
    EXPECT_EQ(::zozere::quenbar::gecersizAlanMesaji(GecersizAlan{"To Date-Time", true, 3}),
              "The time you entered in \"To Date-Time\" is not valid.");
    useLanguage("tr");
    EXPECT_EQ(::zozere::quenbar::gecersizAlanMesaji(GecersizAlan{"Başlangıç Tarih-Saati", false, 0}),
              "\"Başlangıç Tarih-Saati\" alanına girdiğiniz tarih geçerli değil.");
    // English is restored, so the tests that follow see English texts.
    useLanguage("en");
}

}  // namespace
}  // namespace zozere::test::quenbar
