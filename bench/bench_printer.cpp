// Rendering cost next to the printer: one ticket, and the detail report over
// 10,000 weighings read through a lazy list that makes each row on demand;
// and a direct-port printer that is switched off: tries of the pending byte
// and growth of the debug log per second.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "agirlik.h"
#include "cifttarti.h"
#include "comm.h"
#include "fisbaslik.h"
#include "fisformat.h"
#include "log.h"
#include "parallelport.h"
#include "printer.h"
#include "spooler.h"
#include "translation.h"

using namespace zozere;

namespace {

Agirlik kg(std::int64_t v) { return Agirlik::withoutDivision(v, "kg", 0); }

// Builds row i from i alone: the first weight is 12000 + i % 5000 and the net is 7440 + i % 5000,
// so the net is always the first weight minus 4560. For example, i = 6000 gives 13000 and 8440.
// The id is i + 1, and the second integer runs from 1 to 99999 as i % 99999 + 1.
CiftTarti tarti(std::size_t i)
{
    TekTarti t1(kg(12000 + static_cast<std::int64_t>(i % 5000)), DateTime{2026, 3, 5, 7, 4, 0}, 17,
                KOperator("AHMET YILMAZ"));
    // The second weighing leaves the optional field empty and carries the manual flag.
    TekTarti t2(kg(4560), DateTime{2026, 3, 5, 9, 30, 0}, std::nullopt, KOperator("MEHMET KARA"),
                TekTarti::FLAG_MANUEL);
    return CiftTarti(static_cast<std::int64_t>(i + 1), static_cast<int>(i % 99999 + 1), Plaka("34 ABC 12"),
                     std::vector<Kod>{Kod(KodAlan(1, "Firma"), "ACME INSAAT VE TICARET"), Kod(KodAlan(2, "Mal"), "KUM")},
                     t1, t2, kg(7440 + static_cast<std::int64_t>(i % 5000)), CiftTarti::FLAG_NORMAL);
}

// Rows made on demand: nothing is held.
class UretenListe : public LazyCiftTartiList {
public:
    explicit UretenListe(std::size_t n) : n_(n) {}
    std::size_t size() override { return n_; }
    // Each call builds the row again from its index, so memory does not grow with n.
    CiftTarti at(std::size_t i) override { return tarti(i); }

private:
    std::size_t n_;
};

// Counts the bytes a job would send, keeping none of them.
class SayanPrinter : public EpsonBasePrinter {
public:
    std::size_t bytes = 0;
    // Adds the size of the encoded text to bytes, then returns a write step whose devam() returns
    // false, so the write is finished at once.
    std::unique_ptr<Yazim> _yaz(std::string text) override
    {
        bytes += kodla(text).size();
        struct Bitti : Yazim {
            bool devam() override { return false; }
        };
        return std::make_unique<Bitti>();
    }
};

void setup()
{
    // The static flag means only the first call installs the unit and the two singletons. Every
    // benchmark calls this first, so the singletons exist before any rendering.
    static bool done = false;
    if (done)
        return;
    done = true;
    util::setTaksimat(kg(1));
    FisFormat::setInstance(std::make_shared<FisFormat>());
    FisBaslik::setInstance(std::make_shared<FisBaslik>(
        std::vector<Satir>{Satir("FEXA KANTAR", true), Satir("IZMIR"), Satir("TEL 0232 000 00 00", false, true)}));
}

long maxRssKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // ru_maxrss is the peak resident size, in kilobytes on Linux. It never falls during the
    // process.
    return u.ru_maxrss;
}

void BM_TicketRender(benchmark::State& state)
{
    setup();
    auto f = FisFormat::getInstance();
    CiftTarti c = tarti(1);
    // The extra variables are built once, outside the timed loop, so only cikisTartiFisiGetir is
    // measured.
    std::vector<TextDegisken> ekstra = SistemESCPPrinter()._ekstraDegiskenleriGetir();
    ekstra.emplace_back("START", "");
    for (auto _ : state)
        benchmark::DoNotOptimize(f->cikisTartiFisiGetir(c, false, ekstra));
}
BENCHMARK(BM_TicketRender)->Unit(benchmark::kMicrosecond);

void BM_TicketJob(benchmark::State& state)
{
    setup();
    SayanPrinter p;
    CiftTarti c = tarti(1);
    for (auto _ : state) {
        auto job = p.fis(c);
        // Steps the job until step() returns false.
        while (job->step()) {
        }
    }
    // p.bytes adds up over every iteration, so dividing by the iteration count gives the bytes for
    // one ticket.
    state.counters["bytes"] = static_cast<double>(p.bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TicketJob)->Unit(benchmark::kMicrosecond);

void BM_DetailReport10k(benchmark::State& state)
{
    setup();
    const std::size_t n = 10000;
    long before = maxRssKb();
    std::size_t bytes = 0;
    for (auto _ : state) {
        // A new printer each iteration makes bytes hold the size of a single report, not a running
        // sum.
        SayanPrinter p;
        auto liste = std::make_shared<UretenListe>(n);
        // The report result holds the count n and the lazy list, so rows are made only when the
        // job asks for them.
        Rapor r("Bugün", DateTime{2026, 3, 5, 18, 0, 0}, {}, RaporSonuc(static_cast<long long>(n), kg(1), liste));
        auto job = p.detayliRapor(r, {KodAlan(1, "Firma"), KodAlan(2, "Mal")});
        while (job->step()) {
        }
        bytes = p.bytes;
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    // This is growth of the peak only: it is zero if an earlier benchmark already pushed the peak
    // higher.
    state.counters["peak_rss_growth_kb"] = static_cast<double>(maxRssKb() - before);
}
BENCHMARK(BM_DetailReport10k)->Unit(benchmark::kMillisecond)->Iterations(3);

// A parallel printer that is off line: the job keeps the first byte and
// retries it until it is cancelled after one second.
void BM_SwitchedOffParallelPrinter(benchmark::State& state)
{
    setup();
    auto fake = platform::installFakeParallelPort();
    // With selected false, the fake port reports the printer as off line.
    fake->selected = false;
    // The process id in the name keeps concurrent runs from writing to one log.
    std::filesystem::path log = std::filesystem::temp_directory_path() /
                                ("bench_printer_" + std::to_string(::getpid()) + ".log");
    for (auto _ : state) {
        logOpen(log.string(), LogLevel::Debug);
        EpsonUyumluPrinter p(std::make_unique<ParallelComm>(ParallelComm::PORT_LPT1));
        auto job = p.girisTartiFisi(tarti(1));
        job->step();  // preparation: the ticket is logged once
        // The size is taken after the first step, so the one-time ticket log is left out of the
        // per-second growth.
        auto size0 = std::filesystem::file_size(log);
        long tries = 0;
        auto t0 = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - t0 < std::chrono::seconds(1)) {
            job->step();
            ++tries;
        }
        // The real elapsed time is used because the last step can run past the second.
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        job->close();
        logClose();
        state.counters["tries_per_s"] = static_cast<double>(tries) / wall;
        state.counters["log_bytes_per_s"] =
            static_cast<double>(std::filesystem::file_size(log) - size0) / wall;
    }
    std::filesystem::remove(log);
    // An empty opener undoes the fake port installed above.
    platform::setParallelPortOpener({});
}
BENCHMARK(BM_SwitchedOffParallelPrinter)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    Translation::getInstance().reset();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
