/*
 * Tests YazdirPresenter running a PrintJob behind its animated waiting dialog. The job is stepped
 * until step() returns false and closed exactly once, Cancel stops it part way, and a thrown
 * printer error leaves its text in error(). The last test lets the job end before the dialog's
 * modal loop starts.
 */
#include "view/yazdir_view.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "model/zozereexception.h"
#include "view/dialogdriver.h"
#include "view/myanimationctrl.h"
#include "view/util.h"
#include "view/wdr/zozere_wdr.h"

namespace zozere {
namespace {

using test::DialogDriver;

// Steps sleep a little; the test thread is the GUI thread.
class SlowJob : public PrintJob {
public:
    SlowJob(int steps, int failAt = 0) : steps_(steps), failAt_(failAt) {}
    // Each call sleeps 30 ms and counts itself. With 5 steps it returns true on calls 1 to 4 and
    // false on the 5th. A failAt of 0 never matches, since ran is at least 1 after the increment.
    bool step() override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        ++ran;
        if (ran == failAt_)
            throw PrinterException();
        return ran < steps_;
    }
    void close() noexcept override { ++closes; }
    // The counters are atomic because they are read on the test thread while step and close may be
    // called on another thread.
    std::atomic<int> ran{0}, closes{0};

private:
    int steps_, failAt_;
};

TEST(YazdirView, RunsJobToTheEndBehindTheAnimatedDialog)
{
    DialogDriver driver;
    bool animating = false;
    driver.then([&](wxDialog& d) {
        auto* anim = dynamic_cast<MyAnimationCtrl*>(d.FindWindow(zozere_wdr::ANIMATION_CTRL));
        animating = anim && anim->IsRunning() && anim->GetBitmap().GetSize() == wxSize(48, 48);
    });
    SlowJob job(5);
    YazdirPresenter p(nullptr, job, _(YazdirPresenter::FIS_MESAJ));
    EXPECT_EQ(job.ran, 5);
    EXPECT_EQ(job.closes, 1);
    EXPECT_EQ(p.error(), "");
    EXPECT_TRUE(animating);
    EXPECT_EQ(driver.lastMessage, "Printing ticket. Please wait...");
}

TEST(YazdirView, CancelStopsMidWay)
{
    DialogDriver driver;
    driver.then([](wxDialog& d) { DialogDriver::click(d, wxID_CANCEL); });
    SlowJob job(1000);
    YazdirPresenter p(nullptr, job, "report");
    // Cancel lands after at least one step and before all 1000, yet close still runs once and no
    // error is left.
    EXPECT_GE(job.ran, 1);
    EXPECT_LT(job.ran, 1000);
    EXPECT_EQ(job.closes, 1);
    EXPECT_TRUE(p.cancelled());
    EXPECT_EQ(p.error(), "");
}

TEST(YazdirView, FailureEndsTheJobAndLeavesItsText)
{
    DialogDriver driver;
    SlowJob job(5, 1);
    YazdirPresenter p(nullptr, job, "ticket");
    EXPECT_EQ(job.ran, 1);
    EXPECT_EQ(job.closes, 1);
    EXPECT_EQ(p.error(), "Printer Error");
}

TEST(YazdirView, JobEndingBeforeTheDialogOpensStillClosesIt)
{
    // The worker finishes before the GUI thread reaches the modal loop.
    class Instant : public PrintJob {
    public:
        bool step() override { return false; }
        void close() noexcept override {}
    } job;
    DialogDriver driver;
    // The queued sleep holds up the GUI thread so the instant job can end before the modal loop is
    // reached. For that reason opened() may be 0 or 1.
    wxTheApp->CallAfter([] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); });
    YazdirPresenter p(nullptr, job, "fast");
    EXPECT_EQ(p.error(), "");
    EXPECT_LE(driver.opened(), 1);
}

}  // namespace
}  // namespace zozere
