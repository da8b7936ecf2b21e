// Events of the About dialog.
#pragma once

namespace zozere {

class HakkindaPresenter;
class HakkindaView;

class HakkindaInteractor {
public:
    void install(HakkindaPresenter& presenter, HakkindaView& view);

private:
    void onKapat();
    HakkindaPresenter* presenter_ = nullptr;
};

}  // namespace zozere
