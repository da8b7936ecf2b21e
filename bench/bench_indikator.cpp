// Indicator sessions against the pseudo-terminal simulator: status latency,
// CPU time of one indicator thread and the time of a search over every port.
// ZOZERE_BENCH_CPU_SECONDS shortens the 60 s CPU run.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "indicator_sim.h"
#include "indikator_fexa.h"

namespace {

using namespace std::chrono_literals;
using clock_type = std::chrono::steady_clock;
using zozere::sim::Aile;

const std::string PORT = "/dev/ttyUSB0";

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

struct Listener : zozere::IndikatorListener {
    void onIndikatorAraniyor(zozere::Indikator&) override {}
    void onIndikatorBulundu(zozere::Indikator&) override {}
    void onIndikatorBulunamadi(zozere::Indikator&) override {}
    void onIndikatorBaglantisiKoptu(zozere::Indikator&) override {}
    void onIndikatorBaglantisiDurdu(zozere::Indikator&) override {}
    void onIndikatorStatus(zozere::Indikator&, const zozere::IndikatorStatus&) override
    {
        auto now = clock_type::now();
        std::lock_guard l(m);
        auto sent = lastFrame.load();
        if (sent.time_since_epoch().count() != 0)
            latencies.push_back(std::chrono::duration<double, std::milli>(now - sent).count());
        cpu = threadCpuSeconds();
        ++count;
    }
    std::atomic<clock_type::time_point> lastFrame{};
    std::mutex m;
    std::vector<double> latencies;
    double cpu = 0;
    long count = 0;
};

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

// Continuous R310 at `fps`; returns once `seconds` have passed.
void follow(benchmark::State& state, int fps, double seconds)
{
    zozere::sim::Simulator device(Aile::R310);
    device.setPeriod(std::chrono::milliseconds(1000 / fps));
    zozere::sim::PortMap map(zozere::sim::PortMap::Ports{{PORT, device.path()}});
    Listener l;
    device.onFrame([&](clock_type::time_point t) { l.lastFrame = t; });
    zozere::FEXAR310Indikator ind;
    ind.setListener(&l);
    ind.setAktif(true);
    for (auto _ : state) {
        ind.start();
        while (true) {
            std::this_thread::sleep_for(100ms);
            std::lock_guard g(l.m);
            if (l.count > 0)
                break;
        }
        double cpu0;
        {
            std::lock_guard g(l.m);
            l.latencies.clear();
            cpu0 = l.cpu;
        }
        auto t0 = clock_type::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        double wall = std::chrono::duration<double>(clock_type::now() - t0).count();
        ind.stop();
        std::lock_guard g(l.m);
        state.SetIterationTime(wall);
        state.counters["median_ms"] = percentile(l.latencies, 0.5);
        state.counters["p99_ms"] = percentile(l.latencies, 0.99);
        state.counters["statuses"] = static_cast<double>(l.latencies.size());
        state.counters["cpu_percent"] = 100.0 * (l.cpu - cpu0) / wall;
    }
}

void BM_StatusLatency(benchmark::State& state) { follow(state, 50, 10); }
BENCHMARK(BM_StatusLatency)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_ThreadCpuAt10Fps(benchmark::State& state)
{
    const char* s = std::getenv("ZOZERE_BENCH_CPU_SECONDS");
    follow(state, 10, s ? std::atof(s) : 60);
}
BENCHMARK(BM_ThreadCpuAt10Fps)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// Nothing attached: every port name leads nowhere; one pass pauses 1 s.
void BM_SearchNoDevices(benchmark::State& state)
{
    zozere::sim::PortMap map(zozere::sim::PortMap::Ports{});
    for (auto _ : state) {
        zozere::FEXAR310Indikator ind;
        benchmark::DoNotOptimize(ind.ara());
    }
    state.counters["sum_of_timeouts_s"] = 1.0;
}
BENCHMARK(BM_SearchNoDevices)->Iterations(1)->Unit(benchmark::kSecond);

// Twenty silent lines: each probe waits its 0.4 s.
void BM_SearchTwentySilentPorts(benchmark::State& state)
{
    std::vector<std::unique_ptr<zozere::sim::Pty>> lines;
    zozere::sim::PortMap::Ports ports;
    for (const auto& name : zozere::SerialComm::PORTS()) {
        lines.push_back(std::make_unique<zozere::sim::Pty>());
        ports[name] = lines.back()->path();
    }
    zozere::sim::PortMap map(ports);
    for (auto _ : state) {
        zozere::FEXAR310Indikator ind;
        benchmark::DoNotOptimize(ind.ara());
    }
    state.counters["sum_of_timeouts_s"] = 20 * 0.4;
}
BENCHMARK(BM_SearchTwentySilentPorts)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
