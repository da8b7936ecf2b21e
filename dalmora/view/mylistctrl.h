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

    // Stretches the last column to the remaining client width.
    void sonSutunuYay();
    // Appends a row of texts (UTF-8), one per column.
    void satirEkle(const std::vector<std::string>& metinler);
    // The first selected row, none without a selection.
    std::optional<int> ilkSecili() const;

private:
    void onSize(wxSizeEvent& e);
};

}  // namespace zozere
