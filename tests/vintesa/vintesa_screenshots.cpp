// Renders the operator login dialog and the main window in each overlay mode to
// PNG files in the folder named on the command line (run under Xvfb).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "model/translation.h"
#include "model/zozereapp.h"
#include "view/util.h"
#include "vintesa/view/operatorgiris_view.h"
#include "vintesa/view/vintesa_view.h"

#include "../support/screenshot.h"

namespace fs = std::filesystem;
using namespace zozere;

namespace {

fs::path outDir;

void bekle(int n = 30)
{
    for (int i = 0; i < n; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
}

// The window as the screen shows it, menu bar included (ImageMagick's import
// reads the X screen); without import, the client area drawn by the toolkit.
void capture(wxTopLevelWindow& w, const std::string& name)
{
    w.Raise();
    w.Refresh();
    w.Update();
    bekle(60);
    const fs::path file = outDir / (name + ".png");
    const wxRect r = w.GetScreenRect();
    const std::string komut = "import -window root -crop " + std::to_string(r.width) + "x" +
                              std::to_string(r.height) + "+" + std::to_string(r.x) + "+" + std::to_string(r.y) +
                              " +repage '" + file.string() + "' 2>/dev/null";
    if (std::system(komut.c_str()) != 0)
        test::writeClientArea(w, file);
    std::printf("%s\n", file.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    // Usage: vintesa_screenshots OUT [-l CODE]
    outDir = argc > 1 ? fs::path(argv[1]) : fs::path("screenshots");
    fs::create_directories(outDir);
    std::vector<const char*> args{"Vintesa"};
    for (int i = 2; i < argc; ++i)
        args.push_back(argv[i]);
    ZozereApp::getInstance().initialize(static_cast<int>(args.size()), args.data());
    {
        view::GuiSession gui;
        auto* giris = new OperatorGirisView(nullptr, ZozereApp::getInstance().programIsmi());
        giris->setAdlar({"AHMET", "DEMO"});
        giris->setAd("DEMO");
        view::sizeWindow(giris);
        giris->CentreOnScreen();
        giris->Show();
        capture(*giris, "vintesa_login");
        giris->Hide();
        giris->Destroy();
        bekle();

        auto* v = new VintesaView(nullptr);
        v->indikatorEkle("COM1 - Baykon", IndikatorModu::calisiyor);
        v->setAktifIndikator(0);
        v->CentreOnScreen();
        v->Show();
        Gosterge g;
        g.agirlik = "  15340";
        g.birim = "kg";
        g.stability = true;
        g.yesil = true;
        v->setGosterge(0, g);
        bekle();
        capture(*v, "vintesa_main_working");
        // The texts the program shows, in the language of the run.
        const std::string bekleMesaji = _("Waiting for the vehicle to exit the platform");
        const struct {
            const char* ad;
            std::string kisa;
            IndikatorModu mod;
            std::string uzun;
        } modlar[] = {
            {"not_found", format(_("%s not found"), "Baykon"), IndikatorModu::bulunamadi, ""},
            {"searching", format(_("Searching %s"), "Baykon"), IndikatorModu::ariyor, ""},
            {"message", "COM1 - " + bekleMesaji, IndikatorModu::mesaj, "COM1\n" + bekleMesaji},
            // After a waiting message the window is laid out as before it.
            {"working_after_message", "COM1 - Baykon", IndikatorModu::calisiyor, ""},
            {"not_found_after_message", format(_("%s not found"), "Baykon"), IndikatorModu::bulunamadi, ""},
        };
        for (const auto& m : modlar) {
            v->setIndikator(0, m.kisa, m.mod, m.uzun);
            bekle();
            capture(*v, std::string("vintesa_main_") + m.ad);
        }
        v->Destroy();
        bekle();
    }
    ZozereApp::getInstance().finalize();
    return 0;
}
