// Renders the administration program's login, pages 0 to 6 and the operator,
// code, weighing-edit, variable and missed-weighing dialogs to PNG files in the
// folder named on the command line, in the language named after it (en by
// default). Run under Xvfb (see dalmora_screenshots).
#include <cstdio>
#include <filesystem>
#include <string>

#include <wx/treebook.h>

#include "dalmora/interactor/dalmora_interactor.h"
#include "dalmora/interactor/dialog_interactors.h"
#include "dalmora/presenter/degisken_presenter.h"
#include "dalmora/presenter/tartiduzenle_presenter.h"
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

// Set once by main, as an absolute path, before any window is photographed; both this file's
// capture and the Camera write into it.
fs::path outDir;

// Photographs the main window's pages, passing the same last argument, 50, that the Camera passes
// for dialogs.
void capture(wxTopLevelWindow& w, const std::string& name)
{
    test::capture(w, outDir, name, 50);
}

using test::Camera;
using test::tikla;
using test::yaz;

// What the dialogs show: a waiting weighing with ticket number 7, codes, a record.
void ornekVeri()
{
    test::dalmoraKurulumu();
    util::setTaksimat(Agirlik::fromString("1 kg"));
    Database& db = Database::getInstance();
    db.connect();
    db.startTransaction();
    // The waiting weighing carries ticket number 7, the number the weighing-edit script types
    // later; it is both inserted and put on the waiting list, so the edit dialog can find it.
    CiftTarti c = test::bekleyen(7, "06 ABC 12", 12340, "2026-03-05 07:04:00", "ACME", "ANKARA");
    db.insert_CiftTarti(c);
    db.bekleyenEkle(c);
    db.insert_Kod(Kod(KodAlan(1, "Firma"), "BETA", false));
    // A missed-weighing record for ALI with no plate; the one below has a plate and the long name,
    // so the list shows both kinds.
    db.insert_TartiKacirma(TartiKacirma(KOperator("ALI"), DateTime::parse("2026-03-05 08:00:00"),
                                        TartiKacirma::DURUM_TARTI_KAYDEDILMEMIS, std::nullopt, Agirlik(15200)));
    // An operator name of the longest kind, on both lists.
    const KOperator uzun("ŞERAFETTİN KARAOSMANOĞLU", util::u_checksum("s"), false, true);
    db.insert_KOperator(uzun);
    db.insert_TartiKacirma(TartiKacirma(uzun, DateTime::parse("2026-12-16 14:35:00"),
                                        TartiKacirma::DURUM_SABIT_DARA_KAYDEDILMIS_AMA_HALA_TARTI_KAYDEDILMEMIS,
                                        Plaka("06 ABC 12"), Agirlik(999999)));
    // The data is committed and the connection closed here, before the program under test opens
    // the database itself.
    db.commitTransaction();
    db.close();
    test::tekilleriSifirla();
}

}  // namespace

int main(int argc, char** argv)
{
    // Without an output folder nothing is rendered and the status is 2.
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [en|tr]\n", argv[0]);
        return 2;
    }
    // Made absolute against the working directory at start, so later captures do not depend on it.
    outDir = fs::absolute(argv[1]);
    fs::create_directories(outDir);
    // The installation lives in a temporary folder that stays alive until main returns.
    test::TempDir root;
    test::useInstallationRoot(root.path());
    // The count 3 passed below matches this array; the language is the second argument, or "en"
    // when it is absent.
    const char* args[] = {argv[0], "-l", argc > 2 ? argv[2] : "en"};
    ZozereApp::getInstance().initialize(3, args);
    ornekVeri();

    view::GuiSession gui;
    installDalmoraViews();
    DalmoraPresenter* ana = nullptr;
    // When the presenter builds its view, this factory records the presenter in ana and builds the
    // real window; ana is a local of main, so it outlives every lambda that captures it by
    // reference.
    ViewFactory<IDalmoraView, DalmoraPresenter&>::install([&ana](DalmoraPresenter& p) -> IDalmoraView* {
        ana = &p;
        auto* v = new DalmoraView(ZozereApp::getInstance().programIsmi());
        v->interactor().install(p, *v);
        // Once the window is on screen (the login's loop runs before it).
        v->Bind(wxEVT_SHOW, [&ana, v](wxShowEvent& e) {
            e.Skip();
            if (!e.IsShown())
                return;
            // Deferred with CallAfter so the pages are photographed only after the show event has
            // been handled.
            v->CallAfter([&ana, v] {
            // Selects and photographs each page from 0 up to and including the TARTI_KACIRMA page,
            // as "sayfa0", "sayfa1" and so on.
            for (int i = 0; i <= IDalmoraView::TARTI_KACIRMA; ++i) {
                v->book()->SetSelection(static_cast<std::size_t>(i));
                capture(*v, "sayfa" + std::to_string(i));
            }
            DalmoraPresenter& p = *ana;
            // Each call opens a modal dialog; the Camera photographs it and presses Cancel, Close
            // or its script's buttons, so the calls return one after another.
            p.operatorEkle();
            p.operatorDuzenle(0);
            p.operatorSifreDegistir(0);
            p.kodDuzenle();
            p.tartiDuzenle();
            { DegiskenEklePresenter ekle(p); }
            TextDegisken d("FIRMA", "ACME KANTAR");
            { DegiskenDuzenlePresenter duzenle(p, d); }
            p.supheliDurumGoster(0);
            // Closing after the last dialog lets the program, and so main, run to its end.
            p.close();
            });
        });
        return v;
    });

    Camera camera(outDir);
    // Keys are translated with _() in the language chosen at initialization, because the Camera
    // looks names up by the dialog's translated title; file names stay the same in every language.
    camera.adlar = {{_("Admin Login"), "giris"},
                    {_("Add Operator"), "operator_ekle"},
                    {_("Edit Operator"), "operator_duzenle"},
                    {_("Change Password"), "sifre_degistir"},
                    {_("Edit Codes"), "kod_duzenle"},
                    {_("Add Code"), "kod_ekle"},
                    {_("Edit Code"), "kod_ad_duzenle"},
                    {TARTI_DUZENLE_BASLIK, "tarti_duzenle"},
                    {_("Add Variable"), "degisken_ekle"},
                    {_("Edit Variable"), "degisken_duzenle"},
                    {_("Unsaved Weighing Information"), "tarti_kacirma_bilgisi"}};
    // Without this script the login would be cancelled and the main window never shown.
    camera.betik[_("Admin Login")] = [](wxDialog& d) {
        yaz(d, "sifre", test::YONETICI_SIFRESI);
        tikla(d, wxID_OK);
    };
    // Add opens the Add Code dialog, which the Camera photographs and cancels; the first code is
    // then selected so Edit opens Edit Code; if the list is not found, no selection is made.
    camera.betik[_("Edit Codes")] = [](wxDialog& d) {
        tikla(d, KodDuzenleInteractor::ID_EKLE);
        if (auto* kodlar = dynamic_cast<wxCheckListBox*>(d.FindWindow(KodDuzenleInteractor::ID_KODLAR)))
            kodlar->SetSelection(0);
        tikla(d, KodDuzenleInteractor::ID_DUZENLE);
        tikla(d, wxID_CLOSE);
    };
    // The ticket-number prompt first, then the weighing edit for number 7.
    camera.betik[TARTI_DUZENLE_BASLIK] = [](wxDialog& d) {
        // The title appears twice: the prompt comes first and runs this script; the edit dialog is
        // the second, saved as "tarti_duzenle_2" and looked up as TARTI_DUZENLE_BASLIK + "#2",
        // which has no script, so it is cancelled or closed.
        yaz(d, "fisno", "7");
        tikla(d, wxID_OK);
    };
    // Registered before the presenter is built, so the login dialog is caught too; unregistered
    // once the presenter has returned.
    camera.Register();
    DalmoraPresenter program;
    camera.Unregister();
    (void)ana;
    ZozereApp::getInstance().finalize();
    // The program's own exit status becomes the tool's.
    return program.exitStatus();
}
