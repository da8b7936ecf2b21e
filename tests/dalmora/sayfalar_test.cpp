// The commands of the Database, Header, Password, Cancel Weighing and Unsaved
// Weighings pages.
#include <sqlite3.h>

#include "dalmora/fakes.h"

namespace zozere::test {
namespace {

using SayfaTest = DalmoraTest;

// Four additions reach five rows. Seven deletions, more than there are rows, leave none and show
// no message.
TEST_F(SayfaTest, HeaderRowsStayBetweenNoneAndFive)
{
    baslat();
    for (int i = 0; i < 4; ++i)
        p->satirEkle();
    EXPECT_EQ(view->baslik.size(), 5u);
    // A new row is blank and has both flags false.
    EXPECT_EQ(view->baslik.back(), IDalmoraView::BaslikSatiri("", false, false));
    for (int i = 0; i < 7; ++i)
        p->satirSil();
    EXPECT_TRUE(view->baslik.empty());
    EXPECT_TRUE(ekran().mesajlar.empty());
    // No lines at all is a header too.
    p->ayarlariKaydet();
    // Saving an empty header stores no rows in fis_baslik.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM fis_baslik"), "0");
}

TEST_F(SayfaTest, AdministratorPasswordNeedsTwoEqualEntries)
{
    baslat();
    // The stored password before the attempt, for comparison after the refusal.
    const std::string eski = *p->databaseBilgi.yoneticiSifresi();
    view->sifre1 = "bir";
    view->sifre2 = "iki";
    p->yoneticiSifresiDegistir();
    // A mismatch gives one error, leaves the typed text in place, flags nothing as changed and
    // keeps the old password.
    EXPECT_EQ(ekran().hatalar(), std::vector<std::string>{"You entered two different passwords."});
    EXPECT_EQ(view->sifre1, "bir");
    EXPECT_FALSE(p->databaseBilgiDegisti);
    EXPECT_EQ(*p->databaseBilgi.yoneticiSifresi(), eski);

    // Two empty entries are equal, so they are accepted and stored as the checksum of the empty
    // string.
    view->sifre1 = view->sifre2 = "";
    p->yoneticiSifresiDegistir();
    EXPECT_EQ(*p->databaseBilgi.yoneticiSifresi(), util::u_checksum(""));
    p->ayarlariKaydet();
    EXPECT_EQ(sql("SELECT yonetici_sifresi FROM database_bilgi"), util::u_checksum(""));
}

TEST_F(SayfaTest, CancelWeighingRefusesWhatIsNotAWeighing)
{
    std::int64_t bekleyen = birinciTarti("06 ABC 12", 12000);
    baslat();
    struct Durum {
        std::string metin;
        std::string hata;
    };
    // Text that is not a plain integer, including one too large, gets the "not valid" message.
    // Integers with no matching weighing, such as 0 and -4, get the "not any weighing" message.
    const std::string gecersiz = "Memory number is not valid. Please enter a number.";
    const Durum durumlar[] = {
        {"", gecersiz},
        {"abc", gecersiz},
        {"1.5", gecersiz},
        {"12 3", gecersiz},
        {"99999999999999999999", gecersiz},
        {"0", "There is not any weighing with memory number 0."},
        {"-4", "There is not any weighing with memory number -4."},
        {"77", "There is not any weighing with memory number 77."},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.metin);
        ekran() = Ekran{};
        view->hafiza = d.metin;
        p->tartiIptalEt();
        EXPECT_EQ(ekran().hatalar(), std::vector<std::string>{d.hata});
    }
    // No: nothing changes.
    ekran() = Ekran{};
    // Spaces around the number are accepted. The question is answered No, so the waiting weighing
    // stays.
    view->hafiza = " " + std::to_string(bekleyen) + " ";
    ekran().cevaplar = {false};
    p->tartiIptalEt();
    EXPECT_EQ(ekran().son(), "Are you sure you want to cancel weighing?");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM bekleyen"), "1");
}

TEST_F(SayfaTest, CancelWeighingTakesAWaitingWeighingOffTheWaitingList)
{
    std::int64_t bekleyen = birinciTarti("06 ABC 12", 12000);
    // A finished weighing, used at the end to show that it can be cancelled too.
    std::int64_t bitmis = bitmisTarti("06 ABC 13", 13000, 5000);
    baslat();
    view->hafiza = " " + std::to_string(bekleyen) + " ";
    ekran().cevaplar = {true};
    p->tartiIptalEt();
    EXPECT_EQ(ekran().son(), "Weighing with memory number " + std::to_string(bekleyen) + " is canceled.");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM bekleyen"), "0");
    // A cancelled weighing leaves the waiting list and gets flag 0.
    EXPECT_EQ(sql("SELECT flag FROM cift_tarti WHERE id = " + std::to_string(bekleyen)), "0");
    // The memory number field keeps what was typed, spaces included.
    EXPECT_EQ(view->hafiza, " " + std::to_string(bekleyen) + " ");

    // Cancelled already: refused.
    ekran() = Ekran{};
    // The same number again is refused with exactly one error.
    p->tartiIptalEt();
    EXPECT_EQ(ekran().hatalar().size(), 1u);

    view->hafiza = std::to_string(bitmis);
    ekran().cevaplar = {true};
    p->tartiIptalEt();
    EXPECT_EQ(sql("SELECT flag FROM cift_tarti WHERE id = " + std::to_string(bitmis)), "0");
    // The finished weighing is cancelled by flag only; both rows remain.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM cift_tarti"), "2");
}

TEST_F(SayfaTest, BulkCancelCommandsAskAndChangeOnlyTheirWeighings)
{
    birinciTarti("06 ABC 12", 12000);
    bitmisTarti("06 ABC 13", 13000, 5000);
    bitmisTarti("06 ABC 14", 14000, 5000);
    baslat();
    // One waiting and two finished weighings make 3.
    EXPECT_NE(view->veritabani.find("contains 3 weighing"), std::string::npos);

    // Answering No leaves the waiting weighing in place.
    ekran().cevaplar = {false};
    p->tumBirinciSil();
    EXPECT_EQ(sql("SELECT COUNT(*) FROM bekleyen"), "1");

    ekran().cevaplar = {true};
    p->tumBirinciSil();
    EXPECT_EQ(ekran().son(), "All first weighings are deleted.");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM bekleyen"), "0");
    // Only the two finished weighings still have flag 2 afterwards.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM cift_tarti WHERE flag = 2"), "2");

    ekran().cevaplar = {true};
    p->tumTamamlanmisSil();
    EXPECT_EQ(ekran().son(), "All complete weighings are canceled.");
    // All three rows now have flag 0 but still exist, so the count shown stays 3.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM cift_tarti WHERE flag = 0"), "3");
    EXPECT_NE(view->veritabani.find("contains 3 weighing"), std::string::npos);

    ekran().cevaplar = {true};
    p->tumSil();
    EXPECT_EQ(ekran().son(), "All weighings are deleted.");
    // Deleting all removes the rows and their codes.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM cift_tarti"), "0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM cift_tarti_kod"), "0");
    EXPECT_NE(view->veritabani.find("contains 0 weighing"), std::string::npos);
}

TEST_F(SayfaTest, BulkCancelThatFailsLeavesEveryFlagAsItWas)
{
    birinciTarti("06 ABC 12", 12000);
    bitmisTarti("06 ABC 13", 13000, 5000);
    baslat();
    // A trigger makes the second update of the transaction fail.
    sqlCalistir("CREATE TRIGGER bozuk BEFORE UPDATE ON cift_tarti WHEN NEW.flag = 0 "
                "BEGIN SELECT RAISE(ABORT, 'bozuk'); END");
    for (auto komut : {&DalmoraPresenter::tumBirinciSil, &DalmoraPresenter::tumTamamlanmisSil}) {
        ekran() = Ekran{};
        ekran().cevaplar = {true};
        ((*p).*komut)();
        EXPECT_EQ(ekran().hatalar().size(), 1u);
    }
    // Flags still read 1,2 in id order, so neither command left a partial change.
    EXPECT_EQ(sql("SELECT group_concat(flag) FROM (SELECT flag FROM cift_tarti ORDER BY id)"), "1,2");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM bekleyen"), "1");
}

TEST_F(SayfaTest, UnsavedWeighingsListIsEmptiedKeepingTheControlAsShown)
{
    // Two records inserted with the later date first.
    sqlCalistir("INSERT INTO tarti_kacirma (k_operator_id, tarih, durum, plaka_id, gozlenen_max_agirlik) "
                "VALUES (1, '2024-02-02 10:00:00', 1, NULL, 950), (2, '2024-02-01 09:30:00', 1, NULL, 700)");
    baslat();
    ASSERT_EQ(view->supheli.size(), 2u);
    // The first row is the earlier record, so the list is ordered by date, not by insertion.
    EXPECT_EQ(view->supheli[0], (std::vector<std::string>{"01/02/2024 09:30", "ALI", "700 kg", ""}));

    p->supheliDurumGoster(std::nullopt);
    EXPECT_EQ(ekran().son(), "Please select a suspicious circumstance.");
    // Index 1 opens the later record.
    p->supheliDurumGoster(1);
    ASSERT_EQ(TartiKacirmaBilgiDialog::acilanlar.size(), 1u);
    EXPECT_EQ(TartiKacirmaBilgiDialog::son().bilgi,
              (std::vector<std::string>{"02/02/2024 10:00", "VELI", "950 kg", ""}));

    // These control values must survive emptying the list and be saved as shown.
    view->aktif = true;
    view->belirleyici = 1200;
    p->tumSupheliDurumlariSil();
    EXPECT_TRUE(view->supheli.empty());
    EXPECT_TRUE(view->aktif);
    EXPECT_EQ(view->belirleyici, 1200);
    EXPECT_TRUE(p->tartiKacirmalarDegisti);
    p->ayarlariKaydet();
    EXPECT_EQ(sql("SELECT COUNT(*) FROM tarti_kacirma"), "0");
    EXPECT_EQ(sql("SELECT aktif || '/' || belirleyici_agirlik FROM tarti_kacirma_kontrol"), "1/1200");

    // The flag is cleared so the next line shows that emptying an empty list does not set it.
    p->tartiKacirmalarDegisti = false;
    p->tumSupheliDurumlariSil();  // empty list: nothing happens
    EXPECT_FALSE(p->tartiKacirmalarDegisti);
}

TEST_F(SayfaTest, TicketNumberLookupOpensEachWeighingOfTheNumberUntilOneIsSaved)
{
    std::int64_t a = bitmisTarti("06 ABC 12", 12000, 5000);
    sqlCalistir("UPDATE cift_tarti SET fis_no = 40");
    std::int64_t b = birinciTarti("06 ABC 13", 13000);
    sqlCalistir("UPDATE cift_tarti SET fis_no = 40");
    baslat();

    FisNoSorDialog::betik = [](FakeFisNoSor& v, TartiDuzenleFisNoSorPresenter& s) {
        // Number 41 matches no weighing, so no edit dialog opens.
        v.metin = " 41 ";
        s.tamamSecildi();
    };
    p->tartiDuzenle();
    EXPECT_EQ(ekran().son(), FISNO_TARTI_YOK);
    EXPECT_TRUE(TartiDuzenleDialog::acilanlar.empty());

    FisNoSorDialog::betik = [](FakeFisNoSor& v, TartiDuzenleFisNoSorPresenter& s) {
        v.metin = "40";
        s.tamamSecildi();
    };
    std::vector<std::string> gorulen;
    // Records each plate shown. It saves only on the second dialog, so the first closes unsaved
    // and the next weighing of number 40 opens.
    TartiDuzenleDialog::betik = [&](FakeTartiDuzenle& v, TartiDuzenlePresenter& t) {
        gorulen.push_back(v.plakaMetni);
        if (gorulen.size() == 2) {
            // Typed in lower case, the plate is stored upper case.
            v.plakaMetni = "34 zz 1";
            t.tamamSecildi();
        }
    };
    p->tartiDuzenle();
    EXPECT_EQ(gorulen, (std::vector<std::string>{"06 ABC 12", "06 ABC 13"}));
    EXPECT_EQ(sql("SELECT p.ad FROM cift_tarti c JOIN plaka p ON p.id = c.plaka_id WHERE c.id = " + std::to_string(b)),
              "34 ZZ 1");
    // Weighing a was not saved, so its plate is unchanged.
    EXPECT_EQ(sql("SELECT p.ad FROM cift_tarti c JOIN plaka p ON p.id = c.plaka_id WHERE c.id = " + std::to_string(a)),
              "06 ABC 12");
}

}  // namespace
}  // namespace zozere::test
