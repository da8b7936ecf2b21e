/*
 * Measures and draws the labels of three borderless button kinds, each overriding the base's
 * DoGetLabelSize and DrawLabel. DrawLabel draws the current bitmap and the label with mnemonic
 * codes stripped, and dx, dy shift the whole label. The kinds differ only in where the bitmap sits
 * against the text and how much padding the size adds.
 */
#include "vintesa/view/mybitmapbutton.h"

#include <algorithm>

namespace zozere {
namespace {

wxString text(const wxControl& c) { return wxStripMenuCodes(c.GetLabel()); }

}  // namespace

wxSize MyBitmapButton::DoGetLabelSize() const
{
    wxSize s = BitmapTextButton::DoGetLabelSize();
    // Four extra pixels of width beyond the base measure.
    return {s.x + 4, s.y};
}

void MyBitmapButton::DrawLabel(wxDC& dc, int width, int height, int dx, int dy)
{
    const wxBitmap& bmp = currentBitmap();
    int bw = 0;
    if (bmp.IsOk()) {
        bw = bmp.GetWidth();
        // The bitmap sits 4 px past the bezel at the left, centred vertically.
        dc.DrawBitmap(bmp, BEZEL_WIDTH + 4 + dx, (height - bmp.GetHeight()) / 2 + dy, true);
    }
    const int left = BEZEL_WIDTH + 4 + bw;
    wxSize t = textExtent(&dc);
    // The text is centred in the width right of the bitmap. For example, with left 30, width 120
    // and text 40, it starts at 30 + (120 − 30 − 40) / 2 = 55.
    dc.DrawText(text(*this), left + (width - left - t.x) / 2 + dx, (height - t.y) / 2 + dy);
}

wxSize MyBitmapButton2::DoGetLabelSize() const
{
    wxSize t = textExtent();
    const wxBitmap& bmp = GetBitmapLabel();
    if (!bmp.IsOk())
        return {t.x, t.y + 4};
    // Width is the wider of the text and the bitmap plus 2; height stacks text, bitmap, a 2 px gap
    // and 4 px of padding.
    return {std::max(t.x, bmp.GetWidth() + 2), t.y + bmp.GetHeight() + 2 + 4};
}

void MyBitmapButton2::DrawLabel(wxDC& dc, int width, int height, int dx, int dy)
{
    const wxBitmap& bmp = currentBitmap();
    int bottom = 0;
    if (bmp.IsOk()) {
        dc.DrawBitmap(bmp, (width - bmp.GetWidth()) / 2 + dx, BEZEL_WIDTH + 4 + dy, true);
        // bottom is the bitmap's lower edge, and the text is centred in the space below it.
        bottom = BEZEL_WIDTH + 4 + bmp.GetHeight();
    }
    wxSize t = textExtent(&dc);
    dc.DrawText(text(*this), (width - t.x) / 2 + dx, bottom + (height - bottom - t.y) / 2 + dy);
}

wxSize MyBitmapButton3::DoGetLabelSize() const
{
    wxSize s = BitmapTextButton::DoGetLabelSize();
    return {s.x + 6, s.y};
}

void MyBitmapButton3::DrawLabel(wxDC& dc, int, int height, int dx, int dy)
{
    wxSize t = textExtent(&dc);
    // The text starts 8 px past the bezel, and the bitmap follows it after a 4 px gap.
    const int x = BEZEL_WIDTH + 8;
    dc.DrawText(text(*this), x + dx, (height - t.y) / 2 + dy);
    const wxBitmap& bmp = currentBitmap();
    if (bmp.IsOk())
        dc.DrawBitmap(bmp, x + t.x + 4 + dx, (height - bmp.GetHeight()) / 2 + dy, true);
}

}  // namespace zozere
