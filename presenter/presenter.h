// Base of every presenter: the calling presenter and the dialog's result.
#pragma once

#include <exception>
#include <string>

#include "presenter/iview.h"

namespace zozere {

class Presenter {
public:
    explicit Presenter(Presenter* parent = nullptr) : parent_(parent) {}
    virtual ~Presenter() = default;
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    Presenter* parent() const noexcept { return parent_; }
    // The parent presenter's window, the window parent of this presenter's view.
    wxWindow* parentWindow() const { return parent_ ? parent_->window() : nullptr; }
    // This presenter's window (none while it has no view, or with a fake view).
    virtual wxWindow* window() const = 0;

    // True when the dialog was confirmed; read by the caller after construction.
    bool result() const noexcept { return result_; }

protected:
    // Logs `e` and shows its text in an error dialog over `view`.
    static void reportError(IView& view, const std::exception& e);

    bool result_ = false;

private:
    Presenter* parent_;
};

}  // namespace zozere
