// The operator program end to end: the real Vintesa under Xvfb on a
// demonstration installation, with Baykon indicators simulated on
// pseudo-terminals, driven by keys and followed through its UI trace.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/harness.h"
#include "e2e/katalogsuz.h"
#include "indicator_sim.h"
#include "model/database_fixture.h"
#include "model/util.h"
#include "support/testenv.h"
#include "vintesa/giris_e2e.h"

namespace zozere::e2e {
namespace {

namespace fs = std::filesystem;
using sim::Aile;
using sim::Simulator;

std::string dosya(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class VintesaE2E : public testing::Test {
protected:
    // The installation and `n` simulated indicators on /dev/ttyUSB0, 2, 3, ...,
    // with `bekleyen` vehicles waiting (the demonstration's own number when none).
    void kur(int n = 1, std::optional<int> bekleyen = std::nullopt)
    {
        std::vector<std::string> komut = {programPath("zozere_demo").string(), root.path().string(), "--weighings",
                                          "20", "--indicators", std::to_string(n)};
        if (bekleyen) {
            komut.push_back("--waiting");
            komut.push_back(std::to_string(*bekleyen));
        }
        std::string out;
        ASSERT_EQ(run(komut, &out), 0) << out;
        for (int i = 0; i < n; ++i) {
            simler.push_back(std::make_unique<Simulator>(Aile::BaykonSorgu));
            portlar[i == 0 ? "/dev/ttyUSB0" : "/dev/ttyUSB" + std::to_string(i + 1)] = simler.back()->path();
        }
        portlar["/dev/ttyUSB1"] = yazici.path();
    }

    std::unique_ptr<Session> baslat(std::vector<std::string> args = {})
    {
        return std::make_unique<Session>(programPath("Vintesa"),
                                         SessionOptions{.root = root.path(), .args = std::move(args), .ports = portlar});
    }

    // Logs in as the demo operator and waits for the main window. The next
    // waits search from the login on: an indicator may be found before or after
    // the window is ready.
    void girisYap(Session& s, const std::string& baslik = "Operator Login")
    {
        const Mark giris = demoGirisi(s, baslik);
        s.trace().waitFor({{"ev", "ready"}}, giris);
        s.waitForFocus("FEXA Vintesa 1.3");
        s.trace().rewind(giris);
    }

    // One indicator showing an empty platform, logged in.
    std::unique_ptr<Session> bosPlatformdaGiris()
    {
        kur();
        return bosPlatformdaBasla();
    }

    // The vehicles waiting in the file, in the list's order: id, plate, ticket number.
    std::vector<std::vector<std::string>> bekleyenler()
    {
        return test::rawQuery(root.path() / "data/veritabani.dat",
                              "SELECT c.id, p.ad, c.fis_no FROM bekleyen b JOIN cift_tarti c ON c.id = b.cift_tarti_id "
                              "JOIN plaka p ON p.id = c.plaka_id ORDER BY b.id");
    }

    // Logged in on an empty platform of the installation made, the keyboard in
    // the main window.
    std::unique_ptr<Session> bosPlatformdaBasla()
    {
        agirlik(*simler[0], 0, true);
        auto s = baslat();
        girisYap(*s);
        s->trace().waitFor({{"ev", "display"}, {"value", "      0"}});
        return s;
    }

    // F2 and the waiting list open with the keyboard on its plate field.
    void bekleyenListesiniAc(Session& s, const std::string& fisNo)
    {
        const Mark once = s.trace().mark();
        keys::send({"F2"});
        s.trace().waitForAll({{{"ev", "panel"}, {"name", "Tarti2Presenter"}, {"open", "true"}, {"fisNo", fisNo}},
                              {{"ev", "focus"}, {"window", "FEXA Vintesa 1.3"}, {"control", "License Plate:"}}},
                             once);
    }

    void agirlik(Simulator& sim, long long brut, bool stable)
    {
        sim::Gosterge g = sim.gosterge();
        g.brut = brut;
        g.stable = stable;
        sim.set(g);
    }

    test::TempDir root;
    PtyPrinter yazici;
    std::vector<std::unique_ptr<Simulator>> simler;
    std::map<std::string, std::string> portlar;
};

TEST_F(VintesaE2E, DisplayFollowsTheWeightAndCtrlQEndsTheProgram)
{
    kur();
    agirlik(*simler[0], 15340, true);
    auto s = baslat();
    girisYap(*s);
    s->trace().waitFor({{"ev", "indicator"}, {"index", "0"}, {"text", "/dev/ttyUSB0 - Baykon"},
                        {"mode", "calisiyor"}});
    s->trace().waitFor({{"ev", "display"}, {"value", "  15340"}, {"colour", "green"}, {"unit", "kg"},
                        {"stable", "true"}});
    agirlik(*simler[0], 2050, false);
    s->trace().waitFor({{"ev", "display"}, {"value", "   2050"}, {"colour", "red"}, {"stable", "false"}});

    const auto once = std::chrono::steady_clock::now();
    keys::send({"ctrl+q"});
    EXPECT_EQ(s->waitExit(3s), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - once, scaled(2500ms));
    // The port is free again: a program of this test can take it.
    EXPECT_FALSE(s->program().running());
}

TEST_F(VintesaE2E, LostConnectionIsSearchedAgain)
{
    kur();
    auto s = baslat();
    girisYap(*s);
    s->trace().waitFor({{"ev", "indicator"}, {"index", "0"}, {"mode", "calisiyor"}});
    s->trace().waitFor({{"ev", "display"}, {"value", "   1250"}});
    const Mark sessiz = s->trace().mark();
    simler[0]->setSilent(true);
    // The blank display and the new search come in no fixed order.
    s->trace().waitForAll({{{"ev", "display"}, {"value", "       "}, {"colour", "red"}, {"unit", ""}},
                           {{"ev", "indicator"}, {"index", "0"}, {"text", "Searching Baykon"}, {"mode", "ariyor"}}},
                          sessiz);
    const Mark geri = s->trace().mark();
    simler[0]->setSilent(false);
    // The first reading may be shown just before or just after the found state.
    s->trace().waitForAll({{{"ev", "indicator"}, {"index", "0"}, {"mode", "calisiyor"}},
                           {{"ev", "display"}, {"value", "   1250"}}},
                          geri, 20s);
    keys::send({"ctrl+q"});
    EXPECT_EQ(s->waitExit(), 0);
}

TEST_F(VintesaE2E, CtrlDigitSwitchesTheActiveIndicator)
{
    kur(2);
    agirlik(*simler[0], 1111, true);
    agirlik(*simler[1], 2222, true);
    auto s = baslat();
    girisYap(*s);
    // The second of the family starts once the first is found, while the
    // first one's readings are shown.
    s->trace().waitForAll({{{"ev", "display"}, {"value", "   1111"}},
                           {{"ev", "indicator"}, {"index", "1"}, {"mode", "calisiyor"}}},
                          20s);
    Mark once = s->trace().mark();
    keys::send({"ctrl+3"});  // beyond the indicators: nothing
    keys::send({"ctrl+2"});
    s->trace().waitForAll({{{"ev", "active"}, {"index", "1"}}, {{"ev", "display"}, {"value", "   2222"}}}, once);
    EXPECT_TRUE(s->trace().all({{"ev", "active"}, {"index", "2"}}).empty());
    once = s->trace().mark();
    keys::send({"ctrl+KP_1"});
    s->trace().waitForAll({{{"ev", "active"}, {"index", "0"}}, {{"ev", "display"}, {"value", "   1111"}}}, once);
    // F8 pops the indicator list up; the keys choose from it.
    once = s->trace().mark();
    keys::send({"F8"});
    s->trace().waitFor({{"ev", "menu"}, {"name", "indicators"}, {"open", "true"}}, once);
    once = s->trace().mark();
    keys::send({"Down", "Down", "Return"});
    s->trace().waitFor({{"ev", "active"}, {"index", "1"}}, once);
    keys::send({"ctrl+q"});
    EXPECT_EQ(s->waitExit(), 0);
}

// With no panel open Tab moves the focus nowhere: Space then presses no
// button (the focus is on the main panel itself); F4 then opens the first panel.
TEST_F(VintesaE2E, TabWithNoPanelOpenMovesNothing)
{
    kur();
    auto s = baslat();
    girisYap(*s);
    keys::send({"Tab", "Tab", "Tab", "Tab", "space", "Escape", "F4"});
    Event e = s->trace().waitFor([](const Event& ev) { return ev.str("ev") == "panel"; }, "a panel event");
    EXPECT_EQ(e.str("name"), "ManuelTartiPresenter");
    EXPECT_TRUE(e.flag("open"));
    keys::send({"Escape"});
    s->trace().waitFor({{"ev", "panel"}, {"name", "ManuelTartiPresenter"}, {"open", "false"}});
    keys::send({"ctrl+q"});
    EXPECT_EQ(s->waitExit(), 0);
}

// With no panel open, after the login and after a panel closed, Return and
// Space press nothing: the indicator list does not pop up (F1 right after
// them opens its panel, which an open list would have swallowed), F8 still
// opens it, and each move of the focus is one `focus` event.
TEST_F(VintesaE2E, ReturnAndSpaceWithNoPanelOpenPressNothing)
{
    const std::string pencere = "FEXA Vintesa 1.3";
    struct Hazirlik {
        const char* ad;
        std::vector<std::string> tuslar;  // what happens before the key
        std::string panel;
        std::string ilk;                  // the panel's first control
    };
    const std::vector<Hazirlik> hazirliklar = {
        {"after the login", {}, "", ""},
        {"after F1 and Escape", {"F1"}, "Tarti1Presenter", "License Plate:"},
        {"after F3 and Escape", {"F3"}, "SabitDaraliTartiPresenter", "License Plate:"},
    };
    kur();
    for (const std::string tus : {"Return", "space"}) {
        SCOPED_TRACE(tus);
        auto s = baslat();
        girisYap(*s);
        for (const auto& h : hazirliklar) {
            SCOPED_TRACE(h.ad);
            if (!h.tuslar.empty()) {
                Mark once = s->trace().mark();
                keys::send(h.tuslar);
                s->trace().waitForAll({{{"ev", "panel"}, {"name", h.panel}, {"open", "true"}},
                                       {{"ev", "focus"}, {"window", pencere}, {"control", h.ilk}}},
                                      once);
                once = s->trace().mark();
                keys::send({"Escape"});
                s->trace().waitForAll({{{"ev", "panel"}, {"name", h.panel}, {"open", "false"}},
                                       {{"ev", "focus"}, {"window", pencere}, {"control", "other"}}},
                                      once);
            }
            const Mark once = s->trace().mark();
            keys::send({tus, "F1"});
            s->trace().waitForAll({{{"ev", "panel"}, {"name", "Tarti1Presenter"}, {"open", "true"}},
                                   {{"ev", "focus"}, {"window", pencere}, {"control", "License Plate:"}}},
                                  once);
            const auto& olaylar = s->trace().events();
            for (std::size_t i = once.index; i < olaylar.size(); ++i)
                EXPECT_NE(olaylar[i].ev(), "menu") << olaylar[i].line();
            const Mark kapat = s->trace().mark();
            keys::send({"Escape"});
            s->trace().waitForAll({{{"ev", "panel"}, {"name", "Tarti1Presenter"}, {"open", "false"}},
                                   {{"ev", "focus"}, {"window", pencere}, {"control", "other"}}},
                                  kapat);
        }
        const Mark once = s->trace().mark();
        keys::send({"F8"});
        s->trace().waitFor({{"ev", "menu"}, {"name", "indicators"}, {"open", "true"}}, once);
        keys::send({"Escape"});
        keys::send({"ctrl+q"});
        EXPECT_EQ(s->waitExit(), 0);
        // One event per move: no two in a row name the same control.
        const auto odak = s->trace().all({{"ev", "focus"}});
        for (std::size_t i = 1; i < odak.size(); ++i)
            EXPECT_FALSE(odak[i].str("window") == odak[i - 1].str("window") &&
                         odak[i].str("control") == odak[i - 1].str("control"))
                << odak[i - 1].line() << "\n" << odak[i].line();
    }
}

// A message box over the main window, closed with Return, gives the focus
// back to the main panel itself: Return or Space after it presses nothing (the
// indicator list does not pop up, so F1 right after opens its panel), in
// English and Turkish, for the box of F12 and of Help > User Manual.
TEST_F(VintesaE2E, ReturnAndSpaceAfterAMessageBoxPressNothing)
{
    const std::string pencere = "FEXA Vintesa 1.3";
    struct Dil {
        const char* kod;
        std::string giris, hata, metin, yardim;
    };
    const Dil diller[] = {
        {"en", "Operator Login", "Error", "User manual not found.", "Help"},
        {"tr", "Operatör Girişi", "Hata", "Kullanım kılavuzu bulunamadı.", "Yardım"},
    };
    // The main panel is the one control of its kind in the window.
    const std::pair<std::string, std::string> anaPanel = {"kind", "other"};
    kur();
    for (const Dil& d : diller) {
        SCOPED_TRACE(d.kod);
        auto s = baslat({"-l", d.kod});
        girisYap(*s, d.giris);
        for (const bool menuden : {false, true}) {
            for (const std::string tus : {"Return", "space"}) {
                SCOPED_TRACE(std::string(menuden ? "the Help menu" : "F12") + ", then " + tus);
                Mark once = s->trace().mark();
                if (menuden) {
                    // F10 opens the menu bar on its first menu; Left wraps round
                    // to Help, and Down reaches its first item, the manual.
                    keys::send({"F10"});
                    s->trace().waitFor({{"ev", "menu"}, {"open", "true"}}, once);
                    const Mark acik = s->trace().mark();
                    keys::send({"Left"});
                    s->trace().waitFor({{"ev", "menu"}, {"name", d.yardim}, {"open", "true"}}, acik);
                    keys::send({"Down", "Return"});
                } else {
                    keys::send({"F12"});
                }
                s->trace().waitFor({{"ev", "dialog"}, {"kind", "error"}, {"text", d.metin}}, once);
                s->waitForFocus(d.hata);
                const Mark kapanis = s->trace().mark();
                keys::send({"Return"});
                s->trace().waitForAll({{{"ev", "window"}, {"title", d.hata}, {"shown", "false"}},
                                       {{"ev", "focus"}, {"window", pencere}, anaPanel}},
                                      kapanis);
                once = s->trace().mark();
                keys::send({tus, "F1"});
                s->trace().waitForAll({{{"ev", "panel"}, {"name", "Tarti1Presenter"}, {"open", "true"}},
                                       {{"ev", "focus"}, {"window", pencere}, {"kind", "combo"}}},
                                      once);
                const auto& olaylar = s->trace().events();
                // One focus event for the move back, the main panel's, until the panel opens.
                std::vector<std::string> geri;
                for (std::size_t i = kapanis.index; i < olaylar.size() && olaylar[i].ev() != "panel"; ++i)
                    if (olaylar[i].ev() == "focus" && olaylar[i].str("window") == pencere)
                        geri.push_back(olaylar[i].line());
                EXPECT_EQ(geri.size(), 1u) << s->trace().dump();
                for (std::size_t i = once.index; i < olaylar.size(); ++i) {
                    EXPECT_NE(olaylar[i].ev(), "menu") << olaylar[i].line();
                    EXPECT_NE(olaylar[i].str("kind"), "button") << olaylar[i].line();
                }
                once = s->trace().mark();
                keys::send({"Escape"});
                s->trace().waitForAll({{{"ev", "panel"}, {"name", "Tarti1Presenter"}, {"open", "false"}},
                                       {{"ev", "focus"}, {"window", pencere}, anaPanel}},
                                      once);
            }
        }
        keys::send({"ctrl+q"});
        EXPECT_EQ(s->waitExit(), 0);
    }
}

// The focus walk of each weighing panel, one key at a time: each Tab or
// Shift+Tab is followed by the `focus` event of the control it reached. With a
// panel open the focus never reaches the main window's own controls, however
// often Tab is pressed, so Space presses the panel's control.
TEST_F(VintesaE2E, TabCyclesThroughTheOpenPanelsControlsOnly)
{
    kur();
    agirlik(*simler[0], 15340, true);
    auto s = baslat();
    girisYap(*s);
    s->trace().waitFor({{"ev", "display"}, {"value", "  15340"}, {"colour", "green"}});
    const std::string pencere = "FEXA Vintesa 1.3";

    // Sends `tus` and returns the control the focus reached.
    auto bas = [&](const std::string& tus) {
        const Mark once = s->trace().mark();
        keys::send({tus});
        Event e = s->trace().waitFor({{"ev", "focus"}}, once);
        EXPECT_EQ(e.str("window"), pencere) << e.line();
        return e.str("control") + "/" + e.str("kind");
    };
    // Opens a panel with `tus` and waits until its first control has the focus.
    auto ac = [&](const std::vector<std::string>& tuslar, const std::string& ad, const std::string& ilk) {
        const Mark once = s->trace().mark();
        keys::send(tuslar);
        s->trace().waitForAll({{{"ev", "panel"}, {"name", ad}, {"open", "true"}},
                               {{"ev", "focus"}, {"window", pencere}, {"control", ilk}}},
                              once);
        return once;
    };
    // The panel's weighing buttons enabled: Tab stops only at enabled controls.
    const Match fisli = {{"ev", "buttons"}, {"withTicket", "true"}, {"withoutTicket", "true"}};
    auto kapat = [&](const std::string& ad) {
        const Mark once = s->trace().mark();
        keys::send({"Escape"});
        s->trace().waitFor({{"ev", "panel"}, {"name", ad}, {"open", "false"}}, once);
    };
    // Two rounds of Tab from the first control, then two of Shift+Tab.
    auto tur = [&](const std::vector<std::string>& duraklar) {
        std::vector<std::string> ileri, geri, beklenenIleri, beklenenGeri;
        for (std::size_t i = 1; i <= 2 * duraklar.size(); ++i) {
            ileri.push_back(bas("Tab"));
            beklenenIleri.push_back(duraklar[i % duraklar.size()]);
        }
        for (std::size_t i = 1; i <= 2 * duraklar.size(); ++i) {
            geri.push_back(bas("shift+Tab"));
            beklenenGeri.push_back(duraklar[(2 * duraklar.size() - i) % duraklar.size()]);
        }
        EXPECT_EQ(ileri, beklenenIleri);
        EXPECT_EQ(geri, beklenenGeri);
    };

    struct Case {
        std::vector<std::string> ac;  // keys that open the panel
        const char* panel;
        std::vector<std::string> duraklar;  // control/kind, in Tab order
        Match hazir{};                      // the buttons' state once the reading is taken
    } cases[] = {
        {{"F1"}, "Tarti1Presenter",
         {"License Plate:/combo", "Material:/combo", "Customer:/combo", "With Ticket/button", "Without Ticket/button",
          "Cancel/button"},
         fisli},
        {{"F2"}, "Tarti2Presenter",
         {"License Plate:/combo", "Select/button", "Delete/button", "Tamamla/button", "Cancel/button"},
         {}},
        {{"F3"}, "SabitDaraliTartiPresenter",
         {"License Plate:/combo", "Select/button", "Save/button", "Delete/button", "Delete All/button",
          "Cancel/button"},
         {{"ev", "buttons"}, {"save", "true"}}},
        {{"F4"}, "ManuelTartiPresenter", {"License Plate:/combo", "Weight:/text", "OK/button", "Cancel/button"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        const Mark acildi = ac(c.ac, c.panel, c.duraklar.front().substr(0, c.duraklar.front().find('/')));
        if (std::string(c.panel) == "Tarti1Presenter")
            keys::type("34abc12");
        if (!c.hazir.empty())
            s->trace().waitFor(c.hazir, acildi);
        tur(c.duraklar);
        kapat(c.panel);
    }

    // The second step of the first waiting vehicle in the plate list.
    ac({"F2"}, "Tarti2Presenter", "License Plate:");
    {
        const Mark once = s->trace().mark();
        keys::send({"Down", "Down", "Return", "alt+s"});
        s->trace().waitFor({{"ev", "panel"}, {"name", "IkinciTartimPresenter"}, {"open", "true"}}, once);
        s->trace().waitFor({{"ev", "focus"}, {"window", pencere}}, once);
        s->trace().waitFor(fisli, once);
    }
    tur({"Material:/combo", "Customer:/combo", "With Ticket/button", "Without Ticket/button", "Cancel/button"});
    kapat("IkinciTartimPresenter");

    // Many Tabs in the first panel end on Cancel, and Space presses it.
    const Mark acildi = ac({"F1"}, "Tarti1Presenter", "License Plate:");
    keys::type("34abc12");
    s->trace().waitFor(fisli, acildi);
    std::string son;
    for (int i = 0; i < 6 + 5; ++i)
        son = bas("Tab");
    EXPECT_EQ(son, "Cancel/button");
    const Mark bosluk = s->trace().mark();
    keys::send({"space"});
    s->trace().waitFor({{"ev", "panel"}, {"name", "Tarti1Presenter"}, {"open", "false"}}, bosluk);
    keys::send({"ctrl+q"});
    EXPECT_EQ(s->waitExit(), 0);
}

TEST_F(VintesaE2E, CancelledLoginLeavesTheDatabaseUntouched)
{
    kur();
    const fs::path db = root.path() / "data/veritabani.dat";
    const std::string once = dosya(db);
    auto s = baslat();
    s->trace().waitFor({{"ev", "window"}, {"title", "Operator Login"}, {"shown", "true"}});
    s->waitForFocus("Operator Login");
    keys::send({"Escape"});
    EXPECT_EQ(s->waitExit(), 0);
    EXPECT_TRUE(s->trace().all({{"ev", "window"}, {"title", "FEXA Vintesa 1.3"}}).empty());
    EXPECT_EQ(dosya(db), once);
}

TEST_F(VintesaE2E, WrongPasswordIsRefusedAndTheDialogStays)
{
    kur();
    auto s = baslat();
    s->trace().waitFor({{"ev", "window"}, {"title", "Operator Login"}, {"shown", "true"}});
    s->waitForFocus("Operator Login");
    keys::send({"Tab"});
    keys::type("w9q7");  // letters too: a time in the trace can hold any run of digits
    keys::send({"Return"});
    Event e = s->trace().waitFor({{"ev", "dialog"}, {"kind", "error"}});
    EXPECT_EQ(e.str("text"), "Wrong password.");
    keys::send({"Return"});
    s->trace().waitFor({{"ev", "answer"}, {"value", "ok"}});
    s->waitForFocus("Operator Login");
    keys::send({"Escape"});
    EXPECT_EQ(s->waitExit(), 0);
    const std::string iz = s->trace().dump();
    EXPECT_EQ(iz.find("w9q7"), std::string::npos);
}

TEST_F(VintesaE2E, DebugLogHoldsNeitherPasswordNorDigest)
{
    kur();
    const fs::path log = programPath("Vintesa").string() + ".log";
    auto s = std::make_unique<Session>(programPath("Vintesa"),
                                       SessionOptions{.root = root.path(), .args = {"-d"}, .ports = portlar});
    s->trace().waitFor({{"ev", "window"}, {"title", "Operator Login"}, {"shown", "true"}});
    s->waitForFocus("Operator Login");
    keys::send({"Tab"});
    keys::type("x9q7z");
    keys::send({"Return"});
    s->trace().waitFor({{"ev", "dialog"}, {"kind", "error"}, {"text", "Wrong password."}});
    keys::send({"Return"});
    s->trace().waitFor({{"ev", "answer"}, {"value", "ok"}});
    s->waitForFocus("Operator Login");
    keys::send({"ctrl+a", "BackSpace"});
    keys::type("1234");
    keys::send({"Return"});
    s->trace().waitFor({{"ev", "ready"}});
    s->waitForFocus("FEXA Vintesa 1.3");
    keys::send({"ctrl+q"});
    EXPECT_EQ(s->waitExit(), 0);
    const std::string kayit = dosya(log);
    EXPECT_NE(kayit.find("Giriş yapıldı"), std::string::npos) << "no debug log at " << log;
    for (const std::string& gizli : {std::string("x9q7z"), util::u_checksum("x9q7z"), util::u_checksum("1234")})
        EXPECT_EQ(kayit.find(gizli), std::string::npos) << gizli;
    EXPECT_EQ(s->trace().dump().find("x9q7z"), std::string::npos);
}

// Another station holding the database while the program starts: its write
// transaction leaves the file readable, so the operator logs in and works.
TEST_F(VintesaE2E, StartsWhileAnotherProgramWrites)
{
    kur();
    agirlik(*simler[0], 0, true);  // nothing on the platform: nothing to record meanwhile
    test::DosyaKilidi yazan(root.path() / "data/veritabani.dat", test::DosyaKilidi::YazmaIslemi);
    auto s = baslat();
    girisYap(*s);
    keys::send({"ctrl+q"});
    EXPECT_EQ(s->waitExit(), 0);
    EXPECT_TRUE(s->trace().all({{"ev", "dialog"}, {"kind", "error"}}).empty());
}

TEST_F(VintesaE2E, ADatabaseLockedPastTheBusyWaitIsReportedBusy)
{
    kur();
    test::DosyaKilidi ozel(root.path() / "data/veritabani.dat", test::DosyaKilidi::OzelKilit);
    auto s = baslat();
    const Event e = s->trace().waitFor({{"ev", "dialog"}, {"kind", "error"}}, 20s);
    EXPECT_EQ(e.str("text"), "The database is being used by another program. Please try again later.");
    s->waitForFocus("Error");
    keys::send({"Return"});
    EXPECT_EQ(s->waitExit(), 1);
    EXPECT_TRUE(s->trace().all({{"ev", "window"}, {"title", "Operator Login"}}).empty());
}

// A second process (the sqlite3 shell) holds the database exclusively while a
// truck drives on, longer than the busy wait, until the test lets it go.
class Tutan {
public:
    explicit Tutan(const fs::path& db) : fifo_(db.parent_path() / "tutan.fifo")
    {
        if (::mkfifo(fifo_.c_str(), 0600) != 0)
            throw std::runtime_error("mkfifo " + fifo_.string());
        program_ = std::make_unique<Program>(
            Launch{.binary = "/bin/sh",
                   .args = {"-c", "exec sqlite3 -cmd '.timeout 5000' '" + db.string() +
                                      "' 'BEGIN EXCLUSIVE' \".shell read x < '" + fifo_.string() + "'\""}});
        // The shell opens the pipe only once it holds the lock.
        auto acik = std::async(std::launch::async, [this] { return ::open(fifo_.c_str(), O_WRONLY); });
        if (acik.wait_for(scaled(15s)) != std::future_status::ready) {
            // Unblocks the open above before giving up.
            ::close(::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK));
            throw std::runtime_error("the lock was not taken: " + program_->output());
        }
        yaz_ = acik.get();
    }
    ~Tutan() { birak(); }
    void birak()
    {
        if (yaz_ < 0)
            return;
        (void)!::write(yaz_, "\n", 1);
        ::close(yaz_);
        yaz_ = -1;
        program_->wait();
    }

private:
    fs::path fifo_;
    std::unique_ptr<Program> program_;
    int yaz_ = -1;
};

TEST_F(VintesaE2E, ADatabaseHeldByAnotherProgramWhileATruckDrivesOnEndsNoShift)
{
    auto s = bosPlatformdaGiris();
    const fs::path db = root.path() / "data/veritabani.dat";
    Tutan tutan(db);
    agirlik(*simler[0], 15340, true);
    // The display follows at once, well within one busy wait.
    s->trace().waitFor({{"ev", "display"}, {"value", "  15340"}}, 2s);
    // Two failed stores of the record, a busy wait each, then the one message of this spell.
    const Event e = s->trace().waitFor({{"ev", "dialog"}, {"kind", "error"}}, 30s);
    EXPECT_EQ(e.str("text"), "The database is being used by another program. Please try again later.");
    tutan.birak();
    s->waitForFocus("Error");
    keys::send({"Return"});
    s->trace().waitFor({{"ev", "answer"}, {"value", "ok"}});
    // The display goes on; the record, kept in memory, is stored once the lock
    // has gone, by the close at the latest.
    agirlik(*simler[0], 15350, true);
    s->trace().waitFor({{"ev", "display"}, {"value", "  15350"}}, 20s);
    EXPECT_TRUE(s->program().running());
    keys::send({"ctrl+q"});
    EXPECT_EQ(s->waitExit(), 0);
    EXPECT_EQ(test::rawScalar(db, "SELECT count(*) || '/' || min(durum) || '/' || (max(gozlenen_max_agirlik) >= 15340) "
                                  "FROM tarti_kacirma"),
              "1/1/1");
    EXPECT_EQ(s->trace().all({{"ev", "dialog"}}).size(), 1u);
}

// Ctrl+Q with a truck's record still waiting for a held file: the close stores
// it behind the please-wait dialog; when the file stays held past the wait the
// operator is told before the program ends.
TEST_F(VintesaE2E, TheCloseStoresARecordWaitingForAHeldFileOrSaysItCouldNot)
{
    struct Case {
        const char* ad;
        bool birakilir;  // the other program lets the file go once the dialog shows
        const char* satirlar;
    } cases[] = {{"freed during the wait", true, "1"}, {"held past the wait", false, "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ad);
        auto s = bosPlatformdaGiris();
        const fs::path db = root.path() / "data/veritabani.dat";
        Tutan tutan(db);
        agirlik(*simler[0], 1500, true);
        s->trace().waitFor({{"ev", "display"}, {"value", "   1500"}}, 2s);
        const Mark kapanis = s->trace().mark();
        keys::send({"ctrl+q"});
        s->trace().waitFor({{"ev", "dialog"}, {"kind", "waiting"}, {"text", "Saving. Please wait..."}}, kapanis, 5s);
        if (c.birakilir) {
            tutan.birak();
        } else {
            const Event e = s->trace().waitFor({{"ev", "dialog"}, {"kind", "error"}}, kapanis, 10s);
            EXPECT_EQ(e.str("text"), "The database is being used by another program. Please try again later.\n"
                                     "An unsaved weighing record was not stored.");
            s->waitForFocus("Error");
            keys::send({"Return"});
        }
        EXPECT_EQ(s->waitExit(), 0);
        tutan.birak();
        EXPECT_EQ(test::rawScalar(db, "SELECT count(*) FROM tarti_kacirma"), c.satirlar);
        EXPECT_EQ(s->trace().all({{"ev", "dialog"}, {"kind", "error"}}).size(), c.birakilir ? 0u : 1u);
        // A new installation for the next case.
        s.reset();
        simler.clear();
        portlar.clear();
        fs::remove_all(root.path() / "data");
    }
}

// Two lanes on one file, the same operator at both, a truck on each platform
// while another program holds the file: each close waits for the file behind
// its please-wait dialog, and once the file is free each stores its own record.
TEST_F(VintesaE2E, TwoLanesClosedWhileAnotherProgramHoldsTheFileEachStoreTheirRecord)
{
    kur();
    Simulator ikinci(Aile::BaykonSorgu);
    PtyPrinter ikinciYazici;
    auto ikinciPortlar = portlar;
    ikinciPortlar["/dev/ttyUSB0"] = ikinci.path();
    ikinciPortlar["/dev/ttyUSB1"] = ikinciYazici.path();
    agirlik(*simler[0], 0, true);
    agirlik(ikinci, 0, true);
    auto s1 = baslat();
    girisYap(*s1);
    s1->trace().waitFor({{"ev", "display"}, {"value", "      0"}});
    auto s2 = std::make_unique<Session>(programPath("Vintesa"),
                                        SessionOptions{.root = root.path(), .ports = ikinciPortlar});
    girisYap(*s2);
    s2->trace().waitFor({{"ev", "display"}, {"value", "      0"}});

    const fs::path db = root.path() / "data/veritabani.dat";
    Tutan tutan(db);
    agirlik(*simler[0], 1500, true);
    agirlik(ikinci, 2500, true);
    s1->trace().waitFor({{"ev", "display"}, {"value", "   1500"}}, 2s);
    s2->trace().waitFor({{"ev", "display"}, {"value", "   2500"}}, 2s);
    const Match bekleme = {{"ev", "dialog"}, {"kind", "waiting"}, {"text", "Saving. Please wait..."}};
    Mark kapanis = s2->trace().mark();
    keys::send({"ctrl+q"});
    s2->trace().waitFor(bekleme, kapanis, 5s);
    ASSERT_TRUE(keys::focus("FEXA Vintesa 1.3", s1->program().pid()));
    kapanis = s1->trace().mark();
    keys::send({"ctrl+q"});
    s1->trace().waitFor(bekleme, kapanis, 5s);
    tutan.birak();
    EXPECT_EQ(s1->waitExit(), 0);
    EXPECT_EQ(s2->waitExit(), 0);
    EXPECT_EQ(test::rawScalar(db, "SELECT group_concat(gozlenen_max_agirlik, '/') FROM "
                                  "(SELECT gozlenen_max_agirlik FROM tarti_kacirma ORDER BY 1)"),
              "1500/2500");
    for (Session* s : {s1.get(), s2.get()})
        EXPECT_TRUE(s->trace().all({{"ev", "dialog"}, {"kind", "error"}}).empty());
}

// With one vehicle waiting, F2 shows its plate selected: typing the plate
// replaces it, and Select goes on to the vehicle's second weighing.
TEST_F(VintesaE2E, WithOneVehicleWaitingTypingThePlateReplacesTheOneShown)
{
    kur(1, 1);
    const auto b = bekleyenler();
    ASSERT_EQ(b.size(), 1u);
    auto s = bosPlatformdaBasla();
    bekleyenListesiniAc(*s, b[0][2]);
    keys::type(b[0][1]);
    const Mark once = s->trace().mark();
    keys::send({"alt+s"});
    s->trace().waitFor({{"ev", "panel"}, {"name", "IkinciTartimPresenter"}, {"open", "true"}, {"fisNo", b[0][2]}},
                       once);
    keys::send({"ctrl+q"});
    EXPECT_EQ(s->waitExit(), 0);
}

// Two stations on one file: station A's list still holds a truck that station
// B has weighed out, and B has weighed a new truck in. At A, F2 opens on the
// stale truck while another program holds the file; the list read again lands
// while the new plate is half typed and leaves the field alone; Select then
// opens the new truck's second weighing.
TEST_F(VintesaE2E, AListRefreshLandingWhileAPlateIsTypedLeavesItAndSelectGoesOn)
{
    kur(1, 2);
    const fs::path db = root.path() / "data/veritabani.dat";
    const auto b = bekleyenler();
    ASSERT_EQ(b.size(), 2u);
    const auto& eski = b[0];
    const auto& yeni = b[1];
    ASSERT_NE(eski[1], yeni[1]);
    // A loads its list before B weighs the new truck in.
    test::rawQuery(db, "DELETE FROM bekleyen WHERE cift_tarti_id = " + yeni[0]);
    auto s = bosPlatformdaBasla();
    test::rawQuery(db, "DELETE FROM bekleyen WHERE cift_tarti_id = " + eski[0] +
                           "; UPDATE cift_tarti SET flag = 0 WHERE id = " + eski[0] +
                           "; INSERT INTO bekleyen (cift_tarti_id) VALUES (" + yeni[0] + ")");
    Tutan tutan(db);
    bekleyenListesiniAc(*s, eski[2]);
    const std::string& plaka = yeni[1];
    const std::size_t yari = plaka.size() / 2;
    keys::send({"ctrl+a", "BackSpace"});
    keys::type(plaka.substr(0, yari));
    Mark once = s->trace().mark();
    tutan.birak();
    s->trace().waitFor({{"ev", "plates"}, {"name", "Tarti2Presenter"}, {"count", "1"}}, once);
    keys::type(plaka.substr(yari));
    once = s->trace().mark();
    keys::send({"alt+s"});
    s->trace().waitFor({{"ev", "panel"}, {"name", "IkinciTartimPresenter"}, {"open", "true"}, {"fisNo", yeni[2]}},
                       once);
    keys::send({"ctrl+q"});
    EXPECT_EQ(s->waitExit(), 0);
}

// F2 at a station whose own list is empty, while another program holds the
// file: the please-wait dialog shows, and its Cancel ends the read, after
// which neither a panel nor a message comes. Once the file is free F2 reads it.
TEST_F(VintesaE2E, F2OnAHeldFileShowsThePleaseWaitDialogAndCancelEndsTheRead)
{
    kur(1, 0);
    const fs::path db = root.path() / "data/veritabani.dat";
    auto s = bosPlatformdaBasla();
    Tutan tutan(db);
    const Mark once = s->trace().mark();
    keys::send({"F2"});
    s->trace().waitFor({{"ev", "dialog"}, {"kind", "waiting"}, {"text", "Reading waiting vehicles. Please wait..."}},
                       once, 3s);
    s->waitForFocus("Please wait...");
    keys::send({"Escape"});
    s->trace().waitFor({{"ev", "window"}, {"title", "Please wait..."}, {"shown", "false"}}, once);
    // The next key reaches the main window once the read has ended.
    Mark sonra = s->trace().mark();
    keys::send({"F1"});
    s->trace().waitFor({{"ev", "panel"}, {"name", "Tarti1Presenter"}, {"open", "true"}}, sonra);
    keys::send({"Escape"});
    s->trace().waitFor({{"ev", "panel"}, {"name", "Tarti1Presenter"}, {"open", "false"}}, sonra);
    const auto& olaylar = s->trace().events();
    for (std::size_t i = once.index; i < olaylar.size(); ++i) {
        EXPECT_FALSE(matches(olaylar[i], {{"ev", "dialog"}, {"kind", "error"}})) << olaylar[i].line();
        EXPECT_FALSE(matches(olaylar[i], {{"ev", "panel"}, {"name", "Tarti2Presenter"}})) << olaylar[i].line();
    }
    tutan.birak();
    sonra = s->trace().mark();
    keys::send({"F2"});
    EXPECT_EQ(s->trace().waitFor({{"ev", "dialog"}, {"kind", "error"}}, sonra).str("text"),
              "There is not any waiting vehicle.");
    s->waitForFocus("Error");
    keys::send({"Return"});
    s->trace().waitFor({{"ev", "answer"}, {"value", "ok"}}, sonra);
    keys::send({"ctrl+q"});
    EXPECT_EQ(s->waitExit(), 0);
}

TEST_F(VintesaE2E, WithoutTheLastResortCatalogueItSaysItCannotStart)
{
    kur();
    e2e::katalogsuzBaslamaz(programPath("Vintesa"), root.path(), portlar);
}

// ---- indicators of two families, and the installation's division ------------

// One line per configured indicator, linked under the port's name only when the
// device is plugged in: until then the port leads nowhere.
struct Hat {
    Hat(Aile aile, std::string port, fs::path link)
        : sim(std::make_unique<Simulator>(aile)), port(std::move(port)), link(std::move(link))
    {
    }
    void tak() { fs::create_symlink(sim->path(), link); }
    std::unique_ptr<Simulator> sim;
    std::string port;
    fs::path link;
};

class IndikatorE2E : public testing::Test {
protected:
    // The installation with the indicators `aileler` in this order, on
    // /dev/ttyUSB0, /dev/ttyUSB2, ... (the printer is on /dev/ttyUSB1).
    void kur(const std::vector<Aile>& aileler, const std::string& taksimat = "1 kg")
    {
        std::string liste;
        for (Aile a : aileler)
            liste += std::string(liste.empty() ? "" : ",") + (a == Aile::R310 ? "r310" : "baykon");
        std::string out;
        ASSERT_EQ(run({programPath("zozere_demo").string(), root.path().string(), "--weighings", "5",
                       "--indicators", liste, "--division", taksimat},
                      &out),
                  0)
            << out;
        for (std::size_t i = 0; i < aileler.size(); ++i) {
            const std::string port = "/dev/ttyUSB" + std::to_string(i == 0 ? 0 : i + 1);
            hatlar.emplace_back(aileler[i], port, root.path() / ("hat" + std::to_string(i)));
            portlar[port] = hatlar.back().link.string();
        }
        portlar["/dev/ttyUSB1"] = yazici.path();
    }

    std::unique_ptr<Session> baslat()
    {
        auto s = std::make_unique<Session>(programPath("Vintesa"),
                                           SessionOptions{.root = root.path(), .args = {}, .ports = portlar});
        s->trace().waitFor({{"ev", "window"}, {"title", "Operator Login"}, {"shown", "true"}});
        s->waitForFocus("Operator Login");
        return s;
    }

    // Logs in; the trace position before the login.
    Mark girisYap(Session& s)
    {
        const Mark once = s.trace().mark();
        keys::send({"Tab"});
        keys::type("1234");
        keys::send({"Return"});
        s.trace().waitFor({{"ev", "ready"}}, once);
        return once;
    }

    // Ends the program, and the installation for the next case.
    void bitir(std::unique_ptr<Session>& s)
    {
        keys::send({"ctrl+q"});
        EXPECT_EQ(s->waitExit(), 0);
        s.reset();
        for (const Hat& h : hatlar)
            fs::remove(h.link);
        hatlar.clear();
        portlar.clear();
        fs::remove_all(root.path() / "data");
    }

    static Match calisiyor(std::size_t i) { return {{"ev", "indicator"}, {"index", std::to_string(i)}, {"mode", "calisiyor"}}; }

    test::TempDir root;
    PtyPrinter yazici;
    std::vector<Hat> hatlar;
    std::map<std::string, std::string> portlar;
};

// One pass of a search over the ports takes some seconds here; the Baykon's
// (two modes at three rates) is the longest.
constexpr Millis BIR_ARAMA = 10s;

TEST_F(IndikatorE2E, AnR310AndABaykonBothAttachedAreBothFound)
{
    for (const auto& aileler : {std::vector<Aile>{Aile::R310, Aile::BaykonSorgu},
                                std::vector<Aile>{Aile::BaykonSorgu, Aile::R310}}) {
        for (int tekrar = 0; tekrar < 2; ++tekrar) {
            SCOPED_TRACE(std::string(aileler[0] == Aile::R310 ? "R310 first" : "Baykon first") + " #" +
                         std::to_string(tekrar));
            kur(aileler);
            for (Hat& h : hatlar)
                h.tak();
            auto s = baslat();
            const Mark once = girisYap(*s);
            const double hazir = s->trace().all({{"ev", "ready"}}).back().t();
            auto bulunan = s->trace().waitForAll({calisiyor(0), calisiyor(1)}, once, BIR_ARAMA);
            std::cout << "found after " << bulunan[0].t() - hazir << " s and " << bulunan[1].t() - hazir
                      << " s\n";
            bitir(s);
        }
    }
}

TEST_F(IndikatorE2E, AnAbsentIndicatorKeepsNoneFromBeingFoundAndIsFoundOncePluggedIn)
{
    struct Case {
        std::vector<Aile> aileler;
        std::size_t yok;  // the indicator not plugged in at first
    } cases[] = {
        {{Aile::R310, Aile::BaykonSorgu}, 1},
        {{Aile::R310, Aile::BaykonSorgu}, 0},
        {{Aile::BaykonSorgu, Aile::R310}, 1},
        {{Aile::BaykonSorgu, Aile::R310}, 0},
    };
    for (const auto& c : cases) {
        const std::size_t var = 1 - c.yok;
        SCOPED_TRACE(std::string(c.aileler[c.yok] == Aile::R310 ? "R310" : "Baykon") + " absent, configured " +
                     (c.yok == 0 ? "first" : "second"));
        kur(c.aileler);
        hatlar[var].tak();
        auto s = baslat();
        const Mark once = girisYap(*s);
        const double hazir = s->trace().all({{"ev", "ready"}}).back().t();
        Event e = s->trace().waitFor(calisiyor(var), once, BIR_ARAMA);
        std::cout << "attached one found after " << e.t() - hazir << " s\n";
        EXPECT_TRUE(s->trace().all(calisiyor(c.yok)).empty());
        const Mark takmadan = s->trace().mark();
        const auto takildi = std::chrono::steady_clock::now();
        hatlar[c.yok].tak();
        s->trace().waitFor(calisiyor(c.yok), takmadan, BIR_ARAMA);
        std::cout << "plugged-in one found after "
                  << std::chrono::duration<double>(std::chrono::steady_clock::now() - takildi).count() << " s\n";
        // the one found first went on meanwhile
        const auto& olaylar = s->trace().events();
        for (std::size_t i = takmadan.index; i < olaylar.size(); ++i)
            EXPECT_FALSE(matches(olaylar[i], {{"ev", "indicator"}, {"index", std::to_string(var)}, {"mode", "ariyor"}}))
                << olaylar[i].line();
        bitir(s);
    }
}

// A polled Baykon's count is in the last decimal of the installation's division.
TEST_F(IndikatorE2E, APolledBaykonsCountTakesTheInstallationsDivision)
{
    struct Case {
        const char* taksimat;
        const char* gosterge;
    } cases[] = {
        {"0.1 kg", "   100.0"},
        {"0.01 kg", "   10.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.taksimat);
        kur({Aile::BaykonSorgu}, c.taksimat);
        sim::Gosterge g = hatlar[0].sim->gosterge();
        g.brut = 1000;
        hatlar[0].sim->set(g);
        hatlar[0].tak();
        auto s = baslat();
        const Mark once = girisYap(*s);
        s->trace().waitFor({{"ev", "display"}, {"value", c.gosterge}, {"unit", "kg"}, {"colour", "green"}, {"stable", "true"}},
                           once, BIR_ARAMA);
        bitir(s);
    }
}

}  // namespace
}  // namespace zozere::e2e
