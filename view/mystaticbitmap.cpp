/*
 * Paints one bitmap at the control's top-left corner through a buffered paint DC, so redraws do
 * not flicker. The constructor and SetBitmap both size the control from DoGetBestSize. That size
 * is the bitmap's own, or zero when the bitmap is invalid. Painting clears to the background
 * colour, then draws through a graphics context when one can be made.
 */
#include "view/mystaticbitmap.h"

#include <memory>

#include <wx/dcbuffer.h>
#include <wx/graphics.h>
#include <wx/statbmp.h>

namespace zozere {

MyStaticBitmap::MyStaticBitmap(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxPoint& pos,
                               const wxSize& size, long style, const wxString& name)
    : bitmap_(bitmap)
{
    // The paint background style is set before Create so that the buffered DC alone paints the
    // whole area and the system does not erase it first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, pos, size, style | wxBORDER_NONE, wxDefaultValidator, name);
    InheritAttributes();
    if (size == wxDefaultSize)
        SetInitialSize(DoGetBestSize());
    else
        SetInitialSize(size);
    Bind(wxEVT_PAINT, &MyStaticBitmap::onPaint, this);
}

void MyStaticBitmap::SetBitmap(const wxBitmap& bitmap)
{
    bitmap_ = bitmap;
    InvalidateBestSize();
    const wxSize best = DoGetBestSize();
    SetMinSize(best);
    // The size is set as well as the minimum, so the control matches the new bitmap even before
    // the parent lays out again.
    SetSize(best);
    Refresh();
}

wxVisualAttributes MyStaticBitmap::GetDefaultAttributes() const
{
    return wxStaticBitmap::GetClassDefaultAttributes();
}

wxSize MyStaticBitmap::DoGetBestSize() const
{
    return bitmap_.IsOk() ? bitmap_.GetSize() : wxSize(0, 0);
}

void MyStaticBitmap::onPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize area = GetClientSize();
    if (!bitmap_.IsOk() || area.x <= 0 || area.y <= 0)
        return;
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    if (gc) {
        gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
        gc->DrawBitmap(bitmap_, 0, 0, bitmap_.GetWidth(), bitmap_.GetHeight());
    } else {
        // Without a graphics context, the plain DC draws with the bitmap's mask so transparent
        // parts keep the background.
        dc.DrawBitmap(bitmap_, 0, 0, true);
    }
}

}  // namespace zozere
