// Renders every shared dialog and a contact sheet of all pictures to PNG files
// in the folder named on the command line (run under Xvfb by scripts/screenshots).
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include <wx/modalhook.h>

#include "model/translation.h"
#include "model/zozereapp.h"
#include "presenter/hakkinda_presenter.h"
#include "view/image/image.h"
#include "view/messageview.h"
#include "view/util.h"

#include "../support/screenshot.h"

namespace fs = std::filesystem;
using namespace zozere;

namespace {

// Set from the first argument in main before any capture.
fs::path outDir;

void capture(wxTopLevelWindow& w, const std::string& name)
{
    test::capture(w, outDir, name);
}

// Photographs the next modal dialog, then ends it with `finish`.
class Camera : public wxModalDialogHook {
public:
    std::string name;
    std::function<void(wxDialog&)> finish;

protected:
    // Called just before a modal dialog shows. CallAfter delays the photo until the dialog's loop
    // runs and it has been drawn. Returning wxID_NONE lets ShowModal go on normally.
    int Enter(wxDialog* d) override
    {
        d->CallAfter([this, d] {
            // name and finish are read when the deferred call runs, so each must be set before the
            // dialog call it belongs to. They keep their values between dialogs, which is how
            // "info" reuses the OK click.
            capture(*d, name);
            finish(*d);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

void contactSheet()
{
    // Eight 160-pixel cells per row, with the row count rounded up: 17 pictures give (17+7)/8 = 3
    // rows, each 140 pixels high.
    const int cell = 160, rows = (static_cast<int>(image::index().size()) + 7) / 8;
    wxBitmap sheet(8 * cell, rows * (cell / 2 + 60));
    wxMemoryDC dc(sheet);
    dc.SetBackground(wxBrush(wxColour(200, 200, 200)));
    dc.Clear();
    dc.SetFont(view::getDefaultFont().Smaller());
    int i = 0;
    for (const std::string& name : image::index()) {
        const int x = (i % 8) * cell, y = (i / 8) * (cell / 2 + 60);
        const wxBitmap b = image::bitmap(name);
        // Centred across the cell, 4 pixels from its top, with the name drawn 120 pixels lower.
        dc.DrawBitmap(b, x + (cell - b.GetWidth()) / 2, y + 4, true);
        dc.DrawText(wxs(name), x + 4, y + cell / 2 + 40);
        ++i;
    }
    // Deselecting the bitmap from the DC before saving it.
    dc.SelectObject(wxNullBitmap);
    const fs::path file = outDir / "pictures.png";
    sheet.SaveFile(wxs(file.string()), wxBITMAP_TYPE_PNG);
    std::printf("%s\n", file.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    outDir = argc > 1 ? argv[1] : "screenshots";
    fs::create_directories(outDir);
    // The language code after the folder, Turkish by default.
    const char* args[] = {argv[0], "-l", argc > 2 ? argv[2] : "tr"};
    ZozereApp::getInstance().initialize(3, args);
    {
        view::GuiSession gui;
        Camera camera;
        // From here until Unregister, every modal dialog is photographed and ended by finish.
        camera.Register();
        const std::string text = _("Printing ticket. Please wait...");
        // Sends a button event straight to the button's handler, as a click would.
        auto click = [](int id) {
            return [id](wxDialog& d) {
                wxCommandEvent e(wxEVT_BUTTON, id);
                d.FindWindow(id)->GetEventHandler()->ProcessEvent(e);
            };
        };
        camera.name = "error";
        camera.finish = click(wxID_OK);
        ErrorView(nullptr, _("Printer Error"));
        camera.name = "info";
        InfoView(nullptr, "Bilgi mesajı: tartım kaydedildi.");
        camera.name = "yesno";
        camera.finish = click(wxID_NO);
        YesNoView(nullptr, "34 ABC 12 plakalı aracın bekleyen tartısı silinsin mi?");
        camera.name = "yesnocancel";
        camera.finish = click(wxID_CANCEL);
        YesNoCancelView(nullptr, "Değişiklikler kaydedilsin mi?");
        camera.name = "okcancel";
        OkCancelView(nullptr, "Tartı iptal edilecek. Devam edilsin mi?");
        camera.name = "waiting";
        WaitingView* waiting = nullptr;
        // One finish serves all three waiting views; waiting is pointed at each view before its
        // start().
        camera.finish = [&](wxDialog&) { waiting->close(); };
        WaitingView w(nullptr, text, image::frames("printing", 8), [] {});
        waiting = &w;
        w.start();
        // The operator program's save waiting for the database file.
        camera.name = "saving";
        WaitingView saving(nullptr, _("Saving. Please wait..."), image::frames("printing", 8), [] {});
        waiting = &saving;
        saving.start();
        // The operator program reading the trucks that wait for their second weighing.
        camera.name = "plates";
        WaitingView plates(nullptr, _("Reading waiting vehicles. Please wait..."), image::frames("printing", 8), [] {});
        waiting = &plates;
        plates.start();
        // The report program refusing a date or a time that is none.
        std::string alan = _("F&rom Date-Time:");
        // Drops the mnemonic '&' and a trailing colon so the field name reads plainly inside the
        // quotes.
        std::erase(alan, '&');
        if (!alan.empty() && alan.back() == ':')
            alan.pop_back();
        camera.name = "date_invalid";
        camera.finish = click(wxID_OK);
        ErrorView(nullptr, format(_("The date you entered in \"%s\" is not valid."), alan));
        camera.name = "time_invalid";
        ErrorView(nullptr, format(_("The time you entered in \"%s\" is not valid."), alan));
        camera.name = "hakkinda";
        // The about dialog is ended with Close rather than a button.
        camera.finish = [](wxDialog& d) { d.Close(); };
        HakkindaPresenter about(nullptr);
        camera.Unregister();
        contactSheet();
    }
    // Runs after the GUI session's scope has ended.
    ZozereApp::getInstance().finalize();
    return 0;
}
