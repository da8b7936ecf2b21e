/*
 * Tests for the options file (ZozereConfig), command-line parsing, the log file and a timer flag
 * of ZozereApp. Each options test writes INI text into a temporary folder, reads it, changes
 * values and checks the saved text or the failure. The log tests call initLogging with a program
 * path in a temporary folder and read back the log written beside it. The fixture closes the log
 * after each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <regex>
#include <thread>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

#include "log.h"
#include "testenv.h"
#include "translation.h"
#include "util.h"
#include "zozereapp.h"
#include "zozereexception.h"

using namespace zozere;
namespace fs = std::filesystem;

// ---- options file ----

TEST(ZozereConfig, RewritesWithLowerCaseKeysOrderAndCrLf)
{
    test::TempDir dir;
    fs::path file = dir / "secenekler.ini";
    // The input mixes comment lines, a colon delimiter, upper-case keys, padded values and a blank
    // line, so the save below can show how each is normalized.
    test::writeFile(file,
                    "# comment\n[genel]\nDil = tr\nsurum: 1.0.9\n; another\n[Yazici]\nKey2=b\n"
                    "key1 =  a  \n\n[indikator]\nsay = 1\n");
    ZozereConfig cfg(file);
    ASSERT_TRUE(cfg.ok());
    // Key lookup ignores case, so "DIL" finds the key written as "Dil".
    EXPECT_EQ(cfg.get("genel", "DIL"), "tr");
    EXPECT_EQ(cfg.get("Yazici", "key1"), "a");
    EXPECT_FALSE(cfg.has("yazici", "key1"));  // section names keep their case
    EXPECT_EQ(cfg.version()->string(), "1.0.9");
    // The file's version 1.0.9 is below the program's version 1.0.11, so the file counts as old.
    EXPECT_TRUE(cfg.eski());
    cfg.set("yeni", "Anahtar", "deger");
    cfg.set("genel", "dil", "en");
    cfg.kaydet();
    // Saving drops comments and lower-cases keys. It writes "key = value" with CRLF endings and a
    // blank line after each section. Sections and keys keep their order, a new section goes last,
    // and surum is set to the program's version.
    EXPECT_EQ(test::readFile(file),
              "[genel]\r\ndil = en\r\nsurum = 1.0.11\r\n\r\n"
              "[Yazici]\r\nkey2 = b\r\nkey1 = a\r\n\r\n"
              "[indikator]\r\nsay = 1\r\n\r\n"
              "[yeni]\r\nanahtar = deger\r\n\r\n");
    // After the save the stored version is the program's own, so the file is no longer old.
    EXPECT_FALSE(cfg.eski());
    EXPECT_EQ(*cfg.version(), ZozereApp::VERSION);
}

TEST(ZozereConfig, InterpolatesOnReadingAndRefusesLonePercent)
{
    test::TempDir dir;
    fs::path file = dir / "a.ini";
    // "%%" stands for one percent sign and "%(name)s" for another key of the same section. "bad"
    // holds a lone percent and "loop" refers to itself.
    test::writeFile(file, "[s]\nbase = x%%y\nref = <%(base)s>\nbad = 5%\nloop = %(loop)s\n");
    ZozereConfig cfg(file);
    ASSERT_TRUE(cfg.ok());
    EXPECT_EQ(cfg.get("s", "base"), "x%y");
    EXPECT_EQ(cfg.get("s", "ref"), "<x%y>");
    // getRaw returns the stored text without resolving percent signs.
    EXPECT_EQ(cfg.getRaw("s", "base"), "x%%y");
    // A lone percent, a self-reference, a missing key and a missing section all throw IniError on
    // reading.
    EXPECT_THROW(cfg.get("s", "bad"), IniError);
    EXPECT_THROW(cfg.get("s", "loop"), IniError);
    EXPECT_THROW(cfg.get("s", "missing"), IniError);
    EXPECT_THROW(cfg.get("nosection", "x"), IniError);

    // set refuses values that would not read back or would break the line layout: a lone percent,
    // or a line feed or carriage return.
    EXPECT_THROW(cfg.set("s", "k", "50%"), IniError);
    EXPECT_THROW(cfg.set("s", "k", "a\nb"), IniError);
    EXPECT_THROW(cfg.set("s", "k", "a\r[genel]"), IniError);
    EXPECT_NO_THROW(cfg.set("s", "k", "50%%"));
    EXPECT_EQ(cfg.get("s", "k"), "50%");
}

TEST(ZozereConfig, UnreadableOrMalformedFilesAreNotOk)
{
    test::TempDir dir;
    struct Case { const char* name; const char* text; bool ok; };
    // The first six cases are not ok: a key before any section, a line without a delimiter, a
    // repeated section or key (keys ignore case), an unclosed bracket, and stray bytes. An empty
    // file and an unreadable or missing version still load.
    for (const Case& c : {Case{"no-section", "key = v\n", false}, Case{"no-delimiter", "[s]\njustakey\n", false},
                          Case{"dup-section", "[s]\na=1\n[s]\nb=2\n", false}, Case{"dup-key", "[s]\na=1\nA=2\n", false},
                          Case{"unclosed", "[s\na=1\n", false}, Case{"binary", "\x01\x02\xff[", false},
                          Case{"empty", "", true}, Case{"no-version", "[genel]\ndil = tr\n", true},
                          Case{"bad-version", "[genel]\nsurum = 1.0\n", true}}) {
        fs::path file = dir / c.name;
        test::writeFile(file, c.text);
        ZozereConfig cfg(file);
        EXPECT_EQ(cfg.ok(), c.ok) << c.name;
        // In every case the file has no readable version, since "1.0" lacks a third number, so the
        // file counts as old.
        EXPECT_FALSE(cfg.version().has_value()) << c.name;
        EXPECT_TRUE(cfg.eski()) << c.name;
    }
    ZozereConfig missing(dir / "none.ini");
    EXPECT_FALSE(missing.ok());
    // A folder in place of the file is not ok, like a file that does not exist.
    ZozereConfig folder(dir.path());
    EXPECT_FALSE(folder.ok());
}

TEST(ZozereConfig, VersionTexts)
{
    test::TempDir dir;
    // Only a version below the program's 1.0.11 is old. Trailing words are ignored, and a newer
    // version is not old.
    for (auto [text, eski] : {std::pair{"1.0.11 beta", false}, {"1.0.11", false}, {"1.0.10", true}, {"2.0.0", false}}) {
        test::writeFile(dir / "v.ini", std::string("[genel]\nsurum = ") + text + "\n");
        ZozereConfig cfg(dir / "v.ini");
        EXPECT_EQ(cfg.eski(), eski) << text;
    }
}

TEST(ZozereConfig, SaveCreatesMissingFoldersAndFailsCleanly)
{
    test::TempDir dir;
    ZozereConfig cfg(dir / "a/b/secenekler.ini");
    cfg.set("genel", "dil", "tr");
    // Saving creates the missing folders a and b along the path.
    cfg.kaydet();
    EXPECT_TRUE(fs::exists(dir / "a/b/secenekler.ini"));

    test::writeFile(dir / "blocker", "file");
    // "blocker" is a regular file, so the folders below it cannot be made and saving throws
    // ZozereException with the save-failure text.
    ZozereConfig blocked(dir / "blocker/x/secenekler.ini");
    try {
        blocked.kaydet();
        FAIL() << "saving under a file must fail";
    } catch (const ZozereException& e) {
        EXPECT_THAT(e.message(), ::testing::StartsWith("Could not save program options.\nError: '"));
    }
}

TEST(ZozereConfig, FailedSaveKeepsTheOldFileWhole)
{
    // A file size limit makes the write fail half-way, even for root.
    test::TempDir dir;
    fs::path file = dir / "secenekler.ini";
    test::writeFile(file, "[genel]\ndil = tr\n");
    ZozereConfig cfg(file);
    // A 4096-byte value makes the saved text exceed the 1024-byte limit set below.
    cfg.set("genel", "uzun", std::string(4096, 'x'));
    struct rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // Exceeding the limit raises SIGXFSZ, which ends the process by default. Ignoring it makes the
    // write return an error instead.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(cfg.kaydet(), ZozereException);
    // The limit and the handler are restored before the checks, so reading the file and later
    // tests run without the limit.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(test::readFile(file), "[genel]\ndil = tr\n");
    // Only the original name may remain, so the failed save must remove whatever it wrote.
    for (auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename(), "secenekler.ini") << "temporary file left behind";
}

TEST(ZozereConfig, SaveReplacesTheFileAtomically)
{
    // The new text appears under the name in one step: the old inode is never
    // truncated, so a reader holding it open still sees the whole old file.
    test::TempDir dir;
    fs::path file = dir / "secenekler.ini";
    test::writeFile(file, "[genel]\ndil = tr\n");
    // This stream is opened on the old file before the save and is read only after it.
    std::ifstream held(file, std::ios::binary);
    ZozereConfig cfg(file);
    cfg.set("genel", "dil", "en");
    cfg.kaydet();
    std::string old((std::istreambuf_iterator<char>(held)), {});
    EXPECT_EQ(old, "[genel]\ndil = tr\n");
    // The save also adds surum, which the original text lacked.
    EXPECT_EQ(test::readFile(file), "[genel]\r\ndil = en\r\nsurum = 1.0.11\r\n\r\n");
    for (auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename(), "secenekler.ini") << "temporary file left behind";
}

// ---- command line ----

namespace {
// Prepends a program path as argv[0] so the cases list only the options. An empty result means the
// program goes on; a value is the exit status, with msg holding the text to show.
std::optional<int> parse(std::vector<const char*> args, ZozereApp::Options& o, std::string& msg)
{
    args.insert(args.begin(), "/opt/FEXA/zozere/Vintesa");
    return ZozereApp::parseCommandLine(static_cast<int>(args.size()), args.data(), o, msg);
}
}  // namespace

TEST(CommandLine, Options)
{
    struct Case { std::vector<const char*> args; bool debug, setup; std::optional<std::string> lang; };
    // Short and long forms, joined short flags "-ds", a value attached as "-len" or "--lang=en",
    // and a stray word "extra", which is ignored.
    for (const Case& c : {Case{{}, false, false, {}}, Case{{"-d"}, true, false, {}}, Case{{"--debug"}, true, false, {}},
                          Case{{"-s"}, false, true, {}}, Case{{"--setup", "-d"}, true, true, {}},
                          Case{{"-l", "tr"}, false, false, "tr"}, Case{{"--lang", "tr"}, false, false, "tr"},
                          Case{{"--lang=en"}, false, false, "en"}, Case{{"-len"}, false, false, "en"},
                          Case{{"-ds", "-l", "en_US"}, true, true, "en_US"}, Case{{"extra", "-d"}, true, false, {}}}) {
        ZozereApp::Options o;
        std::string msg;
        EXPECT_FALSE(parse(c.args, o, msg).has_value()) << msg;
        EXPECT_EQ(o.debug, c.debug);
        EXPECT_EQ(o.setup, c.setup);
        EXPECT_EQ(o.lang, c.lang);
    }
}

TEST(CommandLine, ErrorsAndHelp)
{
    // An unknown option, or -l or --lang without a value, gives status 2 and the usage text. In
    // the last case "-s" is not taken as the value of "-l".
    for (std::vector<const char*> bad : {std::vector<const char*>{"-x"}, {"--verbose"}, {"-l"}, {"--lang"}, {"-d", "-l", "-s"}}) {
        ZozereApp::Options o;
        std::string msg;
        auto status = parse(bad, o, msg);
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(*status, 2);
        EXPECT_THAT(msg, ::testing::HasSubstr("usage:"));
    }
    ZozereApp::Options o;
    std::string msg;
    // Help returns status 0 with the usage text, rather than the error status.
    EXPECT_EQ(parse({"-h"}, o, msg), std::optional<int>(0));
    EXPECT_THAT(msg, ::testing::HasSubstr("usage:"));
}

TEST(CommandLineDeathTest, BadOptionEndsWithUsageAndStatusTwo)
{
    // The threadsafe style runs the dying code in a fresh run of the test binary, as this binary
    // starts threads in other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* argv[] = {"Vintesa", "--bogus"};
    // On a bad option initialize ends the process with status 2. The "usage:" pattern must match
    // what it writes to standard error.
    EXPECT_EXIT(ZozereApp::getInstance().initialize(2, argv), ::testing::ExitedWithCode(2), "usage:");
}

// ---- log ----

class LogFile : public ::testing::Test {
protected:
    // Closing here keeps a log file from staying open into the next test, even after a failed
    // check.
    void TearDown() override { logClose(); }
    test::TempDir dir;
};

TEST_F(LogFile, NamedAfterTheProgramAndTruncatedAtEachStart)
{
    // The log path replaces a ".exe" ending with ".log" and appends ".log" to a path without one.
    EXPECT_EQ(ZozereApp::logPathFor("C:\\FEXA\\zozere\\Vintesa.exe"), "C:\\FEXA\\zozere\\Vintesa.log");
    EXPECT_EQ(ZozereApp::logPathFor("./Quenbar"), "./Quenbar.log");
    std::string prog = (dir / "Dalmora").string();
    test::writeFile(dir / "Dalmora.log", "old contents\n");
    // Arguments are whether to log, the level name and the program path, whose log path is
    // "Dalmora.log" in the temporary folder.
    ZozereApp::getInstance().initLogging(true, "DEBUG", prog);
    logInfo("ZozereApp.initialize OK");
    // The name given by setThreadName replaces "MainThread" in the thread field of lines logged on
    // that thread.
    std::thread([] {
        setThreadName("Indikator-1");
        logDebug("Seçenekler dosyasının sürümü 1.0.11.");
    }).join();
    logClose();
    std::string text = test::readFile(dir / "Dalmora.log");
    // Each start truncates the log, so the older text is gone.
    EXPECT_EQ(text.find("old contents"), std::string::npos);
    // A line is a timestamp with milliseconds after a comma, then the level, thread name and
    // message, joined by colons.
    std::regex line(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d,\d{3}:([A-Z]+):([^:]+):(.*))");
    std::istringstream in(text);
    std::string l1, l2, rest;
    std::getline(in, l1);
    std::getline(in, l2);
    // Exactly two lines are written, one per log call.
    EXPECT_FALSE(std::getline(in, rest));
    std::smatch m;
    ASSERT_TRUE(std::regex_match(l1, m, line)) << l1;
    EXPECT_EQ(m[1], "INFO");
    EXPECT_EQ(m[2], "MainThread");
    EXPECT_EQ(m[3], "ZozereApp.initialize OK");
    ASSERT_TRUE(std::regex_match(l2, m, line)) << l2;
    EXPECT_EQ(m[1], "DEBUG");
    EXPECT_EQ(m[2], "Indikator-1");
    EXPECT_EQ(m[3], "Seçenekler dosyasının sürümü 1.0.11.");
}

// Outside texts (an options file, a database) may hold any bytes; the log stays UTF-8.
TEST_F(LogFile, BytesThatAreNotUtf8AreReplaced)
{
    // Each byte of a bad sequence becomes its own replacement character (EF BF BD), so two, three
    // and four bad bytes give as many replacements. Valid Turkish letters and four-byte characters
    // pass unchanged.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"dil = \xff\xfe", "dil = \xEF\xBF\xBD\xEF\xBF\xBD"},
        {"yarım \xC5", "yarım \xEF\xBF\xBD"},                       // cut sequence
        {"uzun \xC0\xAF", "uzun \xEF\xBF\xBD\xEF\xBF\xBD"},     // overlong '/'
        {"vekil \xED\xA0\x80", "vekil \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
        {"büyük \xF4\x90\x80\x80", "büyük \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"İstanbul ğüşıöç €𐍈", "İstanbul ğüşıöç €𐍈"},
    };
    std::string prog = (dir / "Vintesa").string();
    ZozereApp::getInstance().initLogging(true, "DEBUG", prog);
    for (const auto& [in, out] : cases)
        logInfo(in);
    logClose();
    std::istringstream text(test::readFile(dir / "Vintesa.log"));
    std::string line;
    for (const auto& [in, out] : cases) {
        ASSERT_TRUE(std::getline(text, line));
        EXPECT_TRUE(util::isValidUtf8(line)) << line;
        // 12 is the length of ":MainThread:", so the tail is the logged message alone.
        std::string tail = line.substr(line.find(":MainThread:") + 12);
        EXPECT_EQ(tail, out);
    }
}

TEST_F(LogFile, LevelThresholdAndNothingWithoutDebug)
{
    std::string prog = (dir / "Vintesa").string();
    // The level name is read without regard to case; at "warning" an info line is dropped and an
    // error line kept.
    ZozereApp::getInstance().initLogging(true, "warning", prog);
    logInfo("dropped");
    logError("kept");
    logClose();
    std::string text = test::readFile(dir / "Vintesa.log");
    EXPECT_EQ(text.find("dropped"), std::string::npos);
    EXPECT_NE(text.find(":ERROR:MainThread:kept"), std::string::npos);
    // An unknown level name falls back to Debug.
    EXPECT_EQ(parseLogLevel("nonsense"), LogLevel::Debug);

    fs::remove(dir / "Vintesa.log");
    // With logging off no file is created, and no level, not even Critical, is enabled.
    ZozereApp::getInstance().initLogging(false, "DEBUG", prog);
    logCritical("nowhere");
    EXPECT_FALSE(fs::exists(dir / "Vintesa.log"));
    EXPECT_FALSE(logEnabled(LogLevel::Critical));
}

TEST_F(LogFile, CreatedPrivateAndAnOlderLogMadePrivate)
{
    std::string prog = (dir / "Vintesa").string();
    // A fresh log and an older log that others could read must both end up readable only by the
    // owner (0600) and truncated.
    for (bool eski : {false, true}) {
        SCOPED_TRACE(eski ? "older log" : "no log");
        fs::remove(dir / "Vintesa.log");
        if (eski) {
            test::writeFile(dir / "Vintesa.log", "old contents\n");
            fs::permissions(dir / "Vintesa.log", fs::perms(0644));
        }
        ZozereApp::getInstance().initLogging(true, "DEBUG", prog);
        logInfo("kept");
        logClose();
        EXPECT_EQ(fs::status(dir / "Vintesa.log").permissions() & fs::perms::all, fs::perms(0600));
        std::string text = test::readFile(dir / "Vintesa.log");
        EXPECT_EQ(text.find("old contents"), std::string::npos);
        EXPECT_NE(text.find("kept"), std::string::npos);
    }
}

// What stands in place of the log is left alone: the refusal goes to standard
// error and the program runs on without a log.
TEST_F(LogFile, ASymlinkOrAnotherKindOfFileInItsPlaceIsRefused)
{
    const fs::path baska = dir / "baska.txt";
    const fs::path log = dir / "Quenbar.log";
    struct Durum {
        const char* ad;
        std::function<void()> yap;
    };
    // Each case puts something other than a plain file of its own at the log path: a link to a
    // file, a link to nothing, a hard link, a named pipe and a folder.
    const std::vector<Durum> durumlar = {
        {"symlink to a file", [&] { fs::create_symlink(baska, log); }},
        {"symlink to nothing", [&] { fs::create_symlink(dir / "yok.txt", log); }},
        {"second name of a file", [&] { fs::create_hard_link(baska, log); }},
        {"fifo", [&] { ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0); }},
        {"folder", [&] { fs::create_directory(log); }},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        test::writeFile(baska, "someone else's file\n");
        fs::permissions(baska, fs::perms(0644));
        d.yap();
        ::testing::internal::CaptureStderr();
        ZozereApp::getInstance().initLogging(true, "DEBUG", (dir / "Quenbar").string());
        logInfo("ZozereApp.initialize OK");
        const std::string hata = ::testing::internal::GetCapturedStderr();
        // After the refusal logging is off entirely.
        EXPECT_FALSE(logEnabled(LogLevel::Critical));
        logClose();
        // The standard-error message names the log path.
        EXPECT_NE(hata.find(log.string()), std::string::npos) << hata;
        // The file behind the link keeps its text and its 0644 permissions, and the dangling
        // link's target is never created.
        EXPECT_EQ(test::readFile(baska), "someone else's file\n");
        EXPECT_EQ(fs::status(baska).permissions() & fs::perms::all, fs::perms(0644));
        EXPECT_FALSE(fs::exists(dir / "yok.txt"));
        // Removes the link, pipe or folder itself before the next case creates its own.
        fs::remove_all(log);
    }
}

TEST(ZozereAppFlags, TimerResolutionIsNotSetHere)
{
    auto& app = ZozereApp::getInstance();
    app.initWindowsSleep();
    // On this build initWindowsSleep leaves the flag unset, and finalize keeps it unset.
    EXPECT_FALSE(app.timeBeginPeriod());
    app.finalize();
    EXPECT_FALSE(app.timeBeginPeriod());
}
