#ifndef ZUGWERK_DATATYPES_H
#define ZUGWERK_DATATYPES_H

#include <cstdint>
#include <cstdlib>

#include "zwassert.h"

// Colours. A figure's colour is its id masked with 16.
const int BLACK = 0;
const int WHITE = 16;

// Figure ids are colour plus index; NONE marks an empty square or no figure.
const int NONE = 32;

// Figure indices, the same for both colours.
const int KING = 0;
const int QUEEN = 1;
const int KNIGHT1 = 2;
const int KNIGHT2 = 3;
const int BISHOP1 = 4;
const int BISHOP2 = 5;
const int ROOK1 = 6;
const int ROOK2 = 7;
const int PAWN[8] = {8, 9, 10, 11, 12, 13, 14, 15};

// Piece kinds ("MoveType"), with the letters K, D, S, L, T, B and X.
const int KING_MOVE = 0;
const int QUEEN_MOVE = 1;
const int KNIGHT_MOVE = 2;
const int BISHOP_MOVE = 3;
const int ROOK_MOVE = 4;
const int PAWN_MOVE = 5;
const int NONE_MOVE = 6;

const int FIGURE_VALUE[7] = {100000, 900, 300, 300, 450, 100, 0};
const int HASH_FACTOR[7] = {25, 42, 87, 53, 15, 62, 31};

// Per figure id: the sign of its terms in the White-minus-Black balances ...
const int FIGURE_SIGN[32] = {
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    +1, +1, +1, +1, +1, +1, +1, +1, +1, +1, +1, +1, +1, +1, +1, +1};
// ... and the row on which its side promotes. It is also the figure factor of
// the hash term, so white figures add nothing to the hash.
constexpr int PROMOTION_ROW[32] = {
    7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Masks over a reach-map word, in which bit f stands for figure id f.
const uint32_t BLACK_MASK = 0x0000FFFFu;
const uint32_t WHITE_MASK = 0xFFFF0000u;
const uint32_t BLACK_PAWN_MASK = 0x0000FF00u;
const uint32_t WHITE_PAWN_MASK = 0xFF000000u;

// Game states.
const int gsPlaying = 0;
const int gsBlackWon = 1;
const int gsWhiteWon = 2;
const int gsDrawn = 3;

// How much diagnostic text goes to standard output: above 1 the moves and the
// search's progress, above 2 also the board print-outs.
extern int debuglevel;

namespace Chess {

// A board square: x is the file (0..7 for a..h), y the row (0 is rank 8).
// A plain value without a constructor of its own.
struct Position {
    int x;
    int y;

    void set(int _x, int _y)
    {
        ZW_ASSERT(_x < 8 && _y < 8 && _x >= 0 && _y >= 0);
        x = _x;
        y = _y;
    }

    bool valid() const { return x >= 0 && x <= 7 && y >= 0 && y <= 7; }
};

inline int colorOf(int figure) { return figure & 16; }

inline int otherColor(int color) { return color == WHITE ? BLACK : WHITE; }

inline uint32_t colorMask(int color) { return color == WHITE ? WHITE_MASK : BLACK_MASK; }

// Row step of the colour's pawns.
inline int pawnDirection(int color) { return color == WHITE ? -1 : +1; }

inline int promotionRow(int color) { return color == WHITE ? 0 : 7; }

inline bool isOnBoard(int x, int y) { return x >= 0 && x <= 7 && y >= 0 && y <= 7; }

inline char typeLetter(int type)
{
    static const char letters[] = "KDSLTBX";
    return type >= 0 && type <= NONE_MOVE ? letters[type] : '?';
}

// Whether the id is one of the eight pawn ids of the colour; a promoted pawn
// keeps its id and still counts.
inline bool isPawnOf(int figure, int color)
{
    if (color != BLACK && color != WHITE)
        return false;
    int index = figure & 15;
    return (figure & 16) == color && index >= PAWN[0] && index <= PAWN[7];
}

} // namespace Chess

#endif
