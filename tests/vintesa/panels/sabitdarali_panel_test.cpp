// The constant-tare panel without the missed-weighing control: opening, the
// Save button driven by readings, Save's refusals and Select.
#include "panel_fixture.h"

namespace zozere::test {
namespace {

// Adds one helper to PanelTest; sd, indikator, vintesa and panel<T>() all come from the base
// fixture.
class SabitDaraliTest : public PanelTest {
protected:
    // The plate text and the indicator's weight are both set before Save is pressed, so the press
    // sees the new values.
    void tareKaydet(const std::string& plaka, long long kgDeger)
    {
        sd->plakaMetni = plaka;
        indikator->agirlik = kg(kgDeger);
        panel<SabitDaraliTartiPresenter>()->sabitDaraKaydet();
    }
};

TEST_F(SabitDaraliTest, OpensWithTheStoredTaresAndReadingsDriveSave)
{
    vintesa->showSabitDaraliTarti();
    tareKaydet("06 XY 1234", 6000);
    tareKaydet("34 ABC 12", 7000);
    vintesa->closeTartiMenu();
    // The second open runs on a new presenter, so the plate list below can only come from the
    // tares the first open stored.
    yeniPresenter(false);
    vintesa->showSabitDaraliTarti();
    EXPECT_EQ(sd->plakalar, (std::vector<std::string>{"06 XY 1234", "34 ABC 12"}));
    EXPECT_EQ(sd->plakaMetni, "");
    EXPECT_FALSE(sd->kaydet);
    auto* d = dynamic_cast<TartiDinleyici*>(panel<SabitDaraliTartiPresenter>());
    EXPECT_EQ(vintesa->aktifIndikatorListener().get(), d);
    // A weighable reading enables Save, and onTartiYapilamaz disables it again.
    vintesa->onTartiYapilabilir(IndikatorStatus(indikator.get(), false, true, false, false, false, kg(100)));
    EXPECT_TRUE(sd->kaydet);
    vintesa->onTartiYapilamaz(false);
    EXPECT_FALSE(sd->kaydet);

    // Lower-case text with no spaces still finds the tare saved under "34 ABC 12", and the fields
    // fill with its 7000 kg, its time and its operator.
    sd->plakaMetni = "34abc12";
    panel<SabitDaraliTartiPresenter>()->plakaDegisti();
    EXPECT_EQ(sd->agirlik, "7000 kg");
    EXPECT_EQ(sd->tarihSaat, "05/03/2026 10:00");
    EXPECT_EQ(sd->kOperator, "ALI");

    auto acik = vintesa->menu;  // keeps the panel alive for the late reading
    vintesa->closeTartiMenu();
    EXPECT_EQ(vintesa->aktifIndikatorListener(), nullptr);
    // The reading goes straight to the closed panel's own listener d, because the presenter no
    // longer forwards readings to it.
    d->onTartiYapilabilir(IndikatorStatus(indikator.get(), false, true, false, false, false, kg(100)));
    EXPECT_FALSE(sd->kaydet) << "a closed panel ignores readings";
}

// The three refusals come from an empty plate, an indicator in error and a weight of the wrong
// division, and none of them stores a tare, a plate or a row.
TEST_F(SabitDaraliTest, SaveRefusesABadPlateOrIndicatorAndStoresNothing)
{
    vintesa->showSabitDaraliTarti();
    tareKaydet("", 6000);
    EXPECT_EQ(dialog.hatalar.back(), "License plate is empty.");
    EXPECT_EQ(indikator->kaydetSayisi, 0);
    indikator->hata = true;
    tareKaydet("34 ABC 12", 6000);
    EXPECT_EQ(dialog.hatalar.back(), "It is not suitable to save weighing.");
    indikator->hata = false;
    // withoutDivision builds a weight outside the division this station uses, so Save reports the
    // indicator as incompatible.
    indikator->agirlik = Agirlik::withoutDivision(60005, "kg", 1);
    sd->plakaMetni = "34 ABC 12";
    panel<SabitDaraliTartiPresenter>()->sabitDaraKaydet();
    EXPECT_EQ(dialog.hatalar.back(), "Indicator is not compatible with your database.");
    EXPECT_EQ(raw("SELECT count(*) FROM sabit_dara"), "0");
    EXPECT_TRUE(vintesa->sabitDaralar.empty());
    EXPECT_TRUE(vintesa->plakalar.empty());
}

TEST_F(SabitDaraliTest, SelectMakesAConstantTareWeighingWithTheNextNumberAndEmptyCodes)
{
    vintesa->showSabitDaraliTarti();
    tareKaydet("34 ABC 12", 6000);
    ASSERT_TRUE(dialog.hatalar.empty()) << dialog.hatalar.front();
    EXPECT_EQ(vintesa->plakalar.size(), 1u) << "a new plate joins the list";
    sd->plakaMetni = "99 ZZ 999";
    // "99 ZZ 999" has no stored tare, so Select leaves the constant-tare panel open.
    panel<SabitDaraliTartiPresenter>()->seceBasildi();
    EXPECT_NE(panel<SabitDaraliTartiPresenter>(), nullptr) << "no tare: nothing happens";
    // The next ticket number is changed straight in the file. The second-step panel first shows
    // the station's own 1 and then 321 once the fresh read arrives.
    rawQuery(Database::PATH(), "UPDATE database_bilgi SET siradaki_fis_no = 321");
    sd->plakaMetni = "34 ABC 12";
    panel<SabitDaraliTartiPresenter>()->seceBasildi();
    auto* adim = panel<IkinciTartimPresenter>();
    ASSERT_NE(adim, nullptr);
    const CiftTarti& c = adim->tarti();
    EXPECT_EQ(c.flag(), CiftTarti::FLAG_SABIT_DARALI);
    EXPECT_EQ(t2adim->fisNo, "1") << "at once, the number the station holds";
    // ASSERT stops the test here if the label never reaches 321.
    ASSERT_TRUE(pompala([&] { return t2adim->fisNo == "321"; })) << "then the database's: " << t2adim->fisNo;
    EXPECT_EQ(c.fisNo(), 321);
    // The weighing gets two code slots, and the first one is checked to be empty.
    ASSERT_EQ(c.kodlar()->size(), 2u);
    EXPECT_TRUE(c.kodlar()->at(0).bos());
    // The stored 6000 kg tare becomes both the first single weighing and the presenter's first
    // weight.
    EXPECT_EQ(c.tekTarti1()->agirlik(), kg(6000));
    EXPECT_EQ(*vintesa->birinciAgirlik(), kg(6000));
}

TEST_F(SabitDaraliTest, DeleteWithoutATareDoesNothing)
{
    vintesa->showSabitDaraliTarti();
    sd->plakaMetni = "34 ABC 12";
    // The dialog is primed to answer yes, yet neither delete asks anything, because no tare is
    // stored for the plate.
    dialog.cevaplar = {true};
    panel<SabitDaraliTartiPresenter>()->sabitDaraSil();
    panel<SabitDaraliTartiPresenter>()->tumSabitDaralariSil();
    EXPECT_TRUE(dialog.sorular.empty());
}

}  // namespace
}  // namespace zozere::test
