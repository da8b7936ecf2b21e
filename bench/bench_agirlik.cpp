// Weight construction as the indicator threads do it, and plate normalisation.
#include <benchmark/benchmark.h>

#include "agirlik.h"
#include "plaka.h"

using namespace zozere;

static void BM_AgirlikFromValue(benchmark::State& state)
{
    util::setTaksimat(Agirlik::withoutDivision(1, "kg", 0));
    // The counter cycles the values 1 to 59999 and then 0; for example, v = 60000 gives 0, so the
    // values never grow past that range.
    std::int64_t v = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(Agirlik(++v % 60000));
    util::setTaksimat(std::nullopt);
}
BENCHMARK(BM_AgirlikFromValue);

static void BM_AgirlikFromStringConverted(benchmark::State& state)
{
    util::setTaksimat(Agirlik::withoutDivision(1, "kg", 1));
    for (auto _ : state)
        benchmark::DoNotOptimize(Agirlik::fromString("12345.678 kg", true));
    util::setTaksimat(std::nullopt);
}
BENCHMARK(BM_AgirlikFromStringConverted);

static void BM_PlakaNormalize(benchmark::State& state)
{
    // The plate text has leading, repeated and trailing spaces.
    for (auto _ : state)
        benchmark::DoNotOptimize(Plaka("  34   abc  123 "));
}
BENCHMARK(BM_PlakaNormalize);

BENCHMARK_MAIN();
