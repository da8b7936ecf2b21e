// Dalmora, the administration program.
#include <exception>

#include "dalmora/presenter/dalmora_presenter.h"
#include "dalmora/presenter/kur_dosya.h"
#include "dalmora/view/dalmora_view.h"
#include "model/log.h"
#include "model/zozereapp.h"
#include "presenter/uitrace.h"
#include "view/util.h"

// The exit status is 1 unless the presenter is built and reports its own.
int main(int argc, char** argv)
{
    zozere::uitrace::start("Dalmora");
    zozere::ZozereApp& app = zozere::ZozereApp::getInstance();
    int status = 1;
    // If start-up fails, nothing inside runs and status stays 1.
    if (zozere::view::programiBaslat("Dalmora", argc, argv)) {
        try {
            zozere::kur::artiklariTemizle();
            // The GUI session's scope closes before app.finalize, whether the block ends normally
            // or by an exception.
            zozere::view::GuiSession gui;
            zozere::installDalmoraViews();
            zozere::DalmoraPresenter presenter;
            // Read from the presenter once its construction has returned.
            status = presenter.exitStatus();
        } catch (const std::exception& e) {
            // An exception is logged, and the program exits with status 1 instead of terminating.
            zozere::logError(std::string("Dalmora: ") + e.what());
            status = 1;
        }
    }
    // Runs on every path, including a failed start-up.
    app.finalize();
    zozere::uitrace::write("exit", {{"status", status}});
    zozere::uitrace::stop();
    return status;
}
