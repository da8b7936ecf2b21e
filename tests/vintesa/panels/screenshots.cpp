// Renders each weighing panel, filled as the program fills it, to PNG files in
// the folder named on the command line (run under Xvfb):
//   xvfb-run -a -s "-screen 0 1280x1024x24" vintesa_panels_screenshots OUT [en]
#include <cstdio>
#include <filesystem>

#include "model/database_fixture.h"
#include "view/util.h"
#include "vintesa/panels/panel_fixture.h"
#include "vintesa/view/menu_view.h"
#include "vintesa/wdr/vintesa_wdr.h"

namespace fs = std::filesystem;
using namespace zozere;
using namespace zozere::test;

namespace {

fs::path outDir;

// A frame with a main panel that shows the open panel, in place of the main window.
class Cerceve : public FakeMainView {
public:
    explicit Cerceve(Diyaloglar& d) : FakeMainView(d)
    {
        frame_ = new wxFrame(nullptr, wxID_ANY, "FEXA Vintesa 1.3");
        frame_->SetFont(view::getDefaultFont());
        ana_ = new wxPanel(frame_, vintesa_wdr::ID_MAIN_PANEL);
        ana_->SetSizer(new wxBoxSizer(wxVERTICAL));
        auto* s = new wxBoxSizer(wxVERTICAL);
        s->Add(ana_, 1, wxGROW);
        frame_->SetSizer(s);
    }
    wxWindow* window() override { return frame_; }
    void showMenuView(IView& p) override
    {
        ana_->GetSizer()->Add(p.window(), 1, wxGROW);
        frame_->Show();
        frame_->Fit();
    }
    void hideMenuView(IView& p) override
    {
        ana_->GetSizer()->Detach(p.window());
        p.window()->Destroy();
    }
    void cek(const std::string& ad)
    {
        frame_->Fit();
        frame_->Layout();
        frame_->Refresh();
        frame_->Update();
        for (int i = 0; i < 20; ++i)
            wxTheApp->Yield(true);
        const wxSize r = frame_->GetClientSize();
        wxBitmap shot(r.x, r.y);
        {
            wxClientDC window(frame_);
            wxMemoryDC mem(shot);
            mem.Blit(0, 0, r.x, r.y, &window, 0, 0);
        }
        const fs::path file = outDir / (ad + ".png");
        shot.SaveFile(wxs(file.string()), wxBITMAP_TYPE_PNG);
        std::printf("%s\n", file.c_str());
    }
    void kapat() { frame_->Destroy(); }

private:
    wxFrame* frame_;
    wxPanel* ana_;
};

}  // namespace

int main(int argc, char** argv)
{
    outDir = argc > 1 ? argv[1] : "screenshots";
    fs::create_directories(outDir);
    const char* args[] = {argv[0], "-l", argc > 2 ? argv[2] : "tr"};
    ZozereApp::getInstance().initialize(3, args);
    TempDir kok;
    useInstallationRoot(kok.path());
    Database::resetInstance();
    util::setTaksimat(Agirlik::fromString("1 kg"));
    kurulumYap(Database::getInstance());
    {
        DatabaseOturumu o;
        DatabaseIslemi t(*o);
        o->insert_KOperator(KOperator("ALI", "d", false, true));
        CiftTarti c = bekleyen(17, "34 ABC 12", 12340, "2026-03-05 07:04:00");
        o->insert_CiftTarti(c);
        o->bekleyenEkle(c);
        o->insert_SabitDara(SabitDara(Plaka("06 XY 1234"), tek(6000, "2026-03-01 09:30:00")));
        t.commit();
    }
    KOperator::setInstance(KOperator("ALI", "d", false, true));
    {
        view::GuiSession gui;
        installVintesaPanelViews();
        Diyaloglar d;
        Cerceve cerceve(d);
        VintesaPresenter p(cerceve);
        {
            DatabaseOturumu o;
            p.databaseBilgi = o->get_DatabaseBilgi();
            p.plakalar = o->getAll_Plaka();
            p.kodAlanlar = o->getAll_KodAlan();
            for (const auto& a : p.kodAlanlar)
                p.kodlar.push_back(o->getAll_Kod(a));
            p.bekleyenler = o->bekleyenCiftTartilariGetir();
            p.sabitDaralar = o->getAll_SabitDara();
            p.enSonCiftTartilar = o->enSonCiftTartilariGetir();
        }
        auto ind = std::make_shared<FakeIndikator>();
        p.indikatorler = {ind};
        p.aktifIndikatorIndex = 0;
        const IndikatorStatus okuma(ind.get(), false, true, false, false, false, kg(4560));

        p.showTarti1();
        p.onTartiYapilabilir(okuma);
        cerceve.cek("tarti1");
        p.closeTartiMenu();

        p.showTarti2();
        cerceve.cek("tarti2");
        dynamic_cast<Tarti2Presenter&>(*p.menu).seceBasildi();
        p.onTartiYapilabilir(okuma);
        cerceve.cek("ikincitartim");
        p.closeTartiMenu();

        p.showSabitDaraliTarti();
        cerceve.cek("sabitdaralitarti");
        p.closeTartiMenu();

        p.showManuelTarti();
        cerceve.cek("manueltarti");
        p.closeTartiMenu();
        cerceve.kapat();
    }
    Database::resetInstance();
    ZozereApp::getInstance().finalize();
    return 0;
}
