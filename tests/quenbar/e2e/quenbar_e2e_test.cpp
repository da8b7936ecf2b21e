// The real report program under Xvfb, on installations the tests generate:
// start-up, a Quick report through the parameter dialog, summary, details,
// Copy, printing and ticket reprints, all from the keyboard.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>

#include "e2e/harness.h"
#include "e2e/katalogsuz.h"
#include "fixture_data.h"
#include "kurulum.h"
#include "testenv.h"
#include "model/agirlik.h"
#include "model/database_fixture.h"
#include "quenbar/presenter/tablo.h"

namespace zozere::test::quenbar {
namespace {

using namespace zozere::e2e;
namespace fs = std::filesystem;

const std::string ANA = "FEXA Truck Scale Report ";

// The clipboard's text once it holds something other than `eski`.
std::string pano(const std::string& eski = {})
{
    const auto son = std::chrono::steady_clock::now() + scaled(10s);
    std::string out;
    while (std::chrono::steady_clock::now() < son) {
        out.clear();
        if (run({programPath("quenbar_pano").string()}, &out) == 0 && out != eski)
            return out;
        std::this_thread::sleep_for(100ms);
    }
    return "<no new text on the clipboard>";
}

// The rows of a CSV copy after its label line.
std::size_t satirSayisi(const std::string& csv)
{
    std::size_t n = 0;
    for (std::size_t p = csv.find("\r\n"); p != std::string::npos; p = csv.find("\r\n", p + 2))
        ++n;
    return n;
}

void goster(Session& s, const std::string& baslik)
{
    s.trace().waitFor({{"ev", "window"}, {"title", baslik}, {"shown", "true"}});
    s.waitForFocus(baslik);
}

TEST(QuenbarE2E, StartsAndEndsWithCtrlQ)
{
    zozere::test::TempDir root;
    kurulumYap(root.path(), ornekVeri());
    Session s(programPath("Quenbar"), {.root = root.path(), .args = {"-l", "en"}});
    goster(s, ANA);
    s.trace().waitFor({{"ev", "ready"}});
    keys::send({"ctrl+q"});
    s.trace().waitFor({{"ev", "window"}, {"title", ANA}, {"shown", "false"}});
    EXPECT_EQ(s.waitExit(), 0);
}

TEST(QuenbarE2E, AnInvalidInstallationShowsItsErrorAndEnds)
{
    zozere::test::TempDir root;
    kurulumYap(root.path(), ornekVeri());
    fs::remove(root.path() / "data/fis.dat");
    Session s(programPath("Quenbar"), {.root = root.path(), .args = {"-l", "en"}});
    const Event e = s.trace().waitFor({{"ev", "dialog"}, {"kind", "error"}});
    EXPECT_EQ(e.str("text"), "Your settings are not valid. Please make setup using Admin program.");
    s.waitForFocus("Error");
    keys::send({"Return"});
    EXPECT_EQ(s.waitExit(), 1);
    EXPECT_TRUE(s.trace().all({{"ev", "window"}, {"title", ANA}}).empty());
}

// Another station holding the database while the program starts.
TEST(QuenbarE2E, StartsWhileAnotherProgramWrites)
{
    zozere::test::TempDir root;
    kurulumYap(root.path(), ornekVeri());
    DosyaKilidi yazan(root.path() / "data/veritabani.dat", DosyaKilidi::YazmaIslemi);
    Session s(programPath("Quenbar"), {.root = root.path(), .args = {"-l", "en"}});
    goster(s, ANA);
    s.trace().waitFor({{"ev", "ready"}});
    keys::send({"ctrl+q"});
    EXPECT_EQ(s.waitExit(), 0);
    EXPECT_TRUE(s.trace().all({{"ev", "dialog"}}).empty());
}

TEST(QuenbarE2E, ADatabaseLockedPastTheBusyWaitIsReportedBusy)
{
    zozere::test::TempDir root;
    kurulumYap(root.path(), ornekVeri());
    DosyaKilidi ozel(root.path() / "data/veritabani.dat", DosyaKilidi::OzelKilit);
    Session s(programPath("Quenbar"), {.root = root.path(), .args = {"-l", "en"}});
    const Event e = s.trace().waitFor({{"ev", "dialog"}, {"kind", "error"}}, 20s);
    EXPECT_EQ(e.str("text"), "The database is being used by another program. Please try again later.");
    s.waitForFocus("Error");
    keys::send({"Return"});
    EXPECT_EQ(s.waitExit(), 1);
    EXPECT_TRUE(s.trace().all({{"ev", "window"}, {"title", ANA}}).empty());
}

TEST(QuenbarE2E, WithoutTheLastResortCatalogueItSaysItCannotStart)
{
    zozere::test::TempDir root;
    kurulumYap(root.path(), ornekVeri());
    katalogsuzBaslamaz(programPath("Quenbar"), root.path());
}

// The focus event of a control of the main window.
Match odak(const std::string& kontrol, const std::string& tur)
{
    return {{"ev", "focus"}, {"window", ANA}, {"control", kontrol}, {"kind", tur}};
}

// From the main window's start to the Expert page, its From box ticked and
// its date field holding the focus.
void expertTarihi(Session& s)
{
    goster(s, ANA);
    s.trace().waitFor({{"ev", "ready"}});
    keys::send({"Down", "Down"});
    s.trace().waitFor({{"ev", "page"}, {"title", "Expert Report"}});
    const Mark once = s.trace().mark();
    keys::send({"alt+r", "Tab"});
    s.trace().waitFor(odak("From Date-Time:", "date"), once);
}

// `tarih` typed over the focused From date and the report given: its summary
// shown, the report's trace event.
Event expertRaporu(Session& s, const std::string& tarih)
{
    keys::send({"ctrl+a"});
    keys::type(tarih);
    const Mark once = s.trace().mark();
    keys::send({"alt+g"});
    goster(s, "Report Summary");
    return s.trace().waitFor({{"ev", "report"}}, once);
}

// Tab from the tree gives each page's first control the focus; on the Expert
// page Tab then walks every row, the code fields' too.
TEST(QuenbarE2E, TabFromTheTreeReachesEveryPage)
{
    zozere::test::TempDir root;
    kurulumYap(root.path(), ornekVeri());
    Session s(programPath("Quenbar"), {.root = root.path(), .args = {"-l", "en"}});
    goster(s, ANA);
    s.trace().waitFor({{"ev", "ready"}});
    const Match agac = odak("tree", "tree");
    const std::pair<const char*, Match> sayfalar[] = {
        {"General Reports", odak("Ended Weighings Report...", "button")},
        {"Quick Reports", odak("Ended Weighings Report...", "button")},
        {"Expert Report", odak("From Date-Time:", "check")},
    };
    for (std::size_t i = 0; i < std::size(sayfalar); ++i) {
        const auto& [baslik, ilk] = sayfalar[i];
        SCOPED_TRACE(baslik);
        const Mark once = s.trace().mark();
        if (i > 0) {
            keys::send({"Down"});
            s.trace().waitFor({{"ev", "page"}, {"title", baslik}}, once);
        }
        keys::send({"Tab"});
        s.trace().waitFor(ilk, once);
        // Back to the tree for the next page.
        keys::send({"shift+Tab"});
        s.trace().waitFor(agac, once);
    }
    // The Expert page with both boxes ticked: every control in turn, each Tab
    // once the one before has moved the focus.
    keys::send({"Tab"});
    s.trace().waitFor(odak("From Date-Time:", "check"));
    keys::send({"space"});
    const std::pair<const char*, Match> adimlar[] = {
        {"Tab", odak("From Date-Time:", "date")},  {"Tab", odak("From Date-Time:", "date")},
        {"Tab", odak("From Date-Time:", "other")}, {"Tab", odak("To Date-Time:", "check")},
        {"space", {}},                             {"Tab", odak("To Date-Time:", "date")},
        {"Tab", odak("To Date-Time:", "date")},    {"Tab", odak("To Date-Time:", "other")},
        {"Tab", odak("License Plate:", "combo")},  {"Tab", odak("Firma:", "combo")},
        {"Tab", odak("Yer:", "combo")},            {"Tab", odak("Operator:", "combo")},
        {"Tab", odak("Give Report...", "button")}, {"Tab", odak("Default Values", "button")},
    };
    for (const auto& [tus, m] : adimlar) {
        keys::send({tus});
        if (!m.empty())
            s.trace().waitFor(m);
    }
    keys::send({"ctrl+q"});
    EXPECT_EQ(s.waitExit(), 0);
}

// The Expert page from the keyboard: the tree turns to it, the From box is
// ticked and, once its date field has the focus, the date typed over at full
// speed; every key counts.
TEST(QuenbarE2E, ExpertReportFromTheKeyboard)
{
    zozere::test::TempDir root;
    const KurulumVerisi veri = ornekVeri();
    kurulumYap(root.path(), veri);
    Session s(programPath("Quenbar"), {.root = root.path(), .args = {"-l", "en"}});
    expertTarihi(s);
    const Event rapor = expertRaporu(s, "01/01/2026");
    const Toplam yil = topla(veri, [](const TartiVerisi& w) { return sonra(w, "2026-01-01"); });
    EXPECT_EQ(rapor.str("title"), "Expert Report");
    EXPECT_EQ(rapor.num("count"), static_cast<double>(yil.say));
    EXPECT_EQ(rapor.str("net"), std::to_string(yil.net) + " kg");
    keys::send({"Escape"});
    s.trace().waitFor({{"ev", "window"}, {"title", "Report Summary"}, {"shown", "false"}});
    keys::send({"ctrl+q"});
    EXPECT_EQ(s.waitExit(), 0);
}

// A From date typed as no date is refused from the keyboard: the error names
// the field, the keyboard goes back to it and no report runs; a short form
// then gives the report from the day it means.
TEST(QuenbarE2E, AnExpertDateThatIsNoDateIsRefusedAndTheFocusGoesBack)
{
    zozere::test::TempDir root;
    const KurulumVerisi veri = ornekVeri();
    kurulumYap(root.path(), veri);
    Session s(programPath("Quenbar"), {.root = root.path(), .args = {"-l", "en"}});
    expertTarihi(s);
    for (const char* bozuk : {"31/02/2025", "45/13/2025", "abc"}) {
        SCOPED_TRACE(bozuk);
        keys::send({"ctrl+a"});
        keys::type(bozuk);
        const Mark once = s.trace().mark();
        keys::send({"alt+g"});
        const Event hata = s.trace().waitFor({{"ev", "dialog"}, {"kind", "error"}}, once);
        EXPECT_EQ(hata.str("text"), "The date you entered in \"From Date-Time\" is not valid.");
        s.waitForFocus("Error");
        keys::send({"Return"});
        s.trace().waitFor({{"ev", "answer"}, {"kind", "error"}, {"value", "ok"}});
        s.trace().waitFor(odak("From Date-Time:", "date"));
    }
    EXPECT_TRUE(s.trace().all({{"ev", "report"}}).empty());
    const Event rapor = expertRaporu(s, "1/1/26");
    const Toplam yil = topla(veri, [](const TartiVerisi& w) { return sonra(w, "2026-01-01"); });
    EXPECT_EQ(rapor.num("count"), static_cast<double>(yil.say));
    EXPECT_EQ(s.trace().all({{"ev", "report"}}).size(), 1u);
    keys::send({"Escape"});
    s.trace().waitFor({{"ev", "window"}, {"title", "Report Summary"}, {"shown", "false"}});
    keys::send({"ctrl+q"});
    EXPECT_EQ(s.waitExit(), 0);
}

// The From date's calendar opened by Alt+Down, another day picked in it (Up
// and Space), and Escape: the calendar closes, the day stays as typed, and the
// window takes keys at once; the report runs from the typed day. Return
// instead takes the picked day.
TEST(QuenbarE2E, EscapeClosesTheDatesCalendarAndKeepsTheDay)
{
    struct Case {
        const char* tus;  // the key that closes the calendar
        bool tutar;       // the typed day stays
    };
    for (const Case& c : {Case{"Escape", true}, Case{"Return", false}}) {
        SCOPED_TRACE(c.tus);
        zozere::test::TempDir root;
        const KurulumVerisi veri = ornekVeri();
        kurulumYap(root.path(), veri);
        Session s(programPath("Quenbar"), {.root = root.path(), .args = {"-l", "en"}});
        expertTarihi(s);
        keys::send({"ctrl+a"});
        keys::type("16/12/2026");
        Mark once = s.trace().mark();
        keys::send({"alt+Down"});
        // The calendar, in a window of its own, has the keyboard.
        s.trace().waitFor({{"ev", "focus"}, {"window", ""}, {"kind", "date"}}, once);
        keys::send({"Up", "space", c.tus});
        // The window's own keys at once: Tab walks on from the date to the time.
        once = s.trace().mark();
        keys::send({"Tab", "Tab"});
        s.trace().waitFor(odak("From Date-Time:", "other"), once, 5s);
        once = s.trace().mark();
        keys::send({"alt+g"});
        goster(s, "Report Summary");
        const Event rapor = s.trace().waitFor({{"ev", "report"}}, once);
        const Toplam yazilan = topla(veri, [](const TartiVerisi& w) { return sonra(w, "2026-12-16"); });
        const std::string toplam = std::to_string(rapor.num("count")) + " / " + rapor.str("net");
        const std::string beklenen = std::to_string(static_cast<double>(yazilan.say)) + " / " +
                                     std::to_string(yazilan.net) + " kg";
        if (c.tutar) {
            EXPECT_EQ(toplam, beklenen);
        } else {
            EXPECT_NE(toplam, beklenen) << "the picked day was not taken";
        }
        keys::send({"Escape"});
        s.trace().waitFor({{"ev", "window"}, {"title", "Report Summary"}, {"shown", "false"}});
        s.waitForFocus(ANA);
        keys::send({"ctrl+q"});
        EXPECT_EQ(s.waitExit(), 0);
    }
}

TEST(QuenbarE2E, CodeFieldButtonWithATypedValueAndEscapes)
{
    zozere::test::TempDir root;
    const KurulumVerisi veri = ornekVeri();
    kurulumYap(root.path(), veri);
    Session s(programPath("Quenbar"), {.root = root.path(), .args = {"-l", "en"}});
    goster(s, ANA);
    s.trace().waitFor({{"ev", "ready"}});
    keys::send({"Down"});
    s.trace().waitFor({{"ev", "page"}, {"title", "Quick Reports"}});
    // "Firma Report..." takes its i (F is the File menu's).
    keys::send({"alt+i"});
    goster(s, "Select Parameters");
    keys::type("beta");
    // The first Escape closes the type-ahead list only; the dialog stays.
    const Mark raporOnce = s.trace().mark();
    keys::send({"Escape", "alt+y", "alt+g"});
    goster(s, "Report Summary");
    const Toplam t = topla(veri, [](const TartiVerisi& w) {
        return !w.kodlar.empty() && w.kodlar[0].second == "BETA" && sonra(w, "2026-01-01");
    });
    const Event rapor = s.trace().waitFor({{"ev", "report"}}, raporOnce);
    EXPECT_EQ(rapor.str("title"), "Quick Firma Report");
    EXPECT_EQ(rapor.num("results"), 1);
    EXPECT_EQ(rapor.num("count"), static_cast<double>(t.say));
    EXPECT_EQ(rapor.str("net"), std::to_string(t.net) + " kg");
    keys::send({"Escape"});
    s.trace().waitFor({{"ev", "window"}, {"title", "Report Summary"}, {"shown", "false"}});
    s.waitForFocus(ANA);
    keys::send({"ctrl+q"});
    EXPECT_EQ(s.waitExit(), 0);
}

// Seven Firma codes over the weighings of one plate.
constexpr int FIRMALAR = 7;

TEST(QuenbarE2E, AGeneralReportOfManyWeighingsScrollsToItsEndAndCopiesEveryRow)
{
    zozere::test::TempDir root;
    const KurulumVerisi veri = cokTarti(320, FIRMALAR);
    kurulumYap(root.path(), veri);
    Session s(programPath("Quenbar"), {.root = root.path(), .args = {"-l", "en"}});
    goster(s, ANA);
    s.trace().waitFor({{"ev", "ready"}});
    const Mark raporOnce = s.trace().mark();
    keys::send({"alt+e"});
    goster(s, "Report Summary");
    const Toplam t = topla(veri, [](const TartiVerisi&) { return true; });
    const Event rapor = s.trace().waitFor({{"ev", "report"}}, raporOnce);
    EXPECT_EQ(rapor.str("title"), "Ended Weighing Report");
    EXPECT_EQ(rapor.num("count"), static_cast<double>(t.say));
    EXPECT_EQ(rapor.str("net"), std::to_string(t.net) + " kg");
    keys::send({"alt+s"});
    goster(s, "Report Detail");
    // The grid has the focus: to the last row, a page back, to the first again.
    keys::send({"ctrl+End", "Prior", "ctrl+Home", "ctrl+End"});
    keys::send({"alt+o"});
    const std::string kopya = pano();
    EXPECT_EQ(satirSayisi(kopya), veri.tartilar.size());
    EXPECT_NE(kopya.find("\"320\",\"320\",\"34 ABC 12\""), std::string::npos);
    keys::send({"Escape"});
    s.trace().waitFor({{"ev", "window"}, {"title", "Report Detail"}, {"shown", "false"}});
    s.waitForFocus(ANA);
    keys::send({"ctrl+q"});
    EXPECT_EQ(s.waitExit(), 0);
}

TEST(QuenbarE2E, QuickPlateReportDetailsCopyPrintAndReprint)
{
    zozere::test::TempDir root;
    KurulumVerisi veri = ornekVeri();
    veri.yaziciPortu = "/dev/ttyS0";
    kurulumYap(root.path(), veri);
    const DosyaIcerikleri once = dosyalariOku(root.path());
    PtyPrinter printer;
    Session s(programPath("Quenbar"),
              {.root = root.path(), .args = {"-l", "en"}, .ports = {{"/dev/ttyS0", printer.path()}}});
    goster(s, ANA);
    s.trace().waitFor({{"ev", "ready"}});

    // Quick Reports page, "License Plate Report...", ALL over this year.
    keys::send({"Down"});
    s.trace().waitFor({{"ev", "page"}, {"title", "Quick Reports"}});
    keys::send({"alt+l"});
    goster(s, "Select Parameters");
    const Mark raporOnce = s.trace().mark();
    keys::send({"alt+y", "alt+g"});
    goster(s, "Report Summary");
    const Toplam yil = topla(veri, [](const TartiVerisi& w) { return sonra(w, "2026-01-01"); });
    const Event rapor = s.trace().waitFor({{"ev", "report"}}, raporOnce);
    EXPECT_EQ(rapor.str("title"), "Quick License Plate Report");
    EXPECT_EQ(rapor.num("results"), static_cast<double>(veri.plakalar.size()));
    EXPECT_EQ(rapor.num("count"), static_cast<double>(yil.say));
    EXPECT_EQ(rapor.str("net"), std::to_string(yil.net) + " kg");

    // The per-value table's copy.
    keys::send({"alt+o"});
    const std::string ozet = pano();
    EXPECT_EQ(ozet.substr(0, ozet.find("\r\n")), "\"License Plate\",\"Weighing Count\",\"Total Net Weight\"");

    // Details of the first plate in plain order, copied, printed, and reprinted.
    keys::send({"alt+s"});
    s.trace().waitFor({{"ev", "window"}, {"title", "Report Summary"}, {"shown", "false"}});
    goster(s, "Report Detail");
    keys::send({"alt+o"});
    const std::string detay = pano(ozet);
    const std::string beklenen = beklenenDetayCsv(veri, "06 AB 123", "2026-01-01");
    EXPECT_EQ(detay, beklenen);

    // The dialog opened on its value selector: Tab into the grid, every row
    // selected, then "Print Ticket".
    keys::send({"Tab", "ctrl+a", "alt+t"});
    s.trace().waitFor({{"ev", "print"}, {"kind", "ticket"}, {"state", "done"}}, 30s);
    EXPECT_TRUE(printer.waitFor([](const std::string& b) { return b.find("06 AB 123") != std::string::npos; }));

    s.waitForFocus("Report Detail");
    printer.clear();
    keys::send({"alt+r"});
    const Event uyari = s.trace().waitFor({{"ev", "dialog"}, {"kind", "okcancel"}});
    EXPECT_EQ(uyari.str("text"), "Please click OK after you put wide paper on your printer.");
    s.waitForFocus("Warning");
    keys::send({"Return"});
    s.trace().waitFor({{"ev", "print"}, {"kind", "detail"}, {"state", "done"}}, 30s);
    EXPECT_TRUE(printer.waitFor([](const std::string& b) { return b.find("06 AB 123") != std::string::npos; }));

    s.waitForFocus("Report Detail");
    keys::send({"Escape"});
    s.trace().waitFor({{"ev", "window"}, {"title", "Report Detail"}, {"shown", "false"}});
    s.waitForFocus(ANA);
    keys::send({"ctrl+q"});
    EXPECT_EQ(s.waitExit(), 0);
    singletonlariSifirla();
    EXPECT_TRUE(dosyalariOku(root.path()) == once);
}

// A year of weighings over many plates: the ALL report shows the please-wait
// dialog while it is built and then the totals summed here.
TEST(QuenbarE2E, TheAllReportOfAYearShowsThePleaseWaitDialogAndTheSameTotals)
{
    zozere::test::TempDir root;
    KurulumVerisi veri;
    for (int p = 0; p < 150; ++p)
        veri.plakalar.push_back("34 AB " + std::to_string(1000 + p));
    for (int i = 0; i < 6000; ++i) {
        TartiVerisi t;
        t.plaka = veri.plakalar[static_cast<std::size_t>(i * 7 % 150)];
        char tarih[32];
        std::snprintf(tarih, sizeof tarih, "%d-%02d-%02d %02d:%02d:00", i % 5 == 0 ? 2025 : 2026, 1 + i % 12,
                      1 + i % 28, i % 24, i % 60);
        t.birinci = {10000 + i % 997, tarih};
        t.ikinci = TekTartiVerisi{2000, tarih, "ALI", i};
        veri.tartilar.push_back(t);
    }
    kurulumYap(root.path(), veri);
    // The dialog shows as soon as the work has not ended at once.
    Session s(programPath("Quenbar"),
              {.root = root.path(), .args = {"-l", "en"}, .env = {{"ZOZERE_WAIT_AFTER_MS", "0"}}});
    goster(s, ANA);
    s.trace().waitFor({{"ev", "ready"}});
    keys::send({"Down"});
    s.trace().waitFor({{"ev", "page"}, {"title", "Quick Reports"}});
    keys::send({"alt+l"});
    goster(s, "Select Parameters");
    // The trace's cursor stands before the report is asked for.
    keys::send({"alt+y", "alt+g"});
    const Event bekle = s.trace().waitFor({{"ev", "dialog"}, {"kind", "waiting"}});
    EXPECT_EQ(bekle.str("text"), "Preparing report. Please wait...");
    goster(s, "Report Summary");
    const Toplam yil = topla(veri, [](const TartiVerisi& w) { return sonra(w, "2026-01-01"); });
    const Event rapor = s.trace().waitFor({{"ev", "report"}});
    EXPECT_EQ(rapor.str("title"), "Quick License Plate Report");
    EXPECT_EQ(rapor.num("results"), static_cast<double>(veri.plakalar.size()));
    EXPECT_EQ(rapor.num("count"), static_cast<double>(yil.say));
    EXPECT_EQ(rapor.str("net"), std::to_string(yil.net) + " kg");
    keys::send({"Escape"});
    s.trace().waitFor({{"ev", "window"}, {"title", "Report Summary"}, {"shown", "false"}});
    s.waitForFocus(ANA);
    keys::send({"ctrl+q"});
    EXPECT_EQ(s.waitExit(), 0);
}

// The detail of a per-value report opens with the focus on its value selector;
// Shift+Tab from the grid returns to it from any row, and Up and Down there
// change the value.
TEST(QuenbarE2E, TheDetailsValueSelectorIsWalkedFromTheKeyboard)
{
    zozere::test::TempDir root;
    const KurulumVerisi veri = ornekVeri();
    kurulumYap(root.path(), veri);
    Session s(programPath("Quenbar"), {.root = root.path(), .args = {"-l", "en"}});
    goster(s, ANA);
    s.trace().waitFor({{"ev", "ready"}});
    keys::send({"Down"});
    s.trace().waitFor({{"ev", "page"}, {"title", "Quick Reports"}});
    keys::send({"alt+l"});
    goster(s, "Select Parameters");
    keys::send({"alt+y", "alt+g"});
    goster(s, "Report Summary");
    keys::send({"alt+s"});
    goster(s, "Report Detail");
    // The dialog takes the focus on the selector: Down shows the next plate.
    keys::send({"Down", "alt+o"});
    const std::string ikinci = pano();
    EXPECT_EQ(ikinci, beklenenDetayCsv(veri, "34 ABC 12", "2026-01-01"));
    // Into the grid, a row down, back to the selector, the plate before.
    keys::send({"Tab", "Down", "shift+Tab", "Up", "alt+o"});
    const std::string birinci = pano(ikinci);
    EXPECT_EQ(birinci, beklenenDetayCsv(veri, "06 AB 123", "2026-01-01"));
    // Into the grid on its first row and straight back, the next plate again.
    keys::send({"Tab", "shift+Tab", "Down", "alt+o"});
    EXPECT_EQ(pano(birinci), ikinci);
    keys::send({"Escape"});
    s.trace().waitFor({{"ev", "window"}, {"title", "Report Detail"}, {"shown", "false"}});
    s.waitForFocus(ANA);
    keys::send({"ctrl+q"});
    EXPECT_EQ(s.waitExit(), 0);
}

const char* const MESGUL = "The database is being used by another program. Please try again later.";

// The detail grid's rows on screen: the first or the last one, shown with
// their cells or blank.
Match satirlar(const char* uc, int satir, bool dolu)
{
    return {{"ev", "grid"}, {"window", "Report Detail"}, {uc, std::to_string(satir)}, {"filled", dolu ? "true" : "false"}};
}

// The General page's ended-weighings report in its detail dialog, its first
// rows on screen.
void detayAc(Session& s)
{
    goster(s, ANA);
    s.trace().waitFor({{"ev", "ready"}});
    keys::send({"alt+e"});
    goster(s, "Report Summary");
    keys::send({"alt+s"});
    goster(s, "Report Detail");
    s.trace().waitFor(satirlar("first", 0, true));
}

// Ctrl+End while another program holds the file: the rows are read behind the
// please-wait dialog. A lock let go in time shows them; a Cancel leaves them
// blank until the next key; a lock held past the busy wait gives one error box.
TEST(QuenbarE2E, AJumpWhileAnotherProgramHoldsTheFileWaitsBehindThePleaseWaitDialog)
{
    enum Son { Birakilir, Iptal, Tutulur };
    for (Son son : {Birakilir, Iptal, Tutulur}) {
        SCOPED_TRACE(son);
        zozere::test::TempDir root;
        kurulumYap(root.path(), cokTarti(320, FIRMALAR));
        Session s(programPath("Quenbar"), {.root = root.path(), .args = {"-l", "en"}});
        detayAc(s);
        std::optional<DosyaKilidi> ozel(std::in_place, root.path() / "data/veritabani.dat", DosyaKilidi::OzelKilit);
        const Mark once = s.trace().mark();
        keys::send({"ctrl+End"});
        const Event bekle = s.trace().waitFor({{"ev", "dialog"}, {"kind", "waiting"}}, once);
        EXPECT_EQ(bekle.str("text"), "Please wait...");
        if (son == Birakilir) {
            ozel.reset();
            s.trace().waitFor(satirlar("last", 319, true), once);
        } else if (son == Iptal) {
            s.waitForFocus("Please wait...");
            keys::send({"Escape"});
            s.trace().waitFor({{"ev", "window"}, {"title", "Please wait..."}, {"shown", "false"}}, once);
            s.trace().waitFor(satirlar("last", 319, false), once);
            ozel.reset();
            s.waitForFocus("Report Detail");
            keys::send({"Up"});
            s.trace().waitFor(satirlar("last", 319, true));
        } else {
            const Event hata = s.trace().waitFor({{"ev", "dialog"}, {"kind", "error"}}, once, 20s);
            EXPECT_EQ(hata.str("text"), MESGUL);
            s.waitForFocus("Error");
            keys::send({"Return"});
            s.trace().waitFor({{"ev", "answer"}, {"kind", "error"}, {"value", "ok"}});
            // The grid paints again and again, blank, without another box.
            s.waitForFocus("Report Detail");
            keys::send({"ctrl+Home"});
            s.trace().waitFor(satirlar("first", 0, false));
            keys::send({"ctrl+End"});
            s.trace().waitFor(satirlar("last", 319, false));
            ozel.reset();
        }
        s.waitForFocus("Report Detail");
        keys::send({"Escape"});
        s.trace().waitFor({{"ev", "window"}, {"title", "Report Detail"}, {"shown", "false"}});
        s.waitForFocus(ANA);
        keys::send({"ctrl+q"});
        EXPECT_EQ(s.waitExit(), 0);
        EXPECT_EQ(s.trace().all({{"ev", "dialog"}, {"kind", "error"}}).size(), son == Tutulur ? 1u : 0u);
        EXPECT_EQ(s.trace().all({{"ev", "dialog"}, {"kind", "waiting"}}).size(), 1u);
    }
}

// Copy while another program holds the file past the busy wait: the copy
// stops at its read that fails, one box says the file is in use, and nothing
// goes on the clipboard. After the next key the rows show again and a second
// copy is whole.
TEST(QuenbarE2E, ACopyOnAFileHeldPastTheBusyWaitSaysItIsInUseAndTheDetailGoesOn)
{
    zozere::test::TempDir root;
    const KurulumVerisi veri = cokTarti(5000, FIRMALAR);
    kurulumYap(root.path(), veri);
    Session s(programPath("Quenbar"), {.root = root.path(), .args = {"-l", "en"}});
    detayAc(s);
    std::optional<DosyaKilidi> ozel(std::in_place, root.path() / "data/veritabani.dat", DosyaKilidi::OzelKilit);
    const Mark once = s.trace().mark();
    keys::send({"alt+o"});
    const Event bekle = s.trace().waitFor({{"ev", "dialog"}, {"kind", "waiting"}}, once);
    EXPECT_EQ(bekle.str("text"), "Copying. Please wait...");
    const Event hata = s.trace().waitFor({{"ev", "dialog"}, {"kind", "error"}}, once, 20s);
    EXPECT_EQ(hata.str("text"), MESGUL);
    s.trace().waitFor({{"ev", "window"}, {"title", "Please wait..."}, {"shown", "false"}}, once);
    // Nothing on the clipboard.
    std::string simdi;
    EXPECT_NE(run({programPath("quenbar_pano").string()}, &simdi), 0) << simdi.substr(0, 200);
    ozel.reset();
    s.waitForFocus("Error");
    keys::send({"Return"});
    s.trace().waitFor({{"ev", "answer"}, {"kind", "error"}, {"value", "ok"}}, once);
    s.waitForFocus("Report Detail");
    const Mark sonra = s.trace().mark();
    keys::send({"ctrl+End"});
    s.trace().waitFor(satirlar("last", 4999, true), sonra);
    keys::send({"alt+o"});
    const std::string kopya = pano();
    EXPECT_EQ(satirSayisi(kopya), veri.tartilar.size());
    EXPECT_NE(kopya.find("\"5000\",\"5000\",\"34 ABC 12\""), std::string::npos);
    keys::send({"Escape"});
    s.trace().waitFor({{"ev", "window"}, {"title", "Report Detail"}, {"shown", "false"}});
    s.waitForFocus(ANA);
    keys::send({"ctrl+q"});
    EXPECT_EQ(s.waitExit(), 0);
    EXPECT_EQ(s.trace().all({{"ev", "dialog"}, {"kind", "error"}}).size(), 1u);
    EXPECT_EQ(s.trace().all({{"ev", "dialog"}, {"kind", "waiting"}, {"text", "Copying. Please wait..."}}).size(),
              s.trace().all({{"ev", "window"}, {"title", "Please wait..."}, {"shown", "false"}}).size());
}

// Beside an operator station that commits every 20 ms, twenty rounds of
// Ctrl+Home and Ctrl+End each show their rows, and no error.
TEST(QuenbarE2E, JumpsBesideAStationWritingEvery20MillisecondsShowTheirRows)
{
    zozere::test::TempDir root;
    kurulumYap(root.path(), cokTarti(320, FIRMALAR));
    Session s(programPath("Quenbar"), {.root = root.path(), .args = {"-l", "en"}});
    detayAc(s);
    {
        SurekliYazan istasyon(root.path() / "data/veritabani.dat");
        for (int tur = 0; tur < 20; ++tur) {
            SCOPED_TRACE(tur);
            Mark once = s.trace().mark();
            keys::send({"ctrl+End"});
            s.trace().waitFor(satirlar("last", 319, true), once);
            once = s.trace().mark();
            keys::send({"ctrl+Home"});
            s.trace().waitFor(satirlar("first", 0, true), once);
        }
    }
    EXPECT_TRUE(s.trace().all({{"ev", "dialog"}, {"kind", "error"}}).empty());
    keys::send({"Escape"});
    s.trace().waitFor({{"ev", "window"}, {"title", "Report Detail"}, {"shown", "false"}});
    s.waitForFocus(ANA);
    keys::send({"ctrl+q"});
    EXPECT_EQ(s.waitExit(), 0);
}

}  // namespace
}  // namespace zozere::test::quenbar
