// A flat button with a picture and a label that the program draws itself: the
// generic bitmap-and-text button that the toolkit's C++ library lacks. Derived
// buttons place the picture and the text (DoGetLabelSize, DrawLabel).
#pragma once

#include "view/wxcompat.h"

namespace zozere {

class BitmapTextButton : public wxControl {
public:
    // Width of the drawn bezel and the shift of picture and text while pressed.
    static constexpr int BEZEL_WIDTH = 3;
    static constexpr int LABEL_OFFSET = 1;
    // Margin the best size adds on each side of the label size, bezel included.
    static constexpr int MARGIN = BEZEL_WIDTH + 4;

    BitmapTextButton(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxString& label,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                     long style = wxBORDER_NONE, const wxString& name = "BitmapTextButton");

    void SetBitmapLabel(const wxBitmap& b) { bmpLabel_ = b; }
    void SetBitmapDisabled(const wxBitmap& b) { bmpDisabled_ = b; }
    void SetBitmapFocus(const wxBitmap& b) { bmpFocus_ = b; }
    void SetBitmapSelected(const wxBitmap& b) { bmpSelected_ = b; }
    const wxBitmap& GetBitmapLabel() const { return bmpLabel_; }

    // Resizes the button to its new best size.
    void SetLabel(const wxString& label) override;
    // Marks it left and repaints.
    bool Enable(bool enable = true) override;

    bool isPressed() const { return up_ == false; }
    bool isHovered() const { return hover_; }
    // Fires the button's click, as a release over the pressed button does.
    void click();

    bool AcceptsFocus() const override { return IsEnabled(); }

protected:
    wxSize DoGetBestSize() const override;
    // The space picture and text take: side by side.
    virtual wxSize DoGetLabelSize() const;
    // Draws picture and text in a button of width w and height h; (dx, dy) is
    // the pressed offset.
    virtual void DrawLabel(wxDC& dc, int width, int height, int dx, int dy);
    // The picture for the current state (disabled, focused, pressed, else the label's).
    const wxBitmap& currentBitmap() const;
    wxSize textExtent(wxDC* dc = nullptr) const;

private:
    void DrawBezel(wxDC& dc, int x1, int y1, int x2, int y2);
    void onPaint(wxPaintEvent& e);
    void onLeftDown(wxMouseEvent& e);
    void onLeftUp(wxMouseEvent& e);
    void onMotion(wxMouseEvent& e);
    void onEnter(wxMouseEvent& e);
    void onLeave(wxMouseEvent& e);
    void onKeyDown(wxKeyEvent& e);
    void onFocus(wxFocusEvent& e);
    void onCaptureLost(wxMouseCaptureLostEvent& e);
    bool inside(const wxPoint& p) const;

    wxBitmap bmpLabel_;
    wxBitmap bmpDisabled_;
    wxBitmap bmpFocus_;
    wxBitmap bmpSelected_;
    bool up_ = true;
    bool hover_ = false;
    bool left_ = false;  // left during the current press
};

}  // namespace zozere
