/*
 * Tests how a manual is shown: `klavuzGoster` looks for `doc/<language>/user_manual.chm` or
 * `setup_manual.chm` under the installation root, hands a found file to the platform shell opener,
 * and reports problems through a message callback. `KlavuzTest` points the installation root at a
 * temporary folder and swaps in an opener that records each path and returns whatever `sonuc`
 * holds, so every test sets up files and a result first and then calls `goster`. `ShellOpenTest`
 * exercises `platform::shellOpen` itself, with `PATH` narrowed to a temporary folder that decides
 * whether an open program exists.
 */
#include "klavuz.h"

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "log.h"
#include "shellopen.h"
#include "testenv.h"
#include "zozereapp.h"

namespace zozere {
namespace {

namespace fs = std::filesystem;
using platform::ShellOpenResult;

class KlavuzTest : public testing::Test {
protected:
    void SetUp() override
    {
        // An unset variable is kept as an empty string, which TearDown hands back to
        // `useInstallationRoot`.
        const char* s = std::getenv("ZOZERE_DIR");
        saved = s ? s : "";
        test::useInstallationRoot(root.path());
        // The previous opener is kept so TearDown can put it back; until a test changes `sonuc`,
        // the default result is returned, and OpensTheManualOfTheCurrentLanguage expects no
        // message with it.
        onceki = platform::setShellOpener([this](const fs::path& p) {
            acilan.push_back(p);
            return sonuc;
        });
    }

    void TearDown() override
    {
        // Restoring the opener, the English language and the old root leaves no fixture state for
        // the next test.
        platform::setShellOpener(onceki);
        test::useLanguage("en");
        test::useInstallationRoot(saved);
    }

    void goster(Klavuz k)
    {
        // Messages are collected in call order, so tests compare the whole list, not just its last
        // entry.
        klavuzGoster(k, [this](const std::string& m) { mesajlar.push_back(m); });
    }

    test::TempDir root;
    std::string saved;
    platform::ShellOpener onceki;
    ShellOpenResult sonuc;
    std::vector<fs::path> acilan;
    std::vector<std::string> mesajlar;
};

TEST_F(KlavuzTest, MissingManualIsReportedWithTheProgramsMessage)
{
    struct Durum {
        Klavuz klavuz;
        const char* mesaj;
    };
    // Run under English, so each expected text is the untranslated message.
    for (const auto& d : {Durum{Klavuz::Kullanici, "User manual not found."},
                          Durum{Klavuz::Kurulum, "Setup manual not found."}}) {
        mesajlar.clear();
        goster(d.klavuz);
        EXPECT_EQ(mesajlar, std::vector<std::string>{d.mesaj});
    }
    // The other program's manual does not count.
    test::writeFile(root / "doc/en/setup_manual.chm", "chm");
    mesajlar.clear();
    goster(Klavuz::Kullanici);
    EXPECT_EQ(mesajlar, std::vector<std::string>{"User manual not found."});
    // No case reached the opener, because a missing file is reported before any open is tried.
    EXPECT_TRUE(acilan.empty());
}

TEST_F(KlavuzTest, OpensTheManualOfTheCurrentLanguage)
{
    test::writeFile(root / "doc/en/user_manual.chm", "chm");
    test::writeFile(root / "doc/tr/setup_manual.chm", "chm");
    goster(Klavuz::Kullanici);
    // The language picks the folder, so the next lookup goes to `doc/tr`.
    test::useLanguage("tr");
    goster(Klavuz::Kurulum);
    EXPECT_TRUE(mesajlar.empty());
    // The paths prove both the folder and the file name follow the manual kind and the current
    // language.
    EXPECT_EQ(acilan, (std::vector<fs::path>{root / "doc/en/user_manual.chm", root / "doc/tr/setup_manual.chm"}));
    // Turkish has no user manual in this installation.
    goster(Klavuz::Kullanici);
    // The message is built through `_` because the language is now Turkish and the report comes
    // out translated.
    EXPECT_EQ(mesajlar, std::vector<std::string>{_("User manual not found.")});
}

TEST_F(KlavuzTest, RefusingShellIsLoggedAndReported)
{
    test::writeFile(root / "doc/en/user_manual.chm", "chm");
    test::TempDir logDir;
    fs::path log = logDir / "klavuz.log";
    // Logging is opened at debug level into a temporary file so the reported error text can be
    // searched for.
    logOpen(log.string(), LogLevel::Debug);
    sonuc = {ShellOpenResult::Durum::Failed, "no association"};
    goster(Klavuz::Kullanici);
    // The log is closed before the file is read back.
    logClose();
    EXPECT_EQ(mesajlar, std::vector<std::string>{"An error occurred while showing manual."});
    // The log line quotes the opener's error text verbatim.
    EXPECT_NE(test::readFile(log).find("Kılavuz hatası : 'no association'"), std::string::npos);

    // No open action on this platform: nothing happens.
    mesajlar.clear();
    // An unavailable result yields no message, but the opener is still called, so `acilan` counts
    // both calls.
    sonuc = {ShellOpenResult::Durum::Unavailable, {}};
    goster(Klavuz::Kullanici);
    EXPECT_TRUE(mesajlar.empty());
    EXPECT_EQ(acilan.size(), 2u);
}

}  // namespace
}  // namespace zozere

namespace zozere {
namespace {

// The desktop opener: its own PATH with a stand-in xdg-open, or none.
class ShellOpenTest : public testing::Test {
protected:
    void SetUp() override
    {
        // PATH is replaced by the temporary folder alone, so only programs written there can be
        // found.
        const char* p = std::getenv("PATH");
        savedPath = p ? p : "";
        setenv("PATH", bin.path().c_str(), 1);
    }
    void TearDown() override { setenv("PATH", savedPath.c_str(), 1); }

    test::TempDir bin;
    std::string savedPath;
};

TEST_F(ShellOpenTest, WithoutAnOpenActionNothingIsStarted)
{
    // With an empty folder on PATH, no open program is found and the result is Unavailable.
    auto r = platform::shellOpen("/tmp/user_manual.chm");
    EXPECT_EQ(r.durum, platform::ShellOpenResult::Durum::Unavailable);
}

TEST_F(ShellOpenTest, HandsThePathOverAsOneArgumentWithoutAShell)
{
    fs::path isaret = bin / "acilan";
    // The script writes the argument count and the first argument to a temporary file and only
    // then renames it, so once the marker exists its content is complete.
    test::writeFile(bin / "xdg-open", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + isaret.string() + ".tmp'\n/bin/mv '" +
                                          isaret.string() + ".tmp' '" + isaret.string() + "'\n");
    // Owner read, write and execute bits make the script runnable.
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    // Spaces, non-ASCII letters, `$(...)`, a semicolon and quotes would split or run commands if a
    // shell saw them; `1|` plus the path verbatim proves a single untouched argument.
    const std::string yol = "/tmp/el kitabı $(touch x); 'a'.chm";
    auto r = platform::shellOpen(yol);
    ASSERT_EQ(r.durum, platform::ShellOpenResult::Durum::Started) << r.error;
    // Not waited for: the stand-in finishes on its own.
    for (int i = 0; i < 500 && !fs::exists(isaret); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(isaret));
    EXPECT_EQ(test::readFile(isaret), "1|" + yol);
}

}  // namespace
}  // namespace zozere
