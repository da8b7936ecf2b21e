// Events of the indicator information dialog.
#pragma once

namespace zozere {

class IndikatorBilgiPresenter;
class IndikatorBilgiView;

class IndikatorBilgiInteractor {
public:
    void install(IndikatorBilgiPresenter& presenter, IndikatorBilgiView& view);
};

}  // namespace zozere
