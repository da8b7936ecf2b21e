// The setup wizard's presenter with a fake window: routing, detection, the
// checks on leaving a page and cancelling.
#include <cstdlib>

#include "kur_fixture.h"

namespace zozere::test {
namespace {

using P = KurPresenter;
// The page lookups return this when there is no page in that direction, as going back from page 0
// or from page 5.
constexpr int YOK = IKurView::YOK;

class KurRouting : public KurFixture {
public:
    // Every test here starts with an empty FakeAileler, so searches find only the devices a test
    // adds.
    KurRouting() : aileler({}) {}

    // Next to page 2 with one device to find, selected, then Next again.
    void indikatorSayfasi(FakeKurView& v, std::optional<std::string> taksimat = std::nullopt)
    {
        // Added before Next so the search run on entering page 2 finds it; the caller must be on a
        // page whose Next leads to page 2, and row 0 is then selected.
        aileler.cihazlar->ekle({"A", "SN1", taksimat});
        ASSERT_TRUE(v.ileri());
        ASSERT_EQ(v.sayfa, P::SAYFA2);
        v.secili = {0};
    }

    FakeAileler aileler;
};

// An environment variable set for one scope.
class GeciciOrtam {
public:
    // Keeps any previous value so the destructor can put it back, or unset the variable if there
    // was none.
    GeciciOrtam(const char* ad, const std::string& deger) : ad_(ad)
    {
        if (const char* e = std::getenv(ad))
            eski_ = e;
        ::setenv(ad, deger.c_str(), 1);
    }
    ~GeciciOrtam()
    {
        if (eski_)
            ::setenv(ad_, eski_->c_str(), 1);
        else
            ::unsetenv(ad_);
    }
    // Copying is deleted so the old value is restored exactly once.
    GeciciOrtam(const GeciciOrtam&) = delete;
    GeciciOrtam& operator=(const GeciciOrtam&) = delete;

private:
    // Only the pointer is kept, so the name passed in must outlive the object; a string literal
    // does.
    const char* ad_;
    std::optional<std::string> eski_;
};

// One route through the wizard: sayfalar is the expected order of shown pages and sonSonraki the
// page Next would lead to from the last one.
struct Yol {
    const char* ad;
    // Files put in the data folder (or outside it) before the wizard starts.
    std::function<void(KurRouting&)> hazirla;
    // The user's moves; ends on the last page to be checked.
    std::function<void(KurRouting&, FakeKurView&)> git;
    std::vector<int> sayfalar;
    int sonSonraki;
};

TEST_F(KurRouting, PagesShownInOrderWithTheirLinks)
{
    // Fresh start: welcome, page 1, the indicator search, then pages 3 and 4; Next from 4 would
    // give page 5.
    auto yeniKur = [](KurRouting& t, FakeKurView& v) {
        ASSERT_TRUE(v.ileri());  // 1
        t.indikatorSayfasi(v);
        ASSERT_TRUE(v.ileri());  // 3
        ASSERT_TRUE(v.ileri());  // 4
    };
    // Import route: page 1 answered No, page 7 Yes, a database and its boxes chosen on page 8,
    // page 9 No, then the indicator page.
    auto dbAl = [](KurRouting& t, FakeKurView& v, Sayfa8Secimi secim) {
        ASSERT_TRUE(v.ileri());  // 1
        v.secim1(false);
        ASSERT_TRUE(v.ileri());  // 7
        v.secim7(true);
        ASSERT_TRUE(v.ileri());  // 8
        v.dosya8 = (t.kok / "dis/al.dat").string();
        v.secim8 = secim;
        ASSERT_TRUE(v.ileri());  // 9
        v.secim9(false);
        t.indikatorSayfasi(v);
    };
    // The database imported on page 8, written outside the data folder.
    auto disDb = [](KurRouting& t) { guncelVeritabani(t.kok / "dis/al.dat"); };
    Sayfa8Secimi hepsi;
    // All four boxes off, so the imported database brings neither passwords nor code fields and
    // the route goes on to pages 3 and 4; with every box on, Next from page 2 goes straight to 5.
    Sayfa8Secimi sifresizKodsuz;
    sifresizKodsuz.tartilar = false;
    sifresizKodsuz.yoneticiSifresi = false;
    sifresizKodsuz.kodAlanlar = false;
    sifresizKodsuz.kodAlanDegerleri = false;

    // With no import on pages 7 and 9, page 10's default boxes skip page 2, while turning its
    // second box off leads to page 2; files already in the data folder lead to page 6, and
    // answering No there goes to page 1.
    const std::vector<Yol> yollar = {
        {"new setup", nullptr, yeniKur, {0, 1, 2, 3, 4}, P::SAYFA5},
        {"database with password and code fields", disDb,
         [=](KurRouting& t, FakeKurView& v) { dbAl(t, v, hepsi); }, {0, 1, 7, 8, 9, 2}, P::SAYFA5},
        {"database without password and code fields", disDb,
         [=](KurRouting& t, FakeKurView& v) {
             dbAl(t, v, sifresizKodsuz);
             ASSERT_TRUE(v.ileri());  // 3
             ASSERT_TRUE(v.ileri());  // 4
         },
         {0, 1, 7, 8, 9, 2, 3, 4}, P::SAYFA5},
        {"nothing imported",
         nullptr,
         [](KurRouting& t, FakeKurView& v) {
             ASSERT_TRUE(v.ileri());
             v.secim1(false);
             ASSERT_TRUE(v.ileri());  // 7
             v.secim7(false);
             ASSERT_TRUE(v.ileri());  // 9
             v.secim9(false);
             t.indikatorSayfasi(v);
             ASSERT_TRUE(v.ileri());  // 3
             ASSERT_TRUE(v.ileri());  // 4
         },
         {0, 1, 7, 9, 2, 3, 4}, P::SAYFA5},
        {"options with indicators",
         [](KurRouting& t) { secenekDosyasi(t.kok / "dis/al.ini"); },
         [](KurRouting& t, FakeKurView& v) {
             ASSERT_TRUE(v.ileri());
             v.secim1(false);
             ASSERT_TRUE(v.ileri());  // 7
             v.secim7(false);
             ASSERT_TRUE(v.ileri());  // 9
             ASSERT_TRUE(v.ileri());  // 10
             v.dosya10 = (t.kok / "dis/al.ini").string();
             ASSERT_TRUE(v.ileri());  // 3
             ASSERT_TRUE(v.ileri());  // 4
         },
         {0, 1, 7, 9, 10, 3, 4}, P::SAYFA5},
        {"options without indicators",
         [](KurRouting& t) { secenekDosyasi(t.kok / "dis/al.ini"); },
         [](KurRouting& t, FakeKurView& v) {
             ASSERT_TRUE(v.ileri());
             v.secim1(false);
             ASSERT_TRUE(v.ileri());  // 7
             v.secim7(false);
             ASSERT_TRUE(v.ileri());  // 9
             ASSERT_TRUE(v.ileri());  // 10
             v.secim10(true, false);
             v.dosya10 = (t.kok / "dis/al.ini").string();
             t.indikatorSayfasi(v);
         },
         {0, 1, 7, 9, 10, 2}, P::SAYFA3},
        {"found database taken over",
         [](KurRouting& t) { guncelVeritabani(t.data() / "zozere.dat"); },
         [](KurRouting& t, FakeKurView& v) {
             // A database found in the data folder is offered on page 6; taking it over leads to
             // the indicator page and then straight to 5.
             ASSERT_TRUE(v.ileri());  // 6
             t.indikatorSayfasi(v);
         },
         {0, 6, 2}, P::SAYFA5},
        {"found options taken over",
         [](KurRouting& t) { secenekDosyasi(t.data() / "secenekler.ini"); },
         [](KurRouting&, FakeKurView& v) {
             // Found options skip the indicator page, so page 6 leads to page 3 and Next from
             // there would give 4.
             ASSERT_TRUE(v.ileri());  // 6
             ASSERT_TRUE(v.ileri());  // 3
         },
         {0, 6, 3}, P::SAYFA4},
        {"found installation not taken over",
         [](KurRouting& t) { guncelVeritabani(t.data() / "veritabani.dat"); },
         [](KurRouting&, FakeKurView& v) {
             ASSERT_TRUE(v.ileri());  // 6
             v.secim6(false);
             ASSERT_TRUE(v.ileri());  // 1
         },
         {0, 6, 1}, P::SAYFA2},
    };
    for (const Yol& y : yollar) {
        SCOPED_TRACE(y.ad);
        // Each route gets its own root so detection sees only the files this route prepared.
        TempDir temiz;
        kokDegistir(temiz.path());
        if (y.hazirla)
            y.hazirla(*this);
        auto p = calistir([&](FakeKurView& v) {
            y.git(*this, v);
            // Back walks the same pages in reverse.
            EXPECT_EQ(v.sonrakiSayfa(v.sayfa), y.sonSonraki);
            // Checks each back link from the last page down; every route lists at least three
            // pages, so size() - 1 cannot wrap.
            for (std::size_t i = y.sayfalar.size() - 1; i > 0; --i)
                EXPECT_EQ(v.oncekiSayfa(y.sayfalar[i]), y.sayfalar[i - 1]) << "page " << y.sayfalar[i];
            EXPECT_EQ(v.oncekiSayfa(0), YOK);
            // Cancelling is accepted on the final page of every route; none of them ends on page
            // 5.
            EXPECT_TRUE(v.iptal());
        });
        // The lookups above show no pages: the recorded order equals the route alone.
        EXPECT_EQ(view().gosterilen, y.sayfalar);
        EXPECT_EQ(view().hatalar, std::vector<std::string>{});
        EXPECT_FALSE(p->result());
    }
    // Later tests use the fixture's own root again.
    kokDegistir(root.path());
}

TEST_F(KurRouting, BackFromTheSearchPageAndReturningSearchesAgain)
{
    // After Back to page 1 and Next again the search runs a second time and the list is replaced
    // rather than appended, with the family A row first although the B device was added before it.
    auto p = calistir([&](FakeKurView& v) {
        ASSERT_TRUE(v.ileri());
        indikatorSayfasi(v);
        EXPECT_EQ(v.liste.satirlar().size(), 1u);
        ASSERT_TRUE(v.geri());
        EXPECT_EQ(v.sayfa, P::SAYFA1);
        aileler.cihazlar->ekle({"B", "SN2", std::nullopt});
        aileler.cihazlar->ekle({"A", "SN3", std::nullopt});
        ASSERT_TRUE(v.ileri());
        // A new search: the list holds only what it found, family A first.
        auto rows = v.liste.satirlar();
        ASSERT_EQ(rows.size(), 2u);
        // Column 0 holds the model name and column 2 the serial number.
        EXPECT_EQ(rows[0][0], "FEXA R310");
        EXPECT_EQ(rows[0][2], "SN3");
        EXPECT_EQ(rows[1][0], "Baykon");
        EXPECT_EQ(v.liste.beklemeMesajlari,
                  (std::vector<std::string>{"Searching indicators. Please wait...",
                                            "Searching indicators. Please wait..."}));
        EXPECT_TRUE(v.iptal());
    });
    // Pages 1 and 2 are each shown twice.
    EXPECT_EQ(view().gosterilen, (std::vector<int>{0, 1, 2, 1, 2}));
}

TEST_F(KurRouting, StartShowsTheProgramTitleAndDefaultCodeFields)
{
    // Cancelling at once asks the end-setup question and stops; the view still holds what the
    // presenter sent at start.
    auto p = calistir([](FakeKurView& v) { EXPECT_TRUE(v.iptal()); });
    const std::string prog = ZozereApp::getInstance().programIsmi();
    EXPECT_EQ(programBasligi, prog);
    EXPECT_EQ(view().hosgeldin,
              "Welcome to the " + prog + " Setup Wizard. This wizard will guide you through setup.");
    // Code-field defaults: each name up to 15 characters, 5 rows with these names.
    EXPECT_EQ(view().kodUzunluk, 15);
    EXPECT_EQ(view().kodSatirSayisi, 5);
    EXPECT_EQ(view().kodlar,
              (std::vector<std::string>{"Firm", "Property Type", "Arrival Place", "Departure Place", "Comment"}));
    EXPECT_EQ(view().sorular, std::vector<std::string>{"Are you sure you want to end setup wizard?"});
    EXPECT_TRUE(view().durdu);
}

TEST_F(KurRouting, CancelAskedEverywhereButRefusedDuringASearchAndOnTheLastPage)
{
    auto p = calistir([&](FakeKurView& v) {
        // With the answer No, cancel is refused after asking.
        v.cevap = false;
        EXPECT_FALSE(v.iptal());  // answered No
        ASSERT_TRUE(v.ileri());
        // During the search neither cancel nor leaving the page works.
        // The search is held at its first probe until the checks are done.
        aileler.cihazlar->kilitle();
        v.liste.onWait = [&](const std::function<void()>&) {
            EXPECT_TRUE(v.p.indikatorAraniyor());
            // The answer is Yes from here, so a refusal during the search comes from the search
            // itself; the single entry in sorular at the end shows the question is not even asked.
            v.cevap = true;
            EXPECT_FALSE(v.p.iptalEt(P::SAYFA2));
            EXPECT_FALSE(v.p.sayfaDegistir(P::SAYFA2, true));
            EXPECT_FALSE(v.p.sayfaDegistir(P::SAYFA2, false));
            // Releases the devices so the search can finish and Next completes.
            aileler.cihazlar->ac();
        };
        aileler.cihazlar->ekle({"A", "SN1", std::nullopt});
        ASSERT_TRUE(v.ileri());
        // Cleared so later waits do not run these checks again.
        v.liste.onWait = nullptr;
        v.secili = {0};
        // Pages 2, 3 and 4 in turn, reaching the last page.
        ASSERT_TRUE(v.ileri());
        ASSERT_TRUE(v.ileri());
        ASSERT_TRUE(v.ileri());
        ASSERT_EQ(v.sayfa, P::SAYFA5);
        // On the last page cancel is refused without asking and there is no way back; only Finish
        // remains.
        EXPECT_FALSE(v.iptal());
        EXPECT_EQ(v.oncekiSayfa(P::SAYFA5), YOK);
        EXPECT_TRUE(v.ileri());  // Finish
    });
    EXPECT_TRUE(p->result());
    EXPECT_EQ(view().sorular, std::vector<std::string>{"Are you sure you want to end setup wizard?"});
}

TEST_F(KurRouting, ReadOnlyDataFolderShowsOnlyTheMessage)
{
    fs::create_directories(data());
    std::vector<fs::path> sinanan;
    // The write probe is replaced with one that records each folder and reports it read-only.
    KurPresenter::setYazmaSinamasi([&](const fs::path& k) {
        sinanan.push_back(k);
        return false;
    });
    bool basladi = false;
    auto p = calistir([&](FakeKurView&) { basladi = true; });
    EXPECT_FALSE(p->result());
    EXPECT_FALSE(basladi);
    // Probed once, with the data folder; the script never runs, only the message is shown and the
    // folder stays empty.
    EXPECT_EQ(sinanan, std::vector<fs::path>{data()});
    EXPECT_EQ(view().hatalar,
              std::vector<std::string>{"You do not have write access to the data folder of the software."});
    EXPECT_TRUE(view().durdu);
    EXPECT_EQ(klasorIcerigi(data()), std::vector<std::string>{});
}

TEST_F(KurRouting, MissingDataFolderIsAcceptedWithoutAsking)
{
    bool sinandi = false;
    // The probe records being called and would report read-only; the data folder is not created,
    // so the wizard starts without calling it.
    KurPresenter::setYazmaSinamasi([&](const fs::path&) { return !(sinandi = true); });
    bool basladi = false;
    auto p = calistir([&](FakeKurView& v) {
        basladi = true;
        v.iptal();
    });
    EXPECT_TRUE(basladi);
    EXPECT_FALSE(sinandi);
}

TEST(KurYazma, DefaultProbeCreatesNothingAndSeesAReadOnlyFolder)
{
    TempDir d;
    // The default probe finds a fresh temporary folder writable and leaves no file behind, and
    // reports a missing folder as not writable.
    EXPECT_TRUE(kur::yazilabilir(d.path()));
    EXPECT_EQ(klasorIcerigi(d.path()), std::vector<std::string>{});
    EXPECT_FALSE(kur::yazilabilir(d.path() / "yok"));
}

// --- detection ---

struct Bulunan {
    const char* ad;
    std::function<void(const fs::path& data)> hazirla;
    std::optional<std::string> db;  // file name taken, if any
    // Whether an options file should be detected.
    bool cfg;
    // Whether a ticket format file should be detected.
    bool fis;
};

TEST_F(KurRouting, DetectionTakesTheFirstOfEachNameList)
{
    // Writes INI text whose section header is never closed.
    auto gecersiz = [](const fs::path& f) { writeFile(f, "[genel\nbozuk"); };
    // Databases: only the first name that exists is tried, so a folder named veritabani.dat hides
    // a valid zozere.dat; options files: an invalid one is passed over for the next name; ticket
    // formats: the text form and the current form are accepted, a broken file is not.
    const std::vector<Bulunan> durumlar = {
        {"empty folder", [](const fs::path&) {}, std::nullopt, false, false},
        {"standard database", [](const fs::path& d) { guncelVeritabani(d / "veritabani.dat"); }, "veritabani.dat",
         false, false},
        {"older names, the first that exists",
         [](const fs::path& d) {
             eskiVeritabani(d / "zozere.dat");
             guncelVeritabani(d / "arac_tarti_veritabani.dat");
         },
         "zozere.dat", false, false},
        {"oldest name", [](const fs::path& d) { eskiVeritabani(d / "arac_tarti_veritabani.dat", "1.0.3"); },
         "arac_tarti_veritabani.dat", false, false},
        {"first existing database cannot be opened",
         [](const fs::path& d) {
             fs::create_directories(d / "veritabani.dat");
             guncelVeritabani(d / "zozere.dat");
         },
         std::nullopt, false, false},
        {"invalid options file moves on",
         [&](const fs::path& d) {
             gecersiz(d / "secenekler.ini");
             secenekDosyasi(d / "zozere_secenekler.ini");
         },
         std::nullopt, true, false},
        {"options under the oldest name", [](const fs::path& d) { secenekDosyasi(d / "arac_tarti_secenekler.ini"); },
         std::nullopt, true, false},
        {"only invalid options files",
         [&](const fs::path& d) {
             gecersiz(d / "secenekler.ini");
             gecersiz(d / "arac_tarti_secenekler.ini");
         },
         std::nullopt, false, false},
        {"text-form ticket format",
         [](const fs::path& d) {
             writeFile(d / "fis.dat", readFile(fs::path(ZOZERE_TEST_DATA) / "fuzz/fuzz_fisdat/eski_metin.dat"));
         },
         std::nullopt, false, true},
        {"current ticket format", [](const fs::path& d) { FisFormat().dosyayaKaydet(d / "fis.dat"); }, std::nullopt,
         false, true},
        {"broken ticket format", [](const fs::path& d) { writeFile(d / "fis.dat", "bozuk"); }, std::nullopt, false,
         false},
    };
    for (const Bulunan& b : durumlar) {
        SCOPED_TRACE(b.ad);
        TempDir temiz;
        kokDegistir(temiz.path());
        fs::create_directories(data());
        // Each case gets a fresh root and a created data folder before its files are written.
        b.hazirla(data());
        auto p = calistir([](FakeKurView& v) { v.iptal(); });
        EXPECT_EQ(p->mevcutDbVar(), b.db.has_value());
        // The file name is checked only when one is expected and the presenter reports a path.
        if (b.db && p->mevcutDbYolu()) {
            EXPECT_EQ(p->mevcutDbYolu()->filename().string(), *b.db);
        }
        EXPECT_EQ(p->mevcutCfgVar(), b.cfg);
        EXPECT_EQ(p->mevcutFisFormatVar(), b.fis);
        // Anything detected sends Next from the welcome page to page 6, otherwise to page 1.
        EXPECT_EQ(view().sonrakiSayfa(P::SAYFA0), (b.db || b.cfg || b.fis) ? P::SAYFA6 : P::SAYFA1);
    }
    kokDegistir(root.path());
}

// --- checks on leaving a page ---

TEST_F(KurRouting, PasswordsMustMatchAndMayBeEmpty)
{
    // Different passwords keep the wizard on page 3 with one message; equal ones pass, and so do
    // two empty ones, since the message list ends with a single entry.
    auto p = calistir([&](FakeKurView& v) {
        ASSERT_TRUE(v.ileri());
        indikatorSayfasi(v);
        ASSERT_TRUE(v.ileri());
        v.sifre1 = "abc";
        v.sifre2 = "abd";
        EXPECT_FALSE(v.ileri());
        EXPECT_EQ(v.sayfa, P::SAYFA3);
        v.sifre2 = "abc";
        EXPECT_TRUE(v.ileri());
        ASSERT_TRUE(v.geri());
        v.sifre1 = v.sifre2 = "";
        EXPECT_TRUE(v.ileri());
        v.iptal();
    });
    EXPECT_EQ(view().hatalar, std::vector<std::string>{"You entered two different passwords."});
}

// One attempt to leave page 4: the rows typed, the expected message if refused, and the names kept
// if accepted.
struct KodDurumu {
    std::vector<std::string> satirlar;
    std::optional<std::string> hata;
    std::vector<std::string> kabul;
};

TEST_F(KurRouting, CodeFieldRowsAreCheckedInOrder)
{
    // Row numbers in messages start at 1 and blank rows count as empty; 16 characters exceed the
    // default length of 15; Firm and FIRM are not duplicates; accepted names are trimmed and an
    // empty list is accepted.
    const std::vector<KodDurumu> durumlar = {
        {{"Firm", "", "Place"}, "Code field 2 is not valid: Code field is empty.", {}},
        {{"Firm", "   "}, "Code field 2 is not valid: Code field is empty.", {}},
        {{std::string(16, 'x')}, "Code field 1 is not valid: Code field is too long.", {}},
        {{"Firm", "Place", "Firm"}, "You entered Firm more than once.", {}},
        {{"Firm", "FIRM", "  Place  "}, std::nullopt, {"Firm", "FIRM", "Place"}},
        {{}, std::nullopt, {}},
    };
    auto p = calistir([&](FakeKurView& v) {
        ASSERT_TRUE(v.ileri());
        indikatorSayfasi(v);
        ASSERT_TRUE(v.ileri());
        ASSERT_TRUE(v.ileri());
        ASSERT_EQ(v.sayfa, P::SAYFA4);
        // Leaving page 4 also finishes the setup; only the checks are looked at here.
        for (const KodDurumu& d : durumlar) {
            v.kodlar = d.satirlar;
            // Cleared so each case's messages are compared alone.
            v.hatalar.clear();
            // Called on the presenter directly, repeating the page-4 check for each case.
            bool gecti = v.p.sayfaDegistir(P::SAYFA4, true);
            EXPECT_EQ(gecti, !d.hata);
            if (d.hata) {
                EXPECT_EQ(v.hatalar, std::vector<std::string>{*d.hata});
            } else {
                std::vector<std::string> adlar;
                for (const KodAlan& k : v.p.kodAlanlar())
                    adlar.push_back(k.str());
                EXPECT_EQ(adlar, d.kabul);
            }
        }
        v.iptal();
    });
}

// Divisions reported by the devices found (none for nullopt), the rows selected, the expected
// message, and the division afterwards.
struct BolmeDurumu {
    std::vector<std::optional<std::string>> taksimatlar;
    std::vector<int> secili;
    std::optional<std::string> hata;
    std::string taksimat;
};

TEST_F(KurRouting, DivisionFromTheSelectedIndicators)
{
    // 2 kg with 5 kg gives 2 kg in either order, while 1 kg with 0.5 kg is refused; unselected
    // rows and devices without a division are ignored, and with no division at all, or on refusal,
    // it stays 1 kg.
    const std::vector<BolmeDurumu> durumlar = {
        {{"2 kg", "5 kg"}, {0, 1}, std::nullopt, "2 kg"},
        {{"5 kg", "2 kg"}, {0, 1}, std::nullopt, "2 kg"},
        {{"1 kg", "0.5 kg"}, {0, 1}, "The indicators are not compatible with each other.", "1 kg"},
        {{"10 kg", "0.5 kg"}, {0}, std::nullopt, "10 kg"},
        {{std::nullopt, "20 kg", std::nullopt}, {0, 1, 2}, std::nullopt, "20 kg"},
        {{std::nullopt, std::nullopt}, {0, 1}, std::nullopt, "1 kg"},
        {{"2 kg"}, {}, "Select the indicators that you will use with the software.", "1 kg"},
        {{}, {}, "Select the indicators that you will use with the software.", "1 kg"},
    };
    for (const BolmeDurumu& d : durumlar) {
        SCOPED_TRACE(::testing::PrintToString(d.secili) + " " + d.taksimat);
        auto p = calistir([&](FakeKurView& v) {
            ASSERT_TRUE(v.ileri());
            for (const auto& t : d.taksimatlar)
                aileler.cihazlar->ekle({"A", "S", t});
            ASSERT_TRUE(v.ileri());
            ASSERT_EQ(v.liste.satirlar().size(), d.taksimatlar.size());
            v.secili = d.secili;
            // Next succeeds exactly when no message is expected.
            EXPECT_EQ(v.ileri(), !d.hata);
            EXPECT_EQ(v.hatalar, d.hata ? std::vector<std::string>{*d.hata} : std::vector<std::string>{});
            EXPECT_EQ(v.p.taksimat().str(), d.taksimat);
            if (!d.hata) {
                // On success the indicator options hold one entry per selected row.
                EXPECT_EQ(v.p.indikatorSecenekleri()->indikatorler.size(), d.secili.size());
            }
            v.iptal();
        });
    }
}

TEST_F(KurRouting, ImportedDatabaseDecidesWhichIndicatorsFit)
{
    const fs::path al = root.path() / "dis/al.dat";
    // The database to import has a 0.5 kg division.
    guncelVeritabani(al, "0.5 kg");
    // Of these indicator divisions only 0.2 kg is accepted with that database; 1 kg and 5 g are
    // refused with the import message.
    for (auto [taksimat, hata] : std::vector<std::pair<std::string, std::string>>{
             {"1 kg", "Indicator is not compatible with the database you imported."},
             {"0.2 kg", ""},
             {"5 g", "Indicator is not compatible with the database you imported."}}) {
        SCOPED_TRACE(taksimat);
        TempDir temiz;
        kokDegistir(temiz.path());
        auto p = calistir([&](FakeKurView& v) {
            ASSERT_TRUE(v.ileri());
            v.secim1(false);
            ASSERT_TRUE(v.ileri());
            ASSERT_TRUE(v.ileri());
            // Page 8 takes the 0.5 kg database.
            v.dosya8 = al.string();
            ASSERT_TRUE(v.ileri());
            v.secim9(false);
            indikatorSayfasi(v, taksimat);
            EXPECT_EQ(v.p.sayfaDegistir(P::SAYFA2, true), hata.empty());
            EXPECT_EQ(v.hatalar, hata.empty() ? std::vector<std::string>{} : std::vector<std::string>{hata});
            // The division of a new database is not worked out on this route.
            EXPECT_EQ(v.p.taksimat().str(), "1 kg");
            v.iptal();
        });
    }
    kokDegistir(root.path());
}

TEST_F(KurRouting, DatabaseAndOptionsFilesAreChecked)
{
    // Candidate files outside the data folder: a valid database, plain text, databases with an
    // added trigger or view, a database holding only an unrelated table, a folder, and options
    // files valid, broken or missing keys.
    const fs::path dis = kok / "dis";
    guncelVeritabani(dis / "iyi.dat");
    writeFile(dis / "bozuk.dat", "not a database at all, just text");
    guncelVeritabani(dis / "tetik.dat");
    sqlCalistir(dis / "tetik.dat",
                "CREATE TRIGGER t AFTER INSERT ON plaka BEGIN DELETE FROM koperator; END;");
    guncelVeritabani(dis / "gorunum.dat");
    sqlCalistir(dis / "gorunum.dat", "CREATE VIEW v AS SELECT * FROM plaka;");
    sqlCalistir(dis / "bilgisiz.dat", "CREATE TABLE x (a INT);");
    fs::create_directories(dis / "klasor.dat");
    secenekDosyasi(dis / "iyi.ini");
    writeFile(dis / "bozuk.ini", "[genel\n");
    writeFile(dis / "eksik.ini", "[genel]\ndil = en\n");
    // Kept to show afterwards that checking the trigger file left it unchanged.
    const std::string tetikOnce = readFile(dis / "tetik.dat");
    // The private copy of a chosen database goes to the temporary folder.
    const fs::path gecici = kok / "tmp";
    fs::create_directories(gecici);
    // TMPDIR points at gecici for this test, so the copy can be seen and counted.
    GeciciOrtam tmpdir("TMPDIR", gecici.string());

    auto p = calistir([&](FakeKurView& v) {
        ASSERT_TRUE(v.ileri());
        v.secim1(false);
        ASSERT_TRUE(v.ileri());
        ASSERT_TRUE(v.ileri());
        ASSERT_EQ(v.sayfa, P::SAYFA8);
        for (auto [dosya, hata] : std::vector<std::pair<std::string, std::string>>{
                 {"", "Please select a database file."},
                 {(dis / "yok.dat").string(), "File does not exist: " + (dis / "yok.dat").string()},
                 {(dis / "bozuk.dat").string(), (dis / "bozuk.dat").string() + " is not a valid database file."},
                 {(dis / "tetik.dat").string(), (dis / "tetik.dat").string() + " is not a valid database file."},
                 {(dis / "gorunum.dat").string(), (dis / "gorunum.dat").string() + " is not a valid database file."},
                 {(dis / "bilgisiz.dat").string(), (dis / "bilgisiz.dat").string() + " is not a valid database file."},
                 {(dis / "klasor.dat").string(), (dis / "klasor.dat").string() + " is not a valid database file."},
             }) {
            SCOPED_TRACE(dosya);
            v.dosya8 = dosya;
            v.hatalar.clear();
            EXPECT_FALSE(v.ileri());
            EXPECT_EQ(v.hatalar, std::vector<std::string>{hata});
            EXPECT_EQ(v.sayfa, P::SAYFA8);
            // A refused file leaves no copy behind.
            EXPECT_EQ(klasorIcerigi(gecici), std::vector<std::string>{});
        }
        v.dosya8 = (dis / "iyi.dat").string();
        ASSERT_TRUE(v.ileri());
        // The accepted database leaves exactly one copy.
        EXPECT_EQ(klasorIcerigi(gecici).size(), 1u);
        ASSERT_TRUE(v.ileri());
        ASSERT_EQ(v.sayfa, P::SAYFA10);
        for (auto [dosya, hata] : std::vector<std::pair<std::string, std::string>>{
                 {"", "Please select a program options file."},
                 {(dis / "yok.ini").string(), "File does not exist: " + (dis / "yok.ini").string()},
                 {(dis / "bozuk.ini").string(), (dis / "bozuk.ini").string() + " is not a valid program options file."},
                 {(dis / "eksik.ini").string(), (dis / "eksik.ini").string() + " is not a valid program options file."},
             }) {
            SCOPED_TRACE(dosya);
            v.dosya10 = dosya;
            v.hatalar.clear();
            EXPECT_FALSE(v.ileri());
            EXPECT_EQ(v.hatalar, std::vector<std::string>{hata});
        }
        v.iptal();
    });
    // Destroying the presenter removes the copy; this runs before tmpdir restores TMPDIR at the
    // end of the test.
    p.reset();
    EXPECT_EQ(klasorIcerigi(gecici), std::vector<std::string>{});
    EXPECT_EQ(readFile(dis / "tetik.dat"), tetikOnce);
}

TEST_F(KurRouting, OptionsFileReplacesWhatItsBoxesSay)
{
    secenekDosyasi(kok / "dis/al.ini");
    // The option instances from before the wizard, to see whether each is replaced.
    auto ilkInd = IndikatorSecenekleri::getInstance();
    auto ilkYaz = YaziciSecenekleri::getInstance();
    // Each box on page 10 decides whether its options are taken from the file: printer options are
    // replaced only when yazici is set, indicator options only when indikator is.
    for (auto [yazici, indikator] : std::vector<std::pair<bool, bool>>{{true, true}, {false, true}, {true, false}}) {
        SCOPED_TRACE(std::to_string(yazici) + std::to_string(indikator));
        auto p = calistir([&](FakeKurView& v) {
            ASSERT_TRUE(v.ileri());
            v.secim1(false);
            ASSERT_TRUE(v.ileri());
            v.secim7(false);
            ASSERT_TRUE(v.ileri());
            ASSERT_TRUE(v.ileri());
            v.secim10(yazici, indikator);
            v.dosya10 = (kok / "dis/al.ini").string();
            ASSERT_TRUE(v.ileri());
            EXPECT_EQ(v.p.yaziciSecenekleri() != ilkYaz, yazici);
            EXPECT_EQ(v.p.indikatorSecenekleri() != ilkInd, indikator);
            if (indikator) {
                // The taken indicator options hold the single indicator this file provides.
                EXPECT_EQ(v.p.indikatorSecenekleri()->indikatorler.size(), 1u);
            }
            v.iptal();
        });
    }
}

}  // namespace
}  // namespace zozere::test
