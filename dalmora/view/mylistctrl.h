// Report-style list whose last column always takes the rest of the width.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <wx/listctrl.h>

#include "view/wxcompat.h"

namespace zozere {

class MyListCtrl : public wxListCtrl {
public:
    MyListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = wxLC_REPORT);

    // Appends a column `genislik` pixels wide (the last column takes the rest).
    void sutunEkle(const wxString& baslik, int format = wxLIST_FORMAT_LEFT, int genislik = -1);
    // Every column as wide as asked, and at least as wide as its heading and
    // its widest row, so that no text is cut; the last column stretches to
    // the rest. A list wider than the control scrolls sideways.
    void sonSutunuYay();
    // Appends a row of texts (UTF-8), one per column.
    void satirEkle(const std::vector<std::string>& metinler);
    // The first selected row, none without a selection.
    std::optional<int> ilkSecili() const;

private:
    void onSize(wxSizeEvent& e);

    std::vector<int> istenen_;  // the width asked for each column
    std::vector<int> enAz_;     // the width its heading needs
    std::vector<int> icerik_;   // the width its widest row has needed
};

}  // namespace zozere
