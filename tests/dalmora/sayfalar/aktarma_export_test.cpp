// The three exports of the Information Import/Export page: stamped names, the
// extension rules, the save-before-export question and the database copy.
#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "e2e/harness.h"
#include "model/printer.h"
#include "sayfa_fixture.h"

namespace zozere::test {
namespace {

namespace fs = std::filesystem;

// Each export is driven through the presenter, with the fixture's fake view answering the save
// dialog.
class AktarmaExportTest : public SayfaTest {
protected:
    using Komut = void (DalmoraPresenter::*)();
    // ad is the kind recorded with each save question, komut the presenter command, ext the
    // extension the name must end with, and basari the info message shown on success.
    struct Tur {
        const char* ad;
        Komut komut;
        const char* ext;
        const char* basari;
    };
    // Order matters: later tests index db as 0, options as 1 and ticket format as 2.
    static constexpr Tur TURLER[] = {
        {"db", &DalmoraPresenter::exportDb, ".dat", "Database has been exported successfully."},
        {"cfg", &DalmoraPresenter::exportCfg, ".ini", "Program options have been exported successfully."},
        {"fis", &DalmoraPresenter::exportFisFormat, ".dat", "Ticket format has been exported successfully."},
    };

    // Sets the path the fake save dialog will return, with an empty path standing for a cancelled
    // dialog, and then calls the kind's command on the presenter through its member pointer.
    void disa(const Tur& t, const fs::path& cevap)
    {
        view->kayitYolu = cevap.string();
        (p.get()->*t.komut)();
    }

    // Receives the exported files; the tests count and read them here.
    TempDir hedef;
};

// Each save question records the kind, the offered default name (base name, underscore, the stamp
// from getNormalizedTarihSaat, extension) and the extension filter.
TEST_F(AktarmaExportTest, DefaultNamesCarryTheStampAndACancelledDialogWritesNothing)
{
    baslat();
    EXPECT_EQ(DalmoraPresenter::getNormalizedTarihSaat(), "05_03_2026_07_04");
    for (const Tur& t : TURLER)
        disa(t, {});
    EXPECT_EQ(view->kayitSorulari, (std::vector<std::vector<std::string>>{
                                       {"db", "veritabani_05_03_2026_07_04.dat", ".dat"},
                                       {"cfg", "secenekler_05_03_2026_07_04.ini", ".ini"},
                                       {"fis", "fis_05_03_2026_07_04.dat", ".dat"},
                                   }));
    EXPECT_TRUE(ekran().mesajlar.empty());
    // A cancelled dialog shows no message and creates no file.
    EXPECT_TRUE(fs::is_empty(hedef.path()));
}

// For each kind there are three names: one with no extension, one that already ends with the
// extension, and one ending in .txt. For example, with n = 1 for db, "1uzanti.X" loses ".X" and
// becomes "1uzanti.dat", which is kept as it is, while "2metin.txt" is written as
// "2metin.txt.dat".
TEST_F(AktarmaExportTest, TheExtensionIsAppendedUnlessTheNameEndsWithItAndEachWriteIsTraced)
{
    e2e::TraceCapture iz;
    baslat();
    int n = 0;
    for (const Tur& t : TURLER)
        for (const char* ad : {"adsiz", "uzanti.X", "metin.txt"}) {
            const std::string taban = std::to_string(n++) + ad;
            const fs::path cevap = hedef.path() / (std::string(ad) == "uzanti.X" ? taban.substr(0, taban.size() - 2) + t.ext : taban);
            SCOPED_TRACE(std::string(t.ad) + " " + cevap.string());
            // Clears the recorded messages, so each export is checked on its own.
            ekran() = Ekran{};
            disa(t, cevap);
            // The name that the extension rule should produce, where the file must exist.
            const fs::path son = cevap.string().ends_with(t.ext) ? cevap : fs::path(cevap.string() + t.ext);
            EXPECT_TRUE(fs::is_regular_file(son));
            EXPECT_EQ(ekran().mesajlar, (std::vector<std::pair<std::string, std::string>>{{"info", t.basari}}));
            // Exactly one export trace event carries the final path, so nothing is written twice
            // or under the typed name.
            EXPECT_EQ(iz.events({{"ev", "export"}, {"path", son.string()}}).size(), 1u);
        }
    // Three kinds times three names gives 9 distinct files, kept apart by the counter n.
    EXPECT_EQ(std::distance(fs::directory_iterator(hedef.path()), fs::directory_iterator()), 9);
}

// Typing a name without an extension makes the appended name collide with an existing file. A No
// answer leaves "ONCEKI" and shows no success message; a Yes replaces it.
TEST_F(AktarmaExportTest, AnAppendedNameThatExistsIsReplacedOnlyAfterAYes)
{
    baslat();
    for (const Tur& t : TURLER) {
        SCOPED_TRACE(t.ad);
        const fs::path var = hedef.path() / (std::string(t.ad) + t.ext);
        writeFile(var, "ONCEKI");
        ekran() = Ekran{};
        ekran().cevaplar.push_back(false);
        disa(t, hedef.path() / t.ad);
        EXPECT_EQ(mesajlar("yesno"), std::vector<std::string>{var.string() + " already exists.\nDo you want to replace it?"});
        EXPECT_TRUE(mesajlar("info").empty());
        EXPECT_EQ(readFile(var), "ONCEKI");
        ekran() = Ekran{};
        ekran().cevaplar.push_back(true);
        disa(t, hedef.path() / t.ad);
        EXPECT_EQ(mesajlar("info"), std::vector<std::string>{t.basari});
        EXPECT_NE(readFile(var), "ONCEKI");
    }
}

// The page values are exported as edited, not as stored: an HTML printer and a toggled continuous
// search. The existing [baska] section of the target survives the write.
TEST_F(AktarmaExportTest, OptionsCarryThePagesAndKeepAnExistingFilesForeignSections)
{
    baslat();
    const fs::path dosya = hedef.path() / "var.ini";
    writeFile(dosya, "[baska]\nanahtar = kalsin\n");
    view->fisYazici = YAZICI_HTML;  // not saved
    view->surekli = !view->surekli;
    disa(TURLER[1], dosya);
    ZozereConfig cfg(dosya);
    ASSERT_TRUE(cfg.ok());
    EXPECT_EQ(cfg.get("baska", "anahtar"), "kalsin");
    EXPECT_EQ(cfg.get("genel", "dil"), "en");
    EXPECT_NE(dynamic_cast<HTMLPrinter*>(YaziciSecenekleri::cfgDenGetir(cfg)->fisYazicisi().get()), nullptr);
    // The indicator setting written equals the toggled page value.
    EXPECT_EQ(IndikatorSecenekleri::cfgDenGetir(cfg)->surekliAra(), view->surekli);
    // Nothing was saved into the installation.
    EXPECT_EQ(dynamic_cast<HTMLPrinter*>(
                  YaziciSecenekleri::cfgDenGetir(ZozereConfig(ZozereConfig::PATH()))->fisYazicisi().get()),
              nullptr);
}

// The entry and exit formats come from the page. Exporting does not store them, so the presenter
// still reports a change.
TEST_F(AktarmaExportTest, TicketFormatExportWritesThePagesTextsOrSaysItCouldNot)
{
    baslat();
    view->giris = "%(START)sDISARI GIRIS";
    const fs::path dosya = hedef.path() / "fis.dat";
    disa(TURLER[2], dosya);
    FisFormat okunan = FisFormat::dosyadanGetir(dosya);
    EXPECT_EQ(okunan.girisTartiFisiFormati, "%(START)sDISARI GIRIS");
    EXPECT_EQ(okunan.cikisTartiFisiFormati, view->cikis);
    EXPECT_TRUE(p->degistimi());  // the working copy still differs from what is stored

    // A regular file named "dosya" cannot be a directory, so writing "dosya/alt.dat" fails and
    // yields exactly one error.
    writeFile(hedef.path() / "dosya", "x");
    ekran() = Ekran{};
    disa(TURLER[2], hedef.path() / "dosya" / "alt.dat");
    EXPECT_EQ(ekran().hatalar(), std::vector<std::string>{"Could not export ticket format file."});
}

// cevap nullopt stands for Cancel, kayitli is the stored next ticket number afterwards, and
// kopyada is the expected number in the copy, or nullptr for no copy.
TEST_F(AktarmaExportTest, PendingDatabaseChangesAreOfferedASaveFirst)
{
    struct Durum {
        const char* ad;
        bool veritabaniDegisti;
        std::optional<bool> cevap;
        bool yazildi;
        const char* kayitli;  // stored next ticket number afterwards
        const char* kopyada;
    };
    // Cancel writes nothing. No copies the stored 7 and Yes stores 42 first and copies it. A
    // printer-only change asks nothing, since only database changes lead to the question.
    const Durum durumlar[] = {
        {"Cancel", true, std::nullopt, false, "7", nullptr},
        {"No", true, false, true, "7", "7"},
        {"Yes", true, true, true, "42", "42"},
        {"printer only", false, std::nullopt, true, "7", "7"},
    };
    int n = 0;
    for (const Durum& c : durumlar) {
        SCOPED_TRACE(c.ad);
        // Resetting the presenter and the database per case lets each start from a stored next
        // ticket number of 7.
        p.reset();
        sifirla();
        sqlCalistir("UPDATE database_bilgi SET siradaki_fis_no = 7");
        baslat();
        if (c.veritabaniDegisti)
            view->fisno = 42;
        // Every case also changes the printer, so the printer-only case shows that a non-database
        // change alone leads to no question.
        view->fisYazici = YAZICI_SISTEM_ESCP;
        ekran() = Ekran{};
        ekran().cevaplar.push_back(c.cevap);
        const fs::path dosya = hedef.path() / ("kopya" + std::to_string(n++) + ".dat");
        disa(TURLER[0], dosya);
        EXPECT_EQ(mesajlar("yesnocancel"),
                  c.veritabaniDegisti ? std::vector<std::string>{"Do you want to save changes before exporting database?"}
                                      : std::vector<std::string>{});
        EXPECT_EQ(fs::exists(dosya), c.yazildi);
        EXPECT_EQ(sql("SELECT siradaki_fis_no FROM database_bilgi"), c.kayitli);
        if (c.kopyada) {
            EXPECT_EQ(rawScalar(dosya, "SELECT siradaki_fis_no FROM database_bilgi"), c.kopyada);
        }
    }
}

// A second connection keeps inserting plates, waiting up to 5 s on a locked file and pausing 1 ms
// between inserts, while the database is exported. The copy must still be a consistent database
// with plate rows.
TEST_F(AktarmaExportTest, TheCopyWhileAnotherConnectionWritesPassesTheIntegrityCheck)
{
    baslat();
    std::atomic<bool> dur{false};
    std::atomic<int> yazilan{0};
    std::thread yazar([&] {
        sqlite3* h = nullptr;
        if (sqlite3_open(Database::PATH().c_str(), &h) != SQLITE_OK)
            return;
        sqlite3_busy_timeout(h, 5000);
        for (int i = 0; !dur && i < 100000; ++i) {
            const std::string q = "INSERT INTO plaka (ad) VALUES ('34 YZ " + std::to_string(1000 + i) + "')";
            if (sqlite3_exec(h, q.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK)
                ++yazilan;
            // A weighing station writes often, but not without a pause.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        sqlite3_close(h);
    });
    // Waiting for 20 committed inserts makes the export overlap live writes.
    while (yazilan < 20)
        std::this_thread::yield();
    const fs::path dosya = hedef.path() / "canli.dat";
    disa(TURLER[0], dosya);
    // The writer stops before the checks, so its connection is closed when the copy is read.
    dur = true;
    yazar.join();
    EXPECT_TRUE(ekran().hatalar().empty()) << ekran().son();
    // sqlite's integrity_check returns the single text "ok" for a sound file.
    EXPECT_EQ(rawScalar(dosya, "PRAGMA integrity_check"), "ok");
    EXPECT_GT(std::stoi(rawScalar(dosya, "SELECT COUNT(*) FROM plaka")), 0);
}

// Three names reach the live database: its own path, a symlink in the target directory, and a path
// that goes up with ".." and back into the same directory. Each is refused with the path as typed,
// and the live file's bytes stay the same.
TEST_F(AktarmaExportTest, AnExportOntoTheLiveDatabaseIsRefusedUnderEveryName)
{
    baslat();
    const fs::path canli = Database::PATH();
    const std::string bytes = readFile(canli);
    const fs::path bag = hedef.path() / "bag.dat";
    fs::create_symlink(canli, bag);
    const fs::path baskaYazim = canli.parent_path() / ".." / canli.parent_path().filename() / canli.filename();
    for (const fs::path& yol : {canli, bag, baskaYazim}) {
        SCOPED_TRACE(yol.string());
        ekran() = Ekran{};
        disa(TURLER[0], yol);
        EXPECT_EQ(ekran().hatalar(),
                  std::vector<std::string>{yol.string() + " is one of the program's own files. Please choose another file."});
        EXPECT_TRUE(mesajlar("info").empty());
        ASSERT_TRUE(fs::is_regular_file(canli));
        EXPECT_EQ(readFile(canli), bytes);
    }
    // The refusal left the symlink in place instead of replacing it with a file.
    EXPECT_TRUE(fs::is_symlink(bag));
}

// Every kind is refused onto every installation file, not only its own, so the ticket format
// export cannot land on the database either.
TEST_F(AktarmaExportTest, OptionsAndTicketFormatExportsOntoTheInstallationsFilesAreRefusedUnderEveryName)
{
    baslat();
    view->fisYazici = YAZICI_HTML;  // unsaved page values that must not reach the installation
    view->giris = "%(START)sKAYDEDILMEDI";
    const std::vector<fs::path> kurulum = {ZozereConfig::PATH(), FisFormat::PATH(), Database::PATH()};
    std::vector<std::string> once;
    for (const fs::path& k : kurulum)
        once.push_back(readFile(k));
    const fs::path bag = hedef.path() / "bag.ini";
    fs::create_symlink(ZozereConfig::PATH(), bag);
    const fs::path veri = ZozereConfig::PATH().parent_path();
    // Reaches secenekler.ini through "..", the directory's name and ".".
    const fs::path baskaYazim = veri / ".." / veri.filename() / "." / "secenekler.ini";
    // The ticket format file's path relative to the working directory.
    const fs::path goreli = fs::relative(FisFormat::PATH());
    struct Durum {
        std::size_t tur;
        fs::path yol;
    };
    for (const Durum& d : std::vector<Durum>{
             {1, ZozereConfig::PATH()},
             {1, bag},
             {1, baskaYazim},
             {1, veri / "secenekler"},  // the extension is appended first
             {2, FisFormat::PATH()},
             {2, goreli},
             {2, veri / "fis"},
             {2, veri / "veritabani.dat"},
             {0, veri / "." / "fis.dat"},
         }) {
        SCOPED_TRACE(std::string(TURLER[d.tur].ad) + " " + d.yol.string());
        ekran() = Ekran{};
        disa(TURLER[d.tur], d.yol);
        // The error names the path after the extension rule, e.g. veri/fis becomes veri/fis.dat.
        std::string yazilan = d.yol.string();
        if (!yazilan.ends_with(TURLER[d.tur].ext))
            yazilan += TURLER[d.tur].ext;
        EXPECT_EQ(ekran().hatalar(),
                  std::vector<std::string>{yazilan + " is one of the program's own files. Please choose another file."});
        EXPECT_TRUE(mesajlar("info").empty());
        EXPECT_TRUE(mesajlar("yesno").empty());
        // None of the three installation files changed, whichever kind was refused.
        for (std::size_t i = 0; i < kurulum.size(); ++i)
            EXPECT_EQ(readFile(kurulum[i]), once[i]) << kurulum[i];
    }
    EXPECT_TRUE(fs::is_symlink(bag));
    // A file of the same name elsewhere is exported as usual.
    ekran() = Ekran{};
    // The same file name in another directory is not an installation file, so the export goes
    // through.
    disa(TURLER[1], hedef.path() / "secenekler.ini");
    EXPECT_TRUE(ekran().hatalar().empty()) << ekran().son();
}

// The copies keep the installation files' modes (the database copy holds the
// password digests); an export onto an existing file of its own keeps nothing
// more open than its source.
TEST_F(AktarmaExportTest, ExportsTakeTheModeOfTheirSource)
{
    // The mode is checked against both a strict and a loose umask. With umask 0, for example, a
    // newly created file could get 0666, yet the copy must be 0600 like its source.
    baslat();
    struct Durum {
        mode_t kaynak;
        mode_t umask;
    };
    int n = 0;
    for (Durum d : {Durum{0600, 077}, Durum{0640, 022}, Durum{0600, 0}}) {
        SCOPED_TRACE(::testing::Message() << std::oct << d.kaynak << " " << d.umask);
        for (const fs::path& k : {Database::PATH(), ZozereConfig::PATH(), FisFormat::PATH()})
            ::chmod(k.c_str(), d.kaynak);
        // The previous umask is kept and restored after each case, so later cases and tests are
        // unaffected.
        const mode_t eski = ::umask(d.umask);
        for (const Tur& t : TURLER) {
            // The counter gives every export a new file name, so no case writes onto an earlier
            // case's file.
            const fs::path dosya = hedef.path() / (std::string(t.ad) + std::to_string(n++) + t.ext);
            ekran() = Ekran{};
            disa(t, dosya);
            EXPECT_TRUE(ekran().hatalar().empty()) << t.ad << ": " << ekran().son();
            struct stat st {};
            ASSERT_EQ(::stat(dosya.c_str(), &st), 0) << t.ad;
            // Only the permission bits are compared; the file-type bits are masked out.
            EXPECT_EQ(st.st_mode & 0777, d.kaynak) << t.ad;
        }
        ::umask(eski);
    }
}

}  // namespace
}  // namespace zozere::test
