// The report program's presenters over the benchmark database of
// bench_database (1,000,000 ended weighings from 2020 to 2024, 2,000 plates,
// three code fields, 10 operators), with fake views: a year's report from the
// button to the filled summary, the detail dialog's first paint, scrolling and
// the jump to the last row, Copy, a Quick plate report with ALL, and the open
// descriptors and memory after walking every value of that report.
//
// The database is the one bench_database generates into $ZOZERE_BENCH_DB
// (default /tmp/zozere-bench-veritabani.dat); run it once first.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../tests/quenbar/fakes.h"
#include "model/database.h"
#include "model/fisformat.h"
#include "model/indikator_leon.h"
#include "model/secenekler.h"
#include "model/translation.h"
#include "model/zozereapp.h"
#include "quenbar/presenter/saat.h"

using namespace zozere;
using namespace zozere::test::quenbar;
namespace fs = std::filesystem;

namespace {

constexpr int EKRAN = 30;  // rows of the detail grid's first screen

std::string veritabani()
{
    const char* e = std::getenv("ZOZERE_BENCH_DB");
    return e ? e : "/tmp/zozere-bench-veritabani.dat";
}

bool hazir()
{
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(veritabani().c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(h);
        return false;
    }
    sqlite3_stmt* s = nullptr;
    long long n = -1;
    if (sqlite3_prepare_v2(h, "SELECT COUNT(*) FROM cift_tarti WHERE flag = 2 AND id <= 1000300", -1, &s, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    sqlite3_close(h);
    return n == 1000000;
}

// An installation around the benchmark database (linked, not copied), with the
// fake views installed; the clock stands at the end of 2024, the last year of weighings.
struct Ortam {
    fs::path root = fs::temp_directory_path() / ("quenbar-bench-" + std::to_string(::getpid()));
    bool ok = false;

    Ortam()
    {
        if (!hazir())
            return;
        fs::create_directories(root / "data");
        ::setenv("ZOZERE_DIR", root.c_str(), 1);
        fs::remove(root / "data/veritabani.dat");
        fs::create_symlink(veritabani(), root / "data/veritabani.dat");
        Database::resetInstance();
        ZozereConfig::resetInstance();
        ZozereConfig cfg(ZozereConfig::PATH());
        cfg.set("genel", "dil", "en");
        IndikatorSecenekleri({std::make_shared<LeonIndikator>()}).cfgYeKaydet(cfg);
        YaziciSecenekleri().cfgYeKaydet(cfg);
        cfg.kaydet();
        FisFormat().dosyayaKaydet();
        ZozereConfig::resetInstance();
        quenbar::setSaat([] { return DateTime{2024, 12, 31, 23, 59, 0}; });
        ok = true;
    }
    ~Ortam()
    {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Ortam& ortam()
{
    static Ortam o;
    return o;
}

// The views of one run and what the scripts saw.
struct Sahne {
    std::unique_ptr<FakeQuenbarView> ana;
    std::vector<std::unique_ptr<FakeParametreView>> parametre;
    std::vector<std::unique_ptr<FakeOzetView>> ozet;
    std::vector<std::unique_ptr<FakeDetayliView>> detay;
    FakeParametreView::Script parametreScript;
    FakeOzetView::Script ozetScript;
    FakeDetayliView::Script detayScript;

    Sahne()
    {
        QuenbarViewFactory::install([this](QuenbarPresenter&, const std::string&) -> IQuenbarView* {
            ana = std::make_unique<FakeQuenbarView>();
            return ana.get();
        });
        ParametreViewFactory::install([this](ParametrePresenter& p, wxWindow*, const std::vector<Parametre>& ps,
                                             const KomboFiltre&) -> IParametreView* {
            parametre.push_back(std::make_unique<FakeParametreView>(p, ps, parametreScript));
            return parametre.back().get();
        });
        OzetViewFactory::install([this](OzetPresenter& p, wxWindow*) -> IOzetView* {
            ozet.push_back(std::make_unique<FakeOzetView>(p, ozetScript));
            return ozet.back().get();
        });
        DetayliViewFactory::install([this](DetayliPresenter& p, wxWindow*) -> IDetayliView* {
            detay.push_back(std::make_unique<FakeDetayliView>(p, detayScript));
            return detay.back().get();
        });
    }
    // The parameter dialog answers "This Year" with `secim` for its parameter.
    void yil(const std::string& secim)
    {
        parametreScript = [secim](FakeParametreView& v, ParametrePresenter& p) {
            for (const Parametre& par : v.parametreler)
                v.metinler[par.etiket] = secim;
            v.donem = "buyil";
            p.raporVer();
        };
    }
};

// Paints rows [bas, bas + EKRAN) of every column.
void boya(FakeDetayliView& v, int bas)
{
    for (int i = bas; i < std::min(v.satirSayisi, bas + EKRAN); ++i)
        for (std::size_t j = 0; j < v.kolonlar.size(); ++j)
            benchmark::DoNotOptimize(v.boyanan(i, static_cast<int>(j)));
}

long long acikDosyalar()
{
    long long n = 0;
    for (auto it = fs::directory_iterator("/proc/self/fd"); it != fs::directory_iterator(); ++it)
        ++n;
    return n;
}

long long rssKb()
{
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atoll(line.c_str() + 6);
    return -1;
}

bool hazirla(benchmark::State& state)
{
    if (!ortam().ok) {
        state.SkipWithError("no benchmark database: run bench_database first");
        return false;
    }
    return true;
}

// "Quick Ended Weighings Report..." for this year, up to the filled summary.
void BM_YillikRapor(benchmark::State& state)
{
    if (!hazirla(state))
        return;
    Sahne s;
    QuenbarPresenter p;
    s.yil("");
    for (auto _ : state) {
        s.ozet.clear();
        p.cabukBitmisRaporuVer();
    }
    state.counters["say"] = std::stod(s.ozet.back()->say.value_or("0"));
}
BENCHMARK(BM_YillikRapor)->Unit(benchmark::kMillisecond);

// The year's detail dialog: opened and its first screen painted; then one page
// scrolled, and the jump to the last row. The report is built once; before each
// timed step the list's window is moved elsewhere (untimed), so every step loads.
void BM_Detay(benchmark::State& state)
{
    if (!hazirla(state))
        return;
    Sahne s;
    QuenbarPresenter p;
    s.yil("");
    const int adim = static_cast<int>(state.range(0));
    double satir = 0;
    s.ozetScript = [&](FakeOzetView&, OzetPresenter& o) {
        if (adim != 0) {
            o.detayGoster();
            return;
        }
        s.detayScript = [&](FakeDetayliView& v, DetayliPresenter&) { boya(v, 0); };
        for (auto _ : state) {
            state.PauseTiming();
            s.detay.clear();
            const std::shared_ptr<LazyCiftTartiList>& l = o.rapor().raporSonuc()->ciftTartilar();
            benchmark::DoNotOptimize(l->at(l->size() - 1));
            state.ResumeTiming();
            DetayliPresenter d(nullptr, o.rapor(), p.kodAlanlar());
        }
        satir = s.detay.back()->satirSayisi;
    };
    s.detayScript = [&](FakeDetayliView& v, DetayliPresenter&) {
        satir = v.satirSayisi;
        const int hedef = adim == 1 ? EKRAN : v.satirSayisi - EKRAN;
        for (auto _ : state) {
            state.PauseTiming();
            boya(v, adim == 1 ? v.satirSayisi / 2 : 0);
            state.ResumeTiming();
            boya(v, hedef);
        }
    };
    p.cabukBitmisRaporuVer();
    state.counters["satir"] = satir;
}
// 0: open and first paint; 1: one page down; 2: the last row.
BENCHMARK(BM_Detay)->ArgName("adim")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Copy of the detail grid: about 10,000 rows (18 days of weighings), and the
// whole year.
void BM_Kopya(benchmark::State& state)
{
    if (!hazirla(state))
        return;
    Sahne s;
    QuenbarPresenter p;
    const bool yil = state.range(0) != 0;
    s.parametreScript = [yil](FakeParametreView& v, ParametrePresenter& pp) {
        v.donem = yil ? "buyil" : "manuel";
        v.baslangicIsaretli = v.bitisIsaretli = !yil;
        v.baslangic = DateTime{2023, 6, 1, 0, 0, 0};
        v.bitis = DateTime{2023, 6, 19, 6, 0, 59};
        pp.raporVer();
    };
    s.ozetScript = [](FakeOzetView&, OzetPresenter& o) { o.detayGoster(); };
    double satir = 0, bayt = 0;
    s.detayScript = [&](FakeDetayliView& v, DetayliPresenter& d) {
        state.ResumeTiming();
        d.kopyala();
        state.PauseTiming();
        satir = v.satirSayisi;
        bayt = v.kopya ? static_cast<double>(v.kopya->size()) : -1;
    };
    for (auto _ : state) {
        state.PauseTiming();
        p.cabukBitmisRaporuVer();
        s.ozet.clear();
        s.detay.clear();
        state.ResumeTiming();
    }
    state.counters["satir"] = satir;
    state.counters["bayt"] = bayt;
}
BENCHMARK(BM_Kopya)->ArgName("yil")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// "License Plate Report..." with ALL over the year: one query per plate.
void BM_PlakaTumu(benchmark::State& state)
{
    if (!hazirla(state))
        return;
    Sahne s;
    QuenbarPresenter p;
    s.yil("---ALL---");
    for (auto _ : state) {
        s.ozet.clear();
        p.cabukPlakaRaporuVer();
    }
    state.counters["sonuc"] = static_cast<double>(s.ozet.back()->kayitlar.size());
}
BENCHMARK(BM_PlakaTumu)->Unit(benchmark::kMillisecond)->Iterations(1);

// Every value of that report selected in turn in the detail dialog, its first
// screen painted each time; descriptors and memory measured at the end.
void BM_PlakaGezinti(benchmark::State& state)
{
    if (!hazirla(state))
        return;
    Sahne s;
    QuenbarPresenter p;
    s.yil("---ALL---");
    s.ozetScript = [](FakeOzetView&, OzetPresenter& o) { o.detayGoster(); };
    long long fdOnce = acikDosyalar(), fdSonra = 0, fdEnCok = 0, rssOnce = rssKb(), rssSonra = 0;
    std::size_t degerler = 0;
    s.detayScript = [&](FakeDetayliView& v, DetayliPresenter& d) {
        degerler = v.seciciDegerleri.size();
        for (std::size_t j = 0; j < degerler; ++j) {
            d.cokluParametreDegisti(0, static_cast<int>(j));
            boya(v, 0);
            if (j % 100 == 0)
                fdEnCok = std::max(fdEnCok, acikDosyalar());
        }
        fdSonra = acikDosyalar();
        rssSonra = rssKb();
    };
    for (auto _ : state)
        p.cabukPlakaRaporuVer();
    state.counters["degerler"] = static_cast<double>(degerler);
    state.counters["fd_once"] = static_cast<double>(fdOnce);
    state.counters["fd_encok"] = static_cast<double>(fdEnCok);
    state.counters["fd_sonra"] = static_cast<double>(fdSonra);
    state.counters["rss_once_kb"] = static_cast<double>(rssOnce);
    state.counters["rss_sonra_kb"] = static_cast<double>(rssSonra);
}
BENCHMARK(BM_PlakaGezinti)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    Translation::getInstance().setLanguage(Language::fromCode("en"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
