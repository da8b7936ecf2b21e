// The operator window's flat buttons: picture left of the label (MyBitmapButton),
// above it (MyBitmapButton2) or right of it (MyBitmapButton3).
#pragma once

#include "view/bitmaptextbutton.h"

namespace zozere {

// Bitmap on the left, with the text centred in the remaining width.
class MyBitmapButton : public BitmapTextButton {
public:
    MyBitmapButton(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxString& label,
                   const wxString& name = "MyBitmapButton")
        : BitmapTextButton(parent, id, bitmap, label, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, name)
    {
        // The overrides are in effect in this constructor body, so dropping any cached best size
        // and setting the initial size again sizes the button by this class's DoGetLabelSize.
        InvalidateBestSize();
        SetInitialSize();
    }

protected:
    wxSize DoGetLabelSize() const override;
    void DrawLabel(wxDC& dc, int width, int height, int dx, int dy) override;
};

// Bitmap centred above the text.
class MyBitmapButton2 : public BitmapTextButton {
public:
    MyBitmapButton2(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxString& label,
                    const wxString& name = "MyBitmapButton2")
        : BitmapTextButton(parent, id, bitmap, label, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, name)
    {
        InvalidateBestSize();
        SetInitialSize();
    }

protected:
    wxSize DoGetLabelSize() const override;
    void DrawLabel(wxDC& dc, int width, int height, int dx, int dy) override;
};

// Text on the left, with the bitmap just after it.
class MyBitmapButton3 : public BitmapTextButton {
public:
    MyBitmapButton3(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxString& label,
                    const wxString& name = "MyBitmapButton3")
        : BitmapTextButton(parent, id, bitmap, label, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, name)
    {
        InvalidateBestSize();
        SetInitialSize();
    }

protected:
    wxSize DoGetLabelSize() const override;
    void DrawLabel(wxDC& dc, int width, int height, int dx, int dy) override;
};

}  // namespace zozere
