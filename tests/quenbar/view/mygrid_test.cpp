/*
 * Tests MyGrid against a real frame on screen. Its table keeps only row and column counts and gets
 * each cell's text from a callback. Each test gets a fresh frame and grid from SetUp, sets labels
 * with SetTableColons and rows with AppendRows. It can also install the counting callback through
 * sayac, so the test can check whether an action asked for any cell text. Shared cell styles,
 * refused auto-sizing, CSV copying, label-wide columns and a many-part CsvMetni on the clipboard
 * are covered too.
 */
#include "quenbar/view/mygrid.h"

#include <gtest/gtest.h>

#include <memory>

#include <wx/clipbrd.h>
#include <wx/dcclient.h>

namespace zozere {
namespace {

// A frame holding one grid, destroyed with the test.
class MyGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The grid is the frame's child, so frame->Destroy in TearDown disposes of both and the
        // grid is never deleted on its own.
        frame = new wxFrame(nullptr, wxID_ANY, "grid");
        grid = new MyGrid(frame, wxID_ANY, wxDefaultPosition, wxSize(400, 300));
        frame->Show();
    }
    void TearDown() override { frame->Destroy(); }

    // A callback that counts its calls and names its cell.
    void sayac()
    {
        // Each call bumps cagri, so a test compares the count before and after an action. The
        // "i:j" text lets expected values be written out directly, e.g. row 2, column 1 gives
        // "2:1".
        grid->SetTableFunc([this](int i, int j) -> std::optional<std::string> {
            ++cagri;
            return std::to_string(i) + ":" + std::to_string(j);
        });
    }

    wxFrame* frame = nullptr;
    MyGrid* grid = nullptr;
    int cagri = 0;
};

TEST_F(MyGridTest, RowsAndColumnsExistOnlyAsCounts)
{
    grid->SetTableColons({"A", "B", "C"});
    // The hundred thousand rows are only counted; no cell of them is read.
    grid->AppendRows(100000);
    EXPECT_EQ(grid->GetNumberRows(), 100000);
    EXPECT_EQ(grid->GetNumberCols(), 3);
    EXPECT_EQ(grid->GetColLabelValue(1), "B");
    // A column index past the three labels yields an empty label.
    EXPECT_EQ(grid->table()->GetColLabelValue(7), "");
    // Deleting 99990 rows from row 0 leaves 100000 - 99990 = 10.
    grid->DeleteRows(0, 99990);
    EXPECT_EQ(grid->GetNumberRows(), 10);
    grid->SetTableColons({"A"});
    EXPECT_EQ(grid->GetNumberCols(), 1);
    EXPECT_FALSE(grid->table()->IsEmptyCell(0, 0));
    EXPECT_EQ(grid->GetDefaultColSize(), 120);
}

TEST_F(MyGridTest, CellsComeFromTheCallbackUnlessBlanked)
{
    grid->SetTableColons({"A", "B"});
    grid->AppendRows(3);
    MyTable& t = *grid->table();
    EXPECT_EQ(t.GetValue(1, 1, false), "");  // no callback: empty
    sayac();
    EXPECT_EQ(t.GetValue(2, 1, false), "2:1");
    // The write is dropped, so the next read still comes from the callback.
    t.SetValue(2, 1, "x");  // read-only: ignored
    EXPECT_EQ(t.GetValue(2, 1), "2:1");
    // Once blanked, a read with false as the third argument returns "" without calling the
    // callback, while true still fetches the real text.
    grid->setGosterme(true);
    const int once = cagri;
    EXPECT_EQ(t.GetValue(2, 1, false), "");
    EXPECT_EQ(cagri, once);  // painting a blank grid never asks the callback
    EXPECT_EQ(t.GetValue(2, 1, true), "2:1");
}

TEST_F(MyGridTest, EveryCellSharesOneOfSevenReferenceCountedStyles)
{
    grid->setKodAlanSay(0);
    grid->SetTableColons(std::vector<std::string>(12, "x"));
    grid->AppendRows(2);
    MyTable& t = *grid->table();
    // Each GetAttr hands back a counted reference, which is why every pointer taken here is
    // released with DecRef.
    wxGridCellAttr* a = t.GetAttr(0, 0, wxGridCellAttr::Any);
    wxGridCellAttr* b = t.GetAttr(0, 1, wxGridCellAttr::Any);
    wxGridCellAttr* beyaz = t.GetAttr(1, 0, wxGridCellAttr::Any);
    wxGridCellAttr* net = t.GetAttr(0, 3, wxGridCellAttr::Any);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, beyaz);
    EXPECT_EQ(a->GetBackgroundColour(), wxColour(246, 246, 246));
    EXPECT_EQ(beyaz->GetBackgroundColour(), wxColour(255, 255, 255));
    EXPECT_EQ(net->GetBackgroundColour(), wxColour(96, 255, 96));
    int yatay = 0, dikey = 0;
    net->GetAlignment(&yatay, &dikey);
    EXPECT_EQ(yatay, wxALIGN_RIGHT);
    EXPECT_EQ(dikey, wxALIGN_CENTRE);
    EXPECT_EQ(net->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    // a and b are one object, so it receives two DecRefs, matching its two GetAttr calls.
    for (wxGridCellAttr* x : {a, b, beyaz, net})
        x->DecRef();
    // Painting takes and gives back references; the styles outlive it.
    grid->ForceRefresh();
    grid->Update();
    wxGridCellAttr* c = t.GetAttr(0, 0, wxGridCellAttr::Any);
    // Getting the same pointer after a paint shows the paint's own take-and-release left the
    // shared style alive.
    EXPECT_EQ(c, a);
    c->DecRef();
}

TEST_F(MyGridTest, TheGridRefusesToSizeColumnsOrRowsToTheirContents)
{
    // The toolkit sizes a column to every row's text (a double click on a label
    // border) only when nobody handles the request.
    grid->SetTableColons({"A", "B"});
    // With 50000 rows, sizing to content would call the callback many times, so an unchanged cagri
    // shows it never ran.
    grid->AppendRows(50000);
    sayac();
    const int once = cagri;
    for (const auto& tur : {wxEVT_GRID_COL_AUTO_SIZE, wxEVT_GRID_ROW_AUTO_SIZE}) {
        wxGridSizeEvent e(grid->GetId(), tur, grid, 0);
        // True means a handler took the event, so the toolkit's own sizing never started.
        EXPECT_TRUE(grid->ProcessWindowEvent(e));
    }
    EXPECT_EQ(cagri, once);
    EXPECT_EQ(grid->GetColSize(0), 120);
}

TEST_F(MyGridTest, CopyPutsTheCsvOnTheClipboard)
{
    grid->SetTableColons({"Plate", "Say \"n\""});
    grid->AppendRows(2);
    sayac();
    grid->setGosterme(true);  // a blanked grid still copies its real values
    grid->Copy();
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTextDataObject data;
    ASSERT_TRUE(wxTheClipboard->GetData(data));
    wxTheClipboard->Close();
    const wxString text = data.GetText();
    // Every field is quoted, inner quotes are doubled, rows are joined by CRLF with none after the
    // last, and the real values appear although the grid is blanked.
    EXPECT_EQ(utf8(text), "\"Plate\",\"Say \"\"n\"\"\"\r\n\"0:0\",\"0:1\"\r\n\"1:0\",\"1:1\"");
}

TEST_F(MyGridTest, AColumnIsAtLeastAsWideAsItsLabel)
{
    const std::string uzun = "A label much wider than one hundred and twenty pixels";
    grid->SetTableColons({"A", uzun, "2. Record Number"});
    wxClientDC dc(grid->GetGridColLabelWindow());
    dc.SetFont(grid->GetLabelFont());
    EXPECT_EQ(grid->GetColSize(0), 120);
    for (int j : {1, 2}) {
        const wxString etiket = grid->GetColLabelValue(j);
        // Each wide label's column is at least its text width plus 8 pixels, while the short "A"
        // keeps the default 120.
        EXPECT_GE(grid->GetColSize(j), dc.GetTextExtent(etiket).GetWidth() + 8) << etiket;
    }
    EXPECT_GT(grid->GetColSize(1), 120);
}

TEST_F(MyGridTest, ATextInPartsReachesTheClipboardWhole)
{
    quenbar::CsvMetni m;
    std::string beklenen;
    for (int i = 0; i < 40000; ++i) {
        const std::string alan = "satır \"" + std::to_string(i) + "\" ÇĞİ";
        m.ekle(i ? "\r\n" : "");
        m.alan(alan);
        // The expected text is built from csvAlan with the same separators, so the clipboard must
        // hold all parts joined in order.
        beklenen += (i ? "\r\n" : "") + quenbar::csvAlan(alan);
    }
    ASSERT_GT(m.parcalar().size(), 1u);
    panoyaKoy(std::move(m));
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTextDataObject data;
    ASSERT_TRUE(wxTheClipboard->GetData(data));
    wxTheClipboard->Close();
    EXPECT_EQ(utf8(data.GetText()), beklenen);
}

}  // namespace
}  // namespace zozere
