// The administration program's list widgets, on screen under Xvfb.
#include <gtest/gtest.h>

#include "dalmora/view/mychecklistctrl.h"
#include "dalmora/view/mylistctrl.h"

namespace zozere {
namespace {

// Runs the event loop twenty times so that showing, resizing and layout reach the controls before
// a test reads widths or selections.
void bekle()
{
    for (int i = 0; i < 20; ++i)
        wxTheApp->Yield(true);
}

class ListeTest : public ::testing::Test {
protected:
    // Each test gets a fresh, shown 500×300 frame, so the list inside it has a real client size
    // when the column widths are worked out.
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "liste");
        frame->SetClientSize(500, 300);
        frame->Show();
        bekle();
    }
    // Destroy only schedules the deletion; the yields let it happen before the next test builds
    // its own frame.
    void TearDown() override { frame->Destroy(); bekle(); }

    // Builds a report list of type L with columns of 50, 200 and an unspecified width, plus three
    // rows, and lets a sizer stretch it over the whole frame. The 250 that the tests subtract is
    // 50 + 200.
    template <class L>
    L* liste()
    {
        auto* l = new L(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
        l->InsertColumn(0, "#", wxLIST_FORMAT_LEFT, 50);
        l->InsertColumn(1, "Ad", wxLIST_FORMAT_LEFT, 200);
        l->InsertColumn(2, "Son");
        for (const char* ad : {"BIR", "IKI", "UC"})
            l->satirEkle({"1", ad, "x"});
        auto* s = new wxBoxSizer(wxVERTICAL);
        s->Add(l, 1, wxEXPAND);
        frame->SetSizer(s);
        frame->Layout();
        bekle();
        return l;
    }

    // A click as the toolkit delivers it: to the window that draws the rows.
    void tikla(wxListCtrl* l, long satir, wxEventType tur)
    {
        // The point is 60 pixels into the row, past the 50-pixel first column, and halfway down
        // it, so the click lands on a row's text.
        wxRect r;
        ASSERT_TRUE(l->GetItemRect(satir, r));
        // When the list has child windows, the first child receives the click; otherwise the list
        // itself does.
        wxWindow* hedef = l->GetChildren().empty() ? l : l->GetChildren().GetFirst()->GetData();
        wxMouseEvent e(tur);
        // The point is in the list's client coordinates, so it goes through screen coordinates to
        // get the target window's own coordinates.
        e.SetPosition(hedef->ScreenToClient(l->ClientToScreen(wxPoint(r.x + 60, r.y + r.height / 2))));
        e.SetEventObject(hedef);
        hedef->GetEventHandler()->ProcessEvent(e);
    }

    // Reads the selection state of each row in ascending order, so the result can be compared with
    // a sorted vector.
    static std::vector<int> secili(wxListCtrl* l)
    {
        std::vector<int> v;
        for (long i = 0; i < l->GetItemCount(); ++i)
            if (l->GetItemState(i, wxLIST_STATE_SELECTED))
                v.push_back(static_cast<int>(i));
        return v;
    }

    // Owned by wxWidgets once shown; TearDown destroys it.
    wxFrame* frame = nullptr;
};

// With a 500-pixel frame, the last column gets the client width minus 250. After widening the
// frame to 700 it is recomputed from the new width, while the first column keeps its 50.
TEST_F(ListeTest, LastColumnTakesTheRestOfTheWidthAlsoAfterAResize)
{
    auto* l = liste<MyListCtrl>();
    EXPECT_EQ(l->GetColumnWidth(2), l->GetClientSize().GetWidth() - 250);
    frame->SetClientSize(700, 300);
    frame->Layout();
    bekle();
    // Guards that the list really grew, so the second width check tests a recomputation.
    EXPECT_GT(l->GetClientSize().GetWidth(), 600);
    EXPECT_EQ(l->GetColumnWidth(2), l->GetClientSize().GetWidth() - 250);
    EXPECT_EQ(l->GetColumnWidth(0), 50);
    // ilkSecili gives nullopt with nothing selected, and the lowest selected index otherwise.
    EXPECT_EQ(l->ilkSecili(), std::nullopt);
    l->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    EXPECT_EQ(l->ilkSecili(), 1);
}

// Left-down on row 0 and then row 2 selects both, because a click adds to the selection rather
// than replacing it. A second click on row 0 clears only that row, and a double click on row 1
// changes nothing.
TEST_F(ListeTest, LeftClickTogglesOneRowAndDoubleClickDoesNothing)
{
    auto* l = liste<MyCheckListCtrl>();
    tikla(l, 0, wxEVT_LEFT_DOWN);
    tikla(l, 2, wxEVT_LEFT_DOWN);
    EXPECT_EQ(secili(l), (std::vector<int>{0, 2}));
    // The control's own list of selected rows must agree with the widget state read row by row.
    EXPECT_EQ(l->seciliSatirlar(), (std::vector<int>{0, 2}));
    tikla(l, 0, wxEVT_LEFT_DOWN);
    EXPECT_EQ(secili(l), (std::vector<int>{2}));
    tikla(l, 1, wxEVT_LEFT_DCLICK);
    EXPECT_EQ(secili(l), (std::vector<int>{2}));
    // The check list follows the same last-column width rule as the plain list.
    EXPECT_EQ(l->GetColumnWidth(2), l->GetClientSize().GetWidth() - 250);
}

// No column gives way: each keeps the width asked and is at least as wide as
// its heading and its widest row; a list wider than the control scrolls
// sideways, and the last column takes what is left, if anything.
TEST_F(ListeTest, EveryColumnKeepsItsWidthAndItsWholeTextAndTheListScrollsSideways)
{
    // One layout case: a name for the trace, the frame's client width, the headings with their
    // requested widths, and one row of texts.
    struct Durum {
        const char* ad;
        int genislik;  // client width of the frame
        std::vector<std::pair<const char*, int>> sutunlar;
        std::vector<std::string> satir;
    };
    // The widths 0 and -1 in the second case, and a 24-letter text in a 100-pixel column in the
    // third, each ask for less than the heading or the text needs.
    for (const Durum& d : std::vector<Durum>{
             {"change indicator", 500,
              {{"Indicator", 150}, {"Address", 100}, {"Serial Number", 150}, {"Capacity", 100}, {"Interval", 100}},
              {"Leon LD5218", "/dev/ttyUSB0", "123456", "60000 kg", "20 kg"}},
             {"unsaved weighings", 460,
              {{"Date", 200}, {"Operator", 200}, {"Maximum Observed Weight", 0}, {"Explanation", -1}},
              {"16/12/2026 14:35", "ŞERAFETTİN KARAOSMANOĞLU", "999999 kg", "Constant tare of a vehicle had been saved."}},
             {"a row wider than its column", 700,
              {{"#", 50}, {"Operator", 100}, {"Can Delete 1. Weighing", -1}},
              {"1", "WWWWWWWWWWWWWWWWWWWWWWWW", "Yes"}},
             {"room enough", 700, {{"#", 50}, {"Operator", 200}, {"Can Delete 1. Weighing", -1}}, {"1", "ALI", "No"}},
         }) {
        SCOPED_TRACE(d.ad);
        // Removes the previous case's list; SetSizer then replaces the frame's old sizer.
        frame->DestroyChildren();
        frame->SetClientSize(d.genislik, 300);
        auto* l = new MyListCtrl(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
        for (const auto& [baslik, genislik] : d.sutunlar)
            l->sutunEkle(wxString::FromUTF8(baslik), wxLIST_FORMAT_LEFT, genislik);
        l->satirEkle(d.satir);
        auto* s = new wxBoxSizer(wxVERTICAL);
        s->Add(l, 1, wxEXPAND);
        frame->SetSizer(s);
        frame->Layout();
        bekle();
        int toplam = 0;
        for (int i = 0; i < l->GetColumnCount(); ++i) {
            const auto& [baslik, istenen] = d.sutunlar[static_cast<std::size_t>(i)];
            const wxString metin = wxString::FromUTF8(d.satir[static_cast<std::size_t>(i)]);
            // The requested width is checked on every column but the last. The heading must fit
            // with 12 pixels to spare and the row's text with 8.
            if (i + 1 < l->GetColumnCount()) {  // the last one takes the rest, or what its texts need
                EXPECT_GE(l->GetColumnWidth(i), istenen) << baslik;
            }
            EXPECT_GE(l->GetColumnWidth(i), l->GetTextExtent(wxString::FromUTF8(baslik)).GetWidth() + 12) << baslik;
            EXPECT_GE(l->GetColumnWidth(i), l->GetTextExtent(metin).GetWidth() + 8) << baslik;
            toplam += l->GetColumnWidth(i);
        }
        // The columns together fill at least the client width, so no gap is left on the right.
        EXPECT_GE(toplam, l->GetClientSize().GetWidth());
        // Only here do all requested widths fit, so the first two keep exactly 50 and 200 and the
        // last fills the rest exactly.
        if (std::string(d.ad) == "room enough") {
            EXPECT_EQ(l->GetColumnWidth(0), 50);
            EXPECT_EQ(l->GetColumnWidth(1), 200);
            EXPECT_EQ(toplam, l->GetClientSize().GetWidth());
        }
    }
}

}  // namespace
}  // namespace zozere
