/*
 * Implements the test hook that wx calls whenever a modal dialog starts. Enter counts the dialog,
 * records its title and message, and defers the next queued action so that it runs inside that
 * dialog's modal loop. The static helpers act on a dialog as a user would, and runUntil pumps the
 * GUI loop with a deadline.
 */
#include "view/dialogdriver.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>
#include <wx/evtloop.h>

#include "view/wdr/zozere_wdr.h"

namespace zozere::test {

void DialogDriver::click(wxDialog& d, int buttonId)
{
    wxWindow* button = d.FindWindow(buttonId);
    ASSERT_NE(button, nullptr) << "no button " << buttonId;
    wxCommandEvent e(wxEVT_BUTTON, buttonId);
    e.SetEventObject(button);
    // The event goes straight to the button's handler, so whatever is bound to that id runs
    // without any real click from GTK.
    button->GetEventHandler()->ProcessEvent(e);
}

void DialogDriver::escape(wxDialog& d)
{
    wxKeyEvent e(wxEVT_CHAR_HOOK);
    e.m_keyCode = WXK_ESCAPE;
    e.SetEventObject(&d);
    d.GetEventHandler()->ProcessEvent(e);
}

void DialogDriver::closeBox(wxDialog& d) { d.Close(); }

int DialogDriver::Enter(wxDialog* dialog)
{
    ++opened_;
    lastTitle = utf8(dialog->GetTitle());
    // The message is recorded only when the dialog has a static text with that id; otherwise the
    // previous one is kept.
    if (auto* text = dynamic_cast<wxStaticText*>(dialog->FindWindow(zozere_wdr::ID_ACIKLAMA)))
        lastMessage = utf8(text->GetLabelText());
    if (!actions_.empty()) {
        Action action = std::move(actions_.front());
        actions_.pop_front();
        // CallAfter delays the action until the modal loop handles pending calls; run now, it
        // would act before ShowModal's loop exists.
        dialog->CallAfter([dialog, action] { action(*dialog); });
    }
    // wxID_NONE lets the dialog go on to show normally.
    return wxID_NONE;
}

bool runUntil(const std::function<bool()>& done, int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // Returns false once the deadline passes. With a predicate that is never true, it simply runs
    // the loop for ms, in steps of about 5 ms.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        if (wxTheApp)
            wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace zozere::test
