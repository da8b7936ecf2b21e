#include <gtest/gtest.h>

#include <sys/stat.h>

#include "testenv.h"
#include "util.h"
#include "zozereapp.h"
#include "zozereexception.h"

using namespace zozere;
namespace fs = std::filesystem;

TEST(Util, DateTexts)
{
    DateTime d{2026, 3, 5, 7, 4, 59};
    EXPECT_EQ(util::tarihStr(d), "05/03/2026");
    EXPECT_EQ(util::saatStr(d), "07:04");
    EXPECT_EQ(util::tarihSaatStr(d), "05/03/2026 07:04");
    EXPECT_EQ(d.str(), "2026-03-05 07:04:59");
}

TEST(DateTime, ParsesStoredTextsAndCutsFractions)
{
    EXPECT_EQ(DateTime::parse("2026-03-05 07:04:59"), (DateTime{2026, 3, 5, 7, 4, 59}));
    EXPECT_EQ(DateTime::parse("2026-03-05 07:04:59.123456"), (DateTime{2026, 3, 5, 7, 4, 59}));
    EXPECT_EQ(DateTime::parse("2024-02-29"), (DateTime{2024, 2, 29, 0, 0, 0}));
    for (const char* bad : {"", "2026-13-01 00:00:00", "2025-02-29 00:00:00", "2026-03-05 24:00:00",
                            "2026/03/05 07:04:59", "2026-03-05 07:04", "abcd-ef-gh"})
        EXPECT_FALSE(DateTime::parse(bad).has_value()) << bad;
}

TEST(DateTime, CalendarArithmetic)
{
    DateTime d{2024, 12, 31, 23, 59, 59};
    EXPECT_EQ(d.addSeconds(1), (DateTime{2025, 1, 1, 0, 0, 0}));
    EXPECT_EQ((DateTime{2024, 3, 1}).addDays(-1), (DateTime{2024, 2, 29}));
    EXPECT_EQ((DateTime{2026, 12, 14}).weekday(), 0);  // a Monday
    EXPECT_EQ((DateTime{2026, 12, 20}).weekday(), 6);
    EXPECT_LT((DateTime{2026, 1, 1, 0, 0, 0}), (DateTime{2026, 1, 1, 0, 0, 1}));
    EXPECT_EQ(DateTime::now().str().size(), 19u);
}

TEST(Util, TicketNumbersWrapAfter99999)
{
    for (auto [in, out] : {std::pair{99999, 1}, {12, 13}, {0, 1}, {99998, 99999}, {100000, 1}})
        EXPECT_EQ(util::fisNoArttir(in), out) << in;
}

TEST(Util, PasswordDigestOverUtf16Bytes)
{
    // sha1("4061574083" + utf16le(password) + "5703146068"), computed once by hand
    EXPECT_EQ(util::u_checksum(""), "b0dc172c081d94061bbdf6c8d95147bfe1c4e464");
    EXPECT_EQ(util::u_checksum("1234"), "d2ebf9d7175eaf6db0f63c78642a9b0f5b50c6df");
    EXPECT_EQ(util::u_checksum("şifreİ"), "7393822e57e0fd14b86b9992eb3ab2ea3334968f");
    EXPECT_EQ(util::utf16le("aş"), std::string("a\0\x5f\x01", 4));
    EXPECT_EQ(util::checksum(""), util::u_checksum(""));
}

TEST(Util, DocDirFollowsLanguage)
{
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
    util::dosyaKopyala(dir / "a.dat", dir / "x/y/b.dat");
    EXPECT_EQ(test::readFile(dir / "x/y/b.dat"), "contents");
    EXPECT_EQ(fs::status(dir / "x/y/b.dat").permissions(), fs::status(dir / "a.dat").permissions());
    test::writeFile(dir / "x/y/b.dat", "older");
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
    for (const fs::path& target : {dir / "a.dat", dir / "." / "a.dat", dir / "link.dat"}) {
        EXPECT_THROW(util::dosyaKopyala(dir / "a.dat", target), ZozereException) << target;
        EXPECT_EQ(test::readFile(dir / "a.dat"), "precious");
    }
}

TEST(Util, TemporaryFilesAreNewAndExclusive)
{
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
    EXPECT_EQ(util::plakaFilterFunc(plates, "ABC12", none), std::vector<std::string>{"34 ABC 12"});
    EXPECT_EQ(util::plakaFilterFunc(plates, " abc ", none), std::vector<std::string>{"34 ABC 12"});
    EXPECT_EQ(util::plakaFilterFunc(plates, "AB", none), (std::vector<std::string>{"34 ABC 12", "06 AB 123"}));
    EXPECT_TRUE(util::plakaFilterFunc(plates, "ABC 12", none).empty());
    EXPECT_EQ(util::plakaFilterFunc(plates, "ABC", prefix), std::vector<std::string>{"ABC"});
}

TEST(Util, Utf8Helpers)
{
    EXPECT_EQ(util::utf8Length("ağırlık"), 7u);
    EXPECT_TRUE(util::isValidUtf8("şİğ abc"));
    for (std::string bad : {std::string("\xff"), std::string("a\xc3"), std::string("\xc0\xaf"), std::string("\xe2\x82")})
        EXPECT_FALSE(util::isValidUtf8(bad));
    EXPECT_EQ(util::trim("  a b \t"), "a b");
}
