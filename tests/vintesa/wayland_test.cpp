// The programs' windows on a Wayland desktop (weston on an Xvfb of its own,
// started here), where GTK draws the title bar and its shadow inside the
// window: every control lies inside the client area the toolkit draws, also
// after the first-weighing panel opened and closed. And the backend the
// programs take when both an X display and a Wayland one are there, in child
// processes of this program. Skipped where weston is not installed.
#include <gdk/gdkwayland.h>
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/harness.h"
#include "e2e/weston.h"
#include "view/util.h"
#include "vintesa/panels/panel_fixture.h"
#include <wx/treebook.h>
#include <wx/treectrl.h>

#include "dalmora/view/dalmora_view.h"
#include "dalmora/view/dialog_views.h"
#include "quenbar/view/quenbar_view.h"
#include "vintesa/view/menu_view.h"
#include "vintesa/view/operatorgiris_view.h"
#include "vintesa/view/vintesa_view.h"
#include "vintesa/wdr/vintesa_panels_wdr.h"

namespace zozere::test {
namespace {

e2e::Weston* masaustu = nullptr;

// The client area GTK gives the window's controls (below its title bar and
// menu bar), as it is drawn.
wxSize cizilenAlan(wxTopLevelWindow* w)
{
    GtkAllocation a{};
    gtk_widget_get_allocation(w->m_wxwindow, &a);
    return {a.width, a.height};
}

using Saat = std::chrono::steady_clock;

// Long enough for a compositor on a machine with every core busy.
constexpr std::chrono::milliseconds sabir{15000};

// Lets the toolkit run until `kosul` holds or `sure` (scaled) has passed;
// whether it held.
bool bekleKadar(const std::function<bool()>& kosul, std::chrono::milliseconds sure = sabir)
{
    for (const auto son = Saat::now() + e2e::scaled(sure);;) {
        wxTheApp->Yield(true);
        if (kosul())
            return true;
        if (Saat::now() >= son)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Lets the toolkit run until the windows given to Destroy() are gone.
void silinene()
{
    bekleKadar([] { return wxPendingDelete.IsEmpty(); });
    wxTheApp->Yield(true);
}

// Watches the area a window is drawn in: GTK sizes it again when the
// compositor answers, later on a loaded machine. oturdu(), asked once a frame,
// holds once the area has kept its size for a few frames and a while, and,
// where asked, the compositor has configured the window since the watch began.
class AlanIzi {
public:
    explicit AlanIzi(wxTopLevelWindow* w, bool yapilandirmaIste = true)
        : w_(w), pencere_(GTK_WIDGET(g_object_ref(w->m_widget))), iste_(yapilandirmaIste)
    {
        baglanti_ = g_signal_connect(pencere_, "configure-event",
                                     G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer izi) -> gboolean {
                                         ++static_cast<AlanIzi*>(izi)->yapilandirma_;
                                         return FALSE;
                                     }),
                                     this);
        son_ = cizilenAlan(w_);
    }
    // The window may be gone by now; its GTK widget is held till here.
    ~AlanIzi()
    {
        if (g_signal_handler_is_connected(pencere_, baglanti_))
            g_signal_handler_disconnect(pencere_, baglanti_);
        g_object_unref(pencere_);
    }
    AlanIzi(const AlanIzi&) = delete;
    AlanIzi& operator=(const AlanIzi&) = delete;

    bool oturdu()
    {
        const wxSize a = cizilenAlan(w_);
        if (a != son_) {
            son_ = a;
            degisim_ = Saat::now();
            kare_ = 0;
            return false;
        }
        ++kare_;
        return (!iste_ || yapilandirma_ > 0) && gtk_widget_get_mapped(pencere_) && a.x > 1 && a.y > 1 &&
               kare_ >= 5 && Saat::now() - degisim_ >= e2e::scaled(std::chrono::milliseconds(150));
    }
    wxSize alan() const { return son_; }

private:
    wxTopLevelWindow* w_;
    GtkWidget* pencere_;
    bool iste_;
    gulong baglanti_ = 0;
    int yapilandirma_ = 0;
    wxSize son_;
    Saat::time_point degisim_ = Saat::now();
    int kare_ = 0;
};

// Lets the toolkit run until the drawn area of `w`, a window on screen, has
// settled (see AlanIzi) with a size `kosul` holds of; whether that came in time.
bool oturana(wxTopLevelWindow* w, const std::function<bool(wxSize)>& kosul)
{
    AlanIzi izi(w, false);
    return bekleKadar([&] { return izi.oturdu() && kosul(izi.alan()); });
}

// `w`'s rectangle in its top-level window's client area.
wxRect alandaki(wxWindow* w)
{
    wxPoint p;
    for (wxWindow* x = w; x && !x->IsTopLevel(); x = x->GetParent())
        p += x->GetPosition();
    return {p, w->GetSize()};
}

// The narrowest GTK draws the control's widget whole; 0 for the toolkit's own
// windows, which have no GTK widget of their own. (Heights are left alone: the
// 4:3 rule may take a pixel from a dialog's best height.)
int enDar(wxWindow* c)
{
    GtkWidget* g = c->m_widget;
    if (!g || !GTK_IS_WIDGET(g) || c->m_wxwindow)
        return 0;
    int en = 0;
    int dogal = 0;
    gtk_widget_get_preferred_width(g, &en, &dogal);
    return en;
}

// The controls shown in `w` that reach past the client area it is drawn in,
// or past the window they lie in, or are narrower than GTK draws them whole,
// each with its label or name and where.
std::vector<std::string> tasanlar(wxTopLevelWindow* w)
{
    const wxRect alan(wxPoint(0, 0), cizilenAlan(w));
    std::vector<std::string> disarida;
    auto yaz = [&](wxWindow* c, const wxRect& r, const wxSize& icinde, const char* nerede) {
        const wxString ad = c->GetLabel().empty() ? c->GetName() : c->GetLabel();
        disarida.push_back(utf8(ad) + " at " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                           std::to_string(r.width) + "x" + std::to_string(r.height) + ", " + nerede + " " +
                           std::to_string(icinde.x) + "x" + std::to_string(icinde.y));
    };
    std::vector<wxWindow*> acik(w->GetChildren().begin(), w->GetChildren().end());
    while (!acik.empty()) {
        wxWindow* c = acik.back();
        acik.pop_back();
        if (c->IsTopLevel() || !c->IsShown())
            continue;
        // A frame's tool bar lies above its client area, laid out by GTK.
        if (auto* f = dynamic_cast<wxFrame*>(w); f && c == f->GetToolBar())
            continue;
        const wxRect r = alandaki(c);
        if (!alan.Contains(r))
            yaz(c, r, alan.GetSize(), "client area");
        else if (wxWindow* ust = c->GetParent(); ust != w && !wxRect(ust->GetClientSize()).Contains(c->GetRect()))
            yaz(c, c->GetRect(), ust->GetClientSize(), "in its parent of");
        else if (const int en = enDar(c); r.width < en)
            yaz(c, r, wxSize(en, r.height), "narrower than GTK draws it whole,");
        for (wxWindow* g : c->GetChildren())
            acik.push_back(g);
    }
    return disarida;
}

class WaylandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!masaustu || !masaustu->ok())
            GTEST_SKIP() << (masaustu ? masaustu->whyNot() : "no Wayland desktop");
        ASSERT_TRUE(GDK_IS_WAYLAND_DISPLAY(gdk_display_get_default())) << "the suite runs on Wayland";
    }
};

class WaylandPanelTest : public WaylandTest {
protected:
    void SetUp() override
    {
        WaylandTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        operatorluVeritabani();
        installVintesaPanelViews();
        v = new VintesaView(nullptr);
        p = std::make_unique<VintesaPresenter>(*v);
        bosIstasyon(*p, ind);
        v->indikatorEkle("/dev/ttyUSB0 - Baykon", IndikatorModu::calisiyor);
        v->setAktifIndikator(0);
        v->CentreOnScreen();
        AlanIzi izi(v);
        v->Show();
        EXPECT_TRUE(bekleKadar([&] { return izi.oturdu(); })) << "the main window settled on screen";
    }
    void TearDown() override
    {
        p.reset();
        if (v)
            v->Destroy();
        if (wxTheApp)
            silinene();
        Database::resetInstance();
        KOperator::setInstance(std::nullopt);
    }
    wxWindow* bul(int id) const { return p->menu && p->menu->window() ? p->menu->window()->FindWindow(id) : nullptr; }

    TempDir kok{};
    bool kokHazir = [this] {
        useInstallationRoot(kok.path());
        return true;
    }();
    VintesaView* v = nullptr;
    std::unique_ptr<VintesaPresenter> p;
    std::shared_ptr<FakeIndikator> ind = std::make_shared<FakeIndikator>();
};

TEST_F(WaylandPanelTest, TheFirstWeighingPanelsButtonsLieInsideTheWindowAndClosingItRestoresTheWindow)
{
    EXPECT_EQ(tasanlar(v), std::vector<std::string>{}) << "the main window before any panel";
    const wxSize once = cizilenAlan(v);

    p->showTarti1();
    // The assertions below tell what did not come in time.
    oturana(v, [&](wxSize a) { return a.y > once.y; });
    using namespace vintesa_panels_wdr;
    for (int id : {ID_FISLI, ID_FISSIZ, ID_IPTAL}) {
        wxWindow* b = bul(id);
        ASSERT_NE(b, nullptr) << id;
        const wxRect r = alandaki(b);
        const wxSize alan = cizilenAlan(v);
        SCOPED_TRACE(utf8(b->GetLabel()));
        EXPECT_LE(r.GetBottom(), alan.y - 1) << "below the window's edge";
        EXPECT_LE(r.GetRight(), alan.x - 1) << "past the window's right edge";
    }
    EXPECT_EQ(tasanlar(v), std::vector<std::string>{}) << "with the first-weighing panel open";
    EXPECT_GT(cizilenAlan(v).y, once.y) << "the window grew for the panel";

    p->closeTartiMenu();
    oturana(v, [&](wxSize a) { return a == once; });
    EXPECT_EQ(cizilenAlan(v), once) << "closing the panel gives back the client area the window was built with";
    EXPECT_EQ(tasanlar(v), std::vector<std::string>{}) << "after the panel closed";
}

// The login is sized by its content (the 4:3 rule) as it comes on screen.
TEST_F(WaylandTest, TheLoginDialogsControlsLieInsideIt)
{
    auto* giris = new OperatorGirisView(nullptr, "FEXA Vintesa");
    giris->setAdlar({"AHMET", "DEMO"});
    AlanIzi izi(giris);
    giris->Show();
    EXPECT_TRUE(bekleKadar([&] { return izi.oturdu(); })) << "the login settled on screen";
    EXPECT_EQ(tasanlar(giris), std::vector<std::string>{});
    giris->Hide();
    giris->Destroy();
    silinene();
}

// Runs a window's own start() (its size, showing it, its loop); `hazirla`
// once it is up, then, once the compositor has answered and the drawn area has
// settled (see AlanIzi), or a long while has passed (so that what was not in
// time shows in what is measured), `olc` and the window's stop(). Whether it
// was measured before the loop ended.
template <class V>
bool baslatipOlc(V* v, const std::function<void()>& hazirla, const std::function<void()>& olc)
{
    bool olculdu = false;
    AlanIzi izi(v);
    wxTimer saat;
    bool hazir = false;
    const auto son = Saat::now() + e2e::scaled(sabir);
    saat.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!hazir) {
            hazir = true;
            hazirla();
        }
        if (!izi.oturdu() && Saat::now() < son)
            return;
        saat.Stop();
        olc();
        olculdu = true;
        v->stop();
    });
    saat.Start(20);
    v->start();
    return olculdu;
}

// The report program's window, sized by width as its start sizes it, with its
// Expert page (the widest) shown.
TEST_F(WaylandTest, TheReportWindowsExpertPageLiesWholeInsideTheWindow)
{
    auto* v = new QuenbarView("FEXA Truck Scale Report");
    std::vector<std::string> disarida;
    ASSERT_TRUE(baslatipOlc(v, [&] { v->book()->SetSelection(2); }, [&] { disarida = tasanlar(v); }))
        << "the window's loop ended before it was measured";
    EXPECT_EQ(disarida, std::vector<std::string>{});
}

// The administration program's window, sized by width as its start sizes it:
// its controls, and every item of its page tree in sight (the tree opens with
// all its branches open).
TEST_F(WaylandTest, TheAdministrationWindowShowsEveryPageOfItsTree)
{
    auto* v = new DalmoraView("FEXA Truck Scale Admin");
    std::vector<std::string> disarida;
    std::vector<std::string> gorunmeyen;
    ASSERT_TRUE(baslatipOlc(v, [] {}, [&] {
        disarida = tasanlar(v);
        wxTreeCtrl* agac = v->book()->GetTreeCtrl();
        const wxRect alan(agac->GetClientSize());
        std::vector<wxTreeItemId> acik{agac->GetRootItem()};
        while (!acik.empty()) {
            const wxTreeItemId k = acik.back();
            acik.pop_back();
            wxRect r;
            if (k != agac->GetRootItem() && (!agac->GetBoundingRect(k, r, true) || !alan.Contains(r)))
                gorunmeyen.push_back(utf8(agac->GetItemText(k)) + " at " + std::to_string(r.y) + ", tree " +
                                     std::to_string(alan.height) + " high");
            wxTreeItemIdValue c;
            for (wxTreeItemId i = agac->GetFirstChild(k, c); i.IsOk(); i = agac->GetNextChild(k, c))
                acik.push_back(i);
        }
    })) << "the window's loop ended before it was measured";
    EXPECT_EQ(disarida, std::vector<std::string>{});
    EXPECT_EQ(gorunmeyen, std::vector<std::string>{});
}

// The administration program's dialogs of a fixed size, shown modally by their
// own start(): below the title bar they have the size X11 gives them (the
// code editor 400 by 400, Add Operator 400 wide by the 4:3 rule), and every
// control lies inside.
TEST_F(WaylandTest, TheAdministrationsFixedSizeDialogsHaveTheirSizeBelowTheTitleBar)
{
    struct Olcu {
        wxSize alan;
        std::vector<std::string> disarida;
    };
    // Shows `d` by its start() and measures it once the compositor has answered.
    auto olc = [](auto* d) {
        Olcu o;
        EXPECT_TRUE(baslatipOlc(d, [] {}, [&] {
            o.alan = cizilenAlan(d);
            o.disarida = tasanlar(d);
        })) << "the dialog's loop ended before it was measured";
        return o;
    };
    {
        SCOPED_TRACE("Edit Codes");
        auto* d = new KodDuzenleView(nullptr);
        d->setKodAlanlar({"Material", "Customer"});
        const Olcu o = olc(d);
        EXPECT_EQ(o.alan, wxSize(400, 400));
        EXPECT_EQ(o.disarida, std::vector<std::string>{});
    }
    {
        SCOPED_TRACE("Add Operator");
        const Olcu o = olc(new OperatorEkleView(nullptr));
        EXPECT_EQ(o.alan.x, 400);
        EXPECT_EQ(o.disarida, std::vector<std::string>{});
    }
    silinene();
}

// The backend a program's start-up takes, in a child process of this program.
struct Secim {
    const char* durum;
    bool x;        // an X display is named
    bool wayland;  // a Wayland display is named
    const char* gdkBackend;
    const char* beklenen;
};
const Secim secimler[] = {
    {"both displays", true, true, "", "x11"},
    {"both displays, the user asks for Wayland", true, true, "wayland", "wayland"},
    {"both displays, the user asks for X11", true, true, "x11", "x11"},
    {"only a Wayland display", false, true, "", "wayland"},
    {"only an X display", true, false, "", "x11"},
};

TEST_F(WaylandTest, TheProgramsTakeX11WhereItIsThereUnlessGdkBackendSaysOtherwise)
{
    for (const Secim& s : secimler) {
        SCOPED_TRACE(s.durum);
        std::map<std::string, std::string> env = masaustu->waylandEnv();
        env["DISPLAY"] = s.x ? masaustu->xDisplay() : "";
        if (!s.wayland)
            env["WAYLAND_DISPLAY"] = "";
        env["GDK_BACKEND"] = s.gdkBackend;
        e2e::Program cocuk(e2e::Launch{.binary = "/proc/self/exe", .args = {"--backend"}, .env = env});
        ASSERT_EQ(cocuk.wait(e2e::scaled(std::chrono::seconds(20))), 0) << cocuk.output();
        EXPECT_NE(cocuk.output().find(std::string("backend=") + s.beklenen + "\n"), std::string::npos)
            << cocuk.output();
    }
}

// The child: starts the toolkit as the programs do and names the backend.
int backendYaz()
{
    TempDir root;
    useInstallationRoot(root.path());
    useLanguage("en");
    view::GuiSession gui;
    GdkDisplay* d = gdk_display_get_default();
    const std::string tur = d ? G_OBJECT_TYPE_NAME(d) : "";
    std::printf("backend=%s\n", GDK_IS_WAYLAND_DISPLAY(d) ? "wayland" : tur == "GdkX11Display" ? "x11" : tur.c_str());
    std::fflush(stdout);
    return 0;
}

}  // namespace
}  // namespace zozere::test

int main(int argc, char** argv)
{
    using namespace zozere;
    if (argc > 1 && std::string(argv[1]) == "--backend")
        return test::backendYaz();
    testing::InitGoogleTest(&argc, argv);
    e2e::Weston weston;
    test::masaustu = &weston;
    std::optional<view::GuiSession> gui;
    test::TempDir root;
    test::useInstallationRoot(root.path());
    test::useLanguage("en");
    if (weston.ok()) {
        for (const auto& [k, v] : weston.waylandEnv()) {
            if (v.empty())
                ::unsetenv(k.c_str());
            else
                ::setenv(k.c_str(), v.c_str(), 1);
        }
        ::setenv("GDK_BACKEND", "wayland", 1);
        gui.emplace();
    }
    const int rc = RUN_ALL_TESTS();
    gui.reset();
    return rc;
}
