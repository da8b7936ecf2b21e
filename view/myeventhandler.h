// The Escape hook: an open type-ahead list takes the first Escape of its window.
#pragma once

#include <functional>

#include "view/wxcompat.h"

namespace zozere {

class MyComboBox;

// The first type-ahead combo box inside `win` (depth first, not inside combo boxes)
// whose list is open; none when no list is open.
MyComboBox* findOpenCombo(wxWindow* win);

// Watches the keys of the whole window before its controls see them.
class MyEventHandler : public wxEvtHandler {
public:
    using EscapeFunc = std::function<void(wxKeyEvent&)>;
    MyEventHandler(wxWindow* win, EscapeFunc onEscape);

private:
    void onCharHook(wxKeyEvent& e);
    wxWindow* win_;
    EscapeFunc onEscape_;
};

// Pushes a MyEventHandler onto `win` for the life of the object; destroy it
// before the window.
class EscapeHook {
public:
    EscapeHook(wxWindow* win, MyEventHandler::EscapeFunc onEscape);
    ~EscapeHook();
    EscapeHook(const EscapeHook&) = delete;
    EscapeHook& operator=(const EscapeHook&) = delete;

private:
    wxWindow* win_;
    MyEventHandler* handler_;
};

// Mixin for dialogs with type-ahead combo boxes, listed after the dialog base:
// class MyDialog : public wxDialog, public MyComboBoxDialog {
//     MyDialog() : wxDialog(...), MyComboBoxDialog(this) {} };
// Without an open list Escape goes on to the dialog (cancel).
class MyComboBoxDialog {
public:
    explicit MyComboBoxDialog(wxWindow* dialog);
    virtual ~MyComboBoxDialog() = default;

protected:
    virtual void onEscape(wxKeyEvent& e) { e.Skip(); }

private:
    EscapeHook hook_;
};

}  // namespace zozere
