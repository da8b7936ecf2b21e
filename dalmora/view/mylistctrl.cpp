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
    std::vector<int> w(static_cast<std::size_t>(n - 1));
    int toplam = 0;
    int verebilir = 0;
    for (std::size_t i = 0; i < w.size(); ++i) {
        w[i] = std::max(istenen_[i], enAz_[i]);
        toplam += w[i];
        verebilir += w[i] - enAz_[i];
    }
    const std::size_t son = static_cast<std::size_t>(n - 1);
    const int alan = GetClientSize().GetWidth();
    const int fazla = toplam + std::max(enAz_[son], 20) - alan;
    if (fazla > 0 && verebilir > 0) {
        // Each gives way in proportion to what it has above its heading.
        const int alinacak = std::min(fazla, verebilir);
        int alinan = 0;
        for (std::size_t i = 0; i < w.size(); ++i) {
            const int d = static_cast<int>(static_cast<long long>(w[i] - enAz_[i]) * alinacak / verebilir);
            w[i] -= d;
            alinan += d;
        }
        for (std::size_t i = 0; i < w.size() && alinan < alinacak; ++i)
            if (w[i] > enAz_[i]) {
                --w[i];
                ++alinan;
            }
        toplam -= alinan;
    }
    for (std::size_t i = 0; i < w.size(); ++i)
        if (GetColumnWidth(static_cast<int>(i)) != w[i])
            SetColumnWidth(static_cast<int>(i), w[i]);
    SetColumnWidth(n - 1, std::max({alan - toplam, enAz_[son], 20}));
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
