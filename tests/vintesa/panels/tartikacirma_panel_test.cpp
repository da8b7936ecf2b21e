// The missed-weighing control: the step of each reading, the batched writes,
// the waiting message, the saves that delete or change suspicion records, and
// rows that another connection removed.
#include <chrono>
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "panel_fixture.h"

namespace zozere::test {
namespace {

using namespace std::chrono_literals;
using Adim = TartiKacirmaDenetimi::Adim;

class TartiKacirmaTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        yeniPresenter(true);
    }
    TartiKacirmaDenetimi& d() { return *vintesa->tartiKacirma; }
    IndikatorStatus okuma(std::optional<Agirlik> a, bool stabil = true)
    {
        return IndikatorStatus(indikator.get(), false, stabil, false, false, false, std::move(a));
    }
    // Feeds a reading through the main presenter's status callback.
    void oku(long long kgDeger) { vintesa->onIndikatorStatus(*indikator, okuma(kg(kgDeger))); }
    std::string kayit() { return raw("SELECT durum || '/' || gozlenen_max_agirlik FROM tarti_kacirma"); }
    // A first weighing of 34 ABC 12 at 800 kg without ticket; how long its save took.
    std::chrono::steady_clock::duration fissizKaydet()
    {
        vintesa->showTarti1();
        auto* p = panel<Tarti1Presenter>();
        if (!p) {
            ADD_FAILURE() << "the F1 panel did not open";
            return {};
        }
        t1->plakaMetni = "34 ABC 12";
        indikator->agirlik = kg(800);
        const auto t0 = std::chrono::steady_clock::now();
        p->fissizTartiYap();
        return std::chrono::steady_clock::now() - t0;
    }
    // Waits until the stored row reads `beklenen` (the batch runs on its own thread).
    bool bekle(const std::string& beklenen, std::chrono::milliseconds sure = 3000ms)
    {
        auto son = std::chrono::steady_clock::now() + sure;
        while (std::chrono::steady_clock::now() < son) {
            if (kayit() == beklenen)
                return true;
            std::this_thread::sleep_for(20ms);
        }
        return kayit() == beklenen;
    }
    static bool kosulBekle(const std::function<bool()>& kosul, std::chrono::milliseconds sure = 3000ms)
    {
        auto son = std::chrono::steady_clock::now() + sure;
        while (!kosul() && std::chrono::steady_clock::now() < son)
            std::this_thread::sleep_for(5ms);
        return kosul();
    }
    // Waits until the new records are stored (the batch thread stores them).
    bool saklandi(std::chrono::milliseconds sure = 3000ms)
    {
        auto son = std::chrono::steady_clock::now() + sure;
        while (d().saklanacakSayisi() != 0 && std::chrono::steady_clock::now() < son)
            std::this_thread::sleep_for(5ms);
        return d().saklanacakSayisi() == 0;
    }
    // Waits until `n` batches have been written.
    bool batchBekle(int n)
    {
        auto son = std::chrono::steady_clock::now() + 3000ms;
        while (d().yazilanBatchSayisi() < n && std::chrono::steady_clock::now() < son)
            std::this_thread::sleep_for(10ms);
        return d().yazilanBatchSayisi() == n;
    }
};

TEST_F(TartiKacirmaTest, TheSequenceOfAVehicleThatLeavesWithoutWeighing)
{
    oku(0);
    oku(350);
    EXPECT_EQ(raw("SELECT count(*) FROM tarti_kacirma"), "0");
    oku(420);
    ASSERT_TRUE(saklandi());
    EXPECT_EQ(kayit(), "1/420") << "stored at once";
    EXPECT_EQ(raw("SELECT o.ad FROM tarti_kacirma t JOIN koperator o ON o.id = t.k_operator_id"), "ALI");
    oku(800);
    EXPECT_TRUE(bekle("1/800")) << kayit();
    ASSERT_TRUE(batchBekle(1));
    oku(790);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(d().yazilanBatchSayisi(), 1) << "790 changes nothing";
    EXPECT_TRUE(d().tartiKacirmaUpdateList().empty());
    oku(380);
    EXPECT_EQ(d().supheli(0), nullptr) << "forgotten";
    EXPECT_EQ(kayit(), "1/800");
    std::this_thread::sleep_for(1100ms);  // records are told apart by operator and second
    oku(420);
    ASSERT_TRUE(saklandi());
    EXPECT_EQ(raw("SELECT count(*) FROM tarti_kacirma"), "2") << "a new vehicle, a new record";
}

TEST_F(TartiKacirmaTest, WithTheControlOffNothingIsStoredOrAwaited)
{
    yeniPresenter(false);
    for (long long w : {0, 420, 800, 380}) {
        auto s = d().adim(0, okuma(kg(w)));
        EXPECT_EQ(s.adim, Adim::devam);
    }
    d().tartiYapildi(0);
    EXPECT_EQ(d().adim(0, okuma(kg(800))).adim, Adim::devam);
    EXPECT_EQ(raw("SELECT count(*) FROM tarti_kacirma"), "0");
}

TEST_F(TartiKacirmaTest, WeightsAreComparedInTheDivision)
{
    struct Case {
        Agirlik okunan;
        bool arac;
        const char* saklanan;
    };
    const std::vector<Case> cases = {
        {kg(400), true, "1/400"},                               // exactly the determinative weight
        {kg(399), false, "<none>"},
        {Agirlik::withoutDivision(3996, "kg", 1), true, "1/400"},   // 399.6 kg rounds to 400
        {Agirlik::withoutDivision(3994, "kg", 1), false, "<none>"},  // 399.4 kg is below
        {Agirlik::withoutDivision(8005, "kg", 1), true, "1/801"},   // stored in the division
        {Agirlik::withoutDivision(500, "lb", 0), false, "<none>"},  // another unit: not comparable
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.okunan.str());
        yeniPresenter(true);
        rawQuery(Database::PATH(), "DELETE FROM tarti_kacirma");
        d().adim(0, okuma(c.okunan));
        ASSERT_TRUE(saklandi());
        EXPECT_EQ(d().supheli(0) != nullptr, c.arac);
        EXPECT_EQ(kayit(), c.saklanan);
    }
}

// What the seven cells cannot show ("SUUUUUG") is not weighable and raises no
// record, as an over-range reading does not; the edge is the seventh cell.
TEST_F(TartiKacirmaTest, AReadingTheDisplayRefusesOpensAndRaisesNoRecord)
{
    util::setTaksimat(Agirlik::fromString("0.1 kg"));
    struct Case {
        Agirlik okunan;
        bool yukariAsim;
        const char* saklanan;
    };
    const std::vector<Case> cases = {
        {kg(9999999), false, "1/99999990"},  // stored in the division of 0.1 kg
        {kg(10000000), false, "<none>"},
        {Agirlik::withoutDivision(9999999, "kg", 1), false, "1/9999999"},  // 999999.9 kg
        {Agirlik::withoutDivision(123456789, "kg", 1), false, "<none>"},   // 12345678.9 kg
        {kg(800), true, "<none>"},                                         // over range, weight and all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.okunan.str());
        yeniPresenter(true);
        rawQuery(Database::PATH(), "DELETE FROM tarti_kacirma");
        IndikatorStatus st(indikator.get(), false, true, false, c.yukariAsim, false, c.okunan);
        vintesa->onIndikatorStatus(*indikator, st);
        ASSERT_TRUE(saklandi());
        EXPECT_EQ(kayit(), c.saklanan);
        EXPECT_EQ(d().supheli(0) != nullptr, std::string(c.saklanan) != "<none>");
    }

    // An open record keeps its highest weight through a refused reading.
    yeniPresenter(true);
    rawQuery(Database::PATH(), "DELETE FROM tarti_kacirma");
    oku(500);
    vintesa->onIndikatorStatus(*indikator, okuma(kg(10000000)));
    ASSERT_NE(d().supheli(0), nullptr);
    EXPECT_EQ(d().kopya(d().supheli(0)).gozlenenMaxAgirlik()->deger(), 5000);
    EXPECT_TRUE(d().tartiKacirmaUpdateList().empty());
    d().durdur();
    EXPECT_EQ(kayit(), "1/5000");
}

// A reading that repeats, frame after frame, is weighed the same each time.
TEST_F(TartiKacirmaTest, ASteadyReadingCountsTheSameEachTime)
{
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(d().adim(0, okuma(Agirlik::withoutDivision(3996, "kg", 1))).adim, Adim::devam);
        EXPECT_NE(d().supheli(0), nullptr) << n;
        ASSERT_TRUE(saklandi());
        EXPECT_EQ(kayit(), "1/400") << n;
    }
    for (int n = 0; n < 2; ++n) {
        d().adim(0, okuma(Agirlik::withoutDivision(3994, "kg", 1)));
        EXPECT_EQ(d().supheli(0), nullptr) << n;
    }
}

TEST_F(TartiKacirmaTest, TwoRaisesWithinThePauseReachTheDatabaseOnceWithTheLaterWeight)
{
    oku(420);
    oku(800);
    ASSERT_TRUE(bekle("1/800"));
    ASSERT_TRUE(batchBekle(1));
    oku(900);  // inside the 1 s pause
    oku(950);
    EXPECT_FALSE(d().tartiKacirmaUpdateEdilebilir());
    ASSERT_EQ(d().tartiKacirmaUpdateList().size(), 1u) << "each record once";
    EXPECT_EQ(kayit(), "1/800");
    EXPECT_TRUE(bekle("1/950")) << "the end of the pause starts the next batch";
    EXPECT_TRUE(batchBekle(2));
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(d().yazilanBatchSayisi(), 2);
}

TEST_F(TartiKacirmaTest, PendingRecordsAreWrittenAtShutDown)
{
    oku(420);
    oku(800);
    ASSERT_TRUE(bekle("1/800"));
    oku(990);  // waits for the pause to end
    d().durdur();
    EXPECT_EQ(kayit(), "1/990");
}

TEST_F(TartiKacirmaTest, AFirstWeighingDeletesTheRecordAndTheDisplayWaitsForTheExit)
{
    oku(420);
    oku(800);
    birinciTarti("34 ABC 12", 800);
    EXPECT_EQ(raw("SELECT count(*) FROM tarti_kacirma"), "0");
    ASSERT_NE(d().supheli(0), nullptr);
    EXPECT_EQ(d().supheli(0)->durum(), TartiKacirma::DURUM_TARTI_KAYDEDILMIS);
    EXPECT_TRUE(d().aracinPlatformdanInmesiBekleniyor(0));

    indikator->setTakmaIsim("KANTAR 1");
    oku(810);
    {
        std::lock_guard l(anaView->m_);
        EXPECT_EQ(anaView->indikator[0].aciklama, "KANTAR 1 - Waiting for the vehicle to exit the platform");
        EXPECT_EQ(anaView->indikator[0].mod, IndikatorModu::mesaj);
        EXPECT_EQ(anaView->indikator[0].uzunAciklama, "KANTAR 1\nWaiting for the vehicle to exit the platform");
    }
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(raw("SELECT count(*) FROM tarti_kacirma"), "0") << "a saved record is not raised";
    oku(100);
    EXPECT_FALSE(d().aracinPlatformdanInmesiBekleniyor(0));
    {
        std::lock_guard l(anaView->m_);
        EXPECT_EQ(anaView->indikator[0].mod, IndikatorModu::calisiyor);
    }
}

TEST_F(TartiKacirmaTest, ARecordRemovedByAnotherConnectionIsNoError)
{
    // Before a save.
    oku(420);
    rawQuery(Database::PATH(), "DELETE FROM tarti_kacirma");
    birinciTarti("34 ABC 12", 800);
    EXPECT_TRUE(dialog.hatalar.empty());
    EXPECT_EQ(raw("SELECT count(*) FROM cift_tarti"), "1");

    // Before a batch: the other record of the batch is still written.
    oku(100);
    auto ind2 = std::make_shared<FakeIndikator>();
    vintesa->indikatorler.push_back(ind2);
    vintesa->tartiKacirma = std::make_unique<TartiKacirmaDenetimi>(2, TartiKacirmaKontrol(true, kg(400)));
    d().adim(0, okuma(kg(500)));
    d().adim(1, okuma(kg(600)));
    ASSERT_TRUE(saklandi());
    ASSERT_EQ(raw("SELECT count(*) FROM tarti_kacirma"), "2");
    rawQuery(Database::PATH(), "DELETE FROM tarti_kacirma WHERE gozlenen_max_agirlik = 500");
    d().adim(0, okuma(kg(700)));
    d().adim(1, okuma(kg(650)));
    d().durdur();
    EXPECT_EQ(kayit(), "1/650");
    EXPECT_EQ(raw("SELECT count(*) FROM tarti_kacirma"), "1");
}

// Two stations on one file with one operator: trucks reach the determinative
// weight at both in one second. Each station's record is a row of its own; a
// raise at one station and a weighing saved at the other change only their own.
TEST_F(TartiKacirmaTest, TwoStationsOfOneOperatorKeepTheirOwnRecordsOfOneSecond)
{
    TartiKacirmaDenetimi b(1, TartiKacirmaKontrol(true, kg(400)));
    const auto satirlar = [&] {
        return raw("SELECT group_concat(s) FROM (SELECT durum || '/' || gozlenen_max_agirlik AS s "
                   "FROM tarti_kacirma ORDER BY gozlenen_max_agirlik)");
    };
    // Both readings at the start of one second.
    const DateTime bas = DateTime::now();
    ASSERT_TRUE(kosulBekle([&] { return DateTime::now() != bas; }, 2000ms));
    oku(800);
    b.adim(0, okuma(kg(900)));
    ASSERT_TRUE(saklandi());
    ASSERT_TRUE(kosulBekle([&] { return b.saklanacakSayisi() == 0; }));
    ASSERT_EQ(raw("SELECT count(DISTINCT tarih) || '/' || count(DISTINCT k_operator_id) FROM tarti_kacirma"), "1/1")
        << "one second, one operator";
    EXPECT_EQ(satirlar(), "1/800,1/900");

    b.adim(0, okuma(kg(1500)));
    ASSERT_TRUE(kosulBekle([&] { return b.yazilanBatchSayisi() == 1; }));
    EXPECT_EQ(satirlar(), "1/800,1/1500") << "the raise at B leaves A's record";

    birinciTarti("34 ABC 12", 800);
    EXPECT_EQ(satirlar(), "1/1500") << "the weighing at A deletes only A's record";
    b.adim(0, okuma(kg(100)));  // B's truck leaves unweighed
    b.durdur();
    EXPECT_EQ(satirlar(), "1/1500");
}

// The batch thread stores the record; a failure that is not a busy file still
// closes the program, told once, however many readings follow.
TEST_F(TartiKacirmaTest, TheFatalPathWhenANewRecordCannotBeStored)
{
    rawQuery(Database::PATH(),
             "CREATE TRIGGER bozuk BEFORE INSERT ON tarti_kacirma BEGIN SELECT RAISE(ABORT, 'injected'); END");
    auto olumculler = [&] {
        std::lock_guard l(anaView->m_);
        return anaView->olumculHatalar;
    };
    oku(420);
    ASSERT_TRUE(kosulBekle([&] { return vintesa->kapaniyor.load(); }));
    ASSERT_TRUE(kosulBekle([&] { return !olumculler().empty(); }));
    EXPECT_EQ(olumculler(),
              std::vector<std::string>{"An error occurred while querying database. Database may be damaged."});
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(olumculler().size(), 1u) << "no second try, no second message";
    std::lock_guard l(anaView->m_);
    EXPECT_TRUE(anaView->sonraHatalar.empty());
}

// Another program holding the database past the busy wait is no damage: the
// new record stays in memory, follows the readings and is stored once the lock
// is gone. The operator hears of it once, when the busy spell has lasted two
// busy waits; every reading meanwhile returns at once.
TEST_F(TartiKacirmaTest, ABusyDatabaseKeepsTheNewRecordUntilItIsFree)
{
    const std::string mesgul = "The database is being used by another program. Please try again later.";
    auto sonraHatalar = [&] {
        std::lock_guard l(anaView->m_);
        return anaView->sonraHatalar;
    };
    auto kisa = [&](long long w) {
        auto bas = std::chrono::steady_clock::now();
        oku(w);
        return std::chrono::steady_clock::now() - bas < 1s;
    };
    DosyaKilidi kilit(Database::PATH(), DosyaKilidi::OzelKilit);
    EXPECT_TRUE(kisa(420));
    EXPECT_FALSE(vintesa->kapaniyor);
    ASSERT_NE(d().supheli(0), nullptr);
    EXPECT_EQ(d().saklanacakSayisi(), 1u);
    std::this_thread::sleep_for(3s);
    EXPECT_TRUE(sonraHatalar().empty()) << "the spell may end within the first try";
    EXPECT_TRUE(kisa(430));
    ASSERT_TRUE(kosulBekle([&] { return !sonraHatalar().empty(); }, 12000ms)) << "the second try fails too";
    EXPECT_EQ(sonraHatalar(), std::vector<std::string>{mesgul});
    EXPECT_TRUE(kisa(440));
    std::this_thread::sleep_for(5500ms);  // a third try fails
    EXPECT_EQ(sonraHatalar(), std::vector<std::string>{mesgul}) << "one message for one spell";
    EXPECT_EQ(d().saklanacakSayisi(), 1u);
    kilit.birak();
    ASSERT_TRUE(saklandi());
    EXPECT_EQ(kayit(), "1/440");
    EXPECT_EQ(raw("SELECT count(*) FROM tarti_kacirma"), "1");
    EXPECT_FALSE(vintesa->kapaniyor);
    std::lock_guard l(anaView->m_);
    EXPECT_TRUE(anaView->olumculHatalar.empty());
    EXPECT_EQ(anaView->sonraHatalar.size(), 1u);
}

// A raise of a stored record whose batch meets a held file is not lost: it is
// written by a later batch once the file is free.
TEST_F(TartiKacirmaTest, ARaiseThatMeetsABusyFileIsWrittenOnceItIsFree)
{
    oku(420);
    ASSERT_TRUE(saklandi());
    const int batchler = d().yazilanBatchSayisi();
    {
        DosyaKilidi kilit(Database::PATH(), DosyaKilidi::OzelKilit);
        oku(800);
        std::this_thread::sleep_for(5500ms);  // the batch's busy wait runs out
        EXPECT_EQ(d().yazilanBatchSayisi(), batchler);
    }
    EXPECT_TRUE(bekle("1/800")) << kayit();
    EXPECT_TRUE(batchBekle(batchler + 1));
    std::lock_guard l(anaView->m_);
    EXPECT_TRUE(anaView->sonraHatalar.empty());
    EXPECT_TRUE(anaView->olumculHatalar.empty());
}

// A batch that fails for another reason than a busy file loses nothing: its
// record waits, a raise made meanwhile included, and is written once the fault
// is gone. The operator is told at the first failure, once per spell.
TEST_F(TartiKacirmaTest, ARaiseWhoseBatchFailsIsKeptUntilTheFaultIsGoneAndToldOnce)
{
    DoluDisk disk;  // before the control's connections open
    const std::filesystem::path dosya = Database::PATH();
    struct Ariza {
        const char* ad;
        std::function<void(bool)> boz;  // true: on, false: gone
        std::string mesaj;
    };
    const std::vector<Ariza> arizalar = {
        {"a trigger refuses the update",
         [&](bool on) {
             rawQuery(dosya, on ? "CREATE TRIGGER bozuk BEFORE UPDATE ON tarti_kacirma "
                                  "BEGIN SELECT RAISE(ABORT, 'injected'); END"
                                : "DROP TRIGGER bozuk");
         },
         "An error occurred while querying database. Database may be damaged."},
        {"a full disk", [&](bool on) { disk.dolu = on; },
         "The disk is full, so the data could not be saved. Please free some disk space and try again."},
    };
    auto sonraHatalar = [&] {
        std::lock_guard l(anaView->m_);
        return anaView->sonraHatalar;
    };
    auto basarisizBekle = [&](int n) { return kosulBekle([&] { return d().basarisizBatchSayisi() >= n; }, 10000ms); };
    for (const auto& a : arizalar) {
        SCOPED_TRACE(a.ad);
        yeniPresenter(true);
        rawQuery(dosya, "DELETE FROM tarti_kacirma");
        {
            std::lock_guard l(anaView->m_);
            anaView->sonraHatalar.clear();
        }
        oku(420);
        ASSERT_TRUE(saklandi());
        const int yazilan = d().yazilanBatchSayisi();

        a.boz(true);
        oku(800);
        ASSERT_TRUE(basarisizBekle(1));
        ASSERT_TRUE(kosulBekle([&] { return !sonraHatalar().empty(); })) << "told at the first failure";
        oku(850);  // raised while the failed batch's record waits
        ASSERT_TRUE(basarisizBekle(3)) << "tried again";
        EXPECT_EQ(kayit(), "1/420");
        EXPECT_EQ(sonraHatalar(), std::vector<std::string>{a.mesaj}) << "one message for one spell";
        a.boz(false);
        EXPECT_TRUE(bekle("1/850")) << kayit();
        EXPECT_TRUE(batchBekle(yazilan + 1));

        // A new spell is told again.
        a.boz(true);
        oku(900);
        EXPECT_TRUE(kosulBekle([&] { return sonraHatalar().size() == 2; }));
        a.boz(false);
        EXPECT_TRUE(bekle("1/900")) << kayit();
        EXPECT_EQ(sonraHatalar().size(), 2u);
        EXPECT_FALSE(vintesa->kapaniyor);
        std::lock_guard l(anaView->m_);
        EXPECT_TRUE(anaView->olumculHatalar.empty());
    }
    d().durdur();  // no connection outlives the disk
}

// A spell of failed batches ends when its fault is gone, though nothing was
// left to write: a truck weighed while its raise is refused takes its record and
// the raise with it. Trucks after it, each arriving while the database takes the
// control's writes, meet a fault of their own, told once each; a fault that
// stays from truck to truck is told once.
TEST_F(TartiKacirmaTest, EachSpellOfRefusedRaisesIsToldOnceThoughTheTruckWasWeighedMeanwhile)
{
    const std::string mesaj = "An error occurred while querying database. Database may be damaged.";
    const std::filesystem::path dosya = Database::PATH();
    auto boz = [&](bool on) {
        rawQuery(dosya, on ? "CREATE TRIGGER bozuk BEFORE UPDATE ON tarti_kacirma "
                             "BEGIN SELECT RAISE(ABORT, 'injected'); END"
                           : "DROP TRIGGER bozuk");
    };
    auto sonraHatalar = [&] {
        std::lock_guard l(anaView->m_);
        return anaView->sonraHatalar;
    };
    struct Case {
        const char* ad;
        bool gider;  // the fault is gone once the truck is weighed
        int plaka;
        std::size_t bildirim;  // messages after three trucks
    } cases[] = {
        {"the fault is gone between trucks", true, 20, 3},
        {"the fault stays", false, 30, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ad);
        yeniPresenter(true);
        rawQuery(dosya, "DELETE FROM tarti_kacirma");
        {
            std::lock_guard l(anaView->m_);
            anaView->sonraHatalar.clear();
        }
        bool bozuk = false;
        for (int kamyon = 1; kamyon <= 3; ++kamyon) {
            SCOPED_TRACE(kamyon);
            oku(420);  // the truck arrives: its record is stored
            ASSERT_TRUE(saklandi());
            if (!bozuk) {
                // Whatever the control still does with the record, before the fault.
                ASSERT_TRUE(kosulBekle([&] { return d().tartiKacirmaUpdateEdilebilir(); }));
                boz(true);
                bozuk = true;
            }
            const int basarisiz = d().basarisizBatchSayisi();
            oku(800 + kamyon);  // the raise is refused, and its next try
            ASSERT_TRUE(kosulBekle([&] { return d().basarisizBatchSayisi() >= basarisiz + 2; }, 5000ms));
            EXPECT_EQ(sonraHatalar().size(), c.gider ? static_cast<std::size_t>(kamyon) : 1u);
            EXPECT_EQ(kayit(), "1/420") << "the raise is refused";

            birinciTarti("34 ABC " + std::to_string(c.plaka + kamyon), 800);
            EXPECT_EQ(raw("SELECT count(*) FROM tarti_kacirma"), "0");
            EXPECT_TRUE(d().tartiKacirmaUpdateList().empty()) << "nothing left to write";
            if (c.gider) {
                boz(false);
                bozuk = false;
            }
            oku(100);  // the truck leaves
        }
        if (bozuk)
            boz(false);
        // The next truck's raise is written, and nothing more is told.
        oku(420);
        ASSERT_TRUE(saklandi());
        oku(900);
        EXPECT_TRUE(bekle("1/900")) << kayit();
        EXPECT_EQ(sonraHatalar(), std::vector<std::string>(c.bildirim, mesaj));
        EXPECT_FALSE(vintesa->kapaniyor);
        std::lock_guard l(anaView->m_);
        EXPECT_TRUE(anaView->olumculHatalar.empty());
    }
}

// A batch whose action cannot begin (another action of this program holds the
// database lock past the try) keeps its record as well: the next batch writes
// it, with no later raise to start one.
TEST_F(TartiKacirmaTest, ARaiseWhoseBatchCannotBeginItsActionIsWrittenByTheNext)
{
    oku(420);
    ASSERT_TRUE(saklandi());
    const int yazilan = d().yazilanBatchSayisi();
    {
        DatabaseOturumu tutan;
        oku(800);
        ASSERT_TRUE(kosulBekle([&] { return d().basarisizBatchSayisi() >= 1; }));
    }
    EXPECT_TRUE(bekle("1/800")) << kayit();
    EXPECT_TRUE(batchBekle(yazilan + 1));
    std::lock_guard l(anaView->m_);
    EXPECT_TRUE(anaView->sonraHatalar.empty());
}

TEST_F(TartiKacirmaTest, ABusySpellThatEndsWithinTheFirstTryLosesNothingAndSaysNothing)
{
    {
        DosyaKilidi kilit(Database::PATH(), DosyaKilidi::OzelKilit);
        oku(420);
        std::this_thread::sleep_for(300ms);
        EXPECT_EQ(d().saklanacakSayisi(), 1u);
    }
    // The vehicle has left meanwhile: its record is forgotten, but still stored.
    oku(0);
    EXPECT_EQ(d().supheli(0), nullptr);
    ASSERT_TRUE(saklandi());
    EXPECT_EQ(kayit(), "1/420");
    std::lock_guard l(anaView->m_);
    EXPECT_TRUE(anaView->sonraHatalar.empty());
    EXPECT_TRUE(anaView->olumculHatalar.empty());
    EXPECT_FALSE(vintesa->kapaniyor);
}

// While another program holds the file, the control's stores and batches try
// and give the process's database lock back: another action of this program
// never waits on them for the file.
TEST_F(TartiKacirmaTest, TheBackgroundStoresLeaveTheDatabaseLockFreeWhileTheFileIsHeld)
{
    using namespace std::chrono;
    struct Case {
        const char* ad;
        bool onceSaklanir;  // stored before the hold: its raises wait for the file
    } cases[] = {{"a new record", false}, {"a raised record", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ad);
        yeniPresenter(true);
        rawQuery(Database::PATH(), "DELETE FROM tarti_kacirma");
        if (c.onceSaklanir) {
            oku(420);
            ASSERT_TRUE(saklandi());
        }
        long long son = 0;
        {
            DosyaKilidi kilit(Database::PATH(), DosyaKilidi::OzelKilit);
            milliseconds enUzun{0};
            const auto bitis = steady_clock::now() + 3s;
            for (long long w = 500; steady_clock::now() < bitis; w += 10) {
                oku(w);
                son = w;
                const auto t0 = steady_clock::now();
                { DatabaseOturumu oturum; }
                enUzun = std::max(enUzun, duration_cast<milliseconds>(steady_clock::now() - t0));
                std::this_thread::sleep_for(50ms);
            }
            EXPECT_LT(enUzun, 500ms);
        }
        EXPECT_TRUE(bekle("1/" + std::to_string(son))) << kayit();
    }
    std::lock_guard l(anaView->m_);
    EXPECT_TRUE(anaView->olumculHatalar.empty());
}

// A save on a held file waits its own busy wait from its key, whatever the
// control is trying meanwhile, and the operator is told the file is busy.
TEST_F(TartiKacirmaTest, ASaveOnAHeldFileWaitsItsOwnBusyWaitWhileTheWeightMoves)
{
    using namespace std::chrono;
    DosyaKilidi kilit(Database::PATH(), DosyaKilidi::OzelKilit);
    std::atomic<bool> dur{false};
    std::thread tarti([&] {
        for (long long w = 420; !dur; w += 5) {
            oku(w);
            std::this_thread::sleep_for(50ms);
        }
    });
    std::this_thread::sleep_for(300ms);  // the control is storing the new record meanwhile
    const auto sure = fissizKaydet();
    dur = true;
    tarti.join();
    ASSERT_FALSE(dialog.hatalar.empty());
    EXPECT_EQ(dialog.hatalar.back(), "The database is being used by another program. Please try again later.");
    EXPECT_GE(sure, 4500ms);
    EXPECT_LT(sure, 6500ms) << duration_cast<milliseconds>(sure).count() << " ms";
    kilit.birak();
    EXPECT_EQ(raw("SELECT count(*) FROM cift_tarti"), "0");
}

// Cancel on a save's please-wait dialog ends its wait at once, for the file and
// for another thread's database action alike, and nothing is stored.
TEST_F(TartiKacirmaTest, CancelOnASavesWaitEndsItAtOnceAndStoresNothing)
{
    using namespace std::chrono;
    struct Case {
        const char* ad;
        bool dosya;  // the file held by another program; else the lock by another thread
    } cases[] = {{"a held file", true}, {"the database lock of another thread", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ad);
        yeniPresenter(true);
        dialog.hatalar.clear();
        anaView->beklemeleriSil();
        anaView->beklemeIptal = true;
        std::unique_ptr<DosyaKilidi> kilit;
        std::atomic<bool> tuttu{false}, birak{false};
        std::thread tutan;
        if (c.dosya) {
            kilit = std::make_unique<DosyaKilidi>(Database::PATH(), DosyaKilidi::OzelKilit);
        } else {
            tutan = std::thread([&] {
                DatabaseOturumu oturum;
                tuttu = true;
                while (!birak)
                    std::this_thread::sleep_for(5ms);
            });
            ASSERT_TRUE(kosulBekle([&] { return tuttu.load(); }));
        }
        const auto sure = fissizKaydet();
        birak = true;
        if (tutan.joinable())
            tutan.join();
        kilit.reset();
        EXPECT_LT(sure, 2000ms) << duration_cast<milliseconds>(sure).count() << " ms";
        EXPECT_EQ(anaView->bekletmeler().size(), 1u);
        EXPECT_EQ(raw("SELECT count(*) FROM cift_tarti"), "0");
        anaView->beklemeIptal = false;
    }
}

// The close stores a record still waiting once, behind the please-wait dialog;
// one that it still cannot store is told, never dropped without a word.
TEST_F(TartiKacirmaTest, TheCloseStoresAWaitingRecordOnceBehindThePleaseWaitDialog)
{
    using namespace std::chrono;
    const std::string kayip = "The database is being used by another program. Please try again later.\n"
                              "An unsaved weighing record was not stored.";
    struct Case {
        const char* ad;
        std::optional<milliseconds> birakma;  // when the other program lets the file go
        bool iptal;                           // Cancel on the please-wait dialog
        milliseconds enCok;
        std::vector<std::string> hatalar;
        const char* satirlar;
    } cases[] = {
        {"held past the wait", std::nullopt, false, 7000ms, {kayip}, "0"},
        {"freed during the wait", 2000ms, false, 4500ms, {}, "1"},
        {"cancelled", std::nullopt, true, 2500ms, {kayip}, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ad);
        yeniPresenter(true);
        rawQuery(Database::PATH(), "DELETE FROM tarti_kacirma");
        dialog.hatalar.clear();
        anaView->beklemeleriSil();
        anaView->beklemeIptal = c.iptal;
        auto kilit = std::make_unique<DosyaKilidi>(Database::PATH(), DosyaKilidi::OzelKilit);
        oku(420);
        std::thread birakan;
        if (c.birakma)
            birakan = std::thread([&] {
                std::this_thread::sleep_for(*c.birakma);
                kilit->birak();
            });
        const auto t0 = steady_clock::now();
        vintesa->close();
        vintesa.reset();
        const auto sure = steady_clock::now() - t0;
        if (birakan.joinable())
            birakan.join();
        kilit.reset();
        EXPECT_LT(sure, c.enCok) << duration_cast<milliseconds>(sure).count() << " ms";
        EXPECT_EQ(anaView->bekletmeler(), std::vector<std::string>{"Saving. Please wait..."});
        EXPECT_EQ(dialog.hatalar, c.hatalar);
        EXPECT_EQ(raw("SELECT count(*) FROM tarti_kacirma"), c.satirlar);
    }
    anaView->beklemeIptal = false;
}

TEST_F(TartiKacirmaTest, AFailedSaveKeepsTheRecordInTheDatabaseAndInMemory)
{
    oku(420);
    rawQuery(Database::PATH(),
             "CREATE TRIGGER bozuk BEFORE INSERT ON bekleyen BEGIN SELECT RAISE(ABORT, 'injected'); END");
    vintesa->showTarti1();
    t1->plakaMetni = "34 ABC 12";
    panel<Tarti1Presenter>()->fissizTartiYap();
    ASSERT_EQ(dialog.hatalar.size(), 1u);
    EXPECT_EQ(kayit(), "1/420");
    EXPECT_EQ(d().supheli(0)->durum(), TartiKacirma::DURUM_TARTI_KAYDEDILMEMIS);
    EXPECT_FALSE(d().aracinPlatformdanInmesiBekleniyor(0));
}

TEST_F(TartiKacirmaTest, ConstantTareStatesTwoAndThree)
{
    oku(420);
    oku(600);
    vintesa->showSabitDaraliTarti();
    ASSERT_NE(sd, nullptr);
    EXPECT_EQ(anaView->butonlar, "SabitDarali");
    sd->plakaMetni = "34abc12";
    indikator->agirlik = kg(600);
    panel<SabitDaraliTartiPresenter>()->sabitDaraKaydet();
    ASSERT_TRUE(dialog.hatalar.empty()) << dialog.hatalar.front();
    ASSERT_TRUE(saklandi());  // the save may come before the store: the store takes its state and plate
    EXPECT_EQ(raw("SELECT t.durum || '/' || p.ad FROM tarti_kacirma t JOIN plaka p ON p.id = t.plaka_id"),
              "2/34 ABC 12");
    EXPECT_EQ(d().supheli(0)->durum(), TartiKacirma::DURUM_SABIT_DARA_KAYDEDILMIS_AMA_HALA_TARTI_KAYDEDILMEMIS);
    EXPECT_TRUE(d().aracinPlatformdanInmesiBekleniyor(0));
    EXPECT_TRUE(vintesa->showingMenu) << "the panel stays open";
    EXPECT_EQ(sd->plakalar, std::vector<std::string>{"34 ABC 12"});
    EXPECT_EQ(sd->agirlik, "600 kg");
    EXPECT_EQ(raw("SELECT count(*) FROM sabit_dara"), "1");
    ASSERT_EQ(vintesa->sabitDaralar.size(), 1u);
    EXPECT_FALSE(vintesa->enSonTarti) << "a constant tare is no last weighing";

    oku(100);  // the vehicle leaves; the record stays in state 2
    dialog.cevaplar = {true};
    panel<SabitDaraliTartiPresenter>()->sabitDaraSil();
    EXPECT_EQ(dialog.sorular.back(), "Are you sure you want to delete constant tare?");
    EXPECT_EQ(raw("SELECT durum FROM tarti_kacirma"), "3");
    EXPECT_EQ(raw("SELECT count(*) FROM sabit_dara"), "0");
    EXPECT_TRUE(vintesa->sabitDaralar.empty());
    EXPECT_EQ(sd->plakaMetni, "");
}

// States 1 -> 2 -> 3 while the vehicle stays, then a higher reading: the batch
// raises the highest weight and keeps the state the delete stored.
TEST_F(TartiKacirmaTest, ADeletedConstantTaresRecordDoesNotGoBackToStateTwo)
{
    const struct {
        const char* ad;
        void (SabitDaraliTartiPresenter::*sil)();
    } silmeler[] = {
        {"Delete", &SabitDaraliTartiPresenter::sabitDaraSil},
        {"Delete All", &SabitDaraliTartiPresenter::tumSabitDaralariSil},
    };
    for (const auto& s : silmeler) {
        SCOPED_TRACE(s.ad);
        yeniPresenter(true);
        rawQuery(Database::PATH(), "DELETE FROM tarti_kacirma");
        oku(8200);
        ASSERT_TRUE(saklandi());
        ASSERT_EQ(kayit(), "1/8200");
        vintesa->showSabitDaraliTarti();
        sd->plakaMetni = "34 ABC 12";
        indikator->agirlik = kg(8200);
        panel<SabitDaraliTartiPresenter>()->sabitDaraKaydet();
        ASSERT_TRUE(dialog.hatalar.empty()) << dialog.hatalar.front();
        ASSERT_EQ(kayit(), "2/8200");
        sd->plakaMetni = "34 ABC 12";
        dialog.cevaplar = {true};
        (panel<SabitDaraliTartiPresenter>()->*s.sil)();
        ASSERT_EQ(kayit(), "3/8200");
        EXPECT_EQ(d().supheli(0)->durum(), TartiKacirma::DURUM_SABIT_DARA_KAYDEDILMIS_AMA_SILINMIS);
        const int batchler = d().yazilanBatchSayisi();
        oku(8500);
        ASSERT_TRUE(batchBekle(batchler + 1));
        EXPECT_EQ(kayit(), "3/8500");
        EXPECT_EQ(raw("SELECT p.ad FROM tarti_kacirma t JOIN plaka p ON p.id = t.plaka_id"), "34 ABC 12");
        vintesa->closeTartiMenu();
    }
}

TEST_F(TartiKacirmaTest, AConstantTareWeighingDeletesBothRecordsAndReusesTheStoredWeighing)
{
    oku(420);
    vintesa->showSabitDaraliTarti();
    sd->plakaMetni = "34 ABC 12";
    indikator->agirlik = kg(6000);
    panel<SabitDaraliTartiPresenter>()->sabitDaraKaydet();
    oku(100);
    vintesa->closeTartiMenu();

    // The loaded vehicle comes back (records are told apart by operator and second).
    std::this_thread::sleep_for(1100ms);
    oku(18000);
    ASSERT_TRUE(saklandi());
    ASSERT_EQ(raw("SELECT count(*) FROM tarti_kacirma"), "2");
    vintesa->showSabitDaraliTarti();
    sd->plakaMetni = "34 ABC 12";
    panel<SabitDaraliTartiPresenter>()->plakaDegisti();
    EXPECT_EQ(sd->agirlik, "6000 kg");
    panel<SabitDaraliTartiPresenter>()->seceBasildi();
    ASSERT_NE(panel<IkinciTartimPresenter>(), nullptr);
    EXPECT_EQ(anaView->butonlar, "SabitDarali");
    indikator->agirlik = kg(18000);
    indikator->zaman = DateTime{2026, 3, 5, 12, 0, 0};
    panel<IkinciTartimPresenter>()->fissizTartiYap();
    ASSERT_TRUE(dialog.hatalar.empty()) << dialog.hatalar.front();
    EXPECT_EQ(raw("SELECT count(*) FROM tarti_kacirma"), "0");
    EXPECT_EQ(raw("SELECT flag || '/' || net FROM cift_tarti"), "4/12000");
    EXPECT_EQ(raw("SELECT c.tek_tarti1_id = s.tek_tarti_id FROM cift_tarti c, sabit_dara s"), "1");
    EXPECT_EQ(raw("SELECT count(*) FROM tek_tarti"), "2");
}

TEST_F(TartiKacirmaTest, ReplacingAConstantTareAsksFirst)
{
    vintesa->showSabitDaraliTarti();
    sd->plakaMetni = "34 ABC 12";
    indikator->agirlik = kg(6000);
    panel<SabitDaraliTartiPresenter>()->sabitDaraKaydet();
    EXPECT_EQ(indikator->kaydetSayisi, 1);
    dialog.cevaplar = {false};
    indikator->agirlik = kg(6100);
    panel<SabitDaraliTartiPresenter>()->sabitDaraKaydet();
    EXPECT_EQ(dialog.sorular.back(),
              "Are you sure that you want to change constant tare of the vehicle with the license plate '34 ABC 12'?");
    EXPECT_EQ(indikator->kaydetSayisi, 1) << "No asks the indicator for nothing";
    rawQuery(Database::PATH(),
             "CREATE TRIGGER bozuk BEFORE UPDATE ON sabit_dara BEGIN SELECT RAISE(ABORT, 'injected'); END");
    dialog.cevaplar = {true};
    panel<SabitDaraliTartiPresenter>()->sabitDaraKaydet();
    EXPECT_EQ(sd->agirlik, "6000 kg") << "a failed replacement shows the old tare";
    EXPECT_EQ(panel<SabitDaraliTartiPresenter>()->sabitDaraDict().at("34 ABC 12").tekTarti()->agirlik(), kg(6000));
    rawQuery(Database::PATH(), "DROP TRIGGER bozuk");
    dialog.cevaplar = {true};
    panel<SabitDaraliTartiPresenter>()->sabitDaraKaydet();
    EXPECT_EQ(sd->agirlik, "6100 kg");
    EXPECT_EQ(raw("SELECT t.agirlik FROM sabit_dara s JOIN tek_tarti t ON t.id = s.tek_tarti_id"), "6100");

    dialog.sorular.clear();
    panel<SabitDaraliTartiPresenter>()->tumSabitDaralariSil();  // No
    EXPECT_EQ(dialog.sorular.back(), "All constant tares will be removed. Do you want to continue?");
    dialog.cevaplar = {true};
    panel<SabitDaraliTartiPresenter>()->tumSabitDaralariSil();
    EXPECT_EQ(raw("SELECT count(*) FROM sabit_dara"), "0");
    dialog.sorular.clear();
    panel<SabitDaraliTartiPresenter>()->tumSabitDaralariSil();
    EXPECT_TRUE(dialog.sorular.empty()) << "nothing to delete: no question";
}

// A reading arrives on an indicator thread while the GUI thread closes the
// panel: the panel stays alive for the callback and no view call follows the close.
TEST_F(TartiKacirmaTest, ReadingsDuringAPanelCloseAreSafe)
{
    for (int tur = 0; tur < 20; ++tur) {
        vintesa->showTarti1();
        std::atomic<bool> dur{false};
        std::thread okuyucu([&] {
            while (!dur) {
                vintesa->onTartiYapilabilir(okuma(kg(100)));
                vintesa->onTartiYapilamaz(false);
            }
        });
        std::this_thread::sleep_for(2ms);
        vintesa->closeTartiMenu();
        FakeTarti1View* kapanan = t1;
        bool sonDurum = kapanan->fisli;
        std::this_thread::sleep_for(2ms);
        EXPECT_EQ(kapanan->fisli, sonDurum) << "no change after the close";
        dur = true;
        okuyucu.join();
    }
}

}  // namespace
}  // namespace zozere::test
