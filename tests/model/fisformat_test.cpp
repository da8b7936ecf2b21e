/*
 * Exercises the ticket-format model in several areas. It covers one pass of the template language,
 * the default entry and exit templates and the reserved variable table, and tickets rendered from
 * sample weighings. It also covers equality and age by version, and fis.dat in both its
 * object-stream form and its older marker-delimited text form. Rendering cases install a format
 * and header through FormatScope, then render from the instance or from a kopyala copy. File cases
 * work in a temporary directory through dosyaKaydet and dosyadanGetir, and every refused file must
 * give the single message "Ticket format file is not valid.".
 */
#include "fisformat.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>

#include "printer_fixture.h"
#include "zozereapp.h"
#include "zozereexception.h"

// environ is handed to posix_spawn so the child process inherits this process's environment.
extern char** environ;

namespace zozere {
namespace {

using test::FormatScope;

// The printer's START, empty here.
const std::vector<TextDegisken> START{TextDegisken("START", "")};

// Splits on '\n' only and always keeps the piece after the last line feed. For "a\nb\n" it returns
// {"a", "b", ""}, and for text without a line feed it returns one element.
std::vector<std::string> lines(const std::string& s)
{
    std::vector<std::string> r;
    std::size_t b = 0;
    for (std::size_t e; (e = s.find('\n', b)) != std::string::npos; b = e + 1)
        r.push_back(s.substr(b, e - b));
    r.push_back(s.substr(b));
    return r;
}

// Runs f and returns the ZozereException message, or "no exception" when f returns normally; any
// other exception type propagates and fails the test.
std::string message(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ZozereException& e) {
        return e.message();
    }
    return "no exception";
}

// ---------------------------------------------------------------------------
// Template language

struct YerlestirCase {
    const char* sablon;
    const char* beklenen;  // nullptr: the pass fails
};

TEST(SablonTest, OnePassOfTheTemplateLanguage)
{
    sablon::Sozluk s;
    s.set("A", "ab");
    s.set("TR", "şğ");
    // The third argument marks VERI as a data value. After padding, a data value's percent signs
    // become %(0x25)s. In the case below, "50%" is padded to five characters (three plus two
    // blanks), and only then is its '%' replaced, giving "50%(0x25)s  ".
    s.set("VERI", "50%", true);
    s.set("İSİM", "x");
    // Widths and precisions count characters, not bytes, and a width never truncates. A missing
    // parenthesis, an unknown name, a conversion other than s, a bare % and an oversized width all
    // make yerlestir throw runtime_error.
    const YerlestirCase cases[] = {
        {"[%(A)s]", "[ab]"},
        {"[%(A)5s]", "[   ab]"},
        {"[%(A)-5s]", "[ab   ]"},
        {"[%(TR)-4s]", "[şğ  ]"},  // widths count characters
        {"[%(A)1s]", "[ab]"},      // never cut
        {"[%(A).1s]", "[a]"},
        {"%%(A)s", "%(A)s"},
        {"%(İSİM)s", "x"},
        {"%(VERI)-5s|", "50%(0x25)s  |"},  // a data value keeps its percent sign
        {"%(A)d", nullptr},
        {"%(A)", nullptr},
        {"%(B)s", nullptr},
        {"%(A", nullptr},
        {"%s", nullptr},
        {"tail %", nullptr},
        {"%(A)99999s", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sablon);
        // A null beklenen marks a case where the pass must throw instead of returning text.
        if (c.beklenen)
            EXPECT_EQ(sablon::yerlestir(c.sablon, s), c.beklenen);
        else
            EXPECT_THROW(sablon::yerlestir(c.sablon, s), std::runtime_error);
    }
}

// ---------------------------------------------------------------------------
// Defaults and reserved names

TEST(FisFormatTest, DefaultTemplatesHaveTheirLines)
{
    // Both defaults are split into lines. The loop at the end checks that the first three lines,
    // the START/HEADER line and the lines before the dates, are identical in the entry and exit
    // templates.
    auto g = lines(FisFormat::DEFAULT_GIRIS_TARTI_FISI_FORMATI());
    auto c = lines(FisFormat::DEFAULT_CIKIS_TARTI_FISI_FORMATI());
    ASSERT_EQ(g.size(), 16u);
    ASSERT_EQ(c.size(), 19u);
    EXPECT_EQ(g[0], "%(START)s%(HEADER)s");
    EXPECT_EQ(g[3], std::string(40, ' ') + "TICKET NR : %(TICKET_NR)s");
    EXPECT_EQ(c[3], "EXIT DATE       : %(DATE_2)s %(TIME_2)s      TICKET NR : %(TICKET_NR)s");
    EXPECT_EQ(c[16], std::string(38, '-'));
    EXPECT_EQ(g[15], "    %(TICKET_COPY)s%(FF)s");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(g[i], c[i]);
}

TEST(FisFormatTest, ReservedNames)
{
    // OZEL_DEGISKENLER is ordered. FF comes first, then named entries in English and Turkish
    // spellings up to index 100. From index 101 come the 256 byte names 0x00 through 0xFF, so 101
    // + 256 = 357 entries in all.
    const auto& v = FisFormat::OZEL_DEGISKENLER();
    ASSERT_EQ(v.size(), 357u);
    EXPECT_EQ(v[0].ad, "FF");
    EXPECT_EQ(v[0].deger, "\f");
    EXPECT_EQ(v[1].ad, "WIDE_ON");
    EXPECT_EQ(v[2].ad, "GENİŞ_AÇ");
    EXPECT_EQ(v[71].ad, "CODE_FIELD_1_NAME");
    EXPECT_EQ(v[100].ad, "KOD_ALAN_5_AD_BÜYÜK");
    EXPECT_EQ(v[101].ad, "0x00");
    EXPECT_EQ(v[356].ad, "0xFF");
    // 0x1B sits at index 101 + 27 = 128, and its value is its own reference text, so substituting
    // it leaves the escape in place.
    EXPECT_EQ(v[101 + 0x1B].deger, "%(0x1B)s");
    for (const char* ad : {"ELLE_GİRİLDİ_1", "0x41", "KOD_ALAN_3_DEĞER", "FF"})
        EXPECT_TRUE(FisFormat::ozelDegiskenMi(ad)) << ad;
    // Lookup is exact and case-sensitive: "0x1b" is not reserved. Ticket value names such as NET
    // and A1, and the printer's START, are not reserved either.
    for (const char* ad : {"NET", "A1", "START", "0x1b"})
        EXPECT_FALSE(FisFormat::ozelDegiskenMi(ad)) << ad;
    // Degisken equality compares names only, so the same name with a different value still
    // compares equal.
    EXPECT_TRUE(Degisken("0x41") == TextDegisken("0x41", "other value"));
}

// ---------------------------------------------------------------------------
// Rendering

TEST(FisFormatTest, EntryTicketValues)
{
    FormatScope scope;
    auto f = FisFormat::getInstance();
    // With START empty, the first template line renders as an empty line.
    auto g = lines(f->girisTartiFisiGetir(test::girisTarti(), false, START));
    EXPECT_EQ(g[0], "");
    EXPECT_EQ(g[2], "ENTRANCE DATE   : 05/03/2026 07:04      MEMORY NR : 42");
    EXPECT_EQ(g[3], std::string(40, ' ') + "TICKET NR : 1234");
    EXPECT_EQ(g[5], "LICENSE PLATE   : 34 ABC 12");
    // three code fields: two filled, three empty ones print blanks
    EXPECT_EQ(g[7], "FIRMA           : ACME");
    EXPECT_EQ(g[8], "MAL CINSI       : KUM");
    // An empty code field prints its name column as 15 blanks followed by " : ".
    EXPECT_EQ(g[9], std::string(15, ' ') + " : ");
    EXPECT_EQ(g[11], std::string(15, ' ') + " : ");
    EXPECT_EQ(g[12], "OPERATOR        : AHMET");
    EXPECT_EQ(g[14], "1. WEIGHING     :   12340 kg     17");
    EXPECT_EQ(g[15], "    \f");

    // The copy flag fills TICKET_COPY with "<< TICKET COPY >>". Without it the last line holds
    // only the four spaces and the form feed.
    auto kopya = lines(f->girisTartiFisiGetir(test::girisTarti(), true, START));
    EXPECT_EQ(kopya[15], "    << TICKET COPY >>\f");
}

TEST(FisFormatTest, ExitTicketValues)
{
    FormatScope scope;
    auto c = lines(FisFormat::getInstance()->cikisTartiFisiGetir(test::cikisTarti(), false, START));
    EXPECT_EQ(c[3], "EXIT DATE       : 05/03/2026 09:30      TICKET NR : 1234");
    EXPECT_EQ(c[12], "OPERATOR        : MEHMET");
    EXPECT_EQ(c[14], "GROSS           :   12340 kg     17");
    EXPECT_EQ(c[15], "TARE            :    4560 kg     MANUAL");
    // NET is gross minus tare: 12340 - 4560 = 7780.
    EXPECT_EQ(c[17], "NET             :    7780 kg");
}

struct RenderCase {
    const char* ad;
    const char* sablon;
    bool cikis;
    const char* beklenen;  // nullptr: "Ticket format is not valid."
};

TEST(FisFormatTest, VariablesOnEntryAndExitTickets)
{
    // Entry tickets leave second-weighing names empty, while DARA and A2 make an entry render
    // fail. User variables are substituted in a second pass, so NR expands to the ticket number. A
    // user NET is replaced by the computed value on exit tickets but kept on entry tickets, and A1
    // always shows the ticket value, never the user's "a".
    const RenderCase cases[] = {
        {"entry has no second-weighing values", "[%(NET_WEIGHT)s|%(GROSS_DATE)s|%(TARE_MANUAL)s|%(WEIGHT_2)s]",
         false, "[|||]"},
        {"DARA on an entry ticket", "%(DARA)s", false, nullptr},
        {"A2 on an entry ticket", "%(A2)s", false, nullptr},
        {"numbers on an exit ticket", "%(NET)s %(DARA)s %(BRUT)s %(A1)s %(A2)s", true, "7780 4560 12340 12340 4560"},
        {"Turkish twins", "%(PLAKA)s %(FİŞ_NO)s %(KOD_ALAN_1_AD_BÜYÜK)s %(ELLE_GİRİLDİ_2)s", true,
         "34 ABC 12 1234 FIRMA MANUAL"},
        {"gross and tare sides", "%(GROSS_OPERATOR)s/%(TARE_OPERATOR)s %(TARE_TIME)s %(GROSS_RECORD_NR)s", true,
         "AHMET/MEHMET 09:30 17"},
        {"escape stays text", "%(0x1B)s%(0x40)s", false, "%(0x1B)s%(0x40)s"},
        {"lower-case escape", "%(0x1b)s", false, nullptr},
        {"user variable, second pass", "%(NR)s", false, "1234"},
        {"user variable NET overridden on exit", "%(NET)s|%(A1)s", true, "7780|12340"},
        {"user variable NET on entry", "%(NET)s|%(A1)s", false, "user|12340"},
        {"unknown variable", "%(NOPE)s", false, nullptr},
        {"malformed conversion", "%(PLAKA)d", false, nullptr},
        {"literal percent escape", "%(0x25)s", false, "%(0x25)s"},
    };
    FisFormat f;
    // NR refers to a ticket value name, so it shows the second pass at work; NET and A1 reuse
    // names of ticket values.
    f.degiskenler = {TextDegisken("NR", "%(TICKET_NR)s"), TextDegisken("NET", "user"), TextDegisken("A1", "a")};
    FormatScope scope(f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ad);
        // Each case renders from a fresh copy of the installed instance with both templates
        // replaced, so no case affects the next.
        FisFormat t = FisFormat::getInstance()->kopyala();
        t.girisTartiFisiFormati = t.cikisTartiFisiFormati = c.sablon;
        auto render = [&] {
            return c.cikis ? t.cikisTartiFisiGetir(test::cikisTarti()) : t.girisTartiFisiGetir(test::girisTarti());
        };
        // A null beklenen means the render must throw the invalid-format exception.
        if (c.beklenen)
            EXPECT_EQ(render(), c.beklenen);
        else
            EXPECT_EQ(message([&] { render(); }), "Ticket format is not valid.");
    }
}

TEST(FisFormatTest, HeaderIsSubstitutedBeforeTheTicketValues)
{
    // Lines with the wide or condensed flag are wrapped in the WIDE_ON/WIDE_OFF or
    // CONDENSED_ON/CONDENSED_OFF values from the extra variables. A line with both flags is
    // printed bare, and HEADER and BAŞLIK give identical text. The %(TICKET_NR)s header line comes
    // out empty rather than 1234, because the header is filled in before the ticket values.
    FormatScope scope(FisFormat("%(HEADER)s|%(BAŞLIK)s", ""),
                      {Satir("FIRMA", true, false), Satir("%(TICKET_NR)s"), Satir("dar", false, true),
                       Satir("both", true, true)});
    std::vector<TextDegisken> ekstra{TextDegisken("WIDE_ON", "<"), TextDegisken("WIDE_OFF", ">"),
                                     TextDegisken("CONDENSED_ON", "("), TextDegisken("CONDENSED_OFF", ")")};
    std::string s = FisFormat::getInstance()->girisTartiFisiGetir(test::girisTarti(), false, ekstra);
    EXPECT_EQ(s, "<FIRMA>\n\n(dar)\nboth|<FIRMA>\n\n(dar)\nboth");

    // What is no conversion of a known variable is the line's own text, never a failure.
    FisBaslik::setInstance(std::make_shared<FisBaslik>(std::vector<Satir>{Satir("%(BOZUK %50")}));
    EXPECT_EQ(FisFormat::getInstance()->girisTartiFisiGetir(test::girisTarti()),
              "%(0x25)s(BOZUK %(0x25)s50|%(0x25)s(BOZUK %(0x25)s50");
}

TEST(FisFormatTest, PercentSignInDataSurvivesBothPasses)
{
    FormatScope scope(FisFormat("%(CODE_FIELD_1_VALUE)-6s|%(OPERATOR_1)s", ""));
    // The operator is set to "%(TICKET_NR)s" and is never expanded by the second pass. Its '%' is
    // escaped, and the operator upper-casing turns the final s into S. The code field "50%" is
    // padded to six characters before its '%' is escaped.
    CiftTarti c = test::girisTarti("34 ABC 12", "%(TICKET_NR)s");
    c.setKodlar(test::kodlar({{"Firma", "50%"}}));
    EXPECT_EQ(FisFormat::getInstance()->girisTartiFisiGetir(c), "50%(0x25)s   |%(0x25)s(TICKET_NR)S");
}

TEST(FisFormatTest, TurkishUpperCaseOfCodeFieldNames)
{
    // Under the tr language, the _BIG name is upper-cased with Turkish rules, so "Geliş yeri"
    // becomes "GELİŞ YERİ" with a dotted capital İ, padded to 15 characters.
    test::LanguageScope tr("tr");
    FormatScope scope(FisFormat("%(CODE_FIELD_1_NAME_BIG)-15s|%(CODE_FIELD_1_NAME)s", ""));
    CiftTarti c = test::girisTarti();
    c.setKodlar(test::kodlar({{"Geliş yeri", "x"}}));
    EXPECT_EQ(FisFormat::getInstance()->girisTartiFisiGetir(c), "GELİŞ YERİ     |Geliş yeri");
}

// ---------------------------------------------------------------------------
// Equality, copies, age

TEST(FisFormatTest, EqualityCopyAndAge)
{
    // kopyala copies templates and variables but leaves version and checksum unset. == still finds
    // a and b equal, so it ignores those two fields and compares variable values.
    FisFormat a("g", "c", {TextDegisken("X", "1")}, Version("1.0.0"), "abc");
    FisFormat b = a.kopyala();
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(b.version);
    EXPECT_FALSE(b.checksum);
    b.degiskenler[0].deger = "2";
    EXPECT_FALSE(a == b);

    // eski is true with no version, an unparsable or empty version, or 1.0.10. It is false for
    // 1.0.11 and 2.0.0.
    struct {
        std::optional<Version> v;
        bool eski;
    } cases[] = {{std::nullopt, true},         {Version("1.0.10"), true}, {Version("1.0.11"), false},
                 {Version("2.0.0"), false},    {Version("bozuk"), true},  {Version(""), true}};
    for (const auto& c : cases) {
        FisFormat f;
        f.version = c.v;
        EXPECT_EQ(f.eski(), c.eski) << (c.v ? c.v->string() : "none");
    }
}

// ---------------------------------------------------------------------------
// fis.dat

class FisDatTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // The data subdirectory does not exist yet, so saving must create it.
    std::filesystem::path path = dir / "data" / "fis.dat";

    FisFormat ornek()
    {
        // The sample carries Turkish letters, a backslash, a line feed, a carriage return, a euro
        // sign and an emoji. It also has an empty variable value, a lower-case name and a value
        // containing '='.
        return FisFormat("%(START)sçift \\ satır\nşğü €😀\r", "%(0x1B)s%(NR)s",
                         {TextDegisken("NR", "%(TICKET_NR)s"), TextDegisken("BOŞ", ""), TextDegisken("ad", "d=e")});
    }
    void expectInvalid(const std::string& bytes)
    {
        // Writes the raw bytes, then expects loading to fail with the single invalid-file message.
        test::writeFile(path, bytes);
        EXPECT_EQ(message([&] { FisFormat::dosyadanGetir(path); }), "Ticket format file is not valid.");
    }
};

TEST_F(FisDatTest, WriteAndReadBack)
{
    FisFormat f = ornek();
    f.dosyayaKaydet(path);
    // Saving stamps the running program's version and a 32-character hex checksum onto the object
    // itself, not just into the file.
    EXPECT_EQ(f.version, ZozereApp::VERSION);
    ASSERT_TRUE(f.checksum);
    EXPECT_EQ(f.checksum->size(), 32u);
    FisFormat g = FisFormat::dosyadanGetir(path);
    EXPECT_TRUE(f == g);
    EXPECT_EQ(g.girisTartiFisiFormati, f.girisTartiFisiFormati);
    EXPECT_EQ(g.version, ZozereApp::VERSION);
    EXPECT_EQ(g.checksum, f.checksum);
    EXPECT_FALSE(g.eski());

    // the file holds Latin-1 bytes and escapes, never a raw line feed in a text
    std::string bytes = test::readFile(path);
    EXPECT_NE(bytes.find("\\u015f"), std::string::npos);
    EXPECT_NE(bytes.find("\\u005c"), std::string::npos);
    EXPECT_NE(bytes.find("\\U0001f600"), std::string::npos);
    EXPECT_NE(bytes.find("\xe7"), std::string::npos);
    EXPECT_EQ(bytes.find(".\n"), std::string::npos);
    EXPECT_EQ(bytes.back(), '.');
    // replaced atomically: no temporary file left beside it
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1);
}

TEST_F(FisDatTest, ChecksumUsesTheFixedDigits)
{
    FisFormat f("a", "b", {TextDegisken("x", "y"), TextDegisken("z", "")});
    EXPECT_EQ(FisFormat::CHECKSUM_ON_EK.size(), 5u);
    EXPECT_EQ(FisFormat::CHECKSUM_SON_EK.size(), 3u);
    // MD5 of "73915" "a" "b" "x=y" "z=" "284"
    EXPECT_EQ(FisFormat::dosyaChecksumGetir(f), "b95449a4154e2a2a3f483ba90c5686e3");
}

TEST_F(FisDatTest, OneChangedByteFailsTheChecksum)
{
    FisFormat f = ornek();
    f.dosyayaKaydet(path);
    std::string bytes = test::readFile(path);
    // "ift" comes from "çift" in the entry template. Changing one byte there leaves the stream
    // parseable, so the refusal must come from the checksum.
    auto p = bytes.find("ift");
    ASSERT_NE(p, std::string::npos);
    bytes[p] = 'S';
    expectInvalid(bytes);
}

TEST_F(FisDatTest, StreamWrittenByHandWithMemoAndSurrogates)
{
    // fields in any order, an unknown field, g for repeated references and
    // keys, a V text with a Latin-1 byte and escaped surrogates, S values
    FisFormat expected("giri\xc3\xbe\xf0\x9f\x98\x80", "c", {TextDegisken("A", "1"), TextDegisken("B", "2")});
    // The checksum is computed from the expected object and embedded in double quotes, while the
    // keys use single quotes, so both S quoting styles must be accepted.
    std::string cs = FisFormat::dosyaChecksumGetir(expected);
    std::string s =
        "ccopy_reg\n_reconstructor\np0\n(cmodel.fisformat\nFisFormat\np1\nc__builtin__\nobject\np2\nNtp3\nRp4\n"
        "(dp5\nS'checksum'\np6\nS\"" + cs + "\"\np7\n"
        "sS'cikisTartiFisiFormati'\nVc\nsS\"girisTartiFisiFormati\"\nVgiri\xfe\\ud83d\\ude00\n"
        "sS'extra'\nVignored\n"
        "sS'degiskenler'\n(lp8\n"
        "g0\n(cmodel.fisformat\nTextDegisken\np9\ng2\nNtR(dS'ad'\np10\nS'A'\nsS'deger'\np11\nV1\nsba"
        "g0\n(g9\ng2\nNtR(dg10\nVB\nsg11\nS'\\x32'\nsba"
        "sS'version'\nN"
        "sb.trailing bytes are ignored";
    test::writeFile(path, s);
    FisFormat g = FisFormat::dosyadanGetir(path);
    EXPECT_TRUE(g == expected);
    EXPECT_EQ(g.girisTartiFisiFormati, expected.girisTartiFisiFormati);
    EXPECT_FALSE(g.version);
    // A version of N loads as no version, which counts as old.
    EXPECT_TRUE(g.eski());

    // a newer program's file loads and is not old
    std::string newer = s;
    const std::string none = "S'version'\nN";
    // Replacing N with a reconstructed Version object holding 9.1.0 shows that version objects are
    // read from the stream. A version newer than the old limit is not old.
    newer.replace(newer.find(none), none.size(),
                  "S'version'\ng0\n(cmodel.version\nVersion\ng2\nNtR(dS'string'\nV9.1.0\nsb");
    test::writeFile(path, newer);
    FisFormat n = FisFormat::dosyadanGetir(path);
    EXPECT_EQ(n.version, Version("9.1.0"));
    EXPECT_FALSE(n.eski());
}

TEST_F(FisDatTest, HostileStreamsAreRefused)
{
    // Common prefix that reconstructs a FisFormat; several cases below append a defect after it.
    std::string fis = "ccopy_reg\n_reconstructor\n(cmodel.fisformat\nFisFormat\nc__builtin__\nobject\nNtR";
    // Every case must end in the same invalid-file message, never a crash or another exception
    // type. The cases include empty input, a foreign class, a call without a tuple, deep nesting,
    // huge or unknown memo indexes, truncation, a missing stop, a wrong top-level type, and misuse
    // of set or build. The rest are bad quoting or escapes, a lone surrogate, a missing checksum
    // and a variable of the wrong type.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"unknown class", "ccopy_reg\n_reconstructor\n(cos\nsystem\nc__builtin__\nobject\nNtR(dS'x'\nVy\nsb."},
        {"callable without tuple", "cos\nsystem\nVls\nR."},
        {"deep nesting", std::string(100000, '(') + "."},
        {"huge memo index", "Vx\np99999999999999999999\n."},
        {"unknown memo index", "g7\n."},
        {"truncated", fis + "(dS'girisTartiFisiFormati'\nVa"},
        {"no stop", fis + "(dS'girisTartiFisiFormati'\nVa\ns"},
        {"top is not a format", "Vtext\n."},
        {"set on a list", "(lVk\nVv\ns."},
        {"self-referencing list", "(lp1\ng1\na."},
        {"build on a text", "Vt\n(db."},
        {"bad S quoting", fis + "(dS'girisTartiFisiFormati\nVa\nsb."},
        {"bad V escape", fis + "(dS'girisTartiFisiFormati'\nV\\u12\nsb."},
        {"lone surrogate", fis + "(dS'girisTartiFisiFormati'\nV\\ud800\nsb."},
        {"missing checksum", fis + "(dS'girisTartiFisiFormati'\nVa\nsS'cikisTartiFisiFormati'\nVb\nsb."},
        {"variable of the wrong class",
         fis + "(dS'girisTartiFisiFormati'\nVa\nsS'cikisTartiFisiFormati'\nVb\nsS'degiskenler'\n(lVx\nasb."},
    };
    for (const auto& [ad, bytes] : cases) {
        SCOPED_TRACE(ad);
        expectInvalid(bytes);
    }
}

// One object with a flood of distinct fields is refused in time linear in the input.
TEST_F(FisDatTest, AnObjectWithTooManyFieldsIsRefusedQuickly)
{
    // Builds a FisFormat dictionary with alanlar distinct field names that all share one memoised
    // value through g1. The input grows linearly while the number of values stays small.
    auto akis = [](std::size_t alanlar) {
        // One value shared through the memo: a node per field, well inside the node limit.
        std::string s = "ccopy_reg\n_reconstructor\n(cmodel.fisformat\nFisFormat\nc__builtin__\nobject\nNtR(d"
                        "S'alan_0'\nVv\np1\ns";
        for (std::size_t k = 1; k < alanlar; ++k)
            s += "S'alan_" + std::to_string(k) + "'\ng1\ns";
        return s + "b.";
    };
    std::string sel = akis(100000);
    // 100000 fields make more than 1.4 MB of input, which must be refused within two seconds.
    ASSERT_GT(sel.size(), 1400000u);
    auto t0 = std::chrono::steady_clock::now();
    expectInvalid(sel);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
    // A handful of unknown fields beside the known ones still reads.
    FisFormat f = ornek();
    f.dosyayaKaydet(path);
    std::string bytes = test::readFile(path);
    std::string ekstra;
    for (int k = 0; k < 20; ++k)
        ekstra += "S'gelecek" + std::to_string(k) + "'\nVv\ns";
    std::size_t ilkAlan = bytes.find("(d");
    ASSERT_NE(ilkAlan, std::string::npos);
    // The extra fields go right after the line that opens the object's field dictionary, ahead of
    // every known field.
    bytes.insert(bytes.find('\n', ilkAlan + 2) + 1, ekstra);
    test::writeFile(path, bytes);
    // Twenty unknown fields are accepted, and the loaded format still equals the saved one.
    EXPECT_TRUE(FisFormat::dosyadanGetir(path) == f);
}

// A file that is no object stream is read in its older text form in memory
// bounded by the file's size; read in a fresh process to measure it.
TEST_F(FisDatTest, TheOlderFormIsReadInBoundedMemory)
{
    // Each 8 MB input is read by a separate child process, so its peak memory growth is measured
    // apart from this process.
    const std::size_t boyut = 8000000;
    const std::pair<const char*, std::string> cases[] = {
        {"line feeds", std::string(boyut, '\n')},
        {"one template of empty lines", "-----GIRIS TARTI FISI BASLA-----\n" + std::string(boyut, '\n')},
        {"variables", "-----GIRIS TARTI FISI BASLA-----\n-----GIRIS TARTI FISI BITIR-----\n\n"
                      "-----CIKIS TARTI FISI BASLA-----\n-----CIKIS TARTI FISI BITIR-----\n\n"
                      "-----KULLANICI TANIMLI DEGISKENLER BASLA-----\n" + [&] {
                          std::string v;
                          while (v.size() < boyut)
                              v += "a=\n";
                          return v;
                      }()},
    };
    for (const auto& [ad, bytes] : cases) {
        SCOPED_TRACE(ad);
        test::writeFile(path, bytes);
        std::filesystem::path sonuc = dir / "sonuc.txt";
        // The helper executable is run with --fisdat, the file path and an output path. It writes
        // a result word and a kilobyte figure to the output file.
        std::string exe = ZOZERE_DATABASE_CHILD, secenek = "--fisdat", dosya = path.string(), out = sonuc.string();
        std::vector<char*> args = {exe.data(), secenek.data(), dosya.data(), out.data(), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, exe.c_str(), nullptr, nullptr, args.data(), environ), 0);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        std::ifstream in(sonuc);
        std::string ne;
        long kb = -1;
        in >> ne >> kb;
        EXPECT_EQ(ne, "invalid");
        EXPECT_GE(kb, 0);
        // The growth must stay under 100 * 1024 kB, that is 100 MiB, for an 8 MB input.
        EXPECT_LT(kb, 100 * 1024) << "peak memory grew by " << kb << " kB for a file of " << bytes.size();
    }
}

TEST_F(FisDatTest, OlderTextForm)
{
    FisFormat f("giriş 1\ngiriş 2", "çıkış", {TextDegisken("A", "1"), TextDegisken("BOS", "")});
    std::string cs = FisFormat::dosyaChecksumGetir(f);
    // Builds the older file with '|' standing for a line break, then swaps each '|' for nl. This
    // way the same content is tried with LF, CRLF and CR line ends.
    auto metin = [&](const std::string& degiskenler, const std::string& checksum, const char* nl = "\n") {
        std::string s = std::string("-----GIRIS TARTI FISI BASLA-----|giriş 1|giriş 2|-----GIRIS TARTI FISI BITIR-----||") +
                        "-----CIKIS TARTI FISI BASLA-----|çıkış|-----CIKIS TARTI FISI BITIR-----||" +
                        "-----KULLANICI TANIMLI DEGISKENLER BASLA-----|" + degiskenler +
                        "-----KULLANICI TANIMLI DEGISKENLER BITIR-----||" + "-----CHECKSUM BASLA-----|" + checksum +
                        "|-----CHECKSUM BITIR-----|whatever follows";
        std::string r;
        for (char c : s)
            r += c == '|' ? std::string(nl) : std::string(1, c);
        return r;
    };
    for (const char* nl : {"\n", "\r\n", "\r"}) {
        test::writeFile(path, metin("A=1|BOS=|", cs, nl));
        FisFormat g = FisFormat::dosyadanGetir(path);
        // The older form loads with neither version nor checksum, so it counts as old.
        EXPECT_TRUE(g == f);
        EXPECT_FALSE(g.version);
        EXPECT_FALSE(g.checksum);
        EXPECT_TRUE(g.eski());
    }
    // Refused cases: a variable line with two '=', one with none, an all-zero checksum, and a
    // variable list that no longer matches the checksum.
    expectInvalid(metin("A=1|BOS=|X=1=2|", cs));
    expectInvalid(metin("A=1|BOS|", cs));
    expectInvalid(metin("A=1|BOS=|", std::string(32, '0')));
    expectInvalid(metin("A=1|", cs));
    const std::string ok = metin("A=1|BOS=|", cs);
    // Each pair damages one marker: it drops the blank line after the entry end, shortens the exit
    // start marker, removes the variables or checksum end marker, or removes the entry start line.
    // Each change must make the file invalid.
    const std::pair<const char*, const char*> bozuklar[] = {
        {"-----GIRIS TARTI FISI BITIR-----\n\n", "-----GIRIS TARTI FISI BITIR-----\n"},
        {"-----CIKIS TARTI FISI BASLA-----", "-----CIKIS TARTI FISI BASLA----"},
        {"-----KULLANICI TANIMLI DEGISKENLER BITIR-----", ""},
        {"-----CHECKSUM BITIR-----", ""},
        {"-----GIRIS TARTI FISI BASLA-----\n", ""},
    };
    for (const auto& [bul, yeni] : bozuklar) {
        std::string s = ok;
        s.replace(s.find(bul), std::string_view(bul).size(), yeni);
        SCOPED_TRACE(bul);
        expectInvalid(s);
    }
    test::writeFile(path, ok);
    EXPECT_TRUE(FisFormat::dosyadanGetirEski(path) == f);
}

TEST_F(FisDatTest, MissingFileAndInstance)
{
    // With no instance and no file at PATH, getInstance throws the invalid-file exception instead
    // of building a default format.
    FisFormat::setInstance(nullptr);
    std::filesystem::remove(FisFormat::PATH());
    EXPECT_EQ(message([] { FisFormat::getInstance(); }), "Ticket format file is not valid.");
    FisFormat f = ornek();
    // The no-argument save writes to PATH, and the following getInstance loads the format from
    // there.
    f.dosyayaKaydet();
    EXPECT_TRUE(*FisFormat::getInstance() == f);
    FisFormat::setInstance(nullptr);
    std::filesystem::remove(FisFormat::PATH());
}

TEST_F(FisDatTest, SaveFailure)
{
    test::writeFile(dir / "file", "x");
    FisFormat f = ornek();
    // dir/file is a regular file, so no directory can be created under it. The message starts with
    // the fixed prefix, followed by the error text.
    std::string m = message([&] { f.dosyayaKaydet(dir / "file" / "fis.dat"); });
    EXPECT_EQ(m.rfind("Could not save ticket format.\nError: '", 0), 0u) << m;
    EXPECT_TRUE(f.checksum);  // stamped before the write
}

}  // namespace
}  // namespace zozere
