// Perft from the start position: every leaf is a legal child made in the
// pool, each with its own reach map. Reports legal children per second.
#include <benchmark/benchmark.h>

#include "Field.h"
#include "memmanager.h"
#include "testutil.h"

namespace {

void BM_PerftFromStart(benchmark::State& state)
{
    const int depth = static_cast<int>(state.range(0));
    Chess::Field start;
    long leaves = 0;
    for (auto _ : state) {
        leaves = testutil::perft(&start, depth);
        benchmark::DoNotOptimize(leaves);
    }
    state.counters["leaves"] = static_cast<double>(leaves);
    state.counters["children/s"] =
        benchmark::Counter(static_cast<double>(leaves) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PerftFromStart)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// One reach map of a middlegame position.
void BM_ReachMap(benchmark::State& state)
{
    Chess::Field f;
    const int moves[][4] = {{4, 6, 4, 4}, {4, 1, 4, 3}, {6, 7, 5, 5}, {1, 0, 2, 2}, {5, 7, 2, 4}, {5, 0, 2, 3}};
    for (const auto& m : moves) {
        Chess::Draw d;
        d.set(m[0], m[1], m[2], m[3]);
        f.doDraw(&d);
    }
    for (auto _ : state) {
        f.calcCodeField();
        benchmark::DoNotOptimize(f.codefield);
    }
}
BENCHMARK(BM_ReachMap);

} // namespace
