// The simple evaluator: its three side terms, how they add up, and the
// consistency checks it makes on every position.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "Field.h"
#include "simpleeval.h"
#include "testutil.h"

using Chess::Field;
using Chess::SimpleEval;
using testutil::setup;

namespace {

class SimpleEvalTest : public testing::Test {
protected:
    SimpleEval eval;
    Field f;

    // Sets the reach map by hand: empty but for one square's word.
    void reachOnly(const char* square, uint32_t word)
    {
        f.checkCodeField();
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                f.codefield[x][y] = 0;
        Chess::Position p = testutil::square(square);
        f.codefield[p.x][p.y] = word;
    }
};

uint32_t bit(int id) { return 1u << id; }

TEST_F(SimpleEvalTest, StartPositionIsMinus600FromItsTerms)
{
    EXPECT_EQ(15, eval.kingTropism(f, WHITE)); // queen 3, rooks -6 and -5, base 23
    EXPECT_EQ(21, eval.kingTropism(f, BLACK)); // queen 9
    EXPECT_EQ(16, eval.mobility(f, WHITE));
    EXPECT_EQ(16, eval.mobility(f, BLACK));
    EXPECT_EQ(0, eval.givesCheck(f, WHITE));
    EXPECT_EQ(0, eval.givesCheck(f, BLACK));
    EXPECT_EQ(-600, eval.evaluate(f));
}

TEST_F(SimpleEvalTest, PresortValueIsTheEvaluation)
{
    for (const char* move : {"e2-e4", "d7-d5", "e4-d5", "d8-d5", "b1-c3"}) {
        testutil::play(f, move);
        EXPECT_EQ(eval.evaluate(f), eval.presortValue(f)) << move;
    }
}

TEST_F(SimpleEvalTest, CapturedQueenAndRooksOrAPromotedPawnAddNoTropism)
{
    setup(f, {{16, "e1"}, {0, "e8"}, {7, "h8"}}, WHITE);
    EXPECT_EQ(0, eval.kingTropism(f, WHITE));

    // A pawn that became a queen keeps its pawn id and does not count.
    setup(f, {{16, "e1"}, {0, "e8"}, {24, "e7", QUEEN_MOVE}}, WHITE);
    EXPECT_EQ(0, eval.kingTropism(f, WHITE));
}

struct TropismCase {
    const char* what;
    int id;
    const char* square;
    const char* enemyKing;
    int expected; // the side's other queen and rook ids captured
};

TEST_F(SimpleEvalTest, TropismUsesSignedDistancesForTheQueenAndFileAndRowDistanceForRooks)
{
    const TropismCase cases[] = {
        // A queen adds 7 - min(dx, dy): far left of and above the king counts most.
        {"queen far left and above", 17, "a8", "h1", 14},
        {"queen right beside", 17, "f1", "e1", 7},
        {"queen far right and below", 17, "h1", "a8", 0},
        // A rook adds 14 - (|dx| + |dy|).
        {"rook on the king's file", 22, "e4", "e8", 10},
        {"rook in the far corner", 23, "a1", "h8", 0},
    };
    for (const TropismCase& c : cases) {
        setup(f, {{16, "c5"}, {0, c.enemyKing}, {c.id, c.square}}, WHITE);
        EXPECT_EQ(c.expected, eval.kingTropism(f, WHITE)) << c.what;
    }
}

struct MobilityCase {
    const char* what;
    uint32_t word;
    int expectedWhite;
    int expectedBlack;
};

TEST_F(SimpleEvalTest, ASquareCountsOnceForItsSideAndOnceMoreWhenItHoldsAnEnemy)
{
    // e4 empty.
    const MobilityCase empty[] = {
        {"three white figures", bit(17) | bit(18) | bit(22), 1, 0},
        {"one black figure", bit(1), 0, 1},
        {"figures of both sides", bit(17) | bit(1) | bit(2), 1, 1},
        {"nobody", 0, 0, 0},
    };
    setup(f, {{16, "e1"}, {0, "e8"}, {17, "d1"}, {18, "b1"}, {22, "a1"}, {1, "d8"}, {2, "b8"}},
          WHITE);
    for (const MobilityCase& c : empty) {
        reachOnly("e4", c.word);
        EXPECT_EQ(c.expectedWhite, eval.mobility(f, WHITE)) << c.what;
        EXPECT_EQ(c.expectedBlack, eval.mobility(f, BLACK)) << c.what;
    }

    // A black knight on e4: White's reach there counts twice, Black's own
    // figures' word counts once.
    setup(f, {{16, "e1"}, {0, "e8"}, {17, "d1"}, {18, "b1"}, {22, "a1"}, {3, "e4"}}, WHITE);
    reachOnly("e4", bit(17) | bit(18) | bit(22));
    EXPECT_EQ(2, eval.mobility(f, WHITE));
    reachOnly("e4", bit(0));
    EXPECT_EQ(1, eval.mobility(f, BLACK));
}

TEST_F(SimpleEvalTest, MobilityBringsAStaleReachMapUpToDate)
{
    testutil::play(f, "e2-e4");
    ASSERT_FALSE(f.validcodefield);
    // The 15 pawn targets, and e2, h5, b5 and a6 that the opened diagonals
    // add; the knights' targets are among the pawns'.
    EXPECT_EQ(19, eval.mobility(f, WHITE));
    EXPECT_TRUE(f.validcodefield);
}

TEST_F(SimpleEvalTest, ACapturedKingStillEvaluates)
{
    // Black's king (id 0) is gone; its last square is e8.
    setup(f, {{16, "e1"}}, WHITE);
    ASSERT_TRUE(f.isCaptured(0));
    EXPECT_EQ(1, eval.givesCheck(f, WHITE));
    EXPECT_EQ(0, eval.givesCheck(f, BLACK));
    EXPECT_EQ(0, eval.kingTropism(f, BLACK));
    // White: king reaches d1, f1, d2, e2, f2 and gives check; the lost
    // king's 100000 enters through the material balance.
    EXPECT_EQ((5 + 1 + 100000) * 100, eval.evaluate(f));
}

TEST_F(SimpleEvalTest, EvaluationLeavesTheBookkeepingAsItWas)
{
    // Only figures that add nothing to the hash: hash 0 is a valid hash.
    setup(f, {{16, "e1"}, {0, "e8"}, {8, "a7"}, {24, "c2"}}, BLACK);
    ASSERT_EQ(0, f.hashcode);
    int figurebalance = f.figurebalance;
    int pawnbalance = f.pawnbalance;
    eval.evaluate(f);
    EXPECT_EQ(0, f.hashcode);
    EXPECT_EQ(figurebalance, f.figurebalance);
    EXPECT_EQ(pawnbalance, f.pawnbalance);
}

TEST_F(SimpleEvalTest, TuningOperationsDoNothing)
{
    SimpleEval other;
    EXPECT_EQ(nullptr, eval.crossover(&other));
    EXPECT_TRUE(eval.isUsable());

    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("zw_simpleeval_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string file = (dir / "weights.txt").string();
    eval.mutate(100);
    eval.save(file);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(-600, eval.evaluate(f));
    std::filesystem::remove_all(dir);
}

TEST_F(SimpleEvalTest, BrokenBookkeepingStopsTheProgram)
{
    Field broken;
    broken.figurebalance += 1;
    EXPECT_DEATH(eval.evaluate(broken), "\\(f.v_figure\\(WHITE\\)-f.v_figure\\(BLACK\\)\\) == f.figurebalance");

    broken.reset();
    broken.pawnbalance -= 1;
    EXPECT_DEATH(eval.evaluate(broken), "\\(f.v_pawnpos\\(WHITE\\)-f.v_pawnpos\\(BLACK\\)\\) == f.pawnbalance");

    broken.reset();
    broken.hashcode += 1;
    EXPECT_DEATH(eval.evaluate(broken), "f.hashcode == f.calcHash\\(\\)");
}

} // namespace
