// Colours, figure ids, squares and moves.
#include <gtest/gtest.h>

#include "DataTypes.h"
#include "Draw.h"

using namespace Chess;

// otherColor swaps only WHITE to BLACK, and every other value, including out-of-range ones like
// 32, 5 and -1, becomes WHITE.
TEST(Colours, OtherColourTreatsEveryNonWhiteValueAsBlack)
{
    EXPECT_EQ(otherColor(WHITE), BLACK);
    for (int color : {BLACK, 32, 5, -1})
        EXPECT_EQ(otherColor(color), WHITE) << color;
    // colorMask gives White the upper 16 bits and any other value, 7 included, the lower 16,
    // matching the id blocks 16..31 and 0..15 checked below.
    EXPECT_EQ(colorMask(WHITE), 0xFFFF0000u);
    EXPECT_EQ(colorMask(BLACK), 0x0000FFFFu);
    EXPECT_EQ(colorMask(7), 0x0000FFFFu);
    // colorOf reports NONE as Black.
    EXPECT_EQ(colorOf(NONE), BLACK);
    // White promotes on row 0 and its pawns step -1 per move; Black mirrors this toward row 7 with
    // +1.
    EXPECT_EQ(promotionRow(WHITE), 0);
    EXPECT_EQ(pawnDirection(WHITE), -1);
    EXPECT_EQ(promotionRow(BLACK), 7);
    EXPECT_EQ(pawnDirection(BLACK), +1);
}

TEST(Figures, IdsAndKinds)
{
    // Each colour's figures take a block of 16 ids, with PAWN[7] last in each block, at 15 and 31.
    EXPECT_EQ(WHITE + KING, 16);
    EXPECT_EQ(WHITE + ROOK1, 22);
    EXPECT_EQ(BLACK + ROOK2, 7);
    EXPECT_EQ(BLACK + PAWN[7], 15);
    EXPECT_EQ(WHITE + PAWN[7], 31);

    // typeLetter covers every move type, NONE_MOVE gives 'X', and anything outside the table, such
    // as 7 or -1, gives '?'.
    const struct { int type; char letter; } letters[] = {
        {KING_MOVE, 'K'}, {QUEEN_MOVE, 'D'}, {KNIGHT_MOVE, 'S'}, {BISHOP_MOVE, 'L'},
        {ROOK_MOVE, 'T'}, {PAWN_MOVE, 'B'},  {NONE_MOVE, 'X'},   {7, '?'},  {-1, '?'}};
    for (const auto& c : letters)
        EXPECT_EQ(typeLetter(c.type), c.letter) << c.type;

    // One full side is one king, one queen, two each of knights, bishops and rooks, and eight
    // pawns, and it totals 103800, the same v_figure that Field reports at the start.
    int side = FIGURE_VALUE[KING_MOVE] + FIGURE_VALUE[QUEEN_MOVE] + 2 * FIGURE_VALUE[KNIGHT_MOVE] +
               2 * FIGURE_VALUE[BISHOP_MOVE] + 2 * FIGURE_VALUE[ROOK_MOVE] + 8 * FIGURE_VALUE[PAWN_MOVE];
    EXPECT_EQ(side, 103800);
}

// isPawnOf is true only for ids 8..15 with BLACK or 24..31 with WHITE, so a wrong colour, a
// non-pawn id, NONE or colour 3 all give false.
TEST(Figures, IsPawnOfLooksAtTheIdOnly)
{
    const struct { int figure; int color; bool pawn; } cases[] = {
        {8, BLACK, true},   {15, BLACK, true},  {24, WHITE, true},    {31, WHITE, true},
        {31, BLACK, false}, {7, BLACK, false},  {16, WHITE, false},   {NONE, BLACK, false},
        {8, 3, false},      {24, BLACK, false}, {NONE, WHITE, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isPawnOf(c.figure, c.color), c.pawn) << c.figure << " " << c.color;
}

// Both checks accept exactly 0..7 on each axis, so -1 and 8 fail on either coordinate.
TEST(Squares, ValidAndOnBoardAgree)
{
    const struct { int x, y; bool valid; } cases[] = {
        {0, 0, true}, {7, 7, true}, {-1, 3, false}, {3, -1, false}, {8, 0, false}, {0, 8, false}};
    for (const auto& c : cases) {
        Position p;
        p.x = c.x;
        p.y = c.y;
        EXPECT_EQ(p.valid(), c.valid) << c.x << "," << c.y;
        EXPECT_EQ(isOnBoard(c.x, c.y), c.valid) << c.x << "," << c.y;
    }
}

TEST(SquaresDeathTest, SetOutsideTheBoardAborts)
{
    Position p;
    // set asserts its bounds, so the death test matches the assertion text.
    EXPECT_DEATH(p.set(8, 0), "_x < 8 && _y < 8 && _x >= 0 && _y >= 0");
    EXPECT_DEATH(p.set(0, -1), "_x < 8 && _y < 8 && _x >= 0 && _y >= 0");
}

static std::string printed(Draw& d)
{
    // print writes to stdout, so the text is captured around the call.
    testing::internal::CaptureStdout();
    d.print();
    return testing::internal::GetCapturedStdout();
}

// A default Draw prints a8-a8, has no captured figure and is a normal move.
TEST(Moves, NewMovePrintsA8A8)
{
    Draw d;
    EXPECT_EQ(printed(d), "Zug: a8-a8\n");
    EXPECT_EQ(d.capturedfigure, NONE);
    EXPECT_EQ(d.kind, NORMAL_DRAW);
}

TEST(Moves, PrintWritesCoordinates)
{
    Draw d;
    // x 0..7 maps to files a..h and y to rank 8-y, so (6,7)-(5,5) prints g1-f3.
    d.set(6, 7, 5, 5);
    EXPECT_EQ(printed(d), "Zug: g1-f3\n");
    d.set(4, 6, 4, 4);
    EXPECT_EQ(printed(d), "Zug: e2-e4\n");
}

TEST(Moves, CastlingSettersKeepSquaresAndCapture)
{
    Draw d;
    d.set(4, 6, 4, 4);
    d.capturedfigure = 9;
    // The castling setters change only kind, so the squares still print e2-e4 and the captured
    // figure 9 stays.
    d.setWhiteLongCastling();
    EXPECT_EQ(d.kind, WHITE_LONG_CASTLING);
    EXPECT_EQ(printed(d), "Zug: e2-e4\n");
    EXPECT_EQ(d.capturedfigure, 9);
    d.setBlackShortCastling();
    EXPECT_EQ(d.kind, BLACK_SHORT_CASTLING);

    // set() makes the move ordinary again but keeps the captured figure.
    d.set(1, 0, 2, 2);
    EXPECT_EQ(d.kind, NORMAL_DRAW);
    EXPECT_EQ(d.capturedfigure, 9);
}

TEST(Moves, AssignmentCopiesEverything)
{
    Draw a, b;
    a.set(1, 2, 3, 4);
    a.capturedfigure = 5;
    a.setBlackShortCastling();
    b = a;
    EXPECT_EQ(b.capturedfigure, 5);
    EXPECT_EQ(b.kind, BLACK_SHORT_CASTLING);
    EXPECT_EQ(b.from.x, 1);
    EXPECT_EQ(b.from.y, 2);
    EXPECT_EQ(b.to.x, 3);
    EXPECT_EQ(b.to.y, 4);
}

TEST(MovesDeathTest, SetOutsideTheBoardAborts)
{
    Draw d;
    // set also checks the destination square, here x 8.
    EXPECT_DEATH(d.set(0, 0, 8, 0), "_x < 8 && _y < 8 && _x >= 0 && _y >= 0");
}
