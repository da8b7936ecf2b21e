/*
 * Tests that YazdirPresenter runs a print job step by step behind a please-wait view. It then
 * closes the job once, hides the view once, and reports the outcome through two trace events,
 * cancelled() and error(). showWait blocks until hideWait, while each step first waits for
 * showWait, so a run can only finish if the steps run on a thread other than the one inside
 * showWait. Dialog holds the state both fakes share under one mutex. A second test covers a view
 * made by the factory, which the presenter deletes when it goes away.
 */
#include "presenter/yazdir_presenter.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include <gtest/gtest.h>

#include "e2e/harness.h"
#include "model/zozereexception.h"

namespace zozere {
namespace {

// Shared by the fake view and the fake job: the dialog's Cancel and its state.
struct Dialog {
    std::mutex m;
    std::condition_variable cv;
    bool shown = false, hidden = false;
    int hides = 0;
    std::function<void()> cancel;

    void waitShown()
    {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return shown; });
    }
    void pressCancel()
    {
        std::function<void()> c;
        {
            std::lock_guard lock(m);
            c = cancel;
        }
        // The callback is copied under the lock but called only after the lock is released, so it
        // may take m itself, as hideWait does, without deadlocking on the non-recursive mutex.
        c();
    }
};

class FakeYazdirView : public IYazdirView {
public:
    explicit FakeYazdirView(Dialog& d, int* deleted = nullptr) : d_(d), deleted_(deleted) {}
    ~FakeYazdirView() override
    {
        if (deleted_)
            ++*deleted_;
    }
    void showWait(const std::string&, std::function<void()> cancelFunc) override
    {
        std::unique_lock lock(d_.m);
        d_.cancel = std::move(cancelFunc);
        d_.shown = true;
        d_.cv.notify_all();
        // Blocks the caller until hideWait sets hidden; the wait releases m, so steps and hideWait
        // can still take it.
        d_.cv.wait(lock, [&] { return d_.hidden; });
    }
    void hideWait() override
    {
        std::lock_guard lock(d_.m);
        d_.hidden = true;
        ++d_.hides;
        d_.cv.notify_all();
    }

private:
    Dialog& d_;
    int* deleted_;
};

// A job of `steps` steps; it may press Cancel during one step or fail at one.
class FakeJob : public PrintJob {
public:
    FakeJob(Dialog& d, int steps, int cancelAt = 0, int failAt = 0)
        : d_(d), steps_(steps), cancelAt_(cancelAt), failAt_(failAt)
    {
    }
    bool step() override
    {
        // Each step waits until the cancel callback has been stored, so pressCancel never calls an
        // empty function.
        d_.waitShown();
        ++ran;
        // ran is at least 1 here, so a failAt or cancelAt of 0 never matches.
        if (ran == failAt_)
            throw FisFormatException();
        if (ran == cancelAt_)
            d_.pressCancel();
        // True asks for another step; with steps 4 the calls return true, true, true, false, so
        // ran ends at 4.
        return ran < steps_;
    }
    void close() noexcept override { ++closes; }
    void cancel() noexcept override { ++cancels; }

    int ran = 0, closes = 0, cancels = 0;

private:
    Dialog& d_;
    int steps_, cancelAt_, failAt_;
};

struct Case {
    const char* name;
    int steps, cancelAt, failAt;
    int expectedRan;
    bool expectError, expectCancelled;
    YazdirPresenter::Kind kind;
    const char* traceKind;
    const char* traceState;
};

using K = YazdirPresenter::Kind;

class YazdirRun : public testing::TestWithParam<Case> {};

TEST_P(YazdirRun, StepsCloseAndHide)
{
    const Case c = GetParam();
    e2e::TraceCapture capture;
    Dialog dialog;
    FakeJob job(dialog, c.steps, c.cancelAt, c.failAt);
    // The constructor runs the whole job before it returns, so the checks below can read the
    // results straight away.
    YazdirPresenter p(nullptr, std::make_unique<FakeYazdirView>(dialog), job, YazdirPresenter::FIS_MESAJ, c.kind);
    const auto print = capture.events({{"ev", "print"}});
    ASSERT_EQ(print.size(), 2u);
    EXPECT_EQ(print[0].str("kind"), c.traceKind);
    EXPECT_EQ(print[0].str("state"), "started");
    EXPECT_EQ(print[1].str("kind"), c.traceKind);
    EXPECT_EQ(print[1].str("state"), c.traceState);
    EXPECT_EQ(job.ran, c.expectedRan);
    EXPECT_EQ(job.closes, 1) << "the end hook runs exactly once";
    EXPECT_EQ(dialog.hides, 1);
    EXPECT_EQ(p.cancelled(), c.expectCancelled);
    // Every Cancel press reaches the job's cancel once, even in cancel_during_last, where the run
    // still ends done and cancelled() is false.
    EXPECT_EQ(job.cancels, c.cancelAt ? 1 : 0);
    if (c.expectError)
        EXPECT_EQ(p.error(), "Ticket format is not valid.");
    else
        EXPECT_EQ(p.error(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, YazdirRun,
    testing::Values(Case{"runs_to_end", 4, 0, 0, 4, false, false, K::Ticket, "ticket", "done"},
                    Case{"single_step", 1, 0, 0, 1, false, false, K::Trial, "trial", "done"},
                    // A cancel during a step takes effect after that step.
                    Case{"cancel_during_second", 5, 2, 0, 2, false, true, K::Summary, "summary", "cancelled"},
                    Case{"cancel_during_first", 2, 1, 0, 1, false, true, K::Detail, "detail", "cancelled"},
                    // Cancel in the last step stops nothing: every byte went out.
                    Case{"cancel_during_last", 2, 2, 0, 2, false, false, K::Ticket, "ticket", "done"},
                    Case{"fails_on_first_step", 3, 0, 1, 1, true, false, K::Ticket, "ticket", "failed"},
                    Case{"fails_mid_way", 5, 0, 3, 3, true, false, K::Summary, "summary", "failed"}),
    [](const auto& info) { return std::string(info.param.name); });

class ParentPresenter : public Presenter {
public:
    wxWindow* window() const override { return reinterpret_cast<wxWindow*>(0x2000); }
};

TEST(YazdirPresenter, GetsItsViewFromTheFactoryAndDeletesItAtTheEnd)
{
    Dialog dialog;
    int deleted = 0;
    wxWindow* parentWindow = nullptr;
    YazdirViewFactory::install([&](wxWindow* parent) -> IYazdirView* {
        parentWindow = parent;
        return new FakeYazdirView(dialog, &deleted);
    });
    FakeJob job(dialog, 2);
    ParentPresenter parent;
    {
        e2e::TraceCapture capture;
        // No view or kind is passed here: the view comes from the installed factory and the kind
        // defaults to ticket.
        YazdirPresenter p(&parent, job, YazdirPresenter::RAPOR_MESAJ);
        EXPECT_EQ(job.ran, 2);
        // The view lives as long as the presenter does; deleted becomes 1 only when p leaves this
        // scope.
        EXPECT_EQ(deleted, 0);
        EXPECT_EQ(capture.events({{"ev", "print"}, {"kind", "ticket"}}).size(), 2u) << "ticket by default";
    }
    YazdirViewFactory::install(nullptr);
    EXPECT_EQ(parentWindow, parent.window());
    EXPECT_EQ(deleted, 1);

    FakeJob never(dialog, 1);
    // With the factory removed, construction throws before any step runs.
    EXPECT_THROW(YazdirPresenter(nullptr, never, "x"), std::logic_error);
    EXPECT_EQ(never.ran, 0) << "no view, no job";
}

}  // namespace
}  // namespace zozere
