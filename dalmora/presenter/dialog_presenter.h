// Base of the administration program's modal dialogs: the view, its showing
// and its closing.
#pragma once

#include "presenter/presenter.h"

namespace zozere {

template <class View>
class DialogPresenter : public Presenter {
public:
    using Presenter::Presenter;
    void close()
    {
        if (view_ && !bitti_) {
            bitti_ = true;
            view_->stop();
        }
    }
    wxWindow* window() const override { return view_ && !bitti_ ? view_->window() : nullptr; }

protected:
    // Shows the view modally; afterwards it is gone.
    void goster()
    {
        view_->start();
        if (!bitti_) {
            bitti_ = true;
            view_->stop();
        }
        view_ = nullptr;
    }
    void bitir()
    {
        result_ = true;
        close();
    }

    View* view_ = nullptr;
    bool bitti_ = false;
};

}  // namespace zozere
