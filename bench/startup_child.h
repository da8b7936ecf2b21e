// Start-up benchmarks of the real windows (run under Xvfb): each run is a fresh
// child process of the benchmark program (the toolkit starts once per process)
// that prints the moment of the monotonic clock when its window is up; the
// parent times from the start of the child to that moment.
#pragma once

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

namespace zozere::bench {

using clock_type = std::chrono::steady_clock;

// In the child: the moment of the monotonic clock, for the parent.
inline void readyNow()
{
    std::printf("%lld\n", static_cast<long long>(clock_type::now().time_since_epoch().count()));
    std::fflush(stdout);
}

// In the child: a bare toolkit frame, ready at its first idle with the frame shown.
inline int bareFrame(int argc, char** argv)
{
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv))
        return 1;
    wxTheApp->CallOnInit();
    auto* f = new wxFrame(nullptr, wxID_ANY, "bare");
    f->Bind(wxEVT_IDLE, [f](wxIdleEvent&) {
        if (f->IsShown()) {
            readyNow();
            wxTheApp->ExitMainLoop();
        }
    });
    f->Show();
    wxTheApp->OnRun();
    f->Destroy();
    wxEntryCleanup();
    return 0;
}

// Runs `self` with the variable `var` set to `kind`, and `args`; its standard
// output, or nothing when it failed.
inline std::optional<std::string> runChild(const std::string& self, const char* var, const char* kind,
                                           const std::string& args = {})
{
    setenv(var, kind, 1);
    const std::string komut = "'" + self + "'" + args + " 2>/dev/null";
    FILE* f = ::popen(komut.c_str(), "r");
    unsetenv(var);
    if (!f)
        return std::nullopt;
    std::string out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, f))
        out += buf;
    const int st = ::pclose(f);
    if (!WIFEXITED(st) || WEXITSTATUS(st) != 0)
        return std::nullopt;
    return out;
}

// The milliseconds from `t0` to the ready moment the child printed first.
inline std::optional<double> msUntilReady(clock_type::time_point t0, const std::optional<std::string>& out)
{
    long long ready = 0;
    if (!out || std::sscanf(out->c_str(), "%lld", &ready) != 1)
        return std::nullopt;
    const clock_type::time_point t1{clock_type::duration(ready)};
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Each iteration starts one child of every kind in `kinds`, in turn (`child`
// runs one and gives its output); the median milliseconds of each kind, or
// nothing, with the benchmark skipped, when a child failed.
template <class Child>
std::optional<std::map<std::string, double>> timeChildren(benchmark::State& state,
                                                          const std::vector<const char*>& kinds, Child child)
{
    std::map<std::string, std::vector<double>> times;
    for (auto _ : state) {
        for (const char* kind : kinds) {
            const auto t0 = clock_type::now();
            const auto ms = msUntilReady(t0, child(kind));
            if (!ms) {
                state.SkipWithError((std::string("child failed: ") + kind).c_str());
                return std::nullopt;
            }
            times[kind].push_back(*ms);
        }
    }
    std::map<std::string, double> out;
    for (const auto& [kind, v] : times)
        out[kind] = median(v);
    return out;
}

}  // namespace zozere::bench
