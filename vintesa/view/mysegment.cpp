/*
 * Draws a row of segment-style digit cells from named pictures. segmentCalc turns the value text
 * into picture names, and a digit followed by '.' takes one cell. hesapla loads those pictures
 * through a per-colour cache into hucreler_ whenever the value or colour set changes, and onPaint
 * draws the cells left to right at the middle-bar picture's width. MySizer lays its children out
 * in one row at their minimum widths.
 */
#include "vintesa/view/mysegment.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <stdexcept>

#include <wx/dcbuffer.h>
#include <wx/dcgraph.h>

#include "view/image/image.h"

namespace zozere {
namespace {

// Green picture name of a key; empty when the text is no key.
std::string yesilAd(std::string_view key)
{
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // Two characters name a picture only when they are a digit and a '.'; for example, "3." gives
    // "segment_3_y_n".
    if (key.size() == 2)
        return digit(key[0]) && key[1] == '.' ? std::string("segment_") + key[0] + "_y_n" : std::string();
    if (key.size() != 1)
        return {};
    switch (key[0]) {
    case '-': return "segment_orta_y";
    case ' ': return "segment_bos";
    case 'S': return "segment_solust_y";
    case 'U': return "segment_ust_y";
    case 'G': return "segment_sagust_y";
    case 'T': return "segment_solalt_y";
    case 'Y': return "segment_alt_y";
    case 'V': return "segment_sagalt_y";
    default: break;
    }
    // A single digit such as '7' gives "segment_7_y"; any other unlisted character gives an empty
    // name.
    return digit(key[0]) ? std::string("segment_") + key[0] + "_y" : std::string();
}

std::string takimda(std::string ad, std::string_view takim)
{
    // The red set swaps the first "_y" for "_k", so "segment_3_y_n" becomes "segment_3_k_n"; every
    // other set keeps the green name.
    if (takim == MySegment::KIRMIZI) {
        auto p = ad.find("_y");
        if (p != std::string::npos)
            ad.replace(p, 2, "_k");
    }
    return ad;
}

}  // namespace

std::vector<std::string> MySegment::segmentCalc(std::string_view value, std::string_view takim, int segmentSay)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    // Stops at segmentSay cells or at the end of the text, so extra text is dropped and short text
    // gives fewer cells.
    while (static_cast<int>(out.size()) < segmentSay && i < value.size()) {
        std::string ad;
        // The two-character key is tried first so that "3." fills one cell rather than "3" and
        // then a '.'.
        if (i + 1 < value.size() && !(ad = yesilAd(value.substr(i, 2))).empty()) {
            i += 2;
        } else if (!(ad = yesilAd(value.substr(i, 1))).empty()) {
            i += 1;
        } else {
            // An unknown character uses up one cell as a middle bar. For example, "1.2x" with 4
            // cells gives segment_1_y_n, segment_2_y and segment_orta_y.
            ad = "segment_orta_y";
        }
        out.push_back(takimda(ad, takim));
    }
    return out;
}

MySegment::MySegment(wxWindow* parent, wxWindowID id, int segmentSay, const wxString& name)
    : segmentSay_(segmentSay)
{
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE,
           wxDefaultValidator, name);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // If the middle-bar picture does not load, the cell size keeps its initial value.
    if (const wxBitmap* orta = resim("segment_orta_y")) {
        hucreGenisligi_ = orta->GetWidth();
        hucreYuksekligi_ = orta->GetHeight();
    }
    hesapla();
    SetInitialSize(DoGetBestSize());
    Bind(wxEVT_PAINT, &MySegment::onPaint, this);
}

const wxBitmap* MySegment::resim(const std::string& ad)
{
    // The cache is chosen by whether the name contains "_k".
    auto& harita = ad.find("_k") != std::string::npos ? kirmiziResimler_ : yesilResimler_;
    auto it = harita.find(ad);
    if (it == harita.end()) {
        wxBitmap b;
        try {
            // An out_of_range from image::bitmap is treated as a missing picture. The invalid
            // bitmap is cached so the name is not looked up again, and resim returns null for it.
            b = image::bitmap(ad);
        } catch (const std::out_of_range&) {
        }
        it = harita.emplace(ad, b).first;
    }
    return it->second.IsOk() ? &it->second : nullptr;
}

void MySegment::hesapla()
{
    hucreler_.clear();
    for (const std::string& ad : segmentCalc(value_, takim_, segmentSay_)) {
        const wxBitmap* b = resim(ad);
        // Stops at the first missing picture, so the cells that are drawn stay contiguous from the
        // left.
        if (!b)
            break;
        hucreler_.push_back(*b);
    }
}

void MySegment::setValue(const std::string& value)
{
    if (value == value_)
        return;
    value_ = value;
    hesapla();
    // No background erase; onPaint clears the background itself.
    Refresh(false);
}

void MySegment::setTakim(const std::string& takim)
{
    if (takim == takim_)
        return;
    takim_ = takim;
    hesapla();
    Refresh(false);
}

// The best width is segmentSay cells; for example, 6 cells of 20 px give 120.
wxSize MySegment::DoGetBestSize() const { return {hucreGenisligi_ * segmentSay_, hucreYuksekligi_}; }

void MySegment::onPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    // With an empty value nothing is painted, not even the background.
    if (size.x <= 0 || size.y <= 0 || value_.empty())
        return;
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    wxGCDC gdc(dc);
    int x = 0;
    for (const wxBitmap& b : hucreler_) {
        gdc.DrawBitmap(b, x, 0, true);
        // Each cell advances by the fixed cell width, whatever its own bitmap's width.
        x += hucreGenisligi_;
    }
}

wxSize MySizer::CalcMin()
{
    int w = 0, h = 0;
    for (wxSizerItem* item : GetChildren()) {
        // Hidden items are skipped unless they reserve their space.
        if (!item->IsShown() && !(item->GetFlag() & wxRESERVE_SPACE_EVEN_IF_HIDDEN))
            continue;
        wxSize m = item->CalcMin();  // border included
        w += m.x;
        h = std::max(h, m.y);
    }
    return {w, h};
}

void MySizer::RepositionChildren(const wxSize& minSize)
{
    int x = GetPosition().x;
    const int y = GetPosition().y;
    for (wxSizerItem* item : GetChildren()) {
        if (!item->IsShown() && !(item->GetFlag() & wxRESERVE_SPACE_EVEN_IF_HIDDEN))
            continue;
        wxSize m = item->GetMinSizeWithBorder();
        // Each child gets its own minimum width and the row's minimum height; any extra width the
        // sizer is given stays unused on the right.
        item->SetDimension(wxPoint(x, y), wxSize(m.x, minSize.y));
        x += m.x;
    }
}

}  // namespace zozere
