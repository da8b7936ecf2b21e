/*
 * Shows its frames in turn on a wxTimer that the control owns. Start and Stop check IsRunning, so
 * repeated calls do no harm. Each Tick shows frames_[next_] and advances next_.
 */
#include "view/myanimationctrl.h"

namespace zozere {

MyAnimationCtrl::MyAnimationCtrl(wxWindow* parent, wxWindowID id, const std::vector<wxBitmap>& frames,
                                 int interval, const wxPoint& pos, const wxSize& size, long style,
                                 const wxString& name)
    : MyStaticBitmap(parent, id, wxNullBitmap, pos, size, style, name), interval_(interval), timer_(this)
{
    // Only this control's own timer id drives Tick.
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); }, timer_.GetId());
    if (!frames.empty())
        SetBitmaps(frames);
}

// The timer is stopped so that no tick reaches a destroyed control.
MyAnimationCtrl::~MyAnimationCtrl() { timer_.Stop(); }

void MyAnimationCtrl::SetBitmaps(const std::vector<wxBitmap>& frames)
{
    frames_ = frames;
    if (!frames_.empty())
        SetBitmap(frames_.front());
}

void MyAnimationCtrl::Start()
{
    if (!timer_.IsRunning())
        timer_.Start(interval_);
}

void MyAnimationCtrl::Stop()
{
    if (timer_.IsRunning())
        timer_.Stop();
}

void MyAnimationCtrl::Tick()
{
    if (frames_.empty())
        return;
    try {
        // With three frames, next_ 2 shows frame 2 and becomes 3, and the next tick starts again
        // at 0. This check also covers a SetBitmaps that shrank the list.
        if (next_ >= frames_.size())
            next_ = 0;
        SetBitmap(frames_[next_]);
        ++next_;
    } catch (...) {
        // A frame that cannot be shown is skipped.
    }
}

}  // namespace zozere
