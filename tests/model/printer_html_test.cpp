#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <chrono>
#include <cstdio>
#include <thread>

#include "launcher.h"
#include "printer.h"
#include "printer_fixture.h"
#include "util.h"
#include "zozereapp.h"
#include "zozereexception.h"

namespace fs = std::filesystem;

namespace zozere {
namespace {

using test::FormatScope;

// One recorded launch: the program path and its arguments.
struct Baslatma {
    std::string program;
    std::vector<std::string> args;
};

class LauncherScope {
public:
    LauncherScope()
    {
        // setLauncher returns the launcher it replaces, and the destructor puts it back. While the
        // scope lives, nothing is started.
        old_ = platform::setLauncher([this](const std::string& p, const std::vector<std::string>& a) {
            calls.push_back({p, a});
        });
    }
    ~LauncherScope() { platform::setLauncher(old_); }
    std::vector<Baslatma> calls;

private:
    platform::Launcher old_;
};

std::size_t count(const std::string& s, const std::string& what)
{
    std::size_t n = 0;
    // The search restarts one character after each match, so overlapping matches count: "aaa"
    // holds "aa" twice.
    for (std::size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1))
        ++n;
    return n;
}

CiftTarti htmlTarti()
{
    // Turkish letters in the plate and the operator test the UTF-8 output.
    CiftTarti c = test::girisTarti("06 ÇĞ 123", "ŞÜKRÜ");
    // HTML-special characters and a percent sign in the code values test the escaping, and check
    // that a value is never read as format text.
    c.setKodlar(test::kodlar({{"Firma", "<b>doğan & oğul</b>"}, {"Mal Cinsi", "50%"}}));
    return c;
}

// Runs an HTML ticket and returns the page written.
std::string htmlPage(HTMLPrinter& p, const CiftTarti& c, LauncherScope& l)
{
    auto job = p.fis(c);
    // An HTML ticket takes two steps and exactly one launch; the first launch argument is the
    // page's path.
    EXPECT_EQ(test::runAll(*job), 2);
    EXPECT_EQ(l.calls.size(), 1u);
    // With no launch, an empty page is returned, so the later find checks fail instead of at()
    // throwing.
    if (l.calls.empty())
        return {};
    return test::readFile(l.calls.back().args.at(0));
}

TEST(HTMLPrinterTest, TurkishTicketPageIsUtf8AndEscaped)
{
    test::LanguageScope tr("tr");
    FormatScope scope(FisFormat(HTMLPrinter::DEFAULT_GIRIS_TARTI_FISI_FORMATI_A4(),
                                HTMLPrinter::DEFAULT_CIKIS_TARTI_FISI_FORMATI_A4()),
                      {Satir("FEXA & KANTAR", true, false), Satir("İzmir", false, true), Satir("düz")});
    LauncherScope launcher;
    HTMLPrinter p;
    EXPECT_NO_THROW(p.isReady());
    std::string page = htmlPage(p, htmlTarti(), launcher);
    EXPECT_NE(page.find("PLAKA NO</div><div class=\"buyuk\" style=\"outline: outset\">: 06 ÇĞ 123</div>"),
              std::string::npos);
    // The code value comes out upper-cased with Turkish letters kept (ğ to Ğ), and its <, > and &
    // are escaped.
    EXPECT_NE(page.find(": &lt;B&gt;DOĞAN &amp; OĞUL&lt;/B&gt;"), std::string::npos);
    // A percent sign in a value is printed as it is.
    EXPECT_NE(page.find(": 50%</div>"), std::string::npos);
    EXPECT_NE(page.find("<h1>FEXA &amp; KANTAR</h1>\r\n<h3>İzmir</h3>\r\ndüz"), std::string::npos);
    EXPECT_NE(page.find("left: 50%; transform: translateX(-50%);"), std::string::npos);
    EXPECT_NE(page.find("1. TARTIM</div><div class=\"buyuk\" style=\"text-align: right\">:   12340 kg</div>"),
              std::string::npos);
    EXPECT_EQ(count(page, "<section class=\"sheet padding-15mm\""), 2u);
    // No unresolved "%(" variable and no ESC byte may reach the page, whose lines end in CRLF.
    EXPECT_EQ(page.find("%("), std::string::npos);
    EXPECT_EQ(page.find('\x1b'), std::string::npos);
    EXPECT_NE(page.find("\r\n"), std::string::npos);
    EXPECT_TRUE(util::isValidUtf8(page));

    const Baslatma& b = launcher.calls.at(0);
    // The page goes to the installation's bin/pdf_yazdir. Its arguments are the absolute .html
    // path and the same path with ".pdf" added.
    EXPECT_EQ(b.program, (ZozereApp::DIR() / "bin" / "pdf_yazdir").string());
    ASSERT_EQ(b.args.size(), 2u);
    EXPECT_EQ(fs::path(b.args[0]).extension(), ".html");
    EXPECT_TRUE(fs::path(b.args[0]).is_absolute());
    EXPECT_EQ(b.args[1], b.args[0] + ".pdf");
    // The recording launcher leaves the page on disk, so the test deletes it.
    fs::remove(b.args[0]);
}

TEST(HTMLPrinterTest, DefaultTemplatesRender)
{
    struct {
        bool cikis;
        const char* tip;
        const char* marka;
    } cases[] = {{false, "A4", "size: A4 }"}, {false, "A5", "size: A5 landscape"},
                 {true, "", "size: A4 }"},    {true, "A5", "size: A5 landscape"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cikis ? "exit " : "entry ") + c.tip);
        HTMLPrinter p;
        std::string giris = p.getDefaultGirisTartiFisFormati(c.tip);
        std::string cikis = p.getDefaultCikisTartiFisFormati(c.tip);
        FormatScope scope(FisFormat(giris, cikis));
        LauncherScope launcher;
        std::string page = htmlPage(p, c.cikis ? test::cikisTarti() : test::girisTarti(), launcher);
        EXPECT_NE(page.find(c.marka), std::string::npos);
        // The body class and the title are expected in every template, the A4 ones included.
        EXPECT_NE(page.find("<body class=\"A5 landscape\">"), std::string::npos);
        EXPECT_NE(page.find("<title>Zozere Fişi</title>"), std::string::npos);
        EXPECT_NE(page.find("alt=\"FEXA\""), std::string::npos);
        // The A5 pages hold two HTML comments and no "page-break-after: avoid"; the A4 pages hold
        // no comment and one of those rules.
        EXPECT_EQ(count(page, "<!--"), std::string_view(c.tip) == "A5" ? 2u : 0u);
        EXPECT_EQ(count(page, "page-break-after: avoid"), std::string_view(c.tip) == "A5" ? 0u : 1u);
        if (c.cikis) {
            // The net is padded to 8 characters after ": ", as the 12340 first weighing is: "
            // 7780" and "   12340".
            EXPECT_NE(page.find(">:    7780 kg</div>"), std::string::npos);
        }
        // The page is deleted in each case, so the loop leaves no files behind.
        if (!launcher.calls.empty())
            fs::remove(launcher.calls[0].args[0]);
    }
}

TEST(HTMLPrinterTest, CancelBeforeTheLastStepWritesNothing)
{
    // The exit format is empty: an entry job never uses it.
    FormatScope scope(FisFormat(HTMLPrinter::DEFAULT_GIRIS_TARTI_FISI_FORMATI_A5(), ""));
    LauncherScope launcher;
    HTMLPrinter p;
    auto job = p.girisTartiFisi(test::girisTarti());
    EXPECT_TRUE(job->step());
    job->cancel();
    EXPECT_FALSE(job->step());
    // The page is written and launched only in the last step, so cancelling after the first step
    // launches nothing.
    EXPECT_TRUE(launcher.calls.empty());
}

TEST(HTMLPrinterTest, LaunchFailureIsPrinterError)
{
    FormatScope scope(FisFormat(HTMLPrinter::DEFAULT_GIRIS_TARTI_FISI_FORMATI_A5(), ""));
    // A LaunchError from the launcher reaches the caller as a ZozereException whose message is
    // "Printer Error". The old launcher is put back by hand at the end of the test.
    auto old = platform::setLauncher(
        [](const std::string&, const std::vector<std::string>&) { throw platform::LaunchError("no"); });
    HTMLPrinter p;
    auto job = p.girisTartiFisi(test::girisTarti());
    EXPECT_TRUE(job->step());
    std::string text;
    try {
        job->step();
    } catch (const ZozereException& e) {
        text = e.message();
    }
    EXPECT_EQ(text, "Printer Error");
    platform::setLauncher(old);
}

TEST(HTMLPrinterTest, ReportKeepsItsLines)
{
    FormatScope scope(FisFormat(), {Satir("A<B", true, false)});
    LauncherScope launcher;
    HTMLPrinter p;
    // The arguments are a count of 1, a net of 7780 kg and a list holding the one finished
    // weighing.
    RaporSonuc rs(1, test::kg(7780), std::make_shared<CiftTartiVector>(std::vector<CiftTarti>{test::cikisTarti()}));
    // The percent sign in the report name must print as typed.
    Rapor r("Bugün %50", DateTime{2026, 3, 5, 18, 45, 0}, {}, rs);
    auto job = p.detayliRapor(r, {KodAlan(1, "Firma")});
    test::runAll(*job);
    ASSERT_EQ(launcher.calls.size(), 1u);
    std::string page = test::readFile(launcher.calls[0].args[0]);
    fs::remove(launcher.calls[0].args[0]);
    // The report is preformatted text in <pre>: the header line is escaped, and CRLF lines and a
    // dashed rule follow it.
    EXPECT_NE(page.find("<pre>A&lt;B\r\n------------------------------\r\n"), std::string::npos);
    EXPECT_NE(page.find("REPORT NAME               : Bugün %50\r\n"), std::string::npos);
    // A detail row: ticket number, plate, the day of the second weighing and its operator MEHMET.
    EXPECT_NE(page.find(" 1234 34 ABC 12  05/03/2026 MEHMET "), std::string::npos);
    EXPECT_NE(page.find("</pre>"), std::string::npos);
    EXPECT_EQ(page.find('\x1b'), std::string::npos);
    // The page holds no ESC byte and no form feed.
    EXPECT_EQ(page.find('\f'), std::string::npos);
}

// ---------------------------------------------------------------------------
// Launcher and the Linux PDF script

TEST(LauncherTest, ArgumentsArriveWithoutAShell)
{
    test::TempDir dir;
    fs::path script = dir / "kaydet";
    fs::path out = dir / "out";
    // The script writes each argument in brackets to a temporary file and then renames it, so the
    // polling loop never reads a half-written file.
    test::writeFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$0.out.tmp\"\n"
                            "mv \"$0.out.tmp\" \"" + out.string() + "\"\n");
    ::chmod(script.c_str(), 0755);
    // A blank, a shell command substitution and quotes must all arrive unchanged, one argument
    // each.
    platform::startDetached(script.string(), {"a b", "$(echo x); rm -rf /", "'q'"});
    // Polls for up to 2 s (200 × 10 ms), since the program runs detached.
    for (int i = 0; i < 200 && !fs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(test::readFile(out), "[a b]\n[$(echo x); rm -rf /]\n['q']\n");

    // A bare name, a missing path, and a file written without the execute bit each raise
    // LaunchError.
    EXPECT_THROW(platform::startDetached("kaydet", {}), platform::LaunchError);
    EXPECT_THROW(platform::startDetached((dir / "yok").string(), {}), platform::LaunchError);
    test::writeFile(dir / "duz", "x");
    EXPECT_THROW(platform::startDetached((dir / "duz").string(), {}), platform::LaunchError);
}

// The folder's files whose names an HTML print gives.
std::vector<std::string> baskiDosyalari(const fs::path& dir)
{
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("zozere-", 0) == 0)
            v.push_back(e.path().filename().string());
    // Sorted, so the result compares as a plain vector whatever the directory order is.
    std::sort(v.begin(), v.end());
    return v;
}

// The installation's script with stand-ins for WeasyPrint and lp: the PDF is
// made under a private name, the script removes both files once lp has it, and
// the files of earlier prints are swept at the next start, a running print's kept.
TEST(PdfYazdirTest, NoFileOfAPrintStaysInTheTemporaryFolder)
{
    fs::path root = ZozereApp::DIR();
    fs::create_directories(root / "bin");
    // The shipped script is copied into the installation's bin and replaces any older copy.
    fs::copy_file(fs::path(ZOZERE_SOURCE_DIR) / "dist" / "bin" / "pdf_yazdir", root / "bin" / "pdf_yazdir",
                  fs::copy_options::overwrite_existing);
    test::TempDir tmp, araclar;
    const fs::path kayit = araclar / "lp.txt";
    test::writeFile(araclar / "weasyprint", "#!/bin/sh\ncat \"$2\" > \"$3\"\n");
    test::writeFile(araclar / "lp", "#!/bin/sh\nshift\nstat -c '%a %s' \"$1\" > \"" + kayit.string() + ".yeni\"\nmv \"" +
                                        kayit.string() + ".yeni\" \"" + kayit.string() + "\"\n");
    ::chmod((araclar / "weasyprint").c_str(), 0755);
    ::chmod((araclar / "lp").c_str(), 0755);
    const std::string eskiPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    const char* eskiTmp = std::getenv("TMPDIR");
    const std::string eskiTmpDeger = eskiTmp ? eskiTmp : "";
    ::setenv("PATH", (araclar.path().string() + ":" + eskiPath).c_str(), 1);
    ::setenv("TMPDIR", tmp.path().c_str(), 1);
    ::setenv("ZOZERE_LP", (araclar / "lp").c_str(), 1);

    // Minimal formats: the test looks only at the files, not at the page's content.
    FormatScope scope(FisFormat("<p>%(PLAKA)s</p>", "<p>%(NET)s</p>"));
    HTMLPrinter p;
    auto job = p.girisTartiFisi(test::girisTarti());
    test::runAll(*job);
    // the script runs on its own: wait until it has printed and removed the files
    for (int i = 0; i < 600 && !(fs::exists(kayit) && baskiDosyalari(tmp.path()).empty()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(fs::exists(kayit)) << "the script printed nothing";
    std::string basilan = test::readFile(kayit);
    // Mode 600 means the PDF was readable only by its owner when lp got it; "600 0" would mean a
    // PDF of zero bytes.
    EXPECT_EQ(basilan.substr(0, 4), "600 ") << basilan;
    EXPECT_NE(basilan, "600 0\n") << "the PDF was empty";
    EXPECT_EQ(baskiDosyalari(tmp.path()), std::vector<std::string>{});

    // Left by prints whose script never ran or was killed; one still printing.
    for (const char* ad : {"zozere-Ab12Cd.html", "zozere-Ab12Cd.html.pdf", "zozere-Zz99Yy.html.pdf"})
        test::writeFile(tmp / ad, "x");
    test::writeFile(tmp / "zozere-kur-1-abcdef.dat", "x");
    // The flock held on this file stands for a print still running; the sweep must leave it.
    test::writeFile(tmp / "zozere-Qq11Ww.html", "x");
    int suren = ::open((tmp / "zozere-Qq11Ww.html").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(suren, LOCK_EX), 0);
    HTMLPrinter::artiklariSil();
    // The unlocked html/pdf pair and the lone pdf are removed. The locked page and the .dat file,
    // which is not named like a print file, stay. Sorted, 'Q' comes before 'k'.
    EXPECT_EQ(baskiDosyalari(tmp.path()), (std::vector<std::string>{"zozere-Qq11Ww.html", "zozere-kur-1-abcdef.dat"}));
    ::close(suren);

    ::setenv("PATH", eskiPath.c_str(), 1);
    // TMPDIR is reset only if it was set before; otherwise it is unset.
    if (eskiTmp)
        ::setenv("TMPDIR", eskiTmpDeger.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    ::unsetenv("ZOZERE_LP");
}

std::string pdfText(const fs::path& pdf)
{
    // The path is single-quoted in the shell command, and "-" sends the text to stdout.
    std::string cmd = "pdftotext -layout '" + pdf.string() + "' -";
    std::string text;
    // If popen fails, the result is an empty string.
    if (FILE* f = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            text.append(buf, n);
        ::pclose(f);
    }
    return text;
}

TEST(PdfYazdirTest, TicketPageBecomesAPdf)
{
    // std::system returns non-zero unless both programs are found.
    if (std::system("command -v weasyprint >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "weasyprint or pdftotext is not installed: the PDF script is not tried";
    // the installation's bin and css folders, as the programs ship them
    fs::path root = ZozereApp::DIR();
    fs::path dist = fs::path(ZOZERE_SOURCE_DIR) / "dist";
    fs::create_directories(root / "bin");
    fs::create_directories(root / "css");
    // The shipped css folder and the script are copied into the installation folder, replacing
    // older copies.
    fs::copy(dist / "css", root / "css", fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    fs::copy_file(dist / "bin" / "pdf_yazdir", root / "bin" / "pdf_yazdir", fs::copy_options::overwrite_existing);
    test::TempDir dir;
    fs::path printed = dir / "printed";
    fs::path lp = dir / "lp";
    test::writeFile(lp, "#!/bin/sh\nshift\ncp \"$1\" \"" + printed.string() + "\"\n");
    ::chmod(lp.c_str(), 0755);
    setenv("ZOZERE_LP", lp.c_str(), 1);

    FormatScope scope(FisFormat(HTMLPrinter::DEFAULT_GIRIS_TARTI_FISI_FORMATI_A5(),
                                HTMLPrinter::DEFAULT_CIKIS_TARTI_FISI_FORMATI_A5()));
    HTMLPrinter p;
    auto job = p.cikisTartiFisi(test::cikisTarti());
    test::runAll(*job);
    // Waits up to 60 s (600 × 100 ms). ZOZERE_LP is unset before the asserts, so a failure does
    // not leave it set.
    for (int i = 0; i < 600 && !fs::exists(printed); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    unsetenv("ZOZERE_LP");
    ASSERT_TRUE(fs::exists(printed)) << "the script made and printed no PDF";
    std::string text = pdfText(printed);
    // The PDF's text must show the plate, both weighings and the net 7780.
    EXPECT_NE(text.find("34 ABC 12"), std::string::npos) << text;
    EXPECT_NE(text.find("12340 kg"), std::string::npos) << text;
    EXPECT_NE(text.find("4560 kg"), std::string::npos) << text;
    EXPECT_NE(text.find("7780 kg"), std::string::npos) << text;
}

}  // namespace
}  // namespace zozere
