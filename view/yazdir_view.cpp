#include "view/yazdir_view.h"

#include "view/messageview.h"
#include "view/windowview.h"

namespace zozere {

YazdirView::YazdirView(wxWindow* parent) : parent_(parent), waitingImages_(view::printingFrames()) {}

void YazdirView::showWait(const std::string& mesaj, std::function<void()> cancelFunc)
{
    if (pendingHide_) {
        pendingHide_ = false;
        return;
    }
    WaitingView waiting(parent_, mesaj, waitingImages_, std::move(cancelFunc));
    waitingView_ = &waiting;
    waiting.start();
    waitingView_ = nullptr;
}

void YazdirView::hideWait()
{
    poster_([this] {
        if (waitingView_)
            waitingView_->close();
        else
            pendingHide_ = true;
    });
}

}  // namespace zozere
