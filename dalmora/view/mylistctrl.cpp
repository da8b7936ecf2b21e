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

namespace {

// Takes up to `fazla` pixels from the columns above their floors, each in
// proportion to what it has above its floor; returns what was taken.
int daralt(std::vector<int>& w, const std::vector<int>& taban, int fazla)
{
    int verebilir = 0;
    for (std::size_t i = 0; i < w.size(); ++i)
        verebilir += std::max(0, w[i] - taban[i]);
    if (fazla <= 0 || verebilir <= 0)
        return 0;
    const int alinacak = std::min(fazla, verebilir);
    int alinan = 0;
    for (std::size_t i = 0; i < w.size(); ++i) {
        const int pay = std::max(0, w[i] - taban[i]);
        const int d = static_cast<int>(static_cast<long long>(pay) * alinacak / verebilir);
        w[i] -= d;
        alinan += d;
    }
    for (std::size_t i = 0; i < w.size() && alinan < alinacak; ++i)
        if (w[i] > taban[i]) {
            --w[i];
            ++alinan;
        }
    return alinan;
}

}  // namespace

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
    const std::size_t son = static_cast<std::size_t>(n - 1);
    std::vector<int> w(son), icerikTaban(son), baslikTaban(enAz_.begin(), enAz_.begin() + static_cast<long>(son));
    int toplam = 0;
    for (std::size_t i = 0; i < son; ++i) {
        w[i] = std::max(istenen_[i], enAz_[i]);
        icerikTaban[i] = std::max(enAz_[i], std::min(w[i], icerik_[i]));
        toplam += w[i];
    }
    // Too wide: the columns give way first down to what their rows need, then
    // down to their headings, so that the last column keeps its heading in view.
    int fazla = toplam + std::max(enAz_[son], 20) - GetClientSize().GetWidth();
    const int ilk = daralt(w, icerikTaban, fazla);
    toplam -= ilk;
    toplam -= daralt(w, baslikTaban, fazla - ilk);
    for (std::size_t i = 0; i < son; ++i)
        if (GetColumnWidth(static_cast<int>(i)) != w[i])
            SetColumnWidth(static_cast<int>(i), w[i]);
    SetColumnWidth(n - 1, std::max({GetClientSize().GetWidth() - toplam, enAz_[son], 20}));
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
