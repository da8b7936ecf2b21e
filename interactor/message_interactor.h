// Events of the message and please-wait dialogs.
#pragma once

#include <functional>

class wxDialog;

namespace zozere::interactor {

// Every button ends the dialog with its id; the close box ends it with closeId.
void installMessage(wxDialog& dialog, int closeId);
// Cancel, Escape and the close box only call onCancel; onIdle runs whenever the
// dialog's loop goes idle.
void installWaiting(wxDialog& dialog, std::function<void()> onCancel, std::function<void()> onIdle);

}  // namespace zozere::interactor
