// The report program's presenters over the benchmark database of
// bench_database (1,000,000 ended weighings from 2020 to 2024, 2,000 plates,
// three code fields, 10 operators), with fake views: a year's report from the
// button to the filled summary, the detail dialog's first paint, scrolling and
// the jump to the last row, Copy (time and memory), the Quick plate, operator
// and code reports with ALL, and the open descriptors and memory after walking
// every value of the plate report. Each of the year's report, the ALL reports
// and Copy has a baseline beside it: the same rows straight from SQLite (the C
// API, or the sqlite3 program's -csv output for Copy) in the same run.
//
// The database is the one bench_database generates into $ZOZERE_BENCH_DB
// (default /tmp/zozere-bench-veritabani.dat); run it once first.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

long long durumKb(const char* alan)
{
    std::ifstream f("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(alan);
    while (std::getline(f, line))
        if (line.compare(0, n, alan) == 0)
            return std::atoll(line.c_str() + n);
    return -1;
}

// Resets the peak resident size (VmHWM) to the current one.
void tepeSifirla()
{
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
}

// Opens the benchmark file anew, as each report's connection does.
sqlite3* ac()
{
    sqlite3* h = nullptr;
    sqlite3_open_v2(veritabani().c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
    return h;
}

// The year of the benchmark clock, as "This Year" gives it.
constexpr const char* YIL_BASI = "2024-01-01 00:00:00";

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
BENCHMARK(BM_YillikRapor)->Unit(benchmark::kMillisecond)->UseRealTime();

// Its baseline: the best single query for the year's count, total and ids,
// driven by the date index, on a new connection.
void BM_YillikRapor_Sqlite(benchmark::State& state)
{
    if (!hazirla(state))
        return;
    long long say = 0;
    for (auto _ : state) {
        sqlite3* h = ac();
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(h,
                           "SELECT ct.id, ct.net FROM tek_tarti t2 INDEXED BY tek_tarti_tarih_saat_index "
                           "JOIN cift_tarti ct ON ct.tek_tarti2_id = t2.id "
                           "WHERE t2.tarih_saat >= ? AND ct.flag > 1 ORDER BY ct.id",
                           -1, &s, nullptr);
        sqlite3_bind_text(s, 1, YIL_BASI, -1, SQLITE_STATIC);
        std::vector<long long> ids;
        long long toplam = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            ids.push_back(sqlite3_column_int64(s, 0));
            toplam += sqlite3_column_int64(s, 1);
        }
        sqlite3_finalize(s);
        sqlite3_close(h);
        say = static_cast<long long>(ids.size());
        benchmark::DoNotOptimize(toplam);
    }
    state.counters["say"] = static_cast<double>(say);
}
BENCHMARK(BM_YillikRapor_Sqlite)->Unit(benchmark::kMillisecond)->UseRealTime();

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

// Copy of the detail grid: about 10,000 rows (18 days of weighings), the
// whole year (about 200,000) and every weighing of the file (the General
// report, 1,000,000). Counters: rows, bytes, the peak growth of the resident
// size during the copy against the text's size, and what stays resident once
// the clipboard has let the text go.
void BM_Kopya(benchmark::State& state)
{
    if (!hazirla(state))
        return;
    Sahne s;
    QuenbarPresenter p;
    const int kapsam = static_cast<int>(state.range(0));
    s.parametreScript = [kapsam](FakeParametreView& v, ParametrePresenter& pp) {
        v.donem = kapsam == 1 ? "buyil" : "manuel";
        v.baslangicIsaretli = v.bitisIsaretli = kapsam == 0;
        v.baslangic = DateTime{2023, 6, 1, 0, 0, 0};
        v.bitis = DateTime{2023, 6, 19, 6, 0, 59};
        pp.raporVer();
    };
    s.ozetScript = [](FakeOzetView&, OzetPresenter& o) { o.detayGoster(); };
    double satir = 0, bayt = 0, tepe = 0, once = 0, sonra = 0;
    s.detayScript = [&](FakeDetayliView& v, DetayliPresenter& d) {
        v.birlestir = false;
        once = static_cast<double>(durumKb("VmRSS:"));
        tepeSifirla();
        state.ResumeTiming();
        d.kopyala();
        state.PauseTiming();
        tepe = static_cast<double>(durumKb("VmHWM:"));
        satir = v.satirSayisi;
        bayt = v.pano ? static_cast<double>(v.pano->size()) : -1;
        v.pano.reset();
        sonra = static_cast<double>(durumKb("VmRSS:"));
    };
    for (auto _ : state) {
        state.PauseTiming();
        if (kapsam == 2)
            p.genelBitmisRaporuVer();
        else
            p.cabukBitmisRaporuVer();
        s.ozet.clear();
        s.detay.clear();
        state.ResumeTiming();
    }
    state.counters["satir"] = satir;
    state.counters["bayt"] = bayt;
    state.counters["tepe_artis_mb"] = (tepe - once) / 1024;
    state.counters["tepe_artis_orani"] = bayt > 0 ? (tepe - once) * 1024 / bayt : 0;
    state.counters["sonra_artis_mb"] = (sonra - once) / 1024;
}
// 0: 18 days; 1: the year; 2: every weighing.
BENCHMARK(BM_Kopya)->ArgName("kapsam")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

// Its baseline: the sqlite3 program's -csv output of the same rows and
// columns, read to its end through a pipe.
void BM_Kopya_Sqlite(benchmark::State& state)
{
    if (!hazirla(state))
        return;
    const int kapsam = static_cast<int>(state.range(0));
    const std::string kod = "(SELECT k.ad FROM cift_tarti_kod x JOIN kod k ON k.id = x.kod_id "
                            "WHERE x.cift_tarti_id = ct.id AND k.kod_alan_id = ";
    std::string sql = "SELECT ct.id, ct.fis_no, p.ad, " + kod + "1), " + kod + "2), " + kod +
                      "3), ct.net, o1.ad, t1.tarih_saat, t1.kayit_no, t1.agirlik, o2.ad, t2.tarih_saat, t2.kayit_no, "
                      "t2.agirlik FROM ";
    std::string kalan = "JOIN plaka p ON p.id = ct.plaka_id JOIN tek_tarti t1 ON t1.id = ct.tek_tarti1_id "
                        "JOIN koperator o1 ON o1.id = t1.k_operator_id JOIN koperator o2 ON o2.id = t2.k_operator_id ";
    if (kapsam == 2)
        sql += "cift_tarti ct JOIN tek_tarti t2 ON t2.id = ct.tek_tarti2_id " + kalan + "WHERE ct.flag > 1";
    else if (kapsam == 1)
        sql += "tek_tarti t2 INDEXED BY tek_tarti_tarih_saat_index JOIN cift_tarti ct ON ct.tek_tarti2_id = t2.id " +
               kalan + "WHERE t2.tarih_saat >= '" + YIL_BASI + "' AND ct.flag > 1";
    else
        sql += "tek_tarti t2 INDEXED BY tek_tarti_tarih_saat_index JOIN cift_tarti ct ON ct.tek_tarti2_id = t2.id " +
               kalan +
               "WHERE t2.tarih_saat >= '2023-06-01 00:00:00' AND t2.tarih_saat < '2023-06-19 06:01:00' "
               "AND ct.flag > 1";
    sql += " ORDER BY ct.id";
    const std::string komut = "sqlite3 -readonly -csv '" + veritabani() + "' \"" + sql + "\"";
    double bayt = 0;
    for (auto _ : state) {
        FILE* f = ::popen(komut.c_str(), "r");
        if (!f) {
            state.SkipWithError("sqlite3 does not run");
            return;
        }
        static char tampon[1 << 16];
        std::size_t n = 0, toplam = 0;
        while ((n = std::fread(tampon, 1, sizeof tampon, f)) > 0)
            toplam += n;
        if (::pclose(f) != 0) {
            state.SkipWithError("sqlite3 failed");
            return;
        }
        bayt = static_cast<double>(toplam);
    }
    state.counters["bayt"] = bayt;
}
BENCHMARK(BM_Kopya_Sqlite)->ArgName("kapsam")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

// "License Plate Report...", "Operator Report..." and the first code field's
// report with ALL over the year, from the button to the filled summary.
void BM_Tumu(benchmark::State& state)
{
    if (!hazirla(state))
        return;
    Sahne s;
    QuenbarPresenter p;
    s.yil("---ALL---");
    const int tur = static_cast<int>(state.range(0));
    for (auto _ : state) {
        s.ozet.clear();
        if (tur == 0)
            p.cabukPlakaRaporuVer();
        else if (tur == 1)
            p.cabukOperatorRaporuVer();
        else
            p.cabukRaporVer(0);
    }
    state.counters["sonuc"] = static_cast<double>(s.ozet.back()->kayitlar.size());
    state.counters["say"] = std::stod(s.ozet.back()->genelSay.value_or("0"));
}
// 0: plates; 1: operators; 2: the code field Firma.
BENCHMARK(BM_Tumu)->ArgName("tur")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Its baseline: one grouped query driven by the date index, on a new
// connection, giving every value's count and total.
void BM_Tumu_Sqlite(benchmark::State& state)
{
    if (!hazirla(state))
        return;
    const int tur = static_cast<int>(state.range(0));
    const char* grup[] = {"p.ad FROM tek_tarti t2 INDEXED BY tek_tarti_tarih_saat_index "
                          "CROSS JOIN cift_tarti ct ON ct.tek_tarti2_id = t2.id CROSS JOIN plaka p ON p.id = ct.plaka_id",
                          "o.ad FROM tek_tarti t2 INDEXED BY tek_tarti_tarih_saat_index "
                          "CROSS JOIN cift_tarti ct ON ct.tek_tarti2_id = t2.id "
                          "CROSS JOIN koperator o ON o.id = t2.k_operator_id",
                          "k.ad FROM tek_tarti t2 INDEXED BY tek_tarti_tarih_saat_index "
                          "CROSS JOIN cift_tarti ct ON ct.tek_tarti2_id = t2.id "
                          "CROSS JOIN cift_tarti_kod x ON x.cift_tarti_id = ct.id CROSS JOIN kod k ON k.id = x.kod_id "
                          "CROSS JOIN kod_alan ka ON ka.id = k.kod_alan_id AND ka.ad = 'Firma'"};
    const std::string sql = std::string("SELECT COUNT(*), SUM(ct.net), ") + grup[tur] +
                            " WHERE t2.tarih_saat >= ? AND ct.flag > 1 GROUP BY 3";
    double sonuc = 0, say = 0;
    for (auto _ : state) {
        sqlite3* h = ac();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr);
        sqlite3_bind_text(st, 1, YIL_BASI, -1, SQLITE_STATIC);
        sonuc = say = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++sonuc;
            say += static_cast<double>(sqlite3_column_int64(st, 0));
            benchmark::DoNotOptimize(sqlite3_column_int64(st, 1));
            benchmark::DoNotOptimize(sqlite3_column_text(st, 2));
        }
        sqlite3_finalize(st);
        sqlite3_close(h);
    }
    state.counters["sonuc"] = sonuc;
    state.counters["say"] = say;
}
BENCHMARK(BM_Tumu_Sqlite)->ArgName("tur")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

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
