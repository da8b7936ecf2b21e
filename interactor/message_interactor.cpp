/*
 * Binds the handlers of message dialogs, which end the modal loop, and of please-wait dialogs,
 * which only report cancellation and idle time.
 */
#include "interactor/message_interactor.h"

#include "interactor/interactor.h"
#include "view/wxcompat.h"

namespace zozere::interactor {

void installMessage(wxDialog& dialog, int closeId)
{
    dialog.Bind(wxEVT_BUTTON, [&dialog](wxCommandEvent& e) {
        // EndModal is called only while the dialog runs modally, so a click outside a modal loop
        // does nothing.
        if (dialog.IsModal())
            dialog.EndModal(e.GetId());
    });
    dialog.Bind(wxEVT_CLOSE_WINDOW, [&dialog, closeId](wxCloseEvent&) {
        if (dialog.IsModal())
            dialog.EndModal(closeId);
    });
}

void installWaiting(wxDialog& dialog, std::function<void()> onCancel, std::function<void()> onIdle)
{
    dialog.Bind(wxEVT_IDLE, [onIdle = std::move(onIdle)](wxIdleEvent& e) {
        if (onIdle)
            onIdle();
        e.Skip();
    });
    auto cancel = [&dialog, onCancel = std::move(onCancel)] {
        guarded(&dialog, [&] {
            if (onCancel)
                onCancel();
        });
    };
    dialog.Bind(
        wxEVT_BUTTON, [cancel](wxCommandEvent&) { cancel(); }, wxID_CANCEL);
    dialog.Bind(wxEVT_CLOSE_WINDOW, [cancel](wxCloseEvent& e) {
        // Vetoing keeps the window alive, so onCancel alone decides what happens; a close that
        // cannot be vetoed still runs it.
        if (e.CanVeto())
            e.Veto();
        cancel();
    });
}

}  // namespace zozere::interactor
