/*
 * Tests `KodAlan`, the named field a code belongs to: the name is trimmed but keeps its case,
 * equality looks at the name and not the number, `validate` allows at most 15 characters, and
 * `defaultList` gives the built-in names.
 */
#include "kodalan.h"

#include <gtest/gtest.h>

#include "testenv.h"
#include "zozereexception.h"

using namespace zozere;

namespace {

using test::thrown;

TEST(KodAlanTest, NamesAreStrippedButKeepTheirCase)
{
    EXPECT_EQ(KodAlan(1, " Firm ").ad(), "Firm");
    // Numbers 1 and 2 differ, yet the fields are equal once the name is trimmed.
    EXPECT_EQ(KodAlan(1, " Firm "), KodAlan(2, "Firm"));
    EXPECT_NE(KodAlan(1, "firm"), KodAlan(1, "Firm"));
    // A default-constructed field has no number at all.
    EXPECT_EQ(KodAlan().no(), std::nullopt);
}

TEST(KodAlanTest, Validation)
{
    struct {
        std::optional<std::string> ad;
        const char* exception;
    } cases[] = {
        {"Firm", "none"},
        {std::string(15, 'x'), "none"},
        {std::string(16, 'x'), "NameTooLongKodAlanException"},
        {"  Ç" + std::string(14, 'x') + "  ", "none"},
        {"", "NameEmptyKodAlanException"},
        {"   ", "NameEmptyKodAlanException"},
        {std::nullopt, "NotValidKodAlanException"},
        {std::string("\xff"), "NotValidKodAlanException"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ad.value_or("<none>"));
        EXPECT_EQ(thrown([&] { KodAlan(1, c.ad).validate(); }), c.exception);
    }
}

TEST(KodAlanTest, DefaultList)
{
    EXPECT_EQ(KodAlan::defaultList(),
              (std::vector<std::string>{"Firm", "Property Type", "Arrival Place", "Departure Place",
                                        "Comment"}));
    // The default list holds exactly `MAX_SAY` names.
    EXPECT_EQ(KodAlan::defaultList().size(), static_cast<std::size_t>(KodAlan::MAX_SAY));
}

}  // namespace
