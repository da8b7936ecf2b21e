// Indicator sessions against the pseudo-terminal simulator: latency from a
// frame to the listener (R310, continuous Baykon, Leon), the wake-ups of a
// polled Baykon's thread, the processor time of one indicator thread next to a
// plain poll-and-read loop on a line of its own, and the time of a search over
// every port. ZOZERE_BENCH_CPU_SECONDS shortens the 20 s side-by-side run.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "indicator_sim.h"
#include "indikator_baykon.h"
#include "indikator_fexa.h"
#include "indikator_fexa_codec.h"
#include "indikator_leon.h"

namespace {

using namespace std::chrono_literals;
using clock_type = std::chrono::steady_clock;
using zozere::sim::Aile;

const std::string PORT = "/dev/ttyUSB0";

double cpuSeconds(clockid_t id)
{
    timespec t{};
    clock_gettime(id, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Voluntary context switches of one thread of this process: its wake-ups.
long wakeUps(pid_t tid)
{
    std::ifstream f("/proc/self/task/" + std::to_string(tid) + "/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
            return std::stol(line.substr(line.find(':') + 1));
    return 0;
}

// A thread's processor clock and id, as the thread itself gives them.
struct ThreadClock {
    std::atomic<bool> known{false};
    clockid_t cpu{};
    pid_t tid = 0;

    void take()
    {
        if (known)
            return;
        pthread_getcpuclockid(pthread_self(), &cpu);
        tid = static_cast<pid_t>(::gettid());
        known = true;
    }
    double seconds() const { return cpuSeconds(cpu); }
    long wakes() const { return wakeUps(tid); }
};

struct Listener : zozere::IndikatorListener {
    void onIndikatorAraniyor(zozere::Indikator&) override {}
    void onIndikatorBulundu(zozere::Indikator&) override {}
    void onIndikatorBulunamadi(zozere::Indikator&) override {}
    void onIndikatorBaglantisiKoptu(zozere::Indikator&) override {}
    void onIndikatorBaglantisiDurdu(zozere::Indikator&) override {}
    void onIndikatorStatus(zozere::Indikator&, const zozere::IndikatorStatus&) override
    {
        thread.take();
        if (!timing) {
            // as little as the plain loop does with a frame: count it
            counted.fetch_add(1, std::memory_order_relaxed);
            return;
        }
        auto now = clock_type::now();
        std::lock_guard l(m);
        auto sent = frameStart.load();
        if (sent.time_since_epoch().count() != 0)
            latencies.push_back(std::chrono::duration<double, std::milli>(now - sent).count());
        ++count;
    }
    // false: statuses are only counted (in `counted`), not timed
    bool timing = true;
    std::atomic<long> counted{0};
    std::atomic<clock_type::time_point> frameStart{};
    ThreadClock thread;
    std::mutex m;
    std::vector<double> latencies;
    long count = 0;
};

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

long statuses(Listener& l)
{
    std::lock_guard g(l.m);
    return l.count + l.counted;
}

void waitForStatuses(Listener& l)
{
    while (statuses(l) <= 2)
        std::this_thread::sleep_for(100ms);
}

std::unique_ptr<zozere::Indikator> driver(Aile a)
{
    switch (a) {
    case Aile::R310: return std::make_unique<zozere::FEXAR310Indikator>();
    case Aile::Leon: return std::make_unique<zozere::LeonIndikator>();
    default: return std::make_unique<zozere::BaykonIndikator>();
    }
}

// A continuous indicator at `fps` for `seconds`: frame start to listener.
void BM_Latency(benchmark::State& state, Aile aile, int fps, double seconds)
{
    zozere::sim::Simulator device(aile);
    device.setPeriod(std::chrono::milliseconds(1000 / fps));
    zozere::sim::PortMap map(zozere::sim::PortMap::Ports{{PORT, device.path()}});
    Listener l;
    device.onFrameStart([&](clock_type::time_point t) { l.frameStart = t; });
    auto indp = driver(aile);
    zozere::Indikator& ind = *indp;
    ind.setListener(&l);
    ind.setAktif(true);
    for (auto _ : state) {
        ind.start();
        waitForStatuses(l);
        {
            std::lock_guard g(l.m);
            l.latencies.clear();
        }
        auto t0 = clock_type::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        state.SetIterationTime(std::chrono::duration<double>(clock_type::now() - t0).count());
        ind.stop();
        std::lock_guard g(l.m);
        state.counters["median_ms"] = percentile(l.latencies, 0.5);
        state.counters["p99_ms"] = percentile(l.latencies, 0.99);
        state.counters["statuses"] = static_cast<double>(l.latencies.size());
    }
}

void BM_StatusLatencyAt10Fps(benchmark::State& state) { BM_Latency(state, Aile::R310, 10, 10); }
BENCHMARK(BM_StatusLatencyAt10Fps)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_StatusLatency(benchmark::State& state) { BM_Latency(state, Aile::R310, 50, 10); }
BENCHMARK(BM_StatusLatency)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_CAPTURE(BM_Latency, BaykonAt10Fps, Aile::BaykonSurekli, 10, 10)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Latency, BaykonAt50Fps, Aile::BaykonSurekli, 50, 10)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Latency, LeonAt10Fps, Aile::Leon, 10, 10)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Latency, LeonAt50Fps, Aile::Leon, 50, 10)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// A polled Baykon for 10 s: the thread's wake-ups per exchange (two requests
// answered and the pause between exchanges).
void BM_PolledBaykonWakeUps(benchmark::State& state)
{
    zozere::util::setTaksimat(zozere::Agirlik::withoutDivision(1, "kg", 0));
    zozere::sim::Simulator device(Aile::BaykonSorgu);
    zozere::sim::PortMap map(zozere::sim::PortMap::Ports{{PORT, device.path()}});
    Listener l;
    l.timing = false;
    zozere::BaykonIndikator ind;
    ind.setListener(&l);
    ind.setAktif(true);
    for (auto _ : state) {
        ind.start();
        waitForStatuses(l);
        const long count0 = statuses(l);
        const long wakes0 = l.thread.wakes();
        const double cpu0 = l.thread.seconds();
        auto t0 = clock_type::now();
        std::this_thread::sleep_for(10s);
        const double wall = std::chrono::duration<double>(clock_type::now() - t0).count();
        const long exchanges = statuses(l) - count0;
        const long wakes = l.thread.wakes() - wakes0;
        const double cpu = l.thread.seconds() - cpu0;
        ind.stop();
        state.SetIterationTime(wall);
        state.counters["exchanges_per_s"] = static_cast<double>(exchanges) / wall;
        state.counters["wakeups_per_s"] = static_cast<double>(wakes) / wall;
        state.counters["wakeups_per_exchange"] = exchanges > 0 ? static_cast<double>(wakes) / static_cast<double>(exchanges) : 0;
        state.counters["thread_cpu_percent"] = 100 * cpu / wall;
    }
    zozere::util::setTaksimat(std::nullopt);
}
BENCHMARK(BM_PolledBaykonWakeUps)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// The floor: a thread that waits on the line and takes what came, frame by
// frame; `decode` also decodes each frame with the driver's codec. It gets the
// same frames at the same rate from a simulator of its own, on a pseudo-terminal
// set up as the port sets one (raw, 9600), and its wait ends only when bytes
// come, as the session's wait for a whole attempt budget does at 10 frames/s.
// It neither flushes nor builds a status; the session's listener only counts.
class PlainLoop {
public:
    PlainLoop(const std::string& path, bool decode) : decode_(decode)
    {
        fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0)
            throw std::runtime_error("open " + path);
        termios t{};
        ::tcgetattr(fd_, &t);
        ::cfmakeraw(&t);
        ::cfsetispeed(&t, B9600);
        ::cfsetospeed(&t, B9600);
        ::tcsetattr(fd_, TCSANOW, &t);
        thread_ = std::thread([this] { run(); });
    }
    ~PlainLoop()
    {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    ThreadClock clock;
    std::atomic<long> frames{0};

private:
    void run()
    {
        clock.take();
        char buf[256];
        auto t = zozere::codec::r310::toplayici();
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 1000) <= 0)
                continue;
            ssize_t n = ::read(fd_, buf, sizeof buf);
            for (ssize_t i = 0; i < n; ++i) {
                if (!decode_) {
                    frames += buf[i] == '\n';
                    continue;
                }
                if (t.ekle(buf[i]) == zozere::Adim::Cerceve) {
                    benchmark::DoNotOptimize(zozere::codec::r310::coz(t.cerceve()));
                    t = zozere::codec::r310::toplayici();
                    ++frames;
                }
            }
        }
    }
    bool decode_;
    int fd_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// One continuous R310 at 10 frames/s followed by the indicator thread, and at
// the same time another followed by the plain loop; processor time of each
// thread over the same wall time. Argument 1: the plain loop also decodes.
void BM_ThreadCpuSideBySideAt10Fps(benchmark::State& state)
{
    const char* s = std::getenv("ZOZERE_BENCH_CPU_SECONDS");
    double seconds = s ? std::atof(s) : 20;
    zozere::sim::Simulator device(Aile::R310), plainDevice(Aile::R310);
    device.setPeriod(100ms);
    plainDevice.setPeriod(100ms);
    zozere::sim::PortMap map(zozere::sim::PortMap::Ports{{PORT, device.path()}});
    Listener l;
    l.timing = false;
    zozere::FEXAR310Indikator ind;
    ind.setListener(&l);
    ind.setAktif(true);
    for (auto _ : state) {
        PlainLoop plain(plainDevice.path(), state.range(0) != 0);
        ind.start();
        waitForStatuses(l);
        while (!plain.clock.known || plain.frames < 2)
            std::this_thread::sleep_for(10ms);
        long count0 = statuses(l);
        long frames0 = plain.frames;
        double session0 = l.thread.seconds(), plain0 = plain.clock.seconds();
        long sessionWakes0 = l.thread.wakes(), plainWakes0 = plain.clock.wakes();
        auto t0 = clock_type::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        double session = l.thread.seconds() - session0, plainCpu = plain.clock.seconds() - plain0;
        long sessionWakes = l.thread.wakes() - sessionWakes0, plainWakes = plain.clock.wakes() - plainWakes0;
        double wall = std::chrono::duration<double>(clock_type::now() - t0).count();
        ind.stop();
        state.SetIterationTime(wall);
        std::lock_guard g(l.m);
        state.counters["session_cpu_percent"] = 100.0 * session / wall;
        state.counters["plain_cpu_percent"] = 100.0 * plainCpu / wall;
        state.counters["cpu_ratio"] = plainCpu > 0 ? session / plainCpu : 0;
        state.counters["session_wakeups_per_s"] = static_cast<double>(sessionWakes) / wall;
        state.counters["plain_wakeups_per_s"] = static_cast<double>(plainWakes) / wall;
        state.counters["session_statuses"] = static_cast<double>(l.count + l.counted - count0);
        state.counters["plain_frames"] = static_cast<double>(plain.frames - frames0);
    }
}
BENCHMARK(BM_ThreadCpuSideBySideAt10Fps)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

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
