// Work behind the please-wait dialog: no dialog when it ends at once, the
// dialog until it ends otherwise, Cancel as a request, failures raised again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "presenter/bekleyen_view.h"
#include "quenbar/presenter/uzun_is.h"

namespace zozere::quenbar {
namespace {

using test::BekleyenView;

class UzunIs : public ::testing::Test {
protected:
    void TearDown() override { ::unsetenv("ZOZERE_WAIT_AFTER_MS"); }
    BekleyenView view;
};

TEST_F(UzunIs, QuickWorkShowsNoDialog)
{
    int n = 0;
    EXPECT_TRUE(uzunIs(view, "wait", [&](std::stop_token) { n = 42; }));
    EXPECT_EQ(n, 42);
    EXPECT_TRUE(view.mesajlar.empty());
    EXPECT_EQ(view.gizlemeler, 0);  // no hide left behind for a later dialog
}

TEST_F(UzunIs, LongWorkShowsTheDialogUntilItEnds)
{
    ::setenv("ZOZERE_WAIT_AFTER_MS", "20", 1);
    EXPECT_EQ(beklemeSuresi(), std::chrono::milliseconds(20));
    std::atomic<bool> bitti{false};
    EXPECT_TRUE(uzunIs(view, "Preparing", [&](std::stop_token) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        bitti = true;
    }));
    EXPECT_TRUE(bitti);
    EXPECT_EQ(view.mesajlar, (std::vector<std::string>{"Preparing"}));
    EXPECT_EQ(view.gizlemeler, 1);
}

TEST_F(UzunIs, CancelAsksTheWorkToStopAndFailuresComeBack)
{
    ::setenv("ZOZERE_WAIT_AFTER_MS", "0", 1);
    view.onWait = [](const std::function<void()>& cancel) { cancel(); };
    bool gordu = false;
    EXPECT_FALSE(uzunIs(view, "Copying", [&](std::stop_token st) {
        while (!st.stop_requested())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        gordu = true;
    }));
    EXPECT_TRUE(gordu);
    view.onWait = nullptr;
    EXPECT_THROW(uzunIs(view, "x", [](std::stop_token) { throw std::runtime_error("boom"); }), std::runtime_error);
    ::setenv("ZOZERE_WAIT_AFTER_MS", "bad", 1);
    EXPECT_EQ(beklemeSuresi(), std::chrono::milliseconds(500));
}

}  // namespace
}  // namespace zozere::quenbar
