// Reach map, check, castling tests, legal move generation, mate and stalemate.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Field.h"
#include "memmanager.h"
#include "testutil.h"

using namespace Chess;
using testutil::childMoves;
using testutil::play;
using testutil::setup;
using testutil::square;
using Moves = std::vector<std::string>;

namespace {

// The squares that figure reaches in f's reach map, a8 first, file by file.
Moves reached(Field& f, int figure)
{
    // Makes sure the reach map is valid before canReach reads it.
    f.checkCodeField();
    Moves squares;
    // x runs over files and y from row 8 down, so the squares come in the order a8, a7, ..., a1,
    // then b8.
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            if (f.canReach(x, y, figure)) {
                Position p;
                p.set(x, y);
                squares.push_back(testutil::squareName(p));
            }
    return squares;
}

} // namespace

TEST(MoveGeneration, StartPositionChildrenInGenerationOrder)
{
    Field f;
    // Knight moves come first, then pawn moves file by file, with the single step before the
    // double step.
    EXPECT_EQ(childMoves(f), (Moves{"b1-c3", "b1-a3", "g1-h3", "g1-f3", "a2-a3", "a2-a4", "b2-b3",
                                    "b2-b4", "c2-c3", "c2-c4", "d2-d3", "d2-d4", "e2-e3", "e2-e4",
                                    "f2-f3", "f2-f4", "g2-g3", "g2-g4", "h2-h3", "h2-h4"}));
    // childMoves gives back every pool entry it took.
    EXPECT_EQ(memmanager->getCurrent(), 0);
}

TEST(MoveGeneration, PerftUnderThisGamesRules)
{
    Field f;
    // Leaf counts for depths 1 to 4 from the start position.
    const long expected[] = {20, 400, 8902, 197281};
    for (int depth = 1; depth <= 4; ++depth)
        EXPECT_EQ(testutil::perft(&f, depth), expected[depth - 1]) << "depth " << depth;
    EXPECT_EQ(memmanager->getCurrent(), 0);
}

TEST(MoveGeneration, ChildrenAreConsistentSuccessors)
{
    Field f;
    play(f, "e2-e4");
    f.checkCodeField();
    // One cell of the parent's reach map, kept to show that generating children leaves it
    // unchanged.
    uint32_t parentCode = f.codefield[4][3];
    int mark = memmanager->getCurrent();
    f.generateDraws();
    // Each child must have White to move and a valid reach map, with hash and pawnbalance matching
    // values worked out from scratch.
    for (int i = mark; i < memmanager->getCurrent(); ++i) {
        Field* child = memmanager->getFieldAt(i);
        EXPECT_EQ(child->getCurrentColor(), WHITE);
        EXPECT_TRUE(child->validcodefield);
        EXPECT_EQ(child->hashcode, child->calcHash());
        EXPECT_EQ(child->pawnbalance, child->v_pawnpos(WHITE) - child->v_pawnpos(BLACK));
    }
    // Gives the children back before the parent is checked.
    memmanager->setCurrent(mark);
    // The parent is unchanged but for its reach map, which it keeps valid.
    EXPECT_EQ(f.getCurrentColor(), BLACK);
    EXPECT_EQ(f.getFigure(4, 4), 28);
    EXPECT_EQ(f.codefield[4][3], parentCode);
}

TEST(MoveGeneration, BlackCastlesLast)
{
    Field f;
    // As the castling tests show, the first flag grants Black's short castling and the second
    // grants White's long castling.
    setup(f, {{0, "e8"}, {7, "h8"}, {16, "e1"}, {22, "a1"}}, BLACK, true, true);
    // Castling is generated after every other move.
    EXPECT_EQ(childMoves(f), (Moves{"e8-f8", "e8-d8", "e8-e7", "e8-f7", "e8-d7", "h8-g8", "h8-f8", "h8-h7",
                                    "h8-h6", "h8-h5", "h8-h4", "h8-h3", "h8-h2", "h8-h1", "O-O"}));
}

TEST(MoveGeneration, PawnDiagonalOnAnEmptySquareIsNoReach)
{
    // The pawn on e7 attacks d8 and f8 once the king stands there, but its
    // diagonal onto the empty f8 does not forbid the castling.
    Field f;
    setup(f, {{0, "e8"}, {7, "h8"}, {16, "a1"}, {28, "e7"}}, BLACK, true, false);
    EXPECT_EQ(childMoves(f), (Moves{"e8-e7", "e8-f7", "e8-d7", "h8-g8", "h8-f8", "h8-h7", "h8-h6", "h8-h5",
                                    "h8-h4", "h8-h3", "h8-h2", "h8-h1", "O-O"}));
}

TEST(Castling, WhiteLongCastlingIsForbiddenByAttacksOnEDAndC)
{
    // A rook on c8, d8 or e8 attacks a square the king stands on or crosses. A rook on b8 or f8
    // attacks neither, and b1 only has to be empty.
    const struct { const char* rook; bool allowed; } cases[] = {
        {"c8", false}, {"d8", false}, {"e8", false}, {"b8", true}, {"f8", true}};
    for (const auto& c : cases) {
        Field f;
        setup(f, {{16, "e1"}, {22, "a1"}, {0, "h7"}, {6, c.rook}}, WHITE, false, true);
        EXPECT_EQ(f.canWhiteLongCastle(), c.allowed) << c.rook;
        Moves moves = childMoves(f);
        // When long castling is allowed, it is the last child generated.
        EXPECT_EQ(!moves.empty() && moves.back() == "O-O-O", c.allowed) << c.rook;
    }
}

TEST(Castling, PawnPushSquareForbidsWhiteLongCastling)
{
    Field f;
    setup(f, {{16, "e1"}, {22, "a1"}, {0, "h8"}, {10, "c2"}}, WHITE, false, true);
    EXPECT_FALSE(f.canWhiteLongCastle());
}

TEST(Castling, NeedsRightsAndEmptySquares)
{
    Field f;
    setup(f, {{16, "e1"}, {22, "a1"}, {0, "e8"}, {7, "h8"}}, WHITE, true, true);
    EXPECT_TRUE(f.canWhiteLongCastle());
    EXPECT_TRUE(f.canBlackShortCastle());

    setup(f, {{16, "e1"}, {22, "a1"}, {18, "b1"}, {0, "e8"}, {7, "h8"}, {3, "g8"}}, WHITE, true, true);
    EXPECT_FALSE(f.canWhiteLongCastle()); // b1 must be empty too
    EXPECT_FALSE(f.canBlackShortCastle());

    setup(f, {{16, "e1"}, {22, "a1"}, {0, "e8"}, {7, "h8"}}, WHITE, false, false);
    EXPECT_FALSE(f.canWhiteLongCastle());
    EXPECT_FALSE(f.canBlackShortCastle());

    // Black may not castle out of, through or into an attack.
    for (const char* rookSquare : {"e1", "f1", "g1"}) {
        // The rook on e1, f1 or g1 attacks e8, f8 or g8 in turn.
        setup(f, {{16, "a1"}, {23, rookSquare}, {0, "e8"}, {7, "h8"}}, BLACK, true, false);
        EXPECT_FALSE(f.canBlackShortCastle()) << rookSquare;
    }
    setup(f, {{16, "a1"}, {23, "h1"}, {0, "e8"}, {7, "h8"}}, BLACK, true, false);
    EXPECT_TRUE(f.canBlackShortCastle()); // h8 itself may be attacked
}

TEST(Check, FoolsMate)
{
    Field f;
    for (const char* move : {"f2-f3", "e7-e5", "g2-g4", "d8-h4"})
        play(f, move);
    // isMate may take pool entries for its test but must give them all back.
    int top = memmanager->getCurrent();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(f.isMate());
    EXPECT_FALSE(f.isStalemate());
    // A true isMate writes "mate", while a true isStalemate at 776 writes nothing.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "mate\n");
    EXPECT_EQ(memmanager->getCurrent(), top);
    EXPECT_TRUE(f.isCheck(WHITE));
    EXPECT_TRUE(f.isCheck());
    EXPECT_FALSE(f.isCheck(BLACK));
}

TEST(Check, StalemateWithQueenG6)
{
    Field f;
    setup(f, {{0, "h8"}, {17, "g6"}, {16, "a1"}}, BLACK);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(f.isStalemate());
    EXPECT_FALSE(f.isMate());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(memmanager->getCurrent(), 0);
}

TEST(Check, CapturedKing)
{
    Field f;
    setup(f, {{0, "e8"}, {17, "d1"}}, WHITE);
    EXPECT_TRUE(f.isCheck(WHITE));
    EXPECT_TRUE(f.isKingCaptured());
    EXPECT_FALSE(f.isCheck(BLACK));
    f.CurrentColor = BLACK;
    EXPECT_FALSE(f.isKingCaptured());
}

TEST(Check, PinnedKnightHasNoMoves)
{
    Field f;
    setup(f, {{16, "e1"}, {19, "e2"}, {6, "e8"}, {0, "h8"}}, WHITE);
    // The pinned figure on e2 has no moves, so only the king's moves remain.
    EXPECT_EQ(childMoves(f), (Moves{"e1-f1", "e1-d1", "e1-d2", "e1-f2"}));
}

TEST(Check, PinnedRookStaysOnItsLine)
{
    Field f;
    setup(f, {{16, "e1"}, {22, "e4"}, {6, "e8"}, {0, "h8"}}, WHITE);
    Moves moves = childMoves(f);
    Moves rook;
    for (const std::string& m : moves)
        if (m.compare(0, 2, "e4") == 0)
            rook.push_back(m);
    // The rook may move along the e-file only, up to and including e8.
    EXPECT_EQ(rook, (Moves{"e4-e3", "e4-e2", "e4-e5", "e4-e6", "e4-e7", "e4-e8"}));
}

TEST(ReachMap, PawnsReachPushSquaresAndOnlyOccupiedDiagonals)
{
    Field f;
    setup(f, {{0, "a8"}, {16, "a1"}, {12, "e5"}}, BLACK);
    // With row 5 as its start, the pawn gets a single push and no double step.
    EXPECT_EQ(reached(f, 12), (Moves{"e4"}));

    setup(f, {{0, "a8"}, {16, "a1"}, {12, "e5"}, {27, "e4"}, {26, "d4"}, {29, "f4"}}, BLACK);
    // With the push square blocked, only the two occupied enemy diagonals are reached.
    EXPECT_EQ(reached(f, 12), (Moves{"d4", "f4"}));

    setup(f, {{0, "a8"}, {16, "a1"}, {12, "e5"}, {2, "d4"}}, BLACK);
    EXPECT_EQ(reached(f, 12), (Moves{"e4"})); // an own figure on the diagonal

    // Double step only over two empty squares.
    setup(f, {{0, "a8"}, {16, "a1"}, {12, "e7"}}, BLACK);
    EXPECT_EQ(reached(f, 12), (Moves{"e6", "e5"}));
    setup(f, {{0, "a8"}, {16, "a1"}, {12, "e7"}, {27, "e5"}}, BLACK);
    EXPECT_EQ(reached(f, 12), (Moves{"e6"}));
    setup(f, {{0, "a8"}, {16, "a1"}, {12, "e7"}, {27, "e6"}}, BLACK);
    EXPECT_EQ(reached(f, 12), (Moves{}));
    // With the pawn blocked, only the other figure's moves remain.
    EXPECT_EQ(childMoves(f), (Moves{"a8-b8", "a8-a7", "a8-b7"}));
}

TEST(ReachMap, KnightsAndLinesStopAtTheEdgeAndAtFigures)
{
    Field f;
    setup(f, {{0, "h8"}, {16, "h1"}, {2, "a8"}}, BLACK);
    // From the corner the knight reaches just two squares.
    EXPECT_EQ(reached(f, 2), (Moves{"b6", "c7"}));

    setup(f, {{0, "h8"}, {16, "h1"}, {22, "a1"}}, WHITE);
    EXPECT_EQ(reached(f, 22), (Moves{"a8", "a7", "a6", "a5", "a4", "a3", "a2", "b1", "c1", "d1", "e1", "f1", "g1"}));

    setup(f, {{0, "h8"}, {16, "h2"}, {20, "c1"}}, WHITE);
    EXPECT_EQ(reached(f, 20), (Moves{"a3", "b2", "d2", "e3", "f4", "g5", "h6"}));

    setup(f, {{0, "h8"}, {16, "h2"}, {22, "a1"}, {17, "e1"}}, WHITE);
    // Figure 17 on e1 stops the rook before e1, while figure 1 there is reached as well.
    EXPECT_EQ(reached(f, 22), (Moves{"a8", "a7", "a6", "a5", "a4", "a3", "a2", "b1", "c1", "d1"}));
    setup(f, {{0, "h8"}, {16, "h2"}, {22, "a1"}, {1, "e1"}}, WHITE);
    EXPECT_EQ(reached(f, 22), (Moves{"a8", "a7", "a6", "a5", "a4", "a3", "a2", "b1", "c1", "d1", "e1"}));

    // A knight marks enemy figures but never its own side.
    setup(f, {{0, "h8"}, {16, "h1"}, {18, "d4"}, {24, "c6"}, {3, "e6"}}, WHITE);
    EXPECT_EQ(reached(f, 18), (Moves{"b5", "b3", "c2", "e6", "e2", "f5", "f3"}));

    // A king covers at most one square per line.
    setup(f, {{0, "h8"}, {16, "e1"}}, WHITE);
    // The king on e1 reaches only the five squares around it.
    EXPECT_EQ(reached(f, 16), (Moves{"d2", "d1", "e2", "f2", "f1"}));
}

TEST(ReachMap, CanReachNeedsAValidMapExceptForNone)
{
    Field f;
    EXPECT_FALSE(f.canReach(3, 3, NONE));
    // Without a valid map canReach fails its assertion, except for NONE, which gives false.
    EXPECT_DEATH(f.canReach(4, 4, 28), "validcodefield == true");
}

TEST(MoveGeneration, QueenLineKeepsQuietMovesThenTheCapture)
{
    Field f;
    // On the diagonal, the quiet moves come before the capture on f3, and nothing beyond f3 is
    // reached.
    setup(f, {{0, "a8"}, {16, "h8"}, {1, "c6"}, {25, "f3"}}, BLACK);
    Moves moves = childMoves(f);
    Moves diagonal;
    for (const std::string& m : moves)
        if (m == "c6-d5" || m == "c6-e4" || m == "c6-f3" || m == "c6-g2")
            diagonal.push_back(m);
    EXPECT_EQ(diagonal, (Moves{"c6-d5", "c6-e4", "c6-f3"}));

    // With figure 9 on f3 the line stops before it.
    setup(f, {{0, "a8"}, {16, "h8"}, {1, "c6"}, {9, "f3"}}, BLACK);
    diagonal.clear();
    for (const std::string& m : childMoves(f))
        if (m == "c6-d5" || m == "c6-e4" || m == "c6-f3")
            diagonal.push_back(m);
    EXPECT_EQ(diagonal, (Moves{"c6-d5", "c6-e4"}));
}

TEST(MoveGeneration, PromotedPawnMovesAsQueen)
{
    Field f;
    setup(f, {{16, "h1"}, {0, "h8"}, {24, "a7"}}, WHITE);
    int mark = memmanager->getCurrent();
    f.generateDraws();
    Field* promoted = nullptr;
    for (int i = mark; i < memmanager->getCurrent(); ++i)
        if (testutil::moveName(*memmanager->getDrawAt(i)) == "a7-a8")
            promoted = memmanager->getFieldAt(i);
    ASSERT_NE(promoted, nullptr);
    EXPECT_EQ(promoted->MoveType[24], QUEEN_MOVE);
    // reached is asked with White to move, as the other reach-map tests set the side to move to
    // the figure's side.
    promoted->CurrentColor = WHITE;
    Moves queen = reached(*promoted, 24);
    EXPECT_EQ(queen.size(), 20u); // a7-a1, b8-h8 with the black king, b7-g2 up to its own king
    memmanager->setCurrent(mark);

    // A black pawn reaching row 7 becomes a black queen under its id.
    setup(f, {{16, "a1"}, {0, "h8"}, {13, "f2"}}, BLACK);
    mark = memmanager->getCurrent();
    f.generateDraws();
    bool found = false;
    for (int i = mark; i < memmanager->getCurrent(); ++i)
        if (testutil::moveName(*memmanager->getDrawAt(i)) == "f2-f1") {
            found = true;
            EXPECT_EQ(memmanager->getFieldAt(i)->MoveType[13], QUEEN_MOVE);
            // Promotion keeps the draw kind NORMAL_DRAW; only the figure's MoveType changes.
            EXPECT_EQ(memmanager->getDrawAt(i)->kind, NORMAL_DRAW);
        }
    EXPECT_TRUE(found);
    memmanager->setCurrent(mark);
}

TEST(MoveGeneration, NoChildrenLeaveThePoolUntouched)
{
    Field f;
    setup(f, {{0, "h8"}, {17, "g6"}, {16, "a1"}}, BLACK);
    EXPECT_TRUE(childMoves(f).empty());
    EXPECT_EQ(memmanager->getCurrent(), 0);
}

namespace {

// Every child's reach map, derived from its parent's, equals the map worked
// out from scratch; depth levels of the tree below f are checked. Reports
// the first difference and gives the pool back in any case.
bool childMapsExact(Field& f, int depth)
{
    int mark = memmanager->getCurrent();
    f.generateDraws();
    int end = memmanager->getCurrent();
    bool exact = true;
    // The loop stops at the first difference found, including one found deeper in the tree.
    for (int i = mark; i < end && exact; ++i) {
        Field* child = memmanager->getFieldAt(i);
        Field fresh;
        // fresh copies the child and then rebuilds the reach map from scratch for comparison.
        fresh = *child;
        fresh.calcCodeField();
        exact = child->validcodefield && std::memcmp(child->codefield, fresh.codefield, sizeof(fresh.codefield)) == 0;
        if (!exact)
            ADD_FAILURE() << "reach map differs after " << testutil::moveName(*memmanager->getDrawAt(i));
        else if (depth > 1)
            exact = childMapsExact(*child, depth - 1);
    }
    // Gives back the whole subtree's entries, even after a failure.
    memmanager->setCurrent(mark);
    return exact;
}

} // namespace

TEST(ReachMap, ChildMapsEqualMapsWorkedOutFromScratch)
{
    Field start;
    EXPECT_TRUE(childMapsExact(start, 3));

    // Castling rights, pins, promotions with and without capture, kings close
    // to each other and to long-range figures.
    Field f;
    setup(f, {{0, "e8"}, {7, "h8"}, {1, "d4"}, {2, "c6"}, {5, "g7"}, {9, "b2"}, {12, "e4"}, {15, "h7"},
              {16, "e1"}, {22, "a1"}, {17, "e2"}, {18, "f3"}, {20, "b5"}, {23, "a8"}, {26, "c7"}, {29, "f2"},
              {28, "d3"}},
          WHITE, true, true);
    EXPECT_TRUE(childMapsExact(f, 3));
    // The same position with Black to move.
    f.CurrentColor = BLACK;
    EXPECT_TRUE(childMapsExact(f, 3));
}

TEST(ReachMap, ChildMapsStayExactThroughRandomGames)
{
    // The fixed seed makes the random games the same on every run.
    std::mt19937 random(2026);
    for (int game = 0; game < 150; ++game) {
        Field f;
        for (int ply = 0; ply < 160; ++ply) {
            // The difference has already been reported, so stopping here avoids a flood of
            // follow-on failures.
            if (!childMapsExact(f, 1))
                return;
            int mark = memmanager->getCurrent();
            f.generateDraws();
            int n = memmanager->getCurrent() - mark;
            // No legal move means mate or stalemate, which ends this game early.
            if (n == 0) {
                memmanager->setCurrent(mark);
                break;
            }
            // The move is copied out before setCurrent gives its entry back to the pool.
            Draw move = *memmanager->getDrawAt(mark + static_cast<int>(random() % n));
            memmanager->setCurrent(mark);
            f.doDraw(&move);
        }
    }
    EXPECT_EQ(memmanager->getCurrent(), 0);
}
