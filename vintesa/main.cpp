// Vintesa, the operator program.
#include <exception>

#include "model/log.h"
#include "model/zozereapp.h"
#include "presenter/uitrace.h"
#include "view/util.h"
#include "vintesa/presenter/vintesa_presenter.h"
#include "vintesa/view/vintesa_view.h"

// Starts the UI trace and then the program through programiBaslat; only when that succeeds does it
// install the views and run the main presenter, whose exit status becomes the process status.
// Status stays 1 if startup fails or an exception is logged. View shutdown, app finalize and trace
// stop run on every path.
int main(int argc, char** argv)
{
    zozere::uitrace::start("Vintesa");
    zozere::ZozereApp& app = zozere::ZozereApp::getInstance();
    int status = 1;
    if (zozere::view::programiBaslat("Vintesa", argc, argv)) {
        try {
            zozere::installVintesaViews();
            zozere::VintesaPresenter presenter;
            status = presenter.exitStatus();
        } catch (const std::exception& e) {
            zozere::util::logException(e, "Vintesa");
        }
    }
    zozere::view::shutdownApp();
    app.finalize();
    zozere::uitrace::write("exit", {{"status", status}});
    zozere::uitrace::stop();
    return status;
}
