/*
 * Tests date texts and parsing, ticket number wrapping, the password digest, file copying,
 * temporary files, the plate filter and the UTF-8 helpers. Most of the weight lies on the atomic
 * writer behind util::dosyaYaz and util::AtomikDosya. Through the savers table, each writer case
 * runs against both ZozereConfig::kaydet and FisFormat::dosyayaKaydet. Those cases check that a
 * saved file keeps or derives its permission bits, that leftovers of dead processes go with the
 * next save, and that a failed write leaves the old file and no open descriptor.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>

#include "fisformat.h"
#include "testenv.h"
#include "util.h"
#include "zozereapp.h"
#include "zozereexception.h"

using namespace zozere;
namespace fs = std::filesystem;

TEST(Util, DateTexts)
{
    DateTime d{2026, 3, 5, 7, 4, 59};
    // tarihStr gives day/month/year, and saatStr drops the 59 seconds instead of rounding up to
    // 07:05.
    EXPECT_EQ(util::tarihStr(d), "05/03/2026");
    EXPECT_EQ(util::saatStr(d), "07:04");
    EXPECT_EQ(util::tarihSaatStr(d), "05/03/2026 07:04");
    EXPECT_EQ(d.str(), "2026-03-05 07:04:59");
}

TEST(DateTime, ParsesStoredTextsAndCutsFractions)
{
    EXPECT_EQ(DateTime::parse("2026-03-05 07:04:59"), (DateTime{2026, 3, 5, 7, 4, 59}));
    // Fractional seconds are dropped, not rounded.
    EXPECT_EQ(DateTime::parse("2026-03-05 07:04:59.123456"), (DateTime{2026, 3, 5, 7, 4, 59}));
    // A date alone parses as midnight; 2024 is a leap year, so February 29 is valid.
    EXPECT_EQ(DateTime::parse("2024-02-29"), (DateTime{2024, 2, 29, 0, 0, 0}));
    // Month 13, February 29 of 2025, hour 24, slashes, a missing seconds field and letters are all
    // rejected.
    for (const char* bad : {"", "2026-13-01 00:00:00", "2025-02-29 00:00:00", "2026-03-05 24:00:00",
                            "2026/03/05 07:04:59", "2026-03-05 07:04", "abcd-ef-gh"})
        EXPECT_FALSE(DateTime::parse(bad).has_value()) << bad;
}

TEST(DateTime, CalendarArithmetic)
{
    DateTime d{2024, 12, 31, 23, 59, 59};
    EXPECT_EQ(d.addSeconds(1), (DateTime{2025, 1, 1, 0, 0, 0}));
    EXPECT_EQ((DateTime{2024, 3, 1}).addDays(-1), (DateTime{2024, 2, 29}));
    // weekday counts from 0 for Monday to 6 for Sunday.
    EXPECT_EQ((DateTime{2026, 12, 14}).weekday(), 0);  // a Monday
    EXPECT_EQ((DateTime{2026, 12, 20}).weekday(), 6);
    EXPECT_LT((DateTime{2026, 1, 1, 0, 0, 0}), (DateTime{2026, 1, 1, 0, 0, 1}));
    // Nineteen characters is the length of the YYYY-MM-DD HH:MM:SS form.
    EXPECT_EQ(DateTime::now().str().size(), 19u);
}

TEST(Util, TicketNumbersWrapAfter99999)
{
    // The int64 extremes are included so that even values far outside the range still map to 1.
    constexpr std::int64_t EN_BUYUK = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t EN_KUCUK = std::numeric_limits<std::int64_t>::min();
    // A number outside 1..99999 is followed by 1, as 99999 is.
    for (auto [in, out] : {std::pair<std::int64_t, std::int64_t>{99999, 1}, {12, 13}, {0, 1}, {1, 2}, {99998, 99999},
                           {100000, 1}, {-1, 1}, {-5, 1}, {2147483647, 1}, {2147483648, 1}, {4294967297, 1},
                           {EN_BUYUK - 1, 1}, {EN_BUYUK, 1}, {EN_KUCUK, 1}})
        EXPECT_EQ(util::fisNoArttir(in), out) << in;
}

TEST(Util, PasswordDigestOverUtf16Bytes)
{
    // sha1("4061574083" + utf16le(password) + "5703146068"), computed once by hand
    EXPECT_EQ(util::u_checksum(""), "b0dc172c081d94061bbdf6c8d95147bfe1c4e464");
    EXPECT_EQ(util::u_checksum("1234"), "d2ebf9d7175eaf6db0f63c78642a9b0f5b50c6df");
    EXPECT_EQ(util::u_checksum("şifreİ"), "7393822e57e0fd14b86b9992eb3ab2ea3334968f");
    // utf16le writes each code unit low byte first: a becomes 61 00 and ş (U+015F) becomes 5F 01.
    EXPECT_EQ(util::utf16le("aş"), std::string("a\0\x5f\x01", 4));
    // checksum gives the same digest as u_checksum for the empty string.
    EXPECT_EQ(util::checksum(""), util::u_checksum(""));
}

TEST(Util, DocDirFollowsLanguage)
{
    // The doc folder follows the current translation's language code, which is en by default in
    // these tests.
    EXPECT_EQ(util::getDocDir(), ZozereApp::DIR() / "doc" / "en");
    test::useLanguage("tr");
    EXPECT_EQ(util::getDocDir(), ZozereApp::DIR() / "doc" / "tr");
    test::useLanguage("en");
}

TEST(Util, FileCopy)
{
    test::TempDir dir;
    test::writeFile(dir / "a.dat", "contents");
    ::chmod((dir / "a.dat").c_str(), 0640);
    // The missing parent folders x/y are created for the target.
    util::dosyaKopyala(dir / "a.dat", dir / "x/y/b.dat");
    EXPECT_EQ(test::readFile(dir / "x/y/b.dat"), "contents");
    EXPECT_EQ(fs::status(dir / "x/y/b.dat").permissions(), fs::status(dir / "a.dat").permissions());
    test::writeFile(dir / "x/y/b.dat", "older");
    // An existing target is overwritten with the source's contents.
    util::dosyaKopyala(dir / "a.dat", dir / "x/y/b.dat");
    EXPECT_EQ(test::readFile(dir / "x/y/b.dat"), "contents");

    try {
        util::dosyaKopyala(dir / "none.dat", dir / "c.dat");
        FAIL();
    } catch (const ZozereException& e) {
        EXPECT_EQ(e.message(), (dir / "none.dat").string() + " does not exist.");
    }
    test::writeFile(dir / "file", "x");
    try {
        // A regular file named file stands where a folder has to be created, so creating the
        // folder fails.
        util::dosyaKopyala(dir / "a.dat", dir / "file/sub/c.dat");
        FAIL();
    } catch (const ZozereException& e) {
        EXPECT_EQ(e.message(), "Could not create folder " + (dir / "file/sub").string() + ".");
    }
}

TEST(Util, FileCopyOntoItselfKeepsTheSource)
{
    test::TempDir dir;
    test::writeFile(dir / "a.dat", "precious");
    fs::create_symlink(dir / "a.dat", dir / "link.dat");
    // Copying onto the same file, whether by the same path, a path with a dot segment or a symlink
    // to it, throws and leaves the contents as they were.
    for (const fs::path& target : {dir / "a.dat", dir / "." / "a.dat", dir / "link.dat"}) {
        EXPECT_THROW(util::dosyaKopyala(dir / "a.dat", target), ZozereException) << target;
        EXPECT_EQ(test::readFile(dir / "a.dat"), "precious");
    }
}

TEST(Util, TemporaryFilesAreNewAndExclusive)
{
    // Each call creates an empty file with the given extension, and two calls return different
    // names.
    fs::path a = util::getTempFileName(".html");
    fs::path b = util::getTempFileName(".html");
    EXPECT_NE(a, b);
    EXPECT_TRUE(fs::exists(a));
    EXPECT_EQ(fs::file_size(a), 0u);
    EXPECT_EQ(a.extension(), ".html");
    fs::remove(a);
    fs::remove(b);
}

TEST(Util, PlateFilterFallsBackToLetterAndNumberGroups)
{
    std::vector<std::string> plates{"34 ABC 12", "06 AB 123", "ABC", "35 XY 9"};
    util::FilterFunc none = [](const std::vector<std::string>&, const std::string&) {
        return std::vector<std::string>{};
    };
    util::FilterFunc prefix = [](const std::vector<std::string>& v, const std::string& typed) {
        std::vector<std::string> r;
        for (auto& s : v)
            if (s.rfind(typed, 0) == 0) r.push_back(s);
        return r;
    };
    // When the given filter finds nothing, ABC12 still matches 34 ABC 12, and trimmed, upper-cased
    // abc does too, while ABC 12 with its inner space matches nothing.
    EXPECT_EQ(util::plakaFilterFunc(plates, "ABC12", none), std::vector<std::string>{"34 ABC 12"});
    EXPECT_EQ(util::plakaFilterFunc(plates, " abc ", none), std::vector<std::string>{"34 ABC 12"});
    EXPECT_EQ(util::plakaFilterFunc(plates, "AB", none), (std::vector<std::string>{"34 ABC 12", "06 AB 123"}));
    EXPECT_TRUE(util::plakaFilterFunc(plates, "ABC 12", none).empty());
    // When the given filter finds something, its result is returned as it is.
    EXPECT_EQ(util::plakaFilterFunc(plates, "ABC", prefix), std::vector<std::string>{"ABC"});
}

TEST(Util, Utf8Helpers)
{
    // Length counts code points, so ağırlık gives 7 although it takes more bytes.
    EXPECT_EQ(util::utf8Length("ağırlık"), 7u);
    EXPECT_TRUE(util::isValidUtf8("şİğ abc"));
    // Stray bytes, sequences cut short and an overlong form are all rejected.
    for (std::string bad : {std::string("\xff"), std::string("a\xc3"), std::string("\xc0\xaf"), std::string("\xe2\x82")})
        EXPECT_FALSE(util::isValidUtf8(bad));
    EXPECT_EQ(util::trim("  a b \t"), "a b");
}

namespace {

// Returns the permission bits of a path, including the setuid, setgid and sticky bits.
mode_t modeOf(const fs::path& p)
{
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

// Counts this process's open descriptors by listing /proc/self/fd.
std::size_t openDescriptors() { return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), {})); }

// Forks a child that exits at once and reaps it, so the pid returned belongs to a process that has
// ended.
pid_t deadPid()
{
    pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

// The names are sorted so that comparisons do not depend on directory order.
std::vector<std::string> namesIn(const fs::path& dir)
{
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// The options file and fis.dat save through the same writer.
struct Saver {
    const char* name;
    const char* file;
    std::function<void(const fs::path&)> save;
};

// The function-local static builds the table once, on first use.
const std::vector<Saver>& savers()
{
    static const std::vector<Saver> s = {
        {"options", "secenekler.ini",
         [](const fs::path& p) {
             ZozereConfig cfg(p);
             cfg.set("genel", "dil", "tr");
             cfg.kaydet();
         }},
        {"ticket format", "fis.dat", [](const fs::path& p) { FisFormat().dosyayaKaydet(p); }},
    };
    return s;
}

}  // namespace

TEST(AtomicWrite, KeepsTheModeAndLeavesOnlyTheFile)
{
    for (const Saver& s : savers()) {
        test::TempDir dir;
        fs::path file = dir / s.file;
        // Each time, the file is removed first, so a fresh file gets 0666 minus the masked bits:
        // 022 gives 0644, 077 gives 0600 and 002 gives 0664.
        for (mode_t maske : {022, 077, 002}) {
            fs::remove(file);
            // The old umask is restored right after the save so that later cases and tests are not
            // affected.
            const mode_t eski = ::umask(maske);
            s.save(file);
            ::umask(eski);
            EXPECT_EQ(modeOf(file), 0666u & ~maske) << s.name << ": a new file follows the umask " << maske;
        }
        ::chmod(file.c_str(), 0600);
        // An existing file's mode, here 0600, is kept instead of being worked out again from the
        // umask.
        s.save(file);
        EXPECT_EQ(modeOf(file), 0600u) << s.name << ": the mode of the file it replaces";
        ::chmod(file.c_str(), 0664);
        s.save(file);
        EXPECT_EQ(modeOf(file), 0664u) << s.name;
        // No temporary file remains beside the saved one.
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{s.file}) << s.name;
    }
}

TEST(AtomicWrite, ACopyTakesTheModeOfItsSource)
{
    test::TempDir dir;
    const fs::path kaynak = dir / "kaynak";
    test::writeFile(kaynak, "k");
    const mode_t eski = ::umask(022);
    for (mode_t m : {0600, 0640, 0664}) {
        ::chmod(kaynak.c_str(), m);
        const fs::path yeni = dir / ("yeni" + std::to_string(m));
        // The third argument names a source whose mode the written file takes, both when the file
        // is new and when it replaces one with another mode.
        util::dosyaYaz(yeni, "x", kaynak);
        EXPECT_EQ(modeOf(yeni), static_cast<unsigned>(m)) << "a new copy";
        ::chmod(yeni.c_str(), 0666);
        util::dosyaYaz(yeni, "y", kaynak);
        EXPECT_EQ(modeOf(yeni), static_cast<unsigned>(m)) << "a copy over another file";
    }
    // A source that is gone: the rules of a file without one.
    util::dosyaYaz(dir / "sahipsiz", "z", dir / "yok");
    // With the source missing, the umask 022 set above gives 0644.
    EXPECT_EQ(modeOf(dir / "sahipsiz"), 0644u);
    ::umask(eski);
}

TEST(AtomicWrite, LeftoversOfKilledSavesGoWithTheNextSave)
{
    for (const Saver& s : savers()) {
        test::TempDir dir;
        fs::path file = dir / s.file;
        // Temporary names take the form of a dot, the file name, a dot, a pid, a dot and a suffix.
        std::string base = std::string(".") + s.file + ".";
        std::string dead = base + std::to_string(deadPid()) + ".a1B2c3";
        std::string older = base + "Xy12Zq";                 // named as earlier versions did
        std::string alive = base + "1.q9W8e7";               // a process that still runs (init)
        std::string other = std::string(".") + "baska.dat." + std::to_string(deadPid()) + ".a1B2c3";
        for (const std::string& n : {dead, older, alive, other})
            test::writeFile(dir / n, "half written");
        // Only dead and older count as leftovers: alive carries the pid of a running process, and
        // other belongs to a different file.
        EXPECT_EQ(util::AtomikDosya::artiklar(file).size(), 2u) << s.name;
        // The save removes both leftovers and leaves alive and other in place.
        s.save(file);
        std::vector<std::string> want = {other, alive, s.file};
        std::sort(want.begin(), want.end());
        EXPECT_EQ(namesIn(dir.path()), want) << s.name;
    }
}

TEST(AtomicWrite, AFailedWriteClosesItsFileAndLeavesTheOldOne)
{
    for (const Saver& s : savers()) {
        test::TempDir dir;
        fs::path file = dir / s.file;
        test::writeFile(file, "old");
        // The count is taken before the save so that a descriptor left open would show up
        // afterwards.
        std::size_t before = openDescriptors();
        struct rlimit old {};
        getrlimit(RLIMIT_FSIZE, &old);
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
        // process.
        auto oldHandler = signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        // A 16-byte file size limit makes the save's write fail.
        small.rlim_cur = 16;
        setrlimit(RLIMIT_FSIZE, &small);
        EXPECT_THROW(s.save(file), ZozereException) << s.name;
        // Limit and handler are restored before the checks that read files and descriptors.
        setrlimit(RLIMIT_FSIZE, &old);
        signal(SIGXFSZ, oldHandler);
        EXPECT_EQ(openDescriptors(), before) << s.name;
        EXPECT_EQ(test::readFile(file), "old") << s.name;
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{s.file}) << s.name;
    }
}

TEST(AtomicWrite, WriterOnItsOwn)
{
    test::TempDir dir;
    fs::path file = dir / "x.bin";
    {
        // An AtomikDosya destroyed without finishing removes its temporary file, which leaves the
        // folder empty.
        util::AtomikDosya d(file);
        d.yaz("never");
        EXPECT_TRUE(fs::exists(d.geciciYol()));
        // this process writing it now: not a leftover
        EXPECT_TRUE(util::AtomikDosya::artiklar(file).empty());
    }
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{});
    // Embedded NUL bytes are written in full.
    util::dosyaYaz(file, std::string("a\0b", 3));
    EXPECT_EQ(test::readFile(file), std::string("a\0b", 3));
    // A missing parent folder makes dosyaYaz throw std::system_error, while dosyaKopyala creates
    // missing folders.
    EXPECT_THROW(util::dosyaYaz(dir / "none/x.bin", "x"), std::system_error);
}
