/*
 * Checks MyAnimationCtrl's frame cycle and timer. Construction shows frame 0, each Tick shows the
 * next frame and wraps after the last, and the default interval is 200 ms. Start and Stop drive
 * the timer, and a restart resumes at the index where it stopped.
 */
#include "view/myanimationctrl.h"

#include <chrono>

#include <gtest/gtest.h>

#include "view/dialogdriver.h"
#include "view/image/image.h"

namespace zozere {
namespace {

TEST(MyAnimationCtrl, CyclesThroughItsFramesAndResumes)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "anim");
    const std::vector<wxBitmap> frames = image::frames("printing", 8);
    auto* anim = new MyAnimationCtrl(frame, wxID_ANY, frames);
    EXPECT_TRUE(anim->GetBitmap().IsSameAs(frames[0])) << "the first frame shows at once";
    EXPECT_EQ(anim->GetInterval(), 200);
    // Tick shows the frame at the next index and then advances it, so the first tick shows
    // frames[0] again.
    for (int i = 0; i < 8; ++i) {
        anim->Tick();
        EXPECT_TRUE(anim->GetBitmap().IsSameAs(frames[i])) << i;
    }
    anim->Tick();
    EXPECT_TRUE(anim->GetBitmap().IsSameAs(frames[0])) << "starts again after the eighth";

    anim->Start();
    EXPECT_TRUE(anim->IsRunning());
    const auto before = anim->GetNextIndex();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(test::runUntil([&] { return anim->GetNextIndex() != before; }, 2000));
    // 150 ms rather than 200 ms leaves slack for timer jitter.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
    anim->Stop();
    EXPECT_FALSE(anim->IsRunning());
    const auto stoppedAt = anim->GetNextIndex();
    anim->Start();
    EXPECT_EQ(anim->GetNextIndex(), stoppedAt) << "resumes where it stopped";
    frame->Destroy();
}

}  // namespace
}  // namespace zozere
