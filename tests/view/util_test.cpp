/*
 * Tests the view helpers: the 4:3 window size and combo width rules, and GTK mnemonics and Tab
 * acting on widgets changed with no idle time between. Also covered are postToGui calls from
 * another thread running in order, PostGuard dropping calls once its guard is gone, and the
 * waiting and message dialogs of a DialogView. Most tests build a real wxFrame, wait with
 * test::runUntil for it to be on screen, drive it with key presses and destroy it at the end.
 */
#include "view/util.h"

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/combo.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include "view/dialogdriver.h"
#include "view/keypress.h"
#include "view/messageview.h"
#include "view/windowview.h"

namespace zozere {
namespace {

using test::DialogDriver;

TEST(SizeWindow, FourToThreeRule)
{
    struct Case {
        int width, bestHeight;
        wxSize expected;
    };
    // The expected heights are three quarters of the width: 700 gives 525, and 550 gives 412 with
    // the half pixel dropped. With width 0, the best height 100 leads to width 133 and then to
    // height 99.
    for (const Case& c : {Case{700, 0, {700, 525}}, Case{550, 0, {550, 412}}, Case{0, 100, {133, 99}}})
        EXPECT_EQ(view::windowSizeFor(c.width, c.bestHeight), c.expected) << c.width << " " << c.bestHeight;

    auto* frame = new wxFrame(nullptr, wxID_ANY, "sized");
    view::sizeWindow(frame, 700);
    EXPECT_EQ(frame->GetSize(), wxSize(700, 525));
    frame->Destroy();
}

TEST(Mnemonics, ABrandNewButtonAnswersItsMnemonicBeforeAnyIdleTime)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "mnemonics");
    auto* text = new wxTextCtrl(frame, wxID_ANY, "", wxPoint(0, 0), wxSize(120, -1));
    auto* first = new wxButton(frame, wxID_ANY, "&Open", wxPoint(0, 40));
    frame->Show();
    // Keys sent before the button's GTK widget is mapped would have nothing to act on, so the test
    // waits for both the frame and the widget.
    ASSERT_TRUE(test::runUntil([&] { return frame->IsShownOnScreen() && gtk_widget_get_mapped(first->m_widget); }));
    text->SetFocus();
    ASSERT_TRUE(test::runUntil([&] { return wxWindow::FindFocus() == text; }));
    // A key that is no one's mnemonic: GTK makes its table now.
    test::pressKey(frame, GDK_KEY_z, GDK_MOD1_MASK);
    // A button appears, and its mnemonic comes at once.
    auto* save = new wxButton(frame, wxID_ANY, "&Save", wxPoint(0, 80));
    int saves = 0;
    save->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++saves; });
    ASSERT_TRUE(gtk_widget_get_mapped(save->m_widget));
    test::pressKey(frame, GDK_KEY_s, GDK_MOD1_MASK);
    EXPECT_TRUE(test::runUntil([&] { return saves == 1; }, 2000)) << "Alt+S did not press the new button";
    EXPECT_EQ(saves, 1);
    frame->Destroy();
}

TEST(TabChain, TabRightAfterAFieldIsEnabledReachesIt)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "tab chain");
    auto* panel = new wxPanel(frame);
    auto* first = new wxTextCtrl(panel, wxID_ANY, "", wxPoint(0, 0));
    auto* middle = new wxComboCtrl(panel, wxID_ANY, "", wxPoint(0, 40));
    auto* last = new wxTextCtrl(panel, wxID_ANY, "", wxPoint(0, 80));
    // The field starts disabled and is enabled just before Tab, so the test shows whether the tab
    // order takes in a change made in the same turn.
    middle->Disable();
    frame->Show();
    ASSERT_TRUE(test::runUntil([&] { return frame->IsActive() && gtk_widget_get_mapped(last->m_widget); }));
    first->SetFocus();
    ASSERT_TRUE(test::runUntil([&] { return wxWindow::FindFocus() == first; }));
    // Enabled, and Tab at once, with no idle time between.
    middle->Enable();
    test::pressKey(frame, GDK_KEY_Tab);
    // The focus is read straight from the GTK window right after the key press, with no loop turn
    // between. For the combo, the expected focus is the widget of its inner text entry.
    GtkWidget* now = gtk_window_get_focus(GTK_WINDOW(frame->m_widget));
    EXPECT_NE(now, last->m_widget) << "Tab passed over the field just enabled";
    EXPECT_EQ(now, middle->GetTextCtrl()->GetConnectWidget());
    frame->Destroy();
}

TEST(SizeCombo, CharactersPlus35Pixels)
{
    // Ten characters at 7 pixels each, plus 35, gives 105.
    EXPECT_EQ(view::comboWidthFor(10, 7), 105);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "combo");
    auto* combo = new wxComboBox(frame, wxID_ANY);
    view::sizeCombo(combo, 10);
    EXPECT_EQ(combo->GetMinSize().x, 10 * combo->GetCharWidth() + 35);
    frame->Destroy();
}

TEST(PostToGui, CallsFromThreadsRunInOrderInsideAModalDialog)
{
    std::vector<int> order;
    DialogDriver driver;
    driver.then([&](wxDialog&) {
        std::thread worker([] {
            for (int i = 0; i < 50; ++i)
                view::postToGui([i] { (void)i; });
        });
        worker.join();
    });
    // The worker posts while the dialog's own loop runs; the last post closes it.
    driver.then([](wxDialog&) {});
    std::unique_ptr<WaitingView> waiting =
        std::make_unique<WaitingView>(nullptr, "posting", std::vector<wxBitmap>{}, [] {});
    // The worker posts 100 appends and then a call that closes the waiting dialog. start() runs
    // the dialog's modal loop on the test thread, which runs the posted calls, so order is filled
    // in posting order before start() returns.
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            view::postToGui([&order, i] { order.push_back(i); });
        view::postToGui([&] { waiting->close(); });
    });
    waiting->start();
    worker.join();
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(order[i], i);
}

TEST(PostGuard, CallsForAGoneOwnerAreDropped)
{
    int ran = 0;
    view::GuiPoster poster;
    {
        view::PostGuard guard;
        poster = guard.poster();
        poster([&] { ++ran; });
        EXPECT_TRUE(test::runUntil([&] { return ran == 1; }));
        // This call is posted while the guard is alive but can only run after the block ends and
        // the guard is gone, so ran stays at 1.
        poster([&] { ++ran; });
    }
    // A condition that is never true makes runUntil pump the event loop for the full 50 ms, giving
    // any posted call its chance to run.
    test::runUntil([] { return false; }, 50);
    EXPECT_EQ(ran, 1);
}

class PlainDialog : public view::DialogView<IView> {
public:
    PlainDialog() : DialogView(nullptr, "plain") {}
};

TEST(WindowView, HideBeforeTheWaitOpensLeavesNoDialog)
{
    DialogDriver driver;
    auto* view = new PlainDialog;
    view->hideWait();  // the work ended before its dialog was asked for
    test::runUntil([] { return false; }, 50);
    // Because a hideWait came with no wait open, this showWait returns without opening a dialog,
    // as opened() staying at 0 shows.
    view->showWait("searching", [] {});
    EXPECT_EQ(driver.opened(), 0);

    // And the usual order: the hide arrives while the dialog is open.
    std::thread worker([view] { view->hideWait(); });
    // The hide comes from another thread while this showWait runs the dialog, so exactly one
    // dialog is opened.
    view->showWait("searching", [] {});
    worker.join();
    EXPECT_EQ(driver.opened(), 1);
    view->Destroy();
}

TEST(WindowView, WorksThatOverlapShareOneWaitingDialog)
{
    DialogDriver driver;
    auto* view = new PlainDialog;
    int cancelsFirst = 0, cancelsSecond = 0;
    bool upForTheWorkLeft = false;
    driver.then([&](wxDialog& d) {
        // A second work asks for the dialog while it is up. Cancel asks both to
        // stop; the first hide ends the second wait, the dialog stays up for the
        // work still running, and the last hide closes it.
        view::postToGui([&d] { DialogDriver::click(d, wxID_CANCEL); });
        view->hideWait();
        view->showWait("second", [&] { ++cancelsSecond; });
        // This is read between the two hides: the dialog must still be shown for the first work.
        upForTheWorkLeft = d.IsShown();
        view->hideWait();
        // If the dialog is still up after two seconds, the test ends it itself, so that the first
        // showWait returns instead of blocking.
        if (!test::runUntil([&] { return !d.IsShown(); }, 2000)) {
            ADD_FAILURE() << "the waiting dialog was left up";
            d.EndModal(wxID_CANCEL);
        }
    });
    view->showWait("first", [&] { ++cancelsFirst; });
    EXPECT_EQ(driver.opened(), 1);
    EXPECT_TRUE(upForTheWorkLeft);
    EXPECT_EQ(cancelsFirst, 1);
    EXPECT_EQ(cancelsSecond, 1);
    // Nothing left over for the next wait: it opens and closes as usual.
    std::thread worker([view] { view->hideWait(); });
    view->showWait("third", [] {});
    worker.join();
    EXPECT_EQ(driver.opened(), 2);
    view->Destroy();
}

TEST(WindowView, MessagesUseTheWindowAsParent)
{
    DialogDriver driver;
    auto* view = new PlainDialog;
    wxWindow* parent = nullptr;
    driver.then([&](wxDialog& d) {
        parent = d.GetParent();
        // Clicking Yes makes showYesNo return true, and the parent read just before must be the
        // view itself.
        DialogDriver::click(d, wxID_YES);
    });
    EXPECT_TRUE(view->showYesNo("Delete?"));
    EXPECT_EQ(parent, view);
    view->Destroy();
}

}  // namespace
}  // namespace zozere
