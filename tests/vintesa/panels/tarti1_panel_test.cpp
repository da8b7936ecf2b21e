// The first-weighing panel: opening, code pre-fill, the save's refusals in
// order, the rows it stores, ticket numbers and tickets.
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <thread>

#include "panel_fixture.h"

namespace zozere::test {
namespace {

namespace fs = std::filesystem;

// No fixture of its own: each test uses PanelTest's presenter, fakes and database.
class Tarti1Test : public PanelTest {};

TEST_F(Tarti1Test, OpensWithTheStationsStateAndOnlyItsButton)
{
    // A stored first weighing with code ACME gives the panel one plate and one Firma code, and
    // leaves the next ticket number at 2.
    birinciTarti("34 ABC 12", 800, "ACME");
    vintesa->showTarti1();
    ASSERT_NE(panel<Tarti1Presenter>(), nullptr);
    EXPECT_EQ(anaView->butonlar, "Tarti1");
    EXPECT_EQ(anaView->acik, t1);
    EXPECT_EQ(t1->baslatma, 1);
    EXPECT_EQ(t1->fisNo, "2");
    EXPECT_EQ(t1->plakalar, std::vector<std::string>{"34 ABC 12"});
    EXPECT_EQ(t1->plakaMetni, "");
    EXPECT_EQ(t1->plakaMax, Plaka::MAX);
    EXPECT_EQ(t1->alanlar, (std::vector<std::string>{"Firma", "Yer"}));
    EXPECT_EQ(t1->kodListeleri["Firma"], std::vector<std::string>{"ACME"});
    EXPECT_TRUE(t1->kodListeleri["Yer"].empty()) << "the empty code is no pick";
    EXPECT_EQ(t1->kOperator, "ALI");
    EXPECT_FALSE(t1->fisli);
    EXPECT_FALSE(t1->fissiz);
    EXPECT_EQ(vintesa->aktifIndikatorListener().get(), dynamic_cast<TartiDinleyici*>(panel<Tarti1Presenter>()));

    FakeTarti1View* acik = t1;
    vintesa->showTarti1();  // F1 again does nothing
    EXPECT_EQ(t1, acik);
    // While F1 is open, F2 neither replaces the panel nor creates a second-weighing view.
    vintesa->showTarti2();
    EXPECT_EQ(t1, acik);
    EXPECT_EQ(t2, nullptr);

    vintesa->closeTartiMenu();  // Escape
    EXPECT_FALSE(vintesa->showingMenu);
    EXPECT_EQ(vintesa->menu, nullptr);
    EXPECT_EQ(anaView->butonlar, "hepsi");
    EXPECT_EQ(anaView->kaldirma, 2);
    EXPECT_EQ(vintesa->aktifIndikatorListener(), nullptr);
}

TEST_F(Tarti1Test, ReadingsDriveTheButtonsUntilThePanelCloses)
{
    vintesa->showTarti1();
    // p keeps the presenter alive after the close, so a reading can still be delivered to it.
    auto p = vintesa->menu;
    vintesa->onTartiYapilabilir(IndikatorStatus(indikator.get(), false, true, false, false, false, kg(500)));
    EXPECT_TRUE(t1->fisli);
    EXPECT_TRUE(t1->fissiz);
    vintesa->onTartiYapilamaz(false);
    EXPECT_FALSE(t1->fisli);
    vintesa->closeTartiMenu();
    // d is the closed panel's own listener, which the presenter no longer forwards to.
    auto* d = dynamic_cast<TartiDinleyici*>(p.get());
    d->onTartiYapilabilir(IndikatorStatus(indikator.get(), false, true, false, false, false, kg(500)));
    EXPECT_FALSE(t1->fisli) << "a closing panel ignores readings";
}

TEST_F(Tarti1Test, PlateOfANewestWeighingPrefillsItsCodesByField)
{
    birinciTarti("34 ABC 12", 800, "ACME");
    vintesa->showTarti1();
    t1->plakaMetni = "34 ABC 12";
    // Yer is set to IZMIR first, to show that the pre-fill clears a field for which the stored
    // weighing has no code.
    t1->kodlar["Yer"] = "IZMIR";
    panel<Tarti1Presenter>()->plakaSecildi();
    EXPECT_EQ(t1->kodlar["Firma"], "ACME");
    EXPECT_EQ(t1->kodlar["Yer"], "") << "no code of its own: the field stays empty";
    t1->plakaMetni = "34 abc 12";  // only the exact text counts
    panel<Tarti1Presenter>()->plakaSecildi();
    EXPECT_EQ(t1->kodlar["Firma"], "");
}

TEST_F(Tarti1Test, SavingStoresAWaitingWeighingAndAdvancesTheNumber)
{
    vintesa->showTarti1();
    // The plate is typed lower-case and without spaces. It is stored as "06 ABC 123", and the code
    // "acme" is stored as "ACME".
    t1->plakaMetni = "06abc123";
    t1->kodlar["Firma"] = "acme";
    indikator->agirlik = kg(12340);
    // The reading's record number 7 shows up below in tek_tarti.kayit_no.
    indikator->kayitNo = 7;
    panel<Tarti1Presenter>()->fissizTartiYap();
    ASSERT_TRUE(dialog.hatalar.empty()) << dialog.hatalar.front();
    EXPECT_FALSE(vintesa->showingMenu);
    EXPECT_EQ(baskiSayisi, 0);

    // The columns are ticket number, plate, weight, time, record number, operator, flag and second
    // weighing id. A NULL tek_tarti2_id means no second weighing yet.
    auto r = rows("SELECT c.fis_no, p.ad, t.agirlik, t.tarih_saat, t.kayit_no, o.ad, c.flag, c.tek_tarti2_id "
                  "FROM cift_tarti c JOIN plaka p ON p.id = c.plaka_id JOIN tek_tarti t ON t.id = c.tek_tarti1_id "
                  "JOIN koperator o ON o.id = t.k_operator_id");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0], (std::vector<std::string>{"1", "06 ABC 123", "12340", "2026-03-05 10:00:00", "7", "ALI", "1",
                                              "NULL"}));
    EXPECT_EQ(raw("SELECT count(*) FROM bekleyen"), "1");
    EXPECT_EQ(raw("SELECT siradaki_fis_no FROM database_bilgi"), "2");
    // group_concat yields "ACME," because the empty Yer code is linked as a code row with an empty
    // name.
    EXPECT_EQ(raw("SELECT group_concat(k.ad, ',') FROM cift_tarti_kod ck JOIN kod k ON k.id = ck.kod_id"),
              "ACME,");

    // The presenter's memory must match the stored rows: the next number, the waiting list, the
    // newest weighing, the plates, the codes per field and the newest weighing by plate.
    auto& p = *vintesa;
    EXPECT_EQ(p.databaseBilgi.siradakiFisNo(), 2);
    ASSERT_EQ(p.bekleyenler.size(), 1u);
    ASSERT_TRUE(p.enSonTarti);
    EXPECT_EQ(p.enSonTarti->fisNo(), 1);
    EXPECT_EQ(p.enSonTarti->id(), p.bekleyenler[0].id());
    ASSERT_EQ(p.plakalar.size(), 1u);
    EXPECT_EQ(p.plakalar[0].str(), "06 ABC 123");
    ASSERT_EQ(p.kodlar[0].size(), 1u);
    EXPECT_EQ(p.kodlar[0][0].str(), "ACME");
    EXPECT_TRUE(p.kodlar[1].empty());
    ASSERT_TRUE(p.enSonCiftTartilar["06 ABC 123"]);
    EXPECT_EQ(p.enSonCiftTartilar["06 ABC 123"]->id(), p.enSonTarti->id());

    // Reopening shows the new plate and code in the lists, and ticket number 2.
    vintesa->showTarti1();
    EXPECT_EQ(t1->plakalar, std::vector<std::string>{"06 ABC 123"});
    EXPECT_EQ(t1->kodListeleri["Firma"], std::vector<std::string>{"ACME"});
    EXPECT_EQ(t1->fisNo, "2");
}

// One refusal case holds its name, a setup applied on top of a valid plate, the single expected
// message, and whether the indicator's store was called before the refusal.
struct Ret {
    const char* ad;
    std::function<void(PanelTest&, FakeTarti1View&, FakeIndikator&)> hazirla;
    std::string mesaj;
    bool indikatorSoruldu;
};

TEST_F(Tarti1Test, RefusalsComeInOrderAndStoreNothing)
{
    // The waiting "34 ABC 12" serves the waiting-plate case, and it is the one cift_tarti row each
    // case expects to find.
    birinciTarti("34 ABC 12", 800);
    // The cases follow the order of the save's checks. The second case also sets a too-long code,
    // so its waiting refusal shows that check comes first. The indicator's own division is refused
    // before the store is asked, while the three weight checks come after it.
    const std::vector<Ret> cases = {
        {"empty plate", [](PanelTest&, FakeTarti1View& v, FakeIndikator&) { v.plakaMetni = "  "; },
         "License plate is empty.", false},
        {"waiting plate before a bad code",
         [](PanelTest&, FakeTarti1View& v, FakeIndikator&) {
             v.plakaMetni = "34abc12";
             v.kodlar["Firma"] = std::string(30, 'X');
         },
         "This vehicle's first weighing is already done.", false},
        {"code too long", [](PanelTest&, FakeTarti1View& v, FakeIndikator&) { v.kodlar["Firma"] = std::string(30, 'X'); },
         "Firma value can be at most 24 characters.", false},
        {"reading not weighable", [](PanelTest&, FakeTarti1View&, FakeIndikator& i) { i.hata = true; },
         "It is not suitable to save weighing.", true},
        {"weight of another division",
         [](PanelTest&, FakeTarti1View&, FakeIndikator& i) { i.agirlik = Agirlik::withoutDivision(8005, "kg", 1); },
         "Indicator is not compatible with your database.", true},
        {"indicator of another division",
         [](PanelTest&, FakeTarti1View&, FakeIndikator& i) { i.setTaksimat(Agirlik::withoutDivision(2, "kg", 1)); },
         "Indicator is not compatible with your database.", false},
        {"weight not above zero", [](PanelTest&, FakeTarti1View&, FakeIndikator& i) { i.agirlik = kg(0); },
         "Weight is not valid.", true},
        {"weight the display cannot show", [](PanelTest&, FakeTarti1View&, FakeIndikator& i) { i.agirlik = kg(12345678); },
         "It is not suitable to save weighing.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ad);
        // Each case starts with a new presenter and cleared errors, so earlier cases leave nothing
        // behind.
        yeniPresenter(false);
        dialog.hatalar.clear();
        vintesa->showTarti1();
        // A valid new plate, which each case then spoils in one way.
        t1->plakaMetni = "06 XY 1234";
        c.hazirla(*this, *t1, *indikator);
        // With Ticket is pressed so that each refusal also shows nothing was printed.
        panel<Tarti1Presenter>()->fisliTartiYap();
        ASSERT_EQ(dialog.hatalar.size(), 1u);
        EXPECT_EQ(dialog.hatalar[0], c.mesaj);
        // kaydetSayisi above 0 means the indicator's store was called.
        EXPECT_EQ(indikator->kaydetSayisi > 0, c.indikatorSoruldu);
        EXPECT_TRUE(vintesa->showingMenu) << "the panel stays open";
        EXPECT_EQ(raw("SELECT count(*) FROM cift_tarti"), "1");
        EXPECT_EQ(raw("SELECT siradaki_fis_no FROM database_bilgi"), "2");
        EXPECT_EQ(baskiSayisi, 0);
        EXPECT_FALSE(vintesa->enSonTarti);
    }
}

TEST_F(Tarti1Test, TicketNumbersComeFromTheDatabaseAndWrapAfter99999)
{
    // 99999 is the top of the range: the save takes 99999, and the next number becomes 1.
    rawQuery(Database::PATH(), "UPDATE database_bilgi SET siradaki_fis_no = 99999");
    vintesa->showTarti1();
    EXPECT_EQ(t1->fisNo, "1") << "at once, the number the station holds";
    tazeFisNo("99999");  // then the one the database holds
    t1->plakaMetni = "34 A 1";
    panel<Tarti1Presenter>()->fissizTartiYap();
    EXPECT_EQ(raw("SELECT fis_no FROM cift_tarti WHERE id = 1"), "99999");
    EXPECT_EQ(raw("SELECT siradaki_fis_no FROM database_bilgi"), "1");
    EXPECT_EQ(vintesa->databaseBilgi.siradakiFisNo(), 1);

    // Another station (or the administrator) changes the number while F1 is open.
    vintesa->showTarti1();
    EXPECT_EQ(t1->fisNo, "1");
    // The number changes after the panel opened. The save still takes 500 from the file, the file
    // moves on to 501, and the label follows.
    rawQuery(Database::PATH(), "UPDATE database_bilgi SET siradaki_fis_no = 500");
    t1->plakaMetni = "34 A 2";
    panel<Tarti1Presenter>()->fissizTartiYap();
    EXPECT_EQ(raw("SELECT fis_no FROM cift_tarti WHERE id = 2"), "500");
    EXPECT_EQ(raw("SELECT siradaki_fis_no FROM database_bilgi"), "501");
    EXPECT_EQ(vintesa->enSonTarti->fisNo(), 500);
    EXPECT_EQ(t1->fisNo, "500") << "the label ends on the number stored";
}

// Each number in the file, beyond 32-bit range or below 1, is stored, shown and printed exactly as
// written, and the next number then resets to 1.
TEST_F(Tarti1Test, NumbersBeyondThePagesRangeAreShownStoredAndPrintedAsHeld)
{
    // next number held in the file | plate
    const std::pair<const char*, const char*> durumlar[] = {
        {"2147483648", "34 A 1"},
        {"4294967297", "34 A 2"},
        {"9223372036854775807", "34 A 3"},
        {"-5", "34 A 4"},
    };
    for (auto [no, plaka] : durumlar) {
        SCOPED_TRACE(no);
        rawQuery(Database::PATH(), std::string("UPDATE database_bilgi SET siradaki_fis_no = ") + no);
        baski->clear();
        vintesa->showTarti1();
        tazeFisNo(no);
        t1->plakaMetni = plaka;
        panel<Tarti1Presenter>()->fisliTartiYap();
        ASSERT_TRUE(dialog.hatalar.empty()) << dialog.hatalar.front();
        EXPECT_EQ(raw(std::string("SELECT fis_no FROM cift_tarti c JOIN plaka p ON p.id = c.plaka_id "
                                  "WHERE p.ad = '") + plaka + "'"),
                  no);
        EXPECT_EQ(t1->fisNo, no);
        // The ticket is searched for ": " followed by the number.
        EXPECT_NE(baski->find(std::string(": ") + no), std::string::npos) << *baski;
        EXPECT_EQ(raw("SELECT siradaki_fis_no FROM database_bilgi"), "1") << "outside 1 to 99999 the next is 1";
        EXPECT_EQ(vintesa->databaseBilgi.siradakiFisNo(), 1);
    }
}

// Both stations show their own 1, yet each save takes its number from the file in turn, giving 1
// and then 2, with 3 left as next.
TEST_F(Tarti1Test, TwoStationsOnOneFileNeverShareANumber)
{
    // A second main presenter of its own over the same database file.
    Diyaloglar dialog2;
    FakeMainView ana2(dialog2);
    VintesaPresenter ikinci(ana2);
    // The second presenter copies only the database info and the code lists, and it has its own
    // main view and fake indicator.
    ikinci.databaseBilgi = vintesa->databaseBilgi;
    ikinci.kodAlanlar = vintesa->kodAlanlar;
    ikinci.kodlar = vintesa->kodlar;
    auto ind2 = std::make_shared<FakeIndikator>();
    ikinci.indikatorler = {ind2};
    ikinci.aktifIndikatorIndex = 0;

    vintesa->showTarti1();
    FakeTarti1View* birinciView = t1;
    ikinci.showTarti1();
    // t1 now points at the second station's view, which is why the first view's pointer was saved
    // just before.
    FakeTarti1View* ikinciView = t1;
    EXPECT_EQ(birinciView->fisNo, "1");
    EXPECT_EQ(ikinciView->fisNo, "1");
    birinciView->plakaMetni = "34 A 1";
    ikinciView->plakaMetni = "34 A 2";
    dynamic_cast<Tarti1Presenter*>(vintesa->menu.get())->fissizTartiYap();
    dynamic_cast<Tarti1Presenter*>(ikinci.menu.get())->fissizTartiYap();
    EXPECT_EQ(raw("SELECT group_concat(fis_no, ',') FROM (SELECT fis_no FROM cift_tarti ORDER BY id)"), "1,2");
    EXPECT_EQ(raw("SELECT siradaki_fis_no FROM database_bilgi"), "3");
}

// Another program holds the file while a second station issues a number
// every 20 ms: F1 opens at once on what the station holds, takes the fresh
// number once the file is free, and the ticket carries the number shown.
TEST_F(Tarti1Test, F1OpensAtOnceWhileTheFileIsHeldAndPrintsTheNumberShown)
{
    rawQuery(Database::PATH(), "UPDATE database_bilgi SET siradaki_fis_no = 4000");
    // OzelKilit holds the file exclusively, while SurekliYazan keeps taking numbers as a second
    // station.
    auto ozel = std::make_unique<DosyaKilidi>(Database::PATH(), DosyaKilidi::OzelKilit);
    SurekliYazan ikinciIstasyon(Database::PATH());
    const auto bas = std::chrono::steady_clock::now();
    vintesa->showTarti1();
    const auto sure = std::chrono::steady_clock::now() - bas;
    ASSERT_NE(panel<Tarti1Presenter>(), nullptr);
    // Opening must not wait for the held file, so it has to take under 500 ms.
    EXPECT_LT(sure, std::chrono::milliseconds(500)) << "F1 waited for the file";
    EXPECT_EQ(t1->fisNo, "1") << "the number the station holds";
    // Freeing the file lets the off-thread read finish, and the label then changes from 1.
    ozel.reset();
    ASSERT_TRUE(pompala([&] { return t1->fisNo != "1"; }));
    EXPECT_GE(std::stoi(t1->fisNo), 4000) << "the number read off the GUI thread";

    t1->plakaMetni = "34 ABC 12";
    // Waits until the second station has written at least once before saving.
    ASSERT_TRUE(pompala([&] { return ikinciIstasyon.yazilan() > 0; }));
    panel<Tarti1Presenter>()->fisliTartiYap();
    ASSERT_TRUE(dialog.hatalar.empty()) << dialog.hatalar.front();
    const std::string saklanan = raw("SELECT fis_no FROM cift_tarti");
    EXPECT_GT(std::stoi(saklanan), 4000);
    EXPECT_EQ(t1->fisNo, saklanan) << "the label ends on the number stored";
    EXPECT_EQ(vintesa->enSonTarti->fisNo(), std::stoi(saklanan));
    EXPECT_NE(baski->find(saklanan), std::string::npos) << "the ticket carries it";
}

// A save that needs the file while another program holds it runs off the GUI
// thread: posted calls (the live display) keep running, the please-wait dialog
// shows, and the save ends with the file freed within the busy wait or with
// the in-use message and nothing stored.
TEST_F(Tarti1Test, ASaveWhileTheFileIsHeldRunsOffTheGuiThread)
{
    struct Durum {
        const char* ad;
        std::optional<std::chrono::milliseconds> birakma;  // none: held past the busy wait
    };
    // 1500 ms falls inside the busy wait, and the held case is bounded below to between 4500 and
    // 8000 ms.
    const std::vector<Durum> durumlar = {{"freed within the busy wait", std::chrono::milliseconds(1500)},
                                         {"held past the busy wait", std::nullopt}};
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Earlier weighings are deleted so each case counts its rows from zero.
        rawQuery(Database::PATH(), "DELETE FROM bekleyen; DELETE FROM cift_tarti_kod; DELETE FROM cift_tarti");
        yeniPresenter(false);
        dialog.hatalar.clear();
        vintesa->showTarti1();
        t1->plakaMetni = "34 ABC 12";
        t1->kodlar["Firma"] = "ACME";
        ASSERT_TRUE(pompala([&] { return postaYok(); }));
        const std::string oncekiNo = raw("SELECT siradaki_fis_no FROM database_bilgi");
        std::thread::id kaydeden;
        // Records the thread the indicator's store runs on, which is compared with guiThread
        // below.
        indikator->kaydederken = [&] { kaydeden = std::this_thread::get_id(); };

        std::unique_ptr<DosyaKilidi> ozel = dosyayiTut();
        // dosyayiTut can return null, and the test stops here then.
        ASSERT_TRUE(ozel);
        // The indicator's readings, posted to the GUI thread while the save waits.
        // Shared: calls still queued at the end of a case run in the next one.
        auto okunan = std::make_shared<std::atomic<int>>(0);
        // Posts a counter bump every 20 ms. Twenty or more runs during the save show the GUI
        // thread kept running posted calls.
        std::jthread gosterge([okunan](std::stop_token st) {
            while (!st.stop_requested()) {
                gui::post([okunan] { ++*okunan; });
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        std::jthread birakan;
        // Only the first case frees the file, from another thread after the given delay.
        if (d.birakma)
            birakan = std::jthread([&, ms = *d.birakma] {
                std::this_thread::sleep_for(ms);
                ozel->birak();
            });
        const auto bas = std::chrono::steady_clock::now();
        panel<Tarti1Presenter>()->fissizTartiYap();
        const auto sure = std::chrono::steady_clock::now() - bas;
        // Both threads are stopped and joined before the checks, so birakan is done with ozel
        // before ozel is reset.
        gosterge.request_stop();
        gosterge.join();
        if (birakan.joinable())
            birakan.join();

        EXPECT_NE(kaydeden, guiThread) << "the database action ran on the GUI thread";
        EXPECT_GE(okunan->load(), 20) << "the GUI thread ran no posted call while the save waited";
        EXPECT_EQ(anaView->bekletmeler(), std::vector<std::string>{"Saving. Please wait..."});
        if (d.birakma) {
            EXPECT_TRUE(dialog.hatalar.empty()) << dialog.hatalar.front();
            EXPECT_FALSE(vintesa->showingMenu);
            EXPECT_EQ(raw("SELECT count(*) FROM cift_tarti"), "1");
            EXPECT_EQ(raw("SELECT count(*) FROM bekleyen"), "1");
        } else {
            EXPECT_GE(sure, std::chrono::milliseconds(4500)) << "the busy wait";
            EXPECT_LT(sure, std::chrono::milliseconds(8000)) << "one busy wait, not one more for the panel's own read";
            EXPECT_EQ(dialog.hatalar,
                      std::vector<std::string>{"The database is being used by another program. Please try again later."});
            EXPECT_TRUE(vintesa->showingMenu) << "the panel stays open";
            // The lock is released first, so the checks below can read the file.
            ozel.reset();
            EXPECT_EQ(raw("SELECT count(*) FROM cift_tarti"), "0");
            EXPECT_EQ(raw("SELECT count(*) FROM cift_tarti_kod"), "0");
            EXPECT_EQ(raw("SELECT count(*) FROM bekleyen"), "0");
            EXPECT_EQ(raw("SELECT siradaki_fis_no FROM database_bilgi"), oncekiNo);
            EXPECT_TRUE(vintesa->bekleyenler.empty());
            EXPECT_EQ(t1->plakaMetni, "34 ABC 12");
        }
        // Closing the panel and clearing the recorded waits prepares the next case.
        vintesa->closeTartiMenu();
        anaView->beklemeleriSil();
    }
}

// Marks the child run. Its value holds the installation root, then the fd to read and the fd to
// write.
constexpr const char* IKINCI_ISTASYON = "ZOZERE_TEST_IKINCI_ISTASYON";
constexpr const char* ZATEN_BEKLIYOR = "This vehicle's first weighing is already done.";

// The two stations meet while their indicators store: each has passed the
// plate's check before the panel's transaction, and neither has written yet.
void bulus(int yaz, int oku)
{
    // Each side writes one byte and then reads one, so neither goes on until both have arrived. If
    // the other side's write end is closed, read returns 0 and the assert fails instead of
    // blocking.
    char c = 'x';
    ASSERT_EQ(write(yaz, &c, 1), 1);
    ASSERT_EQ(read(oku, &c, 1), 1);
}

// Two operator programs on one installation save the same new plate at once.
// The second program is this test binary run again with IKINCI_ISTASYON set.
// Cancel on the save's please-wait dialog while another program holds the
// file, with and without ticket: the save ends with nothing said after it (the
// busy wait that Cancel cut short is not the file being in use), nothing
// stored or printed, and the panel open with what was typed.
TEST_F(Tarti1Test, CancelOnASavesDialogEndsItWithNothingShownAfterIt)
{
    // Both buttons are tried, each on cleared tables with a new presenter.
    for (const bool fisli : {false, true}) {
        SCOPED_TRACE(fisli ? "With Ticket" : "Without Ticket");
        rawQuery(Database::PATH(), "DELETE FROM bekleyen; DELETE FROM cift_tarti_kod; DELETE FROM cift_tarti");
        yeniPresenter(false);
        dialog.hatalar.clear();
        baski->clear();
        vintesa->showTarti1();
        t1->plakaMetni = "34 ABC 12";
        ASSERT_TRUE(pompala([&] { return postaYok(); }));
        const std::string oncekiNo = raw("SELECT siradaki_fis_no FROM database_bilgi");
        std::unique_ptr<DosyaKilidi> ozel = dosyayiTut();
        ASSERT_TRUE(ozel);
        // beklemeIptal makes the fake main view answer Cancel on the wait dialog.
        anaView->beklemeIptal = true;
        const auto bas = std::chrono::steady_clock::now();
        if (fisli)
            panel<Tarti1Presenter>()->fisliTartiYap();
        else
            panel<Tarti1Presenter>()->fissizTartiYap();
        const auto sure = std::chrono::steady_clock::now() - bas;
        anaView->beklemeIptal = false;
        // Drains posted calls until none are left, so any message posted for after the save would
        // land before the checks.
        while (postaIsle()) {
        }
        EXPECT_EQ(anaView->bekletmeler(), std::vector<std::string>{"Saving. Please wait..."});
        // A time under 4500 ms shows that Cancel cut the busy wait short.
        EXPECT_LT(sure, std::chrono::milliseconds(4500)) << "Cancel ended the busy wait";
        EXPECT_TRUE(dialog.hatalar.empty()) << dialog.hatalar.front();
        EXPECT_TRUE(anaView->sonraHatalar.empty()) << anaView->sonraHatalar.front();
        EXPECT_TRUE(vintesa->showingMenu) << "the panel stays open";
        EXPECT_EQ(t1->plakaMetni, "34 ABC 12");
        EXPECT_TRUE(baski->empty()) << "a ticket was printed";
        ozel.reset();
        EXPECT_EQ(raw("SELECT count(*) FROM cift_tarti"), "0");
        EXPECT_EQ(raw("SELECT siradaki_fis_no FROM database_bilgi"), oncekiNo);
        EXPECT_TRUE(vintesa->bekleyenler.empty());
        vintesa->closeTartiMenu();
        anaView->beklemeleriSil();
    }
}

TEST_F(Tarti1Test, TwoProgramsSavingTheSameNewPlateStoreOneFirstWeighing)
{
    // Child branch: it reads the root and the pipe ends, opens its own presenter on the same
    // installation and saves the plate. It then writes 's' for saved, 'r' for the waiting refusal,
    // or 'e' for any other error.
    if (const char* istasyon = std::getenv(IKINCI_ISTASYON)) {
        std::istringstream in(istasyon);
        std::string kok;
        int oku = -1, yaz = -1;
        in >> kok >> oku >> yaz;
        useInstallationRoot(kok);
        Database::resetInstance();
        yeniPresenter(false);
        vintesa->showTarti1();
        t1->plakaMetni = "34 YENI 1";
        indikator->kaydederken = [&] { bulus(yaz, oku); };
        panel<Tarti1Presenter>()->fissizTartiYap();
        const char sonuc = dialog.hatalar.empty() ? 's' : dialog.hatalar[0] == ZATEN_BEKLIYOR ? 'r' : 'e';
        ASSERT_EQ(write(yaz, &sonuc, 1), 1);
        return;
    }
    // A second program that ended early must fail the test, not end this one.
    std::signal(SIGPIPE, SIG_IGN);
    int ileri[2], geri[2];
    ASSERT_EQ(pipe(ileri), 0);
    ASSERT_EQ(pipe(geri), 0);
    const auto* bilgi = ::testing::UnitTest::GetInstance()->current_test_info();
    // The child runs only this test, chosen by gtest filter.
    std::string filtre = std::string("--gtest_filter=") + bilgi->test_suite_name() + "." + bilgi->name();
    std::string ortam = std::string(IKINCI_ISTASYON) + "=" + root.path().string() + " " +
                        std::to_string(ileri[0]) + " " + std::to_string(geri[1]);
    // The child is this same binary, read from /proc/self/exe.
    std::string program = fs::read_symlink("/proc/self/exe").string();
    std::vector<char*> argv{program.data(), filtre.data(), nullptr};
    std::vector<char*> envp;
    // The child gets this process's environment plus IKINCI_ISTASYON.
    for (char** e = environ; *e; ++e)
        envp.push_back(*e);
    envp.push_back(ortam.data());
    envp.push_back(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execve(argv[0], argv.data(), envp.data());
        // If execve fails, _exit(127) ends the child without running gtest's or atexit cleanup.
        _exit(127);
    }
    // The parent closes the ends it does not use, so the child's exit shows as end of file on
    // geri[0].
    close(ileri[0]);
    close(geri[1]);

    vintesa->showTarti1();
    t1->plakaMetni = "34 YENI 1";
    // The parent meets the child through the other ends: it writes on ileri and reads on geri.
    indikator->kaydederken = [&] { bulus(ileri[1], geri[0]); };
    panel<Tarti1Presenter>()->fissizTartiYap();
    char ikinci = 0;
    // The child's result byte is sent after its save has ended.
    EXPECT_EQ(read(geri[0], &ikinci, 1), 1);
    close(ileri[1]);
    close(geri[0]);
    int durum = 0;
    ASSERT_EQ(waitpid(pid, &durum, 0), pid);
    EXPECT_TRUE(WIFEXITED(durum) && WEXITSTATUS(durum) == 0) << "the second program's own checks";

    // One stored weighing and one waiting entry mean exactly one program saved, and the other got
    // the waiting refusal.
    EXPECT_EQ(raw("SELECT count(*) FROM cift_tarti"), "1");
    EXPECT_EQ(raw("SELECT count(*) FROM bekleyen"), "1");
    const bool birinciReddetti = dialog.hatalar == std::vector<std::string>{ZATEN_BEKLIYOR};
    const bool birinciKaydetti = dialog.hatalar.empty();
    EXPECT_TRUE((birinciKaydetti && ikinci == 'r') || (birinciReddetti && ikinci == 's'))
        << "this program: " << (dialog.hatalar.empty() ? "saved" : dialog.hatalar[0]) << ", the other: " << ikinci;
}

TEST_F(Tarti1Test, WithTicketPrintsTheEntryTicketAndCtrlLPrintsACopy)
{
    vintesa->showTarti1();
    t1->plakaMetni = "34 ABC 12";
    indikator->agirlik = kg(12340);
    panel<Tarti1Presenter>()->fisliTartiYap();
    ASSERT_TRUE(dialog.hatalar.empty()) << dialog.hatalar.front();
    EXPECT_FALSE(vintesa->showingMenu);
    EXPECT_EQ(baskiSayisi, 1);
    std::string bilet = *baski;
    EXPECT_NE(bilet.find("34 ABC 12"), std::string::npos);
    EXPECT_NE(bilet.find("12340"), std::string::npos);
    EXPECT_NE(bilet.find("ZOZERE KANTAR"), std::string::npos);

    // The buffer is cleared so the reprint can be compared with the first ticket.
    baski->clear();
    vintesa->tekrarFisYazdir();
    EXPECT_EQ(baskiSayisi, 2);
    EXPECT_NE(*baski, bilet) << "the copy carries its mark";
    EXPECT_NE(baski->find("34 ABC 12"), std::string::npos);
}

TEST_F(Tarti1Test, CtrlLBeforeAnyWeighingDoesNothing)
{
    vintesa->tekrarFisYazdir();
    EXPECT_EQ(baskiSayisi, 0);
    EXPECT_TRUE(dialog.hatalar.empty());
}

TEST_F(Tarti1Test, APrinterThatIsOffRefusesWithTicketButNotWithoutTicket)
{
    // A printer setup whose ticket printer has no connection is installed for this test.
    auto yazicilar = std::make_shared<YaziciSecenekleri>();
    dynamic_cast<EpsonUyumluPrinter&>(*yazicilar->fisYazicisi()).setComm(nullptr);
    YaziciSecenekleri::setInstance(yazicilar);
    vintesa->showTarti1();
    t1->plakaMetni = "34 ABC 12";
    panel<Tarti1Presenter>()->fisliTartiYap();
    ASSERT_EQ(dialog.hatalar.size(), 1u);
    EXPECT_EQ(dialog.hatalar[0], "Printer Error");
    EXPECT_EQ(indikator->kaydetSayisi, 0) << "the printer is asked first";
    EXPECT_EQ(raw("SELECT count(*) FROM cift_tarti"), "0");
    // Without Ticket does not need the printer, so it saves.
    panel<Tarti1Presenter>()->fissizTartiYap();
    EXPECT_EQ(raw("SELECT count(*) FROM cift_tarti"), "1");
}

TEST_F(Tarti1Test, AFailedTransactionLeavesMemoryAsItWas)
{
    // The trigger aborts every insert into bekleyen, so the save's transaction fails. No row stays
    // and the presenter's memory is unchanged.
    rawQuery(Database::PATH(),
             "CREATE TRIGGER bozuk BEFORE INSERT ON bekleyen BEGIN SELECT RAISE(ABORT, 'injected'); END");
    vintesa->showTarti1();
    t1->plakaMetni = "34 ABC 12";
    // The new code YENI would join kodlar[0] on success, and it must not stay there.
    t1->kodlar["Firma"] = "YENI";
    panel<Tarti1Presenter>()->fissizTartiYap();
    ASSERT_EQ(dialog.hatalar.size(), 1u);
    EXPECT_EQ(dialog.hatalar[0], "An error occurred while querying database. Database may be damaged.");
    EXPECT_TRUE(vintesa->showingMenu);
    EXPECT_EQ(raw("SELECT count(*) FROM cift_tarti"), "0");
    EXPECT_EQ(raw("SELECT siradaki_fis_no FROM database_bilgi"), "1");
    auto& p = *vintesa;
    EXPECT_TRUE(p.plakalar.empty());
    EXPECT_TRUE(p.kodlar[0].empty());
    EXPECT_TRUE(p.bekleyenler.empty());
    EXPECT_FALSE(p.enSonTarti);
    EXPECT_EQ(p.databaseBilgi.siradakiFisNo(), 1);
    EXPECT_EQ(t1->plakaMetni, "34 ABC 12") << "what the operator typed stays";
}

// A second press that arrives while the first one's dialog runs its own loop
// (here: the error of the printer check) saves nothing twice.
TEST_F(Tarti1Test, ASecondPressDuringTheFirstDoesNothing)
{
    vintesa->showTarti1();
    t1->plakaMetni = "34 ABC 12";
    auto acik = vintesa->menu;  // kept for the press after the close
    auto* p = panel<Tarti1Presenter>();
    // The ticket printer is off: its error dialog is where the second press comes.
    auto yazicilar = std::make_shared<YaziciSecenekleri>();
    dynamic_cast<EpsonUyumluPrinter&>(*yazicilar->fisYazicisi()).setComm(nullptr);
    YaziciSecenekleri::setInstance(yazicilar);
    int ikinci = 0;
    // This hook runs while the printer error dialog is up. The inner press must do nothing, since
    // the first save has not returned.
    anaView->hataKancasi = [&] {
        ++ikinci;
        p->fissizTartiYap();
    };
    p->fisliTartiYap();
    EXPECT_EQ(ikinci, 1);
    EXPECT_EQ(raw("SELECT count(*) FROM cift_tarti"), "0") << "the inner press did nothing";
    anaView->hataKancasi = nullptr;
    // Once the first press has ended, Without Ticket saves and closes the panel.
    p->fissizTartiYap();
    EXPECT_EQ(raw("SELECT count(*) FROM cift_tarti"), "1");
    p->fissizTartiYap();  // the panel has closed
    EXPECT_EQ(raw("SELECT count(*) FROM cift_tarti"), "1");
}

}  // namespace
}  // namespace zozere::test
