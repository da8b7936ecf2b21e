// The keyboard's rules as the display's events reach them: a held key acts
// once, a box opened by a key is not answered by that key, keys typed during a
// wait come afterwards unless a box opened, the key that started a wait leaves
// the keys of its dialog's Cancel to it, and a close request waits for the
// work.
#include "view/klavye.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include "presenter/arkaplan.h"
#include "view/dialogdriver.h"
#include "view/keypress.h"
#include "view/messageview.h"
#include "view/util.h"
#include "view/windowview.h"

namespace zozere {
namespace {

using namespace std::chrono_literals;
using test::DialogDriver;

// Runs a real loop (idle turns included) until `done` or `ms` have passed.
bool pump(const std::function<bool()>& done, int ms = 3000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    view::runLoopUntil([&] { return done() || std::chrono::steady_clock::now() > end; });
    return done();
}

// Lets the display's queue run empty.
void settle() { pump([] { return false; }, 150); }

// From a worker: has the GUI queue events on the display and returns once the
// toolkit has taken them. A call posted after them runs in an idle turn, which
// comes only when the display's queue is empty.
void typeAndWait(std::function<void()> queue)
{
    auto seen = std::make_shared<std::atomic<bool>>(false);
    view::postToGui([queue = std::move(queue), seen] {
        queue();
        view::postToGui([seen] {
            *seen = true;
            seen->notify_all();
        });
    });
    seen->wait(false);
}

// The release alone of a key that is down, put in the display's queue.
void queueRelease(wxWindow* top, guint keyval)
{
    GdkDisplay* display = gtk_widget_get_display(top->m_widget);
    GdkKeymapKey* keys = nullptr;
    gint n = 0;
    ASSERT_TRUE(gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &n) && n > 0);
    GdkEvent* e = gdk_event_new(GDK_KEY_RELEASE);
    e->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(top->m_widget)));
    e->key.time = GDK_CURRENT_TIME;
    e->key.keyval = keyval;
    e->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    g_free(keys);
    gdk_event_set_device(e, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
    gdk_display_put_event(display, e);
    gdk_event_free(e);
}

class KeyFrame : public view::FrameView<IView> {
public:
    KeyFrame() : FrameView(nullptr, "keys")
    {
        button = new wxButton(this, wxID_ANY, "&Go", wxPoint(0, 0), wxSize(80, 30));
        text = new wxTextCtrl(this, wxID_ANY, "", wxPoint(0, 40), wxSize(200, -1));
        second = new wxTextCtrl(this, wxID_ANY, "", wxPoint(0, 80), wxSize(200, -1));
        button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            ++clicks;
            if (onClick)
                onClick();
        });
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
            ++closes;
            closedDuringWork = working;
        });
        SetSize(300, 200);
        Show();
    }
    bool ready() { return pump([this] { return IsShownOnScreen(); }); }
    bool focus(wxWindow* w)
    {
        w->SetFocus();
        return pump([w] { return wxWindow::FindFocus() == w; });
    }

    wxButton* button = nullptr;
    wxTextCtrl* text = nullptr;
    wxTextCtrl* second = nullptr;
    int clicks = 0;
    int closes = 0;
    bool working = false;
    bool closedDuringWork = false;
    std::function<void()> onClick;
};

struct Frame {
    KeyFrame* f = new KeyFrame;
    ~Frame()
    {
        f->Destroy();
        settle();
    }
};

TEST(Klavye, AHeldKeyTypesAndMovesInAFieldButActsOnlyOnceElsewhere)
{
    struct Case {
        const char* name;
        guint key;
        bool onButton;  // else in the first field, which holds "abcdef"
        int repeats;
        int clicks;
        const char* text;
    };
    for (const Case& c : {
             Case{"space on a button", GDK_KEY_space, true, 8, 1, "abcdef"},
             Case{"Return on a button", GDK_KEY_Return, true, 8, 1, "abcdef"},
             Case{"a letter in a field", GDK_KEY_x, false, 4, 0, "abcdefxxxxx"},
             Case{"BackSpace in a field", GDK_KEY_BackSpace, false, 3, 0, "ab"},
             Case{"Return in a field", GDK_KEY_Return, false, 6, 0, "abcdef"},
         }) {
        SCOPED_TRACE(c.name);
        Frame fr;
        ASSERT_TRUE(fr.f->ready());
        ASSERT_TRUE(fr.f->focus(c.onButton ? static_cast<wxWindow*>(fr.f->button) : fr.f->text));
        fr.f->text->SetValue("abcdef");
        fr.f->text->SetInsertionPointEnd();
        test::queueHeldKey(fr.f, c.key, c.repeats);
        settle();
        EXPECT_EQ(fr.f->clicks, c.clicks);
        EXPECT_EQ(utf8(fr.f->text->GetValue()), c.text);
    }
}

TEST(Klavye, ABoxOpenedByAKeyIsNotAnsweredByItsRepeatsNorItsRelease)
{
    for (guint key : {GDK_KEY_space, GDK_KEY_Return}) {
        SCOPED_TRACE(key);
        Frame fr;
        ASSERT_TRUE(fr.f->ready());
        ASSERT_TRUE(fr.f->focus(fr.f->button));
        DialogDriver driver;
        bool stillOpen = false;
        std::optional<bool> answer;
        fr.f->onClick = [&] { answer = YesNoView(fr.f, "Delete all weighings?").result; };
        driver.then([&](wxDialog& d) {
            // The key is still down: the display goes on repeating it at the box.
            test::queueHeldKey(&d, key, 10);
            d.CallAfter([&] {
                stillOpen = d.IsShown();
                DialogDriver::click(d, wxID_NO);
            });
        });
        test::queueHeldKey(fr.f, key, 0, false);
        ASSERT_TRUE(pump([&] { return answer.has_value(); }));
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(answer, false);
        EXPECT_EQ(fr.f->clicks, 1);
    }
}

TEST(Klavye, KeysTypedDuringAWaitComeAfterItUnlessABoxOpened)
{
    for (bool box : {false, true}) {
        SCOPED_TRACE(box ? "the work ends in a box" : "the work ends well");
        Frame fr;
        ASSERT_TRUE(fr.f->ready());
        ASSERT_TRUE(fr.f->focus(fr.f->text));
        DialogDriver driver;
        bool boxWaited = false;
        driver.then([&](wxDialog& d) {
            d.CallAfter([&] {
                // A turn later the box is still there: nothing typed answered it.
                boxWaited = d.IsShown();
                DialogDriver::click(d, wxID_OK);
            });
        });
        bool done = false;
        fr.f->CallAfter([&] {
            gui::arkaPlanda(*fr.f, "Saving. Please wait...", [&](std::stop_token) {
                typeAndWait([&] {
                    test::queueKey(fr.f, GDK_KEY_Return);
                    test::queueKey(fr.f, GDK_KEY_k);
                });
            });
            if (box)
                fr.f->showError("The database is being used by another program. Please try again later.");
            done = true;
        });
        ASSERT_TRUE(pump([&] { return done; }));
        settle();
        if (box) {
            EXPECT_TRUE(boxWaited);
            EXPECT_EQ(utf8(fr.f->text->GetValue()), "");
        } else {
            EXPECT_EQ(driver.opened(), 0);
            EXPECT_EQ(utf8(fr.f->text->GetValue()), "k");
        }
    }
}

TEST(Klavye, KeysTypedAheadOfThePrintDialogWaitForItAndDoNotCancelIt)
{
    Frame fr;
    ASSERT_TRUE(fr.f->ready());
    ASSERT_TRUE(fr.f->focus(fr.f->text));
    DialogDriver driver;
    std::atomic<bool> cancelled{false};
    bool done = false;
    fr.f->CallAfter([&] {
        // The save: a key typed meanwhile, and Return, a fast operator's second press.
        gui::arkaPlanda(*fr.f, "Saving. Please wait...", [&](std::stop_token) {
            typeAndWait([&] {
                test::queueKey(fr.f, GDK_KEY_Return);
                test::queueKey(fr.f, GDK_KEY_p);
            });
        });
        // Then the ticket, its dialog at once; more is typed while it is up
        // (the GUI runs posted calls only in the dialog's loop).
        std::thread job([&] {
            typeAndWait([&] { test::queueKey(fr.f, GDK_KEY_q); });
            fr.f->hideWait();
        });
        fr.f->showWait("Printing ticket. Please wait...", [&] { cancelled = true; });
        job.join();
        done = true;
    });
    ASSERT_TRUE(pump([&] { return done; }));
    settle();
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(driver.opened(), 1);
    EXPECT_EQ(utf8(fr.f->text->GetValue()), "pq");
}

TEST(Klavye, ACloseRequestDuringAWaitIsCarriedOutWhenTheWorkEnds)
{
    Frame fr;
    ASSERT_TRUE(fr.f->ready());
    bool done = false;
    fr.f->CallAfter([&] {
        fr.f->working = true;
        gui::arkaPlanda(*fr.f, "Saving. Please wait...", [&](std::stop_token) {
            typeAndWait([&] {
                GdkEvent* e = gdk_event_new(GDK_DELETE);
                e->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(fr.f->m_widget)));
                gdk_display_put_event(gdk_display_get_default(), e);
                gdk_event_free(e);
            });
        });
        fr.f->working = false;
        done = true;
    });
    ASSERT_TRUE(pump([&] { return done && fr.f->closes > 0; }));
    EXPECT_EQ(fr.f->closes, 1);
    EXPECT_FALSE(fr.f->closedDuringWork);
}

// The key that pressed the button which started the work is still down when
// the wait begins and comes up during it: it is not typed ahead, so the keys of
// the please-wait dialog's Cancel, pressed once it shows, cancel the work.
TEST(Klavye, TheKeysOfCancelOnAPleaseWaitDialogCancelTheWorkTheKeyboardStarted)
{
    struct Case {
        const char* name;
        guint start;  // on the focused button "&Go"
        GdkModifierType startState;
        guint cancel;  // at the dialog
        GdkModifierType cancelState;
    };
    const auto alt = GDK_MOD1_MASK, none = GdkModifierType(0);
    for (const Case& c : {
             Case{"Return, then Return", GDK_KEY_Return, none, GDK_KEY_Return, none},
             Case{"Return, then Space", GDK_KEY_Return, none, GDK_KEY_space, none},
             Case{"Alt+G, then Alt+C", GDK_KEY_g, alt, GDK_KEY_c, alt},
             Case{"Alt+G, then Return", GDK_KEY_g, alt, GDK_KEY_Return, none},
         }) {
        SCOPED_TRACE(c.name);
        Frame fr;
        ASSERT_TRUE(fr.f->ready());
        ASSERT_TRUE(fr.f->focus(fr.f->button));
        DialogDriver driver;
        driver.then([&](wxDialog& d) { d.CallAfter([&] { test::queueKey(&d, c.cancel, c.cancelState); }); });
        std::optional<gui::ArkaPlanSonu> sonu;
        fr.f->onClick = [&] {
            sonu = gui::arkaPlanda(*fr.f, "Saving. Please wait...", [](std::stop_token st) {
                const auto end = std::chrono::steady_clock::now() + 4s;
                while (!st.stop_requested() && std::chrono::steady_clock::now() < end)
                    std::this_thread::sleep_for(10ms);
            });
        };
        test::queueKey(fr.f, c.start, c.startState);
        ASSERT_TRUE(pump([&] { return sonu.has_value(); }, 6000));
        EXPECT_EQ(driver.opened(), 1);
        EXPECT_EQ(*sonu, gui::ArkaPlanSonu::Iptal) << "the dialog's key was held as typed ahead";
        EXPECT_EQ(fr.f->clicks, 1);
    }
}

// Return pressed on the button during a wait and still down when the wait
// ends: replayed, it starts a second work, and its release, which comes during
// that one, is not typed ahead; Return at the second work's dialog cancels it.
TEST(Klavye, AKeyTypedAheadThatStartsAWaitWhenReplayedLeavesItsDialogsCancelToIt)
{
    Frame fr;
    ASSERT_TRUE(fr.f->ready());
    ASSERT_TRUE(fr.f->focus(fr.f->button));
    DialogDriver driver;
    driver.then([&](wxDialog& d) { d.CallAfter([&] { test::queueKey(&d, GDK_KEY_Return); }); });
    std::optional<gui::ArkaPlanSonu> second;
    fr.f->onClick = [&] {
        second = gui::arkaPlanda(*fr.f, "Printing ticket. Please wait...", [&](std::stop_token st) {
            typeAndWait([&] { queueRelease(fr.f, GDK_KEY_Return); });
            const auto end = std::chrono::steady_clock::now() + 4s;
            while (!st.stop_requested() && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(10ms);
        });
    };
    bool first = false;
    fr.f->CallAfter([&] {
        gui::arkaPlanda(*fr.f, "Saving. Please wait...", [&](std::stop_token) {
            typeAndWait([&] { test::queueHeldKey(fr.f, GDK_KEY_Return, 0, false); });
        });
        first = true;
    });
    ASSERT_TRUE(pump([&] { return first && second.has_value(); }, 6000));
    EXPECT_EQ(fr.f->clicks, 1);
    EXPECT_EQ(driver.opened(), 1);
    EXPECT_EQ(*second, gui::ArkaPlanSonu::Iptal) << "the release was held as typed ahead";
}

}  // namespace
}  // namespace zozere
