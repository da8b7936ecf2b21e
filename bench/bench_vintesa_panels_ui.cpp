// The operator program's F1 panel with its real views (under Xvfb), in a frame
// standing in for the main window: from the key to the panel shown with its
// events handled, for a plate list of 40 and of 50,000 plates. The type-ahead
// control keeps every plate, so the figure should hardly grow with the list.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "support/testenv.h"
#include "vintesa/panels/panel_frame.h"
#include "vintesa/view/menu_view.h"

namespace {

using namespace zozere;
using namespace zozere::test;
using clock_type = std::chrono::steady_clock;

void isle()
{
    for (int i = 0; i < 5; ++i)
        wxTheApp->Yield(true);
}

struct Istasyon {
    TempDir kok;
    Diyaloglar dialog;
    std::unique_ptr<Cerceve> cerceve;
    std::unique_ptr<VintesaPresenter> p;
    std::shared_ptr<FakeIndikator> ind = std::make_shared<FakeIndikator>();

    explicit Istasyon(std::size_t plakaSayisi)
    {
        useInstallationRoot(kok.path());
        operatorluVeritabani();
        installVintesaPanelViews();
        cerceve = std::make_unique<Cerceve>(dialog);
        p = std::make_unique<VintesaPresenter>(*cerceve);
        bosIstasyon(*p, ind);
        char buf[32];
        for (std::size_t i = 0; i < plakaSayisi; ++i) {
            std::snprintf(buf, sizeof buf, "%02zu ABC %zu", 10 + i % 80, 100 + i / 80);
            p->plakalar.emplace_back(buf);
        }
    }
    ~Istasyon()
    {
        p.reset();
        cerceve->kapat();
        isle();
        Database::resetInstance();
        KOperator::setInstance(std::nullopt);
    }
};

void BM_F1PaneliGercekView(benchmark::State& state)
{
    Istasyon ist(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const auto t0 = clock_type::now();
        ist.p->showTarti1();
        isle();
        const auto t1 = clock_type::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        ist.p->closeTartiMenu();
        isle();
    }
}
BENCHMARK(BM_F1PaneliGercekView)
    ->ArgName("plates")
    ->Arg(40)
    ->Arg(50000)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    useLanguage("en");
    view::GuiSession gui;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
