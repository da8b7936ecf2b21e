// The real administration program under Xvfb with keys held down, as the
// display's auto-repeat sends them (presses with no release between): a held
// key presses its button once. It never answers the question the button asks,
// never opens the button's dialog again and never prints a second ticket.
// The keys of a please-wait dialog's Cancel cancel the save Ctrl-S started,
// and keys typed while the toolkit's own question shows answer it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "dalmora/kurulum.h"
#include "e2e/harness.h"
#include "model/database_fixture.h"
#include "testenv.h"

namespace zozere::test {
namespace {

using namespace zozere::e2e;
namespace fs = std::filesystem;

constexpr const char* PENCERE = "FEXA Truck Scale Admin";
constexpr const char* YAZICI_PORTU = "/dev/ttyS0";
// Repeats of a held key (keys::hold): about 1.3 s and 2 s down.
constexpr int KISA = 16;
constexpr int UZUN = 34;
constexpr int BEKLEYEN = 3;
constexpr int BITMIS = 4;

std::size_t kacKez(const std::string& metin, const std::string& parca)
{
    std::size_t n = 0;
    for (std::size_t p = metin.find(parca); p != std::string::npos; p = metin.find(parca, p + parca.size()))
        ++n;
    return n;
}

// A key pressed as a person presses it: down for 150 ms, well inside the
// display's auto-repeat delay, so its release comes once its action has begun.
void insanca(const std::string& tus)
{
    std::string out;
    if (run({"xdotool", "keydown", tus, "sleep", "0.15", "keyup", tus}, &out) != 0)
        throw std::runtime_error("xdotool keydown failed: " + out);
}

// The program's dialogs on screen, as X has them: the toolkit's own questions
// write no trace.
int diyaloglar(pid_t pid)
{
    std::string out;
    run({"bash", "-c",
         "for w in $(xdotool search --onlyvisible --pid " + std::to_string(pid) +
             " --name ''); do xprop -id $w _NET_WM_WINDOW_TYPE; done"},
        &out);
    return static_cast<int>(kacKez(out, "_NET_WM_WINDOW_TYPE_DIALOG"));
}

// Waits until `n` dialogs of the program are on screen.
bool diyalogBekle(pid_t pid, int n)
{
    const auto son = std::chrono::steady_clock::now() + scaled(10s);
    while (diyaloglar(pid) != n)
        if (std::chrono::steady_clock::now() > son)
            return false;
    return true;
}

class DalmoraKlavye : public ::testing::Test {
protected:
    void SetUp() override
    {
        dalmoraKurulumuYap(root.path(), YAZICI_PORTU, [this] { tartilarYaz(); });
        oturumAc("en", "Admin Login", PENCERE);
    }

    // The program in language `dil`, logged in.
    void oturumAc(const std::string& dil, const std::string& giris, const std::string& pencere)
    {
        s = std::make_unique<Session>(
            programPath("Dalmora"),
            SessionOptions{.root = root.path(), .args = {"-l", dil}, .ports = {{YAZICI_PORTU, printer.path()}}});
        s->trace().waitFor({{"ev", "window"}, {"title", giris}, {"shown", "true"}});
        s->waitForFocus(giris);
        keys::type(YONETICI_SIFRESI);
        const Mark m = s->trace().mark();
        keys::send({"Return"});
        s->trace().waitForAll({{{"ev", "window"}, {"title", pencere}, {"shown", "true"}}, {{"ev", "ready"}}}, m);
        s->waitForFocus(pencere);
    }

    // Waiting and ended weighings, as the operator program stores them.
    void tartilarYaz()
    {
        util::setTaksimat(Agirlik::fromString("1 kg"));
        Database& db = Database::getInstance();
        DatabaseOturumu o(db);
        DatabaseIslemi t(db);
        DatabaseBilgi b = db.get_DatabaseBilgi();
        for (int i = 0; i < BEKLEYEN + BITMIS; ++i) {
            CiftTarti c = bekleyen(*b.siradakiFisNo(), "06 ABC " + std::to_string(10 + i), 12000 + i,
                                   "2024-01-02 08:00:00");
            db.insert_CiftTarti(c);
            if (i < BEKLEYEN) {
                db.bekleyenEkle(c);
            } else {
                c.setTekTarti2(tek(5000, "2024-01-02 09:00:00"));
                c.setFlag(CiftTarti::FLAG_NORMAL);
                db.update_CiftTarti(c);
            }
            b.setSiradakiFisNo(util::fisNoArttir(*b.siradakiFisNo()));
        }
        db.update_DatabaseBilgi(b);
        t.commit();
    }

    // From page 0, whose tree has the focus, down to page `i`.
    void sayfayaGit(int i, const std::string& baslik)
    {
        for (int n = 0; n < i; ++n)
            keys::send({"Down"});
        s->trace().waitFor({{"ev", "page"}, {"index", std::to_string(i)}, {"title", baslik}});
    }

    // Tab from the focused control until `control` of `window` has the focus.
    void tablaGit(const std::string& window, const std::string& control, const char* alan = "control")
    {
        for (int i = 0; i < 12; ++i) {
            const Mark m = s->trace().mark();
            keys::send({"Tab"});
            if (s->trace().waitFor({{"ev", "focus"}, {"window", window}}, m).str(alan) == control)
                return;
        }
        FAIL() << "no focus on " << control << "\n" << s->trace().dump();
    }

    // A fresh Tab, from `control` of `window`, and where the focus went: the
    // keys typed before it have all been handled by then.
    Event tabSonrasi(const std::string& window, const std::string& control)
    {
        const Mark m = s->trace().mark();
        keys::send({"Tab"});
        return s->trace().waitFor(
            [&](const Event& e) {
                return e.ev() == "focus" && !(e.str("window") == window && e.str("control") == control);
            },
            "the focus moved on from " + control, m);
    }

    // The events from `m` on that match.
    std::vector<Event> sonra(Mark m, const Match& match)
    {
        std::vector<Event> out;
        const std::vector<Event>& hepsi = s->trace().events();
        for (std::size_t i = m.index; i < hepsi.size(); ++i)
            if (matches(hepsi[i], match))
                out.push_back(hepsi[i]);
        return out;
    }

    void cik()
    {
        keys::send({"ctrl+q"});
        s->trace().waitFor({{"ev", "window"}, {"title", PENCERE}, {"shown", "false"}});
        EXPECT_EQ(s->waitExit(), 0);
    }

    std::string sql(const std::string& q) const { return rawScalar(root.path() / "data" / "veritabani.dat", q); }

    TempDir root;
    PtyPrinter printer;
    std::unique_ptr<Session> s;
};

// The question opens once, with the focus on Yes, and the repeats of the key
// that pressed the button leave it unanswered; No, pressed afresh, keeps
// every weighing.
TEST_F(DalmoraKlavye, AHeldKeyNeverAnswersTheQuestionOfTheButtonItPressed)
{
    sayfayaGit(5, "Cancel Weighing");
    struct Durum {
        const char* dugme;
        const char* tus;
        const char* soru;
    };
    const Durum durumlar[] = {
        {"Delete All First Weighings", "Return", "Are you sure you want to delete all first weighings?"},
        {"Delete All Weighings", "space", "Are you sure you want to delete all weighings?"},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(std::string(d.dugme) + ", " + d.tus + " held");
        tablaGit(PENCERE, d.dugme);
        const Mark once = s->trace().mark();
        keys::hold(d.tus, KISA);
        const Event soru = s->trace().waitFor({{"ev", "dialog"}, {"kind", "yesno"}}, once);
        EXPECT_EQ(soru.str("text"), d.soru);
        s->trace().waitFor({{"ev", "focus"}, {"window", "?"}, {"control", "Yes"}}, once);
        const Event odak = tabSonrasi("?", "Yes");
        ASSERT_EQ(odak.str("window") + "/" + odak.str("control"), "?/No")
            << "the held key answered the question\n" << s->trace().dump();
        ASSERT_TRUE(sonra(once, {{"ev", "answer"}}).empty()) << s->trace().dump();
        const Mark no = s->trace().mark();
        keys::send({"space"});
        EXPECT_EQ(s->trace().waitFor({{"ev", "answer"}}, no).str("value"), "no");
        s->trace().waitFor({{"ev", "focus"}, {"window", PENCERE}, {"control", d.dugme}}, no);
        EXPECT_EQ(sonra(once, {{"ev", "dialog"}}).size(), 1u) << s->trace().dump();
    }
    cik();
    EXPECT_EQ(sql("SELECT COUNT(*) FROM cift_tarti"), std::to_string(BEKLEYEN + BITMIS));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM bekleyen"), std::to_string(BEKLEYEN));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM cift_tarti WHERE flag = 1"), std::to_string(BEKLEYEN));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM cift_tarti WHERE flag = 0"), "0");
}

// Return held on the Add Operator dialog's OK adds the operator and closes the
// dialog; the repeats do not press "Add..." again behind it. Space held on
// Remove removes the selected operator; the repeats, with none selected any
// more, do not ask for one.
TEST_F(DalmoraKlavye, AHeldKeyAddsOneOperatorAndRemovesOneWithoutABoxOrADialogAgain)
{
    sayfayaGit(1, "Operators");
    tablaGit(PENCERE, "Add...");
    keys::send({"space"});
    s->trace().waitFor({{"ev", "window"}, {"title", "Add Operator"}, {"shown", "true"}});
    s->waitForFocus("Add Operator");
    keys::type("YENI");
    tablaGit("Add Operator", "OK");
    Mark once = s->trace().mark();
    keys::hold("Return", KISA);
    s->trace().waitFor({{"ev", "window"}, {"title", "Add Operator"}, {"shown", "false"}}, once);
    s->trace().waitFor({{"ev", "focus"}, {"window", PENCERE}, {"control", "Add..."}}, once);
    Event odak = tabSonrasi(PENCERE, "Add...");
    EXPECT_EQ(odak.str("window") + "/" + odak.str("control"), std::string(PENCERE) + "/Remove") << s->trace().dump();
    EXPECT_TRUE(sonra(once, {{"ev", "window"}, {"title", "Add Operator"}, {"shown", "true"}}).empty())
        << "the repeats opened the dialog again\n" << s->trace().dump();
    EXPECT_TRUE(sonra(once, {{"ev", "dialog"}}).empty()) << s->trace().dump();

    // The list's first operator selected, then Remove.
    ASSERT_EQ(odak.str("control"), "Remove");
    keys::send({"shift+Tab", "shift+Tab", "Down"});
    tablaGit(PENCERE, "Remove");
    once = s->trace().mark();
    keys::hold("space", KISA);
    odak = tabSonrasi(PENCERE, "Remove");
    EXPECT_EQ(odak.str("window") + "/" + odak.str("control"), std::string(PENCERE) + "/Remove All")
        << s->trace().dump();
    EXPECT_TRUE(sonra(once, {{"ev", "dialog"}}).empty()) << "the repeats pressed Remove again\n" << s->trace().dump();

    keys::send({"ctrl+s"});
    cik();
    EXPECT_EQ(sql("SELECT COUNT(*) FROM koperator WHERE ad = 'YENI'"), "1");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM koperator"), "3");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM koperator WHERE silindi"), "1");
}

// Space held on "Print Trial Ticket" for over a second: one job, done, and
// one ticket on the printer.
TEST_F(DalmoraKlavye, AHeldKeyPrintsOneTrialTicket)
{
    sayfayaGit(11, "1. Weighing Ticket Format");
    tablaGit(PENCERE, "Print Trial Ticket");
    const Mark once = s->trace().mark();
    keys::hold("space", UZUN);
    s->trace().waitFor({{"ev", "print"}, {"kind", "trial"}, {"state", "done"}}, once, 30s);
    tabSonrasi(PENCERE, "Print Trial Ticket");
    std::vector<std::string> isler;
    for (const Event& e : sonra(once, {{"ev", "print"}}))
        isler.push_back(e.str("kind") + ":" + e.str("state"));
    EXPECT_EQ(isler, (std::vector<std::string>{"trial:started", "trial:done"})) << s->trace().dump();
    cik();
    EXPECT_TRUE(printer.waitFor([](const std::string& b) { return b.find("TRIAL") != std::string::npos; }));
    EXPECT_EQ(kacKez(printer.bytes(), "ACME KANTAR"), 1u) << printer.bytes().size() << " bytes";
}

// A new operator, then Ctrl-S on a file another program holds for 3 s
// (shorter than the save's own busy wait): once the please-wait dialog has
// the keyboard, Return, Space or the Alt+letter of its Cancel (English and
// Turkish) cancel the save as Escape does; the dialog goes before the file is
// free and the operator is not stored, and Exit still asks about the change.
TEST_F(DalmoraKlavye, TheKeysOfCancelOnTheSavesDialogCancelTheSave)
{
    struct Dil {
        const char* kod;
        const char* giris;
        const char* pencere;
        const char* sayfa;  // the operators' page, its Add button and dialog
        const char* ekle;
        const char* ekleDiyalogu;
        const char* tamam;
        const char* bekle;  // the please-wait dialog's title and text
        const char* kaydediliyor;
        const char* hata;
        const char* hayir;  // the key of No
        std::vector<const char*> iptaller;
    };
    const Dil diller[] = {
        {"en", "Admin Login", PENCERE, "Operators", "Add...", "Add Operator", "OK", "Please wait...",
         "Saving. Please wait...", "Error", "alt+n", {"Return", "space", "alt+c"}},
        {"tr", "Yönetici Girişi", "FEXA Kantar Yönetici", "Operatörler", "Ekle...", "Operatör Ekle", "Tamam",
         "Lütfen bekleyiniz...", "Kaydediliyor. Lütfen bekleyiniz...", "Hata", "alt+h", {"alt+p", "Return"}},
    };
    for (const Dil& d : diller) {
        SCOPED_TRACE(d.kod);
        if (std::string(d.kod) != "en")
            oturumAc(d.kod, d.giris, d.pencere);
        sayfayaGit(1, d.sayfa);
        tablaGit(d.pencere, d.ekle);
        keys::send({"space"});
        s->trace().waitFor({{"ev", "window"}, {"title", d.ekleDiyalogu}, {"shown", "true"}});
        s->waitForFocus(d.ekleDiyalogu);
        keys::type("YENI");
        tablaGit(d.ekleDiyalogu, d.tamam);
        keys::send({"Return"});
        s->trace().waitFor({{"ev", "window"}, {"title", d.ekleDiyalogu}, {"shown", "false"}});
        s->waitForFocus(d.pencere);
        for (const char* iptal : d.iptaller) {
            SCOPED_TRACE(std::string("cancelled by ") + iptal);
            std::atomic<bool> bosaldi{false};
            std::jthread tutan([kilit = std::make_unique<DosyaKilidi>(root.path() / "data" / "veritabani.dat",
                                                                      DosyaKilidi::OzelKilit),
                                &bosaldi] {
                std::this_thread::sleep_for(3s);
                kilit->birak();
                bosaldi = true;
            });
            const Mark once = s->trace().mark();
            insanca("ctrl+s");
            s->trace().waitFor({{"ev", "dialog"}, {"kind", "waiting"}, {"text", d.kaydediliyor}}, once);
            s->waitForFocus(d.bekle);
            keys::send({iptal});
            s->trace().waitFor({{"ev", "window"}, {"title", d.bekle}, {"shown", "false"}}, once, 10s);
            EXPECT_FALSE(bosaldi) << "the dialog stayed until the file was free\n" << s->trace().dump();
            tutan.join();
            // Whatever the cancelled save shows, answered.
            if (!sonra(once, {{"ev", "dialog"}, {"kind", "error"}}).empty()) {
                s->waitForFocus(d.hata);
                const Mark m = s->trace().mark();
                keys::send({"Return"});
                s->trace().waitFor({{"ev", "answer"}, {"kind", "error"}}, m);
            }
            s->waitForFocus(d.pencere);
            EXPECT_EQ(sql("SELECT COUNT(*) FROM koperator WHERE ad = 'YENI'"), "0") << "the cancelled save stored it";
        }
        const Mark cikis = s->trace().mark();
        keys::send({"ctrl+q"});
        s->trace().waitFor({{"ev", "dialog"}, {"kind", "yesnocancel"}}, cikis);
        s->waitForFocus("?");
        keys::send({d.hayir});
        EXPECT_EQ(s->waitExit(), 0);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM koperator WHERE ad = 'YENI'"), "0");
        EXPECT_EQ(sql("SELECT COUNT(*) FROM koperator"), "2");
    }
}

// Export Database onto a file that is there: the toolkit's file chooser asks
// whether to replace it, with the keyboard's focus still in the chooser (no
// window manager moves it to the question). Alt+R or Return typed once the
// question shows replace the file; Alt+C keeps it, and the chooser waits on.
TEST_F(DalmoraKlavye, KeysTypedWhileTheToolkitsReplaceQuestionShowsAnswerIt)
{
    const fs::path hedef = root.path() / "baska.dat";
    struct Durum {
        const char* tus;
        bool yazilir;  // the export replaces the file
    };
    const Durum durumlar[] = {{"alt+c", false}, {"alt+r", true}, {"Return", true}};
    sayfayaGit(13, "Information Import/Export");
    tablaGit(PENCERE, "Export Database...");
    const pid_t pid = s->program().pid();
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.tus);
        { std::ofstream(hedef) << "old"; }
        s->waitForFocus(PENCERE);
        const Mark once = s->trace().mark();
        keys::send({"space"});
        s->waitForFocus("Export Database");
        // The proposed name replaced by the whole path, then the question.
        keys::send({"ctrl+a"});
        keys::type(hedef.string());
        keys::send({"Return"});
        ASSERT_TRUE(diyalogBekle(pid, 2)) << "no question\n" << s->trace().dump();
        ASSERT_EQ(keys::focusedTitle(), "Export Database") << "the question took the keyboard itself";
        keys::send({d.tus});
        if (d.yazilir) {
            const Event kutu = s->trace().waitFor({{"ev", "dialog"}, {"kind", "info"}}, once, 20s);
            EXPECT_EQ(kutu.str("text"), "Database has been exported successfully.");
            s->waitForFocus("Info");
            const Mark m = s->trace().mark();
            keys::send({"Return"});
            s->trace().waitFor({{"ev", "answer"}, {"kind", "info"}}, m);
            EXPECT_EQ(rawScalar(hedef, "SELECT COUNT(*) FROM koperator"), "2");
        } else {
            ASSERT_TRUE(diyalogBekle(pid, 1)) << "the question stayed\n" << s->trace().dump();
            keys::send({"Escape"});
            s->trace().waitFor({{"ev", "window"}, {"title", "Export Database"}, {"shown", "false"}}, once);
            EXPECT_TRUE(sonra(once, {{"ev", "export"}}).empty()) << s->trace().dump();
            std::ifstream f(hedef);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "old");
        }
    }
    cik();
}

}  // namespace
}  // namespace zozere::test
