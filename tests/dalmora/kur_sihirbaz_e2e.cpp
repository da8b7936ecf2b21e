// The real administration program under Xvfb: the setup wizard of an empty
// installation with a simulated indicator, driven from the keyboard, and the
// wizard again with -s on the installation it made.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "e2e/harness.h"
#include "indicator_sim.h"
#include "model/database.h"
#include "model/indikator_fexa.h"
#include "model/secenekler.h"
#include "model/util.h"
#include "model/zozereapp.h"
#include "support/testenv.h"

namespace zozere::test {
namespace {

namespace fs = std::filesystem;
using namespace zozere::e2e;

// Runs the Dalmora program as a child process through the e2e Session harness and drives it only
// with synthetic key presses, synchronising on page, window, dialog, answer and ready events from
// its trace. The first test sets up a new installation against a simulated R310 mapped to
// /dev/ttyS0. It then reruns the wizard with -s and checks that the files are unchanged byte for
// byte. The second test imports another installation built by digerKurulum, and the third cancels.
// sorgu reads results back from the SQLite file once a program has exited. BASLIK is the English
// wizard title the window events carry.
const std::string BASLIK = "FEXA Truck Scale Setup Wizard";

std::string sorgu(const fs::path& db, const std::string& sql)
{
    sqlite3* h = nullptr;
    std::string out = "<none>";
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            out = t ? reinterpret_cast<const char*>(t) : "NULL";
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return out;
}

// Blocks until the trace reports the wizard entering page index, and returns that event for
// further checks.
Event sayfa(Session& s, int index) { return s.trace().waitFor({{"ev", "page"}, {"index", std::to_string(index)}}); }

TEST(KurSihirbazi, NewSetupFromTheKeyboardThenSetupAgainWithLogin)
{
    TempDir root;
    sim::Simulator r310(sim::Aile::R310);
    {
        Session s(programPath("Dalmora"), {.root = root.path(), .args = {"-l", "en"},
                                           .ports = {{"/dev/ttyS0", r310.path()}}});
        // The wizard's window and its first page, in no promised order.
        const auto acilis = s.trace().waitForAll({{{"ev", "window"}, {"title", BASLIK}, {"shown", "true"}},
                                                  {{"ev", "page"}, {"index", "0"}}});
        // Index 1 is taken as the event matching the second pattern, page 0, whose title field
        // carries the welcome text.
        EXPECT_EQ(acilis[1].str("title"),
                  "Welcome to the FEXA Truck Scale Setup Wizard. This wizard will guide you through setup.");
        // Keys go to whichever window has focus, so each burst of keys first waits for the wizard
        // to hold it.
        s.waitForFocus(BASLIK);
        keys::send({"Return"});
        sayfa(s, 1);
        // The mark limits the next wait to events after this point, so an earlier page or dialog
        // event cannot satisfy it.
        const Mark arama = s.trace().mark();
        keys::send({"Return"});
        // Page 2 starts the search behind its waiting dialog.
        s.trace().waitForAll({{{"ev", "page"}, {"index", "2"}},
                              {{"ev", "dialog"}, {"kind", "waiting"}, {"text", "Searching indicators. Please wait..."}}},
                             arama);
        // A window being hidden marks the end of the search behind the waiting dialog; the
        // simulator is given up to 60 seconds.
        s.trace().waitFor({{"ev", "window"}, {"shown", "false"}}, 60s);
        s.waitForFocus(BASLIK);
        // The list has the keyboard: the first row, then Next.
        keys::send({"Down", "space"});
        keys::send({"alt+n"});
        // Accepting either a page or a dialog event lets a refusal shown as an error dialog fail
        // the test at once with its line, instead of timing out.
        Event e = s.trace().waitFor(
            [](const Event& ev) { return ev.ev() == "page" || ev.ev() == "dialog"; }, "page 3 or an error");
        ASSERT_EQ(e.ev(), "page") << e.line();
        ASSERT_EQ(e.str("index"), "3") << e.line();
        // Page 3 takes the password and its repetition; Tab moves between the two fields.
        keys::type("gizli");
        keys::send({"Tab"});
        keys::type("gizli");
        keys::send({"Return"});
        sayfa(s, 4);
        keys::send({"Return"});
        sayfa(s, 5);
        // alt+f presses Finish on page 5.
        keys::send({"alt+f"});
        s.trace().waitFor({{"ev", "window"}, {"title", BASLIK}, {"shown", "false"}});
        // No login after a new password: the main window comes next.
        s.trace().waitFor({{"ev", "ready"}}, 30s);
        // No Admin Login window may appear anywhere in this session's trace.
        EXPECT_TRUE(s.trace().all({{"ev", "window"}, {"title", "Admin Login"}}).empty());
        keys::send({"ctrl+q"});
        EXPECT_EQ(s.waitExit(), 0);
        // The typed password must not appear in any trace line.
        for (const Event& ev : s.trace().all({}))
            EXPECT_EQ(ev.line().find("gizli"), std::string::npos) << ev.line();
    }
    // The first session has exited by now. Expected: next ticket number 1, five code fields, R310
    // in the options file, and a fis.dat.
    const fs::path db = root.path() / "data/veritabani.dat";
    EXPECT_EQ(sorgu(db, "SELECT siradaki_fis_no FROM database_bilgi"), "1");
    EXPECT_EQ(sorgu(db, "SELECT COUNT(*) FROM kod_alan"), "5");
    EXPECT_NE(readFile(root.path() / "data/secenekler.ini").find("R310"), std::string::npos);
    ASSERT_TRUE(fs::exists(root.path() / "data/fis.dat"));
    // Byte copies of the database and fis.dat, compared after the second run.
    const std::string dbOnce = readFile(db);
    const std::string fisOnce = readFile(root.path() / "data/fis.dat");

    {
        // -s opens the wizard again on the existing installation, with the simulator still
        // attached.
        Session s(programPath("Dalmora"), {.root = root.path(), .args = {"-s", "-l", "en"},
                                           .ports = {{"/dev/ttyS0", r310.path()}}});
        // A valid installation asks for the administrator first.
        s.trace().waitFor({{"ev", "window"}, {"title", "Admin Login"}, {"shown", "true"}}, 30s);
        s.waitForFocus("Admin Login");
        keys::type("gizli");
        keys::send({"Return"});
        s.trace().waitFor({{"ev", "window"}, {"title", BASLIK}, {"shown", "true"}});
        s.waitForFocus(BASLIK);
        keys::send({"Return"});
        // On an existing installation, Next leads from page 0 to page 6 and then to page 5,
        // skipping the new-setup pages.
        sayfa(s, 6);
        keys::send({"Return"});
        sayfa(s, 5);
        keys::send({"alt+f"});
        s.trace().waitFor({{"ev", "ready"}}, 30s);
        keys::send({"ctrl+q"});
        EXPECT_EQ(s.waitExit(), 0);
    }
    // Going through the second wizard without changes must leave both files exactly as they were.
    EXPECT_EQ(readFile(db), dbOnce);
    EXPECT_EQ(readFile(root.path() / "data/fis.dat"), fisOnce);
}

// Another installation's database (one plate, operator, code field and code)
// and options file (one R310), for the import route.
void digerKurulum(const fs::path& db, const fs::path& cfgYolu)
{
    // The session and transaction are scoped to the inner block, so the commit is done and the
    // session ended before the options file is written.
    SQLiteDatabase d(db);
    d.create();
    {
        DatabaseOturumu o(d);
        DatabaseIslemi i(d);
        // The source's next ticket number is 9, which the import test expects to find in the new
        // database.
        d.insert_DatabaseBilgi(DatabaseBilgi(util::u_checksum("kaynak"), DateTime::parse("2021-01-02 03:04:05"), 9,
                                             ZozereApp::VERSION, Agirlik::fromString("1 kg")));
        d.insert_KodAlan(KodAlan(std::nullopt, "Firma"));
        d.insert_Kod(Kod(KodAlan(1, "Firma"), std::string("ACME")));
        d.insert_KOperator(KOperator(std::string("VELI"), util::u_checksum("v"), false, false));
        d.insert_Plaka(Plaka("34 ABC 12"));
        d.insert_FisBaslik(FisBaslik::getDefaultFisBaslik());
        d.insert_TartiKacirmaKontrol(TartiKacirmaKontrol());
        i.commit();
    }
    ZozereConfig cfg(cfgYolu);
    // The options hold a single FEXAR310Indikator plus default printer options, written to cfgYolu
    // by kaydet.
    IndikatorSecenekleri({std::make_shared<FEXAR310Indikator>()}).cfgYeKaydet(cfg);
    YaziciSecenekleri().cfgYeKaydet(cfg);
    cfg.kaydet();
}

TEST(KurSihirbazi, MergeRouteRunsBehindThePleaseWaitDialog)
{
    TempDir root;
    TempDir disari;
    const fs::path kaynak = disari.path() / "kaynak.dat";
    const fs::path cfg = disari.path() / "kaynak.ini";
    digerKurulum(kaynak, cfg);
    // No serial port is mapped; the import route never reaches the search page.
    Session s(programPath("Dalmora"), {.root = root.path(), .args = {"-l", "en"}});
    s.trace().waitFor({{"ev", "window"}, {"title", BASLIK}, {"shown", "true"}});
    sayfa(s, 0);
    s.waitForFocus(BASLIK);
    keys::send({"Return"});
    sayfa(s, 1);
    // alt+i picks the import choice on page 1 before Return moves on.
    keys::send({"alt+i", "Return"});
    sayfa(s, 7);
    keys::send({"Return"});
    sayfa(s, 8);
    // Without the weighings the chosen parts are merged into a new database.
    keys::type(kaynak.string());
    keys::send({"alt+w", "Return"});
    sayfa(s, 9);
    keys::send({"Return"});
    sayfa(s, 10);
    // Page 10 takes the options file path, and Return starts the import behind its waiting dialog.
    keys::type(cfg.string());
    keys::send({"Return"});
    s.trace().waitFor({{"ev", "dialog"}, {"kind", "waiting"}, {"text", "Importing information. Please wait..."}});
    sayfa(s, 5);
    keys::send({"alt+f"});
    s.trace().waitFor({{"ev", "window"}, {"title", BASLIK}, {"shown", "false"}});
    // The imported administrator password asks for the login.
    s.trace().waitFor({{"ev", "window"}, {"title", "Admin Login"}, {"shown", "true"}}, 30s);
    s.waitForFocus("Admin Login");
    // Escape dismisses the login and the program ends; its exit code is not checked here.
    keys::send({"Escape"});
    s.waitExit();
    const fs::path db = root.path() / "data/veritabani.dat";
    // The source's plate, operator and next ticket number must all be in the new database.
    EXPECT_EQ(sorgu(db, "SELECT group_concat(ad) FROM plaka"), "34 ABC 12");
    EXPECT_EQ(sorgu(db, "SELECT group_concat(ad) FROM koperator"), "VELI");
    EXPECT_EQ(sorgu(db, "SELECT siradaki_fis_no FROM database_bilgi"), "9");
}

TEST(KurSihirbazi, CancelAsksAndEndsTheProgram)
{
    TempDir root;
    Session s(programPath("Dalmora"), {.root = root.path(), .args = {"-l", "en"}});
    s.trace().waitFor({{"ev", "window"}, {"title", BASLIK}, {"shown", "true"}});
    s.waitForFocus(BASLIK);
    // Escape on the wizard asks for confirmation, and alt+y answers Yes.
    keys::send({"Escape"});
    s.trace().waitFor({{"ev", "dialog"}, {"kind", "yesno"}, {"text", "Are you sure you want to end setup wizard?"}});
    keys::send({"alt+y"});
    s.trace().waitFor({{"ev", "answer"}, {"value", "yes"}});
    // Ending the wizard is no failure of the program.
    EXPECT_EQ(s.waitExit(), 0);
    // Ending setup leaves no database behind.
    EXPECT_FALSE(fs::exists(root.path() / "data/veritabani.dat"));
}

}  // namespace
}  // namespace zozere::test
