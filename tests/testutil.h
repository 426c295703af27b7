#ifndef ZUGWERK_TESTUTIL_H
#define ZUGWERK_TESTUTIL_H

// Helpers shared by the test suites: setting up positions consistently and
// reading squares and moves in chess notation.

#include <initializer_list>
#include <string>
#include <vector>

#include "Field.h"
#include "memmanager.h"

namespace testutil {

// "e2" -> (4, 6).
inline Chess::Position square(const char* name)
{
    Chess::Position p;
    p.set(name[0] - 'a', '8' - name[1]);
    return p;
}

inline std::string squareName(const Chess::Position& p)
{
    return std::string(1, static_cast<char>('a' + p.x)) + static_cast<char>('8' - p.y);
}

// "e2-e4" for an ordinary move, "O-O" and "O-O-O" for the two castlings.
inline std::string moveName(const Chess::Draw& d)
{
    if (d.kind == BLACK_SHORT_CASTLING)
        return "O-O";
    if (d.kind == WHITE_LONG_CASTLING)
        return "O-O-O";
    return squareName(d.from) + "-" + squareName(d.to);
}

// The start kind of a figure id.
inline int startKind(int id)
{
    static const int kinds[8] = {KING_MOVE,   QUEEN_MOVE,  KNIGHT_MOVE, KNIGHT_MOVE,
                                 BISHOP_MOVE, BISHOP_MOVE, ROOK_MOVE,   ROOK_MOVE};
    int index = id & 15;
    return index < 8 ? kinds[index] : PAWN_MOVE;
}

struct Piece {
    int id;
    const char* square;
    int kind = -1; // -1: the id's start kind; QUEEN_MOVE for a promoted pawn
};

// Sets f to a position that holds only the given figures, every other id
// captured (keeping its start square). Balances and hash are recomputed, the
// reach map is stale.
inline void setup(Chess::Field& f, std::initializer_list<Piece> pieces, int toMove,
                  bool blackShort = false, bool whiteLong = false)
{
    f.reset();
    for (int id = 0; id < 32; ++id)
        f.MoveType[id] = NONE_MOVE;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            f.chessfield[x][y] = NONE;
    for (const Piece& p : pieces) {
        Chess::Position pos = square(p.square);
        f.figures[p.id] = pos;
        f.MoveType[p.id] = p.kind < 0 ? startKind(p.id) : p.kind;
        f.chessfield[pos.x][pos.y] = static_cast<unsigned short>(p.id);
    }
    f.CurrentColor = toMove;
    f.blackshortcastling = blackShort;
    f.whitelongcastling = whiteLong;
    f.calcValues();
    f.validcodefield = false;
}

// Plays "e2-e4" (or "O-O", "O-O-O") on f.
inline void play(Chess::Field& f, const std::string& move)
{
    Chess::Draw d;
    if (move == "O-O")
        d.setBlackShortCastling();
    else if (move == "O-O-O")
        d.setWhiteLongCastling();
    else
        d.set(move[0] - 'a', '8' - move[1], move[3] - 'a', '8' - move[4]);
    f.doDraw(&d);
}

// The moves of the legal children of f, in generation order; the pool is
// left as it was.
inline std::vector<std::string> childMoves(Chess::Field& f)
{
    int mark = memmanager->getCurrent();
    f.generateDraws();
    std::vector<std::string> moves;
    for (int i = mark; i < memmanager->getCurrent(); ++i)
        moves.push_back(moveName(*memmanager->getDrawAt(i)));
    memmanager->setCurrent(mark);
    return moves;
}

// The number of leaves of the legal move tree of f, depth plies deep; every
// leaf is a legal child made in the pool.
inline long perft(Chess::Field* f, int depth)
{
    int mark = memmanager->getCurrent();
    f->generateDraws();
    int end = memmanager->getCurrent();
    long leaves = 0;
    if (depth == 1)
        leaves = end - mark;
    else
        for (int i = mark; i < end; ++i)
            leaves += perft(memmanager->getFieldAt(i), depth - 1);
    memmanager->setCurrent(mark);
    return leaves;
}

// Sets the global debug level for the life of the object.
class DebugLevel {
public:
    explicit DebugLevel(int level) : saved(debuglevel) { debuglevel = level; }
    ~DebugLevel() { debuglevel = saved; }
    DebugLevel(const DebugLevel&) = delete;
    DebugLevel& operator=(const DebugLevel&) = delete;

private:
    int saved;
};

// Swaps in a pool of its own for the life of the object.
class ScopedPool {
public:
    explicit ScopedPool(int amount) : saved(memmanager), pool(amount) {}
    ~ScopedPool() { memmanager = saved; }
    MemManager& get() { return pool; }

private:
    MemManager* saved;
    MemManager pool;
};

} // namespace testutil

#endif
