/*
 * Checks how Rapor totals its net weight and count, summing a list of results or taking a single
 * result's weight and count as they stand. The fixture installs a kg scale before each test and
 * clears it after, so the expected strings carry the kg unit.
 */
#include "rapor.h"

#include <gtest/gtest.h>

using namespace zozere;

namespace {

class RaporTotalsTest : public ::testing::Test {
protected:
    void SetUp() override { util::setTaksimat(Agirlik::withoutDivision(1, "kg", 0)); }
    void TearDown() override { util::setTaksimat(std::nullopt); }
};

TEST_F(RaporTotalsTest, MultiResultTotals)
{
    Rapor empty("r", std::nullopt, {}, std::nullopt, {}, true);
    ASSERT_TRUE(empty.net());
    EXPECT_EQ(empty.net()->str(), "0 kg");
    EXPECT_EQ(empty.say(), 0);

    // Worked totals: weights 7500 + 1250 give 8750 kg, while the third result has no weight and
    // adds only to the count, so 2 + 3 + 1 = 6.
    Rapor r("r", std::nullopt,
            {RaporSonuc(2, Agirlik(7500)), RaporSonuc(3, Agirlik(1250)), RaporSonuc(1)}, std::nullopt,
            {}, true);
    EXPECT_EQ(r.net()->str(), "8750 kg");
    EXPECT_EQ(r.say(), 6);

    // Totals are held once read.
    r.setRaporSonuclari({});
    EXPECT_EQ(r.say(), 6);
    Rapor copy(r);
    EXPECT_EQ(copy.net()->str(), "8750 kg");
}

TEST_F(RaporTotalsTest, SingleResultTotals)
{
    auto list = std::make_shared<CiftTartiVector>(std::vector<CiftTarti>{CiftTarti(1), CiftTarti(2)});
    // The single result has no weight, so net() is empty, but its count of 2 still comes through.
    Rapor waiting("w", std::nullopt, {}, RaporSonuc(2, std::nullopt, list), {}, false, true);
    EXPECT_EQ(waiting.net(), std::nullopt);
    EXPECT_EQ(waiting.say(), 2);
    EXPECT_EQ(waiting.raporSonuc()->ciftTartilar()->size(), 2u);
    EXPECT_EQ(waiting.raporSonuc()->ciftTartilar()->at(1).id(), 2);
    // The shared list holds two entries, so index 2 is past its end.
    EXPECT_THROW(list->at(2), std::out_of_range);

    Rapor ended("e", std::nullopt, {}, RaporSonuc(4, Agirlik(100)));
    EXPECT_EQ(ended.net()->str(), "100 kg");
    EXPECT_EQ(ended.say(), 4);
}

}  // namespace
