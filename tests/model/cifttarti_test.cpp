/*
 * Unit tests for CiftTarti, a weighing record that pairs two TekTarti readings. Before each test
 * the fixture installs a one-kilogram division with no decimals, and it clears that division
 * afterwards. Helpers build finished records from two kilogram values taken at 08:00 and 09:00 on
 * a fixed day. The tests check which reading serves as gross and which as tare in either order,
 * and that a stored net wins over the derived one. They also check how each flag maps onto the
 * finished, cancelled and waiting states, which exception validate raises for each broken field,
 * and that equality follows the id rather than the weights.
 */
#include "cifttarti.h"

#include <gtest/gtest.h>

#include <functional>

#include "testenv.h"
#include "zozereexception.h"

using namespace zozere;

namespace {

using test::thrown;

class CiftTartiTest : public ::testing::Test {
protected:
    // With this division weights print as whole kilograms with the unit, e.g. Agirlik(12000) gives
    // "12000 kg". TearDown removes it so later tests start without one.
    void SetUp() override { util::setTaksimat(Agirlik::withoutDivision(1, "kg", 0)); }
    void TearDown() override { util::setTaksimat(std::nullopt); }

    // The day is fixed and only the hour varies, so two readings differ by their hour alone.
    static TekTarti tek(std::int64_t kg, int saat)
    {
        return TekTarti(Agirlik(kg), DateTime{2026, 3, 5, saat, 0, 0}, std::nullopt,
                        KOperator("ali", "x", false, false));
    }
    // A finished weighing with id 1, ticket number 10, no codes, the first reading at 08:00, the
    // second at 09:00 and the normal flag.
    static CiftTarti ended(std::int64_t kg1, std::int64_t kg2)
    {
        return CiftTarti(1, 10, Plaka("34abc12"), std::vector<Kod>{}, tek(kg1, 8), tek(kg2, 9),
                         std::nullopt, CiftTarti::FLAG_NORMAL);
    }
};

TEST_F(CiftTartiTest, GrossTareAndNetForBothOrders)
{
    struct {
        std::int64_t first, second;
        const char *brut, *dara, *net;
        bool brutIsFirst, daraIsFirst;
    } cases[] = {
        {12000, 4500, "12000 kg", "4500 kg", "7500 kg", true, false},
        {4500, 12000, "12000 kg", "4500 kg", "7500 kg", false, true},
        {8000, 8000, "8000 kg", "8000 kg", "0 kg", true, true},
    };
    // For 12000 then 4500 the heavier first reading is gross and net is 12000 - 4500 = 7500. With
    // equal 8000 kg values both roles fall on the first reading and net is 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + "/" + std::to_string(c.second));
        CiftTarti ct = ended(c.first, c.second);
        EXPECT_EQ(ct.brut().str(), c.brut);
        EXPECT_EQ(ct.dara().str(), c.dara);
        ASSERT_TRUE(ct.net());
        EXPECT_EQ(ct.net()->str(), c.net);
        // Addresses are compared, so brutTekTarti and daraTekTarti must return references into the
        // stored readings.
        EXPECT_EQ(&ct.brutTekTarti(), c.brutIsFirst ? &*ct.tekTarti1() : &*ct.tekTarti2());
        EXPECT_EQ(&ct.daraTekTarti(), c.daraIsFirst ? &*ct.tekTarti1() : &*ct.tekTarti2());
    }
}

TEST_F(CiftTartiTest, NetIsStoredOrDerived)
{
    CiftTarti ct = ended(12000, 4500);
    // The stored 7000 is returned instead of the 7500 the two readings would give.
    ct.setNet(Agirlik(7000));
    EXPECT_EQ(ct.net()->str(), "7000 kg");

    // With only a first reading there is no net, and asking for gross or for the tare reading
    // throws.
    CiftTarti waiting(1, 10, Plaka("34abc12"), std::vector<Kod>{}, tek(12000, 8));
    EXPECT_EQ(waiting.net(), std::nullopt);
    EXPECT_THROW(waiting.brut(), CiftTartiException);
    EXPECT_THROW(waiting.daraTekTarti(), CiftTartiException);

    // Equal raw values with different decimals: the tare resolves by full equality.
    CiftTarti mixed(1, 10, Plaka("34abc12"), std::vector<Kod>{},
                    TekTarti(Agirlik(5, "kg", 0), {}, {}, KOperator("a")),
                    TekTarti(Agirlik(5, "kg", 1), {}, {}, KOperator("a")));
    // Even though both raw values are 5, the second reading comes out as gross.
    EXPECT_EQ(&mixed.brutTekTarti(), &*mixed.tekTarti2());
}

TEST_F(CiftTartiTest, FlagsAndStates)
{
    struct {
        int flag;
        bool bitmis, silinmis, bekleyen;
    } cases[] = {
        {CiftTarti::FLAG_SILINMIS, false, true, false}, {CiftTarti::FLAG_BEKLIYOR, false, false, true},
        {CiftTarti::FLAG_NORMAL, true, false, false},   {CiftTarti::FLAG_MANUEL, true, false, false},
        {CiftTarti::FLAG_SABIT_DARALI, true, false, false},
    };
    // Each flag is set on a fresh finished record. Cancelled and waiting are states of their own,
    // while normal, manual and fixed-tare all count as finished.
    for (const auto& c : cases) {
        CiftTarti ct = ended(1, 2);
        ct.setFlag(c.flag);
        EXPECT_EQ(ct.bitmis(), c.bitmis) << c.flag;
        EXPECT_EQ(ct.silinmis(), c.silinmis) << c.flag;
        EXPECT_EQ(ct.bekleyen(), c.bekleyen) << c.flag;
    }
}

TEST_F(CiftTartiTest, Validation)
{
    const KodAlan firm(1, "Firm");
    // Applies one change to a fresh finished record and returns the class name of whatever
    // validate throws, or "none".
    auto with = [&](auto change) {
        CiftTarti ct = ended(12000, 4500);
        change(ct);
        return thrown([&] { ct.validate(); });
    };
    struct {
        const char* name;
        std::function<void(CiftTarti&)> change;
        const char* exception;
    } cases[] = {
        {"ended", [](CiftTarti&) {}, "none"},
        {"codes", [&](CiftTarti& c) { c.setKodlar(std::vector<Kod>{Kod(firm, "x"), Kod(firm, "")}); }, "none"},
        {"no ticket number", [](CiftTarti& c) { c.setFisNo(std::nullopt); }, "CiftTartiException"},
        {"no plate", [](CiftTarti& c) { c.setPlaka(std::nullopt); }, "CiftTartiException"},
        {"empty plate", [](CiftTarti& c) { c.setPlaka(Plaka(" ")); }, "NameEmptyPlakaException"},
        {"no codes", [](CiftTarti& c) { c.setKodlar(std::nullopt); }, "CiftTartiException"},
        {"bad code", [&](CiftTarti& c) { c.setKodlar(std::vector<Kod>{Kod(std::nullopt, "x")}); },
         "NotValidKodException"},
        {"no flag", [](CiftTarti& c) { c.setFlag(std::nullopt); }, "CiftTartiException"},
        {"flag 5", [](CiftTarti& c) { c.setFlag(5); }, "CiftTartiException"},
        {"no first", [](CiftTarti& c) { c.setTekTarti1(std::nullopt); }, "CiftTartiException"},
        {"zero first", [](CiftTarti& c) { c.setTekTarti1(tek(0, 8)); }, "NotValidAgirlikException"},
        {"no second", [](CiftTarti& c) { c.setTekTarti2(std::nullopt); }, "CiftTartiException"},
        {"bad second", [](CiftTarti& c) { c.setTekTarti2(TekTarti(Agirlik(5))); }, "NotValidTekTartiException"},
        {"waiting without second",
         [](CiftTarti& c) {
             // A waiting record may lack its second reading and still validate.
             c.setFlag(CiftTarti::FLAG_BEKLIYOR);
             c.setTekTarti2(std::nullopt);
         },
         "none"},
        {"cancelled with a bad second",
         [](CiftTarti& c) {
             // A cancelled record validates even with a default-built second reading, which a
             // finished record would reject.
             c.setFlag(CiftTarti::FLAG_SILINMIS);
             c.setTekTarti2(TekTarti());
         },
         "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(with(c.change), c.exception) << c.name;
}

TEST_F(CiftTartiTest, EqualityByIdOnly)
{
    CiftTarti a = ended(1, 2), b = ended(3, 4);
    // The weights differ but both ids are 1, so the records are equal.
    EXPECT_EQ(a, b);
    b.setId(2);
    EXPECT_NE(a, b);
    // Two default-built records also compare equal.
    EXPECT_EQ(CiftTarti(), CiftTarti());
}

}  // namespace
