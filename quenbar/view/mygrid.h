// The report program's read-only grid. Its table stores no cells: it counts
// rows, asks a callback for each painted cell, paints the cells in the colour
// bands of the detail columns, can blank every cell, and copies itself as CSV.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <tuple>
#include <string>
#include <vector>

#include <wx/grid.h>

#include "quenbar/presenter/tablo.h"
#include "view/wxcompat.h"

namespace zozere {

class MyGrid;

class MyTable : public wxGridTableBase {
public:
    explicit MyTable(MyGrid* grid);
    ~MyTable() override;

    // Toolkit side.
    int GetNumberRows() override { return numrows_; }
    int GetNumberCols() override { return static_cast<int>(cols_.size()); }
    bool IsEmptyCell(int, int) override { return false; }
    wxString GetValue(int row, int col) override { return wxs(GetValue(row, col, false)); }
    // With `goster` the callback is asked also while the grid is blanked.
    std::string GetValue(int row, int col, bool goster);
    void SetValue(int, int, const wxString&) override {}
    wxString GetColLabelValue(int col) override;
    wxGridCellAttr* GetAttr(int row, int col, wxGridCellAttr::wxAttrKind kind) override;

    // Program side.
    bool DeleteRows(size_t pos = 0, size_t n = 1) override;
    bool AppendRows(size_t n = 1) override;
    void SetFunc(quenbar::HucreFunc func) { func_ = std::move(func); }
    void SetColons(std::vector<std::string> cols) { cols_ = std::move(cols); }
    const std::vector<std::string>& colons() const { return cols_; }
    void ResetView(wxGrid* grid);
    void UpdateValues(wxGrid* grid);
    // The CSV text; a cell that could not be read is empty.
    std::string CsvText();
    void Copy();

    bool bekleyen = false;
    int kodAlanSay = 0;
    bool gosterme = false;

    // For the trace: each painted row and whether its cells showed text when it
    // was last painted; a new paint starts with boyamaBasladi.
    void boyamaBasladi() { ++boyama_; }
    bool satirDolu(int row) const;

private:
    struct Boyanan {
        unsigned boyama;
        bool dolu;
    };
    std::map<int, Boyanan> boyananlar_;
    unsigned boyama_ = 0;

    MyGrid* grid_;
    quenbar::HucreFunc func_;
    int numrows_ = 0;
    int oldNumrows_ = 0;
    std::vector<std::string> cols_;
    std::vector<std::string> oldCols_;
    std::array<wxGridCellAttr*, 7> stiller_{};
};

class MyGrid : public wxGrid {
public:
    // Room beside a column label's text: the label's own margins and its border.
    static constexpr int ETIKET_PAYI = 16;

    MyGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
           const wxSize& size = wxDefaultSize, long style = wxWANTS_CHARS);

    void AppendRows(int n);
    void DeleteRows(int pos, int n);
    void SetTableFunc(quenbar::HucreFunc func) { table_->SetFunc(std::move(func)); }
    void SetTableColons(std::vector<std::string> cols);
    void setBekleyen(bool b) { table_->bekleyen = b; }
    void setKodAlanSay(int n) { table_->kodAlanSay = n; }
    void setGosterme(bool g) { table_->gosterme = g; }
    MyTable* table() const { return table_; }
    void Copy() { table_->Copy(); }

private:
    // The trace's `grid` event: the rows on screen and whether they all show
    // their cells, written after a paint that changed either.
    void izle();

    MyTable* table_;
    bool izBekliyor_ = false;
    std::optional<std::tuple<int, int, int, bool>> sonIz_;
};

// Puts text on the clipboard; nothing when the clipboard does not open.
void panoyaKoy(const std::string& text);
// The same for a text in parts: the clipboard keeps the parts as they are and
// writes them out (UTF-8) when another program asks.
void panoyaKoy(quenbar::CsvMetni metin);

}  // namespace zozere
