/*
 * Tests the weight value: parsing text, rounding to a division digit by digit, building from raw
 * values, printing, comparing, arithmetic limits, the debug line a failed parse writes, and use
 * from several threads. The division is process-wide state set through util::setTaksimat, so the
 * fixture clears it around every test, and each test that needs one sets it itself. A weight is
 * checked as a raw integer deger, a count of digits after the point and an optional unit,
 * separately from its printed text.
 */
#include "agirlik.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <thread>
#include <vector>

#include "log.h"
#include "testenv.h"
#include "zozereexception.h"

using namespace zozere;

namespace {

class AgirlikTest : public ::testing::Test {
protected:
    void SetUp() override { util::setTaksimat(std::nullopt); }
    void TearDown() override { util::setTaksimat(std::nullopt); }
    // The old division is cleared before the new text is read, so the new one is parsed while no
    // division is set.
    static void division(const char* text)
    {
        util::setTaksimat(std::nullopt);
        util::setTaksimat(Agirlik::fromString(text));
    }
};

struct ParseCase {
    const char* text;
    std::int64_t deger;
    std::optional<int> nokta;
    std::optional<std::string> birim;
    const char* str;
};

TEST_F(AgirlikTest, ParsesTextsWithoutDivision)
{
    // Whitespace around and between number and unit is accepted. A third word drops the unit, so
    // "12 kg net" prints as 12. A leading point gains a zero, and a plus sign and leading zeros
    // vanish. Written decimals count even when zero, so 0.00 keeps nokta 2. The largest int64
    // still parses.
    const ParseCase cases[] = {
        {"12.34 kg", 1234, 2, "kg", "12.34 kg"},
        {"   7    t  ", 7, 0, "t", "7 t"},
        {"12\tkg", 12, 0, "kg", "12 kg"},
        {"12 kg net", 12, 0, std::nullopt, "12"},
        {"12", 12, 0, std::nullopt, "12"},
        {".5 kg", 5, 1, "kg", "0.5 kg"},
        {"-.5", -5, 1, std::nullopt, "-0.5"},
        {"+007 kg", 7, 0, "kg", "7 kg"},
        {"0.00 kg", 0, 2, "kg", "0.00 kg"},
        {"-0.05 kg", -5, 2, "kg", "-0.05 kg"},
        {"-9999.99 kg", -999999, 2, "kg", "-9999.99 kg"},
        {"1.23456 kg", 123456, 5, "kg", "1.23456 kg"},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max(), 0, std::nullopt,
         "9223372036854775807"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Agirlik a = Agirlik::fromString(c.text);
        EXPECT_EQ(a.deger(), c.deger);
        EXPECT_EQ(a.noktaninYeri(), c.nokta);
        EXPECT_EQ(a.birim(), c.birim);
        EXPECT_EQ(a.str(), c.str);
    }
}

TEST_F(AgirlikTest, RefusesBadTexts)
{
    // These are refused: empty or sign-only texts, a trailing point, exponents, commas, words, a
    // unit joined to the number, a space after the sign, non-ASCII minus signs or digits, six
    // decimals, raw values below -999999 (-1000000 and -10000.00 kg), numbers past int64, and a
    // unit that is not valid text.
    const char* cases[] = {
        "", "   ", "5.", "1e3", "1,5", "inf", "nan", "12kg", "-", "+", ".", "-.", "1..2",
        "1.2.3", "+-1", "- 5", "−5",  // U+2212 minus sign, 5
        "١٢",                         // Arabic-Indic digits
        "1.234567 kg", "0.000000", "-1000000", "-10000.00 kg",
        "9223372036854775808", "99999999999999999999999 kg", "12 \xff\xfe",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Agirlik::fromString(text), NotValidAgirlikException);
    }
    division("1 kg");
    for (const char* text : {"5.", "", "  ", "1e3"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Agirlik::fromString(text, true), NotValidAgirlikException);
    }
}

struct ConvCase {
    const char* division;
    const char* text;
    const char* str;  // nullptr: not valid
};

TEST_F(AgirlikTest, ConvertsToDivisionHalfUpDigitByDigit)
{
    // Rounding works from the last digit up. 1.2449 at 0.01 becomes 1.245, then 1.25, although
    // rounding once would give 1.24. The result takes the division's unit and decimals, so 12 kg
    // at 0.01 kg prints 12.00 kg. A different unit is refused. -9999.995 rounds to raw -1000000,
    // below the limit, and 99999999999999 times 10^5 overflows int64.
    const ConvCase cases[] = {
        {"1 kg", "12.34", "12 kg"},
        // 12.35 -> 12.4 -> 12: each step looks at one digit only.
        {"1 kg", "12.35", "12 kg"},
        {"1 kg", "12.5", "13 kg"},
        {"0.1 kg", "12.345", "12.4 kg"},
        {"0.01 kg", "1.2449", "1.25 kg"},
        // 1.234567 -> 1.23457 -> 1.2346 -> 1.235 -> 1.24
        {"0.01 kg", "1.234567 kg", "1.24 kg"},
        {"0.01 kg", "1.2345678 kg", "1.24 kg"},
        {"1 kg", "0.5", "1 kg"},
        {"1 kg", "0.4", "0 kg"},
        {"1 kg", "0.49", "1 kg"},
        {"0.01 kg", "12 kg", "12.00 kg"},
        {"0.001 t", "7 t", "7.000 t"},
        {"5 kg", "1234 kg", "1234 kg"},
        {"1 kg", "12.5 t", nullptr},
        {"0.01 kg", "-9999.995 kg", nullptr},
        {"0.00001 kg", "99999999999999 kg", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " @ " + c.division);
        division(c.division);
        if (c.str) {
            Agirlik a = Agirlik::fromString(c.text, true);
            EXPECT_EQ(a.str(), c.str);
            EXPECT_TRUE(a.uyumlumu(*util::TAKSIMAT()));
        } else {
            EXPECT_THROW(Agirlik::fromString(c.text, true), NotValidAgirlikException);
        }
    }
}

TEST_F(AgirlikTest, DivisionTakesPartOnlyWhereAsked)
{
    division("1 kg");
    Agirlik a = Agirlik::fromString("12.34");
    EXPECT_EQ(a.deger(), 1234);
    EXPECT_EQ(a.noktaninYeri(), 2);
    EXPECT_EQ(a.birim(), std::nullopt);
    EXPECT_EQ(a.str(), "12.34");

    // Without a division kontrolEt has no effect.
    util::setTaksimat(std::nullopt);
    // With no division set, the true flag changes nothing, so 12.5 t keeps its own unit.
    EXPECT_EQ(Agirlik::fromString("12.5 t", true).str(), "12.5 t");

    // Negative weights stay at or below zero when rounded.
    division("1 kg");
    // Rounding a negative value must never push it above zero.
    for (const char* t : {"-0.4", "-0.5", "-12.35"})
        EXPECT_LE(Agirlik::fromString(t, true).deger(), 0) << t;
}

TEST_F(AgirlikTest, ValueConstruction)
{
    EXPECT_EQ(Agirlik(400).str(), "400");
    EXPECT_EQ(Agirlik(400).birim(), std::nullopt);
    EXPECT_EQ(Agirlik(-999999).deger(), -999999);
    // -1000000 is one below the smallest raw value, -999999. A decimal count above five or below
    // zero is refused.
    EXPECT_THROW(Agirlik(-1000000), NotValidAgirlikException);
    EXPECT_THROW(Agirlik(1, "kg", 6), NotValidAgirlikException);
    EXPECT_THROW(Agirlik(1, "kg", -1), NotValidAgirlikException);
    EXPECT_THROW(Agirlik::make(std::nullopt, "kg", 0, ""), NotValidAgirlikException);
    // A non-empty text wins over the values.
    EXPECT_EQ(Agirlik::make(5, "t", 3, "12 kg").str(), "12 kg");

    // With a 0.5 kg division set, a bare raw value takes the division's unit and one decimal, so
    // 400 prints as 40.0 kg.
    division("0.5 kg");
    Agirlik a(400);
    EXPECT_EQ(a.noktaninYeri(), 1);
    EXPECT_EQ(a.birim(), "kg");
    EXPECT_EQ(a.str(), "40.0 kg");
    // Given values are kept unless conversion is asked for.
    EXPECT_EQ(Agirlik(400, "t", 0).str(), "400 t");
    // With conversion asked for, 1.234567 kg goes 1.23457, 1.2346, 1.235, 1.24, then 1.2, the
    // division's single decimal.
    EXPECT_EQ(Agirlik(1234567, "kg", 6, true).str(), "1.2 kg");
    EXPECT_EQ(Agirlik::withoutDivision(400).str(), "400");
}

TEST_F(AgirlikTest, StringDegerGetir)
{
    // The point goes nokta digits from the right, with zeros padded in front, so 5 at two decimals
    // is 0.05. With no nokta the raw value prints as is.
    struct {
        std::int64_t deger;
        std::optional<int> nokta;
        const char* text;
    } cases[] = {
        {5, 2, "0.05"},     {-5, 2, "-0.05"}, {12345, 2, "123.45"}, {0, 2, "0.00"},
        {-20, 0, "-20"},    {1234, std::nullopt, "1234"},           {-999999, 5, "-9.99999"},
        {std::numeric_limits<std::int64_t>::max(), 5, "92233720368547.75807"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Agirlik::withoutDivision(c.deger, "kg", c.nokta).stringDegerGetir(), c.text);
    // An empty unit prints no unit.
    EXPECT_EQ(Agirlik::withoutDivision(3, "", 0).str(), "3");
}

TEST_F(AgirlikTest, EqualityAndOrdering)
{
    // Equality compares raw value, decimals and unit, so 12.00 kg and 12 kg differ. Ordering
    // compares raw values only, so 1200 sorts above 12.
    Agirlik a(1200, "kg", 2), b(12, "kg", 0);
    EXPECT_NE(a, b);
    EXPECT_LT(b, a);
    EXPECT_GT(a, b);
    EXPECT_NE(Agirlik(10, "kg", 1), Agirlik(1, "kg", 0));
    EXPECT_EQ(Agirlik::fromString("1.0 kg"), Agirlik(10, "kg", 1));

    // Equal raw values order as equal even where equality tells them apart.
    Agirlik kg(5, "kg", 0), t(5, "t", 3);
    EXPECT_NE(kg, t);
    EXPECT_FALSE(kg < t);
    EXPECT_FALSE(t < kg);
    EXPECT_TRUE(kg <= t && kg >= t);

    // In these cases, uyumlumu holds only for the same unit and decimal count. Two unitless values
    // are compatible; a unitless value and a kg value are not.
    EXPECT_TRUE(kg.uyumlumu(Agirlik(9, "kg", 0)));
    EXPECT_FALSE(kg.uyumlumu(t));
    EXPECT_TRUE(Agirlik(1).uyumlumu(Agirlik(2)));
    EXPECT_FALSE(Agirlik(1).uyumlumu(kg));
}

TEST_F(AgirlikTest, ValidateRefusesNotAboveZero)
{
    EXPECT_NO_THROW(Agirlik(1).validate());
    EXPECT_THROW(Agirlik(0).validate(), NotValidAgirlikException);
    EXPECT_THROW(Agirlik(-1).validate(), NotValidAgirlikException);
    try {
        Agirlik(0).validate();
    } catch (const NotValidAgirlikException& e) {
        EXPECT_STREQ(e.what(), "Weight is not valid.");
    }
}

TEST_F(AgirlikTest, AdditionUsesRawValuesAndTheDivision)
{
    division("1 kg");
    // Adding an integer adds to the raw value, and the sum takes the division's form, so 0 + 1234
    // gives 1234 kg.
    EXPECT_EQ((Agirlik(0) + 1234).str(), "1234 kg");
    Agirlik s = Agirlik(12000) - Agirlik(4500);
    EXPECT_EQ(s, Agirlik(7500, "kg", 0));
    // Units of the operands are not checked.
    EXPECT_EQ((Agirlik(5, "t", 3) + Agirlik(7, "kg", 0)).str(), "12 kg");
    // Results hit the same limits as construction: going below -999999 or past the int64 maximum
    // throws.
    EXPECT_THROW(Agirlik(0) - 1000000, NotValidAgirlikException);
    EXPECT_THROW(Agirlik(std::numeric_limits<std::int64_t>::max()) + 1, NotValidAgirlikException);
}

TEST_F(AgirlikTest, FailureWritesADebugLine)
{
    test::TempDir dir;
    auto path = (dir / "debug.log").string();
    // A parse failure logged at Debug level must leave a line containing "Hata" and the refused
    // text.
    logOpen(path, LogLevel::Debug);
    EXPECT_THROW(Agirlik::fromString("1e3"), NotValidAgirlikException);
    logClose();
    std::string log = test::readFile(path);
    EXPECT_NE(log.find("Hata"), std::string::npos) << log;
    EXPECT_NE(log.find("1e3"), std::string::npos) << log;
}

TEST_F(AgirlikTest, DivisionAndTextAreSafeAcrossThreads)
{
    Agirlik shared = Agirlik::fromString("12.34 kg");
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    // One thread flips the global division 2000 times while four readers build values and print a
    // shared one. A value that got a unit must print with it, and the shared value, parsed
    // beforehand, must always print unchanged.
    std::thread setter([&] {
        for (int i = 0; i < 2000; ++i)
            util::setTaksimat(i % 2 ? std::optional(Agirlik::withoutDivision(1, "kg", 0)) : std::nullopt);
        stop = true;
    });
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&] {
            while (!stop) {
                Agirlik a(7);
                if (a.birim() && a.str() != "7 kg")
                    ++bad;
                if (shared.str() != "12.34 kg")
                    ++bad;
            }
        });
    setter.join();
    for (auto& r : readers)
        r.join();
    EXPECT_EQ(bad, 0);
}

}  // namespace
