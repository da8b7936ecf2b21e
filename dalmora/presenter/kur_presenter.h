// The setup wizard: makes or takes over an installation.
#pragma once

#include "presenter/presenter.h"

namespace zozere {

class KurPresenter : public Presenter {
public:
    // Runs the wizard modally (no parent window); returns when it has ended.
    KurPresenter();
    ~KurPresenter() override;

    // result(): the wizard finished the installation.
    // True when the wizard has just set the administrator password.
    bool yeniYoneticiSifresi() const noexcept { return yeniYoneticiSifresi_; }
    wxWindow* window() const override { return nullptr; }

private:
    bool yeniYoneticiSifresi_ = false;
};

}  // namespace zozere
