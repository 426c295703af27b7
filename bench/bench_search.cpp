// The computer player's turn (think: iterative deepening under the pool's
// lock) with the play evaluator, from a fresh player each time, so that the
// transposition table starts empty. The argument is the depth limit:
// maxdepth 7 searches depths 2 to 6. Reports search nodes per second; the
// time of BM_ThinkFromStart/7 is the time to depth 6 from the start.
#include <benchmark/benchmark.h>

#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

#include "aiplayer.h"
#include "memmanager.h"
#include "simpleeval.h"
#include "testutil.h"

namespace {

// Swallows the player's "maxdepth = " line, which is written at every level.
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

void startPosition(Chess::Field&) {}

// An open game after four moves each.
void middlegame(Chess::Field& f)
{
    for (const char* move : {"e2-e4", "e7-e5", "g1-f3", "b8-c6", "f1-c4", "g8-f6", "d2-d3", "f8-c5"})
        testutil::play(f, move);
}

// Rooks and three pawns each, the kings in front of their pawns.
void endgame(Chess::Field& f)
{
    testutil::setup(f,
                    {{16, "f3"}, {22, "b1"}, {28, "e4"}, {30, "g4"}, {31, "h3"},
                     {0, "f6"}, {6, "a8"}, {12, "e5"}, {14, "g5"}, {15, "h6"}},
                    WHITE);
}

void think(benchmark::State& state, void (*position)(Chess::Field&))
{
    int savedLevel = debuglevel;
    debuglevel = 0;
    NullBuffer silent;
    double nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Chess::AIPlayer* player = new Chess::AIPlayer(new Chess::SimpleEval(), WHITE);
        position(player->field);
        player->maxdepth = static_cast<int>(state.range(0));
        std::streambuf* out = std::cout.rdbuf(&silent);
        state.ResumeTiming();

        player->think();

        state.PauseTiming();
        std::cout.rdbuf(out);
        nodes += Chess::nodecount;
        delete player;
        state.ResumeTiming();
    }
    debuglevel = savedLevel;
    state.counters["nodes"] = nodes / state.iterations();
    state.counters["nodes/s"] = benchmark::Counter(nodes, benchmark::Counter::kIsRate);
}

void BM_ThinkFromStart(benchmark::State& state)
{
    think(state, startPosition);
}
BENCHMARK(BM_ThinkFromStart)->Arg(5)->Arg(6)->Arg(7)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ThinkMiddlegame(benchmark::State& state)
{
    think(state, middlegame);
}
BENCHMARK(BM_ThinkMiddlegame)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ThinkEndgame(benchmark::State& state)
{
    think(state, endgame);
}
BENCHMARK(BM_ThinkEndgame)->Arg(7)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
