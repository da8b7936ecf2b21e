// The operator program's weighing panels on a database of 1,000,000 ended
// weighings (the file bench_database generates into $ZOZERE_BENCH_DB, default
// /tmp/zozere-bench-veritabani.dat; run it first), copied into a temporary
// installation with 200 vehicles waiting. The panels run over fake views, so
// the figures are the presenters' own work on the GUI thread.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "vintesa/panels/panel_fixture.h"

namespace fs = std::filesystem;
using namespace zozere;
using namespace zozere::test;

namespace {

// Path of the source database: $ZOZERE_BENCH_DB when set, else the fixed file under /tmp; it is
// read afresh on every call.
std::string kaynak()
{
    const char* e = std::getenv("ZOZERE_BENCH_DB");
    return e ? e : "/tmp/zozere-bench-veritabani.dat";
}

// The installation, the fakes and a loaded main presenter, made once.
struct Istasyon {
    TempDir kok;
    Diyaloglar dialog;
    FakeMainView ana{dialog};
    std::unique_ptr<VintesaPresenter> p;
    std::shared_ptr<FakeIndikator> ind = std::make_shared<FakeIndikator>();
    // Owns every fake view the factories make; t1, t2 and adim point at the latest one of each
    // kind and stay null until that panel is first shown.
    std::vector<std::unique_ptr<IView>> views;
    FakeTarti1View* t1 = nullptr;
    FakeTarti2View* t2 = nullptr;
    FakeIkinciTartimView* adim = nullptr;
    // Empty when the station was set up; otherwise the message every benchmark skips with before
    // touching p.
    std::string hata;
    // Counter behind yeniPlaka, shared by all benchmarks, so no plate repeats across them.
    long plakaNo = 0;

    Istasyon()
    {
        // Without the source file the constructor stops here and leaves p null.
        if (!fs::exists(kaynak())) {
            hata = "no " + kaynak() + ": run bench_database first";
            return;
        }
        useInstallationRoot(kok.path());
        fs::create_directories(kok.path() / "data");
        fs::copy_file(kaynak(), Database::PATH());
        // Keeps the 200 lowest-id waiting rows, which gives the 200 vehicles waiting.
        rawQuery(Database::PATH(), "DELETE FROM bekleyen WHERE id NOT IN (SELECT id FROM bekleyen ORDER BY id LIMIT 200)");
        Database::resetInstance();
        util::setTaksimat(Agirlik::fromString("1 kg"));
        KOperator::setInstance(KOperator("OPERATOR1", "d", false, false));
        // Each factory makes a fresh fake and records it, so after showTarti1 or showTarti2 the
        // matching pointer is the open panel's view.
        Tarti1ViewFactory::install([this](Tarti1Presenter&, wxWindow*) { return yap(t1); });
        Tarti2ViewFactory::install([this](Tarti2Presenter&, wxWindow*) { return yap(t2); });
        IkinciTartimViewFactory::install([this](IkinciTartimPresenter&, wxWindow*) { return yap(adim); });
        p = std::make_unique<VintesaPresenter>(ana);
        // One session fills the presenter's lists from the copied database: plates, code areas,
        // the codes of each area in the same order as the areas, and the waiting double weighings.
        DatabaseOturumu o;
        p->databaseBilgi = o->get_DatabaseBilgi();
        p->plakalar = o->getAll_Plaka();
        p->kodAlanlar = o->getAll_KodAlan();
        for (const auto& a : p->kodAlanlar)
            p->kodlar.push_back(o->getAll_Kod(a));
        p->bekleyenler = o->bekleyenCiftTartilariGetir();
        p->indikatorler = {ind};
        p->aktifIndikatorIndex = 0;
        // Same arguments as the check built in BM_BatchYazma: 1 and 400 kg.
        p->tartiKacirma = std::make_unique<TartiKacirmaDenetimi>(1, TartiKacirmaKontrol(true, kg(400)));
    }

    template <class V>
    V* yap(V*& son)
    {
        views.push_back(std::make_unique<V>(dialog));
        son = static_cast<V*>(views.back().get());
        return son;
    }

    // For example, the first call gives "BN 100001" and the second "BN 100002".
    std::string yeniPlaka() { return "BN " + std::to_string(100000 + ++plakaNo); }

    // F1 with a fresh plate; the panel is open on return.
    void f1(const std::string& plaka)
    {
        // Opens F1, types the plate and puts a 15000 kg reading, stamped now, on the fake
        // indicator.
        p->showTarti1();
        t1->plakaMetni = plaka;
        ind->agirlik = kg(15000);
        ind->zaman = DateTime::now();
    }
};

Istasyon& istasyon()
{
    // Built by whichever benchmark runs first and shared after, so saved weighings and the plate
    // counter carry over from one benchmark to the next.
    static Istasyon i;
    return i;
}

template <class F>
double sure(F&& f)
{
    // Wall time of f in seconds on the steady clock, passed to SetIterationTime because these
    // benchmarks use manual time.
    auto bas = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - bas).count();
}

void BM_BirinciTartiKaydet(benchmark::State& state)
{
    auto& s = istasyon();
    if (!s.hata.empty()) {
        state.SkipWithError(s.hata.c_str());
        return;
    }
    for (auto _ : state) {
        s.f1(s.yeniPlaka());
        // Only the save is timed; the panel is opened in f1 outside the measurement. A menu still
        // showing afterwards is reported as a failed save, with the last dialog error when there
        // is one.
        state.SetIterationTime(sure([&] { dynamic_cast<Tarti1Presenter&>(*s.p->menu).fissizTartiYap(); }));
        if (s.p->showingMenu)
            state.SkipWithError(s.dialog.hatalar.empty() ? "not saved" : s.dialog.hatalar.back().c_str());
    }
}
BENCHMARK(BM_BirinciTartiKaydet)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

void BM_IkinciAdimKaydet(benchmark::State& state)
{
    auto& s = istasyon();
    if (!s.hata.empty()) {
        state.SkipWithError(s.hata.c_str());
        return;
    }
    for (auto _ : state) {
        std::string plaka = s.yeniPlaka();
        s.f1(plaka);
        // The first weighing is saved untimed, then F2 is opened, the plate chosen and a 6000 kg
        // reading put on the indicator; only the second save below is timed.
        dynamic_cast<Tarti1Presenter&>(*s.p->menu).fissizTartiYap();
        s.p->showTarti2();
        s.t2->plakaMetni = plaka;
        dynamic_cast<Tarti2Presenter&>(*s.p->menu).seceBasildi();
        s.ind->agirlik = kg(6000);
        s.ind->zaman = DateTime::now();
        state.SetIterationTime(sure([&] { dynamic_cast<IkinciTartimPresenter&>(*s.p->menu).fissizTartiYap(); }));
        if (s.p->showingMenu)
            state.SkipWithError(s.dialog.hatalar.empty() ? "not saved" : s.dialog.hatalar.back().c_str());
    }
}
BENCHMARK(BM_IkinciAdimKaydet)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

// F2 with 200 vehicles waiting: the list is read from the database and shown.
void BM_F2Acilis(benchmark::State& state)
{
    auto& s = istasyon();
    if (!s.hata.empty()) {
        state.SkipWithError(s.hata.c_str());
        return;
    }
    // Trims the waiting table back to at most 200 rows, since benchmarks run earlier on the shared
    // station may have added rows.
    rawQuery(Database::PATH(), "DELETE FROM bekleyen WHERE id NOT IN (SELECT id FROM bekleyen ORDER BY id LIMIT 200)");
    for (auto _ : state) {
        state.SetIterationTime(sure([&] { s.p->showTarti2(); }));
        // Records how many plates the opened F2 panel lists.
        state.counters["bekleyen"] = static_cast<double>(s.t2->plakalar.size());
        // Closed between iterations so that each timed open starts from the menu.
        s.p->closeTartiMenu();
    }
}
BENCHMARK(BM_F2Acilis)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// F1 opening: the ticket number read and the plate and code lists filled.
void BM_F1Acilis(benchmark::State& state)
{
    auto& s = istasyon();
    if (!s.hata.empty()) {
        state.SkipWithError(s.hata.c_str());
        return;
    }
    for (auto _ : state) {
        state.SetIterationTime(sure([&] { s.p->showTarti1(); }));
        s.p->closeTartiMenu();
    }
}
BENCHMARK(BM_F1Acilis)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// One batch of raised highest weights: the shut-down writes the batch at once.
void BM_BatchYazma(benchmark::State& state)
{
    auto& s = istasyon();
    if (!s.hata.empty()) {
        state.SkipWithError(s.hata.c_str());
        return;
    }
    for (auto _ : state) {
        // Building the check and stepping it with 500 and then 900 kg is untimed; only durdur is
        // measured.
        state.PauseTiming();
        TartiKacirmaDenetimi d(1, TartiKacirmaKontrol(true, kg(400)));
        d.adim(0, IndikatorStatus(s.ind.get(), false, true, false, false, false, kg(500)));
        d.adim(0, IndikatorStatus(s.ind.get(), false, true, false, false, false, kg(900)));
        state.ResumeTiming();
        d.durdur();
    }
}
// Times automatically with pause and resume rather than with manual time.
BENCHMARK(BM_BatchYazma)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
