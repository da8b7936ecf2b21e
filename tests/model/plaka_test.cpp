#include "plaka.h"

#include <gtest/gtest.h>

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

}  // namespace
