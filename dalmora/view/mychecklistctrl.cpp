#include "dalmora/view/mychecklistctrl.h"

namespace zozere {

MyCheckListCtrl::MyCheckListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                 long style)
    : MyListCtrl(parent, id, pos, size, style)
{
    // The generic list draws its rows in its first child window (the header
    // comes after it), which gets the mouse; a native list gets it itself.
    wxWindow* satirlar = GetChildren().empty() ? this : GetChildren().GetFirst()->GetData();
    satirlar->Bind(wxEVT_LEFT_DOWN, &MyCheckListCtrl::onLeftDown, this);
    satirlar->Bind(wxEVT_LEFT_DCLICK, [](wxMouseEvent&) {});
}

void MyCheckListCtrl::satirDegistir(long satir)
{
    if (satir < 0 || satir >= GetItemCount())
        return;
    const bool secili = GetItemState(satir, wxLIST_STATE_SELECTED) != 0;
    SetItemState(satir, secili ? 0 : wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

std::vector<int> MyCheckListCtrl::seciliSatirlar() const
{
    std::vector<int> v;
    for (long i = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i >= 0;
         i = GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        v.push_back(static_cast<int>(i));
    return v;
}

void MyCheckListCtrl::onLeftDown(wxMouseEvent& e)
{
    // Rows and hits share the rows window's coordinates.
    int flags = 0;
    const long satir = HitTest(e.GetPosition(), flags);
    if (satir < 0 || !(flags & wxLIST_HITTEST_ONITEM)) {
        e.Skip();
        return;
    }
    SetFocus();
    satirDegistir(satir);
}

}  // namespace zozere
