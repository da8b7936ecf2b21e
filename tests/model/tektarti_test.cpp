/*
 * Checks TekTarti::validate against a table of valid and invalid single weighings, naming through
 * test::thrown the exception each one is expected to throw, and then checks equality and the
 * elleGirilmis mark. The cases show the order of the checks: the flag comes first, then the
 * operator, then the weight. A case with several faults therefore reports only the earliest, so
 * the table's expected names depend on that order.
 */
#include "tektarti.h"

#include <gtest/gtest.h>

#include "testenv.h"
#include "zozereexception.h"

using namespace zozere;

namespace {

using test::thrown;

TEST(TekTartiTest, Validation)
{
    const KOperator ali("ali", "x", false, false);
    const DateTime t{2026, 3, 5, 7, 4, 0};
    struct {
        const char* name;
        TekTarti tt;
        const char* exception;
    } cases[] = {
        {"indicator", TekTarti(Agirlik(12000), t, std::nullopt, ali, TekTarti::FLAG_NORMAL), "none"},
        {"typed", TekTarti(Agirlik(1), std::nullopt, std::nullopt, ali, TekTarti::FLAG_MANUEL), "none"},
        {"deleted", TekTarti(Agirlik(1), t, 5, ali, TekTarti::FLAG_SILINMIS), "none"},
        {"no weight", TekTarti(std::nullopt, t, 5, ali), "NotValidTekTartiException"},
        {"no operator", TekTarti(Agirlik(1), t), "NotValidTekTartiException"},
        {"flag 3", TekTarti(Agirlik(1), t, 5, ali, 3), "NotValidTekTartiException"},
        {"flag -1", TekTarti(Agirlik(1), t, 5, ali, -1), "NotValidTekTartiException"},
        // the flag is checked before the operator and the weight
        {"flag before weight", TekTarti(Agirlik(0), t, 5, KOperator(), 9), "NotValidTekTartiException"},
        {"bad operator", TekTarti(Agirlik(0), t, 5, KOperator(std::string(25, 'a'))),
         "NameTooLongKOperatorException"},
        {"zero weight", TekTarti(Agirlik(0), t, 5, ali), "NotValidAgirlikException"},
    };
    for (const auto& c : cases) {
        // Every case runs through the same assertion line, so the trace adds the case name to any
        // failure.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(thrown([&] { c.tt.validate(); }), c.exception);
    }
}

TEST(TekTartiTest, EqualityAndManualMark)
{
    const DateTime t{2026, 3, 5, 7, 4, 0};
    TekTarti a(Agirlik(10, "kg", 0), t, 1, KOperator("ali"), TekTarti::FLAG_MANUEL);
    EXPECT_TRUE(a.elleGirilmis());
    // A TekTarti built from a weight alone carries the default flag, which is not the manual one.
    EXPECT_FALSE(TekTarti(Agirlik(10)).elleGirilmis());
    // Operator names compare without regard to case, so ALI equals ali.
    EXPECT_EQ(a, TekTarti(Agirlik(10, "kg", 0), t, 1, KOperator("ALI"), TekTarti::FLAG_MANUEL));
    // A weight with another raw value and decimal count makes the records unequal.
    EXPECT_NE(a, TekTarti(Agirlik(100, "kg", 1), t, 1, KOperator("ali"), TekTarti::FLAG_MANUEL));
    // The third constructor argument also takes part in equality.
    EXPECT_NE(a, TekTarti(Agirlik(10, "kg", 0), t, 2, KOperator("ali"), TekTarti::FLAG_MANUEL));
    // So does the operator's second field.
    EXPECT_NE(a, TekTarti(Agirlik(10, "kg", 0), t, 1, KOperator("ali", "p"), TekTarti::FLAG_MANUEL));
}

}  // namespace
