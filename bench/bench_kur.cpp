// The setup wizard's indicator search over every serial port (nothing attached,
// one R310 attached), Cancel until the waiting dialog closes, and, from the
// 1,000,000-weighing database that bench_database generates, page 8's check
// and private copy of the chosen file and the copy and merge routes of the
// finishing ($ZOZERE_BENCH_DB, default
// /tmp/zozere-bench-veritabani.dat; run bench_database first). Beside them, the
// merge route on a database of 150,000 plates, 50,000 codes and 2,000 operators
// and a plain SQL copy of the same rows into a new database, in the same run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "dalmora/presenter/indikatorarama.h"
#include "indicator_sim.h"
#include "kur_fake.h"
#include "model/database.h"
#include "model/secenekler.h"
#include "model/util.h"
#include "model/zozereapp.h"
#include "testenv.h"

using namespace zozere;
using namespace zozere::test;
namespace fs = std::filesystem;

namespace {

void BM_AramaBosPortlar(benchmark::State& state)
{
    sim::PortMap map(sim::PortMap::Ports{});
    for (auto _ : state) {
        AramaView v;
        IndikatorArama a(v, v);
        a.indikatorAra();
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

void ithal(benchmark::State& state, Adim adim, bool tartilar, const fs::path& kaynak = benchDb())
{
    if (!fs::exists(kaynak)) {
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
                w.dosya8 = kaynak.string();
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

// --- the merge route against a plain SQL copy of the same rows ---

constexpr int PLAKA = 150000, KOD = 50000, OPERATOR = 2000, ALAN = 5;

void sql(sqlite3* h, const std::string& q)
{
    char* err = nullptr;
    if (sqlite3_exec(h, q.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string m = err ? err : "?";
        sqlite3_free(err);
        throw std::runtime_error(m);
    }
}

// Plates in the national pattern (normalisation keeps them), codes spread over
// five fields, operators with digests; no weighings.
const fs::path& buyukKaynak()
{
    static TempDir dir;
    static const fs::path file = [] {
        fs::path f = dir.path() / "buyuk.dat";
        SQLiteDatabase(f).create();
        sqlite3* h = nullptr;
        if (sqlite3_open(f.c_str(), &h) != SQLITE_OK)
            throw std::runtime_error("open");
        const std::string n = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ";
        sql(h, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN;"
               "INSERT INTO database_bilgi VALUES (1, '" + util::u_checksum("yonetici") +
                   "', '2020-01-01 00:00:00', 7, '" + ZozereApp::VERSION.string() +
                   "', '1 kg');"
                   "INSERT INTO tarti_kacirma_kontrol VALUES (1, 0, 400);"
                   "INSERT INTO fis_baslik (text, genis, dar) VALUES ('BASLIK', 1, 0);");
        sql(h, n + std::to_string(ALAN) + ") INSERT INTO kod_alan (id, ad) SELECT i, 'Alan' || i FROM n;");
        sql(h, n + std::to_string(PLAKA) +
                   ") INSERT INTO plaka (id, ad) SELECT i, printf('%02d %s %03d', i % 81 + 1, "
                   "char(65 + i / 1000 % 26, 65 + i / 26000 % 26, 65 + i / 676000 % 26), i % 1000) FROM n;");
        sql(h, n + std::to_string(KOD) +
                   ") INSERT INTO kod (id, ad, kod_alan_id, gorunur) SELECT i, 'KOD ' || i, (i - 1) % " +
                   std::to_string(ALAN) + " + 1, i % 7 <> 0 FROM n;");
        sql(h, n + std::to_string(OPERATOR) +
                   ") INSERT INTO koperator (id, ad, sifre, silindi, birinci_tarti_silebilir) "
                   "SELECT i, 'OPERATOR ' || i, 'd' || i, i % 10 = 0, i % 2 FROM n;");
        sql(h, "COMMIT;");
        sqlite3_close(h);
        return f;
    }();
    return file;
}

void BM_BirlestirYoluBuyuk(benchmark::State& state) { ithal(state, Adim::Bitis, false, buyukKaynak()); }

// The same rows by SQL alone: a new database of the creation code, the source
// attached, one INSERT ... SELECT per table, one commit.
void BM_DuzSqlKopya(benchmark::State& state)
{
    const fs::path kaynak = buyukKaynak();
    for (auto _ : state) {
        TempDir dir;
        const fs::path hedef = dir.path() / "kopya.dat";
        auto t0 = std::chrono::steady_clock::now();
        SQLiteDatabase(hedef).create();
        sqlite3* h = nullptr;
        if (sqlite3_open(hedef.c_str(), &h) != SQLITE_OK)
            throw std::runtime_error("open");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "ATTACH DATABASE ?1 AS k", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, kaynak.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_finalize(st);
        sql(h, "PRAGMA synchronous = EXTRA; BEGIN;"
               "INSERT INTO database_bilgi SELECT * FROM k.database_bilgi;"
               "INSERT INTO fis_baslik SELECT * FROM k.fis_baslik;"
               "INSERT INTO tarti_kacirma_kontrol SELECT * FROM k.tarti_kacirma_kontrol;"
               "INSERT INTO plaka SELECT * FROM k.plaka;"
               "INSERT INTO koperator SELECT * FROM k.koperator;"
               "INSERT INTO kod_alan SELECT * FROM k.kod_alan;"
               "INSERT INTO kod SELECT * FROM k.kod;"
               "COMMIT; DETACH DATABASE k;");
        sqlite3_close(h);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
}
BENCHMARK(BM_DuzSqlKopya)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_BirlestirYoluBuyuk)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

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
