/*
 * Tests for Version: reading the first three dot-separated numbers from a text, refusing texts
 * without them, ordering by those numbers and equality by the whole text. Two objects can be
 * unequal yet neither is less than the other.
 */
#include <gtest/gtest.h>

#include "version.h"
#include "zozereapp.h"

using zozere::Version;

TEST(Version, ReadsItsThreeNumbers)
{
    struct Case { const char* text; int major, minor, revision; };
    // Anything after the third number is ignored, whether words or a fourth number. Spaces around
    // numbers and dots are skipped, and a leading plus sign is accepted.
    for (const Case& c : {Case{"1.0.11", 1, 0, 11}, Case{"1.0.11 beta", 1, 0, 11}, Case{"1.0.11.3", 1, 0, 11},
                          Case{" 2 . 3 . 4 rc1", 2, 3, 4}, Case{"+1.0.9", 1, 0, 9}, Case{"999.999.999", 999, 999, 999}}) {
        Version v(c.text);
        EXPECT_NO_THROW(v.kontrolEt()) << c.text;
        EXPECT_EQ(v.major(), c.major) << c.text;
        EXPECT_EQ(v.minor(), c.minor) << c.text;
        EXPECT_EQ(v.revision(), c.revision) << c.text;
    }
}

TEST(Version, RefusesTextsWithoutThreeNumbers)
{
    // A number over three digits, a minus sign, a missing number, or a letter right after a number
    // makes the text unreadable. This holds even though a space before trailing words is allowed.
    for (const char* text : {"1.0", "1.0.x", "", "a.b.c", "1..2", "1.0.1000", "-1.0.0", "1.0. 11x"}) {
        Version v(text);
        EXPECT_THROW(v.kontrolEt(), std::invalid_argument) << text;
        EXPECT_FALSE(v.valid()) << text;
    }
}

TEST(Version, OrdersByNumbersAndComparesTextForEquality)
{
    EXPECT_LT(Version("1.0.9"), Version("1.0.11"));
    EXPECT_GT(Version("2.0.0"), Version("1.99.99"));
    // Ordering looks only at the numbers, so "1.0.11 beta" and "1.0.11" are neither less nor
    // greater than each other, yet they compare unequal below.
    EXPECT_FALSE(Version("1.0.11 beta") < Version("1.0.11"));
    EXPECT_FALSE(Version("1.0.11") < Version("1.0.11 beta"));
    EXPECT_NE(Version("1.0.11 beta"), Version("1.0.11"));
    // A leading zero changes the text, so the two are unequal, but their numbers are the same, so
    // less-or-equal holds.
    EXPECT_NE(Version("1.0.011"), Version("1.0.11"));
    EXPECT_LE(Version("1.0.011"), Version("1.0.11"));
    EXPECT_EQ(Version("1.0.11"), zozere::ZozereApp::VERSION);
    for (const char* old : {"1.0.0", "1.0.2", "1.0.3", "1.0.9"})
        EXPECT_LE(Version(old), Version("1.0.9")) << old;
    // The key pads each number to three digits and joins them: 1, 0, 11 give "001", "000", "011".
    EXPECT_EQ(Version("1.0.11").key(), "001000011");
}

TEST(Version, UnreadableVersionCannotBeOrderedButDoesNotCrash)
{
    // Ordering needs numbers, so comparing an unreadable version throws, while equality only
    // compares text and still works.
    EXPECT_THROW((void)(Version("1.0") < Version("1.0.11")), std::invalid_argument);
    EXPECT_NE(Version("1.0"), Version("1.0.11"));
}
