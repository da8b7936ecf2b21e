// Runs one simulated indicator on a pseudo-terminal until stopped.
// Usage: indicator_sim r310|q5|baykon|baykon-poll|leon [baud]
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "indicator_sim.h"

namespace {
volatile std::sig_atomic_t running = 1;
void onSignal(int) { running = 0; }
}  // namespace

int main(int argc, char** argv)
{
    using zozere::sim::Aile;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s r310|q5|baykon|baykon-poll|leon [baud]\n", argv[0]);
        return 2;
    }
    Aile a;
    if (!std::strcmp(argv[1], "r310"))
        a = Aile::R310;
    else if (!std::strcmp(argv[1], "q5"))
        a = Aile::Q5;
    else if (!std::strcmp(argv[1], "baykon"))
        a = Aile::BaykonSurekli;
    else if (!std::strcmp(argv[1], "baykon-poll"))
        a = Aile::BaykonSorgu;
    else if (!std::strcmp(argv[1], "leon"))
        a = Aile::Leon;
    else
        return 2;
    zozere::sim::Simulator sim(a, argc > 2 ? std::atoi(argv[2]) : 0);
    std::printf("%s\n", sim.path().c_str());
    std::fflush(stdout);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (running)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return 0;
}
