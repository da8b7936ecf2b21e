/*
 * Tests drive OzetPresenter against the fake views that the QuenbarTest fixture collects in
 * ozetViews. Constructing the presenter with a report fills its view, and any ozetScript set
 * beforehand plays the user's button presses against it before the checks run. Each test first
 * sets the weight division with util::setTaksimat, because every weight shown is formatted in that
 * division's unit and decimals. Effects are then read from the view, the fixture's fake printer
 * and the collected print messages.
 */
#include "quenbar/presenter/ozet_presenter.h"

#include "fixture.h"
#include "model/agirlik.h"

namespace zozere::test::quenbar {
namespace {

using Ozet = QuenbarTest;

// Builds a multi-result report with a fixed name, a fixed time and one date-interval parameter;
// each given result becomes one row of the per-value table.
Rapor cokluRapor(std::vector<RaporSonuc> sonuclar)
{
    Rapor r("Quick Operator Report", DateTime{2026, 12, 16, 14, 30, 15});
    r.setCoklu(true);
    r.setRaporSonuclari(std::move(sonuclar));
    r.setParametreler({{"Date Interval", "16/12/2026 00:00 - ..."}});
    return r;
}

// Each result has an empty weighing list and one "Operator" parameter: its key heads the first
// column and its value fills that row's first cell.
RaporSonuc sonuc(const std::string& ad, long long say, long long net)
{
    return RaporSonuc(say, Agirlik(net), std::make_shared<CiftTartiVector>(),
                      RaporParametreleri{{"Operator", ad}});
}

TEST_F(Ozet, FillsThePerValueTableAndItsTotals)
{
    util::setTaksimat(Agirlik::fromString("1 kg"));
    // Totals are summed over the rows, so 2+0+3 gives "5" and 1500+0+700 gives "2200 kg"; the name
    // containing a quote shows cell text is passed through unchanged.
    const Rapor r = cokluRapor({sonuc("ALI", 2, 1500), sonuc("VE\"LI", 0, 0), sonuc("ZEKI", 3, 700)});
    OzetPresenter p(nullptr, r);
    const FakeOzetView& v = *ozetViews.at(0);
    EXPECT_EQ(v.raporAdi, "Quick Operator Report");
    EXPECT_EQ(v.raporTarihSaati, "16/12/2026 14:30");
    EXPECT_EQ(v.parametreler, r.parametreler());
    EXPECT_EQ(v.kolonlar, (std::vector<std::string>{"Operator", "Weighing Count", "Total Net Weight"}));
    EXPECT_EQ(v.kayitlar, (std::vector<std::vector<std::string>>{
                              {"ALI", "2", "1500 kg"}, {"VE\"LI", "0", "0 kg"}, {"ZEKI", "3", "700 kg"}}));
    EXPECT_EQ(v.genelSay, "5");
    EXPECT_EQ(v.genelNet, "2200 kg");
    EXPECT_FALSE(v.say);
    EXPECT_EQ(v.coklu, true);
    EXPECT_FALSE(p.detay());
}

TEST_F(Ozet, AReportWithoutResultsShowsAnEmptyTableAndZeroTotals)
{
    util::setTaksimat(Agirlik::fromString("1 kg"));
    const Rapor r = cokluRapor({});
    OzetPresenter p(nullptr, r);
    const FakeOzetView& v = *ozetViews.at(0);
    EXPECT_TRUE(v.kayitlar.empty());
    // With no rows there is no parameter to name a first column, so only the two value columns are
    // left.
    EXPECT_EQ(v.kolonlar, (std::vector<std::string>{"Weighing Count", "Total Net Weight"}));
    EXPECT_EQ(v.genelSay, "0");
    EXPECT_EQ(v.genelNet, "0 kg");
}

TEST_F(Ozet, SingleAndWaitingReportsShowTheirCountLines)
{
    util::setTaksimat(Agirlik::fromString("0.5 kg"));
    Rapor tek("Expert Report", DateTime{2026, 1, 2, 3, 4, 5});
    tek.setRaporSonuc(RaporSonuc(0, Agirlik(0)));
    Rapor bekleyen("Waiting Vehicle Report", DateTime{2026, 1, 2, 3, 4, 5});
    bekleyen.setBekleyen(true);
    // A waiting report's result carries only a count, which shows on the waiting line and leaves
    // the net line unset.
    bekleyen.setRaporSonuc(RaporSonuc(4));
    OzetPresenter a(nullptr, tek);
    OzetPresenter b(nullptr, bekleyen);
    EXPECT_EQ(ozetViews[0]->say, "0");
    EXPECT_EQ(ozetViews[0]->net, "0.0 kg");  // the zero weight in the division's unit and decimals
    EXPECT_EQ(ozetViews[0]->coklu, false);
    EXPECT_EQ(ozetViews[1]->bekleyen, "4");
    EXPECT_FALSE(ozetViews[1]->net);
    EXPECT_EQ(ozetViews[1]->coklu, false);
}

TEST_F(Ozet, ButtonsPrintCopyAndAskForDetails)
{
    util::setTaksimat(Agirlik::fromString("1 kg"));
    yaziciTak();
    const Rapor r = cokluRapor({sonuc("ALI", 1, 10)});
    // The script prints, copies and then asks for details; asking for details closes the dialog
    // and makes detay() true once the constructor returns.
    ozetScript = [](FakeOzetView&, OzetPresenter& p) {
        p.yazdir();
        p.kopyala();
        p.detayGoster();
    };
    OzetPresenter p(nullptr, r);
    EXPECT_TRUE(p.detay());
    EXPECT_TRUE(ozetViews[0]->stopped);
    EXPECT_EQ(ozetViews[0]->kopyalar, 1);
    EXPECT_EQ(yazici->ozetler, (std::vector<std::string>{"Quick Operator Report"}));
    EXPECT_EQ(yazdirMesajlari, (std::vector<std::string>{"Printing report. Please wait ..."}));
    EXPECT_TRUE(ozetViews[0]->errors.empty());
}

TEST_F(Ozet, PrintFailuresShowTheirTextAndKeepTheDialogOpen)
{
    util::setTaksimat(Agirlik::fromString("1 kg"));
    yaziciTak();
    const Rapor r = cokluRapor({sonuc("ALI", 1, 10)});
    // Captures the fixture so the printer's faults can be changed between the two print calls.
    ozetScript = [this](FakeOzetView&, OzetPresenter& p) {
        yazici->hazirDegil = "Printer is not ready.";
        p.yazdir();
        yazici->hazirDegil.clear();
        yazici->isHatasi = "Paper jam.";
        p.yazdir();
    };
    OzetPresenter p(nullptr, r);
    // Both fault texts are shown as errors in order, and neither one closes the dialog.
    EXPECT_EQ(ozetViews[0]->errors, (std::vector<std::string>{"Printer is not ready.", "Paper jam."}));
    EXPECT_FALSE(ozetViews[0]->stopped);
    EXPECT_FALSE(p.detay());
    EXPECT_EQ(yazici->ozetler.size(), 1u);  // the not-ready printer made no job
}

}  // namespace
}  // namespace zozere::test::quenbar
