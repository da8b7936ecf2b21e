// The GUI thread's wait for work on the shared worker: the windows go on
// painting from the first moment, with the please-wait dialog up or not yet,
// and take no keys until the work has ended; keys typed meanwhile come after.
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include "e2e/harness.h"
#include "presenter/arkaplan.h"
#include "view/bekleme.h"
#include "view/dialogdriver.h"
#include "view/keypress.h"
#include "view/util.h"
#include "view/windowtrace.h"
#include "view/windowview.h"

namespace zozere {
namespace {

using namespace std::chrono_literals;

class PaintedFrame : public view::FrameView<IView> {
public:
    PaintedFrame() : FrameView(nullptr, "painted")
    {
        panel = new wxPanel(this, wxID_ANY, wxPoint(0, 40), wxSize(300, 160));
        panel->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(panel);
            ++paints;
        });
        text = new wxTextCtrl(this, wxID_ANY, "", wxPoint(0, 0), wxSize(200, -1));
    }
    wxPanel* panel = nullptr;
    wxTextCtrl* text = nullptr;
    std::atomic<int> paints{0};
};

TEST(ArkaPlanView, WindowsPaintAndTakeTheKeysTypedMeanwhileOnceTheWorkHasEnded)
{
    struct Case {
        const char* name;
        gui::Bekleme bekleme;
    };
    for (const Case& c : {Case{"dialog after the delay", gui::Bekleme::Gecikmeli},
                          Case{"dialog at once", gui::Bekleme::Hemen}}) {
        SCOPED_TRACE(c.name);
        test::DialogDriver driver;
        auto* frame = new PaintedFrame;
        frame->SetSize(300, 200);
        frame->Show();
        ASSERT_TRUE(test::runUntil([&] { return frame->IsShownOnScreen() && frame->paints > 0; }));
        frame->text->SetFocus();
        ASSERT_TRUE(test::runUntil([&] { return wxWindow::FindFocus() == frame->text; }));
        const int before = frame->paints;
        int paintsDuringWork = 0;
        // Work shorter than the dialog's delay, asking for a repaint as it goes.
        EXPECT_EQ(gui::arkaPlanda(
                      *frame, "Preparing report. Please wait...",
                      [&](std::stop_token) {
                          view::postToGui([frame] { test::queueKey(frame, GDK_KEY_a); });
                          const auto end = std::chrono::steady_clock::now() + 300ms;
                          while (std::chrono::steady_clock::now() < end) {
                              view::postToGui([frame] { frame->panel->Refresh(); });
                              std::this_thread::sleep_for(20ms);
                          }
                          paintsDuringWork = frame->paints - before;
                      },
                      c.bekleme),
                  gui::ArkaPlanSonu::Bitti);
        EXPECT_GT(paintsDuringWork, 0);
        EXPECT_EQ(frame->text->GetValue(), "");
        // Once the work has ended, the key typed meanwhile arrives, before the next.
        test::queueKey(frame, GDK_KEY_b);
        EXPECT_TRUE(test::runUntil([&] { return frame->text->GetValue() == "ab"; }, 2000)) << "[" << frame->text->GetValue() << "]";
        EXPECT_EQ(driver.opened(), c.bekleme == gui::Bekleme::Hemen ? 1 : 0);
        frame->Destroy();
        test::runUntil([] { return false; }, 20);
    }
}

// The first work of two on one dialog: it runs until the second runs, then ends.
gui::ArkaPlanSonu ilkIs(PaintedFrame& frame, const std::atomic<bool>& secondRunning, std::atomic<bool>& firstEnded)
{
    return gui::arkaPlanda(
        frame, "Saving. Please wait...",
        [&](std::stop_token) {
            while (!secondRunning)
                std::this_thread::sleep_for(5ms);
            firstEnded = true;
        },
        gui::Bekleme::Hemen);
}

// A work started from a posted call shares the dialog of one already waiting.
// The first ends first: the dialog stays up for the second, its Cancel reaches
// the second, and once both have returned no dialog or loop is left behind.
TEST(ArkaPlanView, TwoWorksOnOneDialogEachEndOnlyTheirOwnPart)
{
    test::DialogDriver driver;
    auto* frame = new PaintedFrame;
    frame->SetSize(300, 200);
    frame->Show();
    ASSERT_TRUE(test::runUntil([&] { return frame->IsShownOnScreen(); }));
    std::atomic<bool> secondRunning{false}, firstEnded{false};
    std::atomic<bool> secondStopped{false};
    wxDialog* dialog = nullptr;
    bool upAfterTheFirstEnded = false;
    std::optional<gui::ArkaPlanSonu> second;
    driver.then([&](wxDialog& d) {
        dialog = &d;
        view::postToGui([&] {
            second = gui::arkaPlanda(
                *frame, "Printing report. Please wait ...",
                [&](std::stop_token st) {
                    secondRunning = true;
                    // Cancel is pressed once the first work has ended.
                    while (!firstEnded)
                        std::this_thread::sleep_for(5ms);
                    view::postToGui([&] {
                        upAfterTheFirstEnded = dialog->IsShown();
                        test::DialogDriver::click(*dialog, wxID_CANCEL);
                    });
                    const auto end = std::chrono::steady_clock::now() + 5s;
                    while (!st.stop_requested() && std::chrono::steady_clock::now() < end)
                        std::this_thread::sleep_for(5ms);
                    secondStopped = st.stop_requested();
                },
                gui::Bekleme::Hemen);
        });
    });
    const gui::ArkaPlanSonu first = ilkIs(*frame, secondRunning, firstEnded);
    EXPECT_EQ(first, gui::ArkaPlanSonu::Bitti);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(*second, gui::ArkaPlanSonu::Iptal);
    EXPECT_TRUE(secondStopped);
    EXPECT_TRUE(upAfterTheFirstEnded);
    EXPECT_EQ(driver.opened(), 1);
    // Nothing left over: the next wait opens a dialog of its own and returns.
    EXPECT_EQ(gui::arkaPlanda(*frame, "Saving. Please wait...", [](std::stop_token) {}, gui::Bekleme::Hemen),
              gui::ArkaPlanSonu::Bitti);
    EXPECT_EQ(driver.opened(), 2);
    EXPECT_EQ(wxEventLoopBase::GetActive() == nullptr || !wxEventLoopBase::GetActive()->IsRunning(), true);
    frame->Destroy();
    test::runUntil([] { return false; }, 20);
}

// Two works end while a third joins their dialog: the first's work and the
// second's (started from a posted call) have ended, so the dialog has gone
// from the screen though the first has yet to return. A work that joins it
// then shows it again and returns only once it has been on screen, with its
// trace line, as a work that opens a dialog of its own does.
TEST(ArkaPlanView, AWorkThatJoinsAHiddenSharedDialogShowsItAgain)
{
    e2e::TraceCapture capture;
    test::DialogDriver driver;
    auto* frame = new PaintedFrame;
    frame->SetSize(300, 200);
    frame->Show();
    ASSERT_TRUE(test::runUntil([&] { return frame->IsShownOnScreen(); }));
    auto bekleyenler = [&] { return capture.events({{"ev", "dialog"}, {"kind", "waiting"}}).size(); };
    std::atomic<bool> secondRunning{false}, firstEnded{false};
    wxDialog* dialog = nullptr;
    std::optional<gui::ArkaPlanSonu> second;
    bool hiddenBeforeTheThird = false, thirdReturned = false;
    std::optional<bool> shownWhenReported;
    std::size_t linesWhenTheThirdReturned = 0;
    driver.then([&](wxDialog& d) {
        dialog = &d;
        view::postToGui([&] {
            second = gui::arkaPlanda(
                *frame, "Printing report. Please wait ...",
                [&](std::stop_token) {
                    secondRunning = true;
                    while (!firstEnded)
                        std::this_thread::sleep_for(5ms);
                },
                gui::Bekleme::Hemen);
            // Still in the first work's wait: its dialog is kept, hidden.
            hiddenBeforeTheThird = !dialog->IsShown();
            // The trace's report of the dialog's next time on screen: a window
            // hidden before it was reported is reported as it goes.
            view::windowtrace::whenOnScreen(dialog, [&] { shownWhenReported = dialog->IsShown(); });
            // A work that has ended by the time it joins, with no delay.
            view::bekle(frame, view::BeklenenIs{"Saving. Please wait...", {}, {}, [] { return true; }}, 0ms);
            thirdReturned = true;
            linesWhenTheThirdReturned = bekleyenler();
        });
    });
    const gui::ArkaPlanSonu first = ilkIs(*frame, secondRunning, firstEnded);
    EXPECT_EQ(first, gui::ArkaPlanSonu::Bitti);
    ASSERT_TRUE(second.has_value() && thirdReturned);
    EXPECT_EQ(*second, gui::ArkaPlanSonu::Bitti);
    EXPECT_TRUE(hiddenBeforeTheThird) << "the case needs the dialog hidden when the third joins";
    EXPECT_EQ(shownWhenReported, std::optional<bool>(true)) << "the third returned before its dialog was on screen";
    EXPECT_EQ(linesWhenTheThirdReturned, 2u) << capture.trace().dump();
    EXPECT_EQ(driver.opened(), 2);
    frame->Destroy();
    test::runUntil([] { return false; }, 20);
}

}  // namespace
}  // namespace zozere
