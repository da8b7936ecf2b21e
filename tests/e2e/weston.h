// A Wayland desktop for tests: weston drawing on an X server of its own (Xvfb),
// both started here and ended with the object. Where either program is
// missing, or does not come up, ok() is false and the reason is in whyNot().
//
//   e2e::Weston w;
//   if (!w.ok()) GTEST_SKIP() << w.whyNot();
//   // a program with w.waylandEnv() runs on Wayland only (no X display);
//   // w.xDisplay() is the X server weston draws on, and takes X11 programs too.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "e2e/harness.h"
#include "support/testenv.h"

namespace zozere::e2e {

class Weston {
public:
    Weston()
    {
        const auto xvfb = yolda("Xvfb");
        const auto weston = yolda("weston");
        if (!xvfb || !weston) {
            neden_ = std::string(!weston ? "weston" : "Xvfb") + " is not installed (scripts/setup installs it)";
            return;
        }
        // A free display number: the first whose lock no other server holds.
        for (int n = 140; n < 240 && !x_; ++n) {
            if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
                continue;
            auto x = std::make_unique<Program>(Launch{.binary = *xvfb,
                                                      .args = {":" + std::to_string(n), "-screen", "0",
                                                               "1280x1024x24", "-nolisten", "tcp"}});
            if (bekle([&] { return std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) || !x->running(); })
                && x->running()) {
                x_ = std::move(x);
                ekran_ = ":" + std::to_string(n);
            }
        }
        if (!x_) {
            neden_ = "no X server could be started for weston";
            return;
        }
        calisma_ = std::make_unique<test::TempDir>();
        ::chmod(calisma_->path().c_str(), 0700);
        soket_ = "wayland-test";
        weston_ = std::make_unique<Program>(Launch{
            .binary = *weston,
            .args = {"--backend=x11-backend.so", "--use-pixman", "--width=1280", "--height=1024",
                     "--socket=" + soket_, "--idle-time=0", "--no-config"},
            .env = {{"DISPLAY", ekran_}, {"XDG_RUNTIME_DIR", calisma_->path().string()}, {"WAYLAND_DISPLAY", ""}}});
        const auto yol = calisma_->path() / soket_;
        if (!bekle([&] { return std::filesystem::exists(yol) || !weston_->running(); }) || !weston_->running()) {
            neden_ = "weston did not start: " + weston_->output();
            weston_.reset();
            return;
        }
        // The shell's panel and background come a moment after the socket.
        std::this_thread::sleep_for(scaled(std::chrono::milliseconds(500)));
    }

    bool ok() const { return weston_ != nullptr; }
    const std::string& whyNot() const { return neden_; }
    // The X server weston draws on (":N").
    const std::string& xDisplay() const { return ekran_; }
    const std::string& socket() const { return soket_; }
    std::filesystem::path runtimeDir() const { return calisma_ ? calisma_->path() : std::filesystem::path(); }
    // The environment of a program on this Wayland desktop and no X display.
    std::map<std::string, std::string> waylandEnv() const
    {
        return {{"WAYLAND_DISPLAY", soket_}, {"XDG_RUNTIME_DIR", runtimeDir().string()}, {"DISPLAY", ""}};
    }
    // What weston wrote, for failure messages.
    std::string output() const { return weston_ ? weston_->output() : neden_; }

private:
    static std::optional<std::filesystem::path> yolda(const std::string& ad)
    {
        const char* path = std::getenv("PATH");
        std::string yollar = path ? path : "/usr/bin:/bin";
        for (std::size_t bas = 0; bas <= yollar.size();) {
            const auto son = yollar.find(':', bas);
            const std::filesystem::path p =
                std::filesystem::path(yollar.substr(bas, son == std::string::npos ? std::string::npos : son - bas)) /
                ad;
            if (::access(p.c_str(), X_OK) == 0)
                return p;
            if (son == std::string::npos)
                break;
            bas = son + 1;
        }
        return std::nullopt;
    }
    template <class F>
    static bool bekle(F kosul)
    {
        const auto son = std::chrono::steady_clock::now() + scaled(std::chrono::seconds(10));
        while (!kosul()) {
            if (std::chrono::steady_clock::now() > son)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    std::string neden_;
    std::string ekran_;
    std::string soket_;
    std::unique_ptr<test::TempDir> calisma_;
    std::unique_ptr<Program> x_;
    std::unique_ptr<Program> weston_;
};

}  // namespace zozere::e2e
