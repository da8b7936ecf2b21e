#include "plaka.h"

#include <gtest/gtest.h>

#include <random>

#include "testenv.h"
#include "zozereexception.h"

using namespace zozere;

namespace {

class PlakaTest : public ::testing::Test {
protected:
    void TearDown() override { test::useLanguage("en"); }
};

using test::thrown;

struct NormCase {
    const char* lang;
    const char* text;
    const char* ad;
};

TEST_F(PlakaTest, Normalisation)
{
    const NormCase cases[] = {
        // the six patterns, in order
        {"en", "34a1234", "34 A 1234"},
        {"en", "34ab123", "34 AB 123"},
        {"en", "34abc12", "34 ABC 12"},
        {"en", "06 a 12345", "06 A 12345"},
        {"en", "34ab1234", "34 AB 1234"},
        {"en", "34abc123", "34 ABC 123"},
        // blanks around and inside, tabs and line breaks
        {"en", "  34   abc  12 ", "34 ABC 12"},
        {"en", "34\tabc\n12", "34 ABC 12"},
        {"en", "34 abc 12", "34 ABC 12"},  // no-break space
        // Turkish letters are not pattern letters
        {"tr", "34 abi 12", "34 ABİ 12"},
        {"en", "34 abi 12", "34 ABI 12"},
        {"tr", "34ııı12", "34 III 12"},  // dotless ı -> I
        {"tr", "34 ç 1234", "34 Ç 1234"},
        // no pattern: only collapsed and upper-cased
        {"en", "123 abc 45", "123 ABC 45"},
        {"en", "abc", "ABC"},
        {"en", "34 abcd 12", "34 ABCD 12"},
        {"en", "34a 1 234", "34A 1 234"},
        {"en", "34 a 123456", "34 A 123456"},
        {"en", "x34abc12", "X34ABC12"},
        {"en", "   ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + ": " + c.text);
        test::useLanguage(c.lang);
        Plaka p(c.text);
        EXPECT_EQ(p.ad(), c.ad);
        // normalisation is idempotent
        EXPECT_EQ(Plaka(p.ad()).ad(), p.ad());
    }
}

TEST_F(PlakaTest, Validation)
{
    struct {
        const char* text;
        const char* exception;
    } cases[] = {
        {"34 ABC 123", "none"},
        {"34ab1234", "none"},
        {"34 a 12345", "none"},
        {"ÇÇÇÇÇÇÇÇÇÇ",
         "none"},  // ten characters, twenty bytes
        {"ABCDEFGHIJK", "NameTooLongPlakaException"},
        {"34 A 123456", "NameTooLongPlakaException"},
        {"", "NameEmptyPlakaException"},
        {" \t\n ", "NameEmptyPlakaException"},
        {"34\xff\x31\x32", "NotValidPlakaException"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(thrown([&] { Plaka(c.text).validate(); }), c.exception);
    }
    try {
        Plaka("ABCDEFGHIJK").validate();
    } catch (const NameTooLongPlakaException& e) {
        EXPECT_NE(std::string(e.what()).find("10"), std::string::npos) << e.what();
    }
}

TEST_F(PlakaTest, SetterNormalisesAndEqualityUsesTheText)
{
    Plaka p("abc");
    p.setAd(" 34abc12 ");
    EXPECT_EQ(p.str(), "34 ABC 12");
    EXPECT_EQ(p, Plaka("34 abc 12"));
    EXPECT_NE(p, Plaka("34 ABC 13"));
    // bytes that are not UTF-8 are held as given and shown replaced
    EXPECT_EQ(Plaka("a\xff").bytes(), "a?");
}

// Plain ASCII texts without small letters take a short way; every text must come
// out as by the general way, which a no-break space at either end forces (it is
// white space, and not ASCII).
TEST_F(PlakaTest, PlainTextsNormaliseAsByTheGeneralWay)
{
    const std::string harfler = "0123456789ABCIZ    \t\n\v\f\r\x1c\x1f-./_";
    std::mt19937 rng(21);
    std::vector<std::string> metinler = {"34 ABC 12", "34ABC12", " 34  A  1234 ", "06\tAB\n123", "34 ABC 1234",
                                         "34 ABCD 12", "3 ABC 12", "34 ABC", "ABC", "", " ", "\x1c" "34ABC12"};
    for (int i = 0; i < 4000; ++i) {
        std::string s;
        const int boy = static_cast<int>(rng() % 13);
        for (int k = 0; k < boy; ++k)
            s += harfler[rng() % harfler.size()];
        metinler.push_back(s);
    }
    const std::string nbsp = "\xC2\xA0";
    for (const char* dil : {"en", "tr"}) {
        test::useLanguage(dil);
        for (const std::string& m : metinler) {
            SCOPED_TRACE(std::string(dil) + ": [" + m + "]");
            const std::string ad = Plaka(m).ad();
            EXPECT_EQ(ad, Plaka(nbsp + m).ad());
            EXPECT_EQ(ad, Plaka(m + nbsp).ad());
            EXPECT_EQ(ad, Plaka::normalize(m));
        }
    }
    // Small letters go the general way: under English the same plates.
    test::useLanguage("en");
    for (const std::string& m : metinler) {
        std::string kucuk = m;
        for (char& c : kucuk)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        EXPECT_EQ(Plaka(kucuk).ad(), Plaka(m).ad()) << "[" << m << "]";
    }
}

}  // namespace
