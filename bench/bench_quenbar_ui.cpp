// The report program's start-up with its real main window (under Xvfb), against
// a bare toolkit frame started the same way: each run is a fresh process, timed
// from its start to the first idle with its window shown (the child prints that
// moment of the monotonic clock). The installations hold 40 and 50,000 plates
// ($TMPDIR/zozere_bench_quenbar_ui/<plates>); every plate goes into the Expert
// page's type-ahead list.
#include <benchmark/benchmark.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "model/zozereapp.h"
#include "quenbar/interactor/quenbar_interactor.h"
#include "quenbar/presenter/quenbar_presenter.h"
#include "quenbar/view/quenbar_view.h"
#include "quenbar/view/quenbar_views.h"
#include "view/util.h"
#include "startup_child.h"

namespace {

namespace fs = std::filesystem;
using namespace zozere;

const char* const CHILD = "ZOZERE_BENCH_QUENBAR_UI";
std::string selfPath;

// An installation with `plates` plates (made once).
fs::path kurulum(int plates)
{
    const char* tmp = std::getenv("TMPDIR");
    const fs::path kok = fs::path(tmp ? tmp : "/tmp") / "zozere_bench_quenbar_ui" / std::to_string(plates);
    if (fs::exists(kok / "data/veritabani.dat"))
        return kok;
    fs::remove_all(kok);
    const int demo = std::min(plates, 40);
    std::string komut = std::string(ZOZERE_DEMO_PROGRAM) + " '" + kok.string() + "' --weighings 2000 --plates " +
                        std::to_string(demo) + " --waiting 20 >/dev/null";
    if (std::system(komut.c_str()) != 0)
        throw std::runtime_error("could not make the benchmark installation");
    if (plates > demo) {
        // Plates of their own form, unique, beside the demonstration's.
        komut = "sqlite3 '" + (kok / "data/veritabani.dat").string() +
                "' \"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < " +
                std::to_string(plates - demo) +
                ") INSERT INTO plaka (ad) SELECT printf('%02d BNC %d', 10 + i % 80, 100 + i / 80) FROM n;\"";
        if (std::system(komut.c_str()) != 0)
            throw std::runtime_error("could not add the plates");
    }
    return kok;
}

// ---- children -----------------------------------------------------------------

// The program as its main runs it; closed at the first idle with the window shown.
int quenbarProgram(int argc, char** argv)
{
    ZozereApp& app = ZozereApp::getInstance();
    app.initialize(argc, argv);
    int status = 1;
    {
        view::GuiSession gui;
        installQuenbarViews();
        QuenbarViewFactory::install([](QuenbarPresenter& p, const std::string& programIsmi) -> IQuenbarView* {
            auto* v = new QuenbarView(programIsmi);
            auto i = std::make_unique<QuenbarInteractor>();
            i->install(p, *v);
            v->setInteractor(std::move(i));
            auto once = std::make_shared<bool>(false);
            QuenbarPresenter* pp = &p;
            v->Bind(wxEVT_IDLE, [v, pp, once](wxIdleEvent& e) {
                e.Skip();
                if (*once || !v->IsShown())
                    return;
                *once = true;
                bench::readyNow();
                pp->close();
            });
            return v;
        });
        QuenbarPresenter presenter;
        status = presenter.basladi() ? 0 : 1;
    }
    app.finalize();
    return status;
}

// ---- the parent ----------------------------------------------------------------

// Runs this program as the child `kind`; its standard output, or nothing on failure.
std::optional<std::string> child(const char* kind)
{
    return bench::runChild(selfPath, CHILD, kind, std::string(kind) == "quenbar" ? " -l en" : "");
}

void BM_QuenbarBaslangic(benchmark::State& state)
{
    const fs::path kok = kurulum(static_cast<int>(state.range(0)));
    setenv("ZOZERE_DIR", kok.c_str(), 1);
    const auto ms = bench::timeChildren(state, {"quenbar", "bare"}, child);
    if (!ms)
        return;
    state.counters["quenbar_ms"] = ms->at("quenbar");
    state.counters["bare_frame_ms"] = ms->at("bare");
    state.counters["ratio"] = ms->at("quenbar") / ms->at("bare");
}
BENCHMARK(BM_QuenbarBaslangic)->ArgName("plates")->Arg(40)->Arg(50000)->Iterations(11)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    selfPath = fs::canonical("/proc/self/exe").string();
    if (const char* kind = std::getenv(CHILD)) {
        const std::string k = kind;
        unsetenv(CHILD);
        if (k == "bare")
            return bench::bareFrame(argc, argv);
        if (k == "quenbar")
            return quenbarProgram(argc, argv);
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
