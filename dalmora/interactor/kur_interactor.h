// Events of the setup wizard.
#pragma once

namespace zozere {

class KurPresenter;
class KurView;

class KurInteractor {
public:
    void install(KurPresenter& presenter, KurView& view);
};

}  // namespace zozere
