// Quenbar, the report program.
#include <cstdio>
#include <exception>

#include "model/util.h"
#include "model/zozereapp.h"
#include "presenter/uitrace.h"
#include "quenbar/presenter/quenbar_presenter.h"
#include "quenbar/view/quenbar_views.h"
#include "view/util.h"

int main(int argc, char** argv)
{
    using namespace zozere;
    uitrace::start("Quenbar");
    ZozereApp& app = ZozereApp::getInstance();
    int status = 1;
    if (view::programiBaslat("Quenbar", argc, argv)) {
        try {
            view::GuiSession gui;
            installQuenbarViews();
            QuenbarPresenter presenter;
            // A failed installation check or load has been shown; the program ends with 1.
            status = presenter.basladi() ? 0 : 1;
        } catch (const std::exception& e) {
            // No display, or a failure the windows could not show: the log and stderr tell.
            util::logException(e, "Quenbar");
            std::fprintf(stderr, "Quenbar: %s\n", e.what());
        }
    }
    app.finalize();
    uitrace::write("exit", {{"status", status}});
    uitrace::stop();
    return status;
}
