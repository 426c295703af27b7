#include "aiplayer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>

#include "memmanager.h"
#include "thinkthread.h"

namespace Chess {

int nodecount = 0;
int tableprobes = 0;
int tablehits = 0;

namespace {

// The C runtime's clock counts processor time here, so the search measures
// wall time, in milliseconds, on a clock that never jumps.
typedef std::chrono::steady_clock Clock;

double secondsSince(Clock::time_point start)
{
    long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    return ms / 1000.0;
}

// Progress marks of the search: written at once, without a line end.
void progress(const char* text)
{
    if (debuglevel > 1)
        std::cout << text << std::flush;
}

} // namespace

AIPlayer::AIPlayer(Evaluator* evaluator, int side)
    : stop(false), d(NULL), evaluator(evaluator), transpositiontable(new TranspositionTable()),
      maxdepth(15), moveready(false), searching(false)
{
    this->side = side;
}

AIPlayer::~AIPlayer()
{
    stopThinking();
    delete transpositiontable;
    if (evaluator != NULL)
        delete evaluator;
}

void AIPlayer::stopThinking()
{
    stop = true;
    while (d != NULL)
        wxThread::Sleep(1);
}

int AIPlayer::startTurn()
{
    // After handing over its move the previous worker still writes its
    // statistics; when the opponent answers at once, this turn can come
    // before that worker has ended. Wait for it as the destructor does. A
    // worker whose search still runs is the caller's error and is asserted.
    while (d != NULL && !searching)
        wxThread::Sleep(1);
    moveready = false;
    ZW_ASSERT(d == NULL);
    searching = true;
    ThinkThread* worker = new ThinkThread(this);
    d = worker;
    worker->Run();
    return 0;
}

Draw* AIPlayer::getDraw()
{
    if (!moveready.exchange(false))
        return NULL;
    return &draw;
}

void AIPlayer::doDraw(Draw* move)
{
    field.doDraw(move);
}

void AIPlayer::newGame()
{
    field.reset();
}

// --- the turn ------------------------------------------------------------------

void AIPlayer::think()
{
    memmanager->lock();
    Clock::time_point start = Clock::now();
    tablehits = 0;
    tableprobes = 0;
    nodecount = 0;
    int value = iterativeDeepening();
    double seconds = secondsSince(start);
    // Read while the pool is still held: the next turn's worker resets the
    // counters as soon as it has the pool. Once the move is reported the
    // worker touches nothing shared but standard output.
    int nodes = nodecount;
    int probes = tableprobes;
    int hits = tablehits;
    bool writeStatistics = debuglevel > 1;
    memmanager->unlock();
    searching = false;
    moveready = true;

    if (writeStatistics) {
        std::cout << std::endl;
        std::cout << "Value des Zuges: " << value << " " << "Elapsed Time: " << seconds << "("
                  << nodes / seconds << ")" << "Treffer in Transposition Table: "
                  << static_cast<float>(hits) / probes * 100 << "% (" << probes << ")";
    }
}

bool AIPlayer::beginsDepth(int depth, int limit, double elapsed)
{
    return depth < limit && elapsed < TIME_BUDGET;
}

int AIPlayer::iterativeDeepening()
{
    int depth = 2;
    Clock::time_point start = Clock::now();
    int alpha = -FULL_WINDOW;
    int beta = FULL_WINDOW;
    int limit = maxdepth;
    // The values of the last two depths, by depth modulo 2.
    int value[2] = {0, 0};
    std::cout << "maxdepth = " << limit << std::endl;

    for (;;) {
        int slot = depth % 2;
        if (debuglevel > 1)
            std::cout << "Depth " << depth << ": " << std::flush;
        value[slot] = searchDepth(alpha, beta, depth);
        if (stop)
            return 0;
        // The next depth's window lies around the value of the depth two
        // below it; depths 2 and 3 use the full window.
        if (depth > 2) {
            alpha = value[1 - slot] - ASPIRATION;
            beta = value[1 - slot] + ASPIRATION;
        } else {
            alpha = -FULL_WINDOW;
            beta = FULL_WINDOW;
        }
        double elapsed = secondsSince(start);
        if (debuglevel > 1)
            std::cout << " = " << static_cast<float>(value[slot]) / 100.0f << " in " << elapsed << "s"
                      << std::endl;
        ++depth;
        if (!beginsDepth(depth, limit, elapsed))
            return value[slot];
    }
}

int AIPlayer::searchDepth(int alpha, int beta, int depth)
{
    int value = searchSide(alpha, beta, depth);
    // A result on the window's edge counts as outside it.
    if (stop || (value > alpha && value < beta))
        return value;
    progress(" LOWER/UPPER ");
    return searchSide(-FULL_WINDOW, FULL_WINDOW, depth);
}

int AIPlayer::searchSide(int alpha, int beta, int depth)
{
    if (side == BLACK)
        return -searchRoot(&field, -beta, -alpha, depth, -1);
    return searchRoot(&field, alpha, beta, depth, +1);
}

// --- the search ----------------------------------------------------------------

int AIPlayer::compareDescending(const void* a, const void* b)
{
    const Field* first = *static_cast<Field* const*>(a);
    const Field* second = *static_cast<Field* const*>(b);
    return second->sortvalue - first->sortvalue;
}

int AIPlayer::compareAscending(const void* a, const void* b)
{
    const Field* first = *static_cast<Field* const*>(a);
    const Field* second = *static_cast<Field* const*>(b);
    return first->sortvalue - second->sortvalue;
}

Field** AIPlayer::prepareChildren(int mark, int n, int color)
{
    Field** children = memmanager->getValueAt(mark);
    Field* positions = memmanager->getFieldAt(mark);
    Draw* moves = memmanager->getDrawAt(mark);
    for (int i = 0; i < n; ++i) {
        children[i] = positions + i;
        positions[i].lastdraw = moves + i;
        positions[i].presort(evaluator);
    }
    std::qsort(children, n, sizeof(Field*), color == 1 ? compareDescending : compareAscending);
    return children;
}

bool AIPlayer::poolHoldsGeneration()
{
    return memmanager->getAmount() - memmanager->getCurrent() >= GENERATION_ENTRIES;
}

int AIPlayer::searchRoot(Field* f, int alpha, int beta, int depth, int color)
{
    ++nodecount;
    int mark = memmanager->getCurrent();
    f->generateDraws();
    int n = memmanager->getCurrent() - mark;
    if (n == 0)
        ZW_ASSERT(false);
    Field** children = prepareChildren(mark, n, color);

    int best = alpha;
    Field* bestchild = children[0];
    for (int i = 0; i < n; ++i) {
        if (stop) {
            memmanager->setCurrent(mark);
            return best;
        }
        Field* child = children[i];
        int v;
        if (i > 0) {
            // A null window just above the best value: does this move beat it?
            v = -search(child, -best - 1, -best, depth - 1, -color);
            if (v <= best) {
                progress("X");
                continue;
            }
        }
        v = -search(child, -beta, -best, depth - 1, -color);
        progress(".");
        if (v > best) {
            best = v;
            bestchild = child;
        }
        if (best >= beta)
            break;
    }
    draw = *bestchild->lastdraw;
    memmanager->setCurrent(mark);
    return best;
}

int AIPlayer::search(Field* f, int alpha, int beta, int depth, int color)
{
    ++nodecount;
    if (depth < 1 || f->isKingCaptured() || !poolHoldsGeneration()) {
        f->evaluate(evaluator);
        return f->getValue() * color;
    }

    TranspositionTable::Entry* entry = transpositiontable->find(f);
    ++tableprobes;
    if (entry != NULL && entry->depth > depth) {
        ++tablehits;
        int bound = entry->value * color;
        // A bound from White's point of view is one of the other kind for
        // Black.
        bool lowerForMover = (entry->type == LOWER_BOUND) == (color == 1);
        if (entry->type == EXACT_VALUE)
            return bound;
        if (lowerForMover) {
            if (bound >= beta)
                return bound;
            alpha = std::max(alpha, bound);
        } else {
            if (bound <= alpha)
                return bound;
            beta = std::min(beta, bound);
        }
    }

    int mark = memmanager->getCurrent();
    f->generateDraws();
    int n = memmanager->getCurrent() - mark;
    // No mate or stalemate score: the mover into this position gets the
    // edge of its window.
    if (n == 0)
        return alpha;
    Field** children = prepareChildren(mark, n, color);
    if (stop) {
        memmanager->setCurrent(mark);
        return alpha;
    }

    int best = alpha;
    Field* bestchild = NULL;
    for (int i = 0; i < n; ++i) {
        int v = -search(children[i], -beta, -best, depth - 1, -color);
        if (v > best) {
            best = v;
            bestchild = children[i];
        }
        if (best >= beta)
            break;
    }
    // Keyed by the best child; the value is f's (and that child's) from
    // White's point of view, the bound as seen by f's side to move.
    if (bestchild != NULL) {
        int type = EXACT_VALUE;
        if (best >= beta)
            type = color == 1 ? LOWER_BOUND : UPPER_BOUND;
        transpositiontable->store(bestchild, bestchild->lastdraw, depth, best * color, type);
    }
    memmanager->setCurrent(mark);
    return best;
}

int AIPlayer::bisectionSearch(int lo, int hi)
{
    int depth = std::min(6, maxdepth);
    do {
        int mid = (lo + hi) / 2;
        int guess = mid == lo ? mid + 1 : mid;
        int v = searchSide(guess - 1, guess, depth);
        if (v < guess)
            hi = v;
        else
            lo = v;
        if (debuglevel > 1)
            std::cout << "(" << lo << ", " << hi << ", " << v << ")" << std::flush;
    } while (lo + 20 < hi);
    return searchSide(lo, hi, depth);
}

} // namespace Chess
