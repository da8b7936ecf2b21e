// The operator program's keyboard end to end: a held key acts once, a key
// typed during a save comes after it or is dropped by a box that it would
// answer unseen, and the window's close request waits for the work. The real
// Vintesa under Xvfb on a demonstration installation, a simulated Baykon, a
// pseudo-terminal ticket printer, keys through xdotool (a held key is its
// press repeated with no release, as the display's auto-repeat sends it).
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/harness.h"
#include "indicator_sim.h"
#include "model/database_fixture.h"
#include "support/testenv.h"
#include "vintesa/giris_e2e.h"

namespace zozere::e2e {
namespace {

namespace fs = std::filesystem;
using sim::Aile;
using sim::Simulator;
using test::DosyaKilidi;

const std::string ANA = "FEXA Vintesa 1.3";
const std::string MESGUL = "The database is being used by another program. Please try again later.";
const Match FISLI = {{"ev", "buttons"}, {"withTicket", "true"}};

// Keys at once, with no pause between them: a fast operator's second press.
void hemen(const std::vector<std::string>& tuslar)
{
    std::vector<std::string> komut{"xdotool", "key", "--clearmodifiers", "--delay", "0"};
    komut.insert(komut.end(), tuslar.begin(), tuslar.end());
    std::string out;
    if (run(komut, &out) != 0)
        throw std::runtime_error("xdotool key failed: " + out);
}

std::size_t say(const std::string& metin, const std::string& parca)
{
    std::size_t n = 0;
    for (std::size_t p = metin.find(parca); p != std::string::npos; p = metin.find(parca, p + parca.size()))
        ++n;
    return n;
}

// A whole ticket: the printer's reset first, the form feed last.
bool tamFis(const std::string& b) { return !b.empty() && b.rfind("\x1b\x32\x1b\x43", 0) == 0 && b.back() == '\x0c'; }

class VintesaKlavyeE2E : public testing::Test {
protected:
    // The installation with `bekleyen` vehicles waiting and one simulated
    // indicator; the missed-weighing control is on only where a case asks.
    void kur(int bekleyen = 0, bool kacirmaDenetimi = false)
    {
        std::string out;
        ASSERT_EQ(run({programPath("zozere_demo").string(), root.path().string(), "--weighings", "20",
                       "--indicators", "1", "--waiting", std::to_string(bekleyen)},
                      &out),
                  0)
            << out;
        if (!kacirmaDenetimi)
            sorgu("UPDATE tarti_kacirma_kontrol SET aktif = 0");
        portlar["/dev/ttyUSB0"] = sim.path();
        portlar["/dev/ttyUSB1"] = yazici.path();
    }

    // Logged in on an empty platform, the keyboard in the main window.
    std::unique_ptr<Session> baslat()
    {
        agirlik(0);
        auto s = std::make_unique<Session>(programPath("Vintesa"),
                                           SessionOptions{.root = root.path(), .args = {}, .ports = portlar});
        const Mark giris = demoGirisi(*s);
        s->trace().waitForAll({{{"ev", "ready"}}, {{"ev", "display"}, {"value", "      0"}}}, giris, 20s);
        s->waitForFocus(ANA);
        return s;
    }

    void agirlik(long long kg)
    {
        sim::Gosterge g = sim.gosterge();
        g.brut = kg;
        g.stable = true;
        sim.set(g);
    }

    // `kg` on the platform and the display showing it.
    void tartiya(Session& s, long long kg)
    {
        const Mark once = s.trace().mark();
        agirlik(kg);
        std::string deger = std::to_string(kg);
        deger.insert(0, 7 - deger.size(), ' ');
        s.trace().waitFor({{"ev", "display"}, {"value", deger}}, once);
    }

    // Opens a panel with `tuslar`; returns the position before the keys.
    Mark panelAc(Session& s, const std::vector<std::string>& tuslar, const std::string& ad,
                 const std::string& ilk = "License Plate:")
    {
        const Mark once = s.trace().mark();
        keys::send(tuslar);
        s.trace().waitForAll({{{"ev", "panel"}, {"name", ad}, {"open", "true"}},
                              {{"ev", "focus"}, {"window", ANA}, {"control", ilk}}},
                             once);
        return once;
    }

    // F1 and `plaka` typed, the weighing buttons enabled by the reading.
    void birinciTarti(Session& s, const std::string& plaka)
    {
        const Mark once = panelAc(s, {"F1"}, "Tarti1Presenter");
        keys::type(plaka);
        s.trace().waitFor(FISLI, once);
    }

    // The vehicles waiting in the file: id, plate, ticket number.
    std::vector<std::vector<std::string>> bekleyenler()
    {
        return test::rawQuery(db(), "SELECT c.id, p.ad, c.fis_no FROM bekleyen b JOIN cift_tarti c ON "
                                    "c.id = b.cift_tarti_id JOIN plaka p ON p.id = c.plaka_id ORDER BY b.id");
    }

    std::string sorgu(const std::string& sql) { return test::rawScalar(db(), sql); }
    fs::path db() const { return root.path() / "data/veritabani.dat"; }

    // The events from `m` on that match.
    static std::vector<Event> sonra(Session& s, Mark m, const Match& eslesen)
    {
        std::vector<Event> out;
        const auto& olaylar = s.trace().events();
        for (std::size_t i = m.index; i < olaylar.size(); ++i)
            if (matches(olaylar[i], eslesen))
                out.push_back(olaylar[i]);
        return out;
    }

    // The place of the first event from `m` on that matches; none when there is none.
    static std::optional<std::size_t> yeri(Session& s, Mark m, const Match& eslesen)
    {
        const auto& olaylar = s.trace().events();
        for (std::size_t i = m.index; i < olaylar.size(); ++i)
            if (matches(olaylar[i], eslesen))
                return i;
        return std::nullopt;
    }

    // The controls the focus reached from `m` on, in the main window.
    static std::vector<std::string> odaklar(Session& s, Mark m)
    {
        std::vector<std::string> out;
        for (const Event& e : sonra(s, m, {{"ev", "focus"}, {"window", ANA}}))
            out.push_back(e.str("control"));
        return out;
    }

    // The box `baslik` has the keyboard, and no key answered it since `m`.
    static void kutuAcik(Session& s, const std::string& baslik, Mark m)
    {
        try {
            s.waitForFocus(baslik);
        } catch (const WaitTimeout&) {
            const auto cevaplar = sonra(s, m, {{"ev", "answer"}});
            if (cevaplar.empty())
                throw;
            FAIL() << "a key pressed before the box answered it: " << cevaplar.front().line() << "\n"
                   << s.trace().dump();
        }
        const auto cevaplar = sonra(s, m, {{"ev", "answer"}});
        ASSERT_TRUE(cevaplar.empty()) << "a key pressed before the box answered it: " << cevaplar.front().line();
    }

    void bitir(std::unique_ptr<Session>& s)
    {
        keys::send({"ctrl+q"});
        EXPECT_EQ(s->waitExit(), 0);
    }

    // A new installation, the program on it with 12,340 kg on the platform
    // and `plaka` typed into its first-weighing panel; then, where `tutan` is
    // given, the file held by another program.
    std::unique_ptr<Session> birinciTartida(const std::string& plaka, std::optional<DosyaKilidi>* tutan)
    {
        kur();
        auto s = baslat();
        tartiya(*s, 12340);
        birinciTarti(*s, plaka);
        if (tutan)
            tutan->emplace(db(), DosyaKilidi::OzelKilit, scaled(10s));
        return s;
    }

    // The program gone, for a new installation in the next case.
    void yeniKurulum(std::unique_ptr<Session>& s)
    {
        s.reset();
        yazici.clear();
        fs::remove_all(root.path() / "data");
    }

    test::TempDir root;
    Simulator sim{Aile::BaykonSorgu};
    PtyPrinter yazici;
    std::map<std::string, std::string> portlar;
};

// F2 on the waiting plate, Tab to Delete and Space held: the first press asks,
// and neither the repeats nor the release answer the question; it waits for a
// fresh key, and No keeps the weighing.
TEST_F(VintesaKlavyeE2E, SpaceHeldOnDeleteLeavesItsQuestionToTheOperator)
{
    kur(1);
    const auto b = bekleyenler();
    ASSERT_EQ(b.size(), 1u);
    auto s = baslat();
    // The one waiting plate is shown.
    panelAc(*s, {"F2"}, "Tarti2Presenter");
    Mark once = s->trace().mark();
    keys::send({"Tab", "Tab"});
    s->trace().waitFor({{"ev", "focus"}, {"window", ANA}, {"control", "Delete"}, {"kind", "button"}}, once);

    // 1.2 s, as a user holds it.
    once = s->trace().mark();
    keys::hold("space", 30);
    const Event soru = s->trace().waitFor({{"ev", "dialog"}, {"kind", "yesno"}}, once);
    EXPECT_EQ(soru.str("text"), "Are you sure you want to delete 1. weighing of vehicle '" + b[0][1] + "'?");
    ASSERT_NO_FATAL_FAILURE(kutuAcik(*s, "?", once));
    const Mark hayir = s->trace().mark();
    keys::send({"alt+n"});
    s->trace().waitFor({{"ev", "answer"}, {"kind", "yesno"}, {"value", "no"}}, hayir);
    EXPECT_EQ(sonra(*s, once, {{"ev", "answer"}}).size(), 1u) << s->trace().dump();
    EXPECT_EQ(sonra(*s, once, {{"ev", "dialog"}}).size(), 1u) << s->trace().dump();
    bitir(s);
    EXPECT_EQ(sorgu("SELECT count(*) FROM bekleyen"), "1");
    EXPECT_EQ(sorgu("SELECT flag FROM cift_tarti WHERE id = " + b[0][0]), "1");
}

// Return held where it would reach With Ticket once repeated: in the first
// weighing's plate field, and on Select of the waiting list, which opens the
// second weighing. One press moves the focus once or opens its panel once;
// the repeats store nothing and print nothing, and the panel stays open.
TEST_F(VintesaKlavyeE2E, ReturnHeldActsOnceAndStoresNothing)
{
    struct Case {
        const char* ad;
        int bekleyen;
        long long kg;
        const char* panel;  // the panel the press leaves open
        std::vector<std::string> odaklar;  // the focus's moves: the press's, then a Tab's
    };
    const Case cases[] = {
        {"the first weighing's plate field", 0, 12340, "Tarti1Presenter", {"Material:", "Customer:"}},
        {"Select of the waiting list", 1, 4560, "IkinciTartimPresenter", {"Material:", "Customer:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ad);
        kur(c.bekleyen);
        const std::string kayitlar = sorgu("SELECT count(*) || '/' || count(tek_tarti2_id) FROM cift_tarti");
        auto s = baslat();
        tartiya(*s, c.kg);
        std::string fisNo;
        if (c.bekleyen == 0) {
            birinciTarti(*s, "34abc12");
        } else {
            const auto b = bekleyenler();
            ASSERT_EQ(b.size(), 1u);
            fisNo = b[0][2];
            panelAc(*s, {"F2"}, "Tarti2Presenter");
            const Mark once = s->trace().mark();
            keys::send({"Tab"});
            s->trace().waitFor({{"ev", "focus"}, {"window", ANA}, {"control", "Select"}}, once);
        }

        const Mark once = s->trace().mark();
        keys::hold("Return", 20);
        if (c.bekleyen > 0)
            s->trace().waitFor({{"ev", "panel"}, {"name", c.panel}, {"open", "true"}, {"fisNo", fisNo}}, once);
        s->trace().waitFor({{"ev", "focus"}, {"window", ANA}, {"control", c.odaklar.front()}}, once);
        // A fresh Tab: the moves before its own are the held key's.
        const Mark tab = s->trace().mark();
        keys::send({"Tab"});
        s->trace().waitFor({{"ev", "focus"}, {"window", ANA}}, tab);
        EXPECT_EQ(odaklar(*s, once), c.odaklar) << "the held key moved the focus more than once";
        EXPECT_EQ(sonra(*s, once, {{"ev", "panel"}, {"open", "true"}}).size(), c.bekleyen > 0 ? 1u : 0u)
            << s->trace().dump();
        EXPECT_TRUE(sonra(*s, once, {{"ev", "panel"}, {"name", c.panel}, {"open", "false"}}).empty())
            << s->trace().dump();
        EXPECT_TRUE(sonra(*s, once, {{"ev", "print"}}).empty()) << s->trace().dump();
        EXPECT_TRUE(sonra(*s, once, {{"ev", "dialog"}}).empty()) << s->trace().dump();
        if (sonra(*s, once, {{"ev", "panel"}, {"name", c.panel}, {"open", "false"}}).empty()) {
            const Mark kapat = s->trace().mark();
            keys::send({"Escape"});
            s->trace().waitFor({{"ev", "panel"}, {"name", c.panel}, {"open", "false"}}, kapat);
        }
        bitir(s);
        EXPECT_EQ(sorgu("SELECT count(*) || '/' || count(tek_tarti2_id) FROM cift_tarti"), kayitlar)
            << "the repeats stored a weighing";
        EXPECT_EQ(sorgu("SELECT count(*) FROM bekleyen"), std::to_string(c.bekleyen));
        EXPECT_TRUE(yazici.bytes().empty()) << "the repeats printed a ticket";
        yeniKurulum(s);
    }
}

// Ctrl-L held after a ticket: one copy more, one print job and one ticket's bytes.
TEST_F(VintesaKlavyeE2E, CtrlLHeldPrintsOneCopy)
{
    kur();
    auto s = baslat();
    tartiya(*s, 12340);
    birinciTarti(*s, "34abc12");
    Mark once = s->trace().mark();
    keys::send({"alt+w"});
    s->trace().waitFor({{"ev", "print"}, {"kind", "ticket"}, {"state", "done"}}, once);
    s->trace().waitFor({{"ev", "panel"}, {"name", "Tarti1Presenter"}, {"open", "false"}}, once);
    ASSERT_TRUE(yazici.waitFor(tamFis)) << yazici.bytes();
    yazici.clear();

    once = s->trace().mark();
    keys::hold("ctrl+l", 20);
    s->trace().waitFor({{"ev", "print"}, {"kind", "ticket"}, {"state", "done"}}, once);
    // A fresh key after the held one: once its panel opens every repeat has been seen.
    panelAc(*s, {"F1"}, "Tarti1Presenter");
    const Mark kapat = s->trace().mark();
    keys::send({"Escape"});
    s->trace().waitFor({{"ev", "panel"}, {"name", "Tarti1Presenter"}, {"open", "false"}}, kapat);
    EXPECT_EQ(sonra(*s, once, {{"ev", "print"}, {"state", "started"}}).size(), 1u) << s->trace().dump();
    EXPECT_EQ(sonra(*s, once, {{"ev", "print"}, {"state", "done"}}).size(), 1u) << s->trace().dump();
    EXPECT_TRUE(sonra(*s, once, {{"ev", "print"}, {"state", "cancelled"}}).empty()) << s->trace().dump();
    bitir(s);
    const std::string b = yazici.bytes();
    EXPECT_TRUE(tamFis(b));
    EXPECT_EQ(say(b, "\x1b\x32\x1b\x43"), 1u) << "tickets printed";
    EXPECT_EQ(say(b, "<< TICKET COPY >>"), 1u);
    EXPECT_NE(b.find("34 ABC 12"), std::string::npos);
}

// With Ticket on a file another program holds past the busy wait, and Return
// right after: the busy box comes once the save gives up and waits for a
// Return pressed after it was shown; nothing is stored.
TEST_F(VintesaKlavyeE2E, AReturnTypedDuringASaveLeavesTheBusyBoxOpen)
{
    kur();
    const std::string kayitlar = sorgu("SELECT count(*) FROM cift_tarti");
    auto s = baslat();
    tartiya(*s, 12340);
    birinciTarti(*s, "34abc12");
    DosyaKilidi tutan(db(), DosyaKilidi::OzelKilit, scaled(10s));
    const Mark once = s->trace().mark();
    keys::send({"alt+w", "Return"});
    s->trace().waitFor({{"ev", "dialog"}, {"kind", "waiting"}, {"text", "Saving. Please wait..."}}, once);
    const Event kutu = s->trace().waitFor({{"ev", "dialog"}, {"kind", "error"}}, once, 20s);
    EXPECT_EQ(kutu.str("text"), MESGUL);
    tutan.birak();
    ASSERT_NO_FATAL_FAILURE(kutuAcik(*s, "Error", once));
    const Mark taze = s->trace().mark();
    keys::send({"Return"});
    s->trace().waitFor({{"ev", "answer"}, {"kind", "error"}, {"value", "ok"}}, taze);
    EXPECT_EQ(sonra(*s, once, {{"ev", "answer"}}).size(), 1u) << s->trace().dump();
    EXPECT_TRUE(sonra(*s, once, {{"ev", "print"}}).empty()) << s->trace().dump();
    keys::send({"Escape"});
    s->trace().waitFor({{"ev", "panel"}, {"name", "Tarti1Presenter"}, {"open", "false"}}, taze);
    bitir(s);
    EXPECT_EQ(sorgu("SELECT count(*) FROM cift_tarti"), kayitlar);
}

// With Ticket and Return right after it, on a free file and on one held until
// the please-wait dialog shows: the Return was typed before the ticket's
// print-progress dialog appeared, so it does not cancel the ticket, which ends
// `done` with all its bytes at the printer.
TEST_F(VintesaKlavyeE2E, AReturnTypedDuringASaveDoesNotCancelTheTicket)
{
    for (const bool tutulur : {false, true}) {
        SCOPED_TRACE(tutulur ? "file held for a while" : "file free");
        std::optional<DosyaKilidi> tutan;
        auto s = birinciTartida("34abc12", tutulur ? &tutan : nullptr);
        const Mark once = s->trace().mark();
        hemen({"alt+w", "Return"});
        if (tutulur) {
            s->trace().waitFor({{"ev", "dialog"}, {"kind", "waiting"}, {"text", "Saving. Please wait..."}}, once);
            tutan->birak();
        }
        s->trace().waitFor({{"ev", "print"}, {"kind", "ticket"}, {"state", "started"}}, once);
        const Event son = s->trace().waitFor(
            [](const Event& e) { return e.ev() == "print" && e.str("state") != "started"; }, "the ticket's end",
            once);
        EXPECT_EQ(son.str("state"), "done") << s->trace().dump();
        s->trace().waitFor({{"ev", "panel"}, {"name", "Tarti1Presenter"}, {"open", "false"}}, once);
        EXPECT_TRUE(yazici.waitFor(tamFis, 5s)) << "a ticket cut short: " << yazici.bytes().size() << " bytes";
        bitir(s);
        EXPECT_EQ(say(yazici.bytes(), "\x1b\x32\x1b\x43"), 1u);
        EXPECT_NE(yazici.bytes().find("34 ABC 12"), std::string::npos);
        EXPECT_EQ(sorgu("SELECT count(*) FROM bekleyen b JOIN cift_tarti c ON c.id = b.cift_tarti_id JOIN plaka p "
                        "ON p.id = c.plaka_id WHERE p.ad = '34 ABC 12'"),
                  "1");
        yeniKurulum(s);
    }
}

// With Ticket, then at once F1 and a plate, on a free file and on one held
// until the please-wait dialog shows: once the save and its ticket have ended
// the keys arrive in order, F1 opens the next panel and the plate is in it (a
// weighing without ticket then stores that plate).
TEST_F(VintesaKlavyeE2E, F1AndAPlateTypedDuringASaveOpenTheNextPanelAndFillIt)
{
    for (const bool tutulur : {false, true}) {
        SCOPED_TRACE(tutulur ? "file held for a while" : "file free");
        std::optional<DosyaKilidi> tutan;
        auto s = birinciTartida("06xy1234", tutulur ? &tutan : nullptr);
        const Mark once = s->trace().mark();
        keys::send({"alt+w", "F1"});
        keys::type("34abc12");
        if (tutulur) {
            s->trace().waitFor({{"ev", "dialog"}, {"kind", "waiting"}, {"text", "Saving. Please wait..."}}, once);
            tutan->birak();
        }
        s->trace().waitFor({{"ev", "print"}, {"kind", "ticket"}, {"state", "done"}}, once);
        // The saved weighing's panel closes, then the next one opens.
        s->trace().waitFor({{"ev", "panel"}, {"name", "Tarti1Presenter"}, {"open", "false"}}, once);
        s->trace().waitFor({{"ev", "panel"}, {"name", "Tarti1Presenter"}, {"open", "true"}});
        EXPECT_TRUE(sonra(*s, once, {{"ev", "dialog"}, {"kind", "error"}}).empty()) << s->trace().dump();
        // The vehicle leaves and the next one drives on.
        tartiya(*s, 0);
        const Mark yeni = s->trace().mark();
        tartiya(*s, 9000);
        s->trace().waitFor({{"ev", "buttons"}, {"withoutTicket", "true"}}, yeni);
        keys::send({"alt+o"});
        s->trace().waitFor({{"ev", "panel"}, {"name", "Tarti1Presenter"}, {"open", "false"}}, yeni);
        EXPECT_EQ(sonra(*s, once, {{"ev", "panel"}, {"open", "true"}}).size(), 1u) << s->trace().dump();
        bitir(s);
        EXPECT_EQ(sorgu("SELECT group_concat(p.ad, ',') FROM (SELECT * FROM cift_tarti ORDER BY id DESC LIMIT 2) c "
                        "JOIN plaka p ON p.id = c.plaka_id"),
                  "34 ABC 12,06 XY 1234");
        yeniKurulum(s);
    }
}

// With Ticket, then 0.15 s later F1, a plate, Return and a code (a fast
// operator's next truck), on a free file and on one held for 2 s: in the next
// panel the Return moves the focus from the plate to the first code field as
// it does when typed there, the code lands in that field, and Without Ticket
// stores it with the plate.
TEST_F(VintesaKlavyeE2E, AReturnTypedDuringASaveMovesTheNextPanelsFocusToItsFirstCode)
{
    for (const bool tutulur : {false, true}) {
        SCOPED_TRACE(tutulur ? "file held for 2 s" : "file free");
        std::optional<DosyaKilidi> tutan;
        auto s = birinciTartida("06xy1234", tutulur ? &tutan : nullptr);
        const auto bas = std::chrono::steady_clock::now();
        const Mark once = s->trace().mark();
        keys::send({"alt+w"});
        std::this_thread::sleep_until(bas + 150ms);
        keys::send({"F1"});
        keys::type("34abc12");
        keys::send({"Return"});
        keys::type("acme");
        if (tutulur) {
            s->trace().waitFor({{"ev", "dialog"}, {"kind", "waiting"}, {"text", "Saving. Please wait..."}}, once);
            std::this_thread::sleep_until(bas + 2s);
            tutan->birak();
        }
        s->trace().waitFor({{"ev", "print"}, {"kind", "ticket"}, {"state", "done"}}, once);
        s->trace().waitFor({{"ev", "panel"}, {"name", "Tarti1Presenter"}, {"open", "false"}}, once);
        s->trace().waitFor({{"ev", "panel"}, {"name", "Tarti1Presenter"}, {"open", "true"}}, once);
        const Mark panelde{*yeri(*s, once, {{"ev", "panel"}, {"name", "Tarti1Presenter"}, {"open", "true"}})};
        // A fresh key after the typed ones moves the focus back: the panel's
        // first control, the typed Return's move, then the fresh key's.
        keys::send({"shift+Tab"});
        const auto son = std::chrono::steady_clock::now() + scaled(10s);
        while (odaklar(*s, panelde).size() < 3 && s->trace().awaitGrowth(son)) {
        }
        EXPECT_EQ(odaklar(*s, panelde), (std::vector<std::string>{"License Plate:", "Material:", "License Plate:"}))
            << s->trace().dump();
        EXPECT_TRUE(sonra(*s, once, {{"ev", "dialog"}, {"kind", "error"}}).empty()) << s->trace().dump();
        // The vehicle leaves and the next one drives on.
        tartiya(*s, 0);
        const Mark yeni = s->trace().mark();
        tartiya(*s, 9000);
        s->trace().waitFor({{"ev", "buttons"}, {"withoutTicket", "true"}}, yeni);
        keys::send({"alt+o"});
        s->trace().waitFor({{"ev", "panel"}, {"name", "Tarti1Presenter"}, {"open", "false"}}, yeni);
        bitir(s);
        EXPECT_EQ(sorgu("SELECT p.ad || '/' || coalesce((SELECT k.ad FROM cift_tarti_kod x JOIN kod k ON k.id = "
                        "x.kod_id JOIN kod_alan ka ON ka.id = k.kod_alan_id WHERE x.cift_tarti_id = c.id AND "
                        "ka.ad = 'Material'), '') FROM cift_tarti c JOIN plaka p ON p.id = c.plaka_id ORDER BY "
                        "c.id DESC LIMIT 1"),
                  "34 ABC 12/ACME");
        yeniKurulum(s);
    }
}

// With Ticket on a file another program holds past the save's busy wait, and
// the save's please-wait dialog cancelled from the keyboard: the dialog goes,
// and no box follows it (the busy wait that Cancel cut short is no file in
// use); the panel stays open with its plate, nothing is stored or printed.
TEST_F(VintesaKlavyeE2E, CancelOnTheSavesDialogEndsTheSaveWithNothingShownAfterIt)
{
    for (const char* tus : {"Escape", "Return"}) {
        SCOPED_TRACE(tus);
        kur();
        const std::string kayitlar = sorgu("SELECT count(*) FROM cift_tarti");
        auto s = baslat();
        tartiya(*s, 12340);
        birinciTarti(*s, "34abc12");
        DosyaKilidi tutan(db(), DosyaKilidi::OzelKilit, scaled(10s));
        const Mark once = s->trace().mark();
        keys::send({"alt+w"});
        s->trace().waitFor({{"ev", "dialog"}, {"kind", "waiting"}, {"text", "Saving. Please wait..."}}, once);
        s->waitForFocus("Please wait...");
        keys::send({tus});
        s->trace().waitFor({{"ev", "window"}, {"title", "Please wait..."}, {"shown", "false"}}, once, 4s);
        // A fresh key in the panel: a box after the save would have taken it.
        const Mark tab = s->trace().mark();
        keys::send({"Tab"});
        s->trace().waitFor(
            [](const Event& e) {
                return (e.ev() == "focus" && e.str("window") == ANA) ||
                       (e.ev() == "dialog" && e.str("kind") == "error");
            },
            "the Tab's move or a box", tab);
        EXPECT_TRUE(sonra(*s, once, {{"ev", "dialog"}, {"kind", "error"}}).empty()) << s->trace().dump();
        EXPECT_TRUE(sonra(*s, once, {{"ev", "print"}}).empty()) << s->trace().dump();
        EXPECT_TRUE(sonra(*s, once, {{"ev", "panel"}, {"open", "false"}}).empty()) << s->trace().dump();
        tutan.birak();
        const Mark kapat = s->trace().mark();
        keys::send({"Escape"});
        s->trace().waitFor({{"ev", "panel"}, {"name", "Tarti1Presenter"}, {"open", "false"}}, kapat);
        bitir(s);
        EXPECT_EQ(sorgu("SELECT count(*) FROM cift_tarti"), kayitlar);
        EXPECT_TRUE(yazici.bytes().empty());
        yeniKurulum(s);
    }
}

// The window's close request (the title bar's close button) during a save on
// a file another program holds, before its please-wait dialog shows and while
// it does: the program keeps running until the save and what its result
// opened have ended, then closes as Ctrl-Q does. Freed during
// the save, the weighing is stored and its ticket printed first; held past
// the save, the busy box comes first, and the close's store of the
// missed-weighing record waits behind its own please-wait dialog until the
// file is free.
TEST_F(VintesaKlavyeE2E, TheCloseRequestDuringASaveWaitsForTheSave)
{
    for (const auto& [gorunce, birakilir] : {std::pair{false, true}, {false, false}, {true, true}, {true, false}}) {
        SCOPED_TRACE(std::string(gorunce ? "closed while the please-wait dialog shows, " : "closed at once, ") +
                     (birakilir ? "file freed during the save" : "file held past the save"));
        kur(0, true);
        const std::string kayitlar = sorgu("SELECT count(*) FROM cift_tarti");
        auto s = baslat();
        panelAc(*s, {"F1"}, "Tarti1Presenter");
        keys::type("34abc12");
        DosyaKilidi tutan(db(), DosyaKilidi::OzelKilit, scaled(10s));
        Mark once = s->trace().mark();
        // The truck drives on: its missed-weighing record waits for the file.
        agirlik(12340);
        s->trace().waitFor(FISLI, once);
        once = s->trace().mark();
        keys::send({"alt+w"});
        // At once the request comes after the click, in the save's wait.
        if (!gorunce) {
            ASSERT_TRUE(requestClose(ANA));
        }
        s->trace().waitFor({{"ev", "dialog"}, {"kind", "waiting"}, {"text", "Saving. Please wait..."}}, once);
        if (gorunce) {
            ASSERT_TRUE(requestClose(ANA));
        }
        if (birakilir) {
            tutan.birak();
            s->trace().waitFor({{"ev", "print"}, {"kind", "ticket"}, {"state", "done"}}, once);
        } else {
            EXPECT_EQ(s->trace().waitFor({{"ev", "dialog"}, {"kind", "error"}}, once, 20s).str("text"), MESGUL);
            s->waitForFocus("Error");
            const Mark cevap = s->trace().mark();
            keys::send({"Return"});
            s->trace().waitFor({{"ev", "answer"}, {"value", "ok"}}, cevap);
            s->trace().waitFor({{"ev", "dialog"}, {"kind", "waiting"}, {"text", "Saving. Please wait..."}}, cevap);
            tutan.birak();
        }
        EXPECT_EQ(s->waitExit(20s), 0) << s->program().output();
        // Once the save's please-wait dialog (and the ticket's) had gone.
        const auto cikis = yeri(*s, once, {{"ev", "exit"}});
        ASSERT_TRUE(cikis);
        const auto ilkGizlenen = yeri(*s, once, {{"ev", "window"}, {"title", "Please wait..."}, {"shown", "false"}});
        ASSERT_TRUE(ilkGizlenen);
        EXPECT_LT(*ilkGizlenen, *cikis);
        const auto anaGizlendi = yeri(*s, once, {{"ev", "window"}, {"title", ANA}, {"shown", "false"}});
        if (birakilir) {
            const auto basildi = yeri(*s, once, {{"ev", "print"}, {"state", "done"}});
            ASSERT_TRUE(basildi);
            EXPECT_LT(*basildi, *cikis);
            if (anaGizlendi) {
                EXPECT_LT(*basildi, *anaGizlendi) << s->trace().dump();
            }
            EXPECT_EQ(sorgu("SELECT count(*) FROM cift_tarti"), std::to_string(std::stoi(kayitlar) + 1));
            EXPECT_TRUE(yazici.waitFor(tamFis, 5s));
        } else {
            const auto cevap = yeri(*s, once, {{"ev", "answer"}});
            ASSERT_TRUE(cevap);
            if (anaGizlendi) {
                EXPECT_LT(*cevap, *anaGizlendi) << s->trace().dump();
            }
            EXPECT_EQ(sorgu("SELECT count(*) FROM cift_tarti"), kayitlar);
            EXPECT_EQ(sorgu("SELECT count(*) || '/' || (max(gozlenen_max_agirlik) >= 12340) FROM tarti_kacirma"),
                      "1/1")
                << "the close stores the record";
        }
        yeniKurulum(s);
    }
}

// With Ticket by Alt+W or by Return on it, on a file another program holds
// for 3 s (shorter than the save's own busy wait); once the please-wait
// dialog has the keyboard, Return, Space or Alt+C cancel the save as Escape
// does: the dialog goes before the file is free, nothing is stored and
// nothing printed.
TEST_F(VintesaKlavyeE2E, TheKeysOfCancelOnTheSavesDialogCancelTheSaveWhicheverKeyStartedIt)
{
    struct Case {
        const char* baslatan;  // the key that presses With Ticket
        const char* iptal;     // the key on the please-wait dialog
    };
    const Case cases[] = {
        {"alt+w", "Return"}, {"alt+w", "space"}, {"alt+w", "alt+c"},
        {"Return", "Return"}, {"Return", "space"}, {"Return", "alt+c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("started by ") + c.baslatan + ", cancelled by " + c.iptal);
        kur();
        const std::string kayitlar = sorgu("SELECT count(*) FROM cift_tarti");
        auto s = baslat();
        tartiya(*s, 12340);
        birinciTarti(*s, "34abc12");
        if (std::string(c.baslatan) == "Return") {
            bool geldi = false;
            for (int i = 0; i < 12 && !geldi; ++i) {
                const Mark m = s->trace().mark();
                keys::send({"Tab"});
                geldi = s->trace().waitFor({{"ev", "focus"}, {"window", ANA}}, m).str("control") == "With Ticket";
            }
            ASSERT_TRUE(geldi) << s->trace().dump();
        }
        // Another program holds the file for 3 s from now.
        std::atomic<bool> bosaldi{false};
        std::jthread tutan([kilit = std::make_unique<DosyaKilidi>(db(), DosyaKilidi::OzelKilit, scaled(10s)),
                            &bosaldi] {
            std::this_thread::sleep_for(3s);
            kilit->birak();
            bosaldi = true;
        });
        const Mark once = s->trace().mark();
        keys::send({c.baslatan});
        s->trace().waitFor({{"ev", "dialog"}, {"kind", "waiting"}, {"text", "Saving. Please wait..."}}, once);
        s->waitForFocus("Please wait...");
        keys::send({c.iptal});
        s->trace().waitFor({{"ev", "window"}, {"title", "Please wait..."}, {"shown", "false"}}, once, 10s);
        EXPECT_FALSE(bosaldi) << "the dialog stayed until the file was free\n" << s->trace().dump();
        tutan.join();
        // Nothing follows the cancelled save; a box that does is answered so
        // that the case can end. Then the panel closed.
        const bool kutu = !sonra(*s, once, {{"ev", "dialog"}, {"kind", "error"}}).empty();
        EXPECT_FALSE(kutu) << "a box followed the cancelled save\n" << s->trace().dump();
        if (kutu) {
            s->waitForFocus("Error");
            const Mark m = s->trace().mark();
            keys::send({"Return"});
            s->trace().waitFor({{"ev", "answer"}, {"kind", "error"}}, m);
        }
        if (sonra(*s, once, {{"ev", "panel"}, {"name", "Tarti1Presenter"}, {"open", "false"}}).empty()) {
            s->waitForFocus(ANA);
            const Mark m = s->trace().mark();
            keys::send({"Escape"});
            s->trace().waitFor({{"ev", "panel"}, {"name", "Tarti1Presenter"}, {"open", "false"}}, m);
        }
        bitir(s);
        EXPECT_EQ(sorgu("SELECT count(*) FROM cift_tarti"), kayitlar) << "the cancelled save stored the weighing";
        EXPECT_TRUE(sonra(*s, once, {{"ev", "print"}}).empty()) << s->trace().dump();
        EXPECT_TRUE(yazici.bytes().empty()) << "the cancelled save printed " << yazici.bytes().size() << " bytes";
        yeniKurulum(s);
    }
}

}  // namespace
}  // namespace zozere::e2e
