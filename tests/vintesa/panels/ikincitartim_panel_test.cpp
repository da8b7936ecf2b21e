// The waiting list and the second-weighing step: selecting, the live figures,
// the save's rows, the date order, Delete, "Tamamla" and a weighing that
// another connection changed.
#include <chrono>
#include <functional>

#include "panel_fixture.h"

namespace zozere::test {
namespace {

// Helpers for driving the F2 panel and its second step through the presenter and the views the
// fixture records.
class IkinciTartimTest : public PanelTest {
protected:
    // F2 with the plate selected, then Select: the second step is open.
    void ikinciAdimAc(const std::string& plaka)
    {
        vintesa->showTarti2();
        // If F2 was refused, the message shows the last error the dialog recorded.
        ASSERT_NE(panel<Tarti2Presenter>(), nullptr) << (dialog.hatalar.empty() ? "" : dialog.hatalar.back());
        // The typed text is set on the view first, because plakaSecildi reads it from there.
        t2->plakaMetni = plaka;
        panel<Tarti2Presenter>()->plakaSecildi();
        panel<Tarti2Presenter>()->seceBasildi();
        ASSERT_NE(panel<IkinciTartimPresenter>(), nullptr);
    }
    // A waiting weighing that another station stored in the file.
    static void baskaIstasyondan(int fisNo, const std::string& plaka, long long kg, const std::string& tarih)
    {
        // The row and its waiting entry are committed in one transaction, as a weighing stored by
        // another connection.
        DatabaseOturumu o;
        DatabaseIslemi t(*o);
        CiftTarti c = bekleyen(fisNo, plaka, kg, tarih);
        o->insert_CiftTarti(c);
        o->bekleyenEkle(c);
        t.commit();
    }
    static IndikatorStatus okuma(const Indikator* ind, Agirlik a)
    {
        // Uses the same status flags as the GUI tests, so only the weight changes between
        // readings.
        return IndikatorStatus(ind, false, true, false, false, false, std::move(a));
    }
};

TEST_F(IkinciTartimTest, F2WithNothingWaitingRefuses)
{
    vintesa->showTarti2();
    // The refusal comes only after the file is read off the GUI thread, so pompala pumps until a
    // message appears.
    ASSERT_TRUE(pompala([&] { return !dialog.hatalar.empty(); })) << "refused once the file was read";
    EXPECT_FALSE(vintesa->showingMenu);
    ASSERT_EQ(dialog.hatalar.size(), 1u);
    EXPECT_EQ(dialog.hatalar[0], "There is not any waiting vehicle.");
    // The main view's buttons return to "hepsi".
    EXPECT_EQ(anaView->butonlar, "hepsi");
}

// Station B holds no waiting weighing, station A stored one in the file: F2 at
// B reads the file off the GUI thread (the main window goes on behind the
// please-wait dialog while another program holds it) and opens the list with
// A's truck.
TEST_F(IkinciTartimTest, F2WithNothingHeldOpensOnTheWaitingWeighingOfAnotherStation)
{
    // The station holds nothing in memory, so F2 must read the file.
    ASSERT_TRUE(vintesa->bekleyenler.empty());
    baskaIstasyondan(7, "34 ZZ 1", 800, "2026-03-05 09:15:00");
    // The test itself holds the exclusive lock, which makes the read wait and the please-wait
    // dialog show.
    DosyaKilidi ozel(Database::PATH(), DosyaKilidi::OzelKilit);
    // Runs when the wait dialog shows. At that moment nothing has opened or been refused yet, and
    // releasing the lock lets the read finish.
    anaView->beklemeKancasi = [&] {
        EXPECT_FALSE(vintesa->showingMenu);
        EXPECT_TRUE(dialog.hatalar.empty()) << "not refused before the file was read";
        ozel.birak();
    };
    vintesa->showTarti2();
    // The dialog showed exactly once, with this text.
    EXPECT_EQ(anaView->bekletmeler(), std::vector<std::string>{"Reading waiting vehicles. Please wait..."});
    ASSERT_TRUE(pompala([&] { return panel<Tarti2Presenter>() != nullptr || !dialog.hatalar.empty(); }));
    ASSERT_NE(panel<Tarti2Presenter>(), nullptr) << dialog.hatalar.front();
    EXPECT_EQ(t2->plakalar, std::vector<std::string>{"34 ZZ 1"});
    EXPECT_EQ(t2->plakaMetni, "34 ZZ 1");
    EXPECT_EQ(t2->fisNo, "7");
    EXPECT_EQ(t2->agirlik, "800 kg");
    EXPECT_EQ(vintesa->bekleyenler.size(), 1u);
    // Select goes on to the second step with the truck from the file.
    panel<Tarti2Presenter>()->seceBasildi();
    ASSERT_NE(panel<IkinciTartimPresenter>(), nullptr);
    EXPECT_EQ(t2adim->plaka, "34 ZZ 1");
}

// F2 with nothing held while another program holds the file past the busy
// wait: one F2 at a time reads, and the operator is told that the file is in use.
TEST_F(IkinciTartimTest, F2WithNothingHeldOnAFileHeldPastTheBusyWaitSaysItIsInUse)
{
    DosyaKilidi ozel(Database::PATH(), DosyaKilidi::OzelKilit);
    bool ikinci = false;
    // The hook presses F2 a second time while the first read waits. The flag stops the hook from
    // firing again.
    anaView->beklemeKancasi = [&] {
        if (ikinci)
            return;
        ikinci = true;
        vintesa->showTarti2();
    };
    vintesa->showTarti2();
    // The lock is never released during the wait, so the read gives up with an error.
    ASSERT_TRUE(pompala([&] { return !dialog.hatalar.empty(); }));
    ozel.birak();
    EXPECT_TRUE(ikinci);
    // Only one wait dialog showed, so the second F2 did not start a read of its own.
    EXPECT_EQ(anaView->bekletmeler().size(), 1u) << "the second F2 read nothing";
    // The only error is BusyDatabaseException's message.
    EXPECT_EQ(dialog.hatalar, std::vector<std::string>{BusyDatabaseException().message()});
    EXPECT_FALSE(vintesa->showingMenu);
    // After the lock is released, a fresh F2 reads the file and finds nothing waiting.
    vintesa->showTarti2();
    ASSERT_TRUE(pompala([&] { return dialog.hatalar.size() == 2; }));
    EXPECT_EQ(dialog.hatalar.back(), "There is not any waiting vehicle.");
}

// F2 with nothing held on a file another program holds: the please-wait
// dialog shows, and its Cancel ends the read: nothing opens and nothing is said.
TEST_F(IkinciTartimTest, F2WithNothingHeldOnAHeldFileWaitsBehindTheDialogAndCancelEndsTheRead)
{
    baskaIstasyondan(7, "34 ZZ 1", 800, "2026-03-05 09:15:00");
    DosyaKilidi ozel(Database::PATH(), DosyaKilidi::OzelKilit);
    // Makes the fake wait dialog report Cancel.
    anaView->beklemeIptal = true;
    vintesa->showTarti2();
    EXPECT_EQ(anaView->bekletmeler(), std::vector<std::string>{"Reading waiting vehicles. Please wait..."});
    // Handles posted work until postaIsle reports nothing left.
    while (postaIsle()) {
    }
    EXPECT_FALSE(vintesa->showingMenu);
    // A cancelled read shows no error at all, unlike one that runs out the whole wait.
    EXPECT_TRUE(dialog.hatalar.empty()) << "a read that waited the whole wait says the file is in use";
    EXPECT_TRUE(vintesa->bekleyenler.empty());

    // The next F2 reads again.
    ozel.birak();
    anaView->beklemeIptal = false;
    // After a cancel, the next F2 reads the file again and finds the stored truck.
    vintesa->showTarti2();
    ASSERT_NE(panel<Tarti2Presenter>(), nullptr) << (dialog.hatalar.empty() ? "" : dialog.hatalar.back());
    EXPECT_EQ(t2->plakaMetni, "34 ZZ 1");
}

TEST_F(IkinciTartimTest, TheWaitingListIsInCharacterOrderAndShowsTheSelectedVehicle)
{
    birinciTarti("34 ZZ 1", 800);
    birinciTarti("06 AB 12", 900);
    // The order is by character codes: "Ç" is encoded as the bytes C3 87 in UTF-8, above 'Z' (5A),
    // so "34 ÇA 1" sorts after "34 ZZ 1".
    birinciTarti("34 ÇA 1", 950);
    vintesa->showTarti2();
    ASSERT_NE(t2, nullptr);
    EXPECT_EQ(t2->plakalar, (std::vector<std::string>{"06 AB 12", "34 ZZ 1", "34 ÇA 1"}));
    EXPECT_EQ(t2->plakaMetni, "") << "more than one: nothing selected";
    EXPECT_TRUE(t2->silGoster);
    // Extra spaces and lower case still match "06 AB 12", the second weighing stored, so its
    // ticket number is 2.
    t2->plakaMetni = " 06 ab  12";
    panel<Tarti2Presenter>()->plakaSecildi();
    EXPECT_EQ(t2->fisNo, "2");
    EXPECT_EQ(t2->agirlik, "900 kg");
    EXPECT_EQ(t2->tarihSaat, "05/03/2026 10:00");
    EXPECT_EQ(t2->kOperator, "ALI");
    // A plate that is not in the list blanks the vehicle's fields.
    t2->plakaMetni = "06 AB 13";
    panel<Tarti2Presenter>()->plakaSecildi();
    EXPECT_EQ(t2->fisNo, "");
    EXPECT_EQ(t2->agirlik, "");
}

TEST_F(IkinciTartimTest, WithoutTheRightDeleteIsHiddenAndDoesNothing)
{
    birinciTarti("34 ZZ 1", 800);
    // The operator is built with both rights false, so Delete is hidden.
    KOperator::setInstance(KOperator("ALI", "digest-ALI", false, false));
    vintesa->showTarti2();
    EXPECT_FALSE(t2->silGoster);
    EXPECT_EQ(t2->plakaMetni, "34 ZZ 1") << "one waiting: selected";
    // An answer is prepared, yet no question is asked and the row stays waiting (flag 1).
    dialog.cevaplar = {true};
    panel<Tarti2Presenter>()->birinciTartiSil();
    EXPECT_TRUE(dialog.sorular.empty());
    EXPECT_EQ(raw("SELECT flag FROM cift_tarti"), "1");
}

TEST_F(IkinciTartimTest, TheSecondStepCompletesTheWaitingWeighing)
{
    birinciTarti("34 ABC 12", 900, "ACME");
    ikinciAdimAc("34 ABC 12");
    EXPECT_EQ(anaView->butonlar, "Tarti2") << "the first panel's button stays";
    EXPECT_EQ(t2adim->fisNo, "1");
    EXPECT_EQ(t2adim->plaka, "34 ABC 12");
    EXPECT_EQ(t2adim->kodlar["Firma"], "ACME");
    EXPECT_EQ(t2adim->kOperator, "ALI");
    // Before any reading, the tare field holds a single space.
    EXPECT_EQ(t2adim->dara, " ");
    ASSERT_TRUE(vintesa->birinciAgirlik());
    EXPECT_EQ(*vintesa->birinciAgirlik(), kg(900));

    // Live figures.
    vintesa->onTartiYapilabilir(okuma(indikator.get(), kg(300)));
    EXPECT_TRUE(t2adim->fisli);
    EXPECT_EQ(t2adim->brut, "900 kg");
    EXPECT_EQ(t2adim->dara, "300 kg");
    EXPECT_EQ(t2adim->net, "600 kg");
    // The reading 120050 at 2 decimals is 1200.50 kg. It is now the larger weight, so it becomes
    // gross and the first weight becomes the tare. The two weights have different decimals, so
    // there is no net.
    vintesa->onTartiYapilabilir(okuma(indikator.get(), Agirlik::withoutDivision(120050, "kg", 2)));
    EXPECT_EQ(t2adim->brut, "1200.50 kg");
    EXPECT_EQ(t2adim->dara, "900 kg");
    EXPECT_EQ(t2adim->net, "") << "decimals differ: no net";
    // With true, the with-ticket button goes off and the figures show 900 kg for both, net 0 kg.
    // With false they are blanked.
    vintesa->onTartiYapilamaz(true);
    EXPECT_FALSE(t2adim->fisli);
    EXPECT_EQ(t2adim->brut, "900 kg");
    EXPECT_EQ(t2adim->dara, "900 kg");
    EXPECT_EQ(t2adim->net, "0 kg");
    vintesa->onTartiYapilamaz(false);
    EXPECT_EQ(t2adim->brut, "");
    EXPECT_EQ(t2adim->net, "");

    // The new code is stored in upper case as the second code, as the group_concat below shows.
    t2adim->kodlar["Yer"] = "izmir";
    indikator->agirlik = kg(300);
    indikator->zaman = DateTime{2026, 3, 5, 11, 30, 0};
    panel<IkinciTartimPresenter>()->fisliTartiYap();
    ASSERT_TRUE(dialog.hatalar.empty()) << dialog.hatalar.front();
    EXPECT_FALSE(vintesa->showingMenu);
    EXPECT_EQ(anaView->butonlar, "hepsi");
    EXPECT_FALSE(vintesa->birinciAgirlik());

    auto r = rows("SELECT c.fis_no, c.flag, c.net, t.agirlik, t.tarih_saat FROM cift_tarti c "
                  "JOIN tek_tarti t ON t.id = c.tek_tarti2_id");
    ASSERT_EQ(r.size(), 1u);
    // The row holds ticket 1, flag 2 and net 900 − 300 = 600, with a second weight of 300 at the
    // indicator's time.
    EXPECT_EQ(r[0], (std::vector<std::string>{"1", "2", "600", "300", "2026-03-05 11:30:00"}));
    EXPECT_EQ(raw("SELECT count(*) FROM bekleyen"), "0");
    // Number 1 was issued at the first weighing. Completing it takes none, so the counter stays at
    // 2.
    EXPECT_EQ(raw("SELECT siradaki_fis_no FROM database_bilgi"), "2") << "a waiting weighing issues no number";
    EXPECT_EQ(raw("SELECT group_concat(k.ad, ',') FROM cift_tarti_kod ck JOIN kod k ON k.id = ck.kod_id"),
              "ACME,IZMIR");
    EXPECT_TRUE(vintesa->bekleyenler.empty());
    ASSERT_TRUE(vintesa->enSonTarti);
    EXPECT_EQ(vintesa->enSonTarti->flag(), CiftTarti::FLAG_NORMAL);
    // The second code list now holds the new code.
    EXPECT_EQ(vintesa->kodlar[1].size(), 1u);
    EXPECT_EQ(baskiSayisi, 1) << "the exit ticket";
    EXPECT_NE(baski->find("300"), std::string::npos);

    // Nothing waits any more, so F2 refuses again.
    vintesa->showTarti2();
    ASSERT_TRUE(pompala([&] { return !dialog.hatalar.empty(); }));
    EXPECT_EQ(dialog.hatalar.back(), "There is not any waiting vehicle.");
}

TEST_F(IkinciTartimTest, AWaitingNumberBeyondTheIntRangeIsShownAndPrintedAsHeld)
{
    // Numbers near the signed 64-bit maximum, one past 2^32, and the 64-bit minimum, each with its
    // own plate.
    const std::pair<const char*, const char*> durumlar[] = {
        {"9223372036854775806", "34 ABC 12"},
        {"4294967297", "34 ABC 13"},
        {"-9223372036854775808", "34 ABC 14"},
    };
    for (auto [no, plaka] : durumlar) {
        SCOPED_TRACE(no);
        // Sets the next number in the file directly before the truck is weighed in.
        rawQuery(Database::PATH(), std::string("UPDATE database_bilgi SET siradaki_fis_no = ") + no);
        birinciTarti(plaka, 900);
        ikinciAdimAc(plaka);
        EXPECT_EQ(t2adim->fisNo, no);
        baski->clear();
        indikator->agirlik = kg(300);
        panel<IkinciTartimPresenter>()->fisliTartiYap();
        ASSERT_TRUE(dialog.hatalar.empty()) << dialog.hatalar.front();
        EXPECT_EQ(raw(std::string("SELECT fis_no FROM cift_tarti c JOIN plaka p ON p.id = c.plaka_id "
                                  "WHERE p.ad = '") + plaka + "'"),
                  no);
        // The ticket text must carry ": " followed by the full number.
        EXPECT_NE(baski->find(std::string(": ") + no), std::string::npos) << *baski;
        EXPECT_EQ(vintesa->enSonTarti->fisNo(), std::stoll(no));
    }
}

TEST_F(IkinciTartimTest, ASecondWeighingBeforeTheFirstIsRefusedAndChangesNothing)
{
    birinciTarti("34 ABC 12", 900, "ACME");
    ikinciAdimAc("34 ABC 12");
    t2adim->kodlar["Firma"] = "OTHER";
    // The second weighing's time falls before the first weighing's.
    indikator->zaman = DateTime{2026, 3, 4, 9, 5, 0};
    panel<IkinciTartimPresenter>()->fissizTartiYap();
    ASSERT_EQ(dialog.hatalar.size(), 1u);
    EXPECT_EQ(dialog.hatalar[0],
              "1. weighing's date-time cannot be after 2. weighing's date-time.\n"
              "1. weighing's date-time: 05/03/2026 10:00\n"
              "2. weighing's date-time: 04/03/2026 09:05");
    EXPECT_TRUE(vintesa->showingMenu);
    // The refused save attaches no second weighing and leaves the first code as it was, not the
    // edited one.
    EXPECT_FALSE(panel<IkinciTartimPresenter>()->tarti().tekTarti2());
    EXPECT_EQ(panel<IkinciTartimPresenter>()->tarti().kodlar()->at(0).str(), "ACME");
    vintesa->closeTartiMenu();
    // After closing, the row is still waiting in the file and in memory, so it can be selected
    // again.
    EXPECT_EQ(raw("SELECT flag FROM cift_tarti"), "1");
    ASSERT_EQ(vintesa->bekleyenler.size(), 1u);
    ikinciAdimAc("34 ABC 12");  // it can be selected again
}

TEST_F(IkinciTartimTest, AWeighingCancelledByAnotherConnectionIsNoLongerCompleted)
{
    birinciTarti("34 ABC 12", 900);
    birinciTarti("06 AB 12", 800);
    ikinciAdimAc("34 ABC 12");
    // Another connection cancels row 1 and removes it from bekleyen.
    rawQuery(Database::PATH(), "UPDATE cift_tarti SET flag = 0 WHERE id = 1; DELETE FROM bekleyen WHERE cift_tarti_id = 1");
    indikator->zaman = DateTime{2026, 3, 5, 12, 0, 0};
    panel<IkinciTartimPresenter>()->fissizTartiYap();
    ASSERT_EQ(dialog.hatalar.size(), 1u);
    EXPECT_EQ(dialog.hatalar[0], "This vehicle is no longer waiting.");
    // The row stays cancelled with no second weighing, shown as "0/-".
    EXPECT_EQ(raw("SELECT flag || '/' || ifnull(tek_tarti2_id, '-') FROM cift_tarti WHERE id = 1"), "0/-")
        << "never un-cancelled";
    ASSERT_EQ(vintesa->bekleyenler.size(), 1u) << "the list is refreshed";
    EXPECT_EQ(vintesa->bekleyenler[0].plaka()->str(), "06 AB 12");
    vintesa->closeTartiMenu();

    // Delete and "Tamamla" re-read it too.
    vintesa->showTarti2();
    t2->plakaMetni = "06 AB 12";
    // The same cancel is made for row 2 before "Tamamla" is answered yes.
    rawQuery(Database::PATH(), "UPDATE cift_tarti SET flag = 0 WHERE id = 2; DELETE FROM bekleyen WHERE cift_tarti_id = 2");
    dialog.cevaplar = {true};
    panel<Tarti2Presenter>()->birinciTartiTamamla();
    EXPECT_EQ(dialog.hatalar.back(), "This vehicle is no longer waiting.");
    EXPECT_EQ(raw("SELECT flag || '/' || ifnull(tek_tarti2_id, '-') FROM cift_tarti WHERE id = 2"), "0/-");
    EXPECT_FALSE(vintesa->showingMenu) << "nothing waits any more: the panel closed";
}

TEST_F(IkinciTartimTest, DeleteCancelsTheWaitingWeighing)
{
    birinciTarti("34 ABC 12", 900);
    birinciTarti("06 AB 12", 800);
    vintesa->showTarti2();
    t2->plakaMetni = "34 ABC 12";
    // Answering no leaves the row waiting.
    dialog.cevaplar = {false};
    panel<Tarti2Presenter>()->birinciTartiSil();
    EXPECT_EQ(dialog.sorular.back(), "Are you sure you want to delete 1. weighing of vehicle '34 ABC 12'?");
    EXPECT_EQ(raw("SELECT flag FROM cift_tarti WHERE id = 1"), "1");

    dialog.cevaplar = {true};
    // Answering yes marks the row cancelled (flag 0) and leaves one bekleyen row.
    panel<Tarti2Presenter>()->birinciTartiSil();
    EXPECT_EQ(raw("SELECT flag FROM cift_tarti WHERE id = 1"), "0");
    EXPECT_EQ(raw("SELECT count(*) FROM bekleyen"), "1");
    EXPECT_TRUE(vintesa->showingMenu);
    EXPECT_EQ(t2->plakalar, std::vector<std::string>{"06 AB 12"});
    // The plate's last double weighing is no longer held.
    EXPECT_FALSE(vintesa->enSonCiftTartilar["34 ABC 12"]);
    ASSERT_EQ(vintesa->bekleyenler.size(), 1u);

    dialog.cevaplar = {true};
    t2->plakaMetni = "06 AB 12";
    panel<Tarti2Presenter>()->birinciTartiSil();
    EXPECT_FALSE(vintesa->showingMenu) << "the last one gone: the panel closes";
    EXPECT_EQ(anaView->butonlar, "hepsi");
    // There is no weighing to reprint, so nothing is printed.
    vintesa->tekrarFisYazdir();
    EXPECT_EQ(baskiSayisi, 0) << "a cancelled weighing is not reprinted";
}

TEST_F(IkinciTartimTest, TamamlaCompletesWithAZeroSecondWeight)
{
    birinciTarti("34 ABC 12", 900, "ACME");
    // A copy is taken so the later check can show that the last saved weighing was left unchanged.
    CiftTarti once = *vintesa->enSonTarti;
    vintesa->showTarti2();
    dialog.cevaplar = {true};
    panel<Tarti2Presenter>()->birinciTartiTamamla();
    EXPECT_EQ(dialog.sorular.back(), "'34 ABC 12' plaka nolu aracın tartısını tamamlamak istediğinize emin misiniz?");
    auto r = rows("SELECT c.flag, c.net, t.agirlik, t.flag, o.ad FROM cift_tarti c JOIN tek_tarti t ON "
                  "t.id = c.tek_tarti2_id JOIN koperator o ON o.id = t.k_operator_id");
    ASSERT_EQ(r.size(), 1u);
    // The second weight is 0, so net = 900 − 0 = 900. The row gets flag 2, and the second weighing
    // has flag 1 and the current operator.
    EXPECT_EQ(r[0], (std::vector<std::string>{"2", "900", "0", "1", "ALI"}));
    EXPECT_EQ(raw("SELECT count(*) FROM bekleyen"), "0");
    // No number is issued, and no ticket is printed.
    EXPECT_EQ(raw("SELECT siradaki_fis_no FROM database_bilgi"), "2");
    EXPECT_FALSE(vintesa->showingMenu);
    EXPECT_EQ(baskiSayisi, 0);
    EXPECT_EQ(vintesa->enSonTarti->flag(), once.flag()) << "the last saved weighing stays";
    ASSERT_TRUE(vintesa->enSonCiftTartilar["34 ABC 12"]);
    EXPECT_EQ(vintesa->enSonCiftTartilar["34 ABC 12"]->flag(), CiftTarti::FLAG_NORMAL);
}

TEST_F(IkinciTartimTest, AFailedSecondStepKeepsTheWeighingWaitingInMemory)
{
    birinciTarti("34 ABC 12", 900, "ACME");
    ikinciAdimAc("34 ABC 12");
    // A trigger that aborts any delete from bekleyen makes the save's transaction fail partway.
    rawQuery(Database::PATH(),
             "CREATE TRIGGER bozuk BEFORE DELETE ON bekleyen BEGIN SELECT RAISE(ABORT, 'injected'); END");
    t2adim->kodlar["Firma"] = "YENI";
    indikator->zaman = DateTime{2026, 3, 5, 12, 0, 0};
    panel<IkinciTartimPresenter>()->fisliTartiYap();
    ASSERT_EQ(dialog.hatalar.size(), 1u);
    EXPECT_EQ(dialog.hatalar[0], "An error occurred while querying database. Database may be damaged.");
    // After the failure the in-memory weighing is still waiting, with no second weighing and its
    // first code. The station's lists, the print count and the file are untouched.
    const CiftTarti& c = panel<IkinciTartimPresenter>()->tarti();
    EXPECT_EQ(c.flag(), CiftTarti::FLAG_BEKLIYOR);
    EXPECT_FALSE(c.tekTarti2());
    EXPECT_EQ(c.kodlar()->at(0).str(), "ACME");
    EXPECT_EQ(vintesa->bekleyenler.size(), 1u);
    EXPECT_EQ(vintesa->kodlar[0].size(), 1u);
    EXPECT_EQ(baskiSayisi, 0);
    EXPECT_EQ(raw("SELECT flag FROM cift_tarti"), "1");
}

TEST_F(IkinciTartimTest, ManualTareWeighingTakesTheSecondDateTimeAndANewNumber)
{
    vintesa->showManuelTarti();
    ASSERT_NE(mt, nullptr);
    EXPECT_EQ(mt->birim, "kg");
    EXPECT_EQ(anaView->butonlar, "Manuel");
    // The plate is typed with no spaces.
    mt->plakaMetni = "34abc12";
    mt->agirlikMetni = "4500";
    panel<ManuelTartiPresenter>()->seceBasildi();
    ASSERT_NE(panel<IkinciTartimPresenter>(), nullptr) << (dialog.hatalar.empty() ? "" : dialog.hatalar.back());
    EXPECT_EQ(anaView->butonlar, "Manuel");
    EXPECT_EQ(t2adim->fisNo, "1");
    // The step showed number 1. The counter is then moved to 77 in the file, and the save takes
    // that number.
    rawQuery(Database::PATH(), "UPDATE database_bilgi SET siradaki_fis_no = 77");
    indikator->agirlik = kg(16000);
    indikator->zaman = DateTime{2026, 3, 6, 8, 15, 0};
    panel<IkinciTartimPresenter>()->fissizTartiYap();
    ASSERT_TRUE(dialog.hatalar.empty()) << dialog.hatalar.front();
    auto r = rows("SELECT c.fis_no, c.flag, c.net, t1.agirlik, t1.tarih_saat, t1.flag, t2.tarih_saat FROM cift_tarti c "
                  "JOIN tek_tarti t1 ON t1.id = c.tek_tarti1_id JOIN tek_tarti t2 ON t2.id = c.tek_tarti2_id");
    ASSERT_EQ(r.size(), 1u);
    // The row holds ticket 77, flag 3 and net 16000 − 4500 = 11500. The typed first weight, 4500,
    // gets the second weighing's time and flag 2.
    EXPECT_EQ(r[0], (std::vector<std::string>{"77", "3", "11500", "4500", "2026-03-06 08:15:00", "2",
                                              "2026-03-06 08:15:00"}));
    // Both the file and the station's copy advance to 78.
    EXPECT_EQ(raw("SELECT siradaki_fis_no FROM database_bilgi"), "78");
    EXPECT_EQ(vintesa->databaseBilgi.siradakiFisNo(), 78);
    EXPECT_EQ(vintesa->enSonTarti->fisNo(), 77);
}

// F2 opens on the list the station holds and then follows the list read off
// the GUI thread: a vehicle another station completed leaves it, the choice
// of a vehicle still waiting stays, and an empty list closes the panel.
TEST_F(IkinciTartimTest, TheWaitingListFollowsWhatAnotherStationChanged)
{
    birinciTarti("34 ZZ 1", 800);
    birinciTarti("06 AB 12", 900);
    birinciTarti("35 C 3", 950);
    // Removes only the plate's bekleyen row, as another station completing it would.
    const auto tamamla = [&](const std::string& plaka) {
        rawQuery(Database::PATH(), "DELETE FROM bekleyen WHERE cift_tarti_id = (SELECT c.id FROM cift_tarti c JOIN "
                                   "plaka p ON p.id = c.plaka_id WHERE p.ad = '" + plaka + "')");
    };
    tamamla("34 ZZ 1");
    // While the lock is held, F2 opens from memory, still showing the completed truck.
    DosyaKilidi ozel(Database::PATH(), DosyaKilidi::OzelKilit);
    vintesa->showTarti2();
    ASSERT_NE(panel<Tarti2Presenter>(), nullptr);
    EXPECT_EQ(t2->plakalar, (std::vector<std::string>{"06 AB 12", "34 ZZ 1", "35 C 3"})) << "what the station holds";
    t2->plakaMetni = "35 C 3";
    panel<Tarti2Presenter>()->plakaSecildi();
    // Releasing the lock lets the read off the GUI thread replace the list.
    ozel.birak();
    ASSERT_TRUE(pompala([&] { return t2->plakalar.size() == 2; }));
    EXPECT_EQ(t2->plakalar, (std::vector<std::string>{"06 AB 12", "35 C 3"}));
    EXPECT_EQ(t2->plakaMetni, "35 C 3") << "the vehicle chosen still waits";
    EXPECT_EQ(t2->agirlik, "950 kg");
    EXPECT_EQ(vintesa->bekleyenler.size(), 2u);
    vintesa->closeTartiMenu();

    // With the last two gone from the file, F2 reads an empty list and closes the panel with the
    // usual message.
    tamamla("06 AB 12");
    tamamla("35 C 3");
    vintesa->showTarti2();
    ASSERT_TRUE(pompala([&] { return !vintesa->showingMenu; })) << "nothing waits any more";
    EXPECT_EQ(dialog.hatalar, std::vector<std::string>{"There is not any waiting vehicle."});
    EXPECT_TRUE(vintesa->bekleyenler.empty());
}

// Station A's list still holds a truck that station B has weighed out, and B
// has weighed a new truck in.
class BayatListeTest : public IkinciTartimTest {
protected:
    // Copies the one-truck list into bayat, then empties bekleyen and adds ticket 9 as another
    // station's truck.
    void SetUp() override
    {
        IkinciTartimTest::SetUp();
        birinciTarti("34 ESKI 1", 800);
        bayat = vintesa->bekleyenler;
        rawQuery(Database::PATH(), "DELETE FROM bekleyen");
        baskaIstasyondan(9, "34 YENI 2", 900, "2026-03-05 11:00:00");
    }
    // F2 at A, on its stale list.
    void f2()
    {
        // Restores the stale list before each F2, because each refresh replaces bekleyenler.
        vintesa->bekleyenler = bayat;
        vintesa->showTarti2();
        ASSERT_NE(panel<Tarti2Presenter>(), nullptr);
        ASSERT_EQ(t2->plakalar, std::vector<std::string>{"34 ESKI 1"});
        ASSERT_EQ(t2->plakaMetni, "34 ESKI 1");
    }
    std::vector<CiftTarti> bayat;
};

// The panel's refresh lands while the operator types: what was typed stays;
// only the panel's own plate, whose truck has gone, gives way to the one
// waiting now. Select then goes on with the plate typed.
TEST_F(BayatListeTest, ARefreshLandingWhileAPlateIsTypedLeavesTheTextAlone)
{
    struct Case {
        const char* ad;
        std::optional<std::string> yazilan;  // none: the operator typed nothing yet
        std::string sonra;
    };
    const std::vector<Case> cases = {
        {"half the new plate typed", "34 YE", "34 YE"},
        {"the field emptied", "", ""},
        {"another plate begun", "06", "06"},
        {"nothing typed", std::nullopt, "34 YENI 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ad);
        f2();
        // Typing happens before the refresh lands. With nothing typed, the panel's own plate gives
        // way to the new truck.
        if (c.yazilan) {
            t2->plakaMetni = *c.yazilan;
            panel<Tarti2Presenter>()->plakaSecildi();
        }
        // Waits for the refresh to replace the list with the new truck.
        ASSERT_TRUE(pompala([&] { return t2->plakalar == std::vector<std::string>{"34 YENI 2"}; }));
        EXPECT_EQ(t2->plakaMetni, c.sonra);
        EXPECT_EQ(vintesa->bekleyenler.size(), 1u);
        // Selecting the new plate then shows ticket 9 and opens its second step.
        t2->plakaMetni = "34 YENI 2";
        panel<Tarti2Presenter>()->plakaSecildi();
        EXPECT_EQ(t2->fisNo, "9");
        panel<Tarti2Presenter>()->seceBasildi();
        ASSERT_NE(panel<IkinciTartimPresenter>(), nullptr);
        EXPECT_EQ(t2adim->plaka, "34 YENI 2");
        vintesa->closeTartiMenu();
    }
}

// Select with a plate that the list shown does not hold looks it up in the
// file first (behind the please-wait dialog while another program holds it):
// a truck waiting there goes on to its second weighing.
TEST_F(BayatListeTest, SelectLooksATypedPlateMissingFromTheListUpInTheFile)
{
    struct Case {
        const char* ad;
        std::string yazilan;
        bool tutulur;  // another program holds the file until the dialog shows
        bool acilir;
    };
    const std::vector<Case> cases = {
        {"the new truck", "34 YENI 2", false, true},
        {"the new truck on a held file", " 34  YENI 2", true, true},
        {"a plate nobody weighed in", "35 YOK 9", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ad);
        // Only the held-file case takes the lock. The hook releases it as soon as the wait dialog
        // shows.
        std::optional<DosyaKilidi> ozel;
        if (c.tutulur)
            ozel.emplace(Database::PATH(), DosyaKilidi::OzelKilit);
        // Clears the recorded waits, so each case sees only its own dialog.
        anaView->beklemeleriSil();
        anaView->beklemeKancasi = [&] {
            if (ozel)
                ozel->birak();
        };
        f2();
        t2->plakaMetni = c.yazilan;
        panel<Tarti2Presenter>()->plakaSecildi();
        panel<Tarti2Presenter>()->seceBasildi();
        // The hook is cleared before the checks, so it does not fire in later steps.
        anaView->beklemeKancasi = nullptr;
        EXPECT_TRUE(dialog.hatalar.empty()) << dialog.hatalar.front();
        if (c.tutulur) {
            EXPECT_EQ(anaView->bekletmeler(), std::vector<std::string>{"Reading waiting vehicles. Please wait..."});
        }
        if (c.acilir) {
            ASSERT_NE(panel<IkinciTartimPresenter>(), nullptr);
            EXPECT_EQ(t2adim->plaka, "34 YENI 2");
            EXPECT_EQ(t2adim->fisNo, "9");
        } else {
            ASSERT_NE(panel<Tarti2Presenter>(), nullptr) << "nothing happens";
            EXPECT_EQ(t2->plakaMetni, "35 YOK 9");
            // The file was read even though nothing opened, so the list now holds the new truck.
            EXPECT_EQ(t2->plakalar, std::vector<std::string>{"34 YENI 2"}) << "the list read";
        }
        vintesa->closeTartiMenu();
        ASSERT_FALSE(vintesa->showingMenu);
    }
}

// Every panel and the second-weighing step open at once, from what the
// station holds, while another program holds the file.
TEST_F(IkinciTartimTest, EveryPanelOpensAtOnceWhileTheFileIsHeld)
{
    birinciTarti("34 ZZ 1", 800);
    // Stores a constant tare of 6000 kg for "06 SD 1", so F3 and Select can go on to the second
    // step.
    vintesa->showSabitDaraliTarti();
    sd->plakaMetni = "06 SD 1";
    indikator->agirlik = kg(6000);
    panel<SabitDaraliTartiPresenter>()->sabitDaraKaydet();
    vintesa->closeTartiMenu();
    ASSERT_TRUE(dialog.hatalar.empty()) << dialog.hatalar.front();

    struct Acilis {
        const char* ad;
        std::function<void()> ac;
        std::function<bool()> acik;
    };
    const std::vector<Acilis> acilislar = {
        {"F1", [this] { vintesa->showTarti1(); },
         [this] { return panel<Tarti1Presenter>() != nullptr; }},
        {"F2", [this] { vintesa->showTarti2(); },
         [this] { return panel<Tarti2Presenter>() != nullptr && t2->plakaMetni == "34 ZZ 1"; }},
        {"F2 and Select",
         [this] {
             vintesa->showTarti2();
             panel<Tarti2Presenter>()->seceBasildi();
         },
         [this] { return panel<IkinciTartimPresenter>() != nullptr && t2adim->fisNo == "1"; }},
        {"F3 and Select",
         [this] {
             vintesa->showSabitDaraliTarti();
             sd->plakaMetni = "06 SD 1";
             panel<SabitDaraliTartiPresenter>()->seceBasildi();
         },
         [this] { return panel<IkinciTartimPresenter>() != nullptr && t2adim->fisNo == "2"; }},
        {"F4 and OK",
         [this] {
             vintesa->showManuelTarti();
             mt->plakaMetni = "35 M 1";
             mt->agirlikMetni = "4500";
             panel<ManuelTartiPresenter>()->seceBasildi();
         },
         [this] { return panel<IkinciTartimPresenter>() != nullptr && t2adim->fisNo == "2"; }},
    };
    // The lock is held through the whole loop, so no step may wait for the file.
    DosyaKilidi ozel(Database::PATH(), DosyaKilidi::OzelKilit);
    for (const auto& a : acilislar) {
        SCOPED_TRACE(a.ad);
        const auto bas = std::chrono::steady_clock::now();
        a.ac();
        // Each step must finish within 500 ms.
        EXPECT_LT(std::chrono::steady_clock::now() - bas, std::chrono::milliseconds(500)) << "it waited for the file";
        EXPECT_TRUE(a.acik());
        EXPECT_TRUE(dialog.hatalar.empty()) << dialog.hatalar.front();
        vintesa->closeTartiMenu();
        EXPECT_FALSE(vintesa->showingMenu);
    }
}

// The second-weighing step of a new weighing shows the number read off the
// GUI thread, and after the save the number stored, while another station
// issues numbers every 20 ms.
TEST_F(IkinciTartimTest, ANewWeighingsStepEndsOnTheNumberStored)
{
    // The file's counter is 700, while the station still holds 1.
    rawQuery(Database::PATH(), "UPDATE database_bilgi SET siradaki_fis_no = 700");
    SurekliYazan ikinciIstasyon(Database::PATH());
    vintesa->showManuelTarti();
    mt->plakaMetni = "34abc12";
    mt->agirlikMetni = "4500";
    panel<ManuelTartiPresenter>()->seceBasildi();
    ASSERT_NE(panel<IkinciTartimPresenter>(), nullptr);
    // The step first shows the number the station holds, then the number read off the GUI thread,
    // at least 700.
    EXPECT_EQ(t2adim->fisNo, "1") << "at once, the number the station holds";
    ASSERT_TRUE(pompala([&] { return t2adim->fisNo != "1"; }));
    EXPECT_GE(std::stoi(t2adim->fisNo), 700);
    // Waits until the other writer has stored more than once, so the number shown is stale by the
    // time of the save.
    ASSERT_TRUE(pompala([&] { return ikinciIstasyon.yazilan() > 1; }));
    indikator->agirlik = kg(16000);
    panel<IkinciTartimPresenter>()->fisliTartiYap();
    ASSERT_TRUE(dialog.hatalar.empty()) << dialog.hatalar.front();
    // After the save, the label and the ticket both carry the number actually stored.
    const std::string saklanan = raw("SELECT fis_no FROM cift_tarti");
    EXPECT_EQ(t2adim->fisNo, saklanan) << "the label ends on the number stored";
    EXPECT_NE(baski->find(saklanan), std::string::npos) << "the ticket carries it";
}

struct DaraCase {
    const char* bolum;
    const char* metin;
    std::string beklenen;  // the weight's text, or the message
};

TEST_F(IkinciTartimTest, TypedTaresAreBroughtToTheDivision)
{
    // Examples: at 0.1 kg, 12.35 rounds to 12.4 and 12.34 to 12.3, and 12 shows as 12.0. The
    // largest value allowed is 999999 at 1 kg and 99999.9 at 0.1 kg. A "kg" suffix is accepted and
    // "lb" is refused.
    const std::vector<DaraCase> cases = {
        {"1 kg", "0", "Weight must be bigger than zero."},
        {"1 kg", "-5", "Weight must be bigger than zero."},
        {"1 kg", "999999", "999999 kg"},
        {"1 kg", "1000000", "Weight is too big."},
        {"1 kg", "abc", "Weight is not valid."},
        {"1 kg", "", "Weight is not valid."},
        {"0.1 kg", "99999.9", "99999.9 kg"},
        {"0.1 kg", "100000.0", "Weight is too big."},
        {"0.1 kg", "12.35", "12.4 kg"},
        {"0.1 kg", "12.34", "12.3 kg"},
        {"0.1 kg", "12", "12.0 kg"},
        {"0.1 kg", "12.35 lb", "Weight is not valid."},
        {"0.1 kg", "12.35 kg", "12.4 kg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bolum) + " / " + c.metin);
        // Sets the division from the case before each read.
        util::setTaksimat(Agirlik::fromString(c.bolum));
        // daraOku returns either a weight or a message, so the test checks whichever alternative
        // it holds.
        auto r = ManuelTartiPresenter::daraOku(c.metin);
        if (auto* a = std::get_if<Agirlik>(&r))
            EXPECT_EQ(a->str(), c.beklenen);
        else
            EXPECT_EQ(std::get<std::string>(r), c.beklenen);
    }
}

TEST_F(IkinciTartimTest, ManualPanelRefusesBeforeAnyDatabaseWork)
{
    vintesa->showManuelTarti();
    mt->plakaMetni = "";
    mt->agirlikMetni = "100";
    panel<ManuelTartiPresenter>()->seceBasildi();
    // An empty plate is refused first. A plate with weight 0 is then refused for the weight, and
    // the panel stays open.
    EXPECT_EQ(dialog.hatalar.back(), "License plate is empty.");
    mt->plakaMetni = "34 A 1";
    mt->agirlikMetni = "0";
    panel<ManuelTartiPresenter>()->seceBasildi();
    EXPECT_EQ(dialog.hatalar.back(), "Weight must be bigger than zero.");
    EXPECT_NE(panel<ManuelTartiPresenter>(), nullptr) << "the panel stays open";
}

}  // namespace
}  // namespace zozere::test
