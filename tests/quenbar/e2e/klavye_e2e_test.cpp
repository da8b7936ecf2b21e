// The real report program under Xvfb with print keys held down, as the
// display's auto-repeat sends them (presses with no release between): one
// job for the one press, one copy on the printer, and the wide-paper warning
// waits for a fresh press.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "fixture_data.h"
#include "kurulum.h"
#include "testenv.h"

namespace zozere::test::quenbar {
namespace {

using namespace zozere::e2e;

const std::string ANA = "FEXA Truck Scale Report ";
const std::string OZET = "Report Summary";
const std::string DETAY = "Report Detail";
constexpr const char* YAZICI_PORTU = "/dev/ttyS0";
// Repeats of a held key (keys::hold): about 2 s down.
constexpr int TEKRAR = 34;

std::size_t kacKez(const std::string& metin, const std::string& parca)
{
    std::size_t n = 0;
    for (std::size_t p = metin.find(parca); p != std::string::npos; p = metin.find(parca, p + parca.size()))
        ++n;
    return n;
}

class QuenbarKlavye : public ::testing::Test {
protected:
    void SetUp() override
    {
        KurulumVerisi veri = ornekVeri();
        veri.yaziciPortu = YAZICI_PORTU;
        kurulumYap(root.path(), veri);
        s = std::make_unique<Session>(
            programPath("Quenbar"),
            SessionOptions{.root = root.path(), .args = {"-l", "en"}, .ports = {{YAZICI_PORTU, printer.path()}}});
        goster(ANA);
        s->trace().waitFor({{"ev", "ready"}});
        // The General page's ended-weighings report.
        keys::send({"alt+e"});
        goster(OZET);
    }

    void goster(const std::string& baslik)
    {
        s->trace().waitFor({{"ev", "window"}, {"title", baslik}, {"shown", "true"}});
        s->waitForFocus(baslik);
    }

    void detayAc()
    {
        keys::send({"alt+s"});
        goster(DETAY);
        s->trace().waitForAll({{{"ev", "grid"}, {"window", DETAY}, {"first", "0"}, {"filled", "true"}},
                               {{"ev", "focus"}, {"window", DETAY}, {"kind", "grid"}}});
    }

    // The last focus event so far.
    Event odak()
    {
        const std::vector<Event> hepsi = s->trace().all({{"ev", "focus"}});
        if (hepsi.empty())
            throw WaitTimeout("no focus event yet\n" + s->trace().dump());
        return hepsi.back();
    }

    // A fresh Tab from the control `once` names, and where the focus went:
    // the keys typed before it have all been handled by then.
    Event tabSonrasi(const Event& once)
    {
        const Mark m = s->trace().mark();
        keys::send({"Tab"});
        return s->trace().waitFor(
            [&](const Event& e) {
                return e.ev() == "focus" &&
                       !(e.str("window") == once.str("window") && e.str("control") == once.str("control"));
            },
            "the focus moved on from " + once.str("control"), m);
    }

    // The kinds and states of the print jobs from `m` on.
    std::vector<std::string> isler(Mark m)
    {
        std::vector<std::string> out;
        const std::vector<Event>& hepsi = s->trace().events();
        for (std::size_t i = m.index; i < hepsi.size(); ++i)
            if (hepsi[i].ev() == "print")
                out.push_back(hepsi[i].str("kind") + ":" + hepsi[i].str("state"));
        return out;
    }

    std::size_t kac(Mark m, const Match& match)
    {
        std::size_t n = 0;
        const std::vector<Event>& hepsi = s->trace().events();
        for (std::size_t i = m.index; i < hepsi.size(); ++i)
            n += matches(hepsi[i], match) ? 1 : 0;
        return n;
    }

    // Escape closes the dialog `baslik` and Ctrl-Q the program; afterwards every
    // byte of every job has been written.
    void cik(const std::string& baslik)
    {
        s->waitForFocus(baslik);
        keys::send({"Escape"});
        s->trace().waitFor({{"ev", "window"}, {"title", baslik}, {"shown", "false"}});
        s->waitForFocus(ANA);
        keys::send({"ctrl+q"});
        EXPECT_EQ(s->waitExit(), 0);
    }

    TempDir root;
    PtyPrinter printer;
    std::unique_ptr<Session> s;
};

// Return held on the summary's Print, which has the focus when it opens, and
// then its Alt+letter held: one job each, and one report on the printer each.
TEST_F(QuenbarKlavye, TheSummarysPrintHeldPrintsOneReport)
{
    s->trace().waitFor({{"ev", "focus"}, {"window", OZET}, {"control", "Print"}});
    for (const char* tus : {"Return", "alt+r"}) {
        SCOPED_TRACE(tus);
        const Event simdi = odak();
        const Mark once = s->trace().mark();
        keys::hold(tus, TEKRAR);
        s->trace().waitFor({{"ev", "print"}, {"kind", "summary"}, {"state", "done"}}, once, 30s);
        tabSonrasi(simdi);
        EXPECT_EQ(isler(once), (std::vector<std::string>{"summary:started", "summary:done"})) << s->trace().dump();
    }
    cik(OZET);
    EXPECT_TRUE(printer.waitFor([](const std::string& b) { return kacKez(b, "Ended Weighing Report") >= 2; }));
    EXPECT_EQ(kacKez(printer.bytes(), "Ended Weighing Report"), 2u) << printer.bytes().size() << " bytes";
}

// Return held on Print Report: the wide-paper warning opens once, its focus on
// OK, and the repeats do not confirm it; OK pressed afresh prints one report.
TEST_F(QuenbarKlavye, TheDetailsPrintReportHeldAsksOnceAndWaitsForAFreshPress)
{
    detayAc();
    // From the grid to Print Report.
    keys::send({"Tab"});
    s->trace().waitFor({{"ev", "focus"}, {"window", DETAY}, {"control", "Print Report"}});
    const Event simdi = odak();
    const Mark once = s->trace().mark();
    keys::hold("Return", TEKRAR);
    const Event uyari = s->trace().waitFor({{"ev", "dialog"}, {"kind", "okcancel"}}, once);
    EXPECT_EQ(uyari.str("text"), "Please click OK after you put wide paper on your printer.");
    s->trace().waitFor({{"ev", "focus"}, {"window", "Warning"}, {"control", "OK"}}, once);
    const Event iptal = tabSonrasi(odak());
    ASSERT_EQ(iptal.str("window") + "/" + iptal.str("control"), "Warning/Cancel")
        << "the held key confirmed the warning\n" << s->trace().dump();
    ASSERT_EQ(kac(once, {{"ev", "answer"}}), 0u) << s->trace().dump();
    ASSERT_TRUE(isler(once).empty()) << s->trace().dump();

    const Mark tamam = s->trace().mark();
    keys::send({"alt+o"});
    EXPECT_EQ(s->trace().waitFor({{"ev", "answer"}}, tamam).str("value"), "ok");
    s->trace().waitFor({{"ev", "print"}, {"kind", "detail"}, {"state", "done"}}, tamam, 30s);
    s->trace().waitFor({{"ev", "focus"}, {"window", DETAY}, {"control", simdi.str("control")}}, tamam);
    tabSonrasi(simdi);
    EXPECT_EQ(isler(once), (std::vector<std::string>{"detail:started", "detail:done"})) << s->trace().dump();
    EXPECT_EQ(kac(once, {{"ev", "dialog"}, {"kind", "okcancel"}}), 1u) << s->trace().dump();
    cik(DETAY);
    EXPECT_TRUE(printer.waitFor([](const std::string& b) { return kacKez(b, "Ended Weighing Report") >= 1; }));
    EXPECT_EQ(kacKez(printer.bytes(), "Ended Weighing Report"), 1u) << printer.bytes().size() << " bytes";
}

// Print Ticket held on one selected row: one ticket.
TEST_F(QuenbarKlavye, TheDetailsPrintTicketHeldPrintsOneTicket)
{
    detayAc();
    // The grid has the focus: its first row selected.
    keys::send({"shift+space"});
    const Event simdi = odak();
    const Mark once = s->trace().mark();
    keys::hold("alt+t", TEKRAR);
    s->trace().waitFor({{"ev", "print"}, {"kind", "ticket"}, {"state", "done"}}, once, 30s);
    tabSonrasi(simdi);
    EXPECT_EQ(isler(once), (std::vector<std::string>{"ticket:started", "ticket:done"})) << s->trace().dump();
    cik(DETAY);
    EXPECT_TRUE(printer.waitFor([](const std::string& b) { return b.find("ACME WEIGHBRIDGE") != std::string::npos; }));
    EXPECT_EQ(kacKez(printer.bytes(), "ACME WEIGHBRIDGE"), 1u) << printer.bytes().size() << " bytes";
}

}  // namespace
}  // namespace zozere::test::quenbar
