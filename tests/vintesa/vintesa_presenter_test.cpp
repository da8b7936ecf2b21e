/*
 * Tests VintesaPresenter through the VintesaTest fixture, using fake main and login views and the
 * fake indicator families AileA and AileB. Each test installs data with kurulumYap and arranges a
 * login with girisYapacak. It then calls calistir, whose callback gets the running presenter and
 * whose return value is the program's exit status. The views record what the presenter shows:
 * errors, indicator records and the seven-cell displays. Tests read those records under the view's
 * mutex or through its copy methods, because indicator and batch threads also write them. The
 * cases cover start-up refusals, login, display text, callbacks, missed-weighing storage while
 * another SQLite connection holds the file, indicator search and command timing.
 */
#include "vintesa/presenter/vintesa_presenter.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "model/database.h"
#include "model/fisbaslik.h"
#include "model/zozereexception.h"
#include "vintesa/vintesa_fixture.h"

namespace zozere::vt {
namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- start-up

TEST_F(VintesaTest, StartUpRefusalsComeInOrderAndEndWithStatusOne)
{
    // One refusal case: a trace name, a step that spoils the fresh setup, the single error
    // expected on the main view, and whether the login view is started before the refusal.
    struct Durum {
        const char* ad;
        std::function<void(VintesaTest&)> hazirla;
        std::string mesaj;
        bool girisGosterilir;
    };
    const std::vector<Durum> durumlar = {
        {"bad installation", [](VintesaTest& t) { fs::remove(t.root / "data/fis.dat"); },
         _(VintesaPresenter::KURULUM_HATASI), false},
        {"every operator deleted",
         [](VintesaTest& t) { t.kurulumYap({op("AHMET", "1", true), op("VELI", "2", true)}); },
         _(VintesaPresenter::OPERATOR_YOK), false},
        {"database gone after the check",
         [](VintesaTest& t) {
             // Runs while the login view is shown, so the start-up checks have already passed; the
             // database file is removed only then, and the login that follows is what must fail
             // with the DatabaseException text.
             t.giris->senaryo = [&t](FakeGirisView& v) {
                 fs::remove(t.root / "data/veritabani.dat");
                 v.setSifre("1234");
                 v.presenter->girisYap();
             };
         },
         DatabaseException().what(), true},
    };
    // Each case reinstalls, rebuilds both fake views and calls SetUp again, so that nothing from
    // the previous case is left. hazirla runs after SetUp so that it spoils the fresh
    // installation.
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        kurulumYap({op("DEMO", "1234")});
        ana = std::make_unique<FakeVintesaView>();
        giris = std::make_unique<FakeGirisView>();
        SetUp();
        d.hazirla(*this);
        // Every refusal ends with status 1 and exactly one error. The main view is never started,
        // but it is still stopped.
        EXPECT_EQ(calistir({}), 1);
        ASSERT_EQ(ana->hatalar.size(), 1u);
        EXPECT_EQ(ana->hatalar[0], d.mesaj);
        EXPECT_EQ(giris->baslatildi, d.girisGosterilir);
        EXPECT_FALSE(ana->baslatildi);
        EXPECT_TRUE(ana->durduruldu);
    }
}

// Closing the login presenter counts as a cancel: status 0, no message, and no operator instance
// is set.
TEST_F(VintesaTest, CancelledLoginEndsWithoutMessageAndStatusZero)
{
    kurulumYap({op("DEMO", "1234")});
    giris->senaryo = [](FakeGirisView& v) { v.presenter->close(); };
    EXPECT_EQ(calistir({}), 0);
    EXPECT_TRUE(giris->baslatildi);
    EXPECT_TRUE(giris->durduruldu);
    EXPECT_TRUE(ana->hatalar.empty());
    EXPECT_FALSE(ana->baslatildi);
    EXPECT_FALSE(KOperator::getInstance());
}

// The values are copied out inside the callback, while the presenter is still loaded, and checked
// after calistir returns.
TEST_F(VintesaTest, LoadFillsTheStateAndInstallsTheSharedObjects)
{
    kurulumYap({op("DEMO", "1234")});
    auto a = std::make_shared<AileA>();
    girisYapacak({a});
    int bulunanPlaka = 0;
    std::size_t kodSayisi = 0;
    int fisNo = 0;
    EXPECT_EQ(calistir([&](VintesaPresenter& p) {
                  bulunanPlaka = static_cast<int>(p.plakalar.size());
                  // Counts the entries of the first code list; an empty kodlar gives 0 instead of
                  // indexing past the end.
                  kodSayisi = p.kodlar.empty() ? 0 : p.kodlar[0].size();
                  // value_or(0) turns a missing number into a failed comparison with 7 instead of
                  // an exception.
                  fisNo = p.databaseBilgi.siradakiFisNo().value_or(0);
                  EXPECT_EQ(p.indikatorler.size(), 1u);
                  EXPECT_EQ(p.aktifIndikatorIndex.load(), 0);
                  EXPECT_TRUE(a->aktif());
                  // Sorted by collation: 06 before 34.
                  ASSERT_EQ(p.plakalar.size(), 2u);
                  EXPECT_EQ(p.plakalar[0].str(), "06 AB 123");
                  p.close();
              }),
              0);
    EXPECT_EQ(bulunanPlaka, 2);
    EXPECT_EQ(kodSayisi, 2u);
    EXPECT_EQ(fisNo, 7);
    // The logged-in operator, the FisBaslik instance and the TAKSIMAT value stay installed after
    // the program ends.
    ASSERT_TRUE(KOperator::getInstance());
    EXPECT_EQ(KOperator::getInstance()->ad(), std::optional<std::string>("DEMO"));
    ASSERT_TRUE(FisBaslik::getInstance());
    ASSERT_TRUE(util::TAKSIMAT());
    EXPECT_EQ(util::TAKSIMAT()->str(), "1 kg");
    ASSERT_EQ(ana->eklenenler.size(), 1u);
    // The fake is not set to be found, so its one record is added in bulunamadi mode with the text
    // "<str> not found".
    EXPECT_EQ(ana->eklenenler[0].aciklama, a->str() + " not found");
    EXPECT_EQ(ana->eklenenler[0].mod, IndikatorModu::bulunamadi);
    EXPECT_EQ(ana->aktifler, std::vector<int>{0});
    EXPECT_TRUE(ana->durduruldu);
    // By the time calistir returns, the indicator's thread has been stopped.
    EXPECT_FALSE(a->running());
}

// pencereY gives one sixth of its argument, using integer division: 300/6 is 50, 305/6 is 50.83,
// which truncates to 50, and 0 gives 0.
TEST(VintesaPencere, IsPlacedAtOneSixthOfTheCentredY)
{
    EXPECT_EQ(VintesaPresenter::pencereY(300), 50);
    EXPECT_EQ(VintesaPresenter::pencereY(305), 50);
    EXPECT_EQ(VintesaPresenter::pencereY(0), 0);
}

// ---------------------------------------------------------------- login

TEST_F(VintesaTest, LoginLooksUpTheNormalisedNameAndChecksThePassword)
{
    // hata is the one error the login view must show; when it is empty the login must succeed.
    struct Durum {
        const char* ad;
        std::vector<KOperator> operatorler;
        std::string yazilanAd;
        std::string sifre;
        std::string hata;  // empty: logs in
    };
    const std::vector<Durum> durumlar = {
        {"exact name", {op("AHMET", "a1"), op("VELI", "v1")}, "AHMET", "a1", ""},
        {"lower case with blanks", {op("AHMET", "a1"), op("VELI", "v1")}, "  ahmet ", "a1", ""},
        {"unknown name, normalised in the message", {op("AHMET", "a1"), op("VELI", "v1")}, " mehmet",
         "a1", "There is not any operator with the name MEHMET."},
        {"deleted operator", {op("AHMET", "a1", true), op("VELI", "v1")}, "AHMET", "a1",
         "There is not any operator with the name AHMET."},
        {"wrong password", {op("AHMET", "a1"), op("VELI", "v1")}, "AHMET", "A1", "Wrong password."},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // kurulumYap installs the whole list, deleted operators included. The map given to the
        // presenter holds only the live operators, keyed by name, so a deleted name is reported
        // like an unknown one.
        kurulumYap(d.operatorler);
        // Clears the operator singleton so that a previous case's successful login cannot satisfy
        // getInstance here.
        KOperator::setInstance(std::nullopt);
        std::map<std::string, KOperator> harita;
        for (const KOperator& o : d.operatorler)
            if (!*o.silindi())
                harita.emplace(*o.ad(), o);
        giris = std::make_unique<FakeGirisView>();
        SetUp();
        // Types the name and password and tries once. A failed login leaves the view open, so the
        // scenario closes it to let the presenter return.
        giris->senaryo = [&](FakeGirisView& v) {
            v.setAd(d.yazilanAd);
            v.setSifre(d.sifre);
            v.presenter->girisYap();
            if (!v.durduruldu)
                v.presenter->close();
        };
        // Constructing the presenter shows the fake view, which runs the scenario, so result() and
        // the view's errors are final once the constructor returns.
        OperatorGirisPresenter g(harita);
        if (d.hata.empty()) {
            EXPECT_TRUE(g.result());
            EXPECT_TRUE(giris->hatalar.empty());
            ASSERT_TRUE(KOperator::getInstance());
            // Both "AHMET" and "  ahmet " log in as AHMET: the typed name is trimmed and
            // upper-cased before the lookup, and the error message shows that form too (" mehmet"
            // becomes MEHMET).
            EXPECT_EQ(KOperator::getInstance()->ad(), std::optional<std::string>("AHMET"));
        } else {
            EXPECT_FALSE(g.result());
            EXPECT_EQ(giris->hatalar, std::vector<std::string>{d.hata});
            EXPECT_FALSE(KOperator::getInstance());
        }
    }
}

TEST_F(VintesaTest, LoginListsLiveOperatorsSortedAndPreselectsALoneOne)
{
    kurulumYap({op("ZEKI", "1"), op("ALI", "2", true), op("CEMAL", "3")});
    giris->senaryo = [](FakeGirisView& v) { v.presenter->close(); };
    calistir({});
    // ALI is deleted, so only the live names are listed, sorted. With two names listed, neither
    // the name nor the password is filled in beforehand.
    EXPECT_EQ(giris->adlar, (std::vector<std::string>{"CEMAL", "ZEKI"}));
    EXPECT_EQ(giris->ilkAd, "");
    EXPECT_EQ(giris->ilkSifre, "");

    // With one live operator left, ZEKI is preselected, and logging in with ZEKI's password "1"
    // reaches the main view.
    kurulumYap({op("ZEKI", "1"), op("ALI", "2", true)});
    giris = std::make_unique<FakeGirisView>();
    SetUp();
    auto a = std::make_shared<AileA>();
    girisYapacak({a}, true, "1");
    EXPECT_EQ(calistir([](VintesaPresenter& p) { p.close(); }), 0);
    EXPECT_EQ(giris->adlar, std::vector<std::string>{"ZEKI"});
    EXPECT_EQ(giris->ilkAd, "ZEKI");
    EXPECT_TRUE(ana->baslatildi);
}

// ---------------------------------------------------------------- display text

TEST(VintesaGosterge, SevenCellTextFollowsTheWeightRules)
{
    // One display case: the weight text, or none for no weight; the over-range and under-range
    // flags; and the expected seven-cell text and unit.
    struct Durum {
        std::optional<const char*> agirlik;
        bool yukari, asagi;
        const char* deger;
        const char* birim;
    };
    // The decimal point takes no cell of its own. "1234.5" fills seven cells and shows as eight
    // characters, and a minus sign sits in the first cell with the digits right-aligned, as in "-
    // 5". With either range flag set, a fixed pattern fills the cells and the unit is blank. No
    // weight gives seven blanks.
    const Durum durumlar[] = {
        {"0 kg", false, false, "      0", "kg"},        {"-5 kg", false, false, "-     5", "kg"},
        {"1234.5 kg", false, false, "  1234.5", "kg"},  {"12.340 t", false, false, "  12.340", "t"},
        {"-150 kg", false, false, "-   150", "kg"},     {"-1.25 kg", false, false, "-   1.25", "kg"},
        {"800 kg", true, false, "SUUUUUG", ""},
        {"800 kg", false, true, "TYYYYYV", ""},         {std::nullopt, false, false, "       ", ""},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.deger);
        std::optional<Agirlik> a;
        if (d.agirlik)
            a = Agirlik::make(std::nullopt, std::nullopt, std::nullopt, *d.agirlik);
        // The fifth and sixth arguments are the range flags under test. The three true flags
        // before them are what the net, zero and stability signs must mirror.
        IndikatorStatus s(nullptr, true, true, true, d.yukari, d.asagi, a, std::nullopt, true);
        Gosterge g = VintesaPresenter::gostergeHesapla(s);
        EXPECT_EQ(g.agirlik, d.deger);
        EXPECT_EQ(g.birim, d.birim);
        // The signs stay lit only while neither range flag is set.
        const bool isaretler = !d.yukari && !d.asagi;
        EXPECT_EQ(g.net, isaretler);
        EXPECT_EQ(g.zero, isaretler);
        EXPECT_EQ(g.stability, isaretler);
        EXPECT_TRUE(g.testModu);
        EXPECT_FALSE(g.yesil);
    }
}

// A number text that needs more than the seven cells is shown as over range,
// its signs and unit off, so that the operator never sees a cut weight.
TEST(VintesaGosterge, AWeightTheSevenCellsCannotShowIsOverRange)
{
    // As a driver reports them: scaled value and number of decimals. A weight
    // is never below -999999 in scaled units nor has more than five decimals,
    // so the minus side always fits.
    const struct {
        // A weight as a driver reports it: the scaled integer, its number of decimals, and the
        // text expected on the seven cells.
        long long deger;
        int nokta;
        const char* gosterilen;
    } durumlar[] = {
        {9999999, 0, "9999999"},   {10000000, 0, "SUUUUUG"}, {-999999, 0, "-999999"},
        {9999999, 2, "99999.99"},  {10000000, 2, "SUUUUUG"}, {-999999, 2, "-9999.99"},
        {9999999, 5, "99.99999"},  {10000000, 5, "SUUUUUG"}, {-999999, 5, "-9.99999"},
        {5, 5, " 0.00005"},        {-5, 5, "-0.00005"},      {12345678, 0, "SUUUUUG"},
    };
    for (const auto& d : durumlar) {
        const Agirlik a = Agirlik::withoutDivision(d.deger, "kg", d.nokta);
        SCOPED_TRACE(a.str());
        // gostergeyeSigar must agree with the text: it is false exactly when the over-range
        // pattern is expected.
        const bool sigar = std::string(d.gosterilen) != "SUUUUUG";
        EXPECT_EQ(VintesaPresenter::gostergeyeSigar(a), sigar);
        IndikatorStatus s(nullptr, true, true, true, false, false, a, true, true);
        Gosterge g = VintesaPresenter::gostergeHesapla(s);
        EXPECT_EQ(g.agirlik, d.gosterilen);
        EXPECT_EQ(g.birim, sigar ? "kg" : "") << "unit";
        // When the weight is over range, the unit and all three signs are off, even though the
        // status sets them.
        EXPECT_EQ(g.net || g.zero || g.stability, sigar) << "signs";
        EXPECT_TRUE(g.testModu);
    }
}

// ---------------------------------------------------------------- callbacks

class Dinleyici : public TartiDinleyici {
public:
    // Counts the listener calls: yapilabilir when the active indicator may be weighed, yapilamaz
    // otherwise, with sonEsit keeping the last flag. The members are atomic because the presenter
    // can call them from threads other than the test's.
    void onTartiYapilabilir(const IndikatorStatus&) override { ++yapilabilir; }
    void onTartiYapilamaz(bool esit) override
    {
        ++yapilamaz;
        sonEsit = esit;
    }
    std::atomic<int> yapilabilir{0};
    std::atomic<int> yapilamaz{0};
    std::atomic<bool> sonEsit{false};
};

// A display equal to a default Gosterge is how a reset display appears in the view's records.
bool bos(const Gosterge& g) { return g == Gosterge{}; }

TEST_F(VintesaTest, CallbacksSetTheRecordAndResetTheActiveDisplay)
{
    // cb points to the callback under test; surekliAra is the search-always setting given at
    // login; aktif chooses b, which is made active at index 1, over a at index 0; mod is the
    // record expected, or none; sifirlanir says whether the active display is reset.
    struct Durum {
        const char* ad;
        void (VintesaPresenter::*cb)(Indikator&);
        bool surekliAra;
        bool aktif;
        std::optional<IndikatorModu> mod;  // none: the record is left as it is
        const char* metin;                 // "%s" is the indicator's text
        bool sifirlanir;
    };
    const std::vector<Durum> durumlar = {
        {"searching, active", &VintesaPresenter::onIndikatorAraniyor, true, true, IndikatorModu::ariyor,
         "Searching %s", true},
        {"searching, other", &VintesaPresenter::onIndikatorAraniyor, false, false, IndikatorModu::ariyor,
         "Searching %s", false},
        {"found", &VintesaPresenter::onIndikatorBulundu, true, true, IndikatorModu::calisiyor, "%s", false},
        {"not found, search-always off, active", &VintesaPresenter::onIndikatorBulunamadi, false, true,
         IndikatorModu::bulunamadi, "%s not found", true},
        {"not found, search-always off, other", &VintesaPresenter::onIndikatorBulunamadi, false, false,
         IndikatorModu::bulunamadi, "%s not found", false},
        {"not found, search-always on", &VintesaPresenter::onIndikatorBulunamadi, true, true, std::nullopt, "",
         false},
        {"lost, search-always on, active", &VintesaPresenter::onIndikatorBaglantisiKoptu, true, true,
         IndikatorModu::ariyor, "Searching %s", true},
        {"lost, search-always off, active", &VintesaPresenter::onIndikatorBaglantisiKoptu, false, true,
         IndikatorModu::bulunamadi, "%s not found", true},
        {"lost, other", &VintesaPresenter::onIndikatorBaglantisiKoptu, true, false, std::nullopt, "", false},
        {"stopped, active", &VintesaPresenter::onIndikatorBaglantisiDurdu, true, true, IndikatorModu::bulunamadi,
         "%s not found", true},
        {"stopped, other", &VintesaPresenter::onIndikatorBaglantisiDurdu, false, false,
         IndikatorModu::bulunamadi, "%s not found", false},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        kurulumYap({op("DEMO", "1234")});
        ana = std::make_unique<FakeVintesaView>();
        giris = std::make_unique<FakeGirisView>();
        SetUp();
        auto a = std::make_shared<AileA>();
        auto b = std::make_shared<AileB>();
        b->setTakmaIsim("KANTAR");
        girisYapacak({a, b}, d.surekliAra);
        auto dinleyici = std::make_shared<Dinleyici>();
        calistir([&](VintesaPresenter& p) {
            // Stops the real indicator threads so that only the test calls the callbacks.
            p.indikatorBaglantilariniDurdur();  // the test plays the indicator threads
            // b becomes active before the records are cleared and before the listener is set, so
            // the reset done by setAktifIndikator is not counted.
            p.setAktifIndikator(1);
            ana->temizle();
            p.setAktifIndikatorListener(dinleyici);
            // The static_cast gives both branches the same type; a and b are different families.
            Indikator& ind = d.aktif ? static_cast<Indikator&>(*b) : *a;
            const int i = d.aktif ? 1 : 0;
            (p.*d.cb)(ind);
            auto cagrilar = ana->indikatorKopya();
            if (d.mod) {
                ASSERT_EQ(cagrilar.size(), 1u);
                EXPECT_EQ(cagrilar[0].i, i);
                EXPECT_EQ(cagrilar[0].mod, *d.mod);
                // For the found case the expected text is calisiyorText, which may differ from
                // str(); every other record is the metin template filled with the indicator's
                // str().
                const std::string beklenen = std::string(d.metin) == "%s" && d.mod == IndikatorModu::calisiyor
                                                 ? VintesaPresenter::calisiyorText(ind)
                                                 : format(d.metin, ind.str());
                EXPECT_EQ(cagrilar[0].aciklama, beklenen);
            } else {
                EXPECT_TRUE(cagrilar.empty());
            }
            auto gostergeler = ana->gostergeKopya();
            // A reset writes one default display at index 1 and tells the listener, with esit
            // false, that weighing is not possible. When there is no reset, neither the view nor
            // the listener is called.
            if (d.sifirlanir) {
                ASSERT_EQ(gostergeler.size(), 1u);
                EXPECT_EQ(gostergeler[0].first, 1);
                EXPECT_TRUE(bos(gostergeler[0].second));
                EXPECT_GE(dinleyici->yapilamaz.load(), 1);
                EXPECT_FALSE(dinleyici->sonEsit.load());
            } else {
                EXPECT_TRUE(gostergeler.empty());
                EXPECT_EQ(dinleyici->yapilamaz.load(), 0);
            }
            p.close();
        });
    }
}

// With no nickname, the running text is str(); a nickname replaces it, and the searching and
// not-found texts are built around the nickname.
TEST_F(VintesaTest, WorkingTextIsTheNicknameOrPortAndText)
{
    AileA a;
    EXPECT_EQ(VintesaPresenter::calisiyorText(a), a.str());  // no port held
    a.setTakmaIsim("KANTAR 1");
    EXPECT_EQ(VintesaPresenter::calisiyorText(a), "KANTAR 1");
    EXPECT_EQ(VintesaPresenter::araniyorText(a), "Searching KANTAR 1");
    EXPECT_EQ(VintesaPresenter::bulunamadiText(a), "KANTAR 1 not found");
}

TEST_F(VintesaTest, StatusOfTheActiveIndicatorIsShownAndDecidesWhetherItMayBeWeighed)
{
    // aktif chooses a, which is active at index 0 from the load, over b; birinci is an optional
    // first weight; yesil and esit are the expected display colour and listener flag.
    struct Durum {
        const char* ad;
        bool aktif;
        bool yapilabilir;
        std::optional<const char*> birinci;
        const char* agirlik;
        bool yesil;
        bool esit;
    };
    // A weight equal to the first weight is never green and reports esit; 921 against 920 is green
    // again. An over-range weight is not green even though the status allows weighing.
    const std::vector<Durum> durumlar = {
        {"weighable", true, true, std::nullopt, "920 kg", true, false},
        {"not weighable", true, false, std::nullopt, "920 kg", false, false},
        {"equal to the first weight", true, true, "920 kg", "920 kg", false, true},
        {"one more than the first weight", true, true, "920 kg", "921 kg", true, false},
        {"not the active indicator", false, true, std::nullopt, "920 kg", false, false},
        {"a weight the display cannot show", true, true, std::nullopt, "10000000 kg", false, false},
        {"the largest weight the display shows", true, true, std::nullopt, "9999999 kg", true, false},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        kurulumYap({op("DEMO", "1234")});
        ana = std::make_unique<FakeVintesaView>();
        giris = std::make_unique<FakeGirisView>();
        SetUp();
        auto a = std::make_shared<AileA>();
        auto b = std::make_shared<AileB>();
        girisYapacak({a, b});
        auto dinleyici = std::make_shared<Dinleyici>();
        calistir([&](VintesaPresenter& p) {
            p.indikatorBaglantilariniDurdur();
            ana->temizle();
            p.setAktifIndikatorListener(dinleyici);
            if (d.birinci)
                p.setBirinciAgirlik(Agirlik::fromString(*d.birinci));
            Indikator& ind = d.aktif ? static_cast<Indikator&>(*a) : *b;
            IndikatorStatus s(&ind, false, true, false, false, false, Agirlik::fromString(d.agirlik),
                              d.yapilabilir);
            p.onIndikatorStatus(ind, s);
            auto gostergeler = ana->gostergeKopya();
            auto cagrilar = ana->indikatorKopya();
            if (!d.aktif) {
                EXPECT_TRUE(gostergeler.empty());
                EXPECT_TRUE(cagrilar.empty());
                // A status from a non-active indicator changes nothing: no display, no record and
                // no listener call.
                EXPECT_EQ(dinleyici->yapilabilir + dinleyici->yapilamaz, 0);
            } else {
                ASSERT_EQ(gostergeler.size(), 1u);
                EXPECT_EQ(gostergeler[0].second.yesil, d.yesil);
                // The presenter shows the same text that gostergeHesapla gives for the status, and
                // adds the green flag on top of it.
                EXPECT_EQ(gostergeler[0].second.agirlik, VintesaPresenter::gostergeHesapla(s).agirlik);
                // Each status gives exactly one listener call: yapilabilir when the display is
                // green, yapilamaz otherwise.
                EXPECT_EQ(dinleyici->yapilabilir.load(), d.yesil ? 1 : 0);
                EXPECT_EQ(dinleyici->yapilamaz.load(), d.yesil ? 0 : 1);
                EXPECT_EQ(dinleyici->sonEsit.load(), d.esit);
                ASSERT_EQ(cagrilar.size(), 1u);
                EXPECT_EQ(cagrilar[0].mod, IndikatorModu::calisiyor);
            }
            p.close();
        });
    }
}

// Of 1, 1, 5 and -1, only the first call changes anything. The repeat and the out-of-range indices
// are ignored, so the active index stays 1 and a single display reset is recorded.
TEST_F(VintesaTest, ChoosingTheActiveIndicatorMovesTheFlagAndResetsTheDisplay)
{
    kurulumYap({op("DEMO", "1234")});
    auto a = std::make_shared<AileA>();
    auto b = std::make_shared<AileB>();
    girisYapacak({a, b});
    calistir([&](VintesaPresenter& p) {
        p.indikatorBaglantilariniDurdur();
        ana->temizle();
        for (int i : {1, 1, 5, -1})
            p.setAktifIndikator(i);
        EXPECT_EQ(p.aktifIndikatorIndex.load(), 1);
        EXPECT_FALSE(a->aktif());
        EXPECT_TRUE(b->aktif());
        EXPECT_EQ(ana->aktifler, (std::vector<int>{0, 1}));
        auto g = ana->gostergeKopya();
        ASSERT_EQ(g.size(), 1u);
        EXPECT_EQ(g[0].first, 1);
        EXPECT_TRUE(bos(g[0].second));
        p.close();
    });
}

// Reading after reading, the indicator's running text is the one its nickname,
// port and serial number make at that moment.
TEST_F(VintesaTest, TheRunningTextFollowsTheIndicatorBetweenReadings)
{
    kurulumYap({op("DEMO", "1234")});
    auto a = std::make_shared<AileA>();
    girisYapacak({a});
    calistir([&](VintesaPresenter& p) {
        p.indikatorBaglantilariniDurdur();
        p.setAktifIndikator(0);
        // Sends one reading from a and returns the text of the last record shown, or "(none)" if
        // no record was made.
        auto okuma = [&] {
            ana->temizle();
            p.onIndikatorStatus(*a, IndikatorStatus(a.get(), false, true, false, false, false, Agirlik(5), true));
            auto cagrilar = ana->indikatorKopya();
            return cagrilar.empty() ? std::string("(none)") : cagrilar.back().aciklama;
        };
        const std::string ilk = okuma();
        EXPECT_EQ(ilk, VintesaPresenter::calisiyorText(*a));
        EXPECT_EQ(okuma(), ilk);
        // Changing the serial number changes the running text on the next reading. A nickname
        // replaces it, and an empty nickname brings the computed text back.
        a->setSeriNo("SN 42");
        EXPECT_EQ(okuma(), VintesaPresenter::calisiyorText(*a));
        EXPECT_NE(VintesaPresenter::calisiyorText(*a), ilk);
        a->setTakmaIsim("KANTAR");
        EXPECT_EQ(okuma(), "KANTAR");
        a->setTakmaIsim("");
        EXPECT_EQ(okuma(), VintesaPresenter::calisiyorText(*a));
    });
}

// close() is called twice and does its work once. After it, searching, stopped and status
// callbacks leave the view untouched; kapanan proves the callback ran at all.
TEST_F(VintesaTest, ClosingStopsEveryCallbackFromChangingTheScreen)
{
    kurulumYap({op("DEMO", "1234")});
    auto a = std::make_shared<AileA>();
    girisYapacak({a});
    VintesaPresenter* kapanan = nullptr;
    calistir([&](VintesaPresenter& p) {
        p.close();
        p.close();  // runs once
        kapanan = &p;
        ana->temizle();
        p.onIndikatorAraniyor(*a);
        p.onIndikatorBaglantisiDurdu(*a);
        p.onIndikatorStatus(*a, IndikatorStatus(a.get(), false, true, false, false, false, Agirlik(5), true));
        EXPECT_TRUE(ana->indikatorKopya().empty());
        EXPECT_TRUE(ana->gostergeKopya().empty());
    });
    EXPECT_NE(kapanan, nullptr);
    EXPECT_FALSE(a->running());
}

// ---------------------------------------------------------------- missed weighings

TEST_F(VintesaTest, SavedWeighingShowsTheWaitingMessageUntilTheVehicleLeaves)
{
    kurulumYap({op("DEMO", "1234")}, true);
    auto a = std::make_shared<AileA>();
    a->setTakmaIsim("KANTAR");
    girisYapacak({a});
    calistir([&](VintesaPresenter& p) {
        p.indikatorBaglantilariniDurdur();
        auto okuma = [&](const char* w) {
            p.onIndikatorStatus(*a, IndikatorStatus(a.get(), false, true, false, false, false,
                                                    Agirlik::fromString(w), true));
        };
        // After tartiYapildi marks the 500 kg weighing as saved, an 800 kg reading shows the
        // waiting message in mesaj mode with an empty display.
        okuma("500 kg");
        p.tartiYapildi();
        ana->temizle();
        okuma("800 kg");
        auto cagrilar = ana->indikatorKopya();
        ASSERT_EQ(cagrilar.size(), 1u);
        EXPECT_EQ(cagrilar[0].mod, IndikatorModu::mesaj);
        // The short text joins the nickname and the message with " - "; the long text puts them on
        // two lines.
        EXPECT_EQ(cagrilar[0].aciklama, "KANTAR - Waiting for the vehicle to exit the platform");
        EXPECT_EQ(cagrilar[0].uzunAciklama, "KANTAR\nWaiting for the vehicle to exit the platform");
        auto g = ana->gostergeKopya();
        ASSERT_EQ(g.size(), 1u);
        EXPECT_TRUE(bos(g[0].second));

        ana->temizle();
        // A 100 kg reading ends the waiting: the record returns to calisiyor and the weight is
        // shown again.
        okuma("100 kg");
        cagrilar = ana->indikatorKopya();
        ASSERT_EQ(cagrilar.size(), 1u);
        EXPECT_EQ(cagrilar[0].mod, IndikatorModu::calisiyor);
        g = ana->gostergeKopya();
        ASSERT_EQ(g.size(), 1u);
        EXPECT_EQ(g[0].second.agirlik, "    100");
        p.close();
    });
}

// A store that fails for another reason than a busy file closes the program;
// the batch thread tells it, with no further reading needed.
TEST_F(VintesaTest, SuspicionThatCannotBeStoredTakesTheFatalPath)
{
    // Removing the database file makes the store fail for a reason other than a busy file. The
    // batch thread reports it, so bekle polls for kapaniyor and for the fatal error, which is
    // DatabaseException's text with no later error.
    kurulumYap({op("DEMO", "1234")}, true);
    auto a = std::make_shared<AileA>();
    girisYapacak({a});
    EXPECT_EQ(calistir([&](VintesaPresenter& p) {
                  p.indikatorBaglantilariniDurdur();
                  ana->temizle();
                  fs::remove(root / "data/veritabani.dat");
                  p.onIndikatorStatus(*a, IndikatorStatus(a.get(), false, true, false, false, false,
                                                          Agirlik::fromString("500 kg"), true));
                  EXPECT_TRUE(bekle([&] { return p.kapaniyor.load(); }));
                  EXPECT_TRUE(bekle([&] {
                      std::lock_guard l(ana->m);
                      return !ana->olumculler.empty();
                  }));
                  {
                      std::lock_guard l(ana->m);
                      EXPECT_EQ(ana->olumculler, std::vector<std::string>{DatabaseException().what()});
                      EXPECT_TRUE(ana->sonraHatalar.empty());
                  }
                  // No reading is shown once the program is closing.
                  ana->temizle();
                  p.onIndikatorStatus(*a, IndikatorStatus(a.get(), false, true, false, false, false,
                                                          Agirlik::fromString("600 kg"), true));
                  // Once kapaniyor is set, a reading no longer reaches the display.
                  EXPECT_TRUE(ana->gostergeKopya().empty());
                  // What the view does after the dialog: the close box.
                  p.close();
              }),
              1);
}

// Another program's connection on the same file.
class DigerBaglanti {
public:
    // A second SQLite connection to the same file. On a failed open the handle is still closed
    // before throwing. The 5000 ms busy timeout makes its own statements wait for the presenter's
    // locks instead of failing at once.
    explicit DigerBaglanti(const fs::path& dosya)
    {
        if (sqlite3_open_v2(dosya.c_str(), &h_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(h_);
            throw std::runtime_error("cannot open " + dosya.string());
        }
        sqlite3_busy_timeout(h_, 5000);
    }
    ~DigerBaglanti() { sqlite3_close(h_); }
    DigerBaglanti(const DigerBaglanti&) = delete;
    DigerBaglanti& operator=(const DigerBaglanti&) = delete;
    // Runs SQL without reading rows and throws with SQLite's message on any failure.
    void calistir(const char* sql)
    {
        if (sqlite3_exec(h_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sql) + ": " + sqlite3_errmsg(h_));
    }
    std::string deger(const char* sql)
    {
        std::string sonuc = "<none>";
        // The callback runs once per row and overwrites the result, so the last row wins. Having
        // no captures, the lambda converts to the plain function pointer sqlite3_exec takes.
        auto cb = [](void* o, int n, char** v, char**) {
            if (n > 0)
                *static_cast<std::string*>(o) = v[0] ? v[0] : "NULL";
            return 0;
        };
        if (sqlite3_exec(h_, sql, cb, &sonuc, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sql) + ": " + sqlite3_errmsg(h_));
        return sonuc;
    }

private:
    sqlite3* h_ = nullptr;
};

using Saat = std::chrono::steady_clock;

// The scene of a held file: another program keeps BEGIN EXCLUSIVE for 8 s
// while the platform reads 1500, 3000, 5200 and 2000 kg a second apart. Each
// reading is on the display before the next one comes, all while the file is
// still held; the record stored afterwards has the spell's highest weight.
TEST_F(VintesaTest, AHeldDatabaseFileDelaysNoReadingAndLosesNoHighestWeight)
{
    // The exclusive transaction keeps the presenter from writing until the ROLLBACK at 8 s.
    kurulumYap({op("DEMO", "1234")}, true);
    auto a = std::make_shared<AileA>();
    girisYapacak({a});
    calistir([&](VintesaPresenter& p) {
        p.indikatorBaglantilariniDurdur();
        ana->temizle();
        DigerBaglanti diger(root / "data/veritabani.dat");
        diger.calistir("BEGIN EXCLUSIVE");
        const auto kilitBasi = Saat::now();
        std::thread indikatorThread([&] {
            int n = 0;
            for (const char* w : {"1500 kg", "3000 kg", "5200 kg", "2000 kg"}) {
                SCOPED_TRACE(w);
                // n++ places the four readings at 0, 1, 2 and 3 s after the lock was taken.
                std::this_thread::sleep_until(kilitBasi + std::chrono::seconds(n++));
                IndikatorStatus s(a.get(), false, true, false, false, false, Agirlik::fromString(w), true);
                const auto bas = Saat::now();
                p.onIndikatorStatus(*a, s);
                // Each callback must return within 500 ms and leave its own reading on the
                // display.
                EXPECT_LT(Saat::now() - bas, std::chrono::milliseconds(500)) << "the callback waited";
                auto g = ana->gostergeKopya();
                ASSERT_FALSE(g.empty());
                EXPECT_EQ(g.back().second.agirlik, VintesaPresenter::gostergeHesapla(s).agirlik);
            }
        });
        indikatorThread.join();
        // All four readings must come before 3.5 s, well inside the 8 s hold.
        EXPECT_LT(Saat::now() - kilitBasi, std::chrono::milliseconds(3500)) << "every reading came while held";
        // While the file is held, the first suspect keeps the highest weight seen, 5200 kg, and
        // stays the one record waiting to be stored.
        ASSERT_NE(p.tartiKacirma->supheli(0), nullptr);
        EXPECT_EQ(p.tartiKacirma->kopya(p.tartiKacirma->supheli(0)).gozlenenMaxAgirlik(),
                  Agirlik::fromString("5200 kg"));
        EXPECT_EQ(p.tartiKacirma->saklanacakSayisi(), 1u) << "not stored while the file is held";
        std::this_thread::sleep_until(kilitBasi + std::chrono::seconds(8));
        diger.calistir("ROLLBACK");
        // After the ROLLBACK, the waiting record must be stored. The count, the largest durum and
        // the largest weight are joined into one string for a single comparison: one row, 1, 5200.
        EXPECT_TRUE(bekle([&] { return p.tartiKacirma->saklanacakSayisi() == 0; }));
        EXPECT_EQ(diger.deger("SELECT count(*) || '/' || max(durum) || '/' || max(gozlenen_max_agirlik) "
                              "FROM tarti_kacirma"),
                  "1/1/5200");
        std::lock_guard l(ana->m);
        EXPECT_TRUE(ana->olumculler.empty());
        EXPECT_TRUE(ana->sonraHatalar.empty()) << "the spell ended within the second try";
        EXPECT_FALSE(p.kapaniyor.load());
    });
}

// Another program commits every 20 ms while two vehicles cross the platform,
// one reading every 10 ms: no callback waits for the file, and both records
// are stored with their highest weights.
TEST_F(VintesaTest, AnotherProgramCommittingOftenDelaysNoReading)
{
    // The writer holds the write lock for 15 ms of every 20 ms. Readings come every 10 ms, so most
    // of them arrive while the file is held.
    kurulumYap({op("DEMO", "1234")}, true);
    auto a = std::make_shared<AileA>();
    girisYapacak({a});
    calistir([&](VintesaPresenter& p) {
        p.indikatorBaglantilariniDurdur();
        const fs::path dosya = root / "data/veritabani.dat";
        std::atomic<bool> dur{false};
        std::atomic<int> commitler{0};
        std::thread yazici([&] {
            DigerBaglanti diger(dosya);
            while (!dur) {
                diger.calistir("BEGIN IMMEDIATE");
                diger.calistir("UPDATE database_bilgi SET siradaki_fis_no = siradaki_fis_no + 1");
                std::this_thread::sleep_for(std::chrono::milliseconds(15));
                diger.calistir("COMMIT");
                ++commitler;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        Saat::duration enUzun{};
        int okumalar = 0;
        std::thread indikatorThread([&] {
            auto oku = [&](long long kg) {
                IndikatorStatus s(a.get(), false, true, false, false, false, Agirlik(kg), true);
                const auto bas = Saat::now();
                p.onIndikatorStatus(*a, s);
                // enUzun and okumalar are written only by this thread and read after join.
                enUzun = std::max(enUzun, Saat::now() - bas);
                ++okumalar;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            };
            for (int arac = 0; arac < 2; ++arac) {
                const auto gelis = Saat::now();
                // The first vehicle climbs from 500 to 8000 kg in 100 kg steps (76 readings), the
                // second to 9000 kg (86 readings); ten zero readings follow each.
                for (long long kg = 500; kg <= 8000 + 1000 * arac; kg += 100)
                    oku(kg);
                for (int n = 0; n < 10; ++n)
                    oku(0);
                // Records are told apart by operator and second.
                std::this_thread::sleep_until(gelis + std::chrono::milliseconds(1100));
            }
        });
        indikatorThread.join();
        // No callback may take 20 ms, one writer cycle, so none waited for the file.
        EXPECT_LT(enUzun, std::chrono::milliseconds(20))
            << "a callback waited " << std::chrono::duration<double, std::milli>(enUzun).count() << " ms, "
            << okumalar << " readings";
        EXPECT_TRUE(bekle([&] { return p.tartiKacirma->saklanacakSayisi() == 0; }));
        dur = true;
        yazici.join();
        // More than 50 commits show that the writer really competed during the readings.
        EXPECT_GT(commitler.load(), 50);
        // The test opens its own connection only after close(), which writes what is still
        // pending; the rows are read in id order, one per vehicle.
        p.close();  // writes what is still pending
        DigerBaglanti diger(dosya);
        EXPECT_EQ(diger.deger("SELECT group_concat(durum || '/' || gozlenen_max_agirlik, ' ') FROM "
                              "(SELECT * FROM tarti_kacirma ORDER BY id)"),
                  "1/8000 1/9000");
        std::lock_guard l(ana->m);
        EXPECT_TRUE(ana->olumculler.empty());
    });
}

// ---------------------------------------------------------------- search and commands

TEST_F(VintesaTest, SearchStartsTheFirstOfEachFamilyAndTheChainTheNext)
{
    // Two indicators of each family. Search starts the first of each family only; finding one
    // starts the next of the same family.
    kurulumYap({op("DEMO", "1234")});
    auto a1 = std::make_shared<AileA>();
    auto b1 = std::make_shared<AileB>();
    auto a2 = std::make_shared<AileA>();
    auto b2 = std::make_shared<AileB>();
    girisYapacak({a1, b1, a2, b2}, true);
    calistir([&](VintesaPresenter& p) {
        // indikatorAraniyor is polled until the search has finished starting its threads.
        ASSERT_TRUE(bekle([&] { return !p.indikatorAraniyor.load(); }));
        EXPECT_TRUE(a1->running());
        EXPECT_TRUE(b1->running());
        EXPECT_FALSE(a2->running());
        EXPECT_FALSE(b2->running());
        // The first of family A is found: the next of that family starts, B's stays.
        p.onIndikatorBulundu(*a1);
        EXPECT_TRUE(a2->running());
        EXPECT_FALSE(b2->running());

        // Stop all: nothing runs, and the found-chain is off.
        p.indikatorBaglantilariniDurdur();
        for (Indikator* i : std::initializer_list<Indikator*>{a1.get(), b1.get(), a2.get(), b2.get()})
            EXPECT_FALSE(i->running());
        // After stopping, ara is false, so a later found callback no longer starts the next
        // indicator in the chain.
        EXPECT_FALSE(p.ara.load());
        p.onIndikatorBulundu(*b1);
        EXPECT_FALSE(b2->running());

        // Searching again starts one of each family again.
        p.indikatorAra();
        ASSERT_TRUE(bekle([&] { return !p.indikatorAraniyor.load(); }));
        EXPECT_TRUE(a1->running());
        EXPECT_TRUE(b1->running());
        EXPECT_FALSE(a2->running());
        EXPECT_FALSE(b2->running());
        p.close();
    });
    for (Indikator* i : std::initializer_list<Indikator*>{a1.get(), b1.get(), a2.get(), b2.get()})
        EXPECT_FALSE(i->running());
}

// Three indicators of one family are started one after another through the found chain before one
// of them is lost.
TEST_F(VintesaTest, LostIndicatorKeepsTheFamilyOrder)
{
    kurulumYap({op("DEMO", "1234")});
    auto a1 = std::make_shared<AileA>();
    auto a2 = std::make_shared<AileA>();
    auto a3 = std::make_shared<AileA>();
    girisYapacak({a1, a2, a3}, true);
    calistir([&](VintesaPresenter& p) {
        ASSERT_TRUE(bekle([&] { return !p.indikatorAraniyor.load(); }));
        p.onIndikatorBulundu(*a1);  // a2 starts
        ASSERT_TRUE(a2->running());
        p.onIndikatorBulundu(*a2);  // a3 starts
        ASSERT_TRUE(a3->running());
        // a2 is lost while a1 (before it) is not connected: a3 after it is
        // stopped and a2's own thread is told to end.
        p.onIndikatorBaglantisiKoptu(*a2);
        EXPECT_FALSE(a3->running());
        EXPECT_TRUE(bekle([&] { return !a2->running(); }));
        EXPECT_TRUE(a1->running());
        p.close();
    });
}

// Before the fake is found, a command sends nothing and leaves komutVerilebilir set.
TEST_F(VintesaTest, CommandsAreDroppedUntilTheTimerReArmsThem)
{
    kurulumYap({op("DEMO", "1234")});
    auto a = std::make_shared<AileA>();
    girisYapacak({a}, true);
    calistir([&](VintesaPresenter& p) {
        // Not connected: nothing is sent, nothing is shown.
        p.sifirla();
        EXPECT_EQ(a->sifirlamalar.load(), 0);
        EXPECT_TRUE(p.komutVerilebilir.load());

        // bulunsun lets the fake be found, so its thread connects.
        a->bulunsun = true;
        ASSERT_TRUE(bekle([&] { return a->bagli(); }));
        // Only the first of these three commands is sent: it clears komutVerilebilir, the other
        // two are dropped, and the timer re-arms commands within 1000 ms.
        p.sifirla();
        p.sifirla();
        p.daraAl();
        EXPECT_EQ(a->sifirlamalar.load(), 1);
        EXPECT_EQ(a->daraAlmalar.load(), 0);
        ASSERT_TRUE(bekle([&] { return p.komutVerilebilir.load(); }, 1000));
        p.daraAl();
        EXPECT_EQ(a->daraAlmalar.load(), 1);

        // A refusal is shown, and the command comes back all the same.
        ASSERT_TRUE(bekle([&] { return p.komutVerilebilir.load(); }, 1000));
        // komutReddet makes the fake refuse. The refused command is still sent once, its
        // NotSupportedException text is shown, and commands are re-armed as usual.
        a->komutReddet = true;
        p.daraSil();
        EXPECT_EQ(a->daraSilmeler.load(), 1);
        {
            std::lock_guard l(ana->m);
            EXPECT_EQ(ana->hatalar, std::vector<std::string>{NotSupportedException().what()});
        }
        EXPECT_TRUE(bekle([&] { return p.komutVerilebilir.load(); }, 1000));
        p.close();
    });
}

// Three A indicators and one B are searched for; close() during the search must return only after
// the search has ended and no indicator thread runs.
TEST_F(VintesaTest, ClosingWhileSearchingWaitsForEveryThread)
{
    kurulumYap({op("DEMO", "1234")});
    std::vector<std::shared_ptr<Indikator>> hepsi;
    std::vector<std::shared_ptr<AileA>> alar;
    for (int i = 0; i < 3; ++i) {
        alar.push_back(std::make_shared<AileA>());
        hepsi.push_back(alar.back());
    }
    auto b = std::make_shared<AileB>();
    hepsi.push_back(b);
    girisYapacak(hepsi, true);
    calistir([&](VintesaPresenter& p) {
        p.sifirla();  // nothing connected
        p.close();
        EXPECT_FALSE(p.indikatorAraniyor.load());
        for (auto& a : alar)
            EXPECT_FALSE(a->running());
        EXPECT_FALSE(b->running());
    });
}

// The found fake sends readings from its own thread; the test polls until display 0 shows 100 kg
// in green.
TEST_F(VintesaTest, LiveReadingsFromTheIndicatorThreadReachTheDisplay)
{
    kurulumYap({op("DEMO", "1234")});
    auto a = std::make_shared<AileA>();
    a->bulunsun = true;
    girisYapacak({a}, true);
    calistir([&](VintesaPresenter& p) {
        ASSERT_TRUE(bekle([&] {
            for (const auto& [i, g] : ana->gostergeKopya())
                if (i == 0 && g.agirlik == "    100" && g.yesil)
                    return true;
            return false;
        }));
        p.close();
    });
}

}  // namespace
}  // namespace zozere::vt
