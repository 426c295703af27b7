#ifndef ZUGWERK_AIPLAYER_H
#define ZUGWERK_AIPLAYER_H

#include <atomic>

#include "Draw.h"
#include "Field.h"
#include "Player.h"
#include "evaluator.h"
#include "transpositiontable.h"

namespace Chess {

class ThinkThread;

// Search statistics of the running turn, shared by all computer players and
// reset when a turn's search begins: calls of searchRoot and search, lookups
// in the transposition table, and lookups that found a usable entry. Only a
// worker that holds the position pool's lock touches them.
extern int nodecount;
extern int tableprobes;
extern int tablehits;

// The computer opponent. Each turn runs on a worker thread (ThinkThread): an
// iterative-deepening alpha-beta search over the player's own copy of the
// game's position, with principal-variation search at the root, a
// transposition table below it and moves ordered by the evaluator. The game
// polls getDraw until the move is ready.
class AIPlayer : public Player {
public:
    // The full window of the search; evaluations stay far inside it.
    static const int FULL_WINDOW = 100000000;
    // Half the width of the aspiration window from depth 4 on.
    static const int ASPIRATION = 15000;
    // No new depth is begun once this many seconds of a turn have passed.
    static constexpr double TIME_BUDGET = 5.0;
    // What one generation can take of the position pool: the most legal moves
    // a chess position has (218) plus the candidate under test. A node whose
    // generation might not fit into what is left of the pool is searched as a
    // leaf, so that the pool never overflows.
    static const int GENERATION_ENTRIES = 218 + 1;

    // Set to end the search at once; never cleared.
    std::atomic<bool> stop;
    // The worker of the current turn; null when there is none. Cleared by
    // the worker itself as it ends.
    std::atomic<ThinkThread*> d;
    // Owned; null after the tuning procedures have taken it back.
    Evaluator* evaluator;
    TranspositionTable* transpositiontable;
    // Depths below this limit are searched; set by the game between turns.
    int maxdepth;
    // `draw` holds the result of a finished search that the game has not
    // taken yet. Set (release) only after `draw` has been written.
    std::atomic<bool> moveready;
    // A turn's search is under way: set by startTurn, cleared by the worker
    // once the search has ended, before it reports the move.
    std::atomic<bool> searching;
    // The player's own copy of the game's position.
    Field field;
    // The best move of the last finished root search.
    Draw draw;

    AIPlayer(Evaluator* evaluator, int side);
    ~AIPlayer() override;
    AIPlayer(const AIPlayer&) = delete;
    AIPlayer& operator=(const AIPlayer&) = delete;

    int startTurn() override;
    Draw* getDraw() override;
    void doDraw(Draw* move) override;
    void newGame() override;

    // Ends a running search and returns once its worker has ended; from then
    // on the player's searches return at once. The player and its evaluator
    // are left alone, so that the caller can take the evaluator back.
    void stopThinking();

    // The body of a turn (worker thread): search under the pool's lock,
    // then report the move as ready.
    void think();
    // Searches depth after depth; the value of the last finished depth from
    // White's point of view, or 0 when stopped.
    int iterativeDeepening();
    // One root search of `field`; window and result from White's point of view.
    int searchSide(int alpha, int beta, int depth);
    // Root: principal-variation search; stores the best move in `draw`.
    int searchRoot(Field* f, int alpha, int beta, int depth, int color);
    // Alpha-beta search below the root, with the transposition table.
    int search(Field* f, int alpha, int beta, int depth, int color);
    // Bisection of the root value with null windows.
    int bisectionSearch(int lo, int hi);

    // qsort comparisons on an array of position pointers, by sort value.
    static int compareDescending(const void* a, const void* b);
    static int compareAscending(const void* a, const void* b);

    // Whether the deepening goes on with `depth` after `elapsed` seconds.
    static bool beginsDepth(int depth, int limit, double elapsed);

private:
    // One depth of the deepening: searched again with the full window when
    // the result is not inside the window given.
    int searchDepth(int alpha, int beta, int depth);
    // Hands out the children of f (pool entries mark .. mark + n - 1) as an
    // array of position pointers in the pool's value slots, best first for
    // the side to move; returns the array.
    Field** prepareChildren(int mark, int n, int color);
    // Whether the pool still holds a whole generation.
    static bool poolHoldsGeneration();
};

} // namespace Chess

#endif
