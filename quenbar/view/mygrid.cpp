/*
 * Backs the report grid with a table that stores no cell text. Values come from a callback at
 * paint time, and styles come from seven shared read-only attributes chosen per cell. Row and
 * column counts live only in the table's counters. MyGrid's AppendRows, DeleteRows and
 * SetTableColons first change those counters and then call ResetView, which turns the difference
 * between the old and new counts into toolkit notifications. While tracing, each paint bumps a
 * counter, GetValue notes which painted rows showed text, and izle writes an event afterwards.
 * Copying builds CSV through the same callback and puts it on the clipboard.
 */
#include "quenbar/view/mygrid.h"

#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/toplevel.h>

#include <cstring>

#include "presenter/uitrace.h"
#include "view/util.h"

namespace zozere {

namespace {

// Builds one read-only, vertically centred attribute; the caller holds the single reference that
// new gives it.
wxGridCellAttr* stilYap(const wxColour& arka, int yatay, bool kalin)
{
    auto* a = new wxGridCellAttr;
    a->SetBackgroundColour(arka);
    a->SetAlignment(yatay, wxALIGN_CENTRE);
    if (kalin)
        a->SetFont(view::getBoldFont());
    a->SetReadOnly(true);
    return a;
}

}  // namespace

// Makes the seven shared styles once per table, indexed by HucreStili; the bold variants are
// right-aligned and the plain ones centred.
MyTable::MyTable(MyGrid* grid) : grid_(grid)
{
    using quenbar::HucreStili;
    const wxColour turuncu(255, 150, 30), mavi(30, 144, 255);
    stiller_[static_cast<int>(HucreStili::AcikGri)] = stilYap(wxColour(246, 246, 246), wxALIGN_CENTRE, false);
    stiller_[static_cast<int>(HucreStili::Beyaz)] = stilYap(wxColour(255, 255, 255), wxALIGN_CENTRE, false);
    stiller_[static_cast<int>(HucreStili::YesilKalin)] = stilYap(wxColour(96, 255, 96), wxALIGN_RIGHT, true);
    stiller_[static_cast<int>(HucreStili::Turuncu)] = stilYap(turuncu, wxALIGN_CENTRE, false);
    stiller_[static_cast<int>(HucreStili::TuruncuKalin)] = stilYap(turuncu, wxALIGN_RIGHT, true);
    stiller_[static_cast<int>(HucreStili::Mavi)] = stilYap(mavi, wxALIGN_CENTRE, false);
    stiller_[static_cast<int>(HucreStili::MaviKalin)] = stilYap(mavi, wxALIGN_RIGHT, true);
}

// Drops the reference each style got at creation; the grid releases the ones it received from
// GetAttr, so a style lives until the last of them is gone.
MyTable::~MyTable()
{
    for (wxGridCellAttr* a : stiller_)
        a->DecRef();
}

// While gosterme is set, only a call with goster reaches the callback, so the grid paints blanks;
// a nullopt from the callback also becomes empty text.
std::string MyTable::GetValue(int row, int col, bool goster)
{
    std::string s;
    if ((!gosterme || goster) && func_)
        s = func_(row, col).value_or(std::string());
    // Only the grid's own reads are traced. The first read of a row in a new paint resets its
    // entry, and any cell with text marks it filled; e.g. with boyama_ at 5, a row stamped 4
    // restarts as {5, false}.
    if (!goster && uitrace::enabled()) {
        Boyanan& b = boyananlar_[row];
        if (b.boyama != boyama_)
            b = {boyama_, false};
        b.dolu = b.dolu || !s.empty();
    }
    return s;
}

// A row never read while tracing counts as not filled.
bool MyTable::satirDolu(int row) const
{
    auto it = boyananlar_.find(row);
    return it != boyananlar_.end() && it->second.dolu;
}

// A column outside the current labels gets an empty label instead of an out-of-range read.
wxString MyTable::GetColLabelValue(int col)
{
    if (col < 0 || static_cast<std::size_t>(col) >= cols_.size())
        return wxEmptyString;
    return wxs(cols_[static_cast<std::size_t>(col)]);
}

wxGridCellAttr* MyTable::GetAttr(int row, int col, wxGridCellAttr::wxAttrKind)
{
    // Every cell shares one of the seven styles; the grid releases the reference it gets.
    wxGridCellAttr* a = stiller_[static_cast<int>(quenbar::hucreStili(row, col, kodAlanSay, bekleyen))];
    // This extra reference is the one the grid releases; without it, that release would free a
    // style every cell still shares.
    a->IncRef();
    return a;
}

// Only the count changes and pos is ignored, because no cells are stored. The removal is clamped,
// so deleting 5 rows of 3 leaves 0, not -2.
bool MyTable::DeleteRows(size_t, size_t n)
{
    numrows_ -= static_cast<int>(std::min<size_t>(n, static_cast<size_t>(numrows_)));
    return true;
}

bool MyTable::AppendRows(size_t n)
{
    numrows_ += static_cast<int>(n);
    return true;
}

// Sends only the notifications that tabloBildirimleri derives from the last reset's counts and the
// current ones, inside one batch. Appended rows or columns also make the grid re-read its values.
void MyTable::ResetView(wxGrid* grid)
{
    grid->BeginBatch();
    for (const quenbar::TabloBildirimi& b :
         quenbar::tabloBildirimleri(oldNumrows_, numrows_, static_cast<int>(oldCols_.size()),
                                    static_cast<int>(cols_.size()))) {
        using B = quenbar::TabloBildirimi;
        switch (b.tur) {
        case B::SatirSilindi: {
            wxGridTableMessage m(this, wxGRIDTABLE_NOTIFY_ROWS_DELETED, b.konum, b.sayi);
            grid->ProcessTableMessage(m);
            break;
        }
        case B::SatirEklendi: {
            wxGridTableMessage m(this, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, b.sayi);
            grid->ProcessTableMessage(m);
            UpdateValues(grid);
            break;
        }
        case B::KolonSilindi: {
            wxGridTableMessage m(this, wxGRIDTABLE_NOTIFY_COLS_DELETED, b.konum, b.sayi);
            grid->ProcessTableMessage(m);
            break;
        }
        case B::KolonEklendi: {
            wxGridTableMessage m(this, wxGRIDTABLE_NOTIFY_COLS_APPENDED, b.sayi);
            grid->ProcessTableMessage(m);
            UpdateValues(grid);
            break;
        }
        }
    }
    grid->EndBatch();
    // Trace entries are keyed by row number, so they are dropped once the row count changes and
    // those numbers may mean other rows.
    if (numrows_ != oldNumrows_)
        boyananlar_.clear();
    // The current counts become the baseline for the next reset; without this step the same
    // notifications would be sent again.
    oldNumrows_ = numrows_;
    oldCols_ = cols_;
    grid->AdjustScrollbars();
    grid->ForceRefresh();
}

void MyTable::UpdateValues(wxGrid* grid)
{
    wxGridTableMessage m(this, wxGRIDTABLE_REQUEST_VIEW_GET_VALUES);
    grid->ProcessTableMessage(m);
}

// Calls func_ directly, so a copy ignores gosterme blanking. With no callback every cell is empty,
// and a nullopt is passed on for csvYap to handle.
std::string MyTable::CsvText()
{
    return quenbar::csvYap(cols_, numrows_, [this](int i, int j) -> std::optional<std::string> {
        if (!func_)
            return std::string();
        return func_(i, j);
    });
}

// CsvText gives a std::string, so this takes the plain-text clipboard overload, which flushes.
void MyTable::Copy()
{
    panoyaKoy(CsvText());
}

// The grid owns the table (SetTable's true) and selects whole rows; editing is off because
// SetValue discards anything typed.
MyGrid::MyGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxGrid(parent, id, pos, size, style)
{
    table_ = new MyTable(this);
    SetTable(table_, true, wxGridSelectRows);
    SetDefaultColSize(120);
    EnableEditing(false);
    // Sizing a column to its contents would read every row of the report.
    Bind(wxEVT_GRID_COL_AUTO_SIZE, [](wxGridSizeEvent&) {});
    Bind(wxEVT_GRID_ROW_AUTO_SIZE, [](wxGridSizeEvent&) {});
    // What a paint showed goes to the trace once the paint is over.
    GetGridWindow()->Bind(wxEVT_PAINT, [this](wxPaintEvent& e) {
        e.Skip();
        if (!uitrace::enabled())
            return;
        // Runs before the skipped default paint does its GetValue calls, so the rows read in this
        // paint get the new stamp.
        table_->boyamaBasladi();
        // Several paints before the queued call runs lead to a single izle.
        if (!izBekliyor_) {
            izBekliyor_ = true;
            CallAfter([this] {
                izBekliyor_ = false;
                izle();
            });
        }
    });
    // Rows chosen from the keyboard: Ctrl-A all of them, Shift-Space the cursor's row.
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        // Any other key, or these keys with other modifiers, goes on to the grid's own handling.
        if (e.GetModifiers() == wxMOD_CONTROL && e.GetKeyCode() == 'A')
            SelectAll();
        else if (e.GetModifiers() == wxMOD_SHIFT && e.GetKeyCode() == WXK_SPACE && GetGridCursorRow() >= 0)
            SelectRow(GetGridCursorRow(), true);
        else
            e.Skip();
    });
}

// With no rows it reports first and last as -1 and filled as false.
void MyGrid::izle()
{
    const int satirlar = GetNumberRows();
    int ilk = -1, son = -1;
    bool dolu = false;
    if (satirlar > 0) {
        const int ust = CalcUnscrolledPosition(wxPoint(0, 0)).y;
        ilk = YToRow(ust, true);
        son = YToRow(ust + std::max(GetGridWindow()->GetClientSize().y - 1, 0), true);
        dolu = true;
        // Stops at the first row not filled in the latest paints; one blank row makes the whole
        // visible range unfilled.
        for (int i = ilk; i <= son && dolu; ++i)
            dolu = table_->satirDolu(i);
    }
    const auto iz = std::make_tuple(satirlar, ilk, son, dolu);
    // An event identical to the last one is not written, so repaints that change nothing stay out
    // of the trace.
    if (sonIz_ == iz)
        return;
    sonIz_ = iz;
    // The title is empty when the top-level parent is not a wxTopLevelWindow.
    auto* pencere = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(this));
    uitrace::write("grid", {{"window", pencere ? utf8(pencere->GetTitle()) : std::string()},
                            {"rows", satirlar},
                            {"first", ilk},
                            {"last", son},
                            {"filled", dolu}});
}

// The counter changes first, then ResetView notifies the grid of the difference.
void MyGrid::AppendRows(int n)
{
    table_->AppendRows(static_cast<size_t>(n));
    table_->ResetView(this);
}

void MyGrid::DeleteRows(int pos, int n)
{
    table_->DeleteRows(static_cast<size_t>(pos), static_cast<size_t>(n));
    table_->ResetView(this);
}

void MyGrid::SetTableColons(std::vector<std::string> cols)
{
    table_->SetColons(std::move(cols));
    table_->ResetView(this);
    // A column is at least as wide as its label.
    wxClientDC dc(GetGridColLabelWindow());
    dc.SetFont(GetLabelFont());
    const std::vector<std::string>& etiketler = table_->colons();
    for (std::size_t j = 0; j < etiketler.size(); ++j) {
        // Each column is as wide as its label text plus ETIKET_PAYI, but never narrower than the
        // default; e.g. a 150 px label gives 166, and a 40 px label keeps 120.
        const int genislik = dc.GetTextExtent(wxs(etiketler[j])).GetWidth() + ETIKET_PAYI;
        SetColSize(static_cast<int>(j), std::max(GetDefaultColSize(), genislik));
    }
}

namespace {

// UTF-8 text served from its parts, without a copy in the toolkit's own string.
class CsvVerisi : public wxDataObjectSimple {
public:
    // Holds the text by value for as long as the clipboard keeps this object.
    explicit CsvVerisi(quenbar::CsvMetni metin) : wxDataObjectSimple(wxDataFormat(wxDF_UNICODETEXT)), metin_(std::move(metin))
    {
    }
    size_t GetDataSize() const override { return metin_.size(); }
    // Writes the parts back to back into buf, which the toolkit sizes from GetDataSize.
    bool GetDataHere(void* buf) const override
    {
        char* p = static_cast<char*>(buf);
        for (const std::string& parca : metin_.parcalar()) {
            std::memcpy(p, parca.data(), parca.size());
            p += parca.size();
        }
        return true;
    }
    // Incoming data is refused; this object only supplies text.
    bool SetData(size_t, const void*) override { return false; }

private:
    quenbar::CsvMetni metin_;
};

}  // namespace

// Unlike the string overload there is no Flush, so the text stays in the CsvVerisi and is only
// written out when it is requested.
void panoyaKoy(quenbar::CsvMetni metin)
{
    // If the clipboard fails to open, the text is dropped without notice.
    if (!wxTheClipboard->Open())
        return;
    wxTheClipboard->Clear();
    wxTheClipboard->SetData(new CsvVerisi(std::move(metin)));
    wxTheClipboard->Close();
}

void panoyaKoy(const std::string& text)
{
    if (!wxTheClipboard->Open())
        return;
    wxTheClipboard->Clear();
    wxTheClipboard->SetData(new wxTextDataObject(wxs(text)));
    // Flush keeps the text on the clipboard after this program exits.
    wxTheClipboard->Flush();
    wxTheClipboard->Close();
}

}  // namespace zozere
