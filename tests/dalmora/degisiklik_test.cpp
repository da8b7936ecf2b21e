// Change detection and the save of the administration program's working copies.
#include <sys/stat.h>

#include <filesystem>
#include <thread>

#include "dalmora/fakes.h"
#include "model/indikator_baykon.h"
#include "model/printer.h"

namespace zozere::test {
namespace {

namespace fs = std::filesystem;

using DegisiklikTest = DalmoraTest;

// Each case starts a fresh presenter, makes one edit, either to the fake view's fields or to the
// presenter's own flags and working copies, and checks two answers apart: databaseDegisti and
// degistimi. Printer, paper, port search, indicator, template and variable edits turn only
// degistimi true. An empty imported plate list, and a number or template set back to its loaded
// value, turn neither true, so these answers come from comparing values rather than from a mark
// left by the edit.
TEST_F(DegisiklikTest, EachPageAndFlagCountsAsAChange)
{
    // One row of the table: a name for the failure trace, the edit, and the two expected answers.
    struct Durum {
        const char* ad;
        std::function<void(FakeDalmoraView&, DalmoraPresenter&)> degistir;
        bool veritabani;  // expected databaseDegisti
        bool herhangi;    // expected degistimi
    };
    // Some cases edit singletons such as IndikatorSecenekleri and FisFormat instead of the view,
    // so each pass below runs sifirla and a new baslat before its edit.
    const Durum durumlar[] = {
        {"nothing", [](auto&, auto&) {}, false, false},
        {"operators flag", [](auto&, DalmoraPresenter& p) { p.kOperatorlerDegisti = true; }, true, true},
        {"password flag", [](auto&, DalmoraPresenter& p) { p.databaseBilgiDegisti = true; }, true, true},
        {"imported plates", [](auto&, DalmoraPresenter& p) { p.importedPlakalar = std::vector{Plaka("06 A 1")}; },
         true, true},
        {"empty imported plates", [](auto&, DalmoraPresenter& p) { p.importedPlakalar = std::vector<Plaka>{}; },
         false, false},
        {"imported codes", [](auto&, DalmoraPresenter& p) { p.importedKodlar = std::vector<std::vector<Kod>>{{}}; },
         true, true},
        {"constant tares flag", [](auto&, DalmoraPresenter& p) { p.sabitDaralarDegisti = true; }, true, true},
        {"missed weighings flag", [](auto&, DalmoraPresenter& p) { p.tartiKacirmalarDegisti = true; }, true, true},
        {"ticket number", [](FakeDalmoraView& v, auto&) { v.fisno = 8; }, true, true},
        {"ticket number back", [](FakeDalmoraView& v, auto&) { v.fisno = 8; v.fisno = 7; }, false, false},
        {"header text", [](FakeDalmoraView& v, auto&) { std::get<0>(v.baslik[1]) = "IZMIR"; }, true, true},
        {"header wide", [](FakeDalmoraView& v, auto&) { std::get<1>(v.baslik[1]) = true; }, true, true},
        {"header condensed", [](FakeDalmoraView& v, auto&) { std::get<2>(v.baslik[0]) = true; }, true, true},
        {"header line added", [](FakeDalmoraView& v, auto&) { v.baslik.emplace_back("", false, false); }, true, true},
        {"header line removed", [](FakeDalmoraView& v, auto&) { v.baslik.pop_back(); }, true, true},
        {"control box", [](FakeDalmoraView& v, auto&) { v.aktif = true; }, true, true},
        {"determinative weight", [](FakeDalmoraView& v, auto&) { v.belirleyici = 401; }, true, true},
        {"ticket printer", [](FakeDalmoraView& v, auto&) { v.fisYazici = YAZICI_HTML; }, false, true},
        {"report printer", [](FakeDalmoraView& v, auto&) { v.raporYazici = YAZICI_SISTEM_ESCP; }, false, true},
        {"paper length", [](FakeDalmoraView& v, auto&) { v.kagit = v.kagit == "6" ? "5" : "6"; }, false, true},
        {"always search", [](FakeDalmoraView& v, auto&) { v.surekli = !v.surekli; }, false, true},
        {"address not to search",
         [](FakeDalmoraView& v, auto&) { v.aranmayacak.push_back(v.aranacak.front()); }, false, true},
        {"indicator list",
         [](auto&, auto&) { IndikatorSecenekleri::getInstance()->indikatorler.push_back(std::make_shared<BaykonIndikator>()); },
         false, true},
        {"entry template", [](FakeDalmoraView& v, auto&) { v.giris += "x"; }, false, true},
        {"exit template", [](FakeDalmoraView& v, auto&) { v.cikis = ""; }, false, true},
        {"exit template back",
         [](FakeDalmoraView& v, auto&) {
             const std::string eski = v.cikis;
             v.cikis = "";
             v.cikis = eski;
         },
         false, false},
        {"variable added",
         [](auto&, auto&) { FisFormat::getInstance()->degiskenler.emplace_back("FIRMA", "ACME"); }, false, true},
    };
    // p.reset() drops the previous case's presenter before sifirla and baslat build the next one,
    // and SCOPED_TRACE tags any failure with the case name.
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        p.reset();
        sifirla();
        baslat();
        ASSERT_TRUE(view->basladi);
        // The edit gets both the view and the presenter; cases that need only one take the other
        // as an unused auto&.
        d.degistir(*view, *p);
        EXPECT_EQ(p->databaseDegisti(), d.veritabani);
        EXPECT_EQ(p->degistimi(), d.herhangi);
    }
}

// Calls to degistimi copy page values into the singleton working copies, and one call does not
// take every change. With header, entry template and ticket printer all edited, the first call
// takes the header only. The second call takes the printer but not the template. The template is
// taken only on the third call, after the printer has been set back to unused.
TEST_F(DegisiklikTest, ComparisonsTakeThePagesIntoTheWorkingCopiesAndFlagsStaySet)
{
    baslat();
    std::get<0>(view->baslik[0]) = "YENI";
    view->giris = "%(START)sGIRIS";
    view->fisYazici = YAZICI_SISTEM_ESCP;
    EXPECT_TRUE(p->degistimi());
    // The first difference stops the checks: the header was taken, the rest not yet.
    EXPECT_EQ(FisBaslik::getInstance()->satirlar()[0].text(), "YENI");
    EXPECT_NE(FisFormat::getInstance()->girisTartiFisiFormati, "%(START)sGIRIS");
    std::get<0>(view->baslik[0]) = "ACME KANTAR";
    EXPECT_TRUE(p->degistimi());
    EXPECT_NE(dynamic_cast<SistemESCPPrinter*>(YaziciSecenekleri::getInstance()->fisYazicisi().get()), nullptr);
    EXPECT_NE(FisFormat::getInstance()->girisTartiFisiFormati, "%(START)sGIRIS");
    view->fisYazici = YAZICI_KULLANILMIYOR;
    EXPECT_TRUE(p->degistimi());
    EXPECT_EQ(FisFormat::getInstance()->girisTartiFisiFormati, "%(START)sGIRIS");

    // The password flag stays set although the page shows nothing of it.
    view->sifre1 = view->sifre2 = "yeni";
    // With both password fields equal, yoneticiSifresiDegistir sets databaseBilgiDegisti and
    // clears the first field. That flag alone keeps databaseDegisti true, although no page field
    // differs any more.
    p->yoneticiSifresiDegistir();
    EXPECT_TRUE(p->databaseBilgiDegisti);
    EXPECT_EQ(view->sifre1, "");
    EXPECT_TRUE(p->databaseDegisti());
}

// Reads the content and modification time of the database, options and ticket-format files, then
// saves with nothing changed. Equal content and equal times afterwards show the save wrote none of
// the three, and the empty message list shows it said nothing.
TEST_F(DegisiklikTest, SaveWithNothingChangedWritesNothing)
{
    baslat();
    const fs::path dosyalar[] = {Database::PATH(), ZozereConfig::PATH(), FisFormat::PATH()};
    std::vector<std::string> icerik;
    std::vector<fs::file_time_type> zaman;
    for (const fs::path& f : dosyalar) {
        icerik.push_back(readFile(f));
        zaman.push_back(fs::last_write_time(f));
    }
    // Lets time pass, so that a rewrite of equal bytes would still show up as a later modification
    // time.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    p->ayarlariKaydet();
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(readFile(dosyalar[i]), icerik[i]) << dosyalar[i];
        EXPECT_EQ(fs::last_write_time(dosyalar[i]), zaman[i]) << dosyalar[i];
    }
    EXPECT_TRUE(ekran().mesajlar.empty());
}

// Stores the port "lpt2" in the options file before the start, and the page shows it as LPT2.
// After a save that changes only the report printer, the file still holds the language, the port
// in its stored lowercase form and the "yabanci" section's key, none of which this test sets. The
// report printer is written as "sistem_epson".
TEST_F(DegisiklikTest, OptionsOnlySaveKeepsLanguageHiddenPortAndForeignSections)
{
    // A port the page never shows.
    ZozereConfig cfg(ZozereConfig::PATH());
    cfg.set("yazici", "epson_port", "lpt2");
    cfg.kaydet();
    // Done after the file is written, so that the presenter started next reads lpt2, as the check
    // after baslat shows.
    ZozereConfig::resetInstance();
    baslat();
    EXPECT_EQ(view->port, "LPT2");
    view->raporYazici = YAZICI_SISTEM_ESCP;
    const std::string db = readFile(Database::PATH());
    p->ayarlariKaydet();
    EXPECT_TRUE(ekran().hatalar().empty());
    ZozereConfig yeni(ZozereConfig::PATH());
    EXPECT_EQ(yeni.get("genel", "dil"), "en");
    EXPECT_EQ(yeni.get("yazici", "epson_port"), "lpt2");
    EXPECT_EQ(yeni.get("yabanci", "anahtar"), "deger");
    EXPECT_EQ(yeni.get("yazici", "rapor_yazicisi"), "sistem_epson");
    EXPECT_FALSE(p->degistimi());
}

// Two stations with one operator stored two records in one second, and a third
// comes after the load: the save stores back what changed here, by each
// record's own row, and leaves the others as they are.
TEST_F(DegisiklikTest, SaveTellsApartRecordsOfOneOperatorInOneSecond)
{
    // Adds to the working list a record for VELI at the same second as the stored rows, with the
    // given weight. It also sets the flag so the next save writes the list.
    const auto ekle = [](DalmoraPresenter& p, long long agirlik) {
        p.tartiKacirmalar.push_back(TartiKacirma(KOperator("VELI"), DateTime::parse("2024-02-01 10:00:00"),
                                                 TartiKacirma::DURUM_TARTI_KAYDEDILMEMIS, std::nullopt,
                                                 Agirlik(agirlik)));
        p.tartiKacirmalarDegisti = true;
    };
    // The steps in kayitlar are each followed by a save, and kalan is the ascending, comma-joined
    // list of weights expected in the table afterwards.
    struct Durum {
        const char* ad;
        std::vector<std::function<void(DalmoraPresenter&)>> kayitlar;  // each followed by a save
        const char* kalan;
    };
    // Worked out: 900 and 950 are loaded, and 1000 is stored by another program after the load.
    // "emptied" removes only the loaded two, leaving 1000. In "one more, then emptied", the second
    // save also removes the 1200 this presenter stored. All rows share operator and second, so the
    // save must tell them apart by row.
    const Durum durumlar[] = {
        {"emptied", {[](DalmoraPresenter& p) { p.tumSupheliDurumlariSil(); }}, "1000"},
        {"one more of that second", {[&](DalmoraPresenter& p) { ekle(p, 1200); }}, "900,950,1000,1200"},
        {"one more, then emptied",
         {[&](DalmoraPresenter& p) { ekle(p, 1200); }, [](DalmoraPresenter& p) { p.tumSupheliDurumlariSil(); }},
         "1000"},
        {"emptied, then one more",
         {[](DalmoraPresenter& p) { p.tumSupheliDurumlariSil(); }, [&](DalmoraPresenter& p) { ekle(p, 1200); }},
         "1000,1200"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Every pass starts from the same two stored records of operator 1 in one second.
        sqlCalistir("DELETE FROM tarti_kacirma");
        sqlCalistir("INSERT INTO tarti_kacirma (k_operator_id, tarih, durum, plaka_id, gozlenen_max_agirlik) "
                    "VALUES (1, '2024-02-01 10:00:00', 1, NULL, 900), (1, '2024-02-01 10:00:00', 1, NULL, 950)");
        baslat();
        ASSERT_EQ(p->tartiKacirmalar.size(), 2u);
        // The operator program stores one more of that operator and second.
        sqlCalistir("INSERT INTO tarti_kacirma (k_operator_id, tarih, durum, plaka_id, gozlenen_max_agirlik) "
                    "VALUES (1, '2024-02-01 10:00:00', 1, NULL, 1000)");
        for (const auto& kayit : d.kayitlar) {
            kayit(*p);
            p->ayarlariKaydet();
            ASSERT_TRUE(ekran().hatalar().empty()) << ekran().son();
        }
        // Sorting in the subquery makes group_concat produce the ascending list that kalan spells
        // out.
        EXPECT_EQ(sql("SELECT group_concat(gozlenen_max_agirlik) FROM "
                      "(SELECT gozlenen_max_agirlik FROM tarti_kacirma ORDER BY gozlenen_max_agirlik)"),
                  d.kalan);
        // The records added through ekle land with operator id 1 and the shared second, like the
        // seeded rows.
        EXPECT_EQ(sql("SELECT count(*) FROM tarti_kacirma WHERE tarih != '2024-02-01 10:00:00' OR k_operator_id != 1"),
                  "0");
        // Dropped so the next pass's baslat builds a new presenter.
        p.reset();
    }
}

// Stored numbers outside 1 to 99999 are tried: zero, just past the range, past 32 bits, the
// largest 64-bit value, and a negative one. Each gives one error at the start and shows 1 on the
// page, and degistimi stays false, so that 1 counts as the stored value rather than an edit. A
// save of another page writes the stored number back unchanged, and a typed 321 replaces it.
TEST_F(DegisiklikTest, AStoredNumberThePageCannotHoldIsToldAndKeptUnlessThePageChanges)
{
    for (const char* no : {"0", "100000", "4294967297", "9223372036854775807", "-5"}) {
        SCOPED_TRACE(no);
        sqlCalistir(std::string("UPDATE database_bilgi SET siradaki_fis_no = ") + no);
        // Clears the fake screen so each pass sees only its own start-up error.
        ekran() = Ekran{};
        baslat();
        EXPECT_EQ(ekran().hatalar(),
                  std::vector<std::string>{std::string("The next ticket number in the database, ") + no +
                                           ", is not between 1 and 99999. It is kept unless you change it on "
                                           "the Ticket Number page."});
        EXPECT_EQ(view->fisno, 1);
        EXPECT_FALSE(p->degistimi());

        // A save of another page keeps the stored number.
        std::get<0>(view->baslik[1]) = std::string("SATIR ") + no;
        p->ayarlariKaydet();
        EXPECT_EQ(sql("SELECT siradaki_fis_no FROM database_bilgi"), no);
        // A number typed on the page replaces it.
        view->fisno = 321;
        p->ayarlariKaydet();
        EXPECT_EQ(sql("SELECT siradaki_fis_no FROM database_bilgi"), "321");
    }
}

// Between the load and the save, the operator program issues two tickets, stores a missed-weighing
// record, an operator and a constant tare. The save then writes only what changed here. The next
// number stays 9, and only the loaded 900 record is removed, not the 950 stored later. The new
// tare and operator YENI remain, and only VELI is marked removed.
TEST_F(DegisiklikTest, SaveKeepsWhatTheOperatorProgramStoredSinceTheLoad)
{
    sqlCalistir("INSERT INTO tarti_kacirma (k_operator_id, tarih, durum, plaka_id, gozlenen_max_agirlik) "
                "VALUES (1, '2024-02-01 10:00:00', 1, NULL, 900)");
    baslat();
    ASSERT_EQ(p->tartiKacirmalar.size(), 1u);

    // Meanwhile the operator program issues tickets, stores a record, a constant tare and an operator.
    birinciTarti("06 ABC 12", 12000);
    birinciTarti("06 ABC 13", 13000);
    sqlCalistir("INSERT INTO tarti_kacirma (k_operator_id, tarih, durum, plaka_id, gozlenen_max_agirlik) "
                "VALUES (2, '2024-02-02 10:00:00', 1, NULL, 950)");
    {
        Database& db = Database::getInstance();
        DatabaseOturumu o(db);
        DatabaseIslemi t(db);
        db.insert_KOperator(KOperator("YENI", util::u_checksum("y"), false, false));
        db.insert_SabitDara(SabitDara(Plaka("34 XY 99"), tek(8000, "2024-02-03 10:00:00")));
        t.commit();
    }

    // Here: a header line, the record list emptied, an operator removed.
    std::get<0>(view->baslik[1]) = "IZMIR";
    p->tumSupheliDurumlariSil();
    // Index 1 of the sorted list is VELI; index 0 is ALI.
    p->operatorSil(1);  // VELI
    p->ayarlariKaydet();
    ASSERT_TRUE(ekran().hatalar().empty()) << ekran().son();

    EXPECT_EQ(sql("SELECT siradaki_fis_no FROM database_bilgi"), "9");
    EXPECT_EQ(sql("SELECT text FROM fis_baslik ORDER BY id DESC LIMIT 1"), "IZMIR");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM tarti_kacirma"), "1");
    EXPECT_EQ(sql("SELECT gozlenen_max_agirlik FROM tarti_kacirma"), "950");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM sabit_dara"), "1");
    EXPECT_EQ(sql("SELECT silindi FROM koperator WHERE ad = 'YENI'"), "0");
    EXPECT_EQ(sql("SELECT silindi FROM koperator WHERE ad = 'VELI'"), "1");
    EXPECT_FALSE(p->degistimi());

    // A number typed on the page replaces the stored one.
    view->fisno = 500;
    p->ayarlariKaydet();
    EXPECT_EQ(sql("SELECT siradaki_fis_no FROM database_bilgi"), "500");
}

// The import left one overwrite (06 AA 1) and two additions, and the administrator chose to keep
// existing tares. Before the save, every tare is deleted and 06 CC 3 is stored at 4000. The save
// sorts the imports again against what is stored now. 06 AA 1 finds nothing to overwrite and is
// added at 5100, 06 BB 2 is added, and 06 CC 3 keeps its 4000. Both import maps and the flag are
// then cleared.
TEST_F(DegisiklikTest, ImportedConstantTaresAreSplitAgainstWhatIsStoredAtTheSave)
{
    auto dara = [](const std::string& plaka, long long kg) {
        return SabitDara(Plaka(plaka), tek(kg, "2024-03-01 10:00:00"));
    };
    {
        Database& db = Database::getInstance();
        DatabaseOturumu o(db);
        DatabaseIslemi t(db);
        db.insert_SabitDara(dara("06 AA 1", 5000));
        t.commit();
    }
    baslat();
    // The import saw 06 AA 1 stored (overwrite) and 06 BB 2 new; the administrator kept old ones.
    p->degisenSabitDaralar.emplace("06 AA 1", dara("06 AA 1", 5100));
    p->eklenenSabitDaralar.emplace("06 BB 2", dara("06 BB 2", 6200));
    p->eklenenSabitDaralar.emplace("06 CC 3", dara("06 CC 3", 7300));
    p->sabitDaralarDegisti = true;
    // Meanwhile the operator program stores a constant tare for 06 CC 3 and another removes 06 AA 1.
    sqlCalistir("DELETE FROM sabit_dara");
    {
        Database& db = Database::getInstance();
        DatabaseOturumu o(db);
        DatabaseIslemi t(db);
        db.insert_SabitDara(dara("06 CC 3", 4000));
        t.commit();
    }
    p->ayarlariKaydet();
    ASSERT_TRUE(ekran().hatalar().empty()) << ekran().son();
    // Finds a plate's constant tare weight through sabit_dara, plaka and tek_tarti.
    auto agirlik = [this](const std::string& plaka) {
        return sql("SELECT t.agirlik FROM sabit_dara s JOIN plaka p ON p.id = s.plaka_id JOIN tek_tarti t ON "
                   "t.id = s.tek_tarti_id WHERE p.ad = '" + plaka + "'");
    };
    EXPECT_EQ(agirlik("06 AA 1"), "5100");  // overwrite of a tare gone meanwhile: added
    EXPECT_EQ(agirlik("06 BB 2"), "6200");
    EXPECT_EQ(agirlik("06 CC 3"), "4000");  // stored meanwhile, old ones kept
    EXPECT_EQ(p->sabitDaralar.size(), 3u);
    EXPECT_TRUE(p->degisenSabitDaralar.empty());
    EXPECT_TRUE(p->eklenenSabitDaralar.empty());
    EXPECT_FALSE(p->sabitDaralarDegisti);
}

// Removing ALI marks its row rather than deleting it. Adding " ali " afterwards reuses that same
// row, as the single ALI row shows, with both flags back to 0 ("00" is the two columns joined) and
// the checksum of the new password. A second remove-all with no operators left does not set the
// change flag.
TEST_F(DegisiklikTest, RemovedOperatorKeepsItsRowAndAddingTheNameAgainRevivesIt)
{
    baslat();
    p->operatorSil(0);  // ALI
    EXPECT_EQ(view->operatorler, (std::vector<std::vector<std::string>>{{"1", "VELI", "No"}}));
    p->ayarlariKaydet();
    EXPECT_EQ(sql("SELECT silindi FROM koperator WHERE ad = 'ALI'"), "1");

    // The scripted dialog fills name, both password fields and the right, then presses OK.
    OperatorEkleDialog::betik = [](FakeOperatorEkle& v, OperatorEklePresenter& o) {
        v.adMetni = " ali ";
        v.s1 = v.s2 = "yeni";
        v.hak = "No";
        o.tamamSecildi();
    };
    p->operatorEkle();
    ASSERT_TRUE(ekran().hatalar().empty()) << ekran().son();
    EXPECT_EQ(view->operatorler.size(), 2u);
    p->ayarlariKaydet();
    EXPECT_EQ(sql("SELECT COUNT(*) FROM koperator WHERE ad = 'ALI'"), "1");
    EXPECT_EQ(sql("SELECT silindi || birinci_tarti_silebilir FROM koperator WHERE ad = 'ALI'"), "00");
    EXPECT_EQ(sql("SELECT sifre FROM koperator WHERE ad = 'ALI'"), util::u_checksum("yeni"));

    p->tumOperatorleriSil();
    EXPECT_TRUE(view->operatorler.empty());
    // Cleared by hand, so the next call shows on its own whether it sets the flag.
    p->kOperatorlerDegisti = false;
    p->tumOperatorleriSil();  // nothing left to remove: nothing marked
    EXPECT_FALSE(p->kOperatorlerDegisti);
}

// A full disk is said as such, not as damage; nothing of the save is kept and
// the same save goes through once there is room again.
TEST_F(DegisiklikTest, ASaveOnAFullDiskSaysSo)
{
    // With the disk made full, the save shows only the full-disk message and keeps none of its
    // work: the header is still ANKARA and the options file is unchanged. After the block the disk
    // has room, and the same pending change saves with no further error.
    baslat();
    const std::string eskiCfg = readFile(ZozereConfig::PATH());
    std::get<0>(view->baslik[1]) = "IZMIR";
    {
        DoluDisk disk;  // before the save opens its connection
        disk.dolu = true;
        p->ayarlariKaydet();
    }
    ASSERT_EQ(ekran().hatalar().size(), 1u);
    EXPECT_EQ(ekran().hatalar().back(),
              "The disk is full, so the data could not be saved. Please free some disk space and try again.");
    EXPECT_EQ(sql("SELECT text FROM fis_baslik ORDER BY id DESC LIMIT 1"), "ANKARA");
    EXPECT_EQ(readFile(ZozereConfig::PATH()), eskiCfg);
    EXPECT_TRUE(p->degistimi());

    p->ayarlariKaydet();
    EXPECT_EQ(ekran().hatalar().size(), 1u);
    EXPECT_EQ(sql("SELECT text FROM fis_baslik ORDER BY id DESC LIMIT 1"), "IZMIR");
    EXPECT_FALSE(p->degistimi());
}

// A save that fails in one of its parts: what each leaves behind.
TEST_F(DegisiklikTest, FailedSavesLeaveTheRestAsItWas)
{
    baslat();
    const std::string eskiCfg = readFile(ZozereConfig::PATH());
    const std::string eskiFis = readFile(FisFormat::PATH());

    // The database locked by another program past the busy wait.
    std::get<0>(view->baslik[1]) = "IZMIR";
    view->kagit = view->kagit == "6" ? "5" : "6";
    {
        // A second connection holds an exclusive lock longer than the save will wait, so the save
        // gives up. The lock is rolled back and the connection closed right after, so later steps
        // find the file free.
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(Database::PATH().c_str(), &h), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(h, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        p->ayarlariKaydet();
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(h);
    }
    ASSERT_EQ(ekran().hatalar().size(), 1u);
    EXPECT_EQ(ekran().hatalar().back(), "The database is being used by another program. Please try again later.");
    EXPECT_EQ(sql("SELECT text FROM fis_baslik ORDER BY id DESC LIMIT 1"), "ANKARA");
    EXPECT_EQ(readFile(ZozereConfig::PATH()), eskiCfg);
    EXPECT_TRUE(p->degistimi());

    // The options file cannot be written: the database part stays committed.
    fs::remove(ZozereConfig::PATH());
    fs::create_directories(ZozereConfig::PATH() / "engel");
    p->ayarlariKaydet();
    ASSERT_EQ(ekran().hatalar().size(), 2u);
    EXPECT_EQ(sql("SELECT text FROM fis_baslik ORDER BY id DESC LIMIT 1"), "IZMIR");
    EXPECT_EQ(readFile(FisFormat::PATH()), eskiFis);
    EXPECT_TRUE(p->degistimi()) << "the options are still unsaved";
    fs::remove_all(ZozereConfig::PATH());

    // fis.dat cannot be written: database and options saved, the format still pending.
    view->giris = "%(START)sGIRIS";
    fs::remove(FisFormat::PATH());
    fs::create_directories(FisFormat::PATH() / "engel");
    p->ayarlariKaydet();
    ASSERT_EQ(ekran().hatalar().size(), 3u);
    EXPECT_NE(ekran().hatalar().back().find("Could not save ticket format."), std::string::npos) << ekran().son();
    EXPECT_TRUE(fs::is_regular_file(ZozereConfig::PATH()));
    EXPECT_FALSE(p->databaseDegisti());
    EXPECT_TRUE(p->degistimi());
}

// An entry template naming an unknown variable is rejected before anything is written: one error,
// and fis.dat unchanged.
TEST_F(DegisiklikTest, HeaderThatCannotBePrintedStopsTheSaveBeforeAnythingIsWritten)
{
    baslat();
    view->giris = "%(START)s%(NO_SUCH_VARIABLE)s";
    const std::string eskiFis = readFile(FisFormat::PATH());
    p->ayarlariKaydet();
    EXPECT_EQ(ekran().hatalar(), std::vector<std::string>{"Ticket format is not valid."});
    EXPECT_EQ(readFile(FisFormat::PATH()), eskiFis);
}

// Percent signs in header lines are not read as template fields: the lines are stored exactly as
// typed, in order, with no error, and nothing stays pending.
TEST_F(DegisiklikTest, HeaderLinesWithPercentSignsAreSavedAsTyped)
{
    baslat();
    const std::vector<std::string> satirlar = {"%50 INDIRIM", "KANTAR %50 INDIRIM", "KANTAR 100%"};
    view->baslik.clear();
    for (const std::string& s : satirlar)
        view->baslik.emplace_back(s, true, false);
    p->ayarlariKaydet();
    EXPECT_EQ(ekran().hatalar(), std::vector<std::string>{});
    EXPECT_EQ(sql("SELECT group_concat(text, '|') FROM (SELECT text FROM fis_baslik ORDER BY id)"),
              "%50 INDIRIM|KANTAR %50 INDIRIM|KANTAR 100%");
    EXPECT_FALSE(p->degistimi());
}

// Without changes, close stops at once and asks nothing. With a change, the queued answer decides:
// nullopt keeps the window open, false closes without saving so ANKARA stays, and true saves IZMIR
// and then closes.
TEST_F(DegisiklikTest, ClosingAsksOnlyWithChangesAndCancelKeepsTheWindow)
{
    baslat();
    p->close();
    EXPECT_TRUE(view->durdu);
    EXPECT_TRUE(ekran().mesajlar.empty());

    p.reset();
    baslat();
    std::get<0>(view->baslik[1]) = "IZMIR";
    ekran().cevaplar = {std::nullopt};
    p->close();
    EXPECT_FALSE(view->durdu);
    EXPECT_EQ(ekran().son(), "Do you want to save the changes?");
    ekran().cevaplar = {false};
    p->close();
    EXPECT_TRUE(view->durdu);
    EXPECT_EQ(sql("SELECT text FROM fis_baslik ORDER BY id DESC LIMIT 1"), "ANKARA");

    p.reset();
    baslat();
    std::get<0>(view->baslik[1]) = "IZMIR";
    ekran().cevaplar = {true};
    p->close();
    EXPECT_TRUE(view->durdu);
    EXPECT_EQ(sql("SELECT text FROM fis_baslik ORDER BY id DESC LIMIT 1"), "IZMIR");
}

}  // namespace
}  // namespace zozere::test
