// The real administration program under Xvfb: pages 7 to 13 from the keyboard,
// the three import dialogs and a trial ticket through the print-progress dialog.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/harness.h"
#include "model/database.h"
#include "model/fisformat.h"
#include "model/indikator_leon.h"
#include "model/secenekler.h"
#include "model/util.h"
#include "model/zozereapp.h"
#include "model/database_fixture.h"
#include "testenv.h"

namespace zozere::test {
namespace {

using namespace zozere::e2e;
namespace fs = std::filesystem;

// The main window's title: SetUp waits for it to be shown and focused, keys are sent to it, and
// TearDown waits for it to be hidden.
const std::string ANA = "FEXA Truck Scale Admin";
// Stored as a checksum in the installation's database and typed at the login dialog, so both uses
// must stay the same string.
const char* SIFRE = "gizli";
// Saved as the ticket printer's port in the configuration and mapped to the pseudo-terminal
// through the session's ports option, so the trial ticket's bytes reach `printer`.
const char* YAZICI_PORTU = "/dev/ttyS0";

// Indexed by the page index the trace reports: entry 0 is the first page and entry 13 the last, so
// the tests' 14 steps down the tree stay within the array.
const char* SAYFALAR[] = {"Database", "Operators", "Header", "Administrator Password", "Ticket Number",
                          "Cancel Weighing", "Unsaved Weighings", "Printer", "Indicator", "Indicator Search",
                          "Ticket Format", "1. Weighing Ticket Format", "2. Weighing Ticket Format",
                          "Information Import/Export"};

// A complete installation under `root`, made by the system's creation code.
void kurulumYap(const fs::path& root)
{
    // The previous root is kept so the creation below writes under `root` and the earlier root is
    // restored before returning.
    const char* s = std::getenv("ZOZERE_DIR");
    const std::string eski = s ? s : "";
    useInstallationRoot(root);
    // Singletons are reset so the database and configuration used below belong to the new root.
    Database::resetInstance();
    ZozereConfig::resetInstance();
    // A division is set while the weights below are built, and cleared again at the end.
    util::setTaksimat(Agirlik::fromString("1 kg"));
    {
        // Database, session and transaction live in this block, so they are gone before the
        // configuration is written.
        SQLiteDatabase db(Database::PATH());
        db.create();
        DatabaseOturumu o(db);
        DatabaseIslemi t(db);
        // The third argument is the next ticket number; the import tests expect it to be replaced
        // by the other installation's 321.
        db.insert_DatabaseBilgi(DatabaseBilgi(util::u_checksum(SIFRE), DateTime::parse("2024-01-01 10:00:00"), 7,
                                              ZozereApp::VERSION, Agirlik::fromString("1 kg")));
        db.insert_KodAlan(KodAlan(std::nullopt, "Firma"));
        // The header line that the trial ticket test later looks for in the printer's bytes.
        db.insert_FisBaslik(FisBaslik({Satir("ACME KANTAR", true, false)}));
        db.insert_TartiKacirmaKontrol(TartiKacirmaKontrol());
        db.insert_KOperator(KOperator("ALI", util::u_checksum("a"), false, true));
        t.commit();
    }
    ZozereConfig cfg(ZozereConfig::PATH());
    cfg.set("genel", "dil", "en");
    // The indicator options hold exactly one indicator.
    IndikatorSecenekleri({std::make_shared<LeonIndikator>()}).cfgYeKaydet(cfg);
    YaziciSecenekleri y;
    y.setEpsonPort(std::string(YAZICI_PORTU));
    y.cfgYeKaydet(cfg);
    cfg.kaydet();
    // A default ticket format is written to the installation's file.
    FisFormat().dosyayaKaydet();
    // Reset again so this process keeps nothing of the new installation once the root is restored.
    Database::resetInstance();
    ZozereConfig::resetInstance();
    util::setTaksimat(std::nullopt);
    useInstallationRoot(eski);
}

// Waits for the window to be shown and then focused, so keys sent afterwards reach that window and
// not the one before it.
void goster(Session& s, const std::string& baslik)
{
    s.trace().waitFor({{"ev", "window"}, {"title", baslik}, {"shown", "true"}});
    s.waitForFocus(baslik);
}

class DalmoraSayfaE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        kurulumYap(root.path());
        // The program is started in English on the new installation, with the printer port mapped
        // to the pseudo-terminal.
        s = std::make_unique<Session>(programPath("Dalmora"),
                                      SessionOptions{.root = root.path(),
                                                     .args = {"-l", "en"},
                                                     .ports = {{YAZICI_PORTU, printer.path()}}});
        goster(*s, "Admin Login");
        keys::type(SIFRE);
        // The mark is taken before Return, so only events caused by the login are matched below.
        const Mark giris = s->trace().mark();
        keys::send({"Return"});
        // The window, its first page and the end of the start-up, in no promised order.
        s->trace().waitForAll({{{"ev", "window"}, {"title", ANA}, {"shown", "true"}},
                               {{"ev", "page"}, {"index", "0"}},
                               {{"ev", "ready"}}},
                              giris);
        // Focus is awaited so the tests' first keys go to the main window.
        s->waitForFocus(ANA);
    }
    void TearDown() override
    {
        // Tests that have already waited for the program's exit reset `s`; they are skipped here.
        if (!s)
            return;
        keys::focus(ANA);
        // Ctrl-Q quits; the test then expects the window to be hidden and the exit code to be 0.
        keys::send({"ctrl+q"});
        s->trace().waitFor({{"ev", "window"}, {"title", ANA}, {"shown", "false"}});
        EXPECT_EQ(s->waitExit(), 0);
    }

    // From page 0 down the expanded tree to page `i`.
    void sayfayaGit(int i)
    {
        // Assumes the selection starts on page 0; each Down moves one page, and the wait checks
        // both the index and the title.
        for (int n = 0; n < i; ++n)
            keys::send({"Down"});
        s->trace().waitFor({{"ev", "page"}, {"index", std::to_string(i)}, {"title", SAYFALAR[i]}});
    }

    TempDir root;
    PtyPrinter printer;
    std::unique_ptr<Session> s;
};

TEST_F(DalmoraSayfaE2E, EveryPageFromThePrinterOnIsShownWithItsTitle)
{
    // Starts from page 0, so the i-th Down must report page i.
    for (int i = 1; i < 14; ++i) {
        keys::send({"Down"});
        const Event e = s->trace().waitFor({{"ev", "page"}, {"index", std::to_string(i)}});
        EXPECT_EQ(e.str("title"), SAYFALAR[i]);
    }
}

TEST_F(DalmoraSayfaE2E, TheThreeImportDialogsOpenAndCloseWithTheKeyboard)
{
    sayfayaGit(13);
    const char* basliklar[] = {"Import Information From Another Database", "Import Program Options",
                               "Import Ticket Format"};
    // The first Tab reaches the first import button; each later Tab moves on to the next one, in
    // the order of `basliklar`.
    keys::send({"Tab"});
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(basliklar[i]);
        keys::send({"space"});
        goster(*s, basliklar[i]);
        keys::send({"Escape"});
        s->trace().waitFor({{"ev", "window"}, {"title", basliklar[i]}, {"shown", "false"}});
        keys::send({"Tab"});
    }
    // No error dialog may appear while the three dialogs open and close.
    EXPECT_TRUE(s->trace().all({{"ev", "dialog"}, {"kind", "error"}}).empty());
}

TEST_F(DalmoraSayfaE2E, AnEmptyPathInAnImportDialogKeepsItOpenWithItsMessage)
{
    sayfayaGit(13);
    keys::send({"Tab", "space"});
    goster(*s, "Import Information From Another Database");
    // With the path left empty, the import is refused with a message.
    keys::send({"Return"});  // OK is the default button
    const Event e = s->trace().waitFor({{"ev", "dialog"}, {"kind", "error"}});
    EXPECT_EQ(e.str("text"), "Please select a database file.");
    keys::send({"Return"});
    s->trace().waitFor({{"ev", "answer"}, {"value", "ok"}});
    // After the message is answered, the focus returns to the import dialog, which is still open.
    s->waitForFocus("Import Information From Another Database");
    keys::send({"Escape"});
    s->trace().waitFor({{"ev", "window"}, {"title", "Import Information From Another Database"}, {"shown", "false"}});
}

// Another installation's database with two plates and a next ticket number.
fs::path kaynakYap(const fs::path& yol)
{
    // The division is needed while this database's weights are built; it is cleared again before
    // returning.
    util::setTaksimat(Agirlik::fromString("1 kg"));
    SQLiteDatabase db(yol);
    db.create();
    DatabaseOturumu o(db);
    DatabaseIslemi t(db);
    // Next ticket number 321 and the header "BASKA KANTAR" differ from the installation's own
    // values, so the checks after the import can tell which values were kept.
    db.insert_DatabaseBilgi(DatabaseBilgi(util::u_checksum("baska"), DateTime::parse("2023-01-01 10:00:00"), 321,
                                          ZozereApp::VERSION, Agirlik::fromString("1 kg")));
    db.insert_FisBaslik(FisBaslik({Satir("BASKA KANTAR", false, false)}));
    db.insert_TartiKacirmaKontrol(TartiKacirmaKontrol());
    db.insert_Plaka(Plaka("06 ABC 12"));
    db.insert_Plaka(Plaka("34 XY 99"));
    t.commit();
    util::setTaksimat(std::nullopt);
    return yol;
}

TEST_F(DalmoraSayfaE2E, ADatabaseImportTypedAtTheKeyboardIsStoredBySave)
{
    TempDir baska;
    const fs::path kaynak = kaynakYap(baska.path() / "baska.dat");
    sayfayaGit(13);
    keys::send({"Tab", "space"});
    goster(*s, "Import Information From Another Database");
    keys::type(kaynak.string());  // the path field has the focus
    const Mark tamam = s->trace().mark();
    keys::send({"Return"});
    // The info dialog and the closing of the import dialog come in no promised order; the first
    // pattern is the info dialog, and its text is read from `front()`.
    const Event e = s->trace()
                        .waitForAll({{{"ev", "dialog"}, {"kind", "info"}},
                                     {{"ev", "window"}, {"title", "Import Information From Another Database"},
                                      {"shown", "false"}}},
                                    tamam)
                        .front();
    EXPECT_EQ(e.str("text"), "Information has been imported successfully.");
    s->waitForFocus("Info");
    keys::send({"Return"});
    s->trace().waitFor({{"ev", "answer"}, {"value", "ok"}});
    // Exit asks about the imported changes; Yes saves them.
    s->waitForFocus(ANA);
    keys::send({"ctrl+q"});
    s->trace().waitFor({{"ev", "dialog"}, {"kind", "yesnocancel"}, {"text", "Do you want to save the changes?"}});
    // The question dialog is focused by its title "?", and Alt-Y answers Yes.
    s->waitForFocus("?");
    keys::send({"alt+y"});
    s->trace().waitFor({{"ev", "answer"}, {"value", "yes"}});
    EXPECT_EQ(s->waitExit(), 0);
    // The program has already exited, so `s` is dropped to keep TearDown from quitting it again.
    s.reset();
    // Read straight from the installation's database file once the program has ended.
    const fs::path db = root.path() / "data" / "veritabani.dat";
    const std::string fisNo = rawScalar(db, "SELECT siradaki_fis_no FROM database_bilgi");
    EXPECT_EQ(fisNo, "321");
    EXPECT_EQ(rawScalar(db, "SELECT COUNT(*) FROM plaka WHERE ad IN ('06 ABC 12', '34 XY 99')"), "2");
    EXPECT_EQ(rawScalar(db, "SELECT text FROM fis_baslik"), "BASKA KANTAR");
}

// After the import the keys reach the window where they were: Ctrl-S saves the
// imported information, so that Ctrl-Q then ends the program without a question.
TEST_F(DalmoraSayfaE2E, TheKeyboardWorksOnAfterADatabaseImport)
{
    TempDir baska;
    const fs::path kaynak = kaynakYap(baska.path() / "baska.dat");
    sayfayaGit(13);
    keys::send({"Tab", "space"});
    goster(*s, "Import Information From Another Database");
    keys::type(kaynak.string());
    keys::send({"Return"});
    s->trace().waitFor({{"ev", "dialog"}, {"kind", "info"}, {"text", "Information has been imported successfully."}});
    s->waitForFocus("Info");
    keys::send({"Return"});
    s->trace().waitFor({{"ev", "answer"}, {"value", "ok"}});
    s->waitForFocus(ANA);
    const fs::path db = root.path() / "data" / "veritabani.dat";
    keys::send({"ctrl+s"});
    keys::send({"ctrl+q"});
    s->trace().waitFor({{"ev", "window"}, {"title", ANA}, {"shown", "false"}});
    EXPECT_EQ(s->waitExit(), 0);
    EXPECT_TRUE(s->trace().all({{"ev", "dialog"}, {"kind", "yesnocancel"}}).empty());
    s.reset();
    EXPECT_EQ(rawScalar(db, "SELECT siradaki_fis_no FROM database_bilgi"), "321");
    EXPECT_EQ(rawScalar(db, "SELECT text FROM fis_baslik"), "BASKA KANTAR");
}

TEST_F(DalmoraSayfaE2E, ATrialTicketRunsThroughThePrintProgressDialog)
{
    // Page 11 is the first weighing's ticket format page.
    sayfayaGit(11);
    // The template field, then "&Print Trial Ticket".
    keys::send({"Tab", "Tab", "space"});
    s->trace().waitFor({{"ev", "print"}, {"kind", "trial"}, {"state", "started"}});
    // Printing may take a while, so the end of the print job gets a 30-second wait.
    s->trace().waitFor({{"ev", "print"}, {"kind", "trial"}, {"state", "done"}}, 30s);
    // The ticket carries the trial plate and the installation's header "ACME KANTAR", which was
    // written by kurulumYap.
    EXPECT_TRUE(printer.waitFor([](const std::string& b) { return b.find("TRIAL") != std::string::npos; }));
    EXPECT_NE(printer.bytes().find("ACME KANTAR"), std::string::npos);
    EXPECT_TRUE(s->trace().all({{"ev", "dialog"}, {"kind", "error"}}).empty());
}

}  // namespace
}  // namespace zozere::test
