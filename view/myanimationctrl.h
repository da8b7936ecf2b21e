// A picture control that shows its frames in turn on a timer.
#pragma once

#include <cstddef>
#include <vector>

#include "view/mystaticbitmap.h"

namespace zozere {

class MyAnimationCtrl : public MyStaticBitmap {
public:
    MyAnimationCtrl(wxWindow* parent, wxWindowID id, const std::vector<wxBitmap>& frames = {},
                    int interval = 200, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxBORDER_NONE,
                    const wxString& name = "MyAnimationCtrl");
    ~MyAnimationCtrl() override;

    // Stores the frames and shows the first at once.
    void SetBitmaps(const std::vector<wxBitmap>& frames);
    void Start();
    void Stop();
    bool IsRunning() const { return timer_.IsRunning(); }
    int GetInterval() const { return interval_; }
    // One timer tick: shows the frame at the index and advances it, wrapping.
    void Tick();
    std::size_t GetNextIndex() const { return next_; }

private:
    std::vector<wxBitmap> frames_;
    int interval_;
    std::size_t next_ = 0;
    wxTimer timer_;
};

}  // namespace zozere
