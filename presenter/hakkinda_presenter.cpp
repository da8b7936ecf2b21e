/*
 * Builds the About dialog from the application object's texts and shows it modally from the
 * constructor.
 */
#include "presenter/hakkinda_presenter.h"

#include "model/zozereapp.h"

namespace zozere {

HakkindaBilgi HakkindaPresenter::bilgi()
{
    const ZozereApp& app = ZozereApp::getInstance();
    return {app.programIsmi(), ZozereApp::VERSION.string(), app.firmaIsmi(), app.adres(), app.tel(),
            app.faks(),        app.email(),                 app.webSitesi()};
}

HakkindaPresenter::HakkindaPresenter(Presenter* parent) : Presenter(parent)
{
    view_ = HakkindaViewFactory::make(*this, parentWindow(), bilgi());
    view_->start();
    // stop() destroys the view, so the pointer is cleared once start() returns; close() and
    // window() then see no view.
    view_ = nullptr;
}

void HakkindaPresenter::close()
{
    if (view_)
        view_->stop();
}

wxWindow* HakkindaPresenter::window() const { return view_ ? view_->window() : nullptr; }

}  // namespace zozere
