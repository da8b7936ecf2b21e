// The operator program's main window and its controls under Xvfb.
#include "vintesa/view/vintesa_view.h"

#include <gtest/gtest.h>

#include "support/bos_view.h"
#include "support/testenv.h"
#include "view/dialogdriver.h"
#include "view/image/image.h"
#include "view/messageview.h"
#include "view/myanimationctrl.h"
#include "view/mycombobox.h"
#include "view/mystaticbitmap.h"
#include "vintesa/view/mybitmapbutton.h"
#include "vintesa/view/mysegment.h"
#include "vintesa/view/operatorgiris_view.h"
#include "vintesa/wdr/vintesa_wdr.h"

namespace zozere {
namespace {

using Names = std::vector<std::string>;

// Each case passes a text and a colour set to segmentCalc for seven cells and lists the expected
// picture names. A dot is folded into the cell of the digit before it, so "  12.340" (eight
// characters) still fills seven cells, with "segment_2_y_n" standing for "2." in the YESIL set.
// The KIRMIZI set ends names in "_k" and YESIL in "_y". An empty text gives no cells at all, not
// seven blanks.
TEST(MySegment, CellsFollowTheKeysOfTheText)
{
    struct Durum {
        const char* deger;
        const char* takim;
        Names hucreler;
    };
    const Durum durumlar[] = {
        {"  12.340", MySegment::YESIL,
         {"segment_bos", "segment_bos", "segment_1_y", "segment_2_y_n", "segment_3_y", "segment_4_y", "segment_0_y"}},
        {"-   150", MySegment::KIRMIZI,
         {"segment_orta_k", "segment_bos", "segment_bos", "segment_bos", "segment_1_k", "segment_5_k", "segment_0_k"}},
        {"SUUUUUG", MySegment::KIRMIZI,
         {"segment_solust_k", "segment_ust_k", "segment_ust_k", "segment_ust_k", "segment_ust_k", "segment_ust_k",
          "segment_sagust_k"}},
        {"TYYYYYV", MySegment::YESIL,
         {"segment_solalt_y", "segment_alt_y", "segment_alt_y", "segment_alt_y", "segment_alt_y", "segment_alt_y",
          "segment_sagalt_y"}},
        {"  1234.5", MySegment::YESIL,
         {"segment_bos", "segment_bos", "segment_1_y", "segment_2_y", "segment_3_y", "segment_4_y_n", "segment_5_y"}},
        // Characters after the seventh cell are not shown.
        {"123456789", MySegment::YESIL,
         {"segment_1_y", "segment_2_y", "segment_3_y", "segment_4_y", "segment_5_y", "segment_6_y", "segment_7_y"}},
        // A character that is no key gives the middle bar and is not used up.
        {"12x45", MySegment::YESIL,
         {"segment_1_y", "segment_2_y", "segment_orta_y", "segment_orta_y", "segment_orta_y", "segment_orta_y",
          "segment_orta_y"}},
        {"", MySegment::YESIL, {}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.deger);
        // The width argument 7 caps the output: "123456789" stops after the seventh key, and
        // shorter input is not padded to seven, as the empty case shows.
        const Names hucreler = MySegment::segmentCalc(d.deger, d.takim, 7);
        EXPECT_EQ(hucreler, d.hucreler);
        // Every name segmentCalc produces must exist in the image catalog, so a name that has no
        // picture fails here rather than when the segment is drawn.
        for (const std::string& ad : hucreler)
            EXPECT_TRUE(image::catalog().count(ad)) << ad;
    }
}

TEST(MySegment, BestSizeAndColourSets)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "segment");
    // A new segment is built with seven cells and has not yet been given a value.
    auto* s = new MySegment(frame, wxID_ANY, 7);
    const wxBitmap orta = image::bitmap("segment_orta_y");
    // The best size is seven cells side by side, each measured by the middle-bar picture of the
    // YESIL set. This holds only while every cell picture has that same width and height.
    EXPECT_EQ(s->GetBestSize(), wxSize(orta.GetWidth() * 7, orta.GetHeight()));
    // Before any setValue the segment shows seven dashes in the KIRMIZI set, and it never takes
    // keyboard focus.
    EXPECT_EQ(s->value(), "-------");
    EXPECT_EQ(s->takim(), MySegment::KIRMIZI);
    EXPECT_FALSE(s->AcceptsFocus());
    ASSERT_EQ(s->hucreler().size(), 7u);

    // The same value in the two sets gives other pictures.
    s->setValue("      0");
    // Cell 6 is the last of the seven and holds the "0" of "      0". It is read once in each
    // colour set to compare the two.
    const wxImage kirmizi = s->hucreler()[6].ConvertToImage();
    s->setTakim(MySegment::YESIL);
    const wxImage yesil = s->hucreler()[6].ConvertToImage();
    EXPECT_EQ(s->takim(), MySegment::YESIL);
    ASSERT_EQ(kirmizi.GetSize(), yesil.GetSize());
    // Only the RGB bytes are compared, three per pixel over width times height. The test needs
    // some pixel to differ, and the sizes were asserted equal first so the read stays inside both
    // buffers.
    EXPECT_NE(0, memcmp(kirmizi.GetData(), yesil.GetData(), 3 * kirmizi.GetWidth() * kirmizi.GetHeight()));
    frame->Destroy();
}

TEST(MyBitmapButton, LabelSizesFollowThePictureSide)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "buttons");
    const wxBitmap b = image::bitmap("sifirla");
    auto* sol = new MyBitmapButton(frame, wxID_ANY, b, "Zero");
    auto* ust = new MyBitmapButton2(frame, wxID_ANY, b, "Zero");
    auto* sag = new MyBitmapButton3(frame, wxID_ANY, b, "Zero");
    // A button built with wxNullBitmap sizes itself by its label alone.
    auto* yalniz = new MyBitmapButton2(frame, wxID_ANY, wxNullBitmap, "Zero");
    wxCoord tw = 0, th = 0;
    frame->GetTextExtent("Zero", &tw, &th);
    // The button's own font replaces the frame's measurement, because the expected sizes below use
    // the label extent the button itself reports.
    sol->GetTextExtent("Zero", &tw, &th);
    // m is the margin on both sides. With a 32x32 picture and a 30x14 label, the first button
    // expects width 30+32+4+m = 66+m and height max(14,32)+m = 32+m. MyBitmapButton2 expects width
    // max(30,34)+m = 34+m and height 14+32+2+4+m = 52+m. MyBitmapButton3 adds 6 rather than 4 to
    // the width.
    const int m = 2 * BitmapTextButton::MARGIN;
    EXPECT_EQ(sol->GetBestSize(), wxSize(tw + b.GetWidth() + 4 + m, std::max<int>(th, b.GetHeight()) + m));
    EXPECT_EQ(ust->GetBestSize(),
              wxSize(std::max<int>(tw, b.GetWidth() + 2) + m, th + b.GetHeight() + 2 + 4 + m));
    EXPECT_EQ(sag->GetBestSize(), wxSize(tw + b.GetWidth() + 6 + m, std::max<int>(th, b.GetHeight()) + m));
    EXPECT_EQ(yalniz->GetBestSize(), wxSize(tw + m, th + 4 + m));

    // A new label resizes the button; a click fires its command.
    const wxSize once = sag->GetSize();
    // SetLabel must resize the button by itself; no layout call is made before the width is
    // compared.
    sag->SetLabel("A much longer label");
    EXPECT_GT(sag->GetSize().x, once.x);
    int tik = 0;
    sol->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++tik; });
    // click() must send exactly one wxEVT_BUTTON to handlers bound on the button.
    sol->click();
    EXPECT_EQ(tik, 1);
    frame->Destroy();
}

// A panel window for the panel area.
class SahtePanel : public test::BosView<> {
public:
    // Builds the panel that the view takes through window(): a combo box named "ilk_control" with
    // two entries, then a spacer of the requested size. The panel's best size is therefore at
    // least best.y tall plus the combo's height.
    explicit SahtePanel(wxWindow* parent, wxSize best)
    {
        panel = new wxPanel(parent, wxID_ANY);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        combo = new MyComboBox(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, {}, 0,
                               wxDefaultValidator, "ilk_control");
        combo->Append("34 AB 1");
        combo->Append("34 AB 2");
        sizer->Add(combo);
        // The spacer is what makes the panel's best size large, here wider than the view's default
        // size in one test.
        sizer->Add(best.x, best.y);
        panel->SetSizer(sizer);
    }
    wxWindow* window() override { return panel; }

    wxPanel* panel;
    MyComboBox* combo;
};

class VintesaViewTest : public testing::Test {
protected:
    // Each test gets a new top-level view with no indicators added.
    void SetUp() override { v = new VintesaView(nullptr); }
    // Destroy rather than delete, so wx frees the window once pending events are done.
    void TearDown() override { v->Destroy(); }
    // Lets posted updates reach the window.
    static void isle() { test::runUntil([] { return false; }, 30); }
    // The predicate never holds, so each call to isle runs the event loop for the whole limit of
    // 30, which lets updates the view has posted take effect before the checks.
    VintesaView* v = nullptr;
};

TEST_F(VintesaViewTest, TitleMenusAndFrame)
{
    // The title and labels are compared as UTF-8 byte strings.
    EXPECT_EQ(utf8(v->GetTitle()), "FEXA Vintesa 1.3");
    EXPECT_FALSE(v->HasFlag(wxRESIZE_BORDER));
    EXPECT_FALSE(v->HasFlag(wxMAXIMIZE_BOX));
    wxMenuBar* bar = v->GetMenuBar();
    ASSERT_TRUE(bar);
    const std::vector<std::pair<std::string, Names>> beklenen = {
        {"&File", {"1. &Weighing\tF1", "2. W&eighing\tF2", "By &Constant Tare\tF3", "By &Manual Tare\tF4", "",
                   "E&xit\tCtrl-Q"}},
        {"I&ndicator", {"&Search Indicator\tCtrl-S", "Stop All Indicator &Connections\tCtrl-T", "", "&Zero\tF5",
                        "&Tare In\tF6", "Ta&re Out\tF7", "Se&lect Indicator\tF8"}},
        {"&Printer", {"Print &Last Ticket Again\tCtrl-L"}},
        {"&Help", {"User &Manual\tF12", "", "FEXA Vintesa Hakkında"}},
    };
    // Asserted before indexing, so a wrong menu count stops the test instead of reading past the
    // bar's menus.
    ASSERT_EQ(bar->GetMenuCount(), beklenen.size());
    for (std::size_t i = 0; i < beklenen.size(); ++i) {
        SCOPED_TRACE(beklenen[i].first);
        EXPECT_EQ(utf8(bar->GetMenuLabel(i)), beklenen[i].first);
        wxMenu* menu = bar->GetMenu(i);
        ASSERT_EQ(menu->GetMenuItemCount(), beklenen[i].second.size());
        for (std::size_t j = 0; j < beklenen[i].second.size(); ++j) {
            wxMenuItem* item = menu->FindItemByPosition(j);
            // An empty expected label marks a position that must hold a separator.
            if (beklenen[i].second[j].empty())
                EXPECT_TRUE(item->IsSeparator());
            else
                EXPECT_EQ(utf8(item->GetItemLabel()), beklenen[i].second[j]);
        }
    }
    // The button and the menu item of one command share its id.
    for (int id : {vintesa_wdr::ID_SIFIRLA, vintesa_wdr::ID_DARA_AL, vintesa_wdr::ID_DARA_SIL, vintesa_wdr::ID_T1,
                   vintesa_wdr::ID_T2, vintesa_wdr::ID_SD, vintesa_wdr::ID_M}) {
        // Every command id must be found both in the menu bar and among the main panel's children.
        EXPECT_TRUE(bar->FindItem(id)) << id;
        EXPECT_TRUE(v->mainPanel()->FindWindow(id)) << id;
    }
}

TEST_F(VintesaViewTest, OverlayFollowsTheModeOfTheShownRecord)
{
    v->indikatorEkle("A not found", IndikatorModu::bulunamadi);
    v->indikatorEkle("B not found", IndikatorModu::bulunamadi);
    v->setAktifIndikator(0);
    // With the active record in the bulunamadi mode, the overlay and its Search button are shown
    // and the segment is hidden.
    EXPECT_TRUE(v->overlay()->IsShown());
    EXPECT_TRUE(v->araButonu()->IsShown());
    EXPECT_FALSE(v->segment()->IsShown());
    EXPECT_EQ(utf8(v->overlayText()->GetLabel()), "A not found");
    EXPECT_EQ(utf8(v->indikatorButonu()->GetLabel()), "A not found");
    // The overlay must cover the whole client area of the indicator panel.
    EXPECT_EQ(v->overlay()->GetSize(), v->gostergePanel()->GetClientSize());

    // Switching the record to ariyor hides Search and starts the animation. isle runs before the
    // checks because the change reaches the window only through the event loop.
    v->setIndikator(0, "Searching A", IndikatorModu::ariyor);
    isle();
    EXPECT_TRUE(v->overlay()->IsShown());
    EXPECT_FALSE(v->araButonu()->IsShown());
    EXPECT_TRUE(v->animasyon()->IsShown());
    EXPECT_TRUE(v->animasyon()->IsRunning());
    // The whole text fits.
    const wxSize yazi = v->overlayText()->GetSize();
    const wxSize gereken = v->overlayText()->GetBestSize();
    EXPECT_GE(yazi.x, gereken.x);
    EXPECT_GE(yazi.y, gereken.y);
    EXPECT_EQ(utf8(v->overlayText()->GetLabel()), "Searching A");

    // In the calisiyor mode the overlay goes away, the segment returns, the animation stops, and
    // both the button and menu item 0 take the short text.
    v->setIndikator(0, "COM1 - A", IndikatorModu::calisiyor);
    isle();
    EXPECT_FALSE(v->overlay()->IsShown());
    EXPECT_TRUE(v->segment()->IsShown());
    EXPECT_FALSE(v->animasyon()->IsRunning());
    EXPECT_EQ(utf8(v->indikatorButonu()->GetLabel()), "COM1 - A");
    EXPECT_EQ(utf8(v->indikatorMenu()->FindItemByPosition(0)->GetItemLabel()), "COM1 - A");

    // For mesaj the overlay shows the fourth argument, the long text with its line break, and
    // hides both Search and the animation.
    v->setIndikator(0, "A - Waiting", IndikatorModu::mesaj, "A\nWaiting");
    isle();
    EXPECT_TRUE(v->overlay()->IsShown());
    EXPECT_FALSE(v->araButonu()->IsShown());
    EXPECT_FALSE(v->animasyon()->IsShown());
    EXPECT_EQ(utf8(v->overlayText()->GetLabel()), "A\nWaiting");

    // The same short text and mode: a new long text alone is not applied.
    v->setIndikator(0, "A - Waiting", IndikatorModu::mesaj, "other");
    // Because the short text and mode match what was last set, this call leaves the overlay label
    // alone. Changing only the long text therefore needs a change of short text or mode as well.
    isle();
    EXPECT_EQ(utf8(v->overlayText()->GetLabel()), "A\nWaiting");

    // A record that is not shown changes only its list item.
    v->setIndikator(1, "Searching B", IndikatorModu::ariyor);
    isle();
    EXPECT_EQ(utf8(v->indikatorButonu()->GetLabel()), "A - Waiting");
    EXPECT_EQ(utf8(v->indikatorMenu()->FindItemByPosition(1)->GetItemLabel()), "Searching B");
}

// After a long text (the waiting message) the indicator button takes the best
// size of its short text again, and the overlay's row (animation, text, Search)
// stays whole and centred.
TEST_F(VintesaViewTest, ALongTextLeavesTheLayoutAsItFoundIt)
{
    v->indikatorEkle("Baykon not found", IndikatorModu::bulunamadi);
    v->setAktifIndikator(0);
    v->Show();
    isle();
    // Records the rectangles of the indicator button, overlay text and Search button, so the
    // layout can be compared before and after the long message.
    auto yerler = [&] {
        return std::vector<wxRect>{v->indikatorButonu()->GetRect(), v->overlayText()->GetRect(),
                                   v->araButonu()->GetRect()};
    };
    // Checks three things: the indicator button is at exactly its best size, the overlay label is
    // as wide as its text, and Search lies to the right of the text when it is shown.
    auto denetle = [&](const char* ne) {
        SCOPED_TRACE(ne);
        MyBitmapButton3* b = v->indikatorButonu();
        EXPECT_EQ(b->GetSize(), b->GetBestSize());
        const wxRect yazi = v->overlayText()->GetRect();
        EXPECT_GE(yazi.width, v->overlayText()->GetTextExtent(v->overlayText()->GetLabel()).x) << "the text is whole";
        if (v->araButonu()->IsShown()) {
            EXPECT_LE(yazi.GetRight(), v->araButonu()->GetRect().GetLeft()) << "Search comes after the text";
        }
        // The row of shown items is centred in the overlay.
        int sol = v->overlay()->GetClientSize().x, sag = 0;
        // sol starts at the overlay width and sag at 0, then they shrink and grow over the shown
        // items only. The hidden animation in the bulunamadi mode does not count.
        for (wxWindow* w : {static_cast<wxWindow*>(v->animasyon()), static_cast<wxWindow*>(v->overlayText()),
                            static_cast<wxWindow*>(v->araButonu())})
            if (w->IsShown()) {
                sol = std::min(sol, w->GetRect().GetLeft());
                sag = std::max(sag, w->GetRect().GetRight());
            }
        // A row is centred when its left gap equals its right gap, that is when sol + sag equals
        // the width. For example, a 400-pixel overlay with items spanning 150..250 gives 400. A
        // slack of 12 pixels is allowed.
        EXPECT_NEAR(sol + sag, v->overlay()->GetClientSize().x, 12) << sol << ".." << sag;
    };
    denetle("not found");
    const auto once = yerler();
    v->setIndikator(0, "COM1 - Waiting for the vehicle to exit the platform", IndikatorModu::mesaj,
                    "COM1\nWaiting for the vehicle to exit the platform");
    isle();
    denetle("waiting message");
    v->setIndikator(0, "Baykon not found", IndikatorModu::bulunamadi);
    isle();
    denetle("not found again");
    // After returning to the same short text, the three rectangles must equal the first ones
    // exactly, not just pass the checks.
    EXPECT_EQ(yerler(), once);
    v->setIndikator(0, "COM1 - Baykon", IndikatorModu::calisiyor);
    isle();
    EXPECT_EQ(v->indikatorButonu()->GetSize(), v->indikatorButonu()->GetBestSize());
}

TEST_F(VintesaViewTest, DisplayUpdatesApplyOnlyToTheShownIndicator)
{
    v->indikatorEkle("A", IndikatorModu::calisiyor);
    v->indikatorEkle("B", IndikatorModu::calisiyor);
    v->setAktifIndikator(1);
    Gosterge g;
    g.agirlik = "   1250";
    g.birim = "kg";
    g.stability = true;
    g.yesil = true;
    // This update targets record 0 while record 1 is active, so the segment still shows its seven
    // initial dashes.
    v->setGosterge(0, g);
    isle();
    EXPECT_EQ(v->segment()->value(), "-------");
    v->setGosterge(1, g);
    isle();
    // The weight string is shown as given, leading spaces included, and the yesil flag selects the
    // YESIL set.
    EXPECT_EQ(v->segment()->value(), "   1250");
    EXPECT_EQ(v->segment()->takim(), MySegment::YESIL);
    EXPECT_EQ(utf8(v->birim()->GetLabel()), "kg");
    EXPECT_TRUE(v->isaret(vintesa_wdr::ID_DURGUNLUK)->IsShown());
    EXPECT_FALSE(v->isaret(vintesa_wdr::ID_NET)->IsShown());
    // A default Gosterge blanks the display to seven spaces, selects KIRMIZI and hides the
    // stability mark.
    v->setGosterge(1, Gosterge{});
    isle();
    EXPECT_EQ(v->segment()->value(), "       ");
    EXPECT_EQ(v->segment()->takim(), MySegment::KIRMIZI);
    EXPECT_FALSE(v->isaret(vintesa_wdr::ID_DURGUNLUK)->IsShown());
}

TEST_F(VintesaViewTest, PanelWidensTheWindowAndClosingRestoresTheBuiltSize)
{
    const wxSize varsayilan = v->defaultSize();
    EXPECT_EQ(v->GetSize(), varsayilan);
    SahtePanel panel(v->mainPanel(), wxSize(varsayilan.x + 200, 150));
    // Only the second weighing button stays shown, and it is disabled.
    v->hideAllButTarti2();
    EXPECT_FALSE(v->mainPanel()->FindWindow(vintesa_wdr::ID_T1)->IsShown());
    EXPECT_TRUE(v->mainPanel()->FindWindow(vintesa_wdr::ID_T2)->IsShown());
    EXPECT_FALSE(v->mainPanel()->FindWindow(vintesa_wdr::ID_T2)->IsEnabled());
    v->showMenuView(panel);
    const wxSize best = panel.panel->GetBestSize();
    // While the panel is open the window is as wide as the wider of the two and as tall as both
    // together. For example, a 600x400 default and a panel whose best size is 800x180 give
    // 800x580.
    EXPECT_EQ(v->GetSize(), wxSize(std::max(best.x, varsayilan.x), best.y + varsayilan.y));
    EXPECT_GT(v->GetSize().x, varsayilan.x);
    EXPECT_EQ(v->menuPencere(), panel.panel);
    // Hiding the panel and then showing all menus must bring the window back to the exact size it
    // was built with, clear menuPencere, and show and enable all four buttons.
    v->hideMenuView(panel);
    v->showAllMenus();
    EXPECT_EQ(v->GetSize(), varsayilan);
    EXPECT_EQ(v->menuPencere(), nullptr);
    for (int id : {vintesa_wdr::ID_T1, vintesa_wdr::ID_T2, vintesa_wdr::ID_SD, vintesa_wdr::ID_M}) {
        EXPECT_TRUE(v->mainPanel()->FindWindow(id)->IsShown());
        EXPECT_TRUE(v->mainPanel()->FindWindow(id)->IsEnabled());
    }
}

TEST_F(VintesaViewTest, EscapeClosesAnOpenListFirstThenThePanel)
{
    int kapatma = 0;
    v->onEscapeFunc = [&] { ++kapatma; };
    v->Show();
    SahtePanel panel(v->mainPanel(), wxSize(100, 50));
    v->showMenuView(panel);
    // The combo's list is opened so the first Escape has a popup to close.
    panel.combo->showPopup();
    ASSERT_TRUE(panel.combo->popup());
    // Sends the key as wxEVT_CHAR_HOOK to the view, with the combo as the source, the way a key
    // pressed inside the panel reaches the window.
    auto escape = [&] {
        wxKeyEvent e(wxEVT_CHAR_HOOK);
        e.m_keyCode = WXK_ESCAPE;
        e.SetEventObject(panel.combo);
        v->ProcessWindowEvent(e);
    };
    // The first Escape only closes the open list and must not call onEscapeFunc. The second, with
    // no list open, calls it once.
    escape();
    EXPECT_FALSE(panel.combo->popup());
    EXPECT_EQ(kapatma, 0);
    escape();
    EXPECT_EQ(kapatma, 1);
    v->hideMenuView(panel);
}

TEST_F(VintesaViewTest, FatalErrorWaitsForAnOpenDialogThenClosesTheWindow)
{
    int kapatma = 0;
    v->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent&) { ++kapatma; });
    v->Show();
    // The driver hands each modal dialog, in the order they open, to the next callback registered
    // with then.
    test::DialogDriver d;
    d.then([&](wxDialog& ilk) {
        // The fatal error arrives while the first dialog is still modal. Running the loop for 300
        // shows that no second dialog opens over it and that no close is sent yet.
        v->closeWithError("Database is gone.");
        test::runUntil([] { return false; }, 300);
        EXPECT_EQ(d.opened(), 1);  // not over the open dialog
        EXPECT_EQ(kapatma, 0);
        test::DialogDriver::click(ilk, wxID_OK);
    });
    // Only after the first dialog is closed does the error's own message box appear, and the close
    // event comes after it is dismissed.
    d.then([&](wxDialog& ikinci) {
        EXPECT_EQ(d.lastMessage, "Database is gone.");
        EXPECT_EQ(kapatma, 0);
        test::DialogDriver::click(ikinci, wxID_OK);
    });
    // ErrorView opens the first dialog modally and returns only when the driver clicks OK in the
    // first callback.
    ErrorView(v, "Printer Error");
    EXPECT_TRUE(test::runUntil([&] { return kapatma == 1; }, 3000));
    EXPECT_EQ(d.opened(), 2);
    // Asked again: one dialog, one close.
    v->closeWithError("again");
    test::runUntil([] { return false; }, 200);
    EXPECT_EQ(d.opened(), 2);
    EXPECT_EQ(kapatma, 1);
}

// The login dialog as it comes on screen: the 4:3 rule takes the height its
// controls really need, so every control lies inside it and OK and Cancel stand
// as high as a message box's OK.
TEST(OperatorGirisViewTest, NothingIsCutAndTheButtonsStandAtFullHeight)
{
    // A plain message box's OK height is taken first as the reference the login dialog's buttons
    // are measured against.
    test::DialogDriver driver;
    int kutu = 0;
    driver.then([&](wxDialog& d) {
        kutu = d.FindWindow(wxID_OK)->GetSize().y;
        test::DialogDriver::click(d, wxID_OK);
    });
    ErrorView(nullptr, "User manual not found.");
    ASSERT_GE(kutu, 28);

    // The login dialog gets two names with the second preselected, as in the screenshots.
    auto* giris = new OperatorGirisView(nullptr, "FEXA Truck Scale");
    giris->setAdlar({"AHMET", "DEMO"});
    giris->setAd("DEMO");
    std::vector<std::string> kesik;
    wxSize boyut;
    int ok = 0, iptal = 0;
    driver.then([&](wxDialog& d) {
        boyut = d.GetSize();
        ok = d.FindWindow(wxID_OK)->GetSize().y;
        iptal = d.FindWindow(wxID_CANCEL)->GetSize().y;
        // Each control inside the dialog, below the one above it.
        int alt = 0;
        for (wxWindow* c : d.GetChildren()) {
            const wxRect r = c->GetRect();
            // A control counts as cut if its bottom reaches past the client area, or if its middle
            // lies above the middle of a control visited earlier, which means the two overlap or
            // are out of order.
            if (r.GetBottom() >= d.GetClientSize().y || r.y + r.height / 2 < alt)
                kesik.push_back(utf8(c->GetName()));
            alt = std::max(alt, r.y + r.height / 2);
        }
        // stop ends the modal run that start began, after everything has been measured.
        giris->stop();
    });
    giris->start();
    // The rule rounds the height down by up to a pixel, which the buttons' row gives.
    EXPECT_GE(ok, kutu - 1);
    EXPECT_GE(iptal, kutu - 1);
    // The 4:3 check uses integer division, so a width of 401 must give a height of 300.
    EXPECT_TRUE(kesik.empty()) << testing::PrintToString(kesik);
    // Still the 4:3 rule.
    EXPECT_EQ(boyut.y, boyut.x * 3 / 4) << boyut.x << "x" << boyut.y;
}

}  // namespace
}  // namespace zozere
