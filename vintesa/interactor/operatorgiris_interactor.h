// Binds the login dialog's buttons and close box to its presenter.
#pragma once

namespace zozere {

class OperatorGirisPresenter;
class OperatorGirisView;

class OperatorGirisInteractor {
public:
    void install(OperatorGirisPresenter& presenter, OperatorGirisView& view);
};

}  // namespace zozere
