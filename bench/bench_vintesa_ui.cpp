// The operator program with its real main window (run under Xvfb), over the large
// benchmark installation of bench_vintesa ($TMPDIR/zozere_bench_vintesa):
// - start-up to the main window against a bare toolkit frame started the same
//   way: each run is a fresh process, timed from its start to the first idle
//   with its window shown (the child prints that moment of the monotonic
//   clock); the login is answered at once by a fake dialog;
// - the longest time the GUI thread is busy while the window follows a
//   simulated Baykon in continuous output whose weight changes with every frame:
//   a probe posts to the GUI thread every 2 ms and records how late each post
//   runs (the longest handler, plus at most one probe period).
// Each measurement runs in a child process of this program (the toolkit starts
// once per process).
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "indicator_sim.h"
#include "model/indikator_baykon.h"
#include "model/secenekler.h"
#include "model/zozereapp.h"
#include "presenter/gui.h"
#include "presenter/uitrace.h"
#include "presenter/viewfactory.h"
#include "view/util.h"
#include "vintesa/vintesa_fixture.h"
#include "vintesa/view/vintesa_view.h"
#include "startup_child.h"

namespace {

namespace fs = std::filesystem;
using namespace zozere;
using namespace std::chrono_literals;
using bench::clock_type;

const char* const CHILD = "ZOZERE_BENCH_VINTESA_UI";
std::string selfPath;

fs::path buyukKurulum()
{
    const char* tmp = std::getenv("TMPDIR");
    const fs::path kok = fs::path(tmp ? tmp : "/tmp") / "zozere_bench_vintesa/root";
    if (!fs::exists(kok / "data/veritabani.dat")) {
        fs::remove_all(kok);
        const std::string komut = std::string(ZOZERE_DEMO_PROGRAM) + " '" + kok.string() +
                                  "' --weighings 1000000 --plates 2000 --waiting 200 >/dev/null";
        if (std::system(komut.c_str()) != 0)
            throw std::runtime_error("could not make the benchmark installation");
    }
    return kok;
}

// ---- children -----------------------------------------------------------------

// The real presenter and main window; the login is made at once.
// `follow`: after the window is up, follow the simulator for a few seconds and
// print the probe's figures; else close at the first idle with the window shown.
int vintesa(int argc, char** argv, bool follow)
{
    uitrace::start("Vintesa");
    ZozereApp& app = ZozereApp::getInstance();
    app.initialize(argc, argv);
    std::optional<sim::Simulator> device;
    std::optional<sim::PortMap> map;
    std::shared_ptr<BaykonIndikator> ind;
    if (follow) {
        device.emplace(sim::Aile::BaykonSurekli);
        device->setPeriod(100ms);
        map.emplace(sim::PortMap::Ports{{"/dev/ttyUSB0", device->path()}});
        ind = std::make_shared<BaykonIndikator>();
    }
    installVintesaViews();
    vt::FakeGirisView giris;
    ViewFactory<IOperatorGirisView, OperatorGirisPresenter&, std::string>::install(
        [&](OperatorGirisPresenter& p, std::string) -> IOperatorGirisView* {
            giris.presenter = &p;
            return &giris;
        });
    giris.senaryo = [ind](vt::FakeGirisView& v) {
        if (ind)
            IndikatorSecenekleri::setInstance(
                std::make_shared<IndikatorSecenekleri>(std::vector<std::shared_ptr<Indikator>>{ind}, true));
        v.setSifre("1234");
        v.presenter->girisYap();
    };

    std::atomic<bool> bitti{false};
    std::thread yuk;  // weight changes and the probe
    std::mutex m;
    std::vector<double> gecikmeler;
    ViewFactory<IVintesaView, VintesaPresenter&>::install([&](VintesaPresenter& p) -> IVintesaView* {
        view::initApp();
        auto* v = new VintesaView(&p);
        VintesaPresenter* pp = &p;
        auto once = std::make_shared<bool>(false);
        v->Bind(wxEVT_IDLE, [&, v, pp, once](wxIdleEvent& e) {
            e.Skip();
            if (*once || !v->IsShown())
                return;
            *once = true;
            if (!follow) {
                bench::readyNow();
                pp->close();
                return;
            }
            yuk = std::thread([&, pp] {
                vt::bekle([&] { return ind->bagli(); }, 10000);
                const auto son = clock_type::now() + 5s;
                auto sonraki = clock_type::now();
                long long w = 1000;
                while (clock_type::now() < son) {
                    if (clock_type::now() >= sonraki) {
                        sim::Gosterge g = device->gosterge();
                        g.brut = ++w % 40000;
                        device->set(g);
                        sonraki += 50ms;
                    }
                    const auto gonderim = clock_type::now();
                    gui::post([&m, &gecikmeler, gonderim] {
                        const double ms =
                            std::chrono::duration<double, std::milli>(clock_type::now() - gonderim).count();
                        std::lock_guard l(m);
                        gecikmeler.push_back(ms);
                    });
                    std::this_thread::sleep_for(2ms);
                }
                gui::post([pp] { pp->close(); });
                bitti = true;
            });
        });
        return v;
    });
    int status = 1;
    {
        VintesaPresenter presenter;
        status = presenter.exitStatus();
    }
    if (yuk.joinable())
        yuk.join();
    view::shutdownApp();
    app.finalize();
    uitrace::stop();
    if (follow) {
        std::lock_guard l(m);
        if (gecikmeler.empty() || !bitti)
            return 1;
        std::sort(gecikmeler.begin(), gecikmeler.end());
        std::printf("%f %f %zu\n", gecikmeler.back(), gecikmeler[gecikmeler.size() * 99 / 100], gecikmeler.size());
    }
    return status;
}

// ---- the parent ----------------------------------------------------------------

// Runs this program as the child `kind`; its standard output, or nothing on failure.
std::optional<std::string> child(const char* kind)
{
    return bench::runChild(selfPath, CHILD, kind);
}

void BM_BaslangicAnaPencere(benchmark::State& state)
{
    const fs::path kok = buyukKurulum();
    setenv("ZOZERE_DIR", kok.c_str(), 1);
    const auto ms = bench::timeChildren(state, {"vintesa", "bare"}, child);
    if (!ms)
        return;
    state.counters["vintesa_ms"] = ms->at("vintesa");
    state.counters["bare_frame_ms"] = ms->at("bare");
    state.counters["ratio"] = ms->at("vintesa") / ms->at("bare");
}
BENCHMARK(BM_BaslangicAnaPencere)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_EnUzunIsleyici(benchmark::State& state)
{
    const fs::path kok = buyukKurulum();
    setenv("ZOZERE_DIR", kok.c_str(), 1);
    double enUzun = 0, p99 = 0, sayi = 0;
    for (auto _ : state) {
        auto out = child("follow");
        if (!out || std::sscanf(out->c_str(), "%lf %lf %lf", &enUzun, &p99, &sayi) != 3) {
            state.SkipWithError("child failed");
            return;
        }
    }
    state.counters["longest_ms"] = enUzun;
    state.counters["p99_ms"] = p99;
    state.counters["probes"] = sayi;
}
BENCHMARK(BM_EnUzunIsleyici)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (const char* kind = std::getenv(CHILD)) {
        const std::string k = kind;
        unsetenv(CHILD);
        if (k == "bare")
            return bench::bareFrame(argc, argv);
        return vintesa(argc, argv, k == "follow");
    }
    selfPath = fs::absolute(argv[0]).string();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
