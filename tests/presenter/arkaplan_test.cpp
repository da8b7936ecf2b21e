// The shared worker behind the please-wait dialog: when the dialog shows, what
// Cancel does to the work and to its waits, and what the work raised.
#include "presenter/arkaplan.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "model/database.h"
#include "presenter/bekleyen_view.h"
#include "testenv.h"

namespace zozere {
namespace {

using namespace std::chrono_literals;
using gui::ArkaPlanSonu;
using gui::Bekleme;

using test::BekleyenView;

class ArkaPlan : public ::testing::Test {
protected:
    // Clears the delay variable so a value set by one case cannot change the dialog timing of
    // another.
    void TearDown() override { ::unsetenv("ZOZERE_WAIT_AFTER_MS"); }
    BekleyenView view;
};

TEST_F(ArkaPlan, TheDialogShowsAtOnceOrOnlyForWorkThatOutlastsTheDelay)
{
    struct Case {
        const char* ad;
        Bekleme bekleme;
        const char* gecikmeMs;  // nullptr: the default half second
        std::chrono::milliseconds sure;
        bool dialog;
    };
    // Gecikmeli shows the dialog only when the work outlasts the delay read from
    // ZOZERE_WAIT_AFTER_MS. 0 ms is under the default and 300 ms is over 20 ms. Hemen shows it
    // regardless, even with a delay of 100000 ms.
    for (const Case& c : {Case{"quick, delayed", Bekleme::Gecikmeli, nullptr, 0ms, false},
                          Case{"long, delayed", Bekleme::Gecikmeli, "20", 300ms, true},
                          Case{"quick, at once", Bekleme::Hemen, nullptr, 0ms, true},
                          Case{"long, at once", Bekleme::Hemen, "100000", 100ms, true}}) {
        SCOPED_TRACE(c.ad);
        // A fresh view per case, so message and hide counts start from zero.
        BekleyenView v;
        if (c.gecikmeMs)
            ::setenv("ZOZERE_WAIT_AFTER_MS", c.gecikmeMs, 1);
        else
            ::unsetenv("ZOZERE_WAIT_AFTER_MS");
        bool bitti = false;
        // Work that ends without Cancel gives Bitti.
        EXPECT_EQ(gui::arkaPlanda(
                      v, "Preparing",
                      [&](std::stop_token) {
                          std::this_thread::sleep_for(c.sure);
                          bitti = true;
                      },
                      c.bekleme),
                  ArkaPlanSonu::Bitti);
        EXPECT_TRUE(bitti);
        EXPECT_EQ(v.mesajlar, c.dialog ? std::vector<std::string>{"Preparing"} : std::vector<std::string>{});
        // One hide per dialog: none left behind for a later one.
        EXPECT_EQ(v.gizlemeler, c.dialog ? 1 : 0);
    }
}

TEST_F(ArkaPlan, AFailureOfTheWorkIsRaisedAgain)
{
    // An exception thrown by the work is thrown again to the caller in both modes.
    for (Bekleme b : {Bekleme::Gecikmeli, Bekleme::Hemen})
        EXPECT_THROW(gui::arkaPlanda(view, "x", [](std::stop_token) { throw std::runtime_error("boom"); }, b),
                     std::runtime_error);
}

TEST_F(ArkaPlan, ACancelledRunIsCancelledHoweverTheWorkEnded)
{
    struct Case {
        const char* ad;
        std::function<void(std::stop_token)> is;
    };
    // Three ways work can end after Cancel. The first loop never ends by itself, so only devamEt
    // can leave it once a stop is requested. The second throws and the third returns normally.
    const std::vector<Case> cases{
        {"stops at its next step", [](std::stop_token st) {
             for (;;) {
                 gui::devamEt(st);
                 std::this_thread::sleep_for(1ms);
             }
         }},
        {"fails once stopped", [](std::stop_token st) {
             while (!st.stop_requested())
                 std::this_thread::sleep_for(1ms);
             throw std::runtime_error("stopped half-way");
         }},
        {"gets to its end", [](std::stop_token st) {
             while (!st.stop_requested())
                 std::this_thread::sleep_for(1ms);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ad);
        BekleyenView v;
        // Cancel is pressed as soon as the dialog shows.
        v.onWait = [](const std::function<void()>& cancel) { cancel(); };
        // Each run reports Iptal, even when the work then returns normally or throws.
        EXPECT_EQ(gui::arkaPlanda(v, "Copying", c.is, Bekleme::Hemen), ArkaPlanSonu::Iptal);
        EXPECT_EQ(v.gizlemeler, 1);
    }
}

TEST_F(ArkaPlan, CancelEndsAWaitForAFileAnotherProgramHolds)
{
    test::TempDir dir;
    const auto yol = dir / "held.dat";
    SQLiteDatabase(yol).create();
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(yol.c_str(), &h), SQLITE_OK);
    // Another connection holds an exclusive lock, so the work's transaction cannot get the file.
    ASSERT_EQ(sqlite3_exec(h, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    std::thread iptalci;
    // Cancel is pressed from a separate thread 200 ms after the dialog shows, while the work is
    // still waiting for the lock.
    view.onWait = [&](const std::function<void()>& cancel) {
        iptalci = std::thread([cancel] {
            std::this_thread::sleep_for(200ms);
            cancel();
        });
    };
    std::atomic<bool> yazildi{false};
    const auto bas = std::chrono::steady_clock::now();
    const ArkaPlanSonu son = gui::arkaPlanda(
        view, "Saving",
        [&](std::stop_token) {
            SQLiteDatabase db(yol);
            DatabaseOturumu oturum(db);
            DatabaseIslemi islem(db);
            islem.commit();
            yazildi = true;
        },
        Bekleme::Hemen);
    const auto sure = std::chrono::steady_clock::now() - bas;
    iptalci.join();
    // The lock is released only after the canceller has finished, so the work could not have
    // succeeded by the lock going away.
    sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(h);
    // The commit never completed.
    EXPECT_FALSE(yazildi);
    EXPECT_EQ(son, ArkaPlanSonu::Iptal);
    // Well before the busy wait of five seconds would have given up.
    EXPECT_LT(sure, 3s);
}

}  // namespace
}  // namespace zozere
