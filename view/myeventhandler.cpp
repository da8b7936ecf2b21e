/*
 * Routes Escape. EscapeHook pushes a MyEventHandler onto a window's handler stack, so its char
 * hook sees keys before the window's own handlers. Keys other than Escape are skipped onward. An
 * Escape that finds an open type-ahead list closes that list and is used up. Otherwise it goes to
 * onEscape_, or is skipped when none is set. MyComboBoxDialog holds such a hook wired to its
 * virtual onEscape.
 */
#include "view/myeventhandler.h"

#include "view/mycombobox.h"

namespace zozere {

MyComboBox* findOpenCombo(wxWindow* win)
{
    for (wxWindow* child : win->GetChildren()) {
        // A MyComboBox whose list is closed is not searched inside. Other combo boxes and
        // top-level children are skipped too.
        if (auto* combo = dynamic_cast<MyComboBox*>(child)) {
            if (combo->popup())
                return combo;
            continue;
        }
        if (dynamic_cast<wxComboBox*>(child) || child->IsTopLevel())
            continue;
        if (MyComboBox* found = findOpenCombo(child))
            return found;
    }
    return nullptr;
}

MyEventHandler::MyEventHandler(wxWindow* win, EscapeFunc onEscape) : win_(win), onEscape_(std::move(onEscape))
{
    Bind(wxEVT_CHAR_HOOK, &MyEventHandler::onCharHook, this);
}

void MyEventHandler::onCharHook(wxKeyEvent& e)
{
    if (e.GetKeyCode() != WXK_ESCAPE) {
        e.Skip();
        return;
    }
    if (MyComboBox* combo = findOpenCombo(win_)) {
        combo->hidePopup();
        combo->showValueFromPopup();
        return;
    }
    if (onEscape_)
        onEscape_(e);
    else
        e.Skip();
}

EscapeHook::EscapeHook(wxWindow* win, MyEventHandler::EscapeFunc onEscape)
    : win_(win), handler_(new MyEventHandler(win, std::move(onEscape)))
{
    win_->PushEventHandler(handler_);
}

EscapeHook::~EscapeHook()
{
    // RemoveEventHandler only unlinks the handler, so it is deleted here.
    win_->RemoveEventHandler(handler_);
    delete handler_;
}

// The lambda calls onEscape only when a key arrives, after the dialog is fully built, so a derived
// dialog's override is the one that runs.
MyComboBoxDialog::MyComboBoxDialog(wxWindow* dialog) : hook_(dialog, [this](wxKeyEvent& e) { onEscape(e); }) {}

}  // namespace zozere
