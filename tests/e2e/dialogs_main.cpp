// A small program that shows one shared dialog, for the harness's own tests.
// E2E_SHOW picks it: error, info, yesno, yesnocancel, okcancel, waiting, about,
// print (E2E_STEPS steps of 100 ms, E2E_FAIL the step that fails) or frame (a
// main window "Main" with "&Info" and "&Quit" buttons). E2E_TEXT is the message.
// The exit status tells the answer: 0 ok/no/false, 1 yes/true, 2 none.
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "interactor/interactor.h"
#include "model/printjob.h"
#include "model/zozereapp.h"
#include "model/zozereexception.h"
#include "presenter/hakkinda_presenter.h"
#include "presenter/uitrace.h"
#include "presenter/yazdir_presenter.h"
#include "view/messageview.h"
#include "view/util.h"
#include "view/windowview.h"

namespace zozere {
namespace {

// An unset or empty variable gives the fallback.
std::string env(const char* name, const char* otherwise)
{
    const char* v = std::getenv(name);
    return v && *v ? v : otherwise;
}

// Each step takes 100 ms; the step whose count equals failAt_ throws, so 0 never fails; with 3
// steps, step returns true, true, then false.
class SlowJob : public PrintJob {
public:
    SlowJob(int steps, int failAt) : steps_(steps), failAt_(failAt) {}
    bool step() override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ++ran_;
        if (ran_ == failAt_)
            throw PrinterException();
        return ran_ < steps_;
    }
    void close() noexcept override {}

private:
    int steps_, failAt_, ran_ = 0;
};

class MainFrame : public view::FrameView<IView> {
public:
    static constexpr int ID_INFO = 10000;
    static constexpr int ID_QUIT = 10001;

    // Info has the focus, so Return presses it; each button is bound by its id.
    explicit MainFrame(const std::string& text) : FrameView(nullptr, "Main")
    {
        auto* panel = new wxPanel(this);
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        auto* info = new wxButton(panel, ID_INFO, "&Info");
        sizer->Add(info, 0, wxALL, 5);
        sizer->Add(new wxButton(panel, ID_QUIT, "&Quit"), 0, wxALL, 5);
        panel->SetSizer(sizer);
        info->SetFocus();
        interactor::bindGuarded(*this, wxEVT_BUTTON, this, [this, text](wxCommandEvent&) { showInfo(text); },
                                ID_INFO);
        interactor::bindGuarded(*this, wxEVT_BUTTON, this, [this](wxCommandEvent&) { stop(); }, ID_QUIT);
        // Writes "ready" once, on the first idle after the frame is on screen; the tests wait for
        // it before sending keys.
        interactor::bindGuarded(*this, wxEVT_IDLE, this, [this](wxIdleEvent& e) {
            if (!ready_ && IsShownOnScreen()) {
                ready_ = true;
                uitrace::write("ready");
            }
            e.Skip();
        });
    }

private:
    bool ready_ = false;
};

// Returns the exit status for the answer, or 3 for an unknown kind.
int show(const std::string& what, const std::string& text)
{
    if (what == "error") {
        ErrorView(nullptr, text);
    } else if (what == "info") {
        InfoView(nullptr, text);
    } else if (what == "yesno") {
        return YesNoView(nullptr, text).result ? 1 : 0;
    } else if (what == "yesnocancel") {
        const auto r = YesNoCancelView(nullptr, text).result;
        // No answer, that is cancel, gives 2; yes gives 1; no gives 0.
        return !r ? 2 : *r ? 1 : 0;
    } else if (what == "okcancel") {
        return OkCancelView(nullptr, text).result ? 1 : 0;
    } else if (what == "waiting") {
        // The cancel callback needs the view itself, so the pointer is set after construction; it
        // can run only after start.
        WaitingView* self = nullptr;
        WaitingView waiting(nullptr, text, view::printingFrames(), [&self] { self->close(); });
        self = &waiting;
        waiting.start();
    } else if (what == "about") {
        HakkindaPresenter about(nullptr);
    } else if (what == "print") {
        SlowJob job(std::atoi(env("E2E_STEPS", "3").c_str()), std::atoi(env("E2E_FAIL", "0").c_str()));
        YazdirPresenter p(nullptr, job, text, YazdirPresenter::Kind::Summary);
        // An error gives 1, a cancel 2 and a finished job 0.
        return p.error().empty() ? (p.cancelled() ? 2 : 0) : 1;
    } else if (what == "frame") {
        auto* frame = new MainFrame(text);
        frame->start();
    } else {
        return 3;
    }
    return 0;
}

}  // namespace
}  // namespace zozere

int main(int argc, char** argv)
{
    using namespace zozere;
    ZozereApp::getInstance().initialize(argc, argv);
    uitrace::start("Dialogs");
    int status;
    {
        view::GuiSession gui;
        status = show(env("E2E_SHOW", "error"), env("E2E_TEXT", "Something failed."));
    }
    uitrace::write("exit", {{"status", status}});
    ZozereApp::getInstance().finalize();
    return status;
}
