// Renders every page of the setup wizard, the indicator search's waiting dialog
// and the change-indicator and indicator-information dialogs to PNG files in the
// folder named on the command line (run under Xvfb).
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

#include <wx/modalhook.h>
#include <wx/wizard.h>

#include "dalmora/presenter/indikatorarama.h"
#include "dalmora/presenter/indikatorbilgi_presenter.h"
#include "dalmora/presenter/indikatordegistir_presenter.h"
#include "dalmora/presenter/kur_presenter.h"
#include "dalmora/view/kur_view.h"
#include "dalmora/view/kur_views.h"
#include "model/indikator_fexa.h"
#include "model/zozereapp.h"
#include "view/util.h"

namespace fs = std::filesystem;
using namespace zozere;

namespace {

// Drives the real setup wizard and the two indicator dialogs through a modal-dialog hook. Each
// modal dialog that opens is handed, once its own loop is running, to a callback that photographs
// it and closes it, so the presenters' blocking constructors return one after another. The search
// runs against OrnekIndikator, whose ara blocks on the shared serbest flag until the waiting
// dialog has been captured, and main clears that flag again before each page and dialog. outDir is
// set once in main before any capture writes into it.
fs::path outDir;

// Spins the event loop n times, processing pending and idle events so that layouts and paints land
// before a capture. Passing true keeps a nested yield from failing.
void bekle(int n = 20)
{
    for (int i = 0; i < n; ++i)
        wxTheApp->Yield(true);
}

// Raises and repaints the window, then copies its client area from the screen into a bitmap and
// writes it as name.png in outDir, printing the path. The DCs live in the inner scope so the
// memory DC lets go of the bitmap before SaveFile.
void capture(wxTopLevelWindow& w, const std::string& name)
{
    w.Raise();
    w.Update();
    bekle();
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

// The search "finds" one R310 once the waiting dialog has been photographed.
std::mutex m;
std::condition_variable cv;
// Gates every ara call. It is guarded by m and signalled through cv by serbestBirak.
bool serbest = false;
// Counts ara calls that have passed the gate. It is atomic because the GUI thread reads it while
// searches increment it.
std::atomic<int> bulunan{0};

class OrnekIndikator : public FEXAR310Indikator {
public:
    // Waits until serbest is set, then succeeds on even calls and fails on odd ones. fetch_add
    // returns the count before adding, so call 0 gives 0 % 2 == 0 and fills in serial, division
    // and capacity, while call 1 gives 1 and reports nothing.
    bool ara() override
    {
        std::unique_lock l(m);
        cv.wait(l, [] { return serbest; });
        if (bulunan.fetch_add(1) % 2)
            return false;
        setSeriNo("12345");
        setTaksimat(Agirlik::fromString("5 kg"));
        setCeker(Agirlik::fromString("60000 kg"));
        return true;
    }

protected:
    // Instances made through yeni are OrnekIndikator as well, so they also wait on serbest and
    // answer the same way.
    std::unique_ptr<Indikator> yeni() const override { return std::make_unique<OrnekIndikator>(); }
};

void serbestBirak(bool b)
{
    std::lock_guard l(m);
    serbest = b;
    cv.notify_all();
}

class Camera : public wxModalDialogHook {
public:
    std::function<void(wxWizard&)> onWizard;
    std::function<void(wxDialog&)> onDialog;

protected:
    // Sorts each opening modal dialog. Wizards go to onWizard. The dialog titled with the
    // translated "Please wait..." is captured and then releases the search. Any other dialog goes
    // to onDialog if one is set. CallAfter defers the work until the dialog's modal loop runs, and
    // wxID_NONE lets the dialog show normally.
    int Enter(wxDialog* d) override
    {
        if (auto* w = dynamic_cast<wxWizard*>(d)) {
            w->CallAfter([this, w] { onWizard(*w); });
        } else if (d->GetTitle() == wxs(_("Please wait..."))) {
            d->CallAfter([d] {
                capture(*d, "kur_bekleme");
                serbestBirak(true);
            });
        } else if (onDialog) {
            d->CallAfter([this, d] { onDialog(*d); });
        }
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

}  // namespace

int main(int argc, char** argv)
{
    // The first argument names the output folder, defaulting to screenshots. create_directories
    // leaves an existing folder as it is.
    outDir = argc > 1 ? fs::path(argv[1]) : fs::path("screenshots");
    fs::create_directories(outDir);
    // The language: English unless named after the folder (tr shows the
    // toolkit's own buttons in Turkish).
    const char* args[] = {"Dalmora", "-l", argc > 2 ? argv[2] : "en"};
    // The count 3 matches the three entries of args.
    ZozereApp::getInstance().initialize(3, args);
    view::GuiSession gui;
    installKurViews();
    // The search knows a single family, whose instances are OrnekIndikator.
    IndikatorArama::setAileler({[] { return std::make_shared<OrnekIndikator>(); }});

    Camera camera;
    camera.Register();
    camera.onWizard = [](wxWizard& w) {
        auto* view = dynamic_cast<KurView*>(&w);
        // Visits every page by index, clearing serbest before each one so that a search started
        // there waits for the waiting-dialog capture.
        for (int i = 0; i < IKurView::SAYFA_SAYISI; ++i) {
            serbestBirak(false);
            // Backward moves run no page checks; page 2 is entered forward so
            // that its search runs.
            if (i > 0)
                w.ShowPage(view->sayfa(i), i == 2);
            bekle();
            // On page 2 it keeps yielding until two ara calls have passed the gate, one success
            // and one failure, so the found R310 can reach the list before the capture.
            if (i == 2)
                while (bulunan.load() < 2)
                    bekle(5);
            capture(w, "kur_sayfa" + std::to_string(i));
        }
        // Cancelling ends the wizard's modal loop so that KurPresenter's constructor below
        // returns.
        w.EndModal(wxID_CANCEL);
    };
    { KurPresenter kur; }

    // Resets the counter so the change-indicator dialog's search starts at an even count and its
    // first ara succeeds.
    bulunan = 0;
    camera.onDialog = [](wxDialog& d) {
        // Yields 50 times before capturing, giving the search results time to reach the dialog's
        // list.
        bekle(50);
        capture(d, "indikator_degistir");
        d.Close();
    };
    // The gate is closed again; the waiting dialog's capture reopens it.
    serbestBirak(false);
    { IndikatorDegistirPresenter degistir(nullptr); }

    camera.onDialog = [](wxDialog& d) {
        capture(d, "indikator_bilgi");
        d.Close();
    };
    // The information dialog is shown for a plain FEXAR310Indikator with a nickname, not for the
    // blocking sample.
    auto ind = std::make_shared<FEXAR310Indikator>();
    ind->setTakmaIsim("Giriş Kantarı");
    { IndikatorBilgiPresenter bilgi(nullptr, 1, ind); }

    camera.Unregister();
    ZozereApp::getInstance().finalize();
    return 0;
}
