// The three imports of the Information Import/Export page over source files made
// by this system's own code and by the older-layout fixtures.
#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "dalmora/buyuk_kaynak.h"
#include "dalmora/presenter/aktarma_birlestir.h"
#include "presenter/arkaplan.h"
#include "model/indikator_baykon.h"
#include "model/printer.h"
#include "sayfa_fixture.h"

namespace zozere::test {
namespace {

namespace fs = std::filesystem;

// A whole-kilogram weight for the tare and missed-weighing rows built below.
Agirlik kg(long long v) { return Agirlik::withoutDivision(v, "kg", 0); }

// Import tests point TMPDIR at a directory of their own, so that tmpIcerik can prove no temporary
// copy is left after an import.
class AktarmaImportTest : public SayfaTest {
protected:
    void SetUp() override
    {
        SayfaTest::SetUp();
        // The previous value is kept so TearDown can restore or remove it.
        const char* t = std::getenv("TMPDIR");
        eskiTmp = t ? std::optional<std::string>(t) : std::nullopt;
        ::setenv("TMPDIR", tmp.path().c_str(), 1);
    }
    void TearDown() override
    {
        if (eskiTmp)
            ::setenv("TMPDIR", eskiTmp->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        // The environment is restored before the base fixture's teardown.
        SayfaTest::TearDown();
    }

    // A database of another installation, made by the creation code. Call after
    // the program started (the weights use the division in force).
    fs::path kaynakYap(const std::string& ad, const std::string& taksimat = "1 kg",
                       const std::vector<std::string>& alanlar = {"Firma", "Yer"})
    {
        // The source has administrator digest "kaynak", next ticket 555, two code fields with
        // ACME, a hidden BETA and IZMIR, and one header line. It also has the missed-weighing
        // control at 750 kg, four operators, and plates 06 ABC 12 and 34 XY 99 with tares of 8000
        // and 9000 by TARACI. One missed weighing by KACIRAN completes it.
        fs::path yol = kaynaklar.path() / ad;
        SQLiteDatabase db(yol);
        db.create();
        DatabaseOturumu o(db);
        DatabaseIslemi t(db);
        db.insert_DatabaseBilgi(DatabaseBilgi(util::u_checksum("kaynak"), DateTime::parse("2023-05-01 09:00:00"), 555,
                                              ZozereApp::VERSION, Agirlik::fromString(taksimat)));
        for (const std::string& a : alanlar)
            db.insert_KodAlan(KodAlan(std::nullopt, a));
        // Read back so the codes reference the fields with the ids they were given; k.at(0) throws
        // if no field was passed.
        std::vector<KodAlan> k = db.getAll_KodAlan();
        db.insert_Kod(Kod(k.at(0), "ACME"));
        db.insert_Kod(Kod(k.at(0), "BETA", false));
        // The second field's code is added only when a second field exists, as in the single-field
        // sources of the language test.
        if (k.size() > 1)
            db.insert_Kod(Kod(k[1], "IZMIR"));
        db.insert_FisBaslik(FisBaslik({Satir("KAYNAK KANTAR", true, true)}));
        db.insert_TartiKacirmaKontrol(TartiKacirmaKontrol(true, kg(750)));
        db.insert_KOperator(KOperator("ZEKI", util::u_checksum("z"), false, true));
        db.insert_KOperator(KOperator("ALI", util::u_checksum("kaynak-ali"), false, false));
        db.insert_KOperator(KOperator("VELI", util::u_checksum("kaynak-veli"), false, true));
        db.insert_KOperator(KOperator("SILINEN", util::u_checksum("s"), true, false));
        db.insert_Plaka(Plaka("06 ABC 12"));
        db.insert_Plaka(Plaka("34 XY 99"));
        for (const auto& [plaka, deger] : {std::pair{"06 ABC 12", 8000LL}, std::pair{"34 XY 99", 9000LL}})
            db.insert_SabitDara(SabitDara(Plaka(plaka), TekTarti(kg(deger), DateTime::parse("2023-06-01 10:00:00"),
                                                                 std::nullopt, KOperator("TARACI"),
                                                                 TekTarti::FLAG_NORMAL)));
        db.insert_TartiKacirma(TartiKacirma(KOperator("KACIRAN"), DateTime::parse("2023-06-02 11:00:00"),
                                            TartiKacirma::DURUM_TARTI_KAYDEDILMEMIS, Plaka("35 A 1"), kg(900)));
        // Committed before returning, so the file holds every row when an import opens it.
        t.commit();
        return yol;
    }

    // A constant tare of this installation for the plate.
    void buradaSabitDara(const std::string& plaka, long long deger)
    {
        // Sets the division first, so the weight below is built under 1 kg.
        util::setTaksimat(Agirlik::fromString("1 kg"));
        Database& db = Database::getInstance();
        DatabaseOturumu o(db);
        DatabaseIslemi t(db);
        db.insert_SabitDara(SabitDara(Plaka(plaka), TekTarti(kg(deger), DateTime::parse("2024-01-03 10:00:00"),
                                                             std::nullopt, KOperator("ALI"), TekTarti::FLAG_NORMAL)));
        t.commit();
    }

    // Opens the dialog once; `ayarla` ticks the boxes, then OK is pressed once.
    FakeDbImport& ice(const fs::path& yol, std::function<void(FakeDbImport&)> ayarla = {})
    {
        // The script runs when the dialog opens. It sets the path, lets ayarla tick boxes, then
        // presses OK once. son() returns the fake that ran, for checking durdu and odaklar.
        DbImportDialog::betik = [yol, ayarla](FakeDbImport& v, DbImportPresenter& d) {
            v.yol = yol.string();
            if (ayarla)
                ayarla(v);
            d.tamamSecildi();
        };
        p->importDb();
        return DbImportDialog::son();
    }

    // Names of what remains in the test's TMPDIR.
    std::vector<std::string> tmpIcerik() const
    {
        std::vector<std::string> v;
        for (const auto& e : fs::directory_iterator(tmp.path()))
            v.push_back(e.path().filename().string());
        return v;
    }

    TempDir tmp;
    TempDir kaynaklar;
    std::optional<std::string> eskiTmp;
};

// Before start, the installation holds a 7000 kg tare for 06 ABC 12 and a deleted VELI. The false
// answer to the tare question overwrites it with the source's 8000.
TEST_F(AktarmaImportTest, EveryBoxMergesByItsRuleAndTheSaveStoresIt)
{
    buradaSabitDara("06 ABC 12", 7000);
    sqlCalistir("UPDATE koperator SET silindi = 1 WHERE ad = 'VELI'");
    sifirla();
    baslat();
    const fs::path kaynak = kaynakYap("kaynak.dat");
    const std::string bytes = readFile(kaynak);
    ekran().cevaplar.push_back(false);  // overwrite the stored constant tare

    FakeDbImport& d = ice(kaynak);
    EXPECT_TRUE(d.durdu);
    EXPECT_EQ(mesajlar("yesnocancel").size(), 1u);
    EXPECT_EQ(ekran().son(), "Information has been imported successfully.");

    // The pending plates match the source's plate rows in number.
    ASSERT_TRUE(p->importedPlakalar);
    EXPECT_EQ(std::to_string(p->importedPlakalar->size()), rawScalar(kaynak, "SELECT COUNT(*) FROM plaka"));
    EXPECT_EQ(p->kOperatorler.at("ZEKI").sifre(), util::u_checksum("z"));
    EXPECT_EQ(p->kOperatorler.at("ZEKI").silindi(), false);
    // ALI is active here, so the local digest stays. VELI was deleted here, so it comes back
    // active but with the installation's digest. SILINEN is never added.
    EXPECT_EQ(p->kOperatorler.at("ALI").sifre(), util::u_checksum("a"));  // active here: unchanged
    EXPECT_EQ(p->kOperatorler.at("VELI").silindi(), false);                // revived with its own password
    EXPECT_EQ(p->kOperatorler.at("VELI").sifre(), util::u_checksum("v"));
    EXPECT_EQ(p->kOperatorler.count("SILINEN"), 0u);
    // The source's own operators of its constant tares and missed weighings are active there.
    for (const char* ad : {"TARACI", "KACIRAN"})
        EXPECT_EQ(p->kOperatorler.at(ad).silindi(), false) << ad;
    EXPECT_TRUE(p->kOperatorlerDegisti);
    EXPECT_EQ(view->operatorler.size(), 5u);

    ASSERT_TRUE(p->importedKodlar);
    ASSERT_EQ(p->importedKodlar->size(), 2u);
    ASSERT_EQ((*p->importedKodlar)[0].size(), 2u);
    EXPECT_EQ((*p->importedKodlar)[0][1].str(), "BETA");
    EXPECT_FALSE((*p->importedKodlar)[0][1].gorunur());
    EXPECT_EQ((*p->importedKodlar)[0][0].kodAlan(), p->kodAlanlar[0]);
    EXPECT_EQ((*p->importedKodlar)[1].size(), 1u);

    EXPECT_EQ(p->databaseBilgi.yoneticiSifresi(), util::u_checksum("kaynak"));
    EXPECT_TRUE(p->databaseBilgiDegisti);
    ASSERT_EQ(view->baslik.size(), 1u);
    EXPECT_EQ(view->baslik[0], (IDalmoraView::BaslikSatiri{"KAYNAK KANTAR", true, true}));
    EXPECT_EQ(view->fisno, 555);
    // The plate with a stored tare is a change; the other is an addition.
    EXPECT_EQ(p->degisenSabitDaralar.count("06 ABC 12"), 1u);
    EXPECT_EQ(p->eklenenSabitDaralar.count("34 XY 99"), 1u);
    EXPECT_TRUE(p->sabitDaralarDegisti);
    EXPECT_TRUE(view->aktif);
    EXPECT_EQ(view->belirleyici, 750);
    ASSERT_EQ(view->supheli.size(), 1u);
    EXPECT_EQ(view->supheli[0][1], "KACIRAN");

    // The source is untouched and no temporary copy is left.
    EXPECT_EQ(readFile(kaynak), bytes);
    EXPECT_TRUE(tmpIcerik().empty());

    // Storing the merge. The checks below read the installation database, not the pending lists.
    p->ayarlariKaydet();
    ASSERT_TRUE(ekran().hatalar().empty()) << ekran().son();
    EXPECT_EQ(sql("SELECT COUNT(*) FROM plaka WHERE ad IN ('06 ABC 12', '34 XY 99')"), "2");
    EXPECT_EQ(sql("SELECT silindi FROM koperator WHERE ad = 'VELI'"), "0");
    EXPECT_EQ(sql("SELECT silindi FROM koperator WHERE ad = 'TARACI'"), "0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM koperator WHERE ad = 'SILINEN'"), "0");
    EXPECT_EQ(sql("SELECT siradaki_fis_no FROM database_bilgi"), "555");
    EXPECT_EQ(sql("SELECT yonetici_sifresi FROM database_bilgi"), util::u_checksum("kaynak"));
    // After the No answer, the stored tare is the source's weight.
    EXPECT_EQ(sql("SELECT t.agirlik FROM sabit_dara s JOIN plaka p ON p.id = s.plaka_id "
                  "JOIN tek_tarti t ON t.id = s.tek_tarti_id WHERE p.ad = '06 ABC 12'"),
              "8000");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM sabit_dara"), "2");
    // BETA was pending and stored exactly once.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM kod WHERE ad = 'BETA'"), "1");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM tarti_kacirma"), "1");
    EXPECT_EQ(sql("SELECT aktif FROM tarti_kacirma_kontrol"), "1");
}

// Only tares and missed weighings are ticked. The operators they name arrive, but as deleted,
// while the source's other operators such as ZEKI do not arrive at all.
TEST_F(AktarmaImportTest, OperatorsNamedByImportedTaresAndMissedWeighingsJoinDeleted)
{
    baslat();
    const fs::path kaynak = kaynakYap("operatorsuz.dat");
    ice(kaynak, [](FakeDbImport& v) {
        v.yalniz(6);
        v.kutu[7] = true;
    });
    ASSERT_TRUE(ekran().hatalar().empty()) << ekran().son();
    for (const char* ad : {"TARACI", "KACIRAN"}) {
        ASSERT_EQ(p->kOperatorler.count(ad), 1u) << ad;
        EXPECT_EQ(p->kOperatorler.at(ad).silindi(), true) << ad;
    }
    EXPECT_EQ(p->kOperatorler.count("ZEKI"), 0u);
    EXPECT_TRUE(p->kOperatorlerDegisti);
    EXPECT_EQ(view->operatorler.size(), 2u);
    p->ayarlariKaydet();
    ASSERT_TRUE(ekran().hatalar().empty()) << ekran().son();
    EXPECT_EQ(sql("SELECT silindi FROM koperator WHERE ad = 'TARACI'"), "1");
    EXPECT_EQ(sql("SELECT silindi FROM koperator WHERE ad = 'KACIRAN'"), "1");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM sabit_dara"), "2");
    // A later save finds them again and stores nothing twice.
    view->fisno = 9;
    p->ayarlariKaydet();
    ASSERT_TRUE(ekran().hatalar().empty()) << ekran().son();
    EXPECT_EQ(sql("SELECT COUNT(*) FROM koperator WHERE ad IN ('TARACI', 'KACIRAN')"), "2");
}

// Yes keeps the stored tare (0 changed, 1 added). No overwrites it (1 changed, 1 added). Cancel
// leaves the dialog open and imports nothing.
TEST_F(AktarmaImportTest, TheConstantTareQuestionKeepsOverwritesOrLeavesTheDialogOpen)
{
    buradaSabitDara("06 ABC 12", 7000);
    sifirla();
    struct Durum {
        const char* ad;
        std::optional<bool> cevap;
        bool kapandi;
        std::size_t degisen, eklenen;
    };
    const Durum durumlar[] = {
        {"Yes keeps the stored one", true, true, 0, 1},
        {"No overwrites it", false, true, 1, 1},
        {"Cancel imports nothing", std::nullopt, false, 0, 0},
    };
    for (const Durum& c : durumlar) {
        SCOPED_TRACE(c.ad);
        p.reset();
        sifirla();
        baslat();
        // Each case gets its own file name, e.g. "tare0Y.dat", "tare1N.dat" and "tare0C.dat", from
        // the expected change count and the answer's first letter.
        const fs::path kaynak = kaynakYap(std::string("tare") + std::to_string(c.degisen) + c.ad[0] + ".dat");
        ekran() = Ekran{};
        ekran().cevaplar.push_back(c.cevap);
        FakeDbImport& d = ice(kaynak, [](FakeDbImport& v) { v.yalniz(6); });
        EXPECT_EQ(mesajlar("yesnocancel").size(), 1u);
        EXPECT_EQ(d.durdu, true);  // the fake's script has ended either way
        // Only a closed dialog shows the success message.
        EXPECT_EQ(mesajlar("info").size(), c.kapandi ? 1u : 0u);
        EXPECT_EQ(p->degisenSabitDaralar.size(), c.degisen);
        EXPECT_EQ(p->eklenenSabitDaralar.size(), c.eklenen);
        EXPECT_EQ(p->sabitDaralarDegisti, c.kapandi);
        // The plate box was not ticked, so no plates are pending.
        EXPECT_FALSE(p->importedPlakalar);
    }
}

// With a 0.1 kg source and a 1 kg installation, boxes 6 and 7 are refused with their own messages,
// and boxes 0 and 5 still import.
TEST_F(AktarmaImportTest, AnIncompatibleDivisionRefusesTaresAndMissedWeighingsOnly)
{
    baslat();
    const fs::path kaynak = kaynakYap("ondalik.dat", "0.1 kg");
    struct Durum {
        int kutu;
        const char* hata;  // none: imported
    };
    const Durum durumlar[] = {
        {6, "The database you import is not compatible with your database. So you cannot import constant tares."},
        {7, "The database you import is not compatible with your database. So you cannot import unsaved weighings "
            "settings."},
        {0, nullptr},
        {5, nullptr},
    };
    for (const Durum& c : durumlar) {
        SCOPED_TRACE(c.kutu);
        ekran() = Ekran{};
        ice(kaynak, [&](FakeDbImport& v) { v.yalniz(c.kutu); });
        if (c.hata) {
            EXPECT_EQ(ekran().hatalar(), std::vector<std::string>{c.hata});
            EXPECT_TRUE(mesajlar("info").empty());
        } else {
            EXPECT_TRUE(ekran().hatalar().empty()) << ekran().son();
        }
    }
    // The refusals left no tare or missed-weighing change behind, while the other boxes' imports
    // stayed.
    EXPECT_FALSE(p->sabitDaralarDegisti);
    EXPECT_FALSE(p->tartiKacirmalarDegisti);
    EXPECT_TRUE(p->eklenenSabitDaralar.empty());
    EXPECT_EQ(view->supheli.size(), 0u);
    EXPECT_EQ(view->fisno, 555);
    ASSERT_TRUE(p->importedPlakalar);
}

// Importing the same file twice leaves plates, codes and tares as after the first import.
TEST_F(AktarmaImportTest, TheSameDatabaseTwiceAddsNothingTwice)
{
    baslat();
    const fs::path kaynak = kaynakYap("iki.dat");
    ice(kaynak);
    ice(kaynak);
    EXPECT_EQ(std::to_string(p->importedPlakalar->size()), rawScalar(kaynak, "SELECT COUNT(*) FROM plaka"));
    EXPECT_EQ((*p->importedKodlar)[0].size(), 2u);
    EXPECT_EQ((*p->importedKodlar)[1].size(), 1u);
    EXPECT_EQ(p->eklenenSabitDaralar.size(), 2u);
    // The pending missed weighings hold both copies, yet the save stores a single row.
    EXPECT_EQ(p->tartiKacirmalar.size(), 2u);  // appended again
    p->ayarlariKaydet();
    ASSERT_TRUE(ekran().hatalar().empty()) << ekran().son();
    EXPECT_EQ(sql("SELECT COUNT(*) FROM tarti_kacirma"), "1");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM kod"), "3");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM sabit_dara"), "2");
}

// One import runs behind one please-wait dialog, the import dialog's: the
// reading and what is new to the pending lists. Cancel keeps nothing of it.
TEST_F(AktarmaImportTest, TheImportRunsBehindOnePleaseWaitDialogAndCancelKeepsNothing)
{
    // YOK imports without cancelling; OKURKEN cancels from the import dialog's wait callback while
    // the file is read.
    enum Iptal { YOK, OKURKEN };
    struct Durum {
        const char* ad;
        Iptal iptal;
    };
    const Durum durumlar[] = {
        {"no cancel", YOK},
        {"cancel while the file is read", OKURKEN},
    };
    // The only please-wait text expected for the whole import.
    const std::string bekle = "Importing information. Please wait...";
    for (const Durum& c : durumlar) {
        SCOPED_TRACE(c.ad);
        p.reset();
        sifirla();
        kurulumYap();
        baslat();
        // The file name carries the enum value, e.g. "bekle1.dat" for OKURKEN.
        const fs::path kaynak = kaynakYap(std::string("bekle") + std::to_string(c.iptal) + ".dat");
        ekran() = Ekran{};
        // Kept so the cancelled case can show that the operators are exactly as before.
        const auto operatorlerOnce = p->kOperatorler;
        auto iptalEt = [](const std::function<void()>& cancel) { cancel(); };
        // The main window's own please-wait dialog would cancel the merge.
        view->beklerken = iptalEt;
        bool kapandi = false;
        DbImportDialog::betik = [&](FakeDbImport& v, DbImportPresenter& d) {
            v.yol = kaynak.string();
            // Plates plus boxes 1, 2 and 4, so both lists and page values are affected if anything
            // leaks from a cancelled import.
            v.yalniz(0);
            v.kutu[1] = v.kutu[2] = v.kutu[4] = true;
            if (c.iptal == OKURKEN)
                v.beklerken = iptalEt;
            d.tamamSecildi();
            kapandi = v.durdu;
        };
        p->importDb();
        // Cleared so the cancelling callback does not reach later steps.
        view->beklerken = {};
        // Exactly one wait message proves that the reading and the merge ran behind one dialog.
        const std::vector<std::string> beklemeler = mesajlar("waiting");
        ASSERT_FALSE(beklemeler.empty());
        EXPECT_EQ(beklemeler[0], bekle);
        EXPECT_EQ(beklemeler.size(), 1u);
        EXPECT_TRUE(ekran().hatalar().empty()) << ekran().son();
        EXPECT_EQ(kapandi, c.iptal != OKURKEN);  // Cancel while reading leaves the dialog open
        if (c.iptal == YOK) {
            EXPECT_EQ(ekran().son(), "Information has been imported successfully.");
            ASSERT_TRUE(p->importedPlakalar);
            EXPECT_EQ(std::to_string(p->importedPlakalar->size()), rawScalar(kaynak, "SELECT COUNT(*) FROM plaka"));
            EXPECT_TRUE(p->kOperatorlerDegisti);
            EXPECT_EQ(view->baslik.at(0), (IDalmoraView::BaslikSatiri{"KAYNAK KANTAR", true, true}));
            continue;
        }
        // After the cancel, no pending list, no operator, header or database change remains, and
        // no temporary copy is left.
        EXPECT_TRUE(mesajlar("info").empty());
        EXPECT_FALSE(p->importedPlakalar);
        EXPECT_FALSE(p->importedKodlar);
        EXPECT_FALSE(p->kOperatorlerDegisti);
        EXPECT_EQ(p->kOperatorler, operatorlerOnce);
        EXPECT_EQ(view->baslik.at(0), (IDalmoraView::BaslikSatiri{"ACME KANTAR", true, false}));
        EXPECT_FALSE(p->databaseDegisti());
        EXPECT_TRUE(tmpIcerik().empty());
    }
}

// The save of a large import runs on a worker behind the please-wait dialog:
// meanwhile another program reads and writes the file within its busy wait,
// here storing one of the imported plates itself, and the save still stores
// every row once.
TEST_F(AktarmaImportTest, TheSaveOfALargeImportLeavesTheFileToOtherProgramsWhileItRuns)
{
    // A source of 30000 plates, 6000 tares and 4000 codes gives the save enough work to overlap
    // the other program's read and write.
    constexpr int PLAKA = 30000, DARA = 6000, KOD = 4000;
    baslat();
    const fs::path kaynak = buyukKaynakYap(kaynaklar.path() / "buyuk.dat", PLAKA, DARA, KOD);
    // This source plate is inserted by the other program during the save. The save must then not
    // store it twice or fail on it.
    const std::string ortakPlaka = rawScalar(kaynak, "SELECT ad FROM plaka WHERE id = 7");
    ice(kaynak, [](FakeDbImport& v) {
        v.yalniz(0);
        v.kutu[2] = v.kutu[6] = true;
    });
    ASSERT_EQ(ekran().son(), "Information has been imported successfully.");
    ekran() = Ekran{};

    ::setenv("ZOZERE_WAIT_AFTER_MS", "0", 1);
    bool okundu = false, yazildi = false;
    std::string hata;
    // Called while the save's please-wait dialog is up. A separate connection reads and then
    // commits an immediate transaction; any failure is kept in hata for the messages below.
    view->beklerken = [&](const std::function<void()>&) {
        // An operator station's read and save while the dialog is open.
        try {
            okundu = !rawQuery(Database::PATH(), "SELECT siradaki_fis_no FROM database_bilgi").empty();
            rawQuery(Database::PATH(), "BEGIN IMMEDIATE; INSERT OR IGNORE INTO plaka (ad) VALUES ('" + ortakPlaka +
                                           "'); UPDATE database_bilgi SET siradaki_fis_no = siradaki_fis_no + 1; "
                                           "COMMIT;");
            yazildi = true;
        } catch (const std::exception& e) {
            hata = e.what();
        }
    };
    p->ayarlariKaydet();
    view->beklerken = {};
    ::unsetenv("ZOZERE_WAIT_AFTER_MS");

    EXPECT_EQ(mesajlar("waiting"), std::vector<std::string>{"Saving. Please wait..."});
    EXPECT_TRUE(okundu) << hata;
    EXPECT_TRUE(yazildi) << hata;
    EXPECT_EQ(ekran().hatalar(), std::vector<std::string>{});
    // Exactly PLAKA plates and one row of the shared plate: the concurrent insert and the save's
    // own row became one.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM plaka"), std::to_string(PLAKA));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM plaka WHERE ad = '" + ortakPlaka + "'"), "1");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM kod"), std::to_string(KOD));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM sabit_dara"), std::to_string(DARA));
    // The station's ticket number stays: the page was not changed here.
    EXPECT_EQ(sql("SELECT siradaki_fis_no FROM database_bilgi"), "8");
    EXPECT_FALSE(p->databaseDegisti());
}

// Two saves of large imports whose constant tares were weighed on a few busy
// mornings (thousands of tares in each second): into the small installation,
// then another source of the same shape (other plates, other weights, the same
// seconds) into the file that holds the first. Meanwhile another program reads
// and takes the write lock without waiting: neither is refused for longer than
// a station waits (a read a moment, a write its busy wait). Each tare weighing
// equal to a stored one, or to one stored before it in the same save, is that
// row; every other is a row of its own.
TEST_F(AktarmaImportTest, SavesOfImportsWhoseTaresShareAFewSecondsLeaveTheFileOpenToOtherPrograms)
{
    // PLAKA plates, DARA tares and KOD codes per source; SANIYE and TEKRAR shape the tares through
    // DaraDuzeni.
    constexpr int PLAKA = 45000, DARA = 15000, KOD = 4000, SANIYE = 5, TEKRAR = 500;
    struct Durum {
        const char* ad;
        DaraDuzeni duzen;
        long long yeniTartilar;  // single-weighing rows the save adds
    };
    // yeniTartilar counts new weighing rows. The first source adds DARA - TEKRAR - 1 = 14499,
    // since repeated tares share rows and its first tare matches the stored one. The second adds
    // 14500.
    const Durum durumlar[] = {
        // The first tare equals the weighing the installation holds.
        {"first", {SANIYE, TEKRAR, 3000, 0}, DARA - TEKRAR - 1},
        {"second", {SANIYE, TEKRAR, 20000, PLAKA}, DARA - TEKRAR},
    };
    std::vector<fs::path> kaynakDosyalari;
    for (const Durum& d : durumlar)
        kaynakDosyalari.push_back(buyukKaynakYap(kaynaklar.path() / (std::string(d.ad) + ".dat"), PLAKA, DARA, KOD,
                                                 d.duzen));
    // A weighing stored here before, equal to the first source's first tare.
    sqlCalistir("INSERT INTO koperator (ad, sifre, silindi, birinci_tarti_silebilir) VALUES ('TARTICI', 'd', 0, 0)");
    sqlCalistir("ATTACH '" + kaynakDosyalari[0].string() +
                "' AS k; INSERT INTO tek_tarti (agirlik, tarih_saat, kayit_no, k_operator_id, flag) "
                "SELECT agirlik, tarih_saat, kayit_no, (SELECT id FROM main.koperator WHERE ad = 'TARTICI'), flag "
                "FROM k.tek_tarti WHERE id = 1");
    // The id of that copied weighing, which the first tare and its repeat must reference at the
    // end.
    const std::string onceki = sql("SELECT max(id) FROM tek_tarti");
    sifirla();
    baslat();

    long long sabitDara = 0;
    for (std::size_t i = 0; i < std::size(durumlar); ++i) {
        const Durum& d = durumlar[i];
        SCOPED_TRACE(d.ad);
        const fs::path& kaynak = kaynakDosyalari[i];
        ice(kaynak, [](FakeDbImport& v) {
            v.yalniz(0);
            v.kutu[2] = v.kutu[6] = true;
        });
        ASSERT_EQ(ekran().son(), "Information has been imported successfully.");
        ekran() = Ekran{};
        // Weighing rows before the save, the base for the expected count after it.
        const long long tartilar = std::stoll(sql("SELECT COUNT(*) FROM tek_tarti"));

        // Probes the file's read and write locks while the save runs. The longest refusals are
        // recorded as test properties and checked against 1.5 s and 5 s.
        KilitYoklayici yoklayici(Database::PATH());
        p->ayarlariKaydet();
        yoklayici.durdur();
        RecordProperty(std::string(d.ad) + "_refused_read_ms", static_cast<int>(1000 * yoklayici.okumaReddi()));
        RecordProperty(std::string(d.ad) + "_refused_write_ms", static_cast<int>(1000 * yoklayici.yazmaReddi()));

        EXPECT_EQ(ekran().hatalar(), std::vector<std::string>{});
        // More than one attempt shows that the probing overlapped the save.
        EXPECT_GT(yoklayici.denemeler(), 1);
        EXPECT_LT(yoklayici.okumaReddi(), 1.5) << "a plain read refused for " << yoklayici.okumaReddi() << " s";
        EXPECT_LT(yoklayici.yazmaReddi(), 5.0) << "the write lock refused for " << yoklayici.yazmaReddi() << " s";

        // The tare rows add up over the saves: 15000 after the first and 30000 after the second.
        sabitDara += DARA;
        EXPECT_EQ(sql("SELECT COUNT(*) FROM sabit_dara"), std::to_string(sabitDara));
        EXPECT_EQ(sql("SELECT COUNT(*) FROM tek_tarti"), std::to_string(tartilar + d.yeniTartilar));
        // Every constant tare of the source under its plate, equal in every column.
        EXPECT_EQ(sql("ATTACH '" + kaynak.string() +
                      "' AS k; SELECT COUNT(*) FROM k.sabit_dara ks JOIN k.plaka kp ON kp.id = ks.plaka_id "
                      "JOIN k.tek_tarti kt ON kt.id = ks.tek_tarti_id JOIN main.plaka mp ON mp.ad = kp.ad "
                      "JOIN main.sabit_dara ms ON ms.plaka_id = mp.id JOIN main.tek_tarti mt ON mt.id = ms.tek_tarti_id "
                      "JOIN main.koperator mo ON mo.id = mt.k_operator_id WHERE mo.ad = 'TARTICI' "
                      "AND mt.agirlik = kt.agirlik AND mt.tarih_saat = kt.tarih_saat AND mt.kayit_no IS kt.kayit_no "
                      "AND mt.flag = kt.flag"),
                  std::to_string(DARA));
        // No weighing stored twice: the repeated tares share the row of the first.
        EXPECT_EQ(sql("SELECT COUNT(*) FROM (SELECT 1 FROM tek_tarti GROUP BY agirlik, tarih_saat, kayit_no, "
                      "k_operator_id, flag HAVING COUNT(*) > 1)"),
                  "0");
        EXPECT_FALSE(p->databaseDegisti());
    }
    // The first source's first tare and the tare that repeats it: the weighing stored before.
    for (int plaka : {3, 3 * (DARA - TEKRAR + 1)})
        EXPECT_EQ(sql("ATTACH '" + kaynakDosyalari[0].string() +
                      "' AS k; SELECT s.tek_tarti_id FROM main.sabit_dara s JOIN main.plaka p ON p.id = s.plaka_id "
                      "WHERE p.ad = (SELECT ad FROM k.plaka WHERE id = " + std::to_string(plaka) + ")"),
                  onceki)
            << plaka;
}

// Cancel while the source's rows are read stops the reading within the table
// it is in: the debug log's trace shows how many rows were read. Nothing goes
// back to the working copies.
TEST_F(AktarmaImportTest, CancelWhileATableIsReadStopsWithinThatTable)
{
    // A large plate table gives time to cancel partway; the codes and tares are kept small.
    constexpr int PLAKA = 30000;
    baslat();
    const fs::path kaynak = buyukKaynakYap(kaynaklar.path() / "iptal.dat", PLAKA, 10, 10);
    ekran() = Ekran{};
    DebugLog log;
    // Counts debug-log rows of the plate read whose text after the prefix is exactly 12 characters
    // shaped like a plate. For example, "34 ABC 123')" has spaces at 2 and 6, an upper-case letter
    // at 3, a digit at 9 and "')" from 10.
    auto plakaSatirlari = [&log] {
        // Trace rows of the plate read: one quoted text "99 XXX 999".
        static const std::string bas = "SQL satır: ('";
        std::istringstream in(log.text());
        std::size_t n = 0;
        for (std::string satir; std::getline(in, satir);) {
            const std::size_t i = satir.find(bas);
            if (i == std::string::npos || satir.size() != i + bas.size() + 12)
                continue;
            const std::string d = satir.substr(i + bas.size());
            n += d[2] == ' ' && d[6] == ' ' && std::isupper(static_cast<unsigned char>(d[3])) &&
                 std::isdigit(static_cast<unsigned char>(d[9])) && d.substr(10) == "')";
        }
        return n;
    };
    DbImportDialog::betik = [&](FakeDbImport& v, DbImportPresenter& d) {
        v.yol = kaynak.string();
        v.yalniz(0);
        v.beklerken = [&](const std::function<void()>& cancel) {
            // Cancel once the plate rows are being read (the deadline only guards against a hang).
            const auto sinir = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            // Waits for the first plate row in the log before cancelling, so the cancel falls
            // inside the plate table.
            while (plakaSatirlari() == 0 && std::chrono::steady_clock::now() < sinir)
                std::this_thread::yield();
            cancel();
        };
        d.tamamSecildi();
    };
    p->importDb();
    const std::size_t okunan = plakaSatirlari();
    EXPECT_GT(okunan, 0u);
    // More than zero but under half of the 30000 plates read shows the reading stopped within the
    // table.
    EXPECT_LT(okunan, static_cast<std::size_t>(PLAKA) / 2);
    EXPECT_TRUE(mesajlar("info").empty());
    EXPECT_FALSE(p->importedPlakalar);
    EXPECT_FALSE(p->databaseDegisti());
}

// What the merge adds: each plate and code that does not wait yet, once, in
// the source's order; codes by name within their field position.
TEST(AktarmaEklenecekler, EachNewRowOnceInTheSourcesOrder)
{
    // eklenecekler takes the pending plates and codes, then the incoming ones, and optionally a
    // stop token. It returns what is new to add.
    const KodAlan firma(1, "FIRMA"), yer(2, "YER");
    auto plakalar = [](std::initializer_list<const char*> adlar) {
        std::vector<Plaka> v;
        for (const char* a : adlar)
            v.emplace_back(a);
        return v;
    };
    auto adlar = [](const std::vector<Plaka>& v) {
        std::vector<std::string> a;
        for (const Plaka& p : v)
            a.push_back(p.ad());
        return a;
    };
    using Plakalar = std::optional<std::vector<Plaka>>;
    struct Durum {
        const char* ad;
        Plakalar bekleyen, gelen;
        std::optional<std::vector<std::string>> beklenen;
    };
    // An incoming list with nothing new gives an empty vector. An empty or absent incoming list
    // gives nullopt. "06 a 1" is dropped as a repeat of "06 A 1".
    const Durum durumlar[] = {
        {"nothing waits", std::nullopt, plakalar({"34 B 2", "06 A 1"}), {{"34 B 2", "06 A 1"}}},
        {"waiting plates are skipped", plakalar({"06 A 1"}), plakalar({"34 B 2", "06 A 1", "35 C 3"}),
         {{"34 B 2", "35 C 3"}}},
        {"a repeat in the source comes once", std::nullopt, plakalar({"06 A 1", "06 a 1"}), {{"06 A 1"}}},
        {"all of them wait", plakalar({"06 A 1"}), plakalar({"06 A 1"}), {std::vector<std::string>{}}},
        {"no plates came", plakalar({"06 A 1"}), std::vector<Plaka>{}, std::nullopt},
        {"the box was not ticked", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Durum& c : durumlar) {
        SCOPED_TRACE(c.ad);
        aktarma::Eklenecekler e = aktarma::eklenecekler(c.bekleyen, std::nullopt, c.gelen, std::nullopt);
        ASSERT_EQ(e.plakalar.has_value(), c.beklenen.has_value());
        if (e.plakalar) {
            EXPECT_EQ(adlar(*e.plakalar), *c.beklenen);
        }
        EXPECT_FALSE(e.kodlar);
    }

    const std::vector<std::vector<Kod>> bekleyenKodlar = {{Kod(firma, "ACME")}};
    // In FIRMA, ACME is already pending, and the hidden BETA comes before the visible one and is
    // the one kept. In YER, ACME is new because the pending ACME belongs to the other field.
    const std::vector<std::vector<Kod>> gelenKodlar = {{Kod(firma, "BETA", false), Kod(firma, "ACME"), Kod(firma, "BETA")},
                                                       {Kod(yer, "ACME"), Kod(yer, "IZMIR")}};
    aktarma::Eklenecekler e = aktarma::eklenecekler(std::nullopt, bekleyenKodlar, std::nullopt, gelenKodlar);
    ASSERT_TRUE(e.kodlar);
    ASSERT_EQ(e.kodlar->size(), 2u);
    ASSERT_EQ((*e.kodlar)[0].size(), 1u);
    EXPECT_EQ((*e.kodlar)[0][0].str(), "BETA");
    EXPECT_FALSE((*e.kodlar)[0][0].gorunur());  // the first of a repeat is kept
    ASSERT_EQ((*e.kodlar)[1].size(), 2u);
    EXPECT_EQ((*e.kodlar)[1][0].str(), "ACME");  // another field's value of the same name
    EXPECT_EQ((*e.kodlar)[1][1].str(), "IZMIR");

    // A stop requested before the call makes it throw gui::Durduruldu instead of returning.
    std::stop_source dur;
    dur.request_stop();
    EXPECT_THROW(aktarma::eklenecekler(std::nullopt, std::nullopt, plakalar({"06 A 1"}), std::nullopt, dur.get_token()),
                 gui::Durduruldu);
}

// Field names are matched by the active language's upper case. In Turkish, "Firma" becomes
// "FİRMA", so "FİRMA" and "fİrma" match, but "FIRMA" and "fırma" do not. In English, both "FIRMA"
// and "firma" match.
TEST_F(AktarmaImportTest, CodeFieldsMatchByTheLanguagesUpperCase)
{
    struct Durum {
        const char* dil;
        const char* kaynakAdi;  // matched against "Firma"
        bool eslesir;
    };
    const Durum durumlar[] = {
        {"en", "FIRMA", true},  {"tr", "FIRMA", false}, {"tr", "FİRMA", true},
        {"tr", "fırma", false}, {"tr", "fİrma", true},  {"en", "firma", true},
    };
    int n = 0;
    for (const Durum& c : durumlar) {
        SCOPED_TRACE(std::string(c.dil) + " " + c.kaynakAdi);
        p.reset();
        sifirla();
        useLanguage(c.dil);
        baslat();
        // A source whose only code field is named kaynakAdi, in a file of its own for each case.
        const fs::path kaynak = kaynakYap("alan" + std::to_string(n++) + ".dat", "1 kg", {c.kaynakAdi});
        ice(kaynak, [](FakeDbImport& v) { v.yalniz(2); });
        ASSERT_TRUE(p->importedKodlar);
        ASSERT_EQ(p->importedKodlar->size(), 2u);
        EXPECT_EQ((*p->importedKodlar)[0].size(), c.eslesir ? 2u : 0u);
        EXPECT_TRUE((*p->importedKodlar)[1].empty());  // "Yer" has no source field
    }
    // English is restored for the tests that follow.
    useLanguage("en");
}

// Runs an SQL script on a file, creating it if needed. The error text is copied before
// sqlite3_free releases it.
void sqlYap(const fs::path& yol, const std::string& sql)
{
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(yol.c_str(), &h), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &err);
    std::string m = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(h);
    ASSERT_EQ(rc, SQLITE_OK) << m;
}

// Refused sources are a file cut in half and padded, plain text, and good databases that carry a
// trigger or a view. A missing file and an empty path are refused too, each with its own message.
TEST_F(AktarmaImportTest, DamagedForeignAndMissingFilesAreRefusedAndLeftUnchanged)
{
    baslat();
    const fs::path iyi = kaynakYap("iyi.dat");
    const std::string iyiBytes = readFile(iyi);
    const fs::path bozuk = kaynaklar.path() / "bozuk.dat";
    writeFile(bozuk, iyiBytes.substr(0, iyiBytes.size() / 2) + std::string(4096, '\x5a'));
    const fs::path metin = kaynaklar.path() / "metin.dat";
    writeFile(metin, "not a database at all\n");
    const fs::path tetik = kaynakYap("tetik.dat");
    sqlYap(tetik, "CREATE TRIGGER t AFTER INSERT ON plaka BEGIN DELETE FROM koperator; END;");
    const fs::path gorunum = kaynakYap("gorunum.dat");
    sqlYap(gorunum, "CREATE VIEW v AS SELECT * FROM plaka;");
    const fs::path yok = kaynaklar.path() / "yok.dat";

    struct Durum {
        fs::path yol;
        std::string hata;
    };
    const Durum durumlar[] = {
        {bozuk, bozuk.string() + " is not a valid database file."},
        {metin, metin.string() + " is not a valid database file."},
        {tetik, tetik.string() + " is not a valid database file."},
        {gorunum, gorunum.string() + " is not a valid database file."},
        {yok, "File does not exist: " + yok.string() + "."},
        {fs::path(), "Please select a database file."},
    };
    for (const Durum& c : durumlar) {
        SCOPED_TRACE(c.yol.string());
        // Read before the import, to prove afterwards that the refused file was not changed.
        const std::string once = fs::exists(c.yol) ? readFile(c.yol) : std::string();
        ekran() = Ekran{};
        ice(c.yol);
        EXPECT_EQ(ekran().hatalar(), std::vector<std::string>{c.hata});
        EXPECT_TRUE(mesajlar("info").empty());
        if (fs::exists(c.yol)) {
            EXPECT_EQ(readFile(c.yol), once);
        }
    }
    EXPECT_FALSE(p->importedPlakalar);
    EXPECT_FALSE(p->kOperatorlerDegisti);
    // The refusals left nothing pending and no temporary copy.
    EXPECT_TRUE(tmpIcerik().empty());
}

// Each source differs from a good one in one field; the import is refused with
// the file's name and what is wrong, and nothing reaches the working copies.
// Each refusal of OK shows its message and then sends the focus to the field
// that needs the change: the path for the file, the box for a part the file
// cannot give. An import that goes through moves the focus nowhere.
TEST_F(AktarmaImportTest, EachRefusalSendsTheFocusToTheFieldToChange)
{
    baslat();
    const fs::path iyi = kaynakYap("iyi.dat");
    const fs::path ondalik = kaynakYap("ondalik.dat", "0.1 kg");
    const fs::path metin = kaynaklar.path() / "metin.dat";
    writeFile(metin, "not a database at all\n");
    const fs::path uzun = kaynaklar.path() / "uzun.dat";
    fs::copy_file(iyi, uzun);
    // A 16-letter plate makes the source fail the plate check.
    sqlYap(uzun, "UPDATE plaka SET ad = 'ABCDEFGHIJKLMNOP' WHERE ad = '06 ABC 12';");
    const fs::path ini = kaynaklar.path() / "bozuk.ini";
    // An ini with only a language section is not an options file.
    writeFile(ini, "[genel]\ndil = tr\n");
    const fs::path fis = kaynaklar.path() / "bozuk_fis.dat";
    writeFile(fis, "not a ticket format\n");
    const fs::path yok = kaynaklar.path() / "yok.dat";

    using Odaklar = std::vector<std::pair<std::string, std::size_t>>;
    // Returns a closure that runs one database import and yields the focus moves recorded by its
    // dialog. kutu -1 leaves the boxes as the dialog has them.
    auto db = [&](const fs::path& yol, int kutu = -1) {
        return [this, yol, kutu] {
            return ice(yol, [kutu](FakeDbImport& v) {
                       if (kutu >= 0)
                           v.yalniz(kutu);
                   })
                .odaklar;
        };
    };
    auto cfg = [&](const fs::path& yol) {
        return [this, yol] {
            CfgImportDialog::betik = [yol](FakeCfgImport& v, CfgImportPresenter& d) {
                v.yol = yol.string();
                d.tamamSecildi();
            };
            p->importCfg();
            return CfgImportDialog::son().odaklar;
        };
    };
    auto fisFormat = [&](const fs::path& yol) {
        return [this, yol] {
            FisFormatImportDialog::betik = [yol](FakeFisFormatImport& v, FisFormatImportPresenter& d) {
                v.yol = yol.string();
                d.tamamSecildi();
            };
            p->importFisFormat();
            return FisFormatImportDialog::son().odaklar;
        };
    };
    struct Durum {
        const char* ad;
        std::function<Odaklar()> ac;
        const char* alan;  // none: imported, no focus moved
    };
    const Durum durumlar[] = {
        {"database, no file", db({}), "file"},
        {"database, missing file", db(yok), "file"},
        {"database, not a database", db(metin), "file"},
        {"database, a plate that fails its check", db(uzun), "file"},
        {"database, tares of another division", db(ondalik, 6), "tares"},
        {"database, missed weighings of another division", db(ondalik, 7), "missed"},
        {"database, imported", db(iyi, 0), nullptr},
        {"options, no file", cfg({}), "file"},
        {"options, missing file", cfg(yok), "file"},
        {"options, not an options file", cfg(ini), "file"},
        {"ticket format, no file", fisFormat({}), "file"},
        {"ticket format, not a ticket format", fisFormat(fis), "file"},
    };
    for (const Durum& c : durumlar) {
        SCOPED_TRACE(c.ad);
        ekran() = Ekran{};
        const Odaklar odaklar = c.ac();
        if (c.alan) {
            ASSERT_EQ(ekran().hatalar().size(), 1u);
            // After the last message: the error box has closed.
            EXPECT_EQ(odaklar, (Odaklar{{c.alan, ekran().mesajlar.size()}}));
            EXPECT_EQ(ekran().mesajlar.back().first, "error");
        } else {
            EXPECT_TRUE(ekran().hatalar().empty()) << ekran().son();
            EXPECT_TRUE(odaklar.empty());
        }
    }
}

TEST_F(AktarmaImportTest, ARecordThatFailsItsOwnChecksRefusesTheWholeImport)
{
    baslat();
    const fs::path iyi = kaynakYap("iyi.dat");
    const std::string fisNoOnce = std::to_string(view->fisno);
    // sqlite3 text of n times the letter X.
    auto xler = [](int n) { return "replace(hex(zeroblob(" + std::to_string(n) + ")), '00', 'X')"; };
    struct Durum {
        const char* ad;
        std::string sql;
        std::string neden;
    };
    // Each case breaks one record in a copy of the good source. The huge ticket numbers check the
    // range on the value as stored: truncated to 32 bits, 4294967297 would be 1, which the range
    // allows. The header case adds six lines to the one already there, giving 7.
    const std::vector<Durum> durumlar = {
        {"plate of 40 characters", "UPDATE plaka SET ad = " + xler(40) + " WHERE ad = '06 ABC 12'",
         "License plate can be at most 10 characters."},
        {"plate of 100000 characters", "UPDATE plaka SET ad = " + xler(100000) + " WHERE ad = '34 XY 99'",
         "License plate can be at most 10 characters."},
        {"empty plate", "UPDATE plaka SET ad = '' WHERE ad = '06 ABC 12'", "License plate is empty."},
        {"plate that is not UTF-8", "UPDATE plaka SET ad = CAST(x'3036ff41' AS TEXT) WHERE ad = '34 XY 99'",
         "License plate is not valid."},
        {"operator name of 60 characters", "UPDATE koperator SET ad = " + xler(60) + " WHERE ad = 'ALI'",
         "Operator name can be at most 24 characters."},
        {"code of 100 characters", "UPDATE kod SET ad = " + xler(100) + " WHERE ad = 'BETA'",
         "Firma value can be at most 24 characters."},
        {"header of 7 lines",
         "INSERT INTO fis_baslik (text, genis, dar) VALUES ('2', 0, 0), ('3', 0, 0), ('4', 0, 0), ('5', 0, 0), "
         "('6', 0, 0), ('7', 0, 0)",
         "The ticket header can have at most 5 lines."},
        {"next ticket number 123456", "UPDATE database_bilgi SET siradaki_fis_no = 123456",
         "Next ticket number must be between 1 and 99999."},
        {"next ticket number 0", "UPDATE database_bilgi SET siradaki_fis_no = 0",
         "Next ticket number must be between 1 and 99999."},
        {"next ticket number 4294967297", "UPDATE database_bilgi SET siradaki_fis_no = 4294967297",
         "Next ticket number must be between 1 and 99999."},
        {"next ticket number 9223372036854775807", "UPDATE database_bilgi SET siradaki_fis_no = 9223372036854775807",
         "Next ticket number must be between 1 and 99999."},
        {"determinative weight 5000000", "UPDATE tarti_kacirma_kontrol SET belirleyici_agirlik = 5000000",
         "Determinative weight must be between 1 and 999999."},
        {"empty administrator digest", "UPDATE database_bilgi SET yonetici_sifresi = ''",
         "The administrator password is missing or damaged."},
        {"missing administrator digest", "UPDATE database_bilgi SET yonetici_sifresi = NULL",
         "The administrator password is missing or damaged."},
        {"constant tare weighing with an unknown flag", "UPDATE tek_tarti SET flag = 9",
         "Weighing is not valid."},
    };
    for (const Durum& c : durumlar) {
        SCOPED_TRACE(c.ad);
        const fs::path bozuk = kaynaklar.path() / (std::string(c.ad) + ".dat");
        fs::copy_file(iyi, bozuk, fs::copy_options::overwrite_existing);
        sqlYap(bozuk, c.sql + ";");
        const std::string bytes = readFile(bozuk);
        ekran() = Ekran{};
        ice(bozuk);
        // The message names the file and the first failed check.
        EXPECT_EQ(ekran().hatalar(), std::vector<std::string>{bozuk.string() + " cannot be imported: " + c.neden});
        EXPECT_TRUE(mesajlar("info").empty());
        EXPECT_EQ(readFile(bozuk), bytes);
    }
    // No refused import left anything in the working copies, the page, or TMPDIR.
    EXPECT_FALSE(p->importedPlakalar);
    EXPECT_FALSE(p->importedKodlar);
    EXPECT_FALSE(p->kOperatorlerDegisti);
    EXPECT_FALSE(p->databaseBilgiDegisti);
    EXPECT_FALSE(p->sabitDaralarDegisti);
    EXPECT_FALSE(p->tartiKacirmalarDegisti);
    EXPECT_EQ(std::to_string(view->fisno), fisNoOnce);
    EXPECT_TRUE(tmpIcerik().empty());

    // Only the ticked parts are checked: the long plate alone does not stop the header.
    const fs::path uzun = kaynaklar.path() / "uzun.dat";
    fs::copy_file(iyi, uzun);
    sqlYap(uzun, "UPDATE plaka SET ad = " + xler(40) + " WHERE ad = '06 ABC 12';");
    ekran() = Ekran{};
    // Only the header is ticked, so the bad plate is never checked.
    ice(uzun, [](FakeDbImport& v) { v.yalniz(4); });
    EXPECT_EQ(ekran().hatalar(), std::vector<std::string>{});
    EXPECT_EQ(ekran().son(), "Information has been imported successfully.");
    ASSERT_EQ(view->baslik.size(), 1u);
}

// An old-layout source built from the test SQL. The import reads it through an upgraded temporary
// copy; the source's bytes stay the same and the copy is gone afterwards.
TEST_F(AktarmaImportTest, AnOlderLayoutIsReadThroughAnUpgradedCopyThatIsRemoved)
{
    baslat();
    const fs::path eski = kaynaklar.path() / "v1.0.0.dat";
    const fs::path veri = fs::path(ZOZERE_TEST_DATA) / "database";
    sqlYap(eski, readFile(veri / "v1.0.0.sql") + readFile(veri / "veriler.sql"));
    const std::string bytes = readFile(eski);
    ice(eski, [](FakeDbImport& v) {
        v.yalniz(0);
        v.kutu[2] = true;
    });
    EXPECT_TRUE(ekran().hatalar().empty()) << ekran().son();
    ASSERT_TRUE(p->importedPlakalar);
    EXPECT_EQ(p->importedPlakalar->size(), 2u);
    ASSERT_TRUE(p->importedKodlar);
    EXPECT_FALSE((*p->importedKodlar)[0].empty());
    EXPECT_EQ(readFile(eski), bytes);
    EXPECT_TRUE(tmpIcerik().empty());
}

// Every way a digest reaches the database of Dalmora, run with -d: the login,
// imports of each older layout, a new operator, an operator's and the
// administrator's new password, the save. The log holds none of the passwords
// typed and none of the digests of the sources or of the installation.
TEST_F(AktarmaImportTest, NoPasswordOrDigestReachesTheDebugLog)
{
    // Captures the debug log for the whole test, from login to the final save.
    DebugLog log;
    baslat();
    const fs::path veri = fs::path(ZOZERE_TEST_DATA) / "database";
    // Passwords typed during the test; digests are added as they become known.
    std::vector<std::string> aranan = {YONETICI_SIFRESI, "YeniOperatorParola", "DegisenParola",
                                       "YeniYoneticiParola"};
    for (const std::string katman : {"1.0.0", "1.0.2", "1.0.3", "1.0.5"}) {
        SCOPED_TRACE(katman);
        const fs::path eski = kaynaklar.path() / ("v" + katman + ".dat");
        // Digests differ per layout, so each source adds three new strings to look for.
        const std::string yonetici = util::u_checksum("KaynakParola" + katman);
        const std::string ali = util::u_checksum("AliParola" + katman);
        const std::string veli = util::u_checksum("VeliParola" + katman);
        sqlYap(eski, readFile(veri / ("v" + katman + ".sql")) + readFile(veri / "veriler.sql") +
                         "UPDATE database_bilgi SET yonetici_sifresi = '" + yonetici + "';" +
                         "UPDATE koperator SET sifre = '" + ali + "' WHERE ad = 'ALI';" +
                         "UPDATE koperator SET sifre = '" + veli + "' WHERE ad = 'VELI';");
        aranan.insert(aranan.end(), {yonetici, ali, veli});
        // Boxes 1 and 3 only, the parts these sources set digests in.
        ice(eski, [](FakeDbImport& v) {
            v.yalniz(1);
            v.kutu[3] = true;
        });
        EXPECT_EQ(ekran().hatalar(), std::vector<std::string>{});
    }
    // Adds an operator, changes operator 0's password and the administrator's, then saves. Each
    // path writes a new digest.
    OperatorEkleDialog::betik = [](FakeOperatorEkle& v, OperatorEklePresenter& o) {
        v.adMetni = "YENI";
        v.s1 = v.s2 = "YeniOperatorParola";
        o.tamamSecildi();
    };
    p->operatorEkle();
    SifreDegistirDialog::betik = [](FakeSifreDegistir& v, SifreDegistirPresenter& o) {
        v.s1 = v.s2 = "DegisenParola";
        o.tamamSecildi();
    };
    p->operatorSifreDegistir(0);
    view->sifre1 = view->sifre2 = "YeniYoneticiParola";
    p->yoneticiSifresiDegistir();
    p->ayarlariKaydet();
    EXPECT_EQ(ekran().hatalar(), std::vector<std::string>{});
    EXPECT_EQ(sql("SELECT yonetici_sifresi FROM database_bilgi"), util::u_checksum("YeniYoneticiParola"));
    // The installation's digests after the save are searched for too.
    for (const auto& satir : rawQuery(Database::PATH(), "SELECT sifre FROM koperator"))
        aranan.push_back(satir.at(0));
    aranan.push_back(sql("SELECT yonetici_sifresi FROM database_bilgi"));

    const std::string t = log.text();
    // The log does contain these statements, so the absence of the secrets is not down to an empty
    // log.
    EXPECT_NE(t.find("INSERT INTO koperator"), std::string::npos);
    EXPECT_NE(t.find("UPDATE database_bilgi"), std::string::npos);
    for (const std::string& a : aranan)
        EXPECT_EQ(t.find(a), std::string::npos) << a;
}

TEST_F(AktarmaImportTest, OptionsImportTakesTheTickedPartsAndRefusesBadFiles)
{
    const fs::path dosya = kaynaklar.path() / "baska.ini";
    {
        ZozereConfig cfg(dosya);
        // The source holds a Baykon indicator, the second serial port, an HTML printer, and
        // Turkish as the language.
        IndikatorSecenekleri({std::make_shared<BaykonIndikator>()}, false, {SerialComm::PORTS().at(1)}).cfgYeKaydet(cfg);
        YaziciSecenekleri y;
        y.setFisYazicisi(std::make_shared<HTMLPrinter>());
        y.cfgYeKaydet(cfg);
        cfg.set("genel", "dil", "tr");
        cfg.kaydet();
    }
    struct Durum {
        bool yazici, indikator;
    };
    // All four combinations of the printer and indicator boxes, each on a fresh start.
    for (const Durum& c : {Durum{true, true}, Durum{true, false}, Durum{false, true}, Durum{false, false}}) {
        SCOPED_TRACE(std::to_string(c.yazici) + std::to_string(c.indikator));
        p.reset();
        sifirla();
        baslat();
        view->surekli = false;  // an unsaved page value that survives when indicators are not imported
        ekran() = Ekran{};
        CfgImportDialog::betik = [&](FakeCfgImport& v, CfgImportPresenter& d) {
            v.yol = dosya.string();
            v.yazici = c.yazici;
            v.indikator = c.indikator;
            d.tamamSecildi();
        };
        p->importCfg();
        const bool herhangi = c.yazici || c.indikator;
        EXPECT_EQ(mesajlar("info"), herhangi ? std::vector<std::string>{"Program options have been imported successfully."}
                                              : std::vector<std::string>{});
        // Without the printer box, the page keeps the printer it started with.
        EXPECT_EQ(view->fisYazici, c.yazici ? YAZICI_HTML : YAZICI_KULLANILMIYOR);
        EXPECT_EQ(view->indikatorler.size(), 1u);
        EXPECT_EQ(view->indikatorler[0][1], c.indikator ? "Baykon" : view->indikatorler[0][1]);
        // The port list comes only with the indicator box.
        EXPECT_EQ(view->aranmayacak.size(), c.indikator ? 1u : 0u);
        EXPECT_FALSE(view->surekli);
        EXPECT_EQ(Translation::getInstance().language()->kod(), "en");  // the language is not imported
    }

    const fs::path bozuk = kaynaklar.path() / "bozuk.ini";
    writeFile(bozuk, "[genel]\ndil = tr\n");  // no indicator or printer sections
    const fs::path buyuk = kaynaklar.path() / "buyuk.ini";
    // A valid file with a 1 MiB padding section is also refused.
    writeFile(buyuk, readFile(dosya) + "\n[dolgu]\n" + std::string(1024 * 1024, ';'));
    for (const fs::path& f : {bozuk, buyuk}) {
        SCOPED_TRACE(f.string());
        ekran() = Ekran{};
        CfgImportDialog::betik = [&](FakeCfgImport& v, CfgImportPresenter& d) {
            v.yol = f.string();
            v.indikator = false;  // the other part must read too
            d.tamamSecildi();
        };
        p->importCfg();
        EXPECT_EQ(ekran().hatalar(), std::vector<std::string>{f.string() + " is not a valid program options file."});
    }
}

TEST_F(AktarmaImportTest, TicketFormatImportTakesTheTickedPartsAndRefusesATamperedFile)
{
    const fs::path dosya = kaynaklar.path() / "fis_baska.dat";
    FisFormat kaynak("%(START)sBASKA GIRIS", "%(START)sBASKA CIKIS", {TextDegisken("FIRMA", "ACME")});
    kaynak.dosyayaKaydet(dosya);
    // Bit 1 takes the entry format, bit 2 the exit format and bit 4 the variables. For example,
    // mask 5 takes the entry format and the variables and keeps the typed exit format. Mask 0
    // imports nothing and shows no message.
    for (int maske = 0; maske < 8; ++maske) {
        SCOPED_TRACE(maske);
        p.reset();
        sifirla();
        baslat();
        const std::string giris = view->giris;
        // Typed but not saved, so an unticked exit part must leave it.
        view->cikis = "%(START)sYAZILAN";  // typed, not saved
        ekran() = Ekran{};
        FisFormatImportDialog::betik = [&](FakeFisFormatImport& v, FisFormatImportPresenter& d) {
            v.yol = dosya.string();
            v.giris = maske & 1;
            v.cikis = maske & 2;
            v.degisken = maske & 4;
            d.tamamSecildi();
        };
        p->importFisFormat();
        EXPECT_EQ(mesajlar("info").size(), maske ? 1u : 0u);
        EXPECT_EQ(view->giris, (maske & 1) ? kaynak.girisTartiFisiFormati : giris);
        EXPECT_EQ(view->cikis, (maske & 2) ? kaynak.cikisTartiFisiFormati : "%(START)sYAZILAN");
        EXPECT_EQ(view->degiskenler.size(), (maske & 4) ? 1u : 0u);
    }

    // Changing one letter of the entry text makes the file be refused with a single error.
    std::string bytes = readFile(dosya);
    const auto yer = bytes.find("BASKA GIRIS");
    ASSERT_NE(yer, std::string::npos);
    bytes[yer] = 'X';
    const fs::path bozuk = kaynaklar.path() / "bozuk_fis.dat";
    writeFile(bozuk, bytes);
    ekran() = Ekran{};
    FisFormatImportDialog::betik = [&](FakeFisFormatImport& v, FisFormatImportPresenter& d) {
        v.yol = bozuk.string();
        d.tamamSecildi();
    };
    p->importFisFormat();
    ASSERT_EQ(ekran().hatalar().size(), 1u);
    EXPECT_TRUE(mesajlar("info").empty());
    // The page did not take the tampered text.
    EXPECT_NE(view->giris, "%(START)sXASKA GIRIS");
}

}  // namespace
}  // namespace zozere::test
