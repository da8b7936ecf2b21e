// Binds the main window's menus, buttons and keys to the main presenter.
#pragma once

namespace zozere {

class VintesaPresenter;
class VintesaView;

class VintesaInteractor {
public:
    void install(VintesaPresenter& presenter, VintesaView& view);
};

}  // namespace zozere
