// Events of the change-indicator dialog.
#pragma once

namespace zozere {

class IndikatorDegistirPresenter;
class IndikatorDegistirView;

class IndikatorDegistirInteractor {
public:
    void install(IndikatorDegistirPresenter& presenter, IndikatorDegistirView& view);
};

}  // namespace zozere
