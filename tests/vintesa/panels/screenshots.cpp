// Renders each weighing panel, filled as the program fills it, to PNG files in
// the folder named on the command line (run under Xvfb):
//   xvfb-run -a -s "-screen 0 1280x1024x24" vintesa_panels_screenshots OUT [en]
#include <cstdio>
#include <filesystem>

#include "model/database_fixture.h"
#include "view/util.h"
#include "vintesa/panels/panel_frame.h"
#include "vintesa/view/menu_view.h"
#include "vintesa/wdr/vintesa_panels_wdr.h"
#include "vintesa/wdr/vintesa_wdr.h"

namespace fs = std::filesystem;
using namespace zozere;
using namespace zozere::test;

namespace {

// This is set from argv[1] before any panel is shot, and cek writes each PNG file here.
fs::path outDir;

// The plate field holds a plate of the most characters, all of the widest one,
// with the insertion point at its end (as after typing it).
void plakaYaz(VintesaPresenter& p, const wxString& metin)
{
    // Returns quietly when no panel is open or the panel has no combo box under ID_PLAKA, and the
    // shot is then taken as the panel stands.
    wxWindow* w = p.menu ? p.menu->window() : nullptr;
    auto* plaka = w ? dynamic_cast<wxComboBox*>(w->FindWindow(vintesa_panels_wdr::ID_PLAKA)) : nullptr;
    if (!plaka)
        return;
    plaka->SetValue(metin);
    plaka->SetFocus();
    plaka->SetInsertionPointEnd();
}

}  // namespace

int main(int argc, char** argv)
{
    outDir = argc > 1 ? argv[1] : "screenshots";
    fs::create_directories(outDir);
    // initialize gets a three-item argv, with the language passed after "-l" and "tr" used when no
    // second argument is given.
    const char* args[] = {argv[0], "-l", argc > 2 ? argv[2] : "tr"};
    ZozereApp::getInstance().initialize(3, args);
    // A fresh temporary installation root, so the shots use a database of their own.
    TempDir kok;
    useInstallationRoot(kok.path());
    Database::resetInstance();
    // The 1 kg division is set before the database is built and before any weight is read.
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
            // The presenter's lists are loaded directly from the database before any panel opens.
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
        // A single fixed reading of 4560 kg is fed to the panels that show a live weight.
        const IndikatorStatus okuma(ind.get(), false, true, false, false, false, kg(4560));

        p.showTarti1();
        p.onTartiYapilabilir(okuma);
        // Plaka::MAX copies of 'W' fill the plate field up to its limit.
        plakaYaz(p, wxString('W', Plaka::MAX));
        cerceve.cek(outDir, "tarti1");
        p.closeTartiMenu();

        p.showTarti2();
        plakaYaz(p, wxString('W', Plaka::MAX));
        cerceve.cek(outDir, "tarti2");
        plakaYaz(p, "34 ABC 12");
        // Select with the seeded waiting plate replaces the second-weighing menu with the
        // second-step panel. The reading is fed again so the new panel shows a weight.
        dynamic_cast<Tarti2Presenter&>(*p.menu).seceBasildi();
        p.onTartiYapilabilir(okuma);
        cerceve.cek(outDir, "ikincitartim");
        p.closeTartiMenu();

        p.showSabitDaraliTarti();
        plakaYaz(p, wxString('W', Plaka::MAX));
        cerceve.cek(outDir, "sabitdaralitarti");
        p.closeTartiMenu();

        p.showManuelTarti();
        plakaYaz(p, wxString('W', Plaka::MAX));
        cerceve.cek(outDir, "manueltarti");
        p.closeTartiMenu();
        // The frame is destroyed while the GUI session is still in scope.
        cerceve.kapat();
    }
    // The database and the app are shut down only after the GUI session has ended.
    Database::resetInstance();
    ZozereApp::getInstance().finalize();
    return 0;
}
