#include "dalmora/view/mylistctrl.h"

namespace zozere {

MyListCtrl::MyListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxListCtrl(parent, id, pos, size, style)
{
    Bind(wxEVT_SIZE, &MyListCtrl::onSize, this);
}

void MyListCtrl::onSize(wxSizeEvent& e)
{
    e.Skip();
    sonSutunuYay();
}

void MyListCtrl::sonSutunuYay()
{
    const int n = GetColumnCount();
    if (n == 0)
        return;
    int diger = 0;
    for (int i = 0; i < n - 1; ++i)
        diger += GetColumnWidth(i);
    const int genislik = GetClientSize().GetWidth() - diger;
    SetColumnWidth(n - 1, std::max(genislik, 20));
}

void MyListCtrl::satirEkle(const std::vector<std::string>& metinler)
{
    const long satir = InsertItem(GetItemCount(), metinler.empty() ? wxString() : wxs(metinler[0]));
    for (std::size_t i = 1; i < metinler.size() && static_cast<int>(i) < GetColumnCount(); ++i)
        SetItem(satir, static_cast<int>(i), wxs(metinler[i]));
}

std::optional<int> MyListCtrl::ilkSecili() const
{
    const long i = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (i < 0)
        return std::nullopt;
    return static_cast<int>(i);
}

}  // namespace zozere
