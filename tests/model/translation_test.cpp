/*
 * Tests the Language classes' upper-casing and code table, the order in which start-up picks a
 * language and loads its message catalogue, and the printf-like format helpers. That order runs
 * from the requested code to the options file, then the locale variables, and ends with Turkish.
 * The LanguageChoice fixture points ZOZERE_DIR at a temporary root and clears the locale
 * variables. Afterwards it restores them together with the English language, so other tests see
 * the usual setup.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "testenv.h"
#include "translation.h"
#include "zozereexception.h"
#include "zozereapp.h"

using namespace zozere;
namespace fs = std::filesystem;

TEST(Language, UpperCasingByLanguage)
{
    Turkish tr;
    English en;
    struct Case { const char* in; const char* turkish; const char* english; };
    for (const Case& c : {Case{"istanbul", "İSTANBUL", "ISTANBUL"}, Case{"ırmak", "IRMAK", "IRMAK"},
                          Case{"şçğöü", "ŞÇĞÖÜ", "ŞÇĞÖÜ"}, Case{"34 abc 12", "34 ABC 12", "34 ABC 12"},
                          Case{"34 ABİ 12", "34 ABİ 12", "34 ABİ 12"}, Case{"06 xiz 7", "06 XİZ 7", "06 XIZ 7"},
                          Case{"Aİ-b_z{}~", "Aİ-B_Z{}~", "Aİ-B_Z{}~"}, Case{"", "", ""}}) {
        // Turkish maps dotted i to İ and keeps ı as I, English maps i to plain I, and characters
        // that are already upper case or are not letters pass through.
        EXPECT_EQ(tr.upper(c.in), c.turkish) << c.in;
        EXPECT_EQ(en.upper(c.in), c.english) << c.in;
    }
    // Each language reports its own code page name.
    EXPECT_EQ(tr.encoding(), "CP857");
    EXPECT_EQ(en.encoding(), "CP819");
}

TEST(Language, TableIsExactAndStoresOwnCode)
{
    for (const char* code : {"tr", "tr_TR"})
        EXPECT_EQ(Language::fromCode(code)->kod(), "tr") << code;
    for (const char* code : {"en", "en_AU", "en_CA", "en_GB", "en_US"})
        EXPECT_EQ(Language::fromCode(code)->kod(), "en") << code;
    // fromCode takes only exact codes from its table: region variants map to the base code, while
    // upper case, hyphens, lower-case regions, empty or unknown codes give nullptr.
    for (const char* code : {"TR", "de", "", "en_us", "tr-TR"})
        EXPECT_EQ(Language::fromCode(code), nullptr) << code;

    test::TempDir dir;
    test::writeFile(dir / "s.ini", "[genel]\ndil = en_US\n");
    ZozereConfig cfg(dir / "s.ini");
    // cfgDenGetir reads dil from the genel section, and cfgYeKaydet writes back the short code, so
    // en_US comes back as en after a save and reload.
    auto l = Language::cfgDenGetir(cfg);
    EXPECT_EQ(l->kod(), "en");
    l->cfgYeKaydet(cfg);
    cfg.kaydet();
    EXPECT_EQ(ZozereConfig(dir / "s.ini").get("genel", "dil"), "en");
}

// Runs the start-up choice in an installation root of its own.
class LanguageChoice : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The previous root is kept so TearDown can restore it through test::useInstallationRoot.
        saved_ = std::getenv("ZOZERE_DIR");
        // Locale variables are cleared so that only what each test sets decides the fallback;
        // their old values, or their absence, are kept in env_.
        for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* e = std::getenv(v);
            env_.emplace_back(v, e ? std::optional<std::string>(e) : std::nullopt);
            unsetenv(v);
        }
        setenv("ZOZERE_DIR", root.path().c_str(), 1);
        // Resetting drops any configuration read under the old root.
        ZozereConfig::resetInstance();
    }
    void TearDown() override
    {
        for (auto& [k, v] : env_)
            v ? setenv(k.c_str(), v->c_str(), 1) : unsetenv(k.c_str());
        test::useInstallationRoot(saved_);
        ZozereConfig::resetInstance();
        test::useLanguage("en");
    }
    // Without this call the Turkish catalogue cannot be loaded from the temporary root, as the
    // test with no catalogue shows.
    void withCatalogue() { test::useInstallationRoot(root.path()); }
    void withOptions(const std::string& dil)
    {
        test::writeFile(root / "data/secenekler.ini", "[genel]\ndil = " + dil + "\n");
    }
    std::string choose(std::optional<std::string> requested)
    {
        // Resetting before each choice makes initTranslation reread the options file that was just
        // written.
        ZozereConfig::resetInstance();
        ZozereApp::getInstance().initTranslation(requested);
        return Translation::getInstance().language()->kod();
    }

    test::TempDir root;
    std::string saved_;
    std::vector<std::pair<std::string, std::optional<std::string>>> env_;
};

TEST_F(LanguageChoice, RequestedThenOptionsThenLocaleThenTurkish)
{
    withCatalogue();
    withOptions("en");
    setenv("LANG", "en_GB.UTF-8", 1);
    EXPECT_EQ(choose("tr"), "tr");
    // The _ lookup now goes through the Turkish catalogue.
    EXPECT_EQ(_("Error"), "Hata");
    EXPECT_EQ(choose("TR"), "en");  // unknown code: the options file decides
    EXPECT_EQ(_("Error"), "Error");
    withOptions("tr_TR");
    // tr_TR in the options file is a known code and gives tr.
    EXPECT_EQ(choose(std::nullopt), "tr");
    withOptions("xx");
    EXPECT_EQ(choose(std::nullopt), "en");  // locale en_GB
    setenv("LANG", "de_DE.UTF-8", 1);
    // With fr unknown, xx in the options file and a German locale, no step finds a language it
    // knows.
    EXPECT_EQ(choose("fr"), "tr");  // nothing known: Turkish
    EXPECT_EQ(_("Error"), "Hata");
}

TEST_F(LanguageChoice, LocaleVariablesInOrder)
{
    setenv("LANG", "de_DE", 1);
    setenv("LC_MESSAGES", "en_CA.ISO-8859-1", 1);
    // LC_MESSAGES outranks LANG, and LC_ALL outranks both; only the language and region part is
    // returned, with the encoding and modifier cut off.
    EXPECT_EQ(Translation::userLocaleName(), "en_CA");
    setenv("LC_ALL", "tr_TR.UTF-8@euro", 1);
    EXPECT_EQ(Translation::userLocaleName(), "tr_TR");
}

TEST_F(LanguageChoice, EnglishNeedsNoCatalogueTurkishFallsBack)
{
    // empty locale folder
    EXPECT_EQ(choose("en"), "en");
    setenv("LANG", "en_US.UTF-8", 1);
    EXPECT_EQ(choose("tr"), "en");  // catalogue missing: system locale
    unsetenv("LANG");
    // The last resort cannot load: the program cannot start, and says why.
    try {
        choose("tr");
        ADD_FAILURE() << "started without a catalogue";
    } catch (const ZozereException& e) {
        // The message names the full path of the Turkish catalogue under the installation root.
        EXPECT_EQ(e.message(), "The message catalogue " + (root / "locale/tr/LC_MESSAGES/zozere.mo").string() +
                                   " cannot be read. The program cannot start.");
    }
}

TEST_F(LanguageChoice, CatalogueUnderFullLocaleNameIsTakenFirst)
{
    withCatalogue();
    fs::path full = root / "locale/tr_TR/LC_MESSAGES";
    fs::create_directories(full);
    test::writeFile(full / "zozere.mo", "not a catalogue");
    setenv("LANG", "en_US", 1);
    EXPECT_EQ(choose("tr"), "en");  // the tr_TR file is taken and fails
    // With the full-name file gone, the plain tr catalogue loads.
    fs::remove(full / "zozere.mo");
    EXPECT_EQ(choose("tr"), "tr");
}

TEST(Format, PrintfLikeFilling)
{
    EXPECT_EQ(format("%02d/%02d/%04d", 5, 3, 2026), "05/03/2026");
    EXPECT_EQ(format("%s value can be at most %d characters.", "Firm", 24), "Firm value can be at most 24 characters.");
    // %r wraps the string in single quotes.
    EXPECT_EQ(format("Error: %r.", std::string("disk full")), "Error: 'disk full'.");
    // Padding counts characters, not bytes: ağ takes three bytes but still gets four spaces to
    // reach width 6.
    EXPECT_EQ(format("%-6s|%6s|", "ağ", "ş"), "ağ    |     ş|");
    EXPECT_EQ(format("100%% %s", "x"), "100% x");
    // 1.005 has no exact binary form and lies just below it, so two places give 1.00.
    EXPECT_EQ(format("%.2f", 1.005), "1.00");
    // A conversion with no argument left for it stays as written.
    EXPECT_EQ(format("%s and %s", "one"), "one and %s");
}

// Width pads and precision cuts, each counted on its own and in characters.
TEST(Format, WidthAndPrecisionOfEachConversion)
{
    struct Case {
        const char* fmt;
        FormatArg arg;
        const char* want;
    };
    // %.3d pads an integer with zeros to three digits, and a double far outside the range of %d is
    // clamped to the 64-bit integer limits.
    const std::vector<Case> cases = {
        {"[%-10.3s]", std::string("abcdef"), "[abc       ]"},
        {"[%10.3s]", std::string("abcdef"), "[       abc]"},
        {"[%.2s]", std::string("şğüö"), "[şğ]"},
        {"[%-5.10s]", std::string("ab"), "[ab   ]"},
        {"[%.0s]", std::string("abc"), "[]"},
        {"[%-12s]", std::string("ab"), "[ab          ]"},
        {"[%5.1f]", 2.26, "[  2.3]"},
        {"[%-6.3d]", 7LL, "[007   ]"},
        {"[%08.2f]", -1.5, "[-0001.50]"},
        {"[%d]", 1e300, "[9223372036854775807]"},
        {"[%d]", -1e300, "[-9223372036854775808]"},
        {"[%150d]", 1LL, nullptr},  // wider than any fixed buffer
    };
    // The last case is too wide to write out, so its expected text is built: 149 spaces and the
    // digit, 150 characters in all.
    for (const auto& c : cases) {
        std::string got = formatv(c.fmt, {c.arg});
        if (c.want)
            EXPECT_EQ(got, c.want) << c.fmt;
        else
            EXPECT_EQ(got, "[" + std::string(149, ' ') + "1]") << c.fmt;
    }
}
