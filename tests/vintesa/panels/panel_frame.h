// A frame with the main window's main panel, standing in for the operator
// program's main window where the real panel views are shown.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "view/util.h"
#include "vintesa/panels/panel_fixture.h"
#include "vintesa/wdr/vintesa_wdr.h"

namespace zozere::test {

namespace fs = std::filesystem;

// Shows the open panel in the frame's main panel.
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
        p.window()->Hide();
        // The panel may be inside one of its own handlers.
        wxTheApp->ScheduleForDestruction(p.window());
    }
    // Saves what the frame shows as OUT/AD.png.
    void cek(const fs::path& outDir, const std::string& ad)
    {
        frame_->Fit();
        frame_->Layout();
        frame_->Refresh();
        frame_->Update();
        // The window server paints the frame a little later than it is told.
        for (int i = 0; i < 40; ++i) {
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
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
    wxFrame* frame() const { return frame_; }

private:
    wxFrame* frame_;
    wxPanel* ana_;
};

}  // namespace zozere::test
