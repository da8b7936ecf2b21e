// The panels' posting setter: one posted call at a time, the newest value wins,
// and a value set after a call was posted is never lost.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "vintesa/view/sondeger.h"

namespace zozere {
namespace {

// The installed poster queues calls instead of running them, so each test decides when the "GUI
// thread" runs them. The thread that built the fixture counts as the GUI thread.
class SonDegerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gui::installPoster(
            [this](gui::Call c) {
                // The queue is locked because the setter posts from other threads.
                std::lock_guard l(m);
                kuyruk.push_back(std::move(c));
            },
            [this] { return std::this_thread::get_id() == guiThread; });
    }
    void TearDown() override { gui::removePoster(); }
    // Drains the queue on the calling thread. The lock is released before each call, so a call
    // that posts again does not deadlock, and its new call runs in the same drain.
    void isle()
    {
        for (;;) {
            gui::Call c;
            {
                std::lock_guard l(m);
                if (kuyruk.empty())
                    return;
                c = std::move(kuyruk.front());
                kuyruk.pop_front();
            }
            c();
        }
    }
    std::size_t bekleyen()
    {
        std::lock_guard l(m);
        return kuyruk.size();
    }
    // Runs f on a new thread and joins it, so the setter sees a caller that is not the GUI thread.
    void baskaThreadden(const std::function<void()>& f) { std::thread(f).join(); }

    std::thread::id guiThread = std::this_thread::get_id();
    std::mutex m;
    std::deque<gui::Call> kuyruk;
    SonDeger<int> setter;
    std::vector<int> uygulanan;
    std::function<void(int)> uygula = [this](int v) { uygulanan.push_back(v); };
};

TEST_F(SonDegerTest, ValuesFromAnotherThreadArriveOnceWithTheNewest)
{
    baskaThreadden([&] {
        for (int v : {1, 2, 3})
            setter.ayarla([](gui::Call c) { gui::post(std::move(c)); }, v, uygula);
    });
    // Three sets made while the first call is still queued leave only one call, and that call
    // applies 3.
    EXPECT_EQ(bekleyen(), 1u) << "one call while one is pending";
    isle();
    EXPECT_EQ(uygulanan, std::vector<int>{3});
    baskaThreadden([&] { setter.ayarla([](gui::Call c) { gui::post(std::move(c)); }, 4, uygula); });
    isle();
    EXPECT_EQ(uygulanan, (std::vector<int>{3, 4})) << "a new call once the last one ran";
}

TEST_F(SonDegerTest, OnTheGuiThreadAValueIsAppliedAtOnceAndStaysTheNewest)
{
    baskaThreadden([&] { setter.ayarla([](gui::Call c) { gui::post(std::move(c)); }, 7, uygula); });
    // On the GUI thread the value is applied at once. The call queued earlier from the other
    // thread still runs later and applies the newest value, 8.
    setter.ayarla([](gui::Call c) { gui::post(std::move(c)); }, 8, uygula);
    EXPECT_EQ(uygulanan, std::vector<int>{8});
    isle();
    EXPECT_EQ(uygulanan, (std::vector<int>{8, 8})) << "the pending call applies the newest, not 7";
}

TEST_F(SonDegerTest, ManyThreadsNeverLoseTheLastValue)
{
    std::vector<std::thread> t;
    for (int n = 0; n < 4; ++n)
        t.emplace_back([&, n] {
            for (int i = 0; i < 2000; ++i) {
                setter.ayarla([](gui::Call c) { gui::post(std::move(c)); }, n * 10000 + i, uygula);
                if (i % 100 == 0)
                    std::this_thread::yield();
            }
        });
    // Four threads set 8000 values in all while the queue is drained 50 times.
    for (int i = 0; i < 50; ++i)
        isle();
    for (auto& x : t)
        x.join();
    // A final set after all threads are joined must be the last value applied. Fewer than 8001
    // applied values shows that posts were merged.
    baskaThreadden([&] { setter.ayarla([](gui::Call c) { gui::post(std::move(c)); }, -1, uygula); });
    isle();
    ASSERT_FALSE(uygulanan.empty());
    EXPECT_EQ(uygulanan.back(), -1);
    EXPECT_LT(uygulanan.size(), 8001u) << "calls do not pile up";
}

}  // namespace
}  // namespace zozere
