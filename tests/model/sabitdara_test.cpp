/*
 * Checks SabitDara validation, equality and ordering. Each validation case runs validate() through
 * test::thrown and compares the outcome with an expected exception name, where "none" means the
 * call returned. Equality takes both the plate and the tare weighing into account, and sorting
 * follows the plate under the installed collation.
 */
#include "sabitdara.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "collation.h"
#include "testenv.h"
#include "zozereexception.h"

using namespace zozere;

namespace {

using test::thrown;

TEST(SabitDaraTest, Validation)
{
    const TekTarti tare(Agirlik(4500), DateTime{2026, 3, 5, 7, 0, 0}, std::nullopt, KOperator("ali"));
    // One row per case: a label for the failure message, the object to validate, and the exception
    // name expected from it.
    struct {
        const char* name;
        SabitDara sd;
        const char* exception;
    } cases[] = {
        {"valid", SabitDara(Plaka("34abc12"), tare), "none"},
        {"no plate", SabitDara(std::nullopt, tare), "NotValidSabitDaraException"},
        {"no weighing", SabitDara(Plaka("34abc12")), "NotValidSabitDaraException"},
        {"empty plate", SabitDara(Plaka(""), tare), "NameEmptyPlakaException"},
        {"zero tare", SabitDara(Plaka("34abc12"), TekTarti(Agirlik(0), {}, {}, KOperator("ali"))),
         "NotValidAgirlikException"},
        {"no operator", SabitDara(Plaka("34abc12"), TekTarti(Agirlik(1))), "NotValidTekTartiException"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(thrown([&] { c.sd.validate(); }), c.exception) << c.name;
}

TEST(SabitDaraTest, EqualityAndOrderByPlate)
{
    const TekTarti a(Agirlik(4500), {}, {}, KOperator("ali"));
    const TekTarti b(Agirlik(4600), {}, {}, KOperator("ali"));
    // "34 ABC 12" and "34abc12" compare equal, so spaces and letter case in a plate do not count,
    // while a different tare weighing makes two objects unequal.
    EXPECT_EQ(SabitDara(Plaka("34abc12"), a), SabitDara(Plaka("34 ABC 12"), a));
    EXPECT_NE(SabitDara(Plaka("34abc12"), a), SabitDara(Plaka("34abc12"), b));

    // Under the tr_TR collation Ç sorts after C, so "CZ" comes first, and ad() gives the plate
    // back upper-cased.
    Collation::install(std::make_shared<Collation>("tr_TR"));
    std::vector<SabitDara> v{SabitDara(Plaka("ça"), a), SabitDara(Plaka("cz"), b)};
    std::sort(v.begin(), v.end());
    EXPECT_EQ(v.front().plaka()->ad(), "CZ");
    // Removing the collation again keeps it from reaching later tests.
    Collation::install(nullptr);
}

}  // namespace
