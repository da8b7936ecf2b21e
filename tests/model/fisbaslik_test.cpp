/*
 * Checks the ticket-header model. Equality looks at each header line's text and flags, and at how
 * many lines there are. The default header has two blank lines, while a default-constructed header
 * has none. After the shared instance is reset to null, getInstance builds a fresh one, and
 * kopyala gives a copy whose lines are independent.
 */
#include "fisbaslik.h"

#include <gtest/gtest.h>

using namespace zozere;

namespace {

TEST(FisBaslikTest, Equality)
{
    FisBaslik three({Satir("A", true), Satir("B", false, true), Satir("C")});
    FisBaslik two({Satir("A", true), Satir("B", false, true)});
    EXPECT_NE(three, two);
    // Differs from two only in the second line's first flag, so equality must compare each Satir's
    // flags and not just its text.
    EXPECT_NE(two, FisBaslik({Satir("A", true), Satir("B", true, true)}));
    EXPECT_EQ(FisBaslik::getDefaultFisBaslik(), FisBaslik::getDefaultFisBaslik());
    EXPECT_EQ(FisBaslik::getDefaultFisBaslik(), FisBaslik({Satir(), Satir()}));
    EXPECT_NE(FisBaslik::getDefaultFisBaslik(), FisBaslik());
}

TEST(FisBaslikTest, InstanceAndCopy)
{
    // Resetting to null makes getInstance build a fresh empty header instead of returning one left
    // behind by another test.
    FisBaslik::setInstance(nullptr);
    auto b = FisBaslik::getInstance();
    EXPECT_TRUE(b->satirlar().empty());
    EXPECT_EQ(FisBaslik::getInstance(), b);

    b->satirlar().push_back(Satir("FEXA"));
    auto copy = b->kopyala();
    EXPECT_EQ(*copy, *b);
    // Popping from the copy leaves the instance's line count at one, so kopyala does not share the
    // line vector.
    copy->satirlar().pop_back();
    EXPECT_EQ(b->satirlar().size(), 1u);
    FisBaslik::setInstance(nullptr);
}

}  // namespace
