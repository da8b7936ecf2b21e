// Renders the report program's windows to PNG files in the folder named on the
// command line: the main window's three pages, the parameter dialog, and the
// summary and detail dialogs of a per-value, a single and a waiting report.
// With "5" after the folder: an installation with five code fields, its pages
// and an Expert report over a long date interval (files quenbar5_*).
// Run under Xvfb: xvfb-run -a -s "-screen 0 1280x1024x24" quenbar_screenshots OUT [5] [tr]
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include <wx/modalhook.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/treebook.h>

#include "fixture_data.h"
#include "kurulum.h"
#include "model/zozereapp.h"
#include "quenbar/interactor/quenbar_interactor.h"
#include "quenbar/presenter/parametre_presenter.h"
#include "quenbar/presenter/quenbar_presenter.h"
#include "quenbar/view/quenbar_view.h"
#include "quenbar/view/quenbar_views.h"
#include "quenbar/wdr/quenbar_wdr.h"
#include "screenshot.h"
#include "testenv.h"
#include "view/util.h"

namespace fs = std::filesystem;
using namespace zozere;

namespace {

fs::path outDir;

void capture(wxTopLevelWindow& w, const std::string& name)
{
    test::capture(w, outDir, name);
}

// A page shown for the first time is laid out just then: the toolkit draws its
// controls' states over the next frames.
void sayfaGoster(QuenbarView& v, int i)
{
    v.book()->SetSelection(static_cast<size_t>(i));
    for (int k = 0; k < 30; ++k) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
}

void press(wxWindow& w, int id)
{
    wxCommandEvent e(wxEVT_BUTTON, id);
    e.SetEventObject(w.FindWindow(id));
    w.FindWindow(id)->GetEventHandler()->ProcessEvent(e);
}

struct Step {
    std::string name;
    std::function<void(wxDialog&)> finish;
};

// Photographs each modal dialog in turn, then ends it with its step's finish.
class Camera : public wxModalDialogHook {
public:
    std::deque<Step> steps;

protected:
    int Enter(wxDialog* d) override
    {
        if (steps.empty())
            return wxID_NONE;
        Step s = steps.front();
        steps.pop_front();
        d->CallAfter([s, d] {
            capture(*d, s.name);
            s.finish(*d);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

bool besAlan = false;

// Five code fields, every page and an Expert report from one year to the next.
void photograph5(QuenbarPresenter& p, QuenbarView& v, Camera& camera)
{
    for (int i = 0; i < 3; ++i) {
        sayfaGoster(v, i);
        capture(v, "quenbar5_page" + std::to_string(i + 1));
    }
    v.checkUzmanBaslangicTarihi(true);
    v.checkUzmanBitisTarihi(true);
    v.setUzmanBaslangicTarihSaati(DateTime{2025, 1, 1, 0, 0, 0});
    v.setUzmanBitisTarihSaati(DateTime{2026, 12, 31, 23, 59, 0});
    capture(v, "quenbar5_page3_tarihli");
    const auto details = [](wxDialog& d) { press(d, quenbar_wdr::ID_DETAY); };
    const auto cancel = [](wxDialog& d) { press(d, wxID_CANCEL); };
    camera.steps = {{"quenbar5_ozet_uzman", details}, {"quenbar5_detay_uzman", cancel}};
    p.uzmanRaporuVer();
    // A per-value report over the same long interval, typed in the parameter dialog.
    camera.steps = {{"quenbar5_parametre",
                     [](wxDialog& d) {
                         for (int id : {quenbar_wdr::ID_BASLANGIC_CHECK, quenbar_wdr::ID_BITIS_CHECK})
                             wxDynamicCast(d.FindWindow(id), wxCheckBox)->SetValue(true);
                         auto& pv = dynamic_cast<IParametreView&>(d);
                         pv.setBaslangicTarihSaati(DateTime{2025, 1, 1, 0, 0, 0});
                         pv.setBitisTarihSaati(DateTime{2026, 12, 31, 23, 59, 0});
                         wxDynamicCast(d.FindWindow(quenbar_wdr::ID_MANUEL), wxRadioButton)->SetValue(true);
                         press(d, quenbar_wdr::ID_RAPOR_VER);
                     }},
                    {"quenbar5_ozet_coklu", details},
                    {"quenbar5_detay_coklu", cancel}};
    p.cabukPlakaRaporuVer();
    p.close();
}

test::quenbar::KurulumVerisi besAlanVerisi()
{
    test::quenbar::KurulumVerisi v = test::quenbar::ornekVeri();
    v.kodAlanlar = {"Firma", "Yer", "Cins", "Sofor", "Depo"};
    for (const char* a : {"Cins", "Sofor", "Depo"})
        v.kodlar.emplace_back(a, std::string(a) + " 1");
    for (auto& t : v.tartilar)
        for (const char* a : {"Cins", "Sofor", "Depo"})
            t.kodlar.emplace_back(a, std::string(a) + " 1");
    return v;
}

void photograph(QuenbarPresenter& p, QuenbarView& v, Camera& camera)
{
    if (besAlan) {
        photograph5(p, v, camera);
        return;
    }
    for (int i = 0; i < 3; ++i) {
        sayfaGoster(v, i);
        capture(v, "quenbar_page" + std::to_string(i + 1));
    }
    const auto details = [](wxDialog& d) { press(d, quenbar_wdr::ID_DETAY); };
    const auto cancel = [](wxDialog& d) { press(d, wxID_CANCEL); };
    camera.steps = {{"quenbar_parametre",
                     [](wxDialog& d) {
                         wxDynamicCast(d.FindWindow(quenbar_wdr::ID_BUYIL), wxRadioButton)->SetValue(true);
                         press(d, quenbar_wdr::ID_RAPOR_VER);
                     }},
                    {"quenbar_ozet_coklu", details},
                    {"quenbar_detay_coklu", cancel}};
    p.cabukPlakaRaporuVer();
    camera.steps = {{"quenbar_ozet_tek", details}, {"quenbar_detay_tek", cancel}};
    p.genelBitmisRaporuVer();
    camera.steps = {{"quenbar_ozet_bekleyen", details}, {"quenbar_detay_bekleyen", cancel}};
    p.genelBekleyenRaporuVer();
    p.close();
}

}  // namespace

int main(int argc, char** argv)
{
    outDir = fs::absolute(argc > 1 ? argv[1] : "screenshots");
    fs::create_directories(outDir);
    test::TempDir root;
    std::string dil = "en";
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "5")
            besAlan = true;
        else
            dil = a;
    }
    test::quenbar::kurulumYap(root.path(), besAlan ? besAlanVerisi() : test::quenbar::ornekVeri());
    const char* args[] = {"quenbar_screenshots", "-l", dil.c_str()};
    ZozereApp::getInstance().initialize(3, args);
    {
        view::GuiSession gui;
        installQuenbarViews();
        Camera camera;
        camera.Register();
        // The program's own maker, with the photographs queued on the new window.
        QuenbarViewFactory::install([&camera](QuenbarPresenter& p, const std::string& ad) -> IQuenbarView* {
            auto* v = new QuenbarView(ad);
            auto i = std::make_unique<QuenbarInteractor>();
            i->install(p, *v);
            v->setInteractor(std::move(i));
            v->CallAfter([&p, v, &camera] { photograph(p, *v, camera); });
            return v;
        });
        QuenbarPresenter presenter;
        camera.Unregister();
    }
    ZozereApp::getInstance().finalize();
    return 0;
}
