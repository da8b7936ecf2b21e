/*
 * A combo box with type-ahead. items_ holds the whole list, while the toolkit's list holds at most
 * NATIVE_ROWS rows. Typing stores the text in originalValue_, and showPopup filters items_ by it
 * into a MyPopup placed below the field. Arrows and Tab move the highlight, and showValueFromPopup
 * previews the highlighted row in the field without changing originalValue_. Enter or a click
 * confirms it. filling_ keeps setItems' own refill out of the Do* overrides that mirror the
 * toolkit list, and comboBoxEvent_ swallows the single text event that follows a confirm or a
 * native choice.
 */
#include "view/mycombobox.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include <wx/dc.h>
#include <wx/settings.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

#include "model/translation.h"

namespace zozere {

namespace {

// The controls under `w` that Tab stops at, in its order: the children in
// their order, with a window's own controls in its place.
void klavyeDuraklari(wxWindow* w, std::vector<wxWindow*>& out)
{
    // A hidden, disabled or top-level child is skipped along with everything inside it.
    for (wxWindow* c : w->GetChildren()) {
        if (c->IsTopLevel() || !c->IsShown() || !c->IsEnabled())
            continue;
        const std::size_t once = out.size();
        klavyeDuraklari(c, out);
        // A child counts as a stop only when nothing inside it added one. A panel holding two
        // fields adds those two fields, not itself.
        if (out.size() == once && c->CanAcceptFocusFromKeyboard())
            out.push_back(c);
    }
}

std::string squeezeUpper(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '\t')
            out += c;
    // Blanks and tabs are dropped before the language-aware upper-casing, so "a b" and "AB"
    // compare alike.
    return Translation::getInstance().upper(out);
}

constexpr int POPUP_HEIGHT = 80;

}  // namespace

std::vector<std::string> defaultFilterFunc(const std::vector<std::string>& items, const std::string& typed)
{
    const std::string key = squeezeUpper(typed);
    std::vector<std::string> out;
    for (const std::string& item : items)
        if (squeezeUpper(item).starts_with(key))
            out.push_back(item);
    return out;
}

MyPopupList::MyPopupList(wxWindow* parent, const std::vector<std::string>& items)
    : wxVListBox(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0), items_(items),
      rowHeight_(GetCharHeight() + 4)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX));
}

void MyPopupList::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const
{
    // Indexes past items_ draw nothing.
    if (n >= items_.size())
        return;
    dc.SetFont(GetFont());
    dc.SetTextForeground(IsSelected(n) ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT)
                                       : wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOXTEXT));
    const wxString text = wxs(items_[n]);
    // The text is centred vertically. In a 20-pixel row with 14-pixel text it is drawn 3 pixels
    // down.
    dc.DrawText(text, rect.x + 3, rect.y + (rect.height - dc.GetTextExtent(text).y) / 2);
}

wxCoord MyPopupList::OnMeasureItem(size_t) const { return rowHeight_; }

// items_ is declared before list_, so the list gets a reference to a vector that already exists.
// From then on it draws whatever items_ holds.
MyPopup::MyPopup(wxWindow* parent) : wxPopupWindow(parent, wxBORDER_SIMPLE), list_(new MyPopupList(this, items_)) {}

// The rows go before the items they draw.
MyPopup::~MyPopup() { DestroyChildren(); }

void MyPopup::SetSize(const wxSize& size)
{
    wxPopupWindow::SetSize(size);
    // The list fills the client area, inside the border.
    list_->SetSize(GetClientSize());
}

void MyPopup::SetItems(const std::vector<std::string>& items)
{
    items_ = items;
    // items_ must be replaced before the count changes, since rows are drawn from it by index. A
    // new list starts with no highlight.
    list_->SetItemCount(items_.size());
    RemoveSelection();
    list_->ScrollToRow(0);
    list_->Refresh();
}

void MyPopup::Select(std::size_t i)
{
    if (i >= items_.size())
        return;
    selection_ = i;
    list_->SetSelection(static_cast<int>(i));
    list_->Refresh();
}

void MyPopup::RemoveSelection()
{
    selection_.reset();
    list_->SetSelection(wxNOT_FOUND);
    list_->Refresh();
}

std::optional<std::size_t> MyPopup::GetSelection() const
{
    if (items_.empty())
        return std::nullopt;
    return selection_;
}

// The highlight cycles through "none" as a step. With 3 items the order is none, 0, 1, 2, none. At
// "none" the field shows the typed text again.
void MyPopup::SelectNext()
{
    if (items_.empty())
        return;
    if (!selection_)
        Select(0);
    else if (*selection_ + 1 >= items_.size())
        RemoveSelection();
    else
        Select(*selection_ + 1);
}

// Goes the other way round: none, 2, 1, 0, none.
void MyPopup::SelectPrevious()
{
    if (items_.empty())
        return;
    if (!selection_)
        Select(items_.size() - 1);
    else if (*selection_ == 0)
        RemoveSelection();
    else
        Select(*selection_ - 1);
}

std::optional<std::size_t> MyPopup::HitTest(const wxPoint& point) const
{
    const int row = list_->VirtualHitTest(point.y);
    if (row == wxNOT_FOUND || static_cast<std::size_t>(row) >= items_.size())
        return std::nullopt;
    return static_cast<std::size_t>(row);
}

// The base class gets no choices, so that they go through setItems and its NATIVE_ROWS cap.
// wxTE_PROCESS_ENTER keeps Enter in the field.
MyComboBox::MyComboBox(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos, const wxSize& size,
                       const wxArrayString& choices, long style, const wxValidator& validator, const wxString& name)
    : wxComboBox(parent, id, value, pos, size, wxArrayString(), style | wxTE_PROCESS_ENTER, validator, name),
      originalValue_(utf8(value)),
      filterFunc_([](const std::vector<std::string>& items, const std::string& typed, const util::FilterFunc& def) {
          // By default the filter is the defaultFilterFunc that showPopup passes in.
          return def(items, typed);
      })
{
    // The combo box's own behaviour; the window's listeners are bound later and
    // therefore see each notification first.
    Bind(wxEVT_TEXT, &MyComboBox::onText, this);
    Bind(wxEVT_KEY_DOWN, &MyComboBox::onKeyDown, this);
    Bind(wxEVT_CHAR, &MyComboBox::onChar, this);
    Bind(wxEVT_COMBOBOX, &MyComboBox::onChoice, this);
    Bind(wxEVT_KILL_FOCUS, &MyComboBox::onKillFocus, this);
    dropButtonFocusStop();
    std::vector<std::string> all;
    for (const wxString& c : choices)
        all.push_back(utf8(c));
    setItems(std::move(all));
}

void MyComboBox::dropButtonFocusStop()
{
#ifdef __WXGTK__
    // GTK puts the combo box's own button in the keyboard's focus chain next to
    // the entry; the button stays usable by the mouse.
    struct Walk {
        static void visit(GtkWidget* w, gpointer entry)
        {
            // The entry itself stays focusable. Every button found below the combo's widget,
            // however deep, loses keyboard focus.
            if (w == entry)
                return;
            if (GTK_IS_BUTTON(w))
                gtk_widget_set_can_focus(w, FALSE);
            if (GTK_IS_CONTAINER(w))
                gtk_container_forall(GTK_CONTAINER(w), &Walk::visit, entry);
        }
    };
    GtkWidget* combo = static_cast<GtkWidget*>(GetHandle());
    if (combo && GTK_IS_CONTAINER(combo))
        gtk_container_forall(GTK_CONTAINER(combo), &Walk::visit, gtk_bin_get_child(GTK_BIN(combo)));
#endif
}

void MyComboBox::setItems(std::vector<std::string> items)
{
    items_ = std::move(items);
    wxArrayString rows;
    // Only the first NATIVE_ROWS items go to the toolkit. The rest are reached through the
    // type-ahead alone.
    for (std::size_t i = 0; i < items_.size() && i < NATIVE_ROWS; ++i)
        rows.Add(wxs(items_[i]));
    // Refilling the toolkit's list clears and sets the field, which must reach
    // neither the type-ahead nor the window's listeners.
    // The caret and the selection of someone typing stay too.
    const wxString text = GetValue();
    long from = 0, to = 0;
    GetSelection(&from, &to);
    const long caret = GetInsertionPoint();
    // Set calls DoClear and DoInsertItems. filling_ keeps them from rewriting items_ with the
    // capped rows.
    filling_ = true;
    {
        wxEventBlocker blocker(this, wxEVT_TEXT);
        blocker.Block(wxEVT_COMBOBOX);
        Set(rows);
        ChangeValue(text);
        if (from != to)
            SetSelection(from, to);
        else
            SetInsertionPoint(caret);
    }
    filling_ = false;
    // An open popup is filtered again against the new items.
    if (popup_)
        showPopup();
}

// The popup belongs to the parent, not to this control, and its handlers capture this, so it is
// destroyed here.
MyComboBox::~MyComboBox() { hidePopup(); }

void MyComboBox::SetValue(const wxString& value)
{
    // ChangeValue sends no text event, so setting the value opens no popup.
    originalValue_ = utf8(value);
    ChangeValue(value);
}

int MyComboBox::DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos, void** clientData,
                              wxClientDataType type)
{
    // Items are mirrored only while items_ matches the toolkit's count. After setItems with 80
    // items the toolkit holds 50, so an Append leaves items_ alone.
    if (!filling_ && items_.size() == GetCount() && pos <= items_.size()) {
        std::vector<std::string> added;
        for (unsigned i = 0; i < items.GetCount(); ++i)
            added.push_back(utf8(items[i]));
        items_.insert(items_.begin() + pos, added.begin(), added.end());
    }
    return wxComboBox::DoInsertItems(items, pos, clientData, type);
}

void MyComboBox::DoClear()
{
    if (!filling_)
        items_.clear();
    wxComboBox::DoClear();
}

void MyComboBox::DoDeleteOneItem(unsigned int n)
{
    if (!filling_ && items_.size() == GetCount() && n < items_.size())
        items_.erase(items_.begin() + n);
    wxComboBox::DoDeleteOneItem(n);
}

bool MyComboBox::SetStringSelection(const wxString& value)
{
    originalValue_ = utf8(value);
    // A case-sensitive match in the toolkit rows uses the normal selection.
    if (FindString(value, true) != wxNOT_FOUND)
        return wxComboBox::SetStringSelection(value);
    // An item beyond the toolkit's rows: the field shows it all the same.
    ChangeValue(value);
    // The result says whether the value is among the full items, not only the toolkit's rows.
    return std::find(items_.begin(), items_.end(), originalValue_) != items_.end();
}

void MyComboBox::showPopup()
{
    // The filter uses the typed text, not the field, which may be showing a highlighted row.
    const std::vector<std::string> shown = filterFunc_(items_, originalValue_, defaultFilterFunc);
    if (shown.empty()) {
        hidePopup();
        return;
    }
    if (popup_) {
        popup_->SetItems(shown);
        return;
    }
    wxWindow* parent = GetParent();
    // Every path from here to Thaw returns nothing early, so Freeze and Thaw stay paired.
    parent->Freeze();
    popup_ = new MyPopup(parent);
    popup_->SetSize(wxSize(GetSize().x, POPUP_HEIGHT));
    // The popup is placed from the field's screen origin, offset by the field's height.
    popup_->Position(ClientToScreen(wxPoint(0, 0)), wxSize(0, GetSize().y));
    popup_->SetItems(shown);
    popup_->list()->Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
        if (popup_)
            if (auto row = popup_->HitTest(e.GetPosition()))
                popup_->Select(*row);
    });
    popup_->list()->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        if (!popup_)
            return;
        if (auto row = popup_->HitTest(e.GetPosition())) {
            popup_->Select(*row);
            // confirm destroys the popup and this list, so it runs after the click handler has
            // returned.
            CallAfter([this] { confirm(); });
        }
    });
    popup_->Show();
    parent->Thaw();
}

void MyComboBox::hidePopup()
{
    if (!popup_)
        return;
    // Mouse capture is released before the list it belongs to is destroyed.
    if (popup_->list()->HasCapture())
        popup_->list()->ReleaseMouse();
    popup_->Destroy();
    popup_ = nullptr;
}

void MyComboBox::showValueFromPopup()
{
    // The field shows the highlighted row, or the typed text when no row is highlighted.
    // ChangeValue raises no event, so the filter is not run again.
    std::string text = originalValue_;
    if (popup_)
        if (auto row = popup_->GetSelection())
            text = popup_->GetItems()[*row];
    ChangeValue(wxs(text));
    SetInsertionPointEnd();
}

void MyComboBox::confirm()
{
    showValueFromPopup();
    // The confirmed row becomes the new originalValue_.
    SetValue(GetValue());
    SetInsertionPointEnd();
    hidePopup();
    // onText skips this one event, so the popup stays shut. Because onText calls Skip first, the
    // window's listeners still receive it.
    comboBoxEvent_ = true;
    wxCommandEvent e(wxEVT_TEXT, GetId());
    e.SetEventObject(this);
    e.SetString(GetValue());
    GetEventHandler()->ProcessEvent(e);
}

bool MyComboBox::handleKey(int keyCode, bool shift)
{
    switch (keyCode) {
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        // The first press only opens the list. The next press highlights a row.
        if (popup_) {
            popup_->SelectNext();
            showValueFromPopup();
        } else {
            showPopup();
        }
        return true;
    case WXK_UP:
    case WXK_NUMPAD_UP:
        if (popup_) {
            popup_->SelectPrevious();
            showValueFromPopup();
        } else {
            showPopup();
        }
        return true;
    case WXK_TAB:
        if (popup_) {
            shift ? popup_->SelectPrevious() : popup_->SelectNext();
            showValueFromPopup();
        } else {
            // With no popup, Tab moves focus in the order the children are laid out.
            gezin(!shift);
        }
        return true;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        if (popup_)
            confirm();
        else
            gezin(true);
        return true;
    case WXK_ESCAPE:
        // Without a popup, Escape goes on to the dialog.
        if (!popup_)
            return false;
        hidePopup();
        showValueFromPopup();
        return true;
    default:
        return false;
    }
}

void MyComboBox::gezin(bool ileri)
{
    wxWindow* ust = wxGetTopLevelParent(this);
    if (!ust)
        return;
    std::vector<wxWindow*> duraklar;
    klavyeDuraklari(ust, duraklar);
    const auto it = std::find(duraklar.begin(), duraklar.end(), this);
    // Nothing happens if this field is not a stop, or is the only one.
    if (it == duraklar.end() || duraklar.size() < 2)
        return;
    const std::size_t n = duraklar.size();
    const auto i = static_cast<std::size_t>(it - duraklar.begin());
    // The index wraps around. With 3 stops, going forward from index 2 reaches 0, and going back
    // from 0 reaches (0+3-1)%3 = 2.
    duraklar[ileri ? (i + 1) % n : (i + n - 1) % n]->SetFocusFromKbd();
}

void MyComboBox::onText(wxCommandEvent& e)
{
    // Skip comes first, so the listeners see every text event, including the one swallowed below.
    e.Skip();
    if (comboBoxEvent_) {
        comboBoxEvent_ = false;
        return;
    }
    originalValue_ = utf8(GetValue());
    showPopup();
}

void MyComboBox::onKeyDown(wxKeyEvent& e)
{
    if (!handleKey(e.GetKeyCode(), e.ShiftDown()))
        e.Skip();
}

void MyComboBox::onChar(wxKeyEvent& e)
{
    // Escape is used up here and not skipped, so the field's text goes back to the previewed or
    // typed value.
    if (e.GetKeyCode() == WXK_ESCAPE) {
        showValueFromPopup();
        return;
    }
    e.Skip();
}

void MyComboBox::onChoice(wxCommandEvent& e)
{
    e.Skip();
    const wxString chosen = e.GetString();
    // The toolkit may follow a choice with a text notification: that echo is ignored.
    comboBoxEvent_ = true;
    // The flag is cleared after the echo, if any, has been handled.
    CallAfter([this] { comboBoxEvent_ = false; });
    hidePopup();
    SetValue(chosen);
    SetFocus();
}

void MyComboBox::onKillFocus(wxFocusEvent& e)
{
    // The popup closes and the field keeps the highlighted row, or the typed text, without
    // confirming it.
    hidePopup();
    showValueFromPopup();
    e.Skip();
}

}  // namespace zozere
