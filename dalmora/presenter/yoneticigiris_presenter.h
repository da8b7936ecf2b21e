// The administrator login.
#pragma once

#include <string>

#include "dalmora/presenter/dialog_presenter.h"

namespace zozere {

class IYoneticiGirisView : public IView {
public:
    // The typed password.
    virtual std::string sifre() const = 0;
};

class YoneticiGirisPresenter : public DialogPresenter<IYoneticiGirisView> {
public:
    // Shows the login modally; result() is true after a correct password.
    YoneticiGirisPresenter();

    void girisYap();
};

}  // namespace zozere
