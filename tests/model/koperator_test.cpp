/*
 * Tests `KOperator`, the operator record: the name is trimmed and upper-cased by the current
 * language, equality compares every field, `validate` limits the name to 24 characters, and a
 * static instance holds the operator once `setInstance` has been called. TearDown resets both the
 * language and the instance, since `InstanceIsNoneBeforeLogin` depends on an empty instance at
 * start.
 */
#include "koperator.h"

#include <gtest/gtest.h>

#include "testenv.h"
#include "zozereexception.h"

using namespace zozere;

namespace {

class KOperatorTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        test::useLanguage("en");
        KOperator::setInstance(std::nullopt);
    }
};

using test::thrown;

TEST_F(KOperatorTest, NameIsNormalised)
{
    EXPECT_EQ(KOperator(" ali ").ad(), "ALI");
    test::useLanguage("tr");
    KOperator op("ali");
    EXPECT_EQ(op.ad(), "ALİ");
    // The setter normalises just like the constructor, and `str` gives the normalised name.
    op.setAd("  veli  ");
    EXPECT_EQ(op.str(), "VELİ");
}

TEST_F(KOperatorTest, EqualityLooksAtAllFields)
{
    EXPECT_EQ(KOperator("ali", "x", false, true), KOperator("ALI", "x", false, true));
    EXPECT_NE(KOperator("ali", "x"), KOperator("ali", "y"));
    EXPECT_NE(KOperator("ali", "x", false), KOperator("ali", "x", true));
    // A name alone holds no value in the other fields.
    EXPECT_NE(KOperator("ali"), KOperator("ali", "x", false, false));
    EXPECT_EQ(KOperator("ali").silindi(), std::nullopt);
}

TEST_F(KOperatorTest, Validation)
{
    struct {
        std::optional<std::string> ad;
        const char* exception;
    } cases[] = {
        {"ali", "none"},
        {"", "none"},
        {std::string(24, 'a'), "none"},
        {std::string(25, 'a'), "NameTooLongKOperatorException"},
        {std::nullopt, "NotValidKOperatorException"},
        {std::string("\xc3"), "NotValidKOperatorException"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ad.value_or("<none>"));
        EXPECT_EQ(thrown([&] { KOperator(c.ad).validate(); }), c.exception);
    }
    try {
        KOperator(std::string(25, 'a')).validate();
        ADD_FAILURE();
    } catch (const NameTooLongKOperatorException& e) {
        EXPECT_STREQ(e.what(), "Operator name can be at most 24 characters.");
    }
}

TEST_F(KOperatorTest, InstanceIsNoneBeforeLogin)
{
    EXPECT_EQ(KOperator::getInstance(), std::nullopt);
    // Reading the instance twice proves that reading does not create one.
    EXPECT_EQ(KOperator::getInstance(), std::nullopt);  // and creates nothing
    KOperator::setInstance(KOperator("ali", "x", false, true));
    EXPECT_EQ(KOperator::getInstance(), KOperator("ALI", "x", false, true));
}

}  // namespace
