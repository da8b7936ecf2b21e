// Renders the administration program's pages 7 to 13 and its three import
// dialogs to PNG files in the folder named on the command line. Run under Xvfb
// (see dalmora_pages_screenshots).
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include <wx/modalhook.h>
#include <wx/treebook.h>

#include "dalmora/interactor/dalmora_interactor.h"
#include "dalmora/kurulum.h"
#include "dalmora/presenter/dalmora_presenter.h"
#include "dalmora/view/dalmora_view.h"
#include "model/database_fixture.h"
#include "model/zozereapp.h"
#include "presenter/viewfactory.h"
#include "testenv.h"
#include "view/util.h"

namespace fs = std::filesystem;
using namespace zozere;

namespace {

fs::path outDir;

void capture(wxTopLevelWindow& w, const std::string& name)
{
    w.Raise();
    w.Layout();
    w.Refresh();
    w.Update();
    for (int i = 0; i < 50; ++i)
        wxTheApp->Yield(true);
    const wxSize r = w.GetClientSize();
    wxBitmap shot(r.x, r.y);
    {
        wxClientDC window(&w);
        wxMemoryDC mem(shot);
        mem.Blit(0, 0, r.x, r.y, &window, 0, 0);
    }
    const fs::path file = outDir / (name + ".png");
    shot.SaveFile(wxs(file.string()), wxBITMAP_TYPE_PNG);
    std::printf("%s\n", file.c_str());
}

void tikla(wxWindow& w, int id)
{
    wxCommandEvent e(wxEVT_BUTTON, id);
    e.SetEventObject(&w);
    w.GetEventHandler()->ProcessEvent(e);
}

void yaz(wxWindow& w, const char* ad, const std::string& metin)
{
    if (auto* t = dynamic_cast<wxTextCtrl*>(w.FindWindow(ad)))
        t->ChangeValue(wxs(metin));
}

// Photographs each modal dialog as it opens, then runs what the script says for
// its title (by default Cancel). Titles met twice get "_2" appended to the name.
class Camera : public wxModalDialogHook {
public:
    std::map<std::string, std::function<void(wxDialog&)>> betik;
    std::map<std::string, std::string> adlar;
    std::map<std::string, int> sayac;

protected:
    int Enter(wxDialog* d) override
    {
        // Twice: the dialog may still resize itself in its first idle.
        d->CallAfter([this, d] { d->CallAfter([this, d] { cek(d); }); });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    void cek(wxDialog* d)
    {
        {
            const std::string baslik = utf8(d->GetTitle());
            const int n = ++sayac[baslik];
            std::string ad = adlar.count(baslik) ? adlar[baslik] : baslik;
            if (n > 1)
                ad += "_" + std::to_string(n);
            capture(*d, ad);
            auto it = betik.find(n > 1 ? baslik + "#" + std::to_string(n) : baslik);
            if (it != betik.end())
                it->second(*d);
            else
                tikla(*d, d->FindWindow(wxID_CANCEL) ? wxID_CANCEL : wxID_CLOSE);
        }
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    outDir = fs::absolute(argv[1]);
    fs::create_directories(outDir);
    test::TempDir root;
    test::useInstallationRoot(root.path());
    const char* args[] = {argv[0], "-l", argc > 2 ? argv[2] : "en"};
    ZozereApp::getInstance().initialize(3, args);
    test::dalmoraKurulumu();

    view::GuiSession gui;
    installDalmoraViews();
    DalmoraPresenter* ana = nullptr;
    ViewFactory<IDalmoraView, DalmoraPresenter&>::install([&ana](DalmoraPresenter& p) -> IDalmoraView* {
        ana = &p;
        auto* v = new DalmoraView(ZozereApp::getInstance().programIsmi());
        v->interactor().install(p, *v);
        v->Bind(wxEVT_SHOW, [&ana, v](wxShowEvent& e) {
            e.Skip();
            if (!e.IsShown())
                return;
            v->CallAfter([&ana, v] {
                for (int i = IDalmoraView::YAZICI; i < IDalmoraView::SAYFA_SAYISI; ++i) {
                    v->book()->SetSelection(static_cast<std::size_t>(i));
                    // A page shown for the first time may paint only after a second pass.
                    capture(*v, "sayfa" + std::to_string(i));
                    capture(*v, "sayfa" + std::to_string(i));
                }
                DalmoraPresenter& p = *ana;
                p.importDb();
                p.importCfg();
                p.importFisFormat();
                p.close();
            });
        });
        return v;
    });

    Camera camera;
    camera.adlar = {{"Admin Login", "giris"},
                    {"Import Information From Another Database", "import_veritabani"},
                    {"Import Program Options", "import_secenekler"},
                    {"Import Ticket Format", "import_fis_formati"}};
    camera.betik["Admin Login"] = [](wxDialog& d) {
        yaz(d, "sifre", test::YONETICI_SIFRESI);
        tikla(d, wxID_OK);
    };
    camera.Register();
    DalmoraPresenter program;
    camera.Unregister();
    (void)ana;
    ZozereApp::getInstance().finalize();
    return program.exitStatus();
}
