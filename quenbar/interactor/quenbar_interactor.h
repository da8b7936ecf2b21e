// Events of the report program's main window.
#pragma once

namespace zozere {

class QuenbarPresenter;
class QuenbarView;

class QuenbarInteractor {
public:
    void install(QuenbarPresenter& presenter, QuenbarView& view);

private:
    QuenbarPresenter* presenter_ = nullptr;
};

}  // namespace zozere
