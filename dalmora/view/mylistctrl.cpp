#include "dalmora/view/mylistctrl.h"

#include <algorithm>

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

void MyListCtrl::sutunEkle(const wxString& baslik, int format, int genislik)
{
    // The heading's text plus the room the header button draws around it.
    const int enAz = GetTextExtent(baslik).GetWidth() + 16;
    const int sutun = GetColumnCount();
    InsertColumn(sutun, baslik, format, std::max(genislik, enAz));
    istenen_.resize(static_cast<std::size_t>(sutun), 0);
    enAz_.resize(static_cast<std::size_t>(sutun), 0);
    istenen_.push_back(std::max(genislik, 0));
    enAz_.push_back(enAz);
    sonSutunuYay();
}

void MyListCtrl::sonSutunuYay()
{
    const int n = GetColumnCount();
    if (n == 0)
        return;
    // Columns inserted by InsertColumn itself keep the width they were given.
    for (int i = static_cast<int>(istenen_.size()); i < n; ++i) {
        istenen_.push_back(GetColumnWidth(i));
        enAz_.push_back(0);
    }
    icerik_.resize(static_cast<std::size_t>(n), 0);
    // No column is squeezed below its width, its heading or its widest row;
    // a list wider than its window scrolls sideways.
    const std::size_t son = static_cast<std::size_t>(n - 1);
    int toplam = 0;
    for (std::size_t i = 0; i < son; ++i) {
        const int w = std::max({istenen_[i], enAz_[i], icerik_[i]});
        if (GetColumnWidth(static_cast<int>(i)) != w)
            SetColumnWidth(static_cast<int>(i), w);
        toplam += w;
    }
    const int sonGenislik = std::max({GetClientSize().GetWidth() - toplam, enAz_[son], icerik_[son], 20});
    if (GetColumnWidth(n - 1) != sonGenislik)
        SetColumnWidth(n - 1, sonGenislik);
}

void MyListCtrl::satirEkle(const std::vector<std::string>& metinler)
{
    const long satir = InsertItem(GetItemCount(), metinler.empty() ? wxString() : wxs(metinler[0]));
    for (std::size_t i = 1; i < metinler.size() && static_cast<int>(i) < GetColumnCount(); ++i)
        SetItem(satir, static_cast<int>(i), wxs(metinler[i]));
    // What the rows need is what the columns keep first when they must give way.
    bool genisledi = false;
    icerik_.resize(static_cast<std::size_t>(GetColumnCount()), 0);
    for (std::size_t i = 0; i < metinler.size() && i < icerik_.size(); ++i) {
        const int g = GetTextExtent(wxs(metinler[i])).GetWidth() + 12;
        if (g > icerik_[i]) {
            icerik_[i] = g;
            genisledi = true;
        }
    }
    if (genisledi)
        sonSutunuYay();
}

std::optional<int> MyListCtrl::ilkSecili() const
{
    const long i = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (i < 0)
        return std::nullopt;
    return static_cast<int>(i);
}

}  // namespace zozere
