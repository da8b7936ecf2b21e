// The real panel views under Xvfb, in a frame standing in for the main window:
// keyboard order, the posting setters, focus when a button is disabled, the
// UI trace and a button press that closes its own panel.
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "e2e/harness.h"
#include "view/mycombobox.h"
#include "vintesa/panels/panel_frame.h"
#include "vintesa/view/menu_view.h"
#include "vintesa/wdr/vintesa_panels_wdr.h"

namespace zozere::test {
namespace {

using namespace vintesa_panels_wdr;

void bekle()
{
    for (int i = 0; i < 10; ++i)
        wxTheApp->Yield(true);
}

// Lets the toolkit run until `kosul` holds (it lays panels out at idle times,
// later on a loaded machine), at most a few seconds.
template <class F>
bool bekle(F kosul)
{
    for (auto son = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         !kosul() && std::chrono::steady_clock::now() < son;)
        wxTheApp->Yield(true);
    return kosul();
}

class PanelViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        operatorluVeritabani();
        installVintesaPanelViews();
        cerceve = std::make_unique<Cerceve>(dialog);
        p = std::make_unique<VintesaPresenter>(*cerceve);
        bosIstasyon(*p, ind);
    }
    void TearDown() override
    {
        p.reset();
        cerceve->kapat();
        bekle();
        Database::resetInstance();
        KOperator::setInstance(std::nullopt);
    }
    wxWindow* panel() const { return p->menu ? p->menu->window() : nullptr; }
    wxWindow* bul(int id) const { return panel() ? panel()->FindWindow(id) : nullptr; }

    TempDir kok{};
    bool kokHazir = [this] {
        useInstallationRoot(kok.path());
        return true;
    }();
    Diyaloglar dialog;
    std::unique_ptr<Cerceve> cerceve;
    std::unique_ptr<VintesaPresenter> p;
    std::shared_ptr<FakeIndikator> ind = std::make_shared<FakeIndikator>();
};

// The tab order follows the order of the panel's children, so the test compares positions in
// GetChildren(): plate, then both code combos, then the three buttons.
TEST_F(PanelViewTest, CodeCombosComeBetweenThePlateAndTheButtonsInTheKeyboardOrder)
{
    p->showTarti1();
    bekle();
    const wxWindowList& c = panel()->GetChildren();
    // Gives the index of w among the children. A window that is not found gets the list's size,
    // which counts as last.
    auto yer = [&](wxWindow* w) { return std::distance(c.begin(), std::find(c.begin(), c.end(), w)); };
    wxWindow* plaka = bul(ID_PLAKA);
    wxWindow* kod1 = bul(ID_KOD);
    // The second code combo has the id after ID_KOD.
    wxWindow* kod2 = bul(ID_KOD + 1);
    ASSERT_TRUE(plaka && kod1 && kod2);
    EXPECT_LT(yer(plaka), yer(kod1));
    EXPECT_LT(yer(kod1), yer(kod2));
    EXPECT_LT(yer(kod2), yer(bul(ID_FISLI)));
    EXPECT_LT(yer(bul(ID_FISLI)), yer(bul(ID_FISSIZ)));
    EXPECT_LT(yer(bul(ID_FISSIZ)), yer(bul(ID_IPTAL)));
    // The panel has just opened, so the plate combo is expected to have the focus.
    EXPECT_EQ(wxWindow::FindFocus(), plaka) << "the plate combo has the focus";
    // No reading has arrived yet, so the with-ticket button starts disabled.
    EXPECT_FALSE(bul(ID_FISLI)->IsEnabled());
}

// Calls the posting setters from a worker thread and checks that only their last state reaches the
// window.
TEST_F(PanelViewTest, ReadingsFromAnotherThreadArriveWithTheNewestValue)
{
    p->showTarti1();
    bekle();
    auto* fisli = bul(ID_FISLI);
    // The readings go able, then unable, then able again. Only the final "able" should show once
    // the GUI thread runs.
    std::thread([&] {
        const IndikatorStatus s(ind.get(), false, true, false, false, false, kg(100));
        p->onTartiYapilabilir(s);
        p->onTartiYapilamaz(false);
        p->onTartiYapilabilir(s);
    }).join();
    // join() returns before any GUI event is handled, so the button still shows the state it had
    // at opening.
    EXPECT_FALSE(fisli->IsEnabled()) << "nothing touches the window before the GUI thread runs";
    // Handling the posted work must leave the newest state (enabled), not the unable state in
    // between.
    bekle();
    EXPECT_TRUE(fisli->IsEnabled());
    EXPECT_TRUE(bul(ID_FISSIZ)->IsEnabled());
}

TEST_F(PanelViewTest, DisablingTheFocusedButtonMovesTheFocusOn)
{
    // A reading of 100 kg enables the with-ticket button, so it can take the focus.
    p->showTarti1();
    p->onTartiYapilabilir(IndikatorStatus(ind.get(), false, true, false, false, false, kg(100)));
    bekle();
    bul(ID_FISLI)->SetFocus();
    bekle();
    // ASSERT rather than EXPECT, because the rest of the test means nothing unless the button
    // really holds the focus.
    ASSERT_EQ(wxWindow::FindFocus(), bul(ID_FISLI));
    // This disables the focused button. The focus must then land on some other window instead of
    // staying on a disabled one.
    p->onTartiYapilamaz(false);
    bekle();
    EXPECT_FALSE(bul(ID_FISLI)->IsEnabled());
    EXPECT_NE(wxWindow::FindFocus(), bul(ID_FISLI));
}

TEST_F(PanelViewTest, ThePanelAndItsFiguresGoToTheTrace)
{
    // Collects the trace events under "Vintesa" from here to the end of the test.
    e2e::TraceCapture iz("Vintesa");
    // A waiting weighing with ticket number 12 and a first weight of 900 kg, the same arguments
    // used in the layout tests below.
    CiftTarti c(7, 12, Plaka("34 ABC 12"), kodlar("ACME", ""), tek(900, "2026-03-05 10:00:00"), std::nullopt,
                std::nullopt, CiftTarti::FLAG_BEKLIYOR);
    // The panel is opened directly through changeMenu, so showingMenu is set by hand first.
    p->showingMenu = true;
    p->changeMenu(std::make_shared<IkinciTartimPresenter>(*p, c));
    // A 300 kg reading becomes the tare, giving 900 − 300 = 600 kg net, which the figures event
    // checks below.
    p->onTartiYapilabilir(IndikatorStatus(ind.get(), false, true, false, false, false, kg(300)));
    bekle();
    p->closeTartiMenu();
    bekle();
    // Exactly one open event is expected for the step, and it carries the presenter's name and the
    // ticket number.
    auto acik = iz.events({{"ev", "panel"}, {"open", "true"}});
    ASSERT_EQ(acik.size(), 1u);
    EXPECT_EQ(acik[0].str("name"), "IkinciTartimPresenter");
    EXPECT_EQ(acik[0].str("fisNo"), "12");
    auto rakam = iz.events({{"ev", "figures"}, {"gross", "900 kg"}, {"tare", "300 kg"}, {"net", "600 kg"}});
    EXPECT_EQ(rakam.size(), 1u);
    // At least one buttons event shows both buttons enabled after the reading.
    EXPECT_FALSE(iz.events({{"ev", "buttons"}, {"withTicket", "true"}, {"withoutTicket", "true"}}).empty());
    EXPECT_EQ(iz.events({{"ev", "panel"}, {"name", "IkinciTartimPresenter"}, {"open", "false"}}).size(), 1u);
    // The whole frame is searched, not just the panel, because after closing there is no panel to
    // search.
    EXPECT_EQ(cerceve->frame()->FindWindow(ID_FISLI), nullptr) << "the closed panel's window is gone";
}

// Opens each panel that has a plate combo, one after another.
struct Acilis {
    const char* ad;
    void (VintesaPresenter::*ac)();
    int buton;  // a button of the bottom row, beside Cancel
};
// Pairs each panel's show method with its bottom-row button, for the loops of PanelDuzeniTest.
const Acilis acilislar[] = {
    {"first weighing", &VintesaPresenter::showTarti1, ID_FISLI},
    {"waiting list", &VintesaPresenter::showTarti2, ID_SEC},
    {"constant tare", &VintesaPresenter::showSabitDaraliTarti, ID_SIL},
    {"manual tare", &VintesaPresenter::showManuelTarti, ID_TAMAM},
};

// Stores one waiting weighing in the file and in p->bekleyenler, so the waiting-list panel has a
// vehicle and opens instead of refusing.
class PanelDuzeniTest : public PanelViewTest {
protected:
    void SetUp() override
    {
        PanelViewTest::SetUp();
        DatabaseOturumu o;
        DatabaseIslemi t(*o);
        CiftTarti c = bekleyen(17, "34 ABC 12", 12340, "2026-03-05 07:04:00");
        // The row and its waiting entry are written within t and committed together.
        o->insert_CiftTarti(c);
        o->bekleyenEkle(c);
        t.commit();
        // The presenter's in-memory list is filled straight from the file, so opening the panel
        // needs no read.
        p->bekleyenler = o->bekleyenCiftTartilariGetir();
    }
};

// A plate of the most characters, all of the widest one, typed to its end:
// the entry shows it from its first character.
TEST_F(PanelDuzeniTest, APlateOfTheWidestCharactersShowsWhole)
{
    // Each panel is opened, checked and closed in turn, so each one starts with no panel shown.
    for (const auto& a : acilislar) {
        SCOPED_TRACE(a.ad);
        ((*p).*a.ac)();
        bekle();
        auto* plaka = dynamic_cast<wxComboBox*>(bul(ID_PLAKA));
        ASSERT_NE(plaka, nullptr);
        // The text is Plaka::MAX copies of 'W', the widest character.
        plaka->SetValue(wxString('W', Plaka::MAX));
        plaka->SetFocus();
        // Putting the caret at the end is what would scroll the entry if the text did not fit.
        plaka->SetInsertionPointEnd();
        bekle();
        // The combo's GTK handle is a GtkBin whose child is the text entry.
        GtkWidget* entry = gtk_bin_get_child(GTK_BIN(plaka->GetHandle()));
        ASSERT_TRUE(GTK_IS_ENTRY(entry));
        // The text area stays zero-wide until GTK allocates the entry, so the loop polls it for up
        // to three seconds.
        GdkRectangle alan{};
        // Until the toolkit has given the entry its place.
        for (auto son = std::chrono::steady_clock::now() + std::chrono::seconds(3);
             alan.width == 0 && std::chrono::steady_clock::now() < son;) {
            wxTheApp->Yield(true);
            gtk_entry_get_text_area(GTK_ENTRY(entry), &alan);
        }
        ASSERT_GT(alan.width, 0);
        // Starts at -1, so a property that is never read fails the check.
        gint kayma = -1;
        // A scroll-offset of 0 means the first character sits at the entry's left edge.
        g_object_get(entry, "scroll-offset", &kayma, nullptr);
        EXPECT_EQ(kayma, 0) << "the first characters are scrolled out of sight";
        int genislik = 0, yukseklik = 0;
        // The laid-out text's pixel width must fit inside the text area found above.
        pango_layout_get_pixel_size(gtk_entry_get_layout(GTK_ENTRY(entry)), &genislik, &yukseklik);
        EXPECT_LE(genislik, alan.width);
        p->closeTartiMenu();
        bekle();
    }
}

// Cancel sits in line with the bottom row of the buttons beside it.
TEST_F(PanelDuzeniTest, CancelLinesUpWithTheButtonsBesideIt)
{
    for (const auto& a : acilislar) {
        SCOPED_TRACE(a.ad);
        ((*p).*a.ac)();
        bekle();
        wxWindow* iptal = bul(ID_IPTAL);
        wxWindow* yan = bul(a.buton);
        ASSERT_TRUE(iptal && yan);
        // Waits until the top and bottom edges both match or time runs out. The EXPECTs then
        // report any mismatch.
        bekle([&] {
            return iptal->GetRect().GetBottom() == yan->GetRect().GetBottom() &&
                   iptal->GetRect().GetTop() == yan->GetRect().GetTop();
        });
        EXPECT_EQ(iptal->GetRect().GetBottom(), yan->GetRect().GetBottom());
        EXPECT_EQ(iptal->GetRect().GetTop(), yan->GetRect().GetTop());
        p->closeTartiMenu();
        bekle();
    }
    // The second step too.
    CiftTarti c(7, 12, Plaka("34 ABC 12"), kodlar("ACME", ""), tek(900, "2026-03-05 10:00:00"), std::nullopt,
                std::nullopt, CiftTarti::FLAG_BEKLIYOR);
    // The second step is opened through changeMenu, as in the trace test, and only the bottom
    // edges are compared there.
    p->showingMenu = true;
    p->changeMenu(std::make_shared<IkinciTartimPresenter>(*p, c));
    bekle();
    bekle([&] { return bul(ID_IPTAL)->GetRect().GetBottom() == bul(ID_FISLI)->GetRect().GetBottom(); });
    EXPECT_EQ(bul(ID_IPTAL)->GetRect().GetBottom(), bul(ID_FISLI)->GetRect().GetBottom());
}

// The line above Net runs under both columns of Gross and Tare.
TEST_F(PanelViewTest, TheLineAboveNetSpansBothColumns)
{
    CiftTarti c(7, 12, Plaka("34 ABC 12"), kodlar("ACME", ""), tek(900, "2026-03-05 10:00:00"), std::nullopt,
                std::nullopt, CiftTarti::FLAG_BEKLIYOR);
    p->showingMenu = true;
    p->changeMenu(std::make_shared<IkinciTartimPresenter>(*p, c));
    p->onTartiYapilabilir(IndikatorStatus(ind.get(), false, true, false, false, false, kg(300)));
    bekle();
    // The rule's own rectangle must reach past the right edge of every value and start at or
    // before the "Gross" label.
    const wxRect cizgi = bul(ID_AGIRLIK_CIZGISI)->GetRect();
    // The rule must be at least 150 pixels wide.
    EXPECT_GE(cizgi.width, 150);
    for (int id : {ID_BRUT, ID_DARA, ID_NET}) {
        SCOPED_TRACE(id);
        const wxRect deger = bul(id)->GetRect();
        EXPECT_GE(cizgi.GetRight(), deger.GetRight()) << "under the values";
        // The figures are 900 kg gross, 300 kg tare and 900 − 300 = 600 kg net.
        EXPECT_EQ(utf8(bul(id)->GetLabel()), id == ID_BRUT ? "900 kg" : id == ID_DARA ? "300 kg" : "600 kg");
        // A width at least the text extent means the value is not clipped.
        EXPECT_GE(deger.width, bul(id)->GetTextExtent(bul(id)->GetLabel()).x) << "the value is whole";
    }
    // Under the labels too, which start the grid.
    wxWindow* brut = bul(ID_BRUT);
    // Finds the static texts labelled "Gross". If there are none, this part checks nothing.
    for (wxWindow* w : panel()->GetChildren())
        if (auto* e = dynamic_cast<wxStaticText*>(w); e && utf8(e->GetLabel()) == "Gross") {
            EXPECT_LE(cizgi.GetLeft(), e->GetRect().GetLeft());
            EXPECT_GE(e->GetRect().width, e->GetTextExtent("Gross").x) << "the label is whole";
            // The label must end left of the gross value, so the two share a row without
            // overlapping.
            EXPECT_LT(e->GetRect().GetRight(), brut->GetRect().GetLeft());
        }
}

TEST_F(PanelViewTest, APressThatClosesItsOwnPanelIsSafe)
{
    p->showTarti1();
    auto* plaka = dynamic_cast<MyComboBox*>(bul(ID_PLAKA));
    // ChangeValue sets the plate text without sending a change event.
    plaka->ChangeValue("34 ABC 12");
    p->onTartiYapilabilir(IndikatorStatus(ind.get(), false, true, false, false, false, kg(100)));
    bekle();
    wxWindow* fissiz = bul(ID_FISSIZ);
    // The button event is built by hand and handled synchronously by ProcessEvent. Nothing is
    // posted, so both presses happen in the same turn.
    wxCommandEvent basma(wxEVT_BUTTON, ID_FISSIZ);
    basma.SetEventObject(fissiz);
    fissiz->GetEventHandler()->ProcessEvent(basma);
    // A second press in the same turn: the panel's window is still there, its
    // presenter has gone.
    fissiz->GetEventHandler()->ProcessEvent(basma);
    // The first press saves without a ticket and closes the panel.
    EXPECT_FALSE(p->showingMenu);
    bekle();
    // Exactly one cift_tarti row exists, so the second press, with no presenter left, saved
    // nothing.
    EXPECT_EQ(rawScalar(Database::PATH(), "SELECT count(*) FROM cift_tarti"), "1");
}

TEST_F(PanelViewTest, ANewPlateListOpensNoListAndLeavesNoneStale)
{
    p->showTarti1();
    bekle();
    auto* plaka = dynamic_cast<MyComboBox*>(bul(ID_PLAKA));
    ASSERT_NE(plaka, nullptr);
    // Filling the list while the combo is idle must not pop the list open.
    panelview::comboDoldur(plaka, {"06 XY 1234", "34 ABC 12"});
    EXPECT_EQ(plaka->popup(), nullptr);
    // The plate chosen is removed (Delete or "Tamamla" in the waiting list).
    plaka->SetValue("06 XY 1234");
    // The chosen plate is refilled away. The combo keeps its text and opens no popup; the field is
    // left for the presenter.
    panelview::comboDoldur(plaka, {"34 ABC 12"});
    bekle();
    EXPECT_EQ(plaka->popup(), nullptr) << "no list opens unasked";
    EXPECT_EQ(utf8(plaka->GetValue()), "06 XY 1234") << "the presenter sets the field afterwards";
}

}  // namespace
}  // namespace zozere::test
