// Runs one simulated indicator on a pseudo-terminal until stopped, taking
// commands while it runs, one a line, from standard input or from a named pipe
// (--control PATH, made when missing and read again after each writer):
//   weight N       the gross weight, raw in the last decimal (also "w N")
//   decimals N     the number of decimals
//   stable on|off  stable or moving
//   over on|off, under on|off   out of range
//   silent on|off  no answer, no frames
//   hangup         the line is gone (the program exits)
//   quit
// Usage: indicator_sim r310|q5|baykon|baykon-poll|leon [baud] [--control PATH]
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "indicator_sim.h"

namespace {

volatile std::sig_atomic_t running = 1;
void onSignal(int) { running = 0; }

bool flag(const std::string& v, bool& out)
{
    if (v == "on" || v == "1" || v == "yes")
        out = true;
    else if (v == "off" || v == "0" || v == "no")
        out = false;
    else
        return false;
    return true;
}

// One command line; false for an unknown or malformed command.
bool komut(zozere::sim::Simulator& sim, const std::string& line)
{
    std::istringstream in(line);
    std::string cmd, arg;
    in >> cmd >> arg;
    if (cmd.empty())
        return true;
    zozere::sim::Gosterge g = sim.gosterge();
    if (cmd == "weight" || cmd == "w") {
        char* end = nullptr;
        errno = 0;
        long long v = std::strtoll(arg.c_str(), &end, 10);
        if (arg.empty() || *end || errno)
            return false;
        g.brut = v;
    } else if (cmd == "decimals") {
        char* end = nullptr;
        long v = std::strtol(arg.c_str(), &end, 10);
        if (arg.empty() || *end || v < 0 || v > 5)
            return false;
        g.nokta = static_cast<int>(v);
    } else if (cmd == "stable") {
        if (!flag(arg, g.stable))
            return false;
    } else if (cmd == "over") {
        if (!flag(arg, g.over))
            return false;
    } else if (cmd == "under") {
        if (!flag(arg, g.under))
            return false;
    } else if (cmd == "silent") {
        bool s = false;
        if (!flag(arg, s))
            return false;
        sim.setSilent(s);
        return true;
    } else if (cmd == "hangup") {
        sim.hangUp();
        running = 0;
        return true;
    } else if (cmd == "quit") {
        running = 0;
        return true;
    } else {
        return false;
    }
    sim.set(g);
    return true;
}

void oku(zozere::sim::Simulator& sim, std::istream& in)
{
    std::string line;
    while (running && std::getline(in, line))
        if (!komut(sim, line))
            std::fprintf(stderr, "indicator_sim: unknown command: %s\n", line.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    using zozere::sim::Aile;
    std::string control;
    int baud = 0;
    const char* family = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--control") && i + 1 < argc)
            control = argv[++i];
        else if (!family)
            family = argv[i];
        else
            baud = std::atoi(argv[i]);
    }
    if (!family) {
        std::fprintf(stderr, "usage: %s r310|q5|baykon|baykon-poll|leon [baud] [--control PATH]\n", argv[0]);
        return 2;
    }
    Aile a;
    if (!std::strcmp(family, "r310"))
        a = Aile::R310;
    else if (!std::strcmp(family, "q5"))
        a = Aile::Q5;
    else if (!std::strcmp(family, "baykon"))
        a = Aile::BaykonSurekli;
    else if (!std::strcmp(family, "baykon-poll"))
        a = Aile::BaykonSorgu;
    else if (!std::strcmp(family, "leon"))
        a = Aile::Leon;
    else
        return 2;
    zozere::sim::Simulator sim(a, baud);
    std::printf("%s\n", sim.path().c_str());
    std::fflush(stdout);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGPIPE, SIG_IGN);

    // The reader may block on its input for good: it is left behind at the end.
    std::thread reader([&sim, control] {
        if (control.empty()) {
            oku(sim, std::cin);
            return;
        }
        if (mkfifo(control.c_str(), 0600) != 0 && errno != EEXIST) {
            std::perror("mkfifo");
            return;
        }
        while (running) {
            std::ifstream in(control);
            if (!in)
                return;
            oku(sim, in);
        }
    });
    reader.detach();
    while (running)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return 0;
}
