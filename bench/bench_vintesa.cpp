// The operator program's presenter: the start-up load over a large database
// (1,000,000 weighings, 2,000 plates, 200 waiting; made once with zozere_demo
// and kept in $TMPDIR/zozere_bench_vintesa), the work of one reading in the
// status callback, and the time from a frame at the port to the display update
// the callback hands to the view, with a real indicator thread following a
// simulated indicator (R310, Baykon in continuous output, Leon) at 10 frames a
// second. The weight changes either right after the display took the last one
// (in step with the poll: the worst case of a driver that pauses between
// exchanges) or at a random moment within two frame periods.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <string>
#include <vector>

#include "indicator_sim.h"
#include "model/indikator_baykon.h"
#include "model/indikator_fexa.h"
#include "model/indikator_leon.h"
#include "model/secenekler.h"
#include "presenter/viewfactory.h"
#include "vintesa/vintesa_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace zozere;
using namespace std::chrono_literals;
using clock_type = std::chrono::steady_clock;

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

// Fake views that log in at once and return from the main loop at once.
struct Sahteler {
    vt::FakeVintesaView ana;
    vt::FakeGirisView giris;
    Sahteler(std::vector<std::shared_ptr<Indikator>> indikatorler = {})
    {
        ViewFactory<IVintesaView, VintesaPresenter&>::install([this](VintesaPresenter& p) -> IVintesaView* {
            ana.presenter = &p;
            return &ana;
        });
        ViewFactory<IOperatorGirisView, OperatorGirisPresenter&, std::string>::install(
            [this](OperatorGirisPresenter& p, std::string) -> IOperatorGirisView* {
                giris.presenter = &p;
                return &giris;
            });
        giris.senaryo = [indikatorler](vt::FakeGirisView& v) {
            if (!indikatorler.empty())
                IndikatorSecenekleri::setInstance(std::make_shared<IndikatorSecenekleri>(indikatorler, true));
            v.setSifre("1234");
            v.presenter->girisYap();
        };
    }
};

// Check, operator list, login, the whole load and the indicators' set-up.
void BM_BaslangicYuklemesi(benchmark::State& state)
{
    const fs::path kok = buyukKurulum();
    setenv("ZOZERE_DIR", kok.c_str(), 1);
    for (auto _ : state) {
        Sahteler s({std::make_shared<vt::AileA>()});
        s.ana.govde = [](VintesaPresenter& p) {
            benchmark::DoNotOptimize(p.enSonCiftTartilar.size());
            p.close();
        };
        VintesaPresenter p;
        if (p.exitStatus() != 0 || s.ana.hatalar.size())
            state.SkipWithError("start-up failed");
    }
}
BENCHMARK(BM_BaslangicYuklemesi)->Unit(benchmark::kMillisecond)->Iterations(5);

// One status reading through the callback (display text, decision, record).
void BM_DurumGeriCagrisi(benchmark::State& state)
{
    const fs::path kok = buyukKurulum();
    setenv("ZOZERE_DIR", kok.c_str(), 1);
    auto a = std::make_shared<vt::AileA>();
    Sahteler s({a});
    s.ana.govde = [&](VintesaPresenter& p) {
        p.indikatorBaglantilariniDurdur();
        long long w = 1000;
        for (auto _ : state) {
            IndikatorStatus st(a.get(), false, true, false, false, false, Agirlik(++w % 40000), true);
            p.onIndikatorStatus(*a, st);
            if (s.ana.gostergeler.size() > 10000) {
                std::lock_guard l(s.ana.m);
                s.ana.gostergeler.clear();
                s.ana.indikatorCagrilari.clear();
            }
        }
        p.close();
    };
    VintesaPresenter p;
}
BENCHMARK(BM_DurumGeriCagrisi);

// A frame leaves the simulator; the display update reaches the view.
class ZamanliView : public vt::FakeVintesaView {
public:
    void setGosterge(int, const Gosterge& g) override
    {
        std::lock_guard l(zm);
        if (g.agirlik != son) {
            son = g.agirlik;
            varislar.push_back(clock_type::now());
        }
    }
    std::mutex zm;
    std::string son;
    std::vector<clock_type::time_point> varislar;
};

void BM_CerceveGosterge(benchmark::State& state)
{
    const fs::path kok = buyukKurulum();
    setenv("ZOZERE_DIR", kok.c_str(), 1);
    const auto aile = static_cast<sim::Aile>(state.range(0));
    const bool rastgele = state.range(1) != 0;
    // Continuous output at 10 frames a second.
    sim::Simulator device(aile);
    device.setPeriod(100ms);
    sim::PortMap map({{"/dev/ttyUSB0", device.path()}});
    std::mutex fm;
    std::vector<clock_type::time_point> cikislar;
    device.onFrameStart([&](clock_type::time_point t) {
        std::lock_guard l(fm);
        cikislar.push_back(t);
    });
    std::shared_ptr<Indikator> ind;
    switch (aile) {
    case sim::Aile::R310: ind = std::make_shared<FEXAR310Indikator>(); break;
    case sim::Aile::Leon: ind = std::make_shared<LeonIndikator>(); break;
    default: ind = std::make_shared<BaykonIndikator>(); break;
    }
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> faz(0, 199);
    ZamanliView ana;
    vt::FakeGirisView giris;
    ViewFactory<IVintesaView, VintesaPresenter&>::install([&](VintesaPresenter& p) -> IVintesaView* {
        ana.presenter = &p;
        return &ana;
    });
    ViewFactory<IOperatorGirisView, OperatorGirisPresenter&, std::string>::install(
        [&](OperatorGirisPresenter& p, std::string) -> IOperatorGirisView* {
            giris.presenter = &p;
            return &giris;
        });
    giris.senaryo = [ind](vt::FakeGirisView& v) {
        IndikatorSecenekleri::setInstance(
            std::make_shared<IndikatorSecenekleri>(std::vector<std::shared_ptr<Indikator>>{ind}, true));
        v.setSifre("1234");
        v.presenter->girisYap();
    };
    std::vector<double> gecikmeler;
    ana.govde = [&](VintesaPresenter& p) {
        vt::bekle([&] { return ind->bagli(); }, 10000);
        long long w = 1000;
        for (auto _ : state) {
            sim::Gosterge g = device.gosterge();
            g.brut = ++w;
            std::size_t once;
            {
                std::lock_guard l(ana.zm);
                once = ana.varislar.size();
            }
            if (rastgele)
                std::this_thread::sleep_for(std::chrono::milliseconds(faz(rng)));
            // Taken before the change: a frame that starts between the two
            // readings of the clock still counts (and only lengthens the figure).
            const auto ayar = clock_type::now();
            device.set(g);
            vt::bekle([&] {
                std::lock_guard l(ana.zm);
                return ana.varislar.size() > once;
            }, 2000);
            std::lock_guard l1(fm);
            std::lock_guard l2(ana.zm);
            // The first frame that left after the change carries the new weight.
            std::optional<clock_type::time_point> cikis;
            for (auto t : cikislar)
                if (t >= ayar && (!cikis || t < *cikis))
                    cikis = t;
            cikislar.clear();
            if (ana.varislar.size() > once && cikis && ana.varislar.back() >= *cikis)
                gecikmeler.push_back(std::chrono::duration<double, std::milli>(ana.varislar.back() - *cikis).count());
        }
        p.close();
    };
    { VintesaPresenter p; }
    if (gecikmeler.empty())
        return;
    std::sort(gecikmeler.begin(), gecikmeler.end());
    state.counters["median_ms"] = gecikmeler[gecikmeler.size() / 2];
    state.counters["p99_ms"] = gecikmeler[std::min(gecikmeler.size() - 1, gecikmeler.size() * 99 / 100)];
}
BENCHMARK(BM_CerceveGosterge)
    ->ArgNames({"family", "random_phase"})
    ->ArgsProduct({{static_cast<int>(sim::Aile::R310), static_cast<int>(sim::Aile::BaykonSurekli),
                    static_cast<int>(sim::Aile::Leon)},
                   {0, 1}})
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
