// Events of the parameter dialog.
#pragma once

namespace zozere {

class ParametrePresenter;
class ParametreView;

class ParametreInteractor {
public:
    void install(ParametrePresenter& presenter, ParametreView& view);
};

}  // namespace zozere
