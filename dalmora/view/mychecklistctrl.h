// Report-style list for choosing several rows: a left click toggles one row,
// a double click does nothing. The last column stretches like MyListCtrl's.
#pragma once

#include "dalmora/view/mylistctrl.h"

namespace zozere {

class MyCheckListCtrl : public MyListCtrl {
public:
    MyCheckListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxLC_REPORT);

    // Toggles the selection of one row; the others stay as they are.
    void satirDegistir(long satir);
    std::vector<int> seciliSatirlar() const;

private:
    void onLeftDown(wxMouseEvent& e);
};

}  // namespace zozere
