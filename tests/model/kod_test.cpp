/*
 * Tests `Kod`, a value bound to a `KodAlan` field: the value is trimmed and upper-cased by the
 * rules of the current language, equality compares field name and value, and `validate` checks
 * both the value and its field. `test::thrown` turns each call into the name of the thrown
 * exception, or "none", so the cases read as a table. TearDown puts English back because several
 * cases switch to Turkish.
 */
#include "kod.h"

#include <gtest/gtest.h>

#include "testenv.h"
#include "zozereexception.h"

using namespace zozere;

namespace {

class KodTest : public ::testing::Test {
protected:
    void TearDown() override { test::useLanguage("en"); }
};

using test::thrown;

TEST_F(KodTest, ValuesAreUpperCasedByTheLanguage)
{
    KodAlan firm(1, "Firm");
    // Leading and trailing blanks go before upper-casing: "  ankara " becomes "ANKARA".
    EXPECT_EQ(Kod(firm, "  ankara ").ad(), "ANKARA");
    EXPECT_EQ(Kod(firm, "istanbul").ad(), "ISTANBUL");
    test::useLanguage("tr");
    // Under Turkish, dotted i becomes İ and dotless ı becomes plain I, unlike under English.
    EXPECT_EQ(Kod(firm, "istanbul").ad(), "İSTANBUL");
    EXPECT_EQ(Kod(firm, "ışık").ad(), "IŞIK");  // ışık
    EXPECT_TRUE(Kod(firm, " ").bos());
    EXPECT_TRUE(Kod(firm, "x").gorunur());
}

TEST_F(KodTest, Equality)
{
    KodAlan firm(1, "Firm"), place(2, "Place");
    // Field numbers 1 and 7 differ and an extra `false` is passed, yet the codes are equal, so
    // only the field name and value decide.
    EXPECT_EQ(Kod(firm, "ankara"), Kod(KodAlan(7, "Firm"), "ANKARA", false));
    EXPECT_NE(Kod(firm, "ankara"), Kod(place, "ankara"));
    EXPECT_NE(Kod(firm, "ankara"), Kod(firm, "izmir"));
}

TEST_F(KodTest, Validation)
{
    const std::optional<KodAlan> firm = KodAlan(1, "Firm");
    struct {
        std::optional<KodAlan> alan;
        std::optional<std::string> ad;
        const char* exception;
    } cases[] = {
        {firm, "ankara", "none"},
        {firm, "", "none"},  // the empty code
        {firm, std::string(24, 'a'), "none"},
        {firm, std::string(25, 'a'), "NameTooLongKodException"},
        {std::nullopt, std::string(25, 'a'), "NotValidKodException"},
        {std::nullopt, "ankara", "NotValidKodException"},
        {firm, std::nullopt, "NotValidKodException"},
        {firm, std::string("a\xff"), "NotValidKodException"},
        {KodAlan(1, " "), "ankara", "NameEmptyKodAlanException"},
        {KodAlan(1, std::string(16, 'f')), "ankara", "NameTooLongKodAlanException"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ad.value_or("<none>"));
        EXPECT_EQ(thrown([&] { Kod(c.alan, c.ad).validate(); }), c.exception);
    }
    try {
        Kod(firm, std::string(25, 'a')).validate();
        ADD_FAILURE();
    } catch (const NameTooLongKodException& e) {
        // The message names the field, "Firm", and the 24-character limit.
        EXPECT_STREQ(e.what(), "Firm value can be at most 24 characters.");
    }
}

}  // namespace
