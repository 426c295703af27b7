#ifndef ZUGWERK_TUNING_H
#define ZUGWERK_TUNING_H

// Tuning of the weighted evaluator's weights by a genetic algorithm over games
// between computer players. The procedures breed populations of NormalEval,
// write their progress to standard output and leave the best weights in the
// file BEST_WEIGHTS_FILE of the working directory. Each runs on its caller's
// thread and needs the process-wide position pool, which nothing else may
// hold meanwhile.

namespace Chess {

class Evaluator;

// Where the procedures save the weights of their best member.
const char* const BEST_WEIGHTS_FILE = "bestchess.cpp";

// The depth limit of the tuning games' computer players, as in play at the
// highest level. A lower limit makes the games shorter.
const int TUNING_DEPTH = 15;

// Starts and stops one computer-player turn with e on both sides; returns 0.
// e stays the caller's and is left alive and usable.
int probeEvaluator(Evaluator* e);

// Plays one whole game between two computer players with the given
// evaluators, which stay the caller's; returns the final game state
// (gsWhiteWon, gsBlackWon or gsDrawn).
int playGame(Evaluator* white, Evaluator* black, int maxdepth = TUNING_DEPTH);

// qsort comparisons on an array of Evaluator pointers, by score: highest
// first, and lowest first.
int compareScoreDescending(const void* a, const void* b);
int compareScoreAscending(const void* a, const void* b);

// A population of n; each generation breeds 20 * n offspring from the first
// half, probes them, and keeps the first n after sorting.
void evolveWithOffspring(int n, int generations);
// A population of n, probed and sorted each generation and replaced by n
// offspring of its first quarter.
void evolveSelfPlay(int n, int generations);
// A population of n scored by `games` random pairings per generation (+1 for
// a win, -1 for a loss), sorted best first and replaced by n offspring of
// its first quarter.
void evolveTournament(int n, int games, int generations, int maxdepth = TUNING_DEPTH);

} // namespace Chess

#endif
