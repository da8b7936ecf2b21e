/*
 * Tests the presenter behind the main report window against a sample installation and fake views.
 * Each test sets up the files with kur, starts the presenter with baslat, calls its report methods
 * and then reads what the fake main, parameter, summary and detail views received. Scripts put in
 * ozetScript, detayliScript and parametreScript act inside the dialogs the presenter opens, and
 * the views those dialogs open collect in ozetViews, parametreViews and detayliViews in the order
 * they opened. Expected counts and nets mostly come from topla over the weighings in veri rather
 * than from fixed numbers. DosyaKilidi holds the database file from outside to test the busy wait
 * and Cancel.
 */
#include "quenbar/presenter/quenbar_presenter.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "fixture.h"
#include "model/agirlik.h"
#include "model/database_fixture.h"
#include "model/fisbaslik.h"
#include "model/util.h"

namespace zozere::test::quenbar {
namespace {

namespace fs = std::filesystem;

// Formats a whole number through Agirlik's text form, so expected weights compare as the summary
// view shows them.
std::string kg(long long n) { return Agirlik(n).str(); }

using QuenbarStart = QuenbarTest;

TEST_F(QuenbarStart, LoadsItsListsShowsThePagesAndWritesNothing)
{
    kur(ornekVeri());
    // A snapshot taken before start; it is compared at the end, so a write during start, any of
    // the reports or close fails the test.
    const DosyaIcerikleri once = dosyalariOku(root.path());
    baslat();
    ASSERT_TRUE(presenter->basladi());
    EXPECT_TRUE(anaView->started);
    EXPECT_TRUE(anaView->errors.empty());

    // Plates in plain character order, codes and operators by the collation.
    EXPECT_EQ(presenter->plakalar(),
              (std::vector<std::string>{"06 AB 123", "34 ABC 12", "35 Z 1234", "BOS1", "DEF1", "ÇAY1"}));
    EXPECT_EQ(presenter->kodlar().at("Firma"), (std::vector<std::string>{"ACME", "BETA", "ÇAM", "DELTA"}));
    // The stored empty Yer value is kept as a value of its own and comes first.
    EXPECT_EQ(presenter->kodlar().at("Yer"), (std::vector<std::string>{"", "ANKARA", "IZMIR"}));
    EXPECT_EQ(presenter->operatorler(), (std::vector<std::string>{"ALI", "ÖMER", "VELI", "ZEKI"}));
    EXPECT_EQ(presenter->kodlarDict().at("Yer").count(""), 1u);
    EXPECT_EQ(util::TAKSIMAT(), Agirlik::fromString("1 kg"));
    EXPECT_EQ(FisBaslik::getInstance()->satirlar().at(0).text(), "ACME WEIGHBRIDGE");

    // Each list the main view gets starts with this entry, and it is also the default text of
    // every field.
    const std::string tumu = "---ALL---";
    EXPECT_EQ(anaView->cabukRaporlar, (std::vector<std::string>{"Firma Report", "Yer Report"}));
    EXPECT_EQ(anaView->kodAlanSirasi, (std::vector<std::string>{"Firma", "Yer"}));
    EXPECT_EQ(anaView->kodListeleri.at("Yer"), (std::vector<std::string>{tumu, "", "ANKARA", "IZMIR"}));
    EXPECT_EQ(anaView->kodMetinleri.at("Firma"), tumu);
    EXPECT_EQ(anaView->plakalar.front(), tumu);
    // The view's list is the presenter's plates plus the leading entry.
    EXPECT_EQ(anaView->plakalar.size(), presenter->plakalar().size() + 1);
    EXPECT_EQ(anaView->plaka, tumu);
    EXPECT_EQ(anaView->operatorler, (std::vector<std::string>{tumu, "ALI", "ÖMER", "VELI", "ZEKI"}));
    EXPECT_EQ(anaView->op, tumu);
    EXPECT_TRUE(anaView->plakaFiltre);
    // The From bound starts as the date of the fixture clock and To as the clock itself, with
    // neither bound ticked.
    EXPECT_EQ(anaView->baslangic, saat.date());
    EXPECT_EQ(anaView->bitis, saat);
    EXPECT_FALSE(anaView->baslangicIsaretli);
    EXPECT_FALSE(anaView->bitisIsaretli);

    // A few reports later the three files are byte for byte as they were.
    ozetScript = [](FakeOzetView& v, OzetPresenter& p) {
        // Only the ended report's summary asks for its details; the waiting and quick ones open no
        // detail table.
        if (v.raporAdi == "Ended Weighing Report")
            p.detayGoster();
    };
    detayliScript = [](FakeDetayliView& v, DetayliPresenter&) {
        // Every cell of the detail table is painted, so reading each cell also takes part in the
        // no-write check.
        for (int i = 0; i < v.satirSayisi; ++i)
            for (std::size_t j = 0; j < v.kolonlar.size(); ++j)
                v.boyanan(i, static_cast<int>(j));
    };
    presenter->genelBitmisRaporuVer();
    presenter->genelBekleyenRaporuVer();
    // The parameter dialog gets the all entry, so the quick plate report covers every plate.
    parametreSec(tumu);
    presenter->cabukPlakaRaporuVer();
    presenter->close();
    EXPECT_TRUE(anaView->stopped);
    // The presenter and the singletons are released before the files are read again, so anything
    // written while they are destroyed would be caught too.
    presenter.reset();
    singletonlariSifirla();
    EXPECT_TRUE(dosyalariOku(root.path()) == once);
}

// Plates stored in other forms are loaded in their normal form: once each, in
// plain character order, and found again by their text.
TEST_F(QuenbarStart, PlatesAreLoadedOnceEachInCharacterOrder)
{
    kur(ornekVeri());
    // Seven rows in other forms add only five plates: '34abc12' is the stored 34 ABC 12, and
    // '01ZZ999' is the same plate as ' 01  zz  999 '. That takes the six stored plates to eleven.
    rawQuery(root.path() / "data/veritabani.dat",
             "INSERT INTO plaka (ad) VALUES ('34abc12'), (' 01  zz  999 '), ('zzz'), ('01ZZ999'), ('AAAAAAAAAAAAAAAAB'), "
             "('AAAAAAAAAAAAAAAAA'), ('AAAAAAAAAAAAAAAA')");
    baslat();
    ASSERT_TRUE(presenter->basladi());
    // The A plates show plain character order: a shorter prefix comes first, and ...AAB comes
    // after ...AAA.
    const std::vector<std::string> beklenen = {"01 ZZ 999",
                                               "06 AB 123",
                                               "34 ABC 12",
                                               "35 Z 1234",
                                               "AAAAAAAAAAAAAAAA",
                                               "AAAAAAAAAAAAAAAAA",
                                               "AAAAAAAAAAAAAAAAB",
                                               "BOS1",
                                               "DEF1",
                                               "ZZZ",
                                               "ÇAY1"};
    EXPECT_EQ(presenter->plakalar(), beklenen);
    ASSERT_EQ(presenter->plakalarDict().size(), beklenen.size());
    for (std::size_t i = 0; i < beklenen.size(); ++i) {
        // The plate objects are in the same order as their texts, one for one.
        EXPECT_EQ(presenter->plakalarDict()[i], Plaka(beklenen[i]));
        const Plaka* p = presenter->plakaBul(beklenen[i]);
        ASSERT_NE(p, nullptr) << beklenen[i];
        EXPECT_EQ(p->str(), beklenen[i]);
    }
    EXPECT_EQ(presenter->plakaBul("34abc12"), nullptr);  // by the normal text only
    EXPECT_EQ(presenter->plakaBul("00 A 0000"), nullptr);
    // An empty text finds no plate.
    EXPECT_EQ(presenter->plakaBul(""), nullptr);
    EXPECT_EQ(anaView->plakalar.size(), beklenen.size() + 1);
    EXPECT_TRUE(std::equal(beklenen.begin(), beklenen.end(), anaView->plakalar.begin() + 1));

    // A plate typed in lower case without spaces is normalised before the check, and the expert
    // report names it in its normal form.
    anaView->plaka = "01zz999";
    presenter->uzmanRaporuVer();
    EXPECT_TRUE(anaView->errors.empty());
    ASSERT_EQ(ozetViews.size(), 1u);
    // The license plate row is the last parameter row of the expert report.
    EXPECT_EQ(ozetViews[0]->parametreler.back(), (std::pair<std::string, std::string>{"License Plate", "01 ZZ 999"}));
}

// Each case removes one of the three files; start must refuse with the single settings message and
// never start the main view.
TEST_F(QuenbarStart, RefusesAnInvalidInstallationAndNeverShowsTheWindow)
{
    struct Durum {
        const char* ad;
        std::function<void(const fs::path&)> boz;
    };
    const Durum durumlar[] = {
        {"no database", [](const fs::path& r) { fs::remove(r / "data/veritabani.dat"); }},
        {"no options file", [](const fs::path& r) { fs::remove(r / "data/secenekler.ini"); }},
        {"no ticket format", [](const fs::path& r) { fs::remove(r / "data/fis.dat"); }},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        kur(ornekVeri());
        d.boz(root.path());
        baslat();
        EXPECT_FALSE(presenter->basladi());
        EXPECT_FALSE(anaView->started);
        EXPECT_EQ(anaView->errors,
                  (std::vector<std::string>{"Your settings are not valid. Please make setup using Admin program."}));
        // kur rebuilds the whole installation in the next round, so every case removes exactly one
        // file.
        presenter.reset();
    }
}

// Another station's write transaction lasts through the whole load: the load
// takes no write lock, so neither waits for the other. An exclusive lock past
// the busy wait is reported as busy.
TEST_F(QuenbarStart, ADatabaseHeldByAnotherProgram)
{
    kur(ornekVeri());
    const fs::path dosya = root.path() / "data/veritabani.dat";
    {
        // A write transaction held during the whole start: start succeeds and loads the six sample
        // plates.
        DosyaKilidi yazan(dosya, DosyaKilidi::YazmaIslemi);
        baslat();
        EXPECT_TRUE(presenter->basladi());
        EXPECT_TRUE(anaView->errors.empty());
        EXPECT_EQ(presenter->plakalar().size(), 6u);
        presenter->close();
        // The presenter is released inside the scope, while the lock is still held.
        presenter.reset();
    }
    {
        // An exclusive lock outlasts the busy wait, so start fails with the busy message.
        DosyaKilidi ozel(dosya, DosyaKilidi::OzelKilit);
        baslat();
        EXPECT_FALSE(presenter->basladi());
        EXPECT_FALSE(anaView->started);
        EXPECT_EQ(anaView->errors,
                  (std::vector<std::string>{"The database is being used by another program. Please try again later."}));
        presenter.reset();
    }
}

TEST_F(QuenbarStart, AnInstallationWithoutCodeFieldsHasNoCodeButtonsOrRows)
{
    KurulumVerisi v;
    // No code fields and no operators; the sample's plates are not set either.
    v.kodAlanlar = {};
    v.operatorler = {};
    kur(v);
    baslat();
    ASSERT_TRUE(presenter->basladi());
    EXPECT_TRUE(anaView->cabukRaporlar.empty());
    EXPECT_TRUE(anaView->kodAlanSirasi.empty());
    // Each of these lists holds only the all entry.
    EXPECT_EQ(anaView->plakalar, (std::vector<std::string>{"---ALL---"}));
    EXPECT_EQ(anaView->operatorler, (std::vector<std::string>{"---ALL---"}));

    // Quick reports over empty lists refuse before any dialog opens.
    presenter->cabukPlakaRaporuVer();
    presenter->cabukOperatorRaporuVer();
    // Both refusals reach the main view, in the order of the calls.
    EXPECT_EQ(anaView->errors, (std::vector<std::string>{"There is not any license plate in the database.",
                                                         "There is not any operator in your database."}));
    EXPECT_TRUE(parametreViews.empty());
    EXPECT_TRUE(ozetViews.empty());
}

TEST_F(QuenbarStart, ACodeFieldWithoutValuesRefusesItsQuickReport)
{
    KurulumVerisi v;
    v.kodAlanlar = {"Firma", "Bos"};
    v.kodlar = {{"Firma", "ACME"}};
    kur(v);
    baslat();
    // The index follows the order of kodAlanlar: 1 is Bos, which has no values, so the message
    // names that field.
    presenter->cabukRaporVer(1);
    EXPECT_EQ(anaView->errors, (std::vector<std::string>{"There is not any Bos in your database."}));
    EXPECT_TRUE(parametreViews.empty());
}

using Builders = QuenbarTest;

TEST_F(Builders, GeneralReportsCountEveryEndedAndEveryWaitingWeighing)
{
    kur(ornekVeri());
    baslat();
    presenter->genelBitmisRaporuVer();
    presenter->genelBekleyenRaporuVer();
    ASSERT_EQ(ozetViews.size(), 2u);

    // The ended general report counts every weighing in the fixture data.
    const Toplam hepsi = topla(veri, [](const TartiVerisi&) { return true; });
    const FakeOzetView& bitmis = *ozetViews[0];
    EXPECT_EQ(bitmis.raporAdi, "Ended Weighing Report");
    EXPECT_EQ(bitmis.raporTarihSaati, util::tarihSaatStr(saat));
    // General reports carry no parameter rows.
    EXPECT_TRUE(bitmis.parametreler.empty());
    EXPECT_EQ(bitmis.say, std::to_string(hepsi.say));
    EXPECT_EQ(bitmis.net, kg(hepsi.net));
    // A single total, not a table.
    EXPECT_EQ(bitmis.coklu, false);

    const FakeOzetView& bekleyen = *ozetViews[1];
    EXPECT_EQ(bekleyen.raporAdi, "Waiting Vehicle Report");
    // The sample data holds two waiting vehicles.
    EXPECT_EQ(bekleyen.bekleyen, "2");
    // The waiting report has no net and no count.
    EXPECT_FALSE(bekleyen.net);
    EXPECT_FALSE(bekleyen.say);
    // detayliScript is not set here, so no detail table opens.
    EXPECT_TRUE(detayliViews.empty());  // details only on request
}

TEST_F(Builders, QuickReportsFollowTheChosenPeriod)
{
    kur(ornekVeri());
    baslat();
    struct Durum {
        const char* donem;
        std::string bas;  // expected start, as stored
        std::string satir;
    };
    // The fixture clock reads Wednesday 2026-12-16, so the week starts on Monday the 14th, the
    // month on the 1st and the year on 1 January.
    const Durum durumlar[] = {
        {"bugun", "2026-12-16 00:00:00", "16/12/2026 00:00 - ..."},
        {"buhafta", "2026-12-14 00:00:00", "14/12/2026 00:00 - ..."},
        {"buay", "2026-12-01 00:00:00", "01/12/2026 00:00 - ..."},
        {"buyil", "2026-01-01 00:00:00", "01/01/2026 00:00 - ..."},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.donem);
        // An empty plate text, and only the period chosen.
        parametreSec("", d.donem);
        // Cleared each round so index 0 is this round's summary.
        ozetViews.clear();
        presenter->cabukBitmisRaporuVer();
        ASSERT_EQ(ozetViews.size(), 1u);
        const FakeOzetView& o = *ozetViews[0];
        // Only a start bound: the interval row ends in "...".
        const Toplam t = topla(veri, [&](const TartiVerisi& w) { return sonra(w, d.bas); });
        EXPECT_EQ(o.raporAdi, "Quick Ended Weighing Report");
        EXPECT_EQ(o.parametreler, (std::vector<std::pair<std::string, std::string>>{{"Date Interval", d.satir}}));
        EXPECT_EQ(o.say, std::to_string(t.say));
        EXPECT_EQ(o.net, kg(t.net));
    }
    // The quick ended report's dialog asks for no parameter but the period.
    EXPECT_TRUE(parametreViews.back()->parametreler.empty());
}

TEST_F(Builders, QuickPlateReportWithOneValueOrAll)
{
    kur(ornekVeri());
    baslat();
    parametreSec("34 abc 12");  // typed in lower case: upper-cased by the dialog
    presenter->cabukPlakaRaporuVer();
    ASSERT_EQ(ozetViews.size(), 1u);
    {
        const FakeOzetView& o = *ozetViews[0];
        // The dialog's default period here is the current year, from 2026-01-01.
        const Toplam t = topla(veri, [](const TartiVerisi& w) { return w.plaka == "34 ABC 12" && sonra(w, "2026-01-01"); });
        EXPECT_EQ(o.raporAdi, "Quick License Plate Report");
        EXPECT_EQ(o.parametreler, (std::vector<std::pair<std::string, std::string>>{
                                      {"License Plate", "34 ABC 12"}, {"Date Interval", "01/01/2026 00:00 - ..."}}));
        EXPECT_EQ(o.say, std::to_string(t.say));
        EXPECT_EQ(o.net, kg(t.net));
    }
    // The dialog's plate list starts with the all entry.
    const Parametre& p = parametreViews[0]->parametreler.at(0);
    EXPECT_EQ(p.etiket, "License Plate");
    EXPECT_EQ(p.degerler.front(), "---ALL---");

    // All turns the summary into a table: one row per plate, in the presenter's order, plates
    // without weighings included, and then grand totals.
    parametreSec("---ALL---");
    presenter->cabukPlakaRaporuVer();
    ASSERT_EQ(ozetViews.size(), 2u);
    const FakeOzetView& o = *ozetViews[1];
    EXPECT_EQ(o.coklu, true);
    // With all chosen the plate row is left out; only the period remains.
    EXPECT_EQ(o.parametreler, (std::vector<std::pair<std::string, std::string>>{{"Date Interval", "01/01/2026 00:00 - ..."}}));
    EXPECT_EQ(o.kolonlar, (std::vector<std::string>{"License Plate", "Weighing Count", "Total Net Weight"}));
    ASSERT_EQ(o.kayitlar.size(), presenter->plakalar().size());
    Toplam genel;
    for (std::size_t i = 0; i < o.kayitlar.size(); ++i) {
        const std::string& plaka = presenter->plakalar()[i];
        const Toplam t = topla(veri, [&](const TartiVerisi& w) { return w.plaka == plaka && sonra(w, "2026-01-01"); });
        EXPECT_EQ(o.kayitlar[i], (std::vector<std::string>{plaka, std::to_string(t.say), kg(t.net)}));
        genel.say += t.say;
        genel.net += t.net;
    }
    EXPECT_EQ(o.genelSay, std::to_string(genel.say));
    EXPECT_EQ(o.genelNet, kg(genel.net));
}

TEST_F(Builders, QuickCodeAndOperatorReportsWithAll)
{
    kur(ornekVeri());
    baslat();
    parametreSec("---ALL---", "manuel");  // no bound ticked: every weighing
    // With all chosen each Yer value, the empty one included, gets its own row.
    presenter->cabukRaporVer(1);          // Yer, with its stored empty value
    presenter->cabukOperatorRaporuVer();
    ASSERT_EQ(ozetViews.size(), 2u);

    const FakeOzetView& yer = *ozetViews[0];
    EXPECT_EQ(yer.raporAdi, "Quick Yer Report");
    EXPECT_TRUE(yer.parametreler.empty());
    ASSERT_EQ(yer.kayitlar.size(), 3u);
    for (const auto& kayit : yer.kayitlar) {
        // A weighing counts for a row only when its Yer code equals that row's value; a weighing
        // without a Yer field counts for none.
        const Toplam t = topla(veri, [&](const TartiVerisi& w) {
            for (const auto& [alan, deger] : w.kodlar)
                if (alan == "Yer")
                    return deger == kayit[0];
            return false;
        });
        EXPECT_EQ(kayit, (std::vector<std::string>{kayit[0], std::to_string(t.say), kg(t.net)}));
    }
    EXPECT_EQ(yer.kayitlar[0][0], "");  // the empty value has its own result

    // The operator report counts the SECOND weighing's operator.
    const FakeOzetView& op = *ozetViews[1];
    EXPECT_EQ(op.raporAdi, "Quick Operator Report");
    ASSERT_EQ(op.kayitlar.size(), 4u);
    for (const auto& kayit : op.kayitlar) {
        // ikinci is the second weighing of the record, so a vehicle weighed by two operators
        // counts only for the second.
        const Toplam t = topla(veri, [&](const TartiVerisi& w) { return w.ikinci->kim == kayit[0]; });
        EXPECT_EQ(kayit[1], std::to_string(t.say)) << kayit[0];
        EXPECT_EQ(kayit[2], kg(t.net)) << kayit[0];
    }
}

TEST_F(Builders, TheParameterDialogKeepsItsOwnRefusalsAndCancelShowsNothing)
{
    kur(ornekVeri());
    baslat();
    // Another spacing than the stored plate is refused, the period missing too; then Cancel.
    parametreScript = [](FakeParametreView& v, ParametrePresenter& p) {
        // The text is checked after upper-casing, but with its spacing as typed, so a missing
        // space is refused.
        v.metinler["License Plate"] = "34 ABC12";
        p.raporVer();
        v.metinler["License Plate"] = "34 ABC 12";
        // The plate is right now, but with no period the dialog refuses again.
        v.donem.clear();
        p.raporVer();
        // close acts as Cancel: the dialog stops, no summary opens and its refusals stay in its
        // own view.
        p.close();
    };
    presenter->cabukPlakaRaporuVer();
    ASSERT_EQ(parametreViews.size(), 1u);
    EXPECT_EQ(parametreViews[0]->errors, (std::vector<std::string>{"The parameter you entered does not exist.",
                                                                    "Please select date-time interval."}));
    EXPECT_TRUE(parametreViews[0]->stopped);
    EXPECT_TRUE(ozetViews.empty());
    EXPECT_TRUE(anaView->errors.empty());
}

TEST_F(Builders, ExpertChecksRefuseInOrder)
{
    kur(ornekVeri());
    baslat();
    struct Durum {
        const char* ad;
        std::string plaka, firma, yer, op;
        std::string hata;
    };
    // Each case also gets the later fields wrong, so only the earliest failing check may report:
    // plate, then code fields in order, then operator.
    const std::string T = "---ALL---";
    const Durum durumlar[] = {
        {"unknown plate", "34 XYZ 99", "NOPE", T, "NOPE", "The license plate you entered does not exist."},
        {"empty plate", "", T, T, T, "The license plate you entered does not exist."},
        {"unknown code", T, "NOPE", T, "NOPE", "Firma you entered does not exist."},
        {"empty code without a stored empty value", T, "", T, T, "Firma you entered does not exist."},
        {"unknown operator", T, T, T, "NOPE", "The operator you entered does not exist."},
        {"empty operator", T, T, T, "", "The operator you entered does not exist."},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Errors are cleared so each case expects exactly one message.
        anaView->errors.clear();
        anaView->plaka = d.plaka;
        anaView->kodMetinleri["Firma"] = d.firma;
        anaView->kodMetinleri["Yer"] = d.yer;
        anaView->op = d.op;
        presenter->uzmanRaporuVer();
        EXPECT_EQ(anaView->errors, (std::vector<std::string>{d.hata}));
    }
    EXPECT_TRUE(ozetViews.empty());
}

// A From or To typed as no date (or time) is refused with a message naming
// it, the keyboard goes back to it and no report runs; it is checked first.
TEST_F(Builders, ExpertRefusesABoundThatIsNoDate)
{
    kur(ornekVeri());
    baslat();
    // The second member marks a time field; the message tests below show true giving "time" and
    // false giving "date".
    const ::zozere::quenbar::GecersizAlan durumlar[] = {
        {"From Date-Time", false, 0},
        {"To Date-Time", true, 3},
    };
    for (const auto& alan : durumlar) {
        SCOPED_TRACE(alan.no);
        anaView->errors.clear();
        anaView->odaklar.clear();
        // The fake main view reports this field as holding no valid date or time.
        anaView->gecersiz = alan;
        anaView->plaka = "34 XYZ 99";  // would be refused too, later
        presenter->uzmanRaporuVer();
        EXPECT_EQ(anaView->errors, (std::vector<std::string>{::zozere::quenbar::gecersizAlanMesaji(alan)}));
        // The field number given to the view to take the keyboard focus.
        EXPECT_EQ(anaView->odaklar, (std::vector<int>{alan.no}));
    }
    EXPECT_TRUE(ozetViews.empty());
}

TEST_F(Builders, ExpertReportNormalisesItsValuesAndExchangesTheBounds)
{
    kur(ornekVeri());
    baslat();
    // Extra spaces and lower case are normalised: 34 ABC 12, ACME and VELI.
    anaView->plaka = "  34   abc 12 ";
    anaView->kodMetinleri["Firma"] = "acme ";
    anaView->kodMetinleri["Yer"] = "---ALL---";
    anaView->op = "veli";
    // From 10:00 and To 09:00 of the same day: 09:00:59 to 10:00:00.
    anaView->baslangic = DateTime{2026, 12, 16, 10, 0, 0};
    anaView->bitis = DateTime{2026, 12, 16, 9, 0, 59};
    anaView->baslangicIsaretli = anaView->bitisIsaretli = true;
    presenter->uzmanRaporuVer();
    ASSERT_EQ(ozetViews.size(), 1u);
    const FakeOzetView& o = *ozetViews[0];
    EXPECT_TRUE(anaView->errors.empty());
    EXPECT_EQ(o.raporAdi, "Expert Report");
    // Rows go date interval, plate, code fields in their order, operator; Yer, left at all, has no
    // row.
    EXPECT_EQ(o.parametreler, (std::vector<std::pair<std::string, std::string>>{
                                  {"Date Interval", "16/12/2026 09:00 - 16/12/2026 10:00"},
                                  {"License Plate", "34 ABC 12"},
                                  {"Firma", "ACME"},
                                  {"Operator", "VELI"}}));
    // The weighing of 09:00:00 is before the exchanged start (09:00:59).
    EXPECT_EQ(o.say, "0");
    EXPECT_EQ(o.net, kg(0));

    // Without bounds the same filters find it; the empty Yer value chooses weighings without a place.
    anaView->baslangicIsaretli = anaView->bitisIsaretli = false;
    presenter->uzmanRaporuVer();
    EXPECT_EQ(ozetViews.back()->say, "1");
    anaView->plaka = anaView->op = "---ALL---";
    anaView->kodMetinleri["Firma"] = "BETA";
    // The empty Yer value chooses weighings whose Yer is stored empty, not every weighing.
    anaView->kodMetinleri["Yer"] = "";
    presenter->uzmanRaporuVer();
    const Toplam t = topla(veri, [](const TartiVerisi& w) {
        // Only weighings with exactly these two code values are expected.
        return w.kodlar == std::vector<std::pair<std::string, std::string>>{{"Firma", "BETA"}, {"Yer", ""}};
    });
    EXPECT_EQ(ozetViews.back()->say, std::to_string(t.say));
    // With no bound ticked there is no date row, so Firma comes first.
    EXPECT_EQ(ozetViews.back()->parametreler.front(), (std::pair<std::string, std::string>{"Firma", "BETA"}));

    // Puts every field back to all and the bounds back to their start values, unticked.
    presenter->uzmanVarsayilanDegerlereDon();
    EXPECT_EQ(anaView->plaka, "---ALL---");
    EXPECT_EQ(anaView->kodMetinleri.at("Yer"), "---ALL---");
    EXPECT_EQ(anaView->op, "---ALL---");
    EXPECT_EQ(anaView->baslangic, saat.date());
    EXPECT_FALSE(anaView->baslangicIsaretli);
}

// Bounds at the end of the calendar count what the file holds up to them.
TEST_F(Builders, ExpertBoundsAtTheLastMinuteOfTheCalendar)
{
    kur(ornekVeri());
    baslat();
    struct Durum {
        std::optional<DateTime> bas, bitis;
        std::string ilk;  // the first second weighing counted, as stored; empty: none
    };
    // The last second the calendar can hold.
    const DateTime son{9999, 12, 31, 23, 59, 59};
    const Durum durumlar[] = {
        {std::nullopt, son, "0000"},
        {DateTime{2026, 1, 1, 0, 0, 0}, son, "2026-01-01 00:00:00"},
        {std::nullopt, DateTime{9998, 12, 31, 23, 59, 59}, "0000"},
        // From after To: exchanged, the end then has second 0.
        {son, DateTime{1000, 1, 1, 0, 0, 59}, "0000"},
        {DateTime{9999, 12, 31, 23, 59, 0}, son, ""},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.bas ? d.bas->str() : "...");
        anaView->baslangicIsaretli = d.bas.has_value();
        anaView->bitisIsaretli = d.bitis.has_value();
        if (d.bas)
            anaView->baslangic = *d.bas;
        if (d.bitis)
            anaView->bitis = *d.bitis;
        ozetViews.clear();
        presenter->uzmanRaporuVer();
        ASSERT_EQ(ozetViews.size(), 1u);
        const Toplam t = topla(veri, [&](const TartiVerisi& w) { return !d.ilk.empty() && sonra(w, d.ilk); });
        // A case with an expected start must count at least one weighing, so it does test
        // something; the last case, with nothing after 23:59:00, expects zero.
        EXPECT_GT(d.ilk.empty() ? 1 : t.say, 0);
        EXPECT_EQ(ozetViews[0]->say, std::to_string(t.say));
        EXPECT_EQ(ozetViews[0]->net, kg(t.net));
    }
    EXPECT_TRUE(anaView->errors.empty());
}

TEST_F(Builders, DateIntervalRow)
{
    const DateTime a{2026, 12, 14, 0, 0, 0}, b{2026, 12, 16, 23, 59, 59};
    // No bound at all gives no interval row.
    EXPECT_EQ(QuenbarPresenter::tarihParametresiGetir(std::nullopt, std::nullopt), std::nullopt);
    EXPECT_EQ(QuenbarPresenter::tarihParametresiGetir(a, std::nullopt)->second, "14/12/2026 00:00 - ...");
    // Seconds are dropped: 23:59:59 is shown as 23:59.
    EXPECT_EQ(QuenbarPresenter::tarihParametresiGetir(std::nullopt, b)->second, "... - 16/12/2026 23:59");
    EXPECT_EQ(*QuenbarPresenter::tarihParametresiGetir(a, b),
              (std::pair<std::string, std::string>{"Date Interval", "14/12/2026 00:00 - 16/12/2026 23:59"}));
}

TEST_F(Builders, AQueryFailureShowsItsTextOverTheMainWindowAndNoSummary)
{
    kur(ornekVeri());
    baslat();
    // The database is removed after start, so the next query fails.
    fs::remove(root / "data/veritabani.dat");
    presenter->genelBitmisRaporuVer();
    ASSERT_EQ(anaView->errors.size(), 1u);
    // The failure's text reaches the main view as the error.
    EXPECT_FALSE(anaView->errors[0].empty());
    EXPECT_TRUE(ozetViews.empty());
}

// Another program holds the file past the busy wait. Cancel on the please-wait
// dialog ends the report's wait for the lock at once, while the lock is still
// held, and nothing follows: no busy error, no summary.
TEST_F(Builders, CancelEndsAReportWaitingForALockAndShowsNothing)
{
    kur(ornekVeri());
    baslat();
    DosyaKilidi ozel(root / "data/veritabani.dat", DosyaKilidi::OzelKilit);
    std::chrono::steady_clock::time_point iptal;
    // The fake wait dialog receives the cancel action and calls it at once.
    anaView->onWait = [&](const std::function<void()>& cancel) {
        iptal = std::chrono::steady_clock::now();
        cancel();
    };
    presenter->genelBitmisRaporuVer();
    // Only a bound against the busy wait itself: the cancelled wait did not run
    // to its end, 5 s (a loaded machine stays far inside it).
    EXPECT_LT(std::chrono::steady_clock::now() - iptal, std::chrono::seconds(5));
    // The report is released after the lock is freed and the posted work has run, so a late error
    // or summary would still show up.
    ozel.birak();
    postalananlariCalistir();
    // The please-wait dialog is shown once.
    EXPECT_EQ(anaView->waits, (std::vector<std::string>{"Preparing report. Please wait..."}));
    EXPECT_TRUE(anaView->errors.empty());
    EXPECT_TRUE(ozetViews.empty());
}

// Without Cancel the report still waits for the lock: released while the
// please-wait dialog shows, the report is made.
TEST_F(Builders, AReportWaitsForALockReleasedWithinTheBusyWait)
{
    kur(ornekVeri());
    baslat();
    DosyaKilidi ozel(root / "data/veritabani.dat", DosyaKilidi::OzelKilit);
    // The lock is freed from inside the wait dialog, within the busy wait, so the report goes on
    // to its summary.
    anaView->onWait = [&](const std::function<void()>&) { ozel.birak(); };
    presenter->genelBitmisRaporuVer();
    EXPECT_EQ(anaView->waits.size(), 1u);
    EXPECT_TRUE(anaView->errors.empty());
    ASSERT_EQ(ozetViews.size(), 1u);
    EXPECT_EQ(ozetViews[0]->say, std::to_string(topla(veri, [](const TartiVerisi&) { return true; }).say));
}

}  // namespace
}  // namespace zozere::test::quenbar
