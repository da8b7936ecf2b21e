// Events of the detail dialog.
#pragma once

namespace zozere {

class DetayliPresenter;
class DetayliView;

class DetayliInteractor {
public:
    void install(DetayliPresenter& presenter, DetayliView& view);
    // The value selector changed to position i (-1: none of its values).
    void onCokluParametre(int i);

private:
    DetayliPresenter* presenter_ = nullptr;
};

}  // namespace zozere
