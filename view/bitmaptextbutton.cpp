/*
 * Draws and drives a flat button by hand. The mouse and key handlers only change three flags (up_
 * for the pressed look, hover_, left_) and call Refresh, and onPaint draws everything from those
 * flags and the current bitmap. A press captures the mouse. Motion while captured flips the
 * pressed look as the pointer leaves and comes back. The release fires click only if the button is
 * still shown pressed. Space, Return and keypad Enter fire click directly. Derived buttons can
 * replace the label size and drawing.
 */
#include "view/bitmaptextbutton.h"

#include <algorithm>

#include <wx/dcbuffer.h>

namespace zozere {

BitmapTextButton::BitmapTextButton(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap,
                                   const wxString& label, const wxPoint& pos, const wxSize& size,
                                   long style, const wxString& name)
    : bmpLabel_(bitmap)
{
    // The label is centred on the whole client area, so any resize must repaint all of it;
    // wxAutoBufferedPaintDC in onPaint needs the paint background style.
    Create(parent, id, pos, size, style | wxFULL_REPAINT_ON_RESIZE, wxDefaultValidator, name);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The base class's SetLabel is called so the resizing override is skipped; SetInitialSize then
    // uses the best size wherever `size` is left default.
    wxControl::SetLabel(label);
    SetInitialSize(size);
    Bind(wxEVT_PAINT, &BitmapTextButton::onPaint, this);
    Bind(wxEVT_LEFT_DOWN, &BitmapTextButton::onLeftDown, this);
    // A fast second click arrives as a double click instead of a second left-down, so it is
    // handled as a press too.
    Bind(wxEVT_LEFT_DCLICK, &BitmapTextButton::onLeftDown, this);
    Bind(wxEVT_LEFT_UP, &BitmapTextButton::onLeftUp, this);
    Bind(wxEVT_MOTION, &BitmapTextButton::onMotion, this);
    Bind(wxEVT_ENTER_WINDOW, &BitmapTextButton::onEnter, this);
    Bind(wxEVT_LEAVE_WINDOW, &BitmapTextButton::onLeave, this);
    Bind(wxEVT_KEY_DOWN, &BitmapTextButton::onKeyDown, this);
    Bind(wxEVT_SET_FOCUS, &BitmapTextButton::onFocus, this);
    Bind(wxEVT_KILL_FOCUS, &BitmapTextButton::onFocus, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &BitmapTextButton::onCaptureLost, this);
}

void BitmapTextButton::SetLabel(const wxString& label)
{
    wxControl::SetLabel(label);
    // The toolkit's best size is never below the minimum size: the old one goes
    // first, or a shorter label would keep the width of a longer one.
    SetMinSize(wxDefaultSize);
    InvalidateBestSize();
    const wxSize best = GetBestSize();
    SetMinSize(best);
    SetSize(best);
    Refresh();
}

bool BitmapTextButton::Enable(bool enable)
{
    // Disabling during a press or hover would otherwise leave the sunken or lit look; the flags
    // reset whether or not the state changed.
    bool changed = wxControl::Enable(enable);
    hover_ = false;
    up_ = true;
    Refresh();
    return changed;
}

void BitmapTextButton::click()
{
    // The event goes through this window's handlers and then up to its parents like a native
    // button's, and carries this id so EVT_BUTTON bindings on the id match.
    wxCommandEvent event(wxEVT_BUTTON, GetId());
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}

wxSize BitmapTextButton::textExtent(wxDC* dc) const
{
    // The mnemonic '&' is neither measured nor drawn. An empty label measures 0x0, so a
    // picture-only button gets no text height.
    const wxString text = wxStripMenuCodes(GetLabel());
    if (text.empty())
        return {0, 0};
    wxCoord w = 0, h = 0;
    if (dc)
        dc->GetTextExtent(text, &w, &h);
    else
        GetTextExtent(text, &w, &h);
    return {w, h};
}

wxSize BitmapTextButton::DoGetLabelSize() const
{
    wxSize t = textExtent();
    int bw = bmpLabel_.IsOk() ? bmpLabel_.GetWidth() : 0;
    int bh = bmpLabel_.IsOk() ? bmpLabel_.GetHeight() : 0;
    // Example: text 40x15 beside a 16x16 picture gives 56x16.
    return {t.x + bw, std::max(t.y, bh)};
}

wxSize BitmapTextButton::DoGetBestSize() const
{
    wxSize s = DoGetLabelSize();
    // With MARGIN 7 on each side, a 56x16 label gives a best size of 70x30.
    return {s.x + 2 * MARGIN, s.y + 2 * MARGIN};
}

const wxBitmap& BitmapTextButton::currentBitmap() const
{
    // The order sets priority: disabled, then pressed, then focused. A state whose bitmap is unset
    // falls through to the next, ending at the label bitmap.
    if (!IsEnabled() && bmpDisabled_.IsOk())
        return bmpDisabled_;
    if (!up_ && bmpSelected_.IsOk())
        return bmpSelected_;
    if (HasFocus() && bmpFocus_.IsOk())
        return bmpFocus_;
    return bmpLabel_;
}

void BitmapTextButton::DrawLabel(wxDC& dc, int width, int height, int dx, int dy)
{
    const wxBitmap& bmp = currentBitmap();
    wxSize t = textExtent(&dc);
    int bw = bmp.IsOk() ? bmp.GetWidth() : 0;
    int bh = bmp.IsOk() ? bmp.GetHeight() : 0;
    // Picture and text are centred together as one row. With width 70, picture 16 and text 40, x
    // is 7 and the text starts at 23.
    int x = (width - bw - t.x) / 2 + dx;
    if (bmp.IsOk())
        dc.DrawBitmap(bmp, x, (height - bh) / 2 + dy, true);
    dc.DrawText(wxStripMenuCodes(GetLabel()), x + bw, (height - t.y) / 2 + dy);
}

void BitmapTextButton::DrawBezel(wxDC& dc, int x1, int y1, int x2, int y2)
{
    auto upper = [&](const wxPen& pen, int i) {
        dc.SetPen(pen);
        dc.DrawLine(x1 + i, y1 + i, x1 + i, y2 - i);
        dc.DrawLine(x1 + i, y1 + i, x2 - i, y1 + i);
    };
    auto lower = [&](const wxPen& pen, int i) {
        dc.SetPen(pen);
        // x2 + 1 because DrawLine leaves out its end point, so the bottom line still reaches the
        // corner pixel.
        dc.DrawLine(x1 + i, y2 - i, x2 + 1 - i, y2 - i);
        dc.DrawLine(x2 - i, y1 + i, x2 - i, y2 - i);
    };
    const wxPen& highlight = *wxTRANSPARENT_PEN;
    const wxPen& shadow = *wxWHITE_PEN;
    const wxPen& edge = *wxBLACK_PEN;
    if (up_) {
        upper(highlight, 0);
        upper(edge, 0);
        upper(highlight, 1);
        upper(highlight, 2);
        lower(edge, 0);
        lower(shadow, 1);
        lower(shadow, 2);
    } else {
        upper(edge, 0);
        upper(shadow, 1);
        lower(highlight, 0);
        lower(shadow, 1);
    }
}

void BitmapTextButton::onPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    wxColour bg = GetBackgroundColour();
    // Pressed paints white. Hover lightens each channel by 10, capped at 255, so (240,240,240)
    // becomes (250,250,250). A disabled button never lights up.
    if (!up_)
        bg = *wxWHITE;
    else if (hover_ && IsEnabled())
        bg = wxColour(std::min(bg.Red() + 10, 255), std::min(bg.Green() + 10, 255), std::min(bg.Blue() + 10, 255));
    dc.SetBackground(wxBrush(bg));
    dc.Clear();
    // size - 1 because the bezel takes the last pixel row and column inside the client area.
    DrawBezel(dc, 0, 0, size.x - 1, size.y - 1);
    dc.SetFont(GetFont());
    dc.SetTextForeground(IsEnabled() ? GetForegroundColour()
                                     : wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    // The label shifts LABEL_OFFSET pixels right and down while pressed.
    const int d = up_ ? 0 : LABEL_OFFSET;
    DrawLabel(dc, size.x, size.y, d, d);
}

bool BitmapTextButton::inside(const wxPoint& p) const
{
    const wxSize s = GetClientSize();
    return p.x >= 0 && p.y >= 0 && p.x < s.x && p.y < s.y;
}

void BitmapTextButton::onLeftDown(wxMouseEvent&)
{
    if (!IsEnabled())
        return;
    up_ = false;
    left_ = false;
    // Capture keeps mouse events coming here after the pointer leaves, so the release is seen
    // wherever it happens.
    if (!HasCapture())
        CaptureMouse();
    SetFocus();
    Refresh();
}

void BitmapTextButton::onLeftUp(wxMouseEvent& e)
{
    // Only a release that ends a press made here counts; after a lost capture it does nothing.
    if (!HasCapture())
        return;
    ReleaseMouse();
    // Motion outside the button has already set up_ back to true, so a release there fires
    // nothing.
    const bool pressed = !up_;
    up_ = true;
    // A pointer that left during the press shows no hover yet, even when back inside.
    hover_ = inside(e.GetPosition()) && !left_;
    Refresh();
    if (pressed)
        click();
}

void BitmapTextButton::onMotion(wxMouseEvent& e)
{
    if (HasCapture() && IsEnabled()) {
        bool in = inside(e.GetPosition());
        // in == up_ means the look disagrees with the pointer (inside but raised, or outside but
        // sunken); only then does it flip.
        if (in == up_) {
            up_ = !in;
            if (!in)
                left_ = true;
            Refresh();
        }
        return;
    }
    // Without capture, any motion means the pointer is over the button, so hover is set even when
    // no enter event came first.
    if (!hover_) {
        hover_ = true;
        Refresh();
    }
}

void BitmapTextButton::onEnter(wxMouseEvent&)
{
    hover_ = true;
    Refresh();
}

void BitmapTextButton::onLeave(wxMouseEvent&)
{
    hover_ = false;
    left_ = true;
    Refresh();
}

void BitmapTextButton::onKeyDown(wxKeyEvent& e)
{
    const int k = e.GetKeyCode();
    // With modifiers held, keys such as Ctrl+Return are skipped on to the parent.
    if (IsEnabled() && !e.HasAnyModifiers() &&
        (k == WXK_SPACE || k == WXK_RETURN || k == WXK_NUMPAD_ENTER)) {
        click();
        return;
    }
    e.Skip();
}

void BitmapTextButton::onFocus(wxFocusEvent& e)
{
    // currentBitmap depends on HasFocus, so a focus change must repaint; Skip lets the toolkit's
    // own focus handling run.
    Refresh();
    e.Skip();
}

void BitmapTextButton::onCaptureLost(wxMouseCaptureLostEvent&)
{
    // Losing the capture to another window ends the press without a click.
    up_ = true;
    hover_ = false;
    Refresh();
}

}  // namespace zozere
