// The real administration program under Xvfb: login, a header change saved with
// Ctrl-S, and Exit with and without changes.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <thread>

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
    std::string satir;
    for (int i = 0; i < 100 && (satir = ilkSatir()) != "YENI KANTAR"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(satir, "YENI KANTAR");

    // Saved: Exit asks nothing.
    keys::send({"ctrl+q"});
    EXPECT_EQ(s->waitExit(), 0);
    EXPECT_TRUE(s->trace().all({{"ev", "dialog"}, {"kind", "yesnocancel"}}).empty());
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
