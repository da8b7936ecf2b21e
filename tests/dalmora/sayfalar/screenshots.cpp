// Renders the administration program's pages 7 to 13 and its three import
// dialogs to PNG files in the folder named on the command line. Run under Xvfb
// (see dalmora_pages_screenshots).
#include <cstdio>
#include <filesystem>
#include <string>

#include <wx/treebook.h>

#include "dalmora/interactor/dalmora_interactor.h"
#include "dalmora/kurulum.h"
#include "dalmora/presenter/dalmora_presenter.h"
#include "dalmora/screenshot_camera.h"
#include "dalmora/view/dalmora_view.h"
#include "model/database_fixture.h"
#include "model/zozereapp.h"
#include "presenter/viewfactory.h"
#include "testenv.h"
#include "view/util.h"

namespace fs = std::filesystem;
using namespace zozere;

namespace {

// The output folder, made absolute once in main and used by every capture.
fs::path outDir;

void capture(wxTopLevelWindow& w, const std::string& name)
{
    test::capture(w, outDir, name, 50);
}

using test::Camera;
using test::tikla;
using test::yaz;

}  // namespace

int main(int argc, char** argv)
{
    // Without an output folder, prints usage and exits with status 2.
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    outDir = fs::absolute(argv[1]);
    fs::create_directories(outDir);
    // The program runs against a temporary installation root.
    test::TempDir root;
    test::useInstallationRoot(root.path());
    // The interface language is the optional second argument, "en" when it is absent.
    const char* args[] = {argv[0], "-l", argc > 2 ? argv[2] : "en"};
    ZozereApp::getInstance().initialize(3, args);
    test::dalmoraKurulumu();

    view::GuiSession gui;
    installDalmoraViews();
    DalmoraPresenter* ana = nullptr;
    // The factory records the presenter and builds the real main window with its interactor.
    ViewFactory<IDalmoraView, DalmoraPresenter&>::install([&ana](DalmoraPresenter& p) -> IDalmoraView* {
        ana = &p;
        auto* v = new DalmoraView(ZozereApp::getInstance().programIsmi());
        v->interactor().install(p, *v);
        // The event is skipped so normal show handling continues. Work runs only when the window
        // is shown, and CallAfter defers it until the show has been processed.
        v->Bind(wxEVT_SHOW, [&ana, v](wxShowEvent& e) {
            e.Skip();
            if (!e.IsShown())
                return;
            v->CallAfter([&ana, v] {
                // Selects and captures each page from YAZICI up to SAYFA_SAYISI - 1.
                for (int i = IDalmoraView::YAZICI; i < IDalmoraView::SAYFA_SAYISI; ++i) {
                    v->book()->SetSelection(static_cast<std::size_t>(i));
                    // A page shown for the first time may paint only after a second pass.
                    capture(*v, "sayfa" + std::to_string(i));
                    capture(*v, "sayfa" + std::to_string(i));
                }
                DalmoraPresenter& p = *ana;
                // Opens the three import dialogs, whose titles are in the camera's name table
                // below, then closes the program.
                p.importDb();
                p.importCfg();
                p.importFisFormat();
                p.close();
            });
        });
        return v;
    });

    Camera camera(outDir);
    // Maps dialog titles to file names. The login dialog also gets a script that types the
    // administrator password and presses OK.
    camera.adlar = {{_("Admin Login"), "giris"},
                    {_("Import Information From Another Database"), "import_veritabani"},
                    {_("Import Program Options"), "import_secenekler"},
                    {_("Import Ticket Format"), "import_fis_formati"}};
    camera.betik[_("Admin Login")] = [](wxDialog& d) {
        yaz(d, "sifre", test::YONETICI_SIFRESI);
        tikla(d, wxID_OK);
    };
    // The whole session, including the captures scheduled above, happens while the presenter is
    // built between Register and Unregister.
    camera.Register();
    DalmoraPresenter program;
    camera.Unregister();
    (void)ana;
    ZozereApp::getInstance().finalize();
    // The program's own exit status becomes the tool's.
    return program.exitStatus();
}
