#include "quenbar/presenter/detayli_presenter.h"

#include "fixture.h"
#include "model/agirlik.h"
#include "model/database.h"
#include "model/database_fixture.h"

namespace zozere::test::quenbar {
namespace {

const std::vector<KodAlan> ALANLAR{KodAlan(1, "Firma"), KodAlan(2, "Yer")};
const char* const MESGUL = "The database is being used by another program. Please try again later.";

// A list whose every read fails, as when the weighings were deleted meanwhile
// (or, `mesgul`, while another program holds the file).
class BozukListe : public LazyCiftTartiList {
public:
    std::size_t size() override { return 3; }
    CiftTarti at(std::size_t) override
    {
        ++okumalar;
        if (mesgul)
            throw BusyDatabaseException();
        throw DatabaseException();
    }
    int okumalar = 0;
    bool mesgul = false;
};

// The list of a report whose file another program takes once its first part
// of rows has been read in order.
class KilitlenenListe : public CiftTartiCache {
public:
    KilitlenenListe(std::filesystem::path yol, std::vector<std::int64_t> idler, std::function<void()> kilitle)
        : CiftTartiCache(std::move(yol), std::move(idler)), kilitle_(std::move(kilitle))
    {
    }
    int partiler = 0;  // parts asked for

protected:
    std::vector<CiftTarti> topluYukle(const std::int64_t* ids, std::size_t n, db::Baglanti& cursor) override
    {
        const int kacinci = ++partiler;
        std::vector<CiftTarti> out = CiftTartiCache::topluYukle(ids, n, cursor);
        if (kacinci == 1)
            kilitle_();
        return out;
    }

private:
    std::function<void()> kilitle_;
};

// The rows of a CSV copy after its label line.
std::size_t satirSayisi(const std::string& csv)
{
    std::size_t n = 0;
    for (std::size_t k = csv.find("\r\n"); k != std::string::npos; k = csv.find("\r\n", k + 2))
        ++n;
    return n;
}

// How another program's lock ends once the please-wait dialog shows: let go in
// time, cancelled by the user, or held past the busy wait.
enum Son { Birakilir, Iptal, Tutulur };

// At the please-wait dialog `birak` lets the lock go or Cancel is pressed, as `son` says.
void beklerken(FakeDetayliView& v, Son son, std::function<void()> birak)
{
    v.onWait = [son, birak = std::move(birak)](const std::function<void()>& cancel) {
        if (son == Birakilir)
            birak();
        else if (son == Iptal)
            cancel();
    };
}

class Detayli : public QuenbarTest {
protected:
    void SetUp() override
    {
        QuenbarTest::SetUp();
        kur(ornekVeri());
        util::setTaksimat(Agirlik::fromString("1 kg"));
    }

    // The report of every ended weighing, read from the installation.
    Rapor bitmisRapor()
    {
        DatabaseOturumu o;
        RaporVerisi v = o->raporVer();
        Rapor r("Ended Weighing Report", saat);
        r.setRaporSonuc(RaporSonuc(v.say, v.net, v.ciftTartilar));
        return r;
    }
    Rapor bekleyenRapor()
    {
        DatabaseOturumu o;
        BekleyenRaporVerisi v = o->bekleyenCiftTartilarRaporuVer();
        Rapor r("Waiting Vehicle Report", saat);
        r.setBekleyen(true);
        r.setRaporSonuc(RaporSonuc(v.say, std::nullopt, v.ciftTartilar));
        return r;
    }
    // One result per Firma value, in the order given.
    Rapor firmaRaporu(const std::vector<std::string>& degerler)
    {
        Rapor r("Quick Firma Report", saat);
        r.setCoklu(true);
        std::vector<RaporSonuc> sonuclar;
        DatabaseOturumu o;
        for (const std::string& d : degerler) {
            RaporFiltresi f;
            f.kodlar = std::vector<Kod>{Kod(ALANLAR[0], d)};
            RaporVerisi v = o->raporVer(f);
            sonuclar.emplace_back(v.say, v.net, v.ciftTartilar, RaporParametreleri{{"Firma", d}});
        }
        r.setRaporSonuclari(std::move(sonuclar));
        return r;
    }
    // The grid's first row shown, another program takes the file; the
    // please-wait dialog then ends as `son` says.
    void ilkSatirlardanSonraKilitle(FakeDetayliView& v, Son son, std::optional<DosyaKilidi>& ozel)
    {
        EXPECT_EQ(v.boyanan(0, 0), "1");
        ozel.emplace(root.path() / "data/veritabani.dat", DosyaKilidi::OzelKilit);
        beklerken(v, son, [&ozel] { ozel.reset(); });
    }
    // Every cell of the shown rows, as painted.
    static std::vector<std::vector<std::string>> hucreler(const FakeDetayliView& v)
    {
        std::vector<std::vector<std::string>> out;
        for (int i = 0; i < v.satirSayisi; ++i) {
            out.emplace_back();
            for (std::size_t j = 0; j < v.kolonlar.size(); ++j)
                out.back().push_back(v.boyanan(i, static_cast<int>(j)));
        }
        return out;
    }
};

TEST_F(Detayli, ColumnsOfEndedAndWaitingReports)
{
    const std::vector<std::string> bitmis = DetayliPresenter::kolonlar(ALANLAR, false);
    EXPECT_EQ(bitmis.size(), ALANLAR.size() + 12);
    EXPECT_EQ(bitmis, (std::vector<std::string>{"Memory Number", "Ticket Number", "License Plate", "Firma", "Yer",
                                                "Net Weight", "1. Operator", "1. Date", "1. Record Number",
                                                "1. Weight", "2. Operator", "2. Date", "2. Record Number",
                                                "2. Weight"}));
    EXPECT_EQ(DetayliPresenter::kolonlar({}, true),
              (std::vector<std::string>{"Memory Number", "Ticket Number", "License Plate", "1. Operator", "1. Date",
                                        "1. Record Number", "1. Weight"}));
}

TEST_F(Detayli, CellTextsOfRecords)
{
    const DateTime t1{2026, 3, 5, 7, 4, 9}, t2{2026, 3, 5, 8, 10, 0};
    // Only the second field's code: the first code column stays empty.
    CiftTarti eksikKod(7, 12, Plaka("34 ABC 12"), std::vector<Kod>{Kod(ALANLAR[1], "ANKARA")},
                       TekTarti(Agirlik(15000), t1, 0, KOperator("ALI")),
                       TekTarti(Agirlik(5000), t2, 42, KOperator("VELI"), TekTarti::FLAG_MANUEL), Agirlik(10000),
                       CiftTarti::FLAG_MANUEL);
    CiftTarti bekleyen(9, 3, Plaka("DEF1"), std::nullopt,
                       TekTarti(Agirlik(7000), t1, std::nullopt, KOperator("ZEKI"), TekTarti::FLAG_MANUEL),
                       std::nullopt, std::nullopt, CiftTarti::FLAG_BEKLIYOR);
    struct Durum {
        const CiftTarti* c;
        bool bekleyen;
        std::vector<std::string> beklenen;
    };
    const Durum durumlar[] = {
        {&eksikKod,
         false,
         {"7", "12", "34 ABC 12", "", "ANKARA", "10000 kg", "ALI", "05/03/2026 07:04", "", "15000 kg", "VELI",
          "05/03/2026 08:10", "Manual", "5000 kg", ""}},
        {&bekleyen, true, {"9", "3", "DEF1", "", "", "ZEKI", "05/03/2026 07:04", "Manual", "7000 kg", ""}},
    };
    for (const Durum& d : durumlar) {
        std::vector<std::string> satir;
        for (std::size_t j = 0; j < d.beklenen.size(); ++j)
            satir.push_back(DetayliPresenter::hucreMetni(*d.c, j, ALANLAR, d.bekleyen));
        EXPECT_EQ(satir, d.beklenen);
    }
    CiftTarti kayitli = eksikKod;
    kayitli.setTekTarti1(TekTarti(Agirlik(15000), t1, 17, KOperator("ALI")));
    EXPECT_EQ(DetayliPresenter::hucreMetni(kayitli, 8, ALANLAR, false), "17");
}

TEST_F(Detayli, ShowsTheReportsWeighingsFromTheDatabase)
{
    const Rapor r = bitmisRapor();
    DetayliPresenter p(nullptr, r, ALANLAR);
    const FakeDetayliView& v = *detayliViews.at(0);
    const Toplam t = topla(veri, [](const TartiVerisi&) { return true; });
    EXPECT_EQ(v.say, std::to_string(t.say));
    EXPECT_EQ(v.net, Agirlik(t.net).str());
    EXPECT_EQ(v.coklu, false);
    EXPECT_EQ(v.kodAlanSay, 2);
    EXPECT_EQ(v.satirSayisi, t.say);
    const auto h = hucreler(v);
    ASSERT_EQ(h.size(), 4u);
    // The second stored weighing: typed second weight, no Yer value, no record number.
    EXPECT_EQ(h[1], (std::vector<std::string>{"2", "2", "06 AB 123", "BETA", "", "12000 kg", "VELI",
                                              "14/12/2026 10:00", "", "20000 kg", "ALI", "14/12/2026 10:30",
                                              "Manual", "8000 kg"}));
    EXPECT_EQ(h[0][8], "17");  // its record number
    EXPECT_EQ(h[0][12], "");   // record number 0 shows nothing
    EXPECT_EQ(h[2][4], "");    // stored without a Yer code

    const Rapor b = bekleyenRapor();
    DetayliPresenter w(nullptr, b, ALANLAR);
    const FakeDetayliView& bv = *detayliViews.at(1);
    EXPECT_TRUE(bv.bekleyen);
    EXPECT_EQ(bv.bekleyenToplam, "2");
    EXPECT_FALSE(bv.net);
    EXPECT_EQ(bv.kolonlar.size(), ALANLAR.size() + 7);
    const auto bh = hucreler(bv);
    ASSERT_EQ(bh.size(), 2u);
    EXPECT_EQ(bh[0], (std::vector<std::string>{"6", "6", "35 Z 1234", "ACME", "ANKARA", "ZEKI", "16/12/2026 12:00",
                                               "5", "12000 kg"}));
}

TEST_F(Detayli, SwitchingTheValueReplacesRowsAndTotals)
{
    const Rapor r = firmaRaporu({"ACME", "DELTA", "BETA"});
    detayliScript = [](FakeDetayliView& v, DetayliPresenter& p) {
        EXPECT_EQ(v.seciciAdi, "Firma");
        EXPECT_EQ(v.seciciDegerleri, (std::vector<std::string>{"ACME", "DELTA", "BETA"}));
        EXPECT_EQ(v.satirSayisi, 2);  // the first value is selected at start
        EXPECT_EQ(v.cokluSay, "2");
        p.cokluParametreDegisti(5, 1);
        EXPECT_EQ(v.satirSayisi, 0);
        EXPECT_EQ(v.cokluSay, "0");
        EXPECT_EQ(v.cokluNet, "0 kg");
        p.cokluParametreDegisti(0, 2);
        EXPECT_EQ(v.satirSayisi, 1);
        EXPECT_EQ(v.boyanan(0, 3), "BETA");
        p.cokluParametreDegisti(0, -1);
        EXPECT_EQ(v.satirSayisi, 0);
        EXPECT_EQ(v.cokluSay, "");
        EXPECT_EQ(v.boyanan(0, 0), "");
        // Back to the first value: its list reads the database again.
        p.cokluParametreDegisti(0, 0);
        EXPECT_EQ(v.boyanan(1, 2), "34 ABC 12");
    };
    DetayliPresenter p(nullptr, r, ALANLAR);
    const FakeDetayliView& v = *detayliViews.at(0);
    const Toplam t = topla(veri, [](const TartiVerisi& w) { return !w.kodlar.empty() && w.kodlar[0].second == "ACME"; });
    EXPECT_EQ(v.genelSay, std::to_string(t.say + 1));
    EXPECT_EQ(v.coklu, true);
    EXPECT_EQ(v.sonucDegisti, 5);  // the first value, then four changes
}

TEST_F(Detayli, LeavingAValueReleasesItsListsConnection)
{
    const Rapor r = firmaRaporu({"ACME", "BETA", "ÇAM"});
    auto cache = [&](std::size_t j) {
        return dynamic_cast<CiftTartiCache*>(r.raporSonuclari().at(j).ciftTartilar().get());
    };
    detayliScript = [&](FakeDetayliView& v, DetayliPresenter& p) {
        for (std::size_t j = 0; j < 3; ++j) {
            p.cokluParametreDegisti(0, static_cast<int>(j));
            EXPECT_FALSE(v.boyanan(0, 0).empty());
            for (std::size_t k = 0; k < 3; ++k)
                EXPECT_EQ(cache(k)->bagli(), k == j) << j << " " << k;
        }
        p.cokluParametreDegisti(0, -1);
        EXPECT_FALSE(cache(2)->bagli());
    };
    DetayliPresenter p(nullptr, r, ALANLAR);
}

TEST_F(Detayli, AFailingListShowsOneErrorAfterPaintingAndEmptyCellsFromThenOn)
{
    auto liste = std::make_shared<BozukListe>();
    Rapor r("Ended Weighing Report", saat);
    r.setRaporSonuc(RaporSonuc(3, Agirlik(0), liste));
    detayliScript = [&](FakeDetayliView& v, DetayliPresenter& p) {
        EXPECT_EQ(v.satirSayisi, 3);  // as many rows as the list holds
        EXPECT_EQ(v.boyanan(0, 0), "");
        EXPECT_TRUE(v.errors.empty());  // no dialog from inside painting
        EXPECT_EQ(v.boyanan(1, 1), "");
        EXPECT_TRUE(p.error());
        postalananlariCalistir();
        // The copy after the failure: the labels and every row, its cells empty.
        p.kopyala();
        ASSERT_TRUE(v.kopya);
        EXPECT_EQ(v.kopya->substr(v.kopya->find("\r\n")), [&] {
            std::string s;
            for (int i = 0; i < 3; ++i) {
                s += "\r\n";
                for (std::size_t j = 0; j < v.kolonlar.size(); ++j)
                    s += j ? ",\"\"" : "\"\"";
            }
            return s;
        }());
    };
    DetayliPresenter p(nullptr, r, ALANLAR);
    EXPECT_EQ(liste->okumalar, 1);
    EXPECT_EQ(detayliViews[0]->errors,
              (std::vector<std::string>{"An error occurred while querying database. Database may be damaged."}));
}

TEST_F(Detayli, ACopyReadingAFailingListCopiesItsCellsAsEmptyText)
{
    auto liste = std::make_shared<BozukListe>();
    Rapor r("Ended Weighing Report", saat);
    r.setRaporSonuc(RaporSonuc(3, Agirlik(0), liste));
    detayliScript = [&](FakeDetayliView& v, DetayliPresenter& p) {
        p.kopyala();
        EXPECT_TRUE(v.kopyaSirasindaGosterme);
        // The clipboard never keeps an earlier report: the labels, then three empty rows.
        ASSERT_TRUE(v.kopya);
        EXPECT_EQ(v.kopya->rfind("\"Memory Number\",", 0), 0u);
        EXPECT_EQ(satirSayisi(*v.kopya), 3u);
        EXPECT_EQ(v.kopya->find("ok"), std::string::npos);
        EXPECT_FALSE(v.gosterme);
        postalananlariCalistir();
    };
    DetayliPresenter p(nullptr, r, ALANLAR);
    EXPECT_EQ(detayliViews[0]->errors.size(), 1u);
}

TEST_F(Detayli, CopyReadsEveryRowWhileTheGridIsBlank)
{
    const Rapor r = bitmisRapor();
    detayliScript = [](FakeDetayliView&, DetayliPresenter& p) { p.kopyala(); };
    DetayliPresenter p(nullptr, r, ALANLAR);
    const FakeDetayliView& v = *detayliViews[0];
    EXPECT_TRUE(v.kopyaSirasindaGosterme);
    EXPECT_EQ(v.gostermeGecmisi, (std::vector<bool>{true, false}));
    ASSERT_TRUE(v.kopya);
    const std::string beklenen = beklenenDetayCsv(veri, "06 AB 123", "");
    // The plate's one row is the second line of the whole copy.
    const std::string satir = beklenen.substr(beklenen.find("\r\n"));
    EXPECT_NE(v.kopya->find(satir + "\r\n"), std::string::npos);
    EXPECT_EQ(v.kopya->substr(0, v.kopya->find("\r\n")), beklenen.substr(0, beklenen.find("\r\n")));
}

TEST_F(Detayli, PrintReportAsksForWidePaperAndBlanksTheGridMeanwhile)
{
    yaziciTak();
    const Rapor r = firmaRaporu({"ACME", "BETA"});
    bool bosIdi = false;
    yazdirirken = [&](const std::string&) {
        const FakeDetayliView& v = *detayliViews[0];
        bosIdi = v.gosterme && v.boyanan(0, 0).empty();
    };
    detayliScript = [](FakeDetayliView& v, DetayliPresenter& p) {
        v.okCancelAnswer = false;
        p.yazdir();
        EXPECT_TRUE(v.gostermeGecmisi.empty());
        v.okCancelAnswer = true;
        p.cokluParametreDegisti(0, 1);
        p.yazdir();
    };
    DetayliPresenter p(nullptr, r, ALANLAR);
    const FakeDetayliView& v = *detayliViews[0];
    EXPECT_EQ(v.okCancels, (std::vector<std::string>(2, "Please click OK after you put wide paper on your printer.")));
    EXPECT_TRUE(bosIdi);
    EXPECT_EQ(v.gostermeGecmisi, (std::vector<bool>{true, false}));
    ASSERT_EQ(yazici->detaylar.size(), 1u);
    // Only the selected value's weighings.
    EXPECT_EQ(yazici->detaylar[0].second, (std::vector<std::int64_t>{2}));
    EXPECT_EQ(yazdirMesajlari, (std::vector<std::string>{"Printing report. Please wait ..."}));
    EXPECT_TRUE(v.errors.empty());
}

TEST_F(Detayli, PrintFailuresShowTheirTextAndTheGridComesBack)
{
    yaziciTak();
    const Rapor r = bitmisRapor();
    detayliScript = [this](FakeDetayliView& v, DetayliPresenter& p) {
        yazici->hazirDegil = "Printer is not ready.";
        p.yazdir();
        EXPECT_TRUE(v.okCancels.empty());
        yazici->hazirDegil.clear();
        yazici->isHatasi = "Paper jam.";
        p.yazdir();
    };
    DetayliPresenter p(nullptr, r, ALANLAR);
    const FakeDetayliView& v = *detayliViews[0];
    EXPECT_EQ(v.errors, (std::vector<std::string>{"Printer is not ready.", "Paper jam."}));
    EXPECT_FALSE(v.gosterme);
    EXPECT_EQ(v.gostermeGecmisi, (std::vector<bool>{true, false}));
}

TEST_F(Detayli, TicketReprintsAreCopiesInTheGridsOrder)
{
    yaziciTak();
    const Rapor r = bitmisRapor();
    const Rapor b = bekleyenRapor();
    detayliScript = [this](FakeDetayliView& v, DetayliPresenter& p) {
        yazici->hazirDegil = "Printer is not ready.";
        p.tekrarFisYazdir();  // no row selected: nothing printed, nothing shown
        EXPECT_TRUE(v.errors.empty());
        yazici->hazirDegil.clear();
        v.secili = {1, 0};
        p.tekrarFisYazdir();
    };
    DetayliPresenter p(nullptr, r, ALANLAR);
    DetayliPresenter w(nullptr, b, ALANLAR);
    ASSERT_EQ(yazici->fisler.size(), 4u);
    EXPECT_EQ(yazici->fisler[0].id, 2);
    EXPECT_EQ(yazici->fisler[1].id, 1);
    EXPECT_TRUE(yazici->fisler[0].cikis);
    EXPECT_EQ(yazici->fisler[2].id, 7);  // waiting weighings print their entry ticket
    EXPECT_FALSE(yazici->fisler[2].cikis);
    for (const auto& f : yazici->fisler)
        EXPECT_TRUE(f.tekrar);
    EXPECT_EQ(yazdirMesajlari, (std::vector<std::string>(4, "Printing ticket. Please wait...")));
}

// Another program holds the file while the grid paints: painting never waits
// for the lock. The rows are read on a worker behind the please-wait dialog
// and painted once read; a Cancel there leaves the cells empty without an
// error; a lock held past the busy wait gives the one error box.
TEST_F(Detayli, RowsOfABusyDatabaseAreReadBehindThePleaseWaitDialog)
{
    for (Son son : {Birakilir, Iptal, Tutulur}) {
        SCOPED_TRACE(son);
        postalar.clear();
        const Rapor r = bitmisRapor();
        DosyaKilidi ozel(root.path() / "data/veritabani.dat", DosyaKilidi::OzelKilit);
        detayliScript = [&](FakeDetayliView& v, DetayliPresenter& p) {
            beklerken(v, son, [&] { ozel.birak(); });
            EXPECT_EQ(v.boyanan(0, 0), "");
            EXPECT_EQ(v.boyanan(1, 2), "");
            EXPECT_FALSE(p.error());
            EXPECT_TRUE(v.waits.empty());  // no dialog from inside painting
            postalananlariCalistir();
            EXPECT_EQ(v.waits, (std::vector<std::string>{"Please wait..."}));
            EXPECT_EQ(v.gostermeGecmisi, (std::vector<bool>{true, false}));  // blank while the worker reads
            ozel.birak();
            if (son == Birakilir) {
                EXPECT_EQ(v.boyanan(0, 0), "1");
                EXPECT_EQ(v.boyanan(1, 2), "06 AB 123");
            } else {
                EXPECT_EQ(v.boyanan(0, 0), "");
                postalananlariCalistir();
                EXPECT_EQ(v.waits.size(), 1u);  // no second read after a Cancel or a failure
            }
            EXPECT_EQ(p.error(), son == Tutulur);
            EXPECT_EQ(v.errors.size(), son == Tutulur ? 1u : 0u);
        };
        DetayliPresenter p(nullptr, r, ALANLAR);
        detayliViews.clear();
    }
}

// The grid has shown rows before, then another program takes the file and the
// user jumps to the last rows (Ctrl+End): the read waits on the worker behind
// the please-wait dialog. A lock let go before the busy wait ends shows the
// rows without an error; one held past it gives one error box, however often
// the grid paints; after a Cancel the cells come back at the next scroll or key.
TEST_F(Detayli, AJumpWhileAnotherProgramHoldsTheFileWaitsBehindThePleaseWaitDialog)
{
    kur(cokTarti(300));
    for (Son son : {Birakilir, Iptal, Tutulur}) {
        SCOPED_TRACE(son);
        postalar.clear();
        const Rapor r = bitmisRapor();
        std::optional<DosyaKilidi> ozel;
        detayliScript = [&](FakeDetayliView& v, DetayliPresenter& p) {
            ilkSatirlardanSonraKilitle(v, son, ozel);
            EXPECT_EQ(v.boyanan(299, 0), "");
            EXPECT_TRUE(v.waits.empty());  // painting never waits
            postalananlariCalistir();
            EXPECT_EQ(v.waits, (std::vector<std::string>{"Please wait..."}));
            EXPECT_EQ(v.gostermeGecmisi, (std::vector<bool>{true, false}));
            for (int kez = 0; kez < 3; ++kez) {
                EXPECT_EQ(v.boyanan(299, 0), son == Birakilir ? "300" : "");
                EXPECT_EQ(v.boyanan(260, 1), son == Birakilir ? "261" : "");
                postalananlariCalistir();
            }
            EXPECT_EQ(v.waits.size(), 1u);
            EXPECT_EQ(p.error(), son == Tutulur);
            EXPECT_EQ(v.errors, (son == Tutulur ? std::vector<std::string>{MESGUL} : std::vector<std::string>{}));
            ozel.reset();
            EXPECT_EQ(v.yenilemeler, 0);
            p.tabloHareketi();
            EXPECT_EQ(v.yenilemeler, son == Birakilir ? 0 : 1);
            // After a Cancel the next key reads the rows; after a failure the cells stay empty.
            EXPECT_EQ(v.boyanan(299, 0), son == Tutulur ? "" : "300");
            postalananlariCalistir();
            EXPECT_EQ(v.waits.size(), 1u);
            EXPECT_EQ(v.errors.size(), son == Tutulur ? 1u : 0u);
        };
        DetayliPresenter p(nullptr, r, ALANLAR);
        detayliViews.clear();
    }
}

// Beside a station that commits every 20 ms, jumping between the first and the
// last rows never ends in an error: a read that meets the station's lock waits
// for it, and the rows show.
TEST_F(Detayli, JumpsBesideAStationWritingEvery20MillisecondsShowTheirRows)
{
    kur(cokTarti(600));
    const Rapor r = bitmisRapor();
    detayliScript = [&](FakeDetayliView& v, DetayliPresenter& p) {
        SurekliYazan istasyon(root.path() / "data/veritabani.dat");
        for (int tur = 0; tur < 20; ++tur) {
            for (int satir : {0, 599}) {
                v.boyanan(satir, 0);
                postalananlariCalistir();
                EXPECT_EQ(v.boyanan(satir, 0), std::to_string(satir + 1)) << tur;
            }
        }
        EXPECT_FALSE(p.error());
        EXPECT_TRUE(v.errors.empty());
    };
    DetayliPresenter p(nullptr, r, ALANLAR);
}

// "Print Ticket" reads its rows on the worker too: a lock let go in time prints
// them, a Cancel prints nothing, a lock held past the busy wait says so.
TEST_F(Detayli, TicketReprintsReadTheirRowsBehindThePleaseWaitDialog)
{
    kur(cokTarti(300));
    yaziciTak();
    for (Son son : {Birakilir, Iptal, Tutulur}) {
        SCOPED_TRACE(son);
        yazici->fisler.clear();
        const Rapor r = bitmisRapor();
        std::optional<DosyaKilidi> ozel;
        detayliScript = [&](FakeDetayliView& v, DetayliPresenter& p) {
            ilkSatirlardanSonraKilitle(v, son, ozel);
            v.secili = {250, 10};
            p.tekrarFisYazdir();
            EXPECT_EQ(v.waits, (std::vector<std::string>{"Please wait..."}));
            EXPECT_EQ(v.gostermeGecmisi, (std::vector<bool>{true, false}));
            EXPECT_EQ(v.errors, (son == Tutulur ? std::vector<std::string>{MESGUL} : std::vector<std::string>{}));
            EXPECT_FALSE(p.error());  // the grid's cells are not given up
            // The grid as it was: the rows already read show; unread ones wait
            // for the user's next move instead of starting a wait of their own.
            EXPECT_EQ(v.boyanan(0, 0), "1");
            EXPECT_EQ(v.boyanan(40, 2), "34 ABC 12");
            EXPECT_EQ(v.boyanan(299, 0), son == Birakilir ? "300" : "");
            postalananlariCalistir();
            EXPECT_EQ(v.waits.size(), 1u);
            ozel.reset();
            p.tabloHareketi();
            EXPECT_EQ(v.boyanan(0, 0), "1");
            EXPECT_EQ(v.boyanan(299, 0), "300");
        };
        DetayliPresenter p(nullptr, r, ALANLAR);
        std::vector<std::int64_t> basilan;
        for (const auto& f : yazici->fisler)
            basilan.push_back(f.id);
        EXPECT_EQ(basilan, (son == Birakilir ? std::vector<std::int64_t>{251, 11} : std::vector<std::int64_t>{}));
        detayliViews.clear();
    }
}

// A copy that meets a file another program holds past the busy wait stops at
// that read: nothing goes on the clipboard, the one box says the file is in
// use (never that it is damaged), and the grid keeps its rows; the others come
// back at the next move, and the next copy is whole.
TEST_F(Detayli, ACopyMeetingAHeldFileStopsAndSaysTheFileIsInUse)
{
    kur(cokTarti(300));
    const Rapor genel = bitmisRapor();
    const auto* tum = dynamic_cast<CiftTartiCache*>(genel.raporSonuc()->ciftTartilar().get());
    ASSERT_NE(tum, nullptr);
    std::optional<DosyaKilidi> ozel;
    const std::filesystem::path yol = root.path() / "data/veritabani.dat";
    auto liste = std::make_shared<KilitlenenListe>(yol, tum->idList(),
                                                   [&] { ozel.emplace(yol, DosyaKilidi::OzelKilit); });
    Rapor r("Ended Weighing Report", saat);
    r.setRaporSonuc(RaporSonuc(300, Agirlik(0), liste));
    detayliScript = [&](FakeDetayliView& v, DetayliPresenter& p) {
        EXPECT_EQ(v.boyanan(0, 0), "1");
        p.kopyala();
        EXPECT_EQ(liste->partiler, 2);  // no read after the one that failed
        EXPECT_EQ(v.waits, (std::vector<std::string>{"Copying. Please wait..."}));
        EXPECT_EQ(v.panoya, 0);
        EXPECT_EQ(v.errors, (std::vector<std::string>{MESGUL}));
        EXPECT_FALSE(p.error());
        EXPECT_FALSE(v.gosterme);
        EXPECT_EQ(v.boyanan(0, 0), "1");
        EXPECT_EQ(v.boyanan(299, 0), "");
        postalananlariCalistir();
        EXPECT_EQ(v.errors.size(), 1u);
        EXPECT_EQ(v.waits.size(), 1u);
        ozel.reset();
        p.tabloHareketi();
        EXPECT_EQ(v.boyanan(299, 0), "300");
        p.kopyala();
        EXPECT_EQ(v.panoya, 1);
        ASSERT_TRUE(v.kopya);
        EXPECT_EQ(satirSayisi(*v.kopya), 300u);
        EXPECT_NE(v.kopya->find("\"300\",\"300\",\"34 ABC 12\""), std::string::npos);
        EXPECT_EQ(v.errors.size(), 1u);
    };
    DetayliPresenter p(nullptr, r, ALANLAR);
}

// The same for a list read row by row: its first busy read ends the copy.
TEST_F(Detayli, ACopyOfAListThatIsBusyStopsAtItsFirstRead)
{
    auto liste = std::make_shared<BozukListe>();
    liste->mesgul = true;
    Rapor r("Ended Weighing Report", saat);
    r.setRaporSonuc(RaporSonuc(3, Agirlik(0), liste));
    detayliScript = [&](FakeDetayliView& v, DetayliPresenter& p) {
        p.kopyala();
        EXPECT_EQ(liste->okumalar, 1);
        EXPECT_EQ(v.panoya, 0);
        postalananlariCalistir();
        EXPECT_EQ(v.errors, (std::vector<std::string>{MESGUL}));
        EXPECT_FALSE(p.error());
    };
    DetayliPresenter p(nullptr, r, ALANLAR);
}

// One reader of the list at a time: while a copy, a reprint or the detailed
// print reads it, whatever comes in its wait (a row read that painting queued,
// Copy or Print Ticket pressed) starts no second reader; the cells show again
// once the work is over.
TEST_F(Detayli, TheListHasOneReaderWhateverComesDuringAnotherRead)
{
    kur(cokTarti(300));
    yaziciTak();
    enum Is { Kopya, Fis, Yazdir };
    enum Araya { SiradakiOkuma, KopyaTusu, FisTusu };
    const std::filesystem::path yol = root.path() / "data/veritabani.dat";
    for (Is is : {Kopya, Fis, Yazdir}) {
        for (Araya araya : {SiradakiOkuma, KopyaTusu, FisTusu}) {
            SCOPED_TRACE(std::to_string(is) + " " + std::to_string(araya));
            postalar.clear();
            yazici->fisler.clear();
            yazici->detaylar.clear();
            yazdirMesajlari.clear();
            const Rapor r = bitmisRapor();
            std::optional<DosyaKilidi> ozel;
            detayliScript = [&](FakeDetayliView& v, DetayliPresenter& p) {
                EXPECT_EQ(v.boyanan(0, 0), "1");
                ozel.emplace(yol, DosyaKilidi::OzelKilit);
                if (araya == SiradakiOkuma) {
                    EXPECT_EQ(v.boyanan(299, 0), "");
                }
                v.secili = {250};
                int girdi = 0;
                // Inside the work's wait, then the other program lets go.
                auto arada = [&] {
                    if (girdi++)
                        return;
                    if (araya == SiradakiOkuma)
                        postalananlariCalistir();
                    else if (araya == KopyaTusu)
                        p.kopyala();
                    else
                        p.tekrarFisYazdir();
                    ozel.reset();
                };
                v.onWait = [&](const std::function<void()>&) { arada(); };
                yazdirirken = [&](const std::string& m) {
                    if (m == "Printing report. Please wait ...")
                        arada();
                };
                if (is == Kopya)
                    p.kopyala();
                else if (is == Fis)
                    p.tekrarFisYazdir();
                else
                    p.yazdir();
                const std::vector<std::string> bekleme =
                    is == Kopya ? std::vector<std::string>{"Copying. Please wait..."}
                                : is == Fis ? std::vector<std::string>{"Please wait..."} : std::vector<std::string>{};
                EXPECT_EQ(girdi, 1);
                EXPECT_EQ(v.waits, bekleme);
                EXPECT_EQ(v.panoya, is == Kopya ? 1 : 0);
                if (is == Kopya && v.kopya) {
                    EXPECT_EQ(satirSayisi(*v.kopya), 300u);
                }
                std::vector<std::int64_t> basilan;
                for (const auto& f : yazici->fisler)
                    basilan.push_back(f.id);
                EXPECT_EQ(basilan, (is == Fis ? std::vector<std::int64_t>{251} : std::vector<std::int64_t>{}));
                ASSERT_EQ(yazici->detaylar.size(), is == Yazdir ? 1u : 0u);
                if (is == Yazdir) {
                    EXPECT_EQ(yazici->detaylar[0].second.size(), 300u);
                }
                EXPECT_TRUE(v.errors.empty());
                EXPECT_FALSE(v.gosterme);
                EXPECT_EQ(v.boyanan(299, 0), "300");
                postalananlariCalistir();
                EXPECT_EQ(v.waits, bekleme);
            };
            DetayliPresenter p(nullptr, r, ALANLAR);
            yazdirirken = nullptr;
            detayliViews.clear();
        }
    }
}

// Another value chosen while a copy still reads the shown one: the copy's
// list keeps its connection until the copy has read every row.
TEST_F(Detayli, AValueChosenDuringACopyLeavesTheCopysListReading)
{
    kur(cokTarti(300, 1));
    const Rapor r = firmaRaporu({"F0", "F0"});
    std::optional<DosyaKilidi> ozel;
    detayliScript = [&](FakeDetayliView& v, DetayliPresenter& p) {
        EXPECT_EQ(v.boyanan(0, 0), "1");
        ozel.emplace(root.path() / "data/veritabani.dat", DosyaKilidi::OzelKilit);
        v.onWait = [&](const std::function<void()>&) {
            p.cokluParametreDegisti(0, 1);
            ozel.reset();
        };
        p.kopyala();
        EXPECT_EQ(v.panoya, 1);
        ASSERT_TRUE(v.kopya);
        EXPECT_EQ(satirSayisi(*v.kopya), 300u);
        EXPECT_TRUE(v.errors.empty());
        EXPECT_EQ(v.boyanan(299, 0), "300");  // the second value's rows
    };
    DetayliPresenter p(nullptr, r, ALANLAR);
}

}  // namespace
}  // namespace zozere::test::quenbar
