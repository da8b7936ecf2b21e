// The GUI session ending while worker threads keep posting: posts made after the
// end has begun are dropped, and none touches the deleted application object
// (run under the sanitizers to see the difference).
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <stop_token>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "presenter/gui.h"
#include "support/testenv.h"
#include "view/util.h"

namespace zozere {
namespace {

using namespace std::chrono_literals;

// Runs the loop for `ms`, and on a loaded machine on until `enough` holds (5 s at most).
void runLoopFor(std::chrono::milliseconds ms, const std::function<bool()>& enough = [] { return true; })
{
    const auto start = std::chrono::steady_clock::now();
    for (auto now = start; now < start + 5s; now = std::chrono::steady_clock::now()) {
        if (now >= start + ms && enough())
            break;
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(1ms);
    }
}

// One session: workers post while it runs and at full speed while it ends.
void sessionWithPostingWorkers(int cycle)
{
    std::atomic<bool> stop{false}, throttle{true};
    std::atomic<int> ran{0};
    std::atomic<long> posted{0};
    view::initApp();
    ASSERT_TRUE(view::appRunning());
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i) {
        workers.emplace_back([&, i] {
            while (!stop) {
                if (i % 2)
                    view::postToGui([&ran] { ++ran; });
                else
                    gui::post([&ran] { ++ran; });
                ++posted;
                // While the session lasts, slower than the GUI thread drains them.
                if (throttle)
                    std::this_thread::sleep_for(50us);
            }
        });
    }
    runLoopFor(30ms, [&] { return ran.load() > 0; });
    EXPECT_GT(ran.load(), 0) << "posts run while the session lasts, cycle " << cycle;

    throttle = false;
    std::this_thread::sleep_for(2ms);
    std::atomic<bool> hung{false};
    std::mutex m;
    std::condition_variable_any cv;
    std::jthread watchdog([&](std::stop_token st) {
        std::unique_lock lock(m);
        if (!cv.wait_for(lock, st, 10s, [] { return false; }) && !st.stop_requested()) {
            hung = true;
            stop = true;
        }
    });
    view::shutdownApp();
    watchdog.request_stop();
    watchdog.join();
    EXPECT_FALSE(hung) << "the session's end kept running posts made after it began";
    EXPECT_FALSE(view::appRunning());

    const long postedAtEnd = posted;
    std::this_thread::sleep_for(10ms);
    const int ranAfterEnd = ran;
    std::this_thread::sleep_for(10ms);
    stop = true;
    for (auto& w : workers)
        w.join();
    EXPECT_GT(posted.load(), postedAtEnd) << "the workers went on posting after the end";
    EXPECT_EQ(ran.load(), ranAfterEnd) << "nothing posted after the end runs";
    // Without an application the same calls are still safe.
    view::postToGui([&ran] { ++ran; });
    gui::post([&ran] { ++ran; });
    EXPECT_EQ(ran.load(), ranAfterEnd);
}

TEST(GuiSession, PostsAcrossTheEndAreDropped)
{
    // The end is short: several sessions give the workers many chances to race it.
    // A worker that posted into the deleted application object blocks for good on
    // its freed lock (or the sanitizer stops it): the watchdog ends such a run.
    std::mutex m;
    std::condition_variable_any cv;
    std::jthread watchdog([&](std::stop_token st) {
        std::unique_lock lock(m);
        if (!cv.wait_for(lock, st, 60s, [] { return false; }) && !st.stop_requested()) {
            std::fprintf(stderr, "FAILED: a worker is stuck posting across the session's end\n");
            std::_Exit(1);
        }
    });
    for (int cycle = 0; cycle < 20 && !HasFailure(); ++cycle)
        sessionWithPostingWorkers(cycle);
}

}  // namespace
}  // namespace zozere

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    zozere::test::TempDir root;
    zozere::test::useInstallationRoot(root.path());
    zozere::test::useLanguage("en");
    return RUN_ALL_TESTS();
}
