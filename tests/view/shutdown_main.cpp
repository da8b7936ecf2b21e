// The GUI session ending while worker threads keep posting: posts made after the
// end has begun are dropped, and none touches the deleted application object
// (run under the sanitizers to see the difference).
#include <atomic>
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

void runLoopFor(std::chrono::milliseconds ms)
{
    const auto end = std::chrono::steady_clock::now() + ms;
    while (std::chrono::steady_clock::now() < end) {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(1ms);
    }
}

TEST(GuiSession, PostsAcrossTheEndAreDropped)
{
    std::atomic<bool> stop{false};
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
                // Slower than the GUI thread drains them, so its loop gets to the end.
                std::this_thread::sleep_for(50us);
            }
        });
    }
    runLoopFor(200ms);
    EXPECT_GT(ran.load(), 0) << "posts run while the session lasts";

    view::shutdownApp();
    EXPECT_FALSE(view::appRunning());
    const long postedAtEnd = posted;
    std::this_thread::sleep_for(100ms);
    const int ranAfterEnd = ran;
    std::this_thread::sleep_for(100ms);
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
