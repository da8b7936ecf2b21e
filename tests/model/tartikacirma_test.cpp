/*
 * Checks TartiKacirmaKontrol as one shared instance that tests reset through setInstance(nullptr),
 * the copies kopyala makes, how its default belirleyiciAgirlik reads back under a division set
 * with util::setTaksimat, and how a TartiKacirma record moves through its durum values as a
 * SabitDara is saved and deleted. The fixture clears both the instance and the division after each
 * test, since either would otherwise carry into the next one.
 */
#include "tartikacirma.h"

#include <gtest/gtest.h>

#include "sabitdara.h"

using namespace zozere;

namespace {

class TartiKacirmaTest : public ::testing::Test {
protected:
    // Starting with no instance makes getInstance build a fresh one, so the first checks see
    // defaults and not state left by another test.
    void SetUp() override { TartiKacirmaKontrol::setInstance(nullptr); }
    void TearDown() override
    {
        TartiKacirmaKontrol::setInstance(nullptr);
        // The division is global, and leaving it set would change how every later Agirlik prints.
        util::setTaksimat(std::nullopt);
    }
};

TEST_F(TartiKacirmaTest, SettingsInstanceIsMadeOnce)
{
    util::setTaksimat(Agirlik::withoutDivision(1, "kg", 0));
    auto k = TartiKacirmaKontrol::getInstance();
    EXPECT_FALSE(k->aktif());
    // The default weight carries no unit or decimals even with a division in force.
    EXPECT_EQ(k->belirleyiciAgirlik(), Agirlik::withoutDivision(400));
    EXPECT_EQ(k->belirleyiciAgirlik().str(), "400");
    // A second getInstance returns the same pointer, so the instance is built once and then kept.
    EXPECT_EQ(TartiKacirmaKontrol::getInstance(), k);

    // kopyala yields a separate object that compares equal, and setting aktif on the copy leaves
    // the original false.
    auto copy = k->kopyala();
    EXPECT_NE(copy, k);
    EXPECT_EQ(*copy, *k);
    copy->setAktif(true);
    EXPECT_FALSE(k->aktif());
}

TEST_F(TartiKacirmaTest, DefaultWeightReadBackTakesTheDivision)
{
    // The bare number 400 is taken out of the default so each case can rebuild an Agirlik from it
    // under a different division.
    const std::int64_t raw = TartiKacirmaKontrol::DEFAULT_BELIRLEYICI_AGIRLIK().deger();
    struct {
        Agirlik division;
        const char* str;
    } cases[] = {
        {Agirlik::withoutDivision(1, "kg", 0), "400 kg"},
        {Agirlik::withoutDivision(1, "kg", 2), "4.00 kg"},
        {Agirlik::withoutDivision(5, "kg", 1), "40.0 kg"},
    };
    for (const auto& c : cases) {
        util::setTaksimat(c.division);
        Agirlik back(raw);
        // The same 400 reads as 400 kg with 0 decimals, 4.00 kg with 2 and 40.0 kg with 1, so the
        // decimal count of the division sets where the point falls.
        EXPECT_EQ(back.str(), c.str);
        // A stored 400 read back differs from the unit-less default.
        EXPECT_NE(TartiKacirmaKontrol(false, back), TartiKacirmaKontrol());
    }
}

TEST_F(TartiKacirmaTest, StatesAndExplanations)
{
    TartiKacirma tk(KOperator("ali"), DateTime{2026, 3, 5, 7, 0, 0});
    EXPECT_EQ(tk.durum(), TartiKacirma::DURUM_TARTI_KAYDEDILMEMIS);
    EXPECT_EQ(tk.aciklama(), "");

    SabitDara sd(Plaka("34abc12"), TekTarti(Agirlik(4500), {}, {}, KOperator("ali")));
    tk.sabitDaraKaydet(sd);
    EXPECT_EQ(tk.durum(), TartiKacirma::DURUM_SABIT_DARA_KAYDEDILMIS_AMA_HALA_TARTI_KAYDEDILMEMIS);
    // The plate typed as 34abc12 comes back spaced and upper-cased as 34 ABC 12.
    EXPECT_EQ(tk.plaka(), Plaka("34 ABC 12"));
    EXPECT_EQ(tk.aciklama(),
              "Constant tare of vehicle with license plate '34 ABC 12' had been saved but there is "
              "not any 2. weighing saved with this constant tare.");

    tk.sabitDaraSil();
    EXPECT_EQ(tk.durum(), TartiKacirma::DURUM_SABIT_DARA_KAYDEDILMIS_AMA_SILINMIS);
    EXPECT_EQ(tk.plaka(), Plaka("34 ABC 12"));
    EXPECT_EQ(tk.aciklama(),
              "Constant tare of vehicle with license plate '34 ABC 12' had been saved but then "
              "deleted without saving any 2. weighing.");

    // The two sabit dara states above produce text, while durum values 0, 1 and 7 give an empty
    // explanation.
    for (int durum : {0, 1, 7}) {
        tk.setDurum(durum);
        EXPECT_EQ(tk.aciklama(), "") << durum;
    }
}

}  // namespace
