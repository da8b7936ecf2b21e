// The setup wizard's indicator search over every serial port (nothing attached,
// one R310 attached), Cancel until the waiting dialog closes, and, from the
// 1,000,000-weighing database that bench_database generates, page 8's check
// and private copy of the chosen file and the copy and merge routes of the
// finishing ($ZOZERE_BENCH_DB, default
// /tmp/zozere-bench-veritabani.dat; run bench_database first).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "dalmora/presenter/indikatorarama.h"
#include "indicator_sim.h"
#include "kur_fake.h"
#include "model/database.h"
#include "model/secenekler.h"
#include "model/zozereapp.h"
#include "testenv.h"

using namespace zozere;
using namespace zozere::test;
namespace fs = std::filesystem;

namespace {

class AramaView : public IView, public IIndikatorListesi {
public:
    void start() override {}
    void stop() override {}
    void showError(const std::string&) override {}
    void showInfo(const std::string&) override {}
    bool showYesNo(const std::string&) override { return false; }
    std::optional<bool> showYesNoCancel(const std::string&) override { return std::nullopt; }
    bool showOkCancel(const std::string&) override { return false; }
    void showWait(const std::string& m, std::function<void()> c) override { liste.showWait(m, c); }
    void hideWait() override
    {
        kapanis = std::chrono::steady_clock::now();
        liste.hideWait();
    }
    wxWindow* window() override { return nullptr; }
    void indikatorEkle(const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                       const std::string& e) override
    {
        liste.indikatorEkle(a, b, c, d, e);
    }
    void tumIndikatorleriSil() override { liste.sil(); }
    std::vector<int> indikatorler() override { return {}; }
    FakeListe liste;
    std::chrono::steady_clock::time_point kapanis;
};

void BM_AramaBosPortlar(benchmark::State& state)
{
    sim::PortMap map(sim::PortMap::Ports{});
    for (auto _ : state) {
        AramaView v;
        IndikatorArama a(v, v);
        a.indikatorAra();
        a.bekle();
    }
}
BENCHMARK(BM_AramaBosPortlar)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_AramaTekR310(benchmark::State& state)
{
    sim::Simulator r310(sim::Aile::R310);
    sim::PortMap map(sim::PortMap::Ports{{"/dev/ttyS0", r310.path()}});
    for (auto _ : state) {
        AramaView v;
        IndikatorArama a(v, v);
        a.indikatorAra();
        a.bekle();
        if (v.liste.satirlar().size() != 1)
            state.SkipWithError("R310 bulunamadı");
    }
}
BENCHMARK(BM_AramaTekR310)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// From Cancel to the waiting dialog's close, at a moment inside the scan.
void BM_IptalKapanis(benchmark::State& state)
{
    sim::Simulator r310(sim::Aile::BaykonSorgu);
    sim::PortMap map(sim::PortMap::Ports{{"/dev/ttyS3", r310.path()}});
    for (auto _ : state) {
        AramaView v;
        IndikatorArama a(v, v);
        std::chrono::steady_clock::time_point iptal;
        std::thread t;
        v.liste.onWait = [&](std::function<void()> cancel) {
            t = std::thread([&, cancel] {
                std::this_thread::sleep_for(std::chrono::milliseconds(150 + 50 * (state.iterations() % 5)));
                iptal = std::chrono::steady_clock::now();
                cancel();
            });
        };
        a.indikatorAra();
        t.join();
        a.bekle();
        state.SetIterationTime(std::chrono::duration<double>(v.kapanis - iptal).count());
    }
}
BENCHMARK(BM_IptalKapanis)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

fs::path benchDb()
{
    const char* e = std::getenv("ZOZERE_BENCH_DB");
    return e ? e : "/tmp/zozere-bench-veritabani.dat";
}

// An import of the benchmark database; times Next on page 8 (the check and
// the private copy of the file) or the finishing from page 2.
enum class Adim { Sayfa8, Bitis };

void ithal(benchmark::State& state, Adim adim, bool tartilar)
{
    if (!fs::exists(benchDb())) {
        state.SkipWithError("benchmark database missing: run bench_database first");
        return;
    }
    FakeAileler aileler({});
    for (auto _ : state) {
        TempDir root;
        useInstallationRoot(root.path());
        Database::resetInstance();
        ZozereConfig::resetInstance();
        IndikatorSecenekleri::setInstance(std::make_shared<IndikatorSecenekleri>());
        aileler.cihazlar->ekle({"A", "1", std::nullopt});
        double saniye = 0;
        bool tamam = false;
        KurViewFactory::install([&](KurPresenter& p, const std::string&) -> IKurView* {
            auto* v = new FakeKurView(p);
            v->script = [&](FakeKurView& w) {
                w.ileri();
                w.secim1(false);
                w.ileri();
                w.ileri();
                w.dosya8 = benchDb().string();
                w.secim8.tartilar = tartilar;
                auto t0 = std::chrono::steady_clock::now();
                tamam = w.ileri() && w.sayfa == KurPresenter::SAYFA9;
                saniye = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                if (adim == Adim::Bitis && tamam) {
                    w.secim9(false);
                    w.ileri();
                    w.secili = {0};
                    t0 = std::chrono::steady_clock::now();
                    tamam = w.ileri() && w.sayfa == KurPresenter::SAYFA5;
                    saniye = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                }
                w.iptalEdildi = true;
            };
            return v;
        });
        { KurPresenter p; }
        KurViewFactory::install({});
        if (!tamam)
            state.SkipWithError("import failed");
        state.SetIterationTime(saniye);
    }
}

void BM_Sayfa8(benchmark::State& state) { ithal(state, Adim::Sayfa8, true); }
void BM_KopyalaYolu(benchmark::State& state) { ithal(state, Adim::Bitis, true); }
void BM_BirlestirYolu(benchmark::State& state) { ithal(state, Adim::Bitis, false); }
BENCHMARK(BM_Sayfa8)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();
BENCHMARK(BM_KopyalaYolu)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();
BENCHMARK(BM_BirlestirYolu)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    TempDir root;
    useInstallationRoot(root.path());
    useLanguage("en");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
