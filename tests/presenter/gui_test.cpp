/*
 * Tests for gui::post and its kin: calls posted from other threads reach the installed poster in
 * order. Calls from a Guard's poster are dropped if the guard is gone when they run. Without a
 * poster nothing is queued. removePoster returns even while threads keep posting. PosterScope
 * installs a poster that feeds a Queue and removes it when destroyed.
 */
#include "presenter/gui.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace zozere {
namespace {

using namespace std::chrono_literals;

// A GUI thread stand-in: posts queue up, the test runs them.
struct Queue {
    std::mutex m;
    std::deque<gui::Call> calls;
    void push(gui::Call c)
    {
        std::lock_guard lock(m);
        calls.push_back(std::move(c));
    }
    // Takes the pending calls under the lock but runs them outside it, so a call may post again
    // without blocking. Returns how many ran.
    std::size_t runAll()
    {
        std::deque<gui::Call> now;
        {
            std::lock_guard lock(m);
            now.swap(calls);
        }
        for (auto& c : now)
            c();
        return now.size();
    }
};

struct PosterScope {
    // `cost`: how long handing one call over takes (the toolkit's queue is not free).
    explicit PosterScope(Queue& q, std::chrono::microseconds cost = 0us)
    {
        // The second function decides isGuiThread; answering false makes every thread, the test's
        // own included, count as a worker.
        gui::installPoster(
            [&q, cost](gui::Call c) {
                if (cost.count())
                    std::this_thread::sleep_for(cost);
                q.push(std::move(c));
            },
            [] { return false; });
    }
    ~PosterScope() { gui::removePoster(); }
};

TEST(GuiPost, InOrderAndDroppedForAGoneOwnerOrWithoutAPoster)
{
    Queue q;
    std::vector<int> order;
    {
        PosterScope scope(q);
        EXPECT_FALSE(gui::isGuiThread());
        // One worker posts 0 to 99, and they must run in that order.
        std::thread worker([&] {
            for (int i = 0; i < 100; ++i)
                gui::post([&order, i] { order.push_back(i); });
        });
        worker.join();
        q.runAll();
        ASSERT_EQ(order.size(), 100u);
        for (int i = 0; i < 100; ++i)
            EXPECT_EQ(order[i], i);

        int ran = 0;
        gui::Poster poster;
        {
            gui::Guard guard;
            poster = guard.poster();
            poster([&] { ++ran; });
            q.runAll();
            // When this second call runs, the guard is already destroyed, so only the first call
            // counted.
            poster([&] { ++ran; });  // queued while the owner lives, run after it has gone
        }
        q.runAll();
        EXPECT_EQ(ran, 1);
    }
    EXPECT_TRUE(gui::isGuiThread()) << "without a poster every thread counts as the GUI thread";
    // With no poster installed the call does not reach the queue.
    gui::post([&order] { order.push_back(-1); });
    EXPECT_EQ(q.runAll(), 0u);
}

TEST(GuiPost, RemovalIsNotHeldUpByThreadsThatKeepPosting)
{
    Queue q;
    // A 50 µs hand-over keeps each posting thread inside the poster for a while, so removal meets
    // posts already in progress.
    auto scope = std::make_unique<PosterScope>(q, 50us);
    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
    for (int i = 0; i < 8; ++i)
        workers.emplace_back([&] {
            while (!stop)
                gui::post([] {});
        });
    std::this_thread::sleep_for(20ms);
    std::atomic<bool> removed{false};
    // Removal runs on its own thread so the test can give up after five seconds instead of
    // hanging.
    std::thread remover([&] {
        scope.reset();
        removed = true;
    });
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (!removed && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(1ms);
    const bool inTime = removed;
    // Workers are stopped whether or not removal finished, so the joins below end.
    stop = true;
    for (auto& w : workers)
        w.join();
    remover.join();
    EXPECT_TRUE(inTime) << "removePoster waited for posters that kept coming";
    q.runAll();
    // Once removed, the poster receives nothing, so this call must never run.
    gui::post([] { FAIL() << "posted after the removal"; });
    EXPECT_EQ(q.runAll(), 0u);
}

}  // namespace
}  // namespace zozere
