/*
 * Tests for the process-wide collation that sorting and record comparisons go through. A test
 * installs a Collation for a locale, and TearDown installs none again and returns the interface
 * language to English. The tests cover Turkish against English letter order, record types sorting
 * by whatever is installed, and the fallback for empty or unknown locale names. Last come the text
 * strip and collapse helpers.
 */
#include "collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "kod.h"
#include "koperator.h"
#include "plaka.h"
#include "testenv.h"
#include "translation.h"

using namespace zozere;

namespace {

class CollationTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        Collation::install(nullptr);
        test::useLanguage("en");
    }
    static std::vector<std::string> sorted(std::vector<std::string> v)
    {
        // collateLess uses the collation installed at the moment of the call, so the same input
        // can sort differently between calls.
        std::sort(v.begin(), v.end(), collateLess);
        return v;
    }
};

const std::vector<std::string> words = {"şa", "sb", "ça", "cb",
                                        "ıb", "ia"};  // şa sb ça cb ıb ia

TEST_F(CollationTest, TurkishAndEnglishOrder)
{
    Collation::install(std::make_shared<Collation>("tr_TR"));
    // Under tr_TR, ç, ı and ş are letters of their own, placed after c, before i and after s, so
    // cb precedes ça. Under en_US the second letter decides first, so ça precedes cb.
    EXPECT_EQ(sorted(words), (std::vector<std::string>{"cb", "ça", "ıb", "ia",
                                                       "sb", "şa"}));
    Collation::install(std::make_shared<Collation>("en_US"));
    EXPECT_EQ(sorted(words), (std::vector<std::string>{"ça", "cb", "ia", "ıb",
                                                       "şa", "sb"}));
}

TEST_F(CollationTest, RecordsOrderByTheInstalledCollation)
{
    std::vector<KOperator> ops{KOperator("şa"), KOperator("sb")};
    Collation::install(std::make_shared<Collation>("tr_TR"));
    std::sort(ops.begin(), ops.end());
    // Sorting KOperator follows the installed collation, and str() shows the names in upper case.
    EXPECT_EQ(ops.front().str(), "SB");
    Collation::install(std::make_shared<Collation>("en_US"));
    std::sort(ops.begin(), ops.end());
    EXPECT_EQ(ops.front().str(), "ŞA");

    Collation::install(std::make_shared<Collation>("tr_TR"));
    KodAlan f(1, "Firm");
    EXPECT_LT(Kod(f, "cb"), Kod(f, "ça"));
    EXPECT_LT(Plaka("34 C 1234"), Plaka("34 Ç 1234"));
}

TEST_F(CollationTest, UnknownLocaleFallsBackAndDefaultFollowsTheUser)
{
    // An empty or unknown locale name still gives a working plain order.
    Collation root("");
    EXPECT_LT(root.compare("a", "b"), 0);
    EXPECT_EQ(root.compare("a", "a"), 0);
    EXPECT_LT(Collation("xx_YY").compare("a", "b"), 0);
    Collation::install(nullptr);
    // With none installed, get() builds one shared collation for the user's locale and returns the
    // same pointer each time.
    EXPECT_EQ(Collation::get()->localeName(), Translation::userLocaleName());
    EXPECT_EQ(Collation::get(), Collation::get());
}

TEST(TextTest, StripAndCollapse)
{
    // strip trims only the outer whitespace and keeps inner runs. collapse also folds each inner
    // run into one space, non-ASCII spaces included.
    EXPECT_EQ(text::strip(" \t a  b \n"), "a  b");
    EXPECT_EQ(text::strip(" ş "), "ş");
    EXPECT_EQ(text::strip("   "), "");
    EXPECT_EQ(text::collapse("  a \t\n b  "), "a b");
    EXPECT_EQ(text::collapse("　a b"), "a b");  // ideographic, em space
}

}  // namespace
