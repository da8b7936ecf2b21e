// The About dialog.
#pragma once

#include <memory>

#include "presenter/presenter.h"

namespace zozere {

class HakkindaView;
class HakkindaInteractor;

class HakkindaPresenter : public Presenter {
public:
    // Shows the About dialog over the parent's window; returns when it is closed.
    explicit HakkindaPresenter(Presenter* parent);
    ~HakkindaPresenter() override;

    void close();
    wxWindow* window() const override;

private:
    HakkindaView* view_ = nullptr;  // destroyed by its own stop()
    std::unique_ptr<HakkindaInteractor> interactor_;
};

}  // namespace zozere
