#include "presenter/hakkinda_presenter.h"

#include "interactor/hakkinda_interactor.h"
#include "model/zozereapp.h"
#include "view/hakkinda_view.h"

namespace zozere {

HakkindaPresenter::HakkindaPresenter(Presenter* parent) : Presenter(parent)
{
    const ZozereApp& app = ZozereApp::getInstance();
    view_ = new HakkindaView(parentWindow(), app.programIsmi(), ZozereApp::VERSION.string(), app.firmaIsmi(),
                             app.adres(), app.tel(), app.faks(), app.email(), app.webSitesi());
    interactor_ = std::make_unique<HakkindaInteractor>();
    interactor_->install(*this, *view_);
    view_->start();
    view_ = nullptr;
}

HakkindaPresenter::~HakkindaPresenter() = default;

void HakkindaPresenter::close()
{
    if (view_)
        view_->stop();
}

wxWindow* HakkindaPresenter::window() const { return view_; }

}  // namespace zozere
