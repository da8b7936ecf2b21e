// The About dialog.
#pragma once

#include <string>

#include "presenter/presenter.h"
#include "presenter/viewfactory.h"

namespace zozere {

// What the About dialog is given: the application object's texts.
struct HakkindaBilgi {
    std::string programIsmi, surum, firmaIsmi, adres, tel, faks, email, webSitesi;
};

// The About dialog's view; start() shows it modally, stop() ends and destroys it.
class IHakkindaView : public IView {};

class HakkindaPresenter;
// Makes the view and its interactor, bound to the presenter; installed by the
// view layer (view::installSharedViews), by fakes in tests.
using HakkindaViewFactory = ViewFactory<IHakkindaView, HakkindaPresenter&, wxWindow*, const HakkindaBilgi&>;

class HakkindaPresenter : public Presenter {
public:
    // Shows the About dialog over the parent's window; returns when it is closed.
    explicit HakkindaPresenter(Presenter* parent);
    ~HakkindaPresenter() override = default;

    // The application object's texts for the dialog.
    static HakkindaBilgi bilgi();

    void close();
    wxWindow* window() const override;

private:
    IHakkindaView* view_ = nullptr;  // destroyed by its own stop()
};

}  // namespace zozere
