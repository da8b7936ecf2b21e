// Events of the main window: close box, menus, toolbar and page controls.
#pragma once

namespace zozere {

class DalmoraPresenter;
class DalmoraView;

class DalmoraInteractor {
public:
    void install(DalmoraPresenter& presenter, DalmoraView& view);
};

}  // namespace zozere
