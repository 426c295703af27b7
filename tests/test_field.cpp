// The board position: start position, copying, playing moves with their
// material, pawn and hash bookkeeping, castling, promotion and the print-out.
#include <gtest/gtest.h>

#include "Field.h"
#include "testutil.h"

using namespace Chess;
using testutil::play;
using testutil::setup;
using testutil::square;

namespace {

// The incremental terms agree with their recomputation from scratch.
void expectConsistent(Field& f)
{
    // Each balance is White's term minus Black's, and hashcode is checked against a full
    // recomputation, so any move that skips an incremental update fails here.
    EXPECT_EQ(f.figurebalance, f.v_figure(WHITE) - f.v_figure(BLACK));
    EXPECT_EQ(f.pawnbalance, f.v_pawnpos(WHITE) - f.v_pawnpos(BLACK));
    EXPECT_EQ(f.hashcode, f.calcHash());
}

std::string printed(Field& f, int indent)
{
    // print writes to stdout, so the output is captured for comparison.
    testing::internal::CaptureStdout();
    f.print(indent);
    return testing::internal::GetCapturedStdout();
}

} // namespace

// Both sides start at 103800 material and 16 pawn points, so both balances are 0, and the reach
// map stays invalid until checkCodeField runs.
TEST(Field, StartPosition)
{
    Field f;
    EXPECT_EQ(f.getCurrentColor(), WHITE);
    EXPECT_EQ(f.hashcode, 72912);
    EXPECT_EQ(f.figurebalance, 0);
    EXPECT_EQ(f.pawnbalance, 0);
    for (int color : {WHITE, BLACK}) {
        EXPECT_EQ(f.v_figure(color), 103800);
        EXPECT_EQ(f.v_pawnpos(color), 16);
    }
    EXPECT_FALSE(f.validcodefield);
    EXPECT_FALSE(f.validpawnterm);
    EXPECT_TRUE(f.blackshortcastling);
    EXPECT_TRUE(f.whitelongcastling);
    // Square (4,7), e1, holds id 16, and (0,0), a8, holds id 6.
    EXPECT_EQ(f.getFigure(4, 7), 16);
    EXPECT_EQ(f.getFigure(0, 0), 6);
    EXPECT_EQ(f.getFigure(3, 4), NONE);
    // getFigure returns NONE off the board rather than aborting, unlike getMoveType.
    EXPECT_EQ(f.getFigure(-1, 0), NONE);
    EXPECT_EQ(f.getFigure(0, 8), NONE);
    EXPECT_EQ(f.getMoveType(3, 0), QUEEN_MOVE);
    EXPECT_EQ(f.getValue(), 0);
    EXPECT_EQ(f.getSortValue(), 0);
}

TEST(Field, OpeningMovesKeepTheBalances)
{
    Field f;
    play(f, "e2-e4");
    // e2-e4 lifts pawnbalance by 2 while the hash stays 72912, and the black reply e7-e5 brings
    // pawnbalance back to 0 and moves the hash to 100688.
    EXPECT_EQ(f.pawnbalance, 2);
    EXPECT_EQ(f.hashcode, 72912); // white figures add nothing to the hash
    EXPECT_EQ(f.figurebalance, 0);
    EXPECT_EQ(f.getCurrentColor(), BLACK);
    EXPECT_EQ(f.getFigure(4, 6), NONE);
    EXPECT_EQ(f.getFigure(4, 4), 28);
    // figures[] stores each id's square, here pawn 28 on (4,4).
    EXPECT_EQ(f.figures[28].x, 4);
    EXPECT_EQ(f.figures[28].y, 4);

    Draw d;
    d.set(4, 1, 4, 3);
    f.doDraw(&d);
    // doDraw writes the captured id back into the Draw, which is NONE for a quiet move.
    EXPECT_EQ(d.capturedfigure, NONE);
    EXPECT_EQ(f.pawnbalance, 0);
    EXPECT_EQ(f.hashcode, 100688);
    EXPECT_EQ(f.getCurrentColor(), WHITE);
    expectConsistent(f);
}

TEST(Field, CaptureTakesMaterialAndKeepsTheVictimsSquare)
{
    Field f;
    setup(f, {{16, "e1"}, {0, "e8"}, {19, "e4"}, {2, "f6"}}, WHITE);
    int before = f.figurebalance;
    int blackBefore = f.v_figure(BLACK);
    Draw d;
    // Knight 19 on e4 takes id 2 on f6, so White's balance rises by 300 as Black's material falls
    // by the same 300.
    d.set(4, 4, 5, 2); // Ne4xf6
    f.doDraw(&d);
    EXPECT_EQ(d.capturedfigure, 2);
    EXPECT_EQ(f.figurebalance, before + 300);
    EXPECT_EQ(f.v_figure(BLACK), blackBefore - 300);
    EXPECT_TRUE(f.isCaptured(2));
    // A captured figure keeps its last coordinates in figures[] while the board square now holds
    // the capturer.
    EXPECT_EQ(f.figures[2].x, 5);
    EXPECT_EQ(f.figures[2].y, 2);
    EXPECT_EQ(f.getFigure(5, 2), 19);
    expectConsistent(f);
}

TEST(Field, PawnsPromoteToQueens)
{
    Field f;
    setup(f, {{16, "e1"}, {0, "h8"}, {24, "a7"}, {14, "g2"}}, WHITE);
    int balance = f.figurebalance;
    int pawns = f.pawnbalance;
    int hash = f.hashcode;
    play(f, "a7-a8");
    // Promotion changes the pawn's move type to QUEEN_MOVE in place, keeping id 24, and adds 800
    // to the balance.
    EXPECT_EQ(f.MoveType[24], QUEEN_MOVE);
    EXPECT_EQ(f.getFigure(0, 0), 24);
    EXPECT_EQ(f.figurebalance, balance + 800);
    EXPECT_EQ(f.pawnbalance, pawns - 7); // the pawn term on the seventh row leaves
    // A white promotion leaves the hash unchanged.
    EXPECT_EQ(f.hashcode, hash);
    expectConsistent(f);

    // A black pawn promotes on row 7, and its hash term then counts as a queen's.
    play(f, "g2-g1");
    EXPECT_EQ(f.MoveType[14], QUEEN_MOVE);
    // Black's matching promotion cancels White's 800, so the balance returns to its value before
    // both moves.
    EXPECT_EQ(f.figurebalance, balance);
    EXPECT_EQ(f.hashcode, 7 * HASH_FACTOR[QUEEN_MOVE] * 6 * 7 * 13);
    expectConsistent(f);
}

TEST(Field, PromotionByCapture)
{
    Field f;
    setup(f, {{16, "e1"}, {0, "h8"}, {25, "b7"}, {6, "a8"}}, WHITE);
    // A pawn that captures onto the last row both removes the victim and promotes.
    play(f, "b7-a8");
    EXPECT_EQ(f.MoveType[25], QUEEN_MOVE);
    EXPECT_TRUE(f.isCaptured(6));
    expectConsistent(f);
}

TEST(Field, CastlingRightsFollowKingsAndRooks)
{
    Field f;
    setup(f, {{16, "e1"}, {22, "a1"}, {23, "h1"}, {0, "e8"}, {7, "h8"}, {6, "a8"}}, BLACK, true, true);
    // Any king move drops that side's right even if the king returns, while the white rook's move
    // from h1 leaves White's long right intact.
    play(f, "e8-d8");
    play(f, "h1-h2");
    play(f, "d8-e8");
    EXPECT_FALSE(f.blackshortcastling); // moving away and back loses it
    EXPECT_TRUE(f.whitelongcastling);

    setup(f, {{16, "e1"}, {22, "a1"}, {23, "h1"}, {0, "e8"}, {6, "a8"}}, BLACK, true, true);
    // Capturing the rook on a1 removes White's long right.
    play(f, "a8-a1"); // takes rook 22
    EXPECT_FALSE(f.whitelongcastling);

    setup(f, {{16, "e1"}, {22, "a1"}, {23, "h1"}, {0, "e8"}, {7, "h8"}}, BLACK, true, true);
    // Capturing h1 leaves White's long right, but moving Black's rook from h8 ends Black's short
    // right.
    play(f, "h8-h1"); // takes rook 23, and Black's own rook 7 has moved
    EXPECT_TRUE(f.whitelongcastling);
    EXPECT_FALSE(f.blackshortcastling);
}

TEST(Field, BlackShortCastling)
{
    Field f;
    setup(f, {{16, "e1"}, {0, "e8"}, {7, "h8"}, {11, "d7"}}, BLACK, true, true);
    int hash = f.hashcode;
    Draw d;
    // For a castling Draw, doDraw ignores the squares and the captured id 3 set here, and instead
    // puts king 0 on g8 and rook 7 on f8, empties e8 and h8, and leaves the hash unchanged.
    d.set(1, 1, 2, 2);
    d.capturedfigure = 3;
    d.setBlackShortCastling();
    f.doDraw(&d);
    EXPECT_EQ(f.getFigure(6, 0), 0);
    EXPECT_EQ(f.getFigure(5, 0), 7);
    EXPECT_EQ(f.getFigure(4, 0), NONE);
    EXPECT_EQ(f.getFigure(7, 0), NONE);
    EXPECT_FALSE(f.blackshortcastling);
    EXPECT_EQ(f.hashcode, hash);
    EXPECT_EQ(d.capturedfigure, 3);
    EXPECT_EQ(f.getCurrentColor(), WHITE);
    expectConsistent(f);
}

TEST(Field, WhiteLongCastling)
{
    Field f;
    setup(f, {{16, "e1"}, {22, "a1"}, {0, "e8"}}, WHITE, true, true);
    // play also accepts O-O-O, which puts king 16 on c1 and rook 22 on d1.
    play(f, "O-O-O");
    EXPECT_EQ(f.getFigure(2, 7), 16);
    EXPECT_EQ(f.getFigure(3, 7), 22);
    EXPECT_FALSE(f.whitelongcastling);
    EXPECT_EQ(f.getCurrentColor(), BLACK);
    expectConsistent(f);
}

TEST(Field, AssignmentLeavesReachMapAndLastMove)
{
    Field a, b;
    Draw d;
    // b's lastdraw and its codefield values are set before the assignment so the test can see that
    // they survive it.
    b.lastdraw = &d;
    b.checkCodeField();
    uint32_t code = b.codefield[4][5];
    play(a, "e2-e4");
    a.value = 17;
    a.sortvalue = 4;
    a.checkCodeField();
    b = a;
    // Assignment copies the position, side to move, value, sortvalue and balances, keeps the
    // target's lastdraw and codefield contents, and marks the reach map invalid.
    EXPECT_FALSE(b.validcodefield);
    EXPECT_EQ(b.lastdraw, &d);
    EXPECT_EQ(b.codefield[4][5], code);
    EXPECT_EQ(b.getFigure(4, 4), 28);
    EXPECT_EQ(b.getCurrentColor(), BLACK);
    EXPECT_EQ(b.value, 17);
    EXPECT_EQ(b.sortvalue, 4);
    EXPECT_EQ(b.pawnbalance, 2);
}

TEST(Field, ResetReturnsToTheStartPosition)
{
    Field f;
    play(f, "e2-e4");
    play(f, "e7-e5");
    f.value = 5;
    // reset restores the board, hash and side to move but leaves value at 5.
    f.reset();
    EXPECT_EQ(f.hashcode, 72912);
    EXPECT_EQ(f.getCurrentColor(), WHITE);
    EXPECT_EQ(f.getFigure(4, 6), 28);
    EXPECT_EQ(f.value, 5);
}

TEST(Field, HashIgnoresWhereWhiteStands)
{
    Field a, b;
    setup(a, {{16, "e1"}, {17, "d1"}, {0, "e8"}, {12, "e7"}}, WHITE);
    setup(b, {{16, "g2"}, {17, "a5"}, {0, "e8"}, {12, "e7"}}, WHITE);
    // Moving the white king to g2 and id 17 to a5 gives the same hash, because only the black
    // figures enter it.
    EXPECT_EQ(a.hashcode, b.hashcode);
}

TEST(Field, PrintOut)
{
    Field f;
    // Each square prints as two characters, '-' or '+' for the colour followed by the figure
    // letter, or two spaces when empty, and the output ends with a blank line.
    EXPECT_EQ(printed(f, 0),
              "Naechster Zug: weiss Value: 0\n"
              "-T-S-L-D-K-L-S-T\n"
              "-B-B-B-B-B-B-B-B\n"
              "                \n"
              "                \n"
              "                \n"
              "                \n"
              "+B+B+B+B+B+B+B+B\n"
              "+T+S+L+D+K+L+S+T\n"
              "\n");

    play(f, "e2-e4");
    std::string indented = printed(f, 1);
    // With indent 1 every line, the blank last one included, starts with three spaces, and 38
    // characters cover the header plus the next line's indent.
    EXPECT_EQ(indented.substr(0, 38), "   Naechster Zug: schwarz Value: 0\n   ");
    int lines = 0;
    size_t start = 0;
    for (size_t end; (end = indented.find('\n', start)) != std::string::npos; start = end + 1, ++lines)
        EXPECT_EQ(indented.substr(start, 3), "   ");
    EXPECT_EQ(lines, 10);
    // After e2-e4 the row below Black's pawns prints as 16 spaces after the 3-space indent, 19 in
    // all.
    EXPECT_NE(indented.find("   -B-B-B-B-B-B-B-B\n" + std::string(19, ' ') + "\n"), std::string::npos);
    // The e4 row has the 3-space indent plus four empty squares, 11 spaces, then +B and three
    // empty squares, 6 spaces.
    EXPECT_NE(indented.find("\n" + std::string(11, ' ') + "+B" + std::string(6, ' ') + "\n"), std::string::npos);
}

TEST(FieldDeathTest, BrokenCallsAbort)
{
    Field f;
    Draw d;
    d.setBlackShortCastling();
    // A castling Draw aborts when it is not the matching colour's turn, and a move from the empty
    // d4 aborts on movefigure.
    EXPECT_DEATH(f.doDraw(&d), "CurrentColor == BLACK");
    d.set(3, 4, 3, 3);
    EXPECT_DEATH(f.doDraw(&d), "movefigure < 32");
    // getMoveType asserts both an occupied square and on-board coordinates, getCode asserts that
    // checkCodeField has run, and isCaptured asserts an id below 32.
    EXPECT_DEATH(f.getMoveType(3, 4), "figure >= 0 && figure < 32");
    EXPECT_DEATH(f.getMoveType(8, 4), "!\\(x < 0 \\|\\| y < 0 \\|\\| x > 7 \\|\\| y > 7\\)");
    EXPECT_DEATH(f.getCode(3, 4), "validcodefield == true");
    EXPECT_DEATH(f.isCaptured(32), "id < 32");
    f.CurrentColor = BLACK;
    d.setWhiteLongCastling();
    EXPECT_DEATH(f.doDraw(&d), "CurrentColor == WHITE");
}
