// The real administration program under Xvfb: login, a header change saved with
// Ctrl-S, and Exit with and without changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>

#include "dalmora/kurulum.h"
#include "e2e/harness.h"
#include "e2e/katalogsuz.h"
#include "model/database_fixture.h"
#include "testenv.h"

namespace zozere::test {
namespace {

using namespace zozere::e2e;

constexpr const char* PENCERE = "FEXA Truck Scale Admin";

class DalmoraProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* s = std::getenv("ZOZERE_DIR");
        saved = s ? s : "";
        useInstallationRoot(root.path());
        dalmoraKurulumu();
        useInstallationRoot(saved);
    }

    std::unique_ptr<Session> baslat()
    {
        auto s = std::make_unique<Session>(programPath("Dalmora"), SessionOptions{.root = root.path(), .args = {"-l", "en"}});
        s->trace().waitFor({{"ev", "window"}, {"title", "Admin Login"}, {"shown", "true"}});
        s->waitForFocus("Admin Login");
        return s;
    }

    void girisYap(Session& s)
    {
        keys::type(YONETICI_SIFRESI);
        keys::send({"Return"});
        s.trace().waitFor({{"ev", "window"}, {"title", PENCERE}, {"shown", "true"}});
        s.trace().waitFor({{"ev", "ready"}});
        s.waitForFocus(PENCERE);
    }

    // From the tree (on Database) to the Header page's first line, whose text is replaced.
    void basligiDegistir(Session& s, const std::string& metin)
    {
        keys::send({"Down", "Down"});
        s.trace().waitFor({{"ev", "page"}, {"index", "2"}, {"title", "Header"}});
        keys::send({"Tab", "ctrl+a"});
        keys::type(metin);
    }

    // Tab from the focused control until `control` of `window` has the focus
    // (with `alan` "kind", the first control of that kind).
    void tablaGit(Session& s, const std::string& window, const std::string& control, const char* alan = "control")
    {
        for (int i = 0; i < 12; ++i) {
            const Mark m = s.trace().mark();
            keys::send({"Tab"});
            const Event e = s.trace().waitFor({{"ev", "focus"}, {"window", window}}, m);
            if (e.str(alan) == control)
                return;
        }
        FAIL() << "no focus on " << control << "\n" << s.trace().dump();
    }

    // Presses the focused button, answers its message box with `cevap` and
    // returns the first focus event after the answer.
    Event kutudanSonra(Session& s, const char* tur, const std::string& metin, const std::string& cevap,
                       const std::string& window)
    {
        keys::send({"space"});
        const Event e = s.trace().waitFor({{"ev", "dialog"}, {"kind", tur}});
        EXPECT_EQ(e.str("text"), metin);
        s.trace().waitFor({{"ev", "focus"}, {"window", tur == std::string("error") ? "Error" : "?"}});
        const Mark m = s.trace().mark();
        keys::send({cevap});
        s.trace().waitFor({{"ev", "answer"}}, m);
        return s.trace().waitFor({{"ev", "focus"}, {"window", window}}, m);
    }

    std::string ilkSatir() const
    {
        return rawScalar(root.path() / "data" / "veritabani.dat", "SELECT text FROM fis_baslik ORDER BY id LIMIT 1");
    }

    TempDir root;
    std::string saved;
};

TEST_F(DalmoraProgram, WrongThenRightPasswordThenSaveAndExit)
{
    auto s = baslat();
    keys::type("yanlis");
    keys::send({"Return"});
    Event e = s->trace().waitFor({{"ev", "dialog"}, {"kind", "error"}});
    EXPECT_EQ(e.str("text"), "Wrong password.");
    keys::send({"Return"});
    s->trace().waitFor({{"ev", "answer"}, {"value", "ok"}});
    s->waitForFocus("Admin Login");
    keys::send({"ctrl+a"});
    girisYap(*s);

    basligiDegistir(*s, "YENI KANTAR");
    keys::send({"ctrl+s"});
    // Saved: Exit asks nothing, and the line is stored.
    keys::send({"ctrl+q"});
    EXPECT_EQ(s->waitExit(), 0);
    EXPECT_TRUE(s->trace().all({{"ev", "dialog"}, {"kind", "yesnocancel"}}).empty());
    EXPECT_EQ(ilkSatir(), "YENI KANTAR");
}

TEST_F(DalmoraProgram, ExitWithChangesAsksAndNoSavesNothing)
{
    auto s = baslat();
    girisYap(*s);
    basligiDegistir(*s, "KAYDEDILMEZ");
    keys::send({"ctrl+q"});
    Event e = s->trace().waitFor({{"ev", "dialog"}, {"kind", "yesnocancel"}});
    EXPECT_EQ(e.str("text"), "Do you want to save the changes?");
    keys::send({"Escape"});
    s->trace().waitFor({{"ev", "answer"}, {"value", "cancel"}});
    s->waitForFocus(PENCERE);
    keys::send({"ctrl+q"});
    s->trace().waitFor({{"ev", "dialog"}, {"kind", "yesnocancel"}});
    keys::send({"alt+n"});
    s->trace().waitFor({{"ev", "answer"}, {"value", "no"}});
    EXPECT_EQ(s->waitExit(), 0);
    EXPECT_EQ(ilkSatir(), "ACME KANTAR");
}

TEST_F(DalmoraProgram, UnchangedExitAsksNothingAndTheManualKeyReportsAMissingManual)
{
    auto s = baslat();
    girisYap(*s);
    keys::send({"F12"});
    Event e = s->trace().waitFor({{"ev", "dialog"}, {"kind", "error"}});
    EXPECT_EQ(e.str("text"), "Setup manual not found.");
    keys::send({"Return"});
    s->trace().waitFor({{"ev", "answer"}, {"value", "ok"}});
    s->waitForFocus(PENCERE);
    keys::send({"ctrl+q"});
    EXPECT_EQ(s->waitExit(), 0);
    EXPECT_TRUE(s->trace().all({{"ev", "dialog"}, {"kind", "yesnocancel"}}).empty());
}

// After a message box the keyboard is back on the control that had it, in the
// main window (Operators page) and in a dialog over it (Edit Codes), so the
// next key acts there and not in the page tree.
TEST_F(DalmoraProgram, AfterAMessageBoxTheFocusReturnsToTheControlThatHadIt)
{
    auto s = baslat();
    girisYap(*s);
    // Edit Codes on the Database page: "Delete All" asks first; No leaves the focus on it.
    tablaGit(*s, PENCERE, "Edit Codes...");
    keys::send({"space"});
    s->trace().waitFor({{"ev", "window"}, {"title", "Edit Codes"}, {"shown", "true"}});
    s->waitForFocus("Edit Codes");
    tablaGit(*s, "Edit Codes", "Delete All");
    Event f = kutudanSonra(*s, "yesno",
                           "WARNING!!!\nCode will be erased completely from all records.\nAre you sure you want to "
                           "delete codes?",
                           "alt+n", "Edit Codes");
    EXPECT_EQ(f.str("control"), "Delete All") << s->trace().dump();
    keys::send({"Escape"});
    s->trace().waitFor({{"ev", "window"}, {"title", "Edit Codes"}, {"shown", "false"}});
    s->waitForFocus(PENCERE);

    // The Operators page's buttons with no operator selected.
    tablaGit(*s, PENCERE, "tree", "kind");
    keys::send({"Down"});
    s->trace().waitFor({{"ev", "page"}, {"index", "1"}, {"title", "Operators"}});
    for (const char* dugme : {"Remove", "Change Password...", "Edit..."}) {
        SCOPED_TRACE(dugme);
        tablaGit(*s, PENCERE, dugme);
        f = kutudanSonra(*s, "error", "Please select an operator.", "Return", PENCERE);
        EXPECT_EQ(f.str("control"), dugme) << s->trace().dump();
        EXPECT_EQ(f.str("kind"), "button");
    }
    // The keys go on from there, not in the tree: no other page is shown.
    const Mark m = s->trace().mark();
    keys::send({"shift+Tab"});
    EXPECT_EQ(s->trace().waitFor({{"ev", "focus"}, {"window", PENCERE}}, m).str("control"), "Change Password...");
    keys::send({"Down"});
    keys::send({"ctrl+q"});
    EXPECT_EQ(s->waitExit(), 0);
    EXPECT_TRUE(s->trace().all({{"ev", "page"}, {"index", "2"}}).empty()) << s->trace().dump();
}

TEST_F(DalmoraProgram, CancelledLoginEndsTheProgram)
{
    auto s = baslat();
    keys::send({"Escape"});
    EXPECT_EQ(s->waitExit(), 0);
    EXPECT_TRUE(s->trace().all({{"ev", "window"}, {"title", PENCERE}}).empty());
}

// Another station holding the database: its write transaction leaves the file
// readable, so the administrator logs in; an exclusive lock past the busy wait
// is reported as busy and never opens the setup wizard over a healthy installation.
TEST_F(DalmoraProgram, StartsWhileAnotherProgramWrites)
{
    DosyaKilidi yazan(root.path() / "data/veritabani.dat", DosyaKilidi::YazmaIslemi);
    auto s = baslat();
    girisYap(*s);
    keys::send({"ctrl+q"});
    EXPECT_EQ(s->waitExit(), 0);
    EXPECT_TRUE(s->trace().all({{"ev", "dialog"}}).empty());
}

TEST_F(DalmoraProgram, ADatabaseLockedPastTheBusyWaitIsReportedBusyNotSetUpAgain)
{
    const std::string once = readFile(root.path() / "data/veritabani.dat");
    {
        DosyaKilidi ozel(root.path() / "data/veritabani.dat", DosyaKilidi::OzelKilit);
        Session s(programPath("Dalmora"), {.root = root.path(), .args = {"-l", "en"}});
        const Event e = s.trace().waitFor({{"ev", "dialog"}, {"kind", "error"}}, 20s);
        EXPECT_EQ(e.str("text"), "The database is being used by another program. Please try again later.");
        s.waitForFocus("Error");
        keys::send({"Return"});
        EXPECT_EQ(s.waitExit(), 1);
        EXPECT_EQ(s.trace().all({{"ev", "window"}, {"shown", "true"}}).size(), 1u) << s.trace().dump();
        EXPECT_TRUE(s.trace().all({{"ev", "page"}}).empty());
    }
    EXPECT_EQ(readFile(root.path() / "data/veritabani.dat"), once);
}

TEST_F(DalmoraProgram, WithoutTheLastResortCatalogueItSaysItCannotStart)
{
    e2e::katalogsuzBaslamaz(programPath("Dalmora"), root.path());
}

}  // namespace
}  // namespace zozere::test
