#ifndef ZUGWERK_DRAW_H
#define ZUGWERK_DRAW_H

#include "DataTypes.h"

// Kinds of moves. Black's short and White's long castling are the only
// castlings of this game.
const int NORMAL_DRAW = 0;
const int BLACK_SHORT_CASTLING = 1;
const int WHITE_LONG_CASTLING = 2;

namespace Chess {

// One move ("draw"): its two squares, its kind, and the figure that playing
// it took.
class Draw {
public:
    unsigned short capturedfigure;
    Position from;
    Position to;
    int kind;

    Draw();
    Draw(const Draw&) = default;
    virtual ~Draw();

    void set(int x1, int y1, int x2, int y2)
    {
        from.set(x1, y1);
        to.set(x2, y2);
        kind = NORMAL_DRAW;
    }
    void setWhiteLongCastling() { kind = WHITE_LONG_CASTLING; }
    void setBlackShortCastling() { kind = BLACK_SHORT_CASTLING; }

    // Writes "Zug: e2-e4" and a line end to standard output.
    void print();

    Draw& operator=(const Draw& other)
    {
        capturedfigure = other.capturedfigure;
        from = other.from;
        to = other.to;
        kind = other.kind;
        return *this;
    }
};

} // namespace Chess

#endif
