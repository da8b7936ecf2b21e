// The print-progress view: the please-wait dialog with the printing animation.
#pragma once

#include <vector>

#include "presenter/yazdir_presenter.h"
#include "view/bekleme.h"
#include "view/util.h"

namespace zozere {

class YazdirView : public IYazdirView {
public:
    explicit YazdirView(wxWindow* parent);
    void showWait(const std::string& mesaj, std::function<void()> cancelFunc) override;
    void hideWait() override;
    void start() {}
    void stop() {}

private:
    wxWindow* parent_;
    std::vector<wxBitmap> waitingImages_;
    view::KendiBeklemeleri waits_;
    view::PostGuard guard_;
    view::GuiPoster poster_ = guard_.poster();
};

}  // namespace zozere
