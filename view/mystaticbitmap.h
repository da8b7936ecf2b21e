// Flicker-free picture control that draws its bitmap with transparency.
#pragma once

#include "view/wxcompat.h"

namespace zozere {

// A picture control painted by itself that takes its colours from its parent and the default look
// of a static bitmap.
class MyStaticBitmap : public wxControl {
public:
    MyStaticBitmap(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap = wxNullBitmap,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = wxBORDER_NONE, const wxString& name = "MyStaticBitmap");

    // Replaces the bitmap, makes its size both the minimum and the current size, and repaints.
    void SetBitmap(const wxBitmap& bitmap);
    const wxBitmap& GetBitmap() const { return bitmap_; }

    // It never takes the keyboard focus, so Tab passes over it.
    bool AcceptsFocus() const override { return false; }
    bool ShouldInheritColours() const override { return true; }
    wxVisualAttributes GetDefaultAttributes() const override;

protected:
    wxSize DoGetBestSize() const override;

private:
    void onPaint(wxPaintEvent& event);

    wxBitmap bitmap_;
};

}  // namespace zozere
