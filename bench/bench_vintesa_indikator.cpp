// The whole operator program (the built Vintesa, started under Xvfb and logged
// in with keys) following one simulated continuous indicator on a
// pseudo-terminal:
// - frame to display: every frame carries a weight of its own (below the
//   missed-weighing threshold); the moment each frame starts is kept by weight,
//   and the trace's `display` event with that weight is the moment it is on the
//   screen. A frame that is never shown counts until a later one is. The trace's clock is put on this program's by the smallest lag at
//   which its lines were read here; the figures hold to the trace's 1 ms.
// - processor time of the whole program over 60 s at 10 frames/s, side by side
//   with a plain poll-and-read loop (a process of its own) on a line of its
//   own that gets the same frames at the same rate; and the wake-ups of the
//   program's indicator thread.
// Run under `xvfb-run -a`; ZOZERE_BENCH_CPU_SECONDS shortens the 60 s,
// ZOZERE_BENCH_LATENCY_SECONDS the 10 s of each latency run.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <pthread.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "e2e/harness.h"
#include "indicator_sim.h"
#include "support/testenv.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using clock_type = std::chrono::steady_clock;
using zozere::sim::Aile;
using zozere::sim::Simulator;
namespace e2e = zozere::e2e;

const std::string PORT = "/dev/ttyUSB0";

double seconds(const char* env, double fallback)
{
    const char* s = std::getenv(env);
    return s ? std::atof(s) : fallback;
}

const char* demoFamily(Aile a)
{
    switch (a) {
    case Aile::R310: return "r310";
    case Aile::Leon: return "leon";
    case Aile::Q5: return "q5";
    default: return "baykon";
    }
}

// Processor time of every thread of a process, from the scheduler (ns).
double processCpuSeconds(pid_t pid)
{
    double total = 0;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            if (e->d_name[0] == '.')
                continue;
            std::ifstream f(dir + "/" + e->d_name + "/schedstat");
            double ns = 0;
            if (f >> ns)
                total += ns / 1e9;
        }
        ::closedir(d);
    }
    return total;
}

// Of the program's indicator thread (named "indikator"): its voluntary context
// switches (-1 when there is none) and its processor time.
struct IndicatorThread {
    long wakes = -1;
    double cpu = 0;
};
IndicatorThread indicatorThread(pid_t pid)
{
    IndicatorThread r;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            if (e->d_name[0] == '.')
                continue;
            std::ifstream comm(dir + "/" + e->d_name + "/comm");
            std::string name;
            std::getline(comm, name);
            if (name != "indikator")
                continue;
            std::ifstream f(dir + "/" + e->d_name + "/status");
            std::string line;
            while (std::getline(f, line))
                if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                    r.wakes = std::stol(line.substr(line.find(':') + 1));
            std::ifstream st(dir + "/" + e->d_name + "/schedstat");
            double ns = 0;
            if (st >> ns)
                r.cpu = ns / 1e9;
        }
        ::closedir(d);
    }
    return r;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

// Each frame one weight further, in 100..349; the start of each kept by weight.
class Numbered {
public:
    explicit Numbered(Simulator& d) : device_(d)
    {
        zozere::sim::Gosterge g = device_.gosterge();
        g.brut = 100;
        device_.set(g);
        device_.onFrameStart([this](clock_type::time_point t) {
            zozere::sim::Gosterge g = device_.gosterge();
            {
                std::lock_guard l(m_);
                starts_[g.brut] = t;
                order_.push_back(t);
            }
            g.brut = g.brut >= 349 ? 100 : g.brut + 1;
            device_.set(g);
        });
    }
    ~Numbered() { device_.onFrameStart({}); }
    std::optional<clock_type::time_point> start(long long w)
    {
        std::lock_guard l(m_);
        auto it = starts_.find(w);
        if (it == starts_.end())
            return std::nullopt;
        return it->second;
    }
    // Every frame's start, in order.
    std::vector<clock_type::time_point> all()
    {
        std::lock_guard l(m_);
        return order_;
    }

private:
    Simulator& device_;
    std::mutex m_;
    std::map<long long, clock_type::time_point> starts_;
    std::vector<clock_type::time_point> order_;
};

// The plain loop: a process of its own, as a plain C reader would be, that
// waits on its line and counts frames (carriage returns). It ends when the
// parent closes its pipe, and writes the count back.
class PlainLoop {
public:
    explicit PlainLoop(const std::string& path)
    {
        int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            throw std::runtime_error("open " + path);
        termios t{};
        ::tcgetattr(fd, &t);
        ::cfmakeraw(&t);
        ::cfsetispeed(&t, B9600);
        ::cfsetospeed(&t, B9600);
        ::tcsetattr(fd, TCSANOW, &t);
        int stop[2], count[2];
        if (::pipe2(stop, O_CLOEXEC) != 0 || ::pipe2(count, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ < 0)
            throw std::runtime_error("fork");
        if (pid_ == 0) {
            // Only calls that are safe after a fork of a threaded process.
            ::close(stop[1]);
            ::close(count[0]);
            long frames = 0;
            char buf[256];
            for (;;) {
                pollfd p[2] = {{fd, POLLIN, 0}, {stop[0], POLLIN, 0}};
                if (::poll(p, 2, 1000) <= 0)
                    continue;
                if (p[1].revents)
                    break;
                ssize_t n = ::read(fd, buf, sizeof buf);
                for (ssize_t i = 0; i < n; ++i)
                    frames += buf[i] == '\r';
            }
            [[maybe_unused]] ssize_t w = ::write(count[1], &frames, sizeof frames);
            ::_exit(0);
        }
        ::close(fd);
        ::close(stop[0]);
        ::close(count[1]);
        stop_ = stop[1];
        count_ = count[0];
    }
    ~PlainLoop() { end(); }
    // Processor time of the process so far.
    double cpuSeconds() const { return processCpuSeconds(pid_); }
    // Ends the process; the frames it counted.
    long end()
    {
        if (pid_ <= 0)
            return frames_;
        ::close(stop_);
        long n = 0;
        if (::read(count_, &n, sizeof n) == sizeof n)
            frames_ = n;
        ::close(count_);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return frames_;
    }

private:
    pid_t pid_ = -1;
    int stop_ = -1, count_ = -1;
    long frames_ = 0;
};

// The installation with one indicator of the family, the program logged in and
// the indicator found.
struct Program {
    Program(Aile aile, Simulator& device)
    {
        std::string out;
        if (e2e::run({e2e::programPath("zozere_demo").string(), root.path().string(), "--weighings", "5",
                      "--indicators", demoFamily(aile)},
                     &out) != 0)
            throw std::runtime_error("zozere_demo: " + out);
        session = std::make_unique<e2e::Session>(
            e2e::programPath("Vintesa"),
            e2e::SessionOptions{.root = root.path(), .args = {}, .ports = {{PORT, device.path()}}});
        session->trace().waitFor({{"ev", "window"}, {"title", "Operator Login"}, {"shown", "true"}});
        session->waitForFocus("Operator Login");
        e2e::keys::send({"Tab"});
        e2e::keys::type("1234");
        e2e::keys::send({"Return"});
        session->trace().waitFor({{"ev", "ready"}});
        // found before or after the window is up
        session->trace().rewind();
        session->trace().waitFor({{"ev", "indicator"}, {"index", "0"}, {"mode", "calisiyor"}}, 30s);
    }
    ~Program()
    {
        e2e::keys::send({"ctrl+q"});
        try {
            session->waitExit();
        } catch (const std::exception&) {
        }
    }
    zozere::test::TempDir root;
    std::unique_ptr<e2e::Session> session;
};

// Frame start to the display event of its weight, at `fps`, for `secs`.
void BM_FrameToDisplay(benchmark::State& state, Aile aile, int fps)
{
    const double secs = seconds("ZOZERE_BENCH_LATENCY_SECONDS", 10);
    for (auto _ : state) {
        Simulator device(aile);
        device.setPeriod(std::chrono::milliseconds(1000 / fps));
        std::unique_ptr<Program> program;
        try {
            program = std::make_unique<Program>(aile, device);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        e2e::Trace& trace = program->session->trace();
        Numbered numbered(device);
        const std::size_t from = trace.events().size();
        // Each display line with the moment it was read here.
        // (The weights come round again after 250 frames: each is looked up
        // as it is read.)
        struct Seen {
            std::optional<clock_type::time_point> start;
            double t;
            clock_type::time_point read;
        };
        std::vector<Seen> seen;
        std::size_t next = from;
        const auto t0 = clock_type::now();
        const auto end = t0 + std::chrono::duration<double>(secs);
        const long long frames0 = device.framesSent();
        while (clock_type::now() < end) {
            const auto& ev = trace.events();
            const auto now = clock_type::now();
            for (; next < ev.size(); ++next) {
                if (ev[next].ev() != "display")
                    continue;
                const std::string v = ev[next].str("value");
                try {
                    seen.push_back({numbered.start(std::stoll(v)), ev[next].t(), now});
                } catch (const std::exception&) {
                }
            }
            std::this_thread::sleep_for(2ms);
        }
        const long long frames = device.framesSent() - frames0;
        // The trace clock on ours: the smallest lag at which a line was read,
        // plus half the trace's millisecond, so that no figure comes out low.
        double offset = 1e300;
        const double base = std::chrono::duration<double>(t0.time_since_epoch()).count();
        for (const Seen& s : seen)
            offset = std::min(offset, std::chrono::duration<double>(s.read.time_since_epoch()).count() - base - s.t);
        offset += 0.0005;
        // Each frame to the first display of it or of a later frame: a frame
        // that never shows counts until the next one does.
        auto secs = [](clock_type::time_point t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); };
        std::map<double, double> shownByStart;  // frame start -> shown
        long long displayed = 0;
        for (const Seen& s : seen)
            if (s.start) {
                shownByStart.emplace(secs(*s.start), base + s.t + offset);
                ++displayed;
            }
        std::vector<double> ms;
        for (clock_type::time_point start : numbered.all()) {
            auto it = shownByStart.lower_bound(secs(start));
            if (it != shownByStart.end())
                ms.push_back((it->second - secs(start)) * 1000);
        }
        state.SetIterationTime(std::chrono::duration<double>(clock_type::now() - t0).count());
        state.counters["median_ms"] = percentile(ms, 0.5);
        state.counters["p99_ms"] = percentile(ms, 0.99);
        state.counters["max_ms"] = percentile(ms, 1.0);
        state.counters["displayed"] = static_cast<double>(displayed);
        state.counters["frames"] = static_cast<double>(frames);
    }
}
BENCHMARK_CAPTURE(BM_FrameToDisplay, BaykonAt10Fps, Aile::BaykonSurekli, 10)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_FrameToDisplay, BaykonAt50Fps, Aile::BaykonSurekli, 50)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_FrameToDisplay, R310At10Fps, Aile::R310, 10)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_FrameToDisplay, R310At50Fps, Aile::R310, 50)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_FrameToDisplay, LeonAt10Fps, Aile::Leon, 10)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_FrameToDisplay, LeonAt50Fps, Aile::Leon, 50)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// The whole program following a continuous Baykon at 10 frames/s, next to the
// plain loop. Argument 1: every frame changes the weight (the display is
// repainted each time); 0: a steady weight.
void BM_ProgramCpuSideBySideAt10Fps(benchmark::State& state)
{
    const double secs = seconds("ZOZERE_BENCH_CPU_SECONDS", 60);
    for (auto _ : state) {
        Simulator device(Aile::BaykonSurekli), plainDevice(Aile::BaykonSurekli);
        device.setPeriod(100ms);
        plainDevice.setPeriod(100ms);
        std::unique_ptr<Program> program;
        try {
            program = std::make_unique<Program>(Aile::BaykonSurekli, device);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        std::optional<Numbered> numbered;
        if (state.range(0))
            numbered.emplace(device);
        PlainLoop plain(plainDevice.path());
        const pid_t pid = program->session->program().pid();
        // settle: the display has caught up
        std::this_thread::sleep_for(1s);
        const double cpu0 = processCpuSeconds(pid), plain0 = plain.cpuSeconds();
        const IndicatorThread thread0 = indicatorThread(pid);
        const long frames0 = device.framesSent(), plainFrames0 = plainDevice.framesSent();
        const auto t0 = clock_type::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(secs));
        const double wall = std::chrono::duration<double>(clock_type::now() - t0).count();
        const double cpu = processCpuSeconds(pid) - cpu0, plainCpu = plain.cpuSeconds() - plain0;
        const IndicatorThread thread1 = indicatorThread(pid);
        const long wakes = thread1.wakes - thread0.wakes;
        const long frames = device.framesSent() - frames0, plainFrames = plainDevice.framesSent() - plainFrames0;
        // every frame sent reached the plain loop too
        const long plainRead = plain.end();
        state.SetIterationTime(wall);
        state.counters["program_cpu_percent"] = 100 * cpu / wall;
        state.counters["plain_cpu_percent"] = 100 * plainCpu / wall;
        state.counters["cpu_ratio"] = plainCpu > 0 ? cpu / plainCpu : 0;
        state.counters["indicator_wakeups_per_s"] = static_cast<double>(wakes) / wall;
        state.counters["indicator_thread_cpu_percent"] = 100 * (thread1.cpu - thread0.cpu) / wall;
        state.counters["frames_per_s"] = static_cast<double>(frames) / wall;
        state.counters["plain_frames_per_s"] = static_cast<double>(plainFrames) / wall;
        state.counters["plain_frames_read"] = static_cast<double>(plainRead);
    }
}
BENCHMARK(BM_ProgramCpuSideBySideAt10Fps)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
