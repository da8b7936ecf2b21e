#include "model/zozereapp.h"
#include "presenter/uitrace.h"
#include "quenbar/presenter/quenbar_presenter.h"
#include "quenbar/view/quenbar_views.h"
#include "view/util.h"

int main(int argc, char** argv)
{
    using namespace zozere;
    uitrace::start("Quenbar");
    ZozereApp::getInstance().initialize(argc, argv);
    int status = 0;
    try {
        view::GuiSession gui;
        installQuenbarViews();
        QuenbarPresenter presenter;
        status = presenter.basladi() ? 0 : 1;
    } catch (const std::exception& e) {
        view::showException(nullptr, e);
        status = 1;
    }
    ZozereApp::getInstance().finalize();
    uitrace::write("exit", {{"status", status}});
    return status;
}
