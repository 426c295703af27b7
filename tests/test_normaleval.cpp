// The weighted evaluator: its terms and their sum, the pawn structure's edge
// cases, mutation and crossover on the C runtime's rand, the weight file, and
// evaluation with extreme weights.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Field.h"
#include "normaleval.h"
#include "simpleeval.h"
#include "testutil.h"

using Chess::Field;
using Chess::NormalEval;
using Chess::randomInt;
using testutil::setup;

namespace {

// Counts the weights that weightsInOrder gathers: 36 attack-table entries, 13 single weights and 6
// pairs of mobility and notattacked values, so 36 + 13 + 12 = 61.
const int WEIGHTS = 61;
// The first 36 positions in that order are the 6×6 attack table; mutate draws for these with a
// range five times smaller than for the rest.
const int ATTACK_WEIGHTS = 36;

// The weights in the order in which mutate and crossover draw for them and
// the weight file lists them.
std::vector<int*> weightsInOrder(NormalEval& e)
{
    // The pointers point into e, so they are only good while e lives; every caller uses them at
    // once.
    std::vector<int*> w;
    // Row by row, so attackertable[i][j] sits at position 6*i + j; [5][5] is position 35, the line
    // the file test reads as all[35].
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            w.push_back(&e.attackertable[i][j]);
    // The 13 single weights take positions 36 to 48, so dame_value is at 36, straight after the
    // table.
    for (int* single : {&e.dame_value, &e.turm1_value, &e.turm2_value, &e.springer1_value,
                        &e.springer2_value, &e.laufer1_value, &e.laufer2_value, &e.figure_value,
                        &e.pawn_value, &e.chess_value, &e.two_pawns, &e.free_pawn,
                        &e.backward_pawn})
        w.push_back(single);
    // Mobility and notattacked values alternate by index, which leaves notattacked_value[5] last,
    // at position 60.
    for (int i = 0; i < 6; ++i) {
        w.push_back(&e.mobility_value[i]);
        w.push_back(&e.notattacked_value[i]);
    }
    return w;
}

// Copies the values out so that two evaluators can be compared after mutate or crossover has
// changed one of them.
std::vector<int> weightValues(NormalEval& e)
{
    std::vector<int> values;
    for (int* w : weightsInOrder(e))
        values.push_back(*w);
    return values;
}

// The extreme-weight tests use this to give all 61 weights INT_MAX or INT_MIN.
void setAllWeights(NormalEval& e, int value)
{
    for (int* w : weightsInOrder(e))
        *w = value;
}

// The exact text save writes for a default-built evaluator: one "name = value;" line per weight,
// in the order of weightsInOrder, each line ending with a newline.
const char* const DEFAULT_WEIGHT_FILE =
    "attackertable[0][0] = 0;\nattackertable[0][1] = 0;\nattackertable[0][2] = 0;\n"
    "attackertable[0][3] = 0;\nattackertable[0][4] = 0;\nattackertable[0][5] = 0;\n"
    "attackertable[1][0] = 1;\nattackertable[1][1] = 1;\nattackertable[1][2] = 1;\n"
    "attackertable[1][3] = 1;\nattackertable[1][4] = 1;\nattackertable[1][5] = 1;\n"
    "attackertable[2][0] = 1;\nattackertable[2][1] = 1;\nattackertable[2][2] = 1;\n"
    "attackertable[2][3] = 1;\nattackertable[2][4] = 1;\nattackertable[2][5] = 1;\n"
    "attackertable[3][0] = 1;\nattackertable[3][1] = 1;\nattackertable[3][2] = 1;\n"
    "attackertable[3][3] = 1;\nattackertable[3][4] = 1;\nattackertable[3][5] = 1;\n"
    "attackertable[4][0] = 1;\nattackertable[4][1] = 1;\nattackertable[4][2] = 1;\n"
    "attackertable[4][3] = 1;\nattackertable[4][4] = 1;\nattackertable[4][5] = 1;\n"
    "attackertable[5][0] = 1;\nattackertable[5][1] = 1;\nattackertable[5][2] = 1;\n"
    "attackertable[5][3] = 1;\nattackertable[5][4] = 1;\nattackertable[5][5] = 1;\n"
    "dame_value = 100;\nturm1_value = 100;\nturm2_value = 100;\n"
    "springer1_value = 0;\nspringer2_value = 0;\nlaufer1_value = 0;\nlaufer2_value = 0;\n"
    "figure_value = 100;\npawn_value = 50;\nchess_value = 10;\n"
    "two_pawns = 40;\nfree_pawn = 100;\nbackward_pawn = 50;\n"
    "mobility_value[0] = 20;\nnotattacked_value[0] = 20;\n"
    "mobility_value[1] = 5;\nnotattacked_value[1] = 5;\n"
    "mobility_value[2] = 3;\nnotattacked_value[2] = 3;\n"
    "mobility_value[3] = 3;\nnotattacked_value[3] = 3;\n"
    "mobility_value[4] = 3;\nnotattacked_value[4] = 3;\n"
    "mobility_value[5] = 1;\nnotattacked_value[5] = 1;\n";

// Each test gets a default evaluator and a Field that, untouched, holds the start position.
class NormalEvalTest : public testing::Test {
protected:
    NormalEval eval;
    Field f;
};

// --- the evaluation -----------------------------------------------------------

TEST_F(NormalEvalTest, StartPositionIsMinus600FromItsTerms)
{
    // These are 100 times the simple evaluator's 15 and 21, the ratio the next test checks move by
    // move.
    EXPECT_EQ(1500, eval.kingTropism(f, WHITE));
    EXPECT_EQ(2100, eval.kingTropism(f, BLACK));
    // 16 pawn targets at 1 + 1, four knight targets at 3 + 3.
    EXPECT_EQ(56, eval.attackValue(f, WHITE));
    EXPECT_EQ(56, eval.attackValue(f, BLACK));
    // Neither side gives check in the start position, so chess_value adds nothing here.
    EXPECT_EQ(0, eval.givesCheck(f, WHITE));
    EXPECT_EQ(0, eval.givesCheck(f, BLACK));
    // Every pawn is held back on its own half.
    EXPECT_EQ(-400, eval.pawnStructure(f, WHITE));
    EXPECT_EQ(-400, eval.pawnStructure(f, BLACK));
    // Attack and pawn terms are equal for both sides, so the value is the tropism difference, 1500
    // - 2100 = -600.
    EXPECT_EQ(-600, eval.evaluate(f));
    // At the start position the presort value matches the full evaluation.
    EXPECT_EQ(-600, eval.presortValue(f));
}

TEST_F(NormalEvalTest, DefaultTropismIsAHundredTimesTheSimpleOne)
{
    // Serves as the reference: with default weights, each side's tropism must be exactly 100 times
    // the simple one.
    Chess::SimpleEval simple;
    // Through captures of a pawn, both queens and a rook.
    for (const char* move : {"e2-e4", "d7-d5", "e4-d5", "d8-d5", "b1-c3", "d5-a5", "d1-g4",
                             "a5-a2", "a1-a2", "c8-g4", "a2-a7", "a8-a7"}) {
        // Applies one move given as from-square and to-square, then both colours are compared in
        // the new position.
        testutil::play(f, move);
        for (int color : {WHITE, BLACK})
            EXPECT_EQ(100 * simple.kingTropism(f, color), eval.kingTropism(f, color))
                << "after " << move << ", colour " << color;
    }
    // Confirms that ids 1, 17 and 22 were really taken, so the comparison also covered figures
    // that are captured.
    EXPECT_TRUE(f.isCaptured(1) && f.isCaptured(17) && f.isCaptured(22));
}

TEST_F(NormalEvalTest, KnightsAndBishopsAddTropismWithTheirWeights)
{
    // Both weights are 0 by default, as in the weight file, so only these two figures add tropism
    // here.
    eval.springer1_value = 1;
    eval.laufer2_value = 1;
    setup(f, {{16, "e1"}, {0, "e8"}, {18, "c6"}, {21, "e4"}}, WHITE);
    // Captured figures add nothing; the knight adds 7 - min(-2, 2), the
    // bishop 14 - 4.
    EXPECT_EQ(9 + 10, eval.kingTropism(f, WHITE));
}

// One bit per figure id in a reach map word; the unsigned 1u keeps the shift defined up to id 31.
uint32_t bit(int id) { return 1u << id; }

// One square's reach word, whether a black knight stands there, and the attack value White should
// get.
struct ReachCase {
    const char* what;
    bool knightOnE4; // else e4 is empty
    uint32_t word;   // the reach map's word of e4, all others empty
    int expectedWhite;
};

// Only [QUEEN_MOVE][KNIGHT_MOVE] = 7 and [KNIGHT_MOVE][KNIGHT_MOVE] = 11 may appear; the 1000 in
// the mirrored entry would show at once if the table were read the other way round.
TEST_F(NormalEvalTest, EveryFigureReachingASquareCountsAndAttacksGoByKinds)
{
    // Read the table by [attacker][victim]; the mirrored entry is far off.
    eval.attackertable[QUEEN_MOVE][KNIGHT_MOVE] = 7;
    eval.attackertable[KNIGHT_MOVE][KNIGHT_MOVE] = 11;
    eval.attackertable[KNIGHT_MOVE][QUEEN_MOVE] = 1000;
    // Ids 17 and 18 are the white figures set up on d1 and b1. By the defaults each white figure
    // reaching e4 adds 5 or 3, and the same again while no black bit (here the king's, bit 0)
    // guards the square.
    const uint32_t queenAndKnight = bit(17) | bit(18);
    const ReachCase cases[] = {
        {"empty, unguarded", false, queenAndKnight, 5 + 3 + 5 + 3},
        {"empty, guarded", false, queenAndKnight | bit(0), 5 + 3},
        {"black knight, unguarded", true, queenAndKnight, 5 + 3 + 5 + 3 + 7 + 11},
        {"black knight, guarded", true, queenAndKnight | bit(0), 5 + 3 + 7 + 11},
        {"black figures only", true, bit(0), 0},
    };
    for (const ReachCase& c : cases) {
        if (c.knightOnE4)
            setup(f, {{16, "e1"}, {0, "e8"}, {17, "d1"}, {18, "b1"}, {2, "e4"}}, WHITE);
        else
            setup(f, {{16, "e1"}, {0, "e8"}, {17, "d1"}, {18, "b1"}}, WHITE);
        // Updates the reach map first, so it counts as valid and attackValue reads the hand-made
        // words below instead of rebuilding them.
        f.checkCodeField();
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                f.codefield[x][y] = 0;
        // [4][4] is e4: x counts files from a = 0, and y counts rows down from the eighth rank =
        // 0.
        f.codefield[4][4] = c.word;
        EXPECT_EQ(c.expectedWhite, eval.attackValue(f, WHITE)) << c.what;
    }
}

TEST_F(NormalEvalTest, CheckIsWeightedAndACapturedKingCounts)
{
    // A large weight makes the check term stand out clearly in the difference of two evaluations.
    eval.chess_value = 1000;
    setup(f, {{16, "e1"}, {0, "e8"}, {22, "e4"}}, BLACK);
    // Black is to move and stands in check from the figure on e4; the value is taken before the
    // weight is cleared.
    int withCheck = eval.evaluate(f);
    EXPECT_EQ(1, eval.givesCheck(f, WHITE));
    eval.chess_value = 0;
    // The check adds exactly chess_value once, in White's favour.
    EXPECT_EQ(1000, withCheck - eval.evaluate(f));

    // With no black king at all, givesCheck still reports 1.
    setup(f, {{16, "e1"}, {22, "e4"}}, BLACK); // Black's king is gone
    EXPECT_EQ(1, eval.givesCheck(f, WHITE));
}

// --- the pawn structure ---------------------------------------------------------

// Moves the stored squares of the colour's captured pawn ids to its promotion
// row, where each counts as passed; returns how many were moved.
int parkCapturedPawns(Field& f, int color)
{
    // setup leaves ids it was not given as captured, and a captured pawn still counts from its
    // stored square. Parking each one on its promotion row makes it a known +free_pawn that blocks
    // nothing.
    int parked = 0;
    // A colour's pawn ids run from color + 8 to color + 15.
    for (int id = color + 8; id <= color + 15; ++id) {
        if (!f.isCaptured(id))
            continue;
        // id & 7 puts each parked pawn on its own file.
        f.figures[id].set(id & 7, Chess::promotionRow(color));
        ++parked;
    }
    return parked;
}

struct PawnCase {
    const char* what;
    int color;
    const char* pawn;
    const char* enemyPawn;
    // Each case places one pawn of the colour against one enemy pawn.
    int term; // +free_pawn when passed, -backward_pawn when held back at home
};

TEST_F(NormalEvalTest, APawnIsPassedWhenNoEnemyPawnStandsOnItsOrANeighbouringFileAhead)
{
    const PawnCase cases[] = {
        {"a-file, enemy ahead on b", WHITE, "a5", "b6", 0},
        {"a-file, enemy ahead on a", WHITE, "a5", "a7", 0},
        {"a-file, enemy beside", WHITE, "a5", "b5", 0},
        {"a-file, enemy behind on b", WHITE, "a5", "b4", 100},
        {"a-file, enemy two files off", WHITE, "a5", "c6", 100},
        {"a-file, enemy on the h-file", WHITE, "a5", "h6", 100},
        {"h-file, enemy ahead on g", WHITE, "h5", "g6", 0},
        {"h-file, enemy ahead on h", WHITE, "h5", "h7", 0},
        {"h-file, enemy beside", WHITE, "h5", "g5", 0},
        {"h-file, enemy two files off", WHITE, "h5", "f7", 100},
        {"h-file, enemy on the a-file", WHITE, "h5", "a6", 100},
        {"held back on its own half", WHITE, "c3", "d6", -50},
        {"black, h-file, enemy ahead on g", BLACK, "h4", "g3", 0},
        {"black, h-file, enemy behind", BLACK, "h4", "g5", 100},
        {"black, a-file, enemy beside", BLACK, "a4", "b4", 0},
        {"black, a-file, enemy on the h-file", BLACK, "a4", "h3", 100},
        {"black, held back on its own half", BLACK, "e6", "f3", -50},
    };
    for (const PawnCase& c : cases) {
        // color + 8 is the colour's first pawn id, so every case uses that id and the enemy's
        // first pawn id.
        int pawn = c.color + 8;
        int enemy = Chess::otherColor(c.color) + 8;
        setup(f, {{16, "e1"}, {0, "e8"}, {pawn, c.pawn}, {enemy, c.enemyPawn}}, WHITE);
        int parked = parkCapturedPawns(f, c.color);
        // With the defaults free_pawn 100 and backward_pawn 50, for example "a5 against b4" with
        // seven parked pawns gives 7 × 100 + 100 = 800. The cases with the enemy on the far edge
        // file show that files do not wrap from a to h.
        EXPECT_EQ(parked * 100 + c.term, eval.pawnStructure(f, c.color)) << c.what;
    }
}

TEST_F(NormalEvalTest, TwoPawnsOnAdjacentRowsOfAFileCostOnce)
{
    // c4 and c3 stand on adjacent rows of one file; two_pawns (40) is taken off once for the pair,
    // not once per pawn.
    setup(f, {{16, "e1"}, {0, "e8"}, {24, "c4"}, {25, "c3"}}, WHITE);
    int parked = parkCapturedPawns(f, WHITE);
    // Both passed; c3 on its own half but passed, so not held back.
    EXPECT_EQ((parked + 2) * 100 - 40, eval.pawnStructure(f, WHITE));

    // With a row between them, c5 and c3 cost nothing.
    setup(f, {{16, "e1"}, {0, "e8"}, {24, "c5"}, {25, "c3"}}, WHITE);
    parked = parkCapturedPawns(f, WHITE);
    EXPECT_EQ((parked + 2) * 100, eval.pawnStructure(f, WHITE));
}

TEST_F(NormalEvalTest, ACapturedPawnCountsFromTheSquareItWasTakenOn)
{
    // White's e-pawn is taken on e4, on White's own half, not passed.
    for (const char* move : {"e2-e4", "d7-d5", "b1-c3", "d5-e4"})
        testutil::play(f, move);
    // Id 28 is White's e-pawn, taken on e4 by Black's d-pawn.
    ASSERT_TRUE(f.isCaptured(28));
    // Seven pawns at home and the taken one, each held back.
    EXPECT_EQ(-400, eval.pawnStructure(f, WHITE));
}

TEST_F(NormalEvalTest, AnEmptyCacheIsFilledAndTheValueUsesAFreshStructureTerm)
{
    // White's a-pawn has become a queen on a8, passed there.
    setup(f, {{16, "e1"}, {0, "e8"}, {24, "a8", QUEEN_MOVE}, {9, "b6"}}, WHITE);
    // setup leaves the pawn-term cache empty, and evaluate fills it.
    ASSERT_FALSE(f.validpawnterm);
    eval.evaluate(f);
    ASSERT_TRUE(f.validpawnterm);
    int cached = f.pawnterm;
    // The cached term is White's structure minus Black's.
    EXPECT_EQ(eval.pawnStructure(f, WHITE) - eval.pawnStructure(f, BLACK), cached);
    EXPECT_EQ(-300, cached);

    // A queen's move keeps the cache, yet the pawn id now stands held back.
    testutil::play(f, "a8-a4");
    ASSERT_TRUE(f.validpawnterm);
    int value = eval.evaluate(f);
    EXPECT_EQ(cached, f.pawnterm);

    // A copy with its cache cleared forces a fresh pawn term; equal values show that evaluate does
    // not use the cached -300.
    Field fresh;
    fresh = f;
    fresh.validpawnterm = false;
    EXPECT_EQ(eval.evaluate(fresh), value);
    // The id on a4 is held back and now blocks Black's pawns: -150, not -300.
    EXPECT_EQ(-150, fresh.pawnterm);
}

// --- rand: randomInt, mutate, crossover ----------------------------------------

TEST(RandomIntTest, DrawsOnlyForTwoOrMore)
{
    // Records the first two draws after seed 7, so the draws randomInt makes can be matched
    // against them.
    srand(7);
    int first = rand();
    int second = rand();

    srand(7);
    // For n below 2, randomInt returns 0 without drawing, so the next call still gets the first
    // draw (first % 1000).
    EXPECT_EQ(0, randomInt(0));
    EXPECT_EQ(0, randomInt(1));
    EXPECT_EQ(0, randomInt(-5));
    EXPECT_EQ(first % 1000, randomInt(1000));
    EXPECT_EQ(second % 2, randomInt(2));
}

struct OffsetCase {
    int draw;
    int n;
    int offset;
};

TEST(CentredOffsetTest, MapsDrawsSymmetricallyAroundZero)
{
    // For odd n the draw maps to draw - n/2, e.g. 0 of 5 gives -2. For even n zero is skipped: 49
    // of 100 gives -1 and 50 gives +1. For n below 2 the result is 0.
    const OffsetCase cases[] = {
        {0, 5, -2},   {2, 5, 0},    {4, 5, 2},   {0, 2, -1},   {1, 2, 1},
        {0, 100, -50}, {49, 100, -1}, {50, 100, 1}, {99, 100, 50}, {0, 20, -10},
        {19, 20, 10}, {0, 1, 0},    {0, 0, 0},   {0, -3, 0},
    };
    for (const OffsetCase& c : cases)
        EXPECT_EQ(c.offset, NormalEval::centredOffset(c.draw, c.n)) << c.draw << " of " << c.n;

    // Over every draw of each n from 2 to 101, the offsets stay within n/2 and add up to 0.
    for (int n = 2; n <= 101; ++n) {
        int sum = 0;
        for (int draw = 0; draw < n; ++draw) {
            int offset = NormalEval::centredOffset(draw, n);
            ASSERT_LE(std::abs(offset), n / 2) << n;
            sum += offset;
        }
        EXPECT_EQ(0, sum) << "offsets of " << n << " draws are not centred";
    }
}

TEST(MutateTest, DrawsOncePerWeightInTheFixedOrder)
{
    for (int range : {100, 50}) {
        srand(11);
        std::vector<int> draws;
        // Records the 61 draws mutate should make, plus one more that must still be the next draw
        // after it.
        for (int i = 0; i < WEIGHTS; ++i)
            draws.push_back(rand());
        int next = rand();

        NormalEval defaults;
        NormalEval e;
        srand(11);
        e.mutate(range);
        EXPECT_EQ(next, rand()) << range << ": not exactly 61 draws";

        std::vector<int> before = weightValues(defaults);
        std::vector<int> after = weightValues(e);
        for (int i = 0; i < WEIGHTS; ++i) {
            // The table weights use n = range / 5 (20 for 100, 10 for 50); the others use the
            // whole range.
            int n = i < ATTACK_WEIGHTS ? range / 5 : range;
            // Each weight moves from its default by centredOffset(draw % n, n), in the fixed
            // order.
            EXPECT_EQ(before[i] + NormalEval::centredOffset(draws[i] % n, n), after[i])
                << "range " << range << ", weight " << i;
        }
    }
}

TEST(MutateTest, SmallRangesStillMoveWeightsBothWays)
{
    // Range 2: the attack table draws randomInt(0), nothing; every other
    // weight moves by -1 or +1.
    srand(3);
    std::vector<int> draws;
    // Only the 25 weights after the table consume draws, because 2 / 5 = 0 and randomInt(0) does
    // not draw.
    for (int i = ATTACK_WEIGHTS; i < WEIGHTS; ++i)
        draws.push_back(rand());
    int next = rand();

    NormalEval defaults;
    NormalEval e;
    srand(3);
    e.mutate(2);
    EXPECT_EQ(next, rand());

    std::vector<int> before = weightValues(defaults);
    std::vector<int> after = weightValues(e);
    bool grew = false, shrank = false;
    for (int i = 0; i < WEIGHTS; ++i) {
        if (i < ATTACK_WEIGHTS) {
            EXPECT_EQ(before[i], after[i]) << i;
            continue;
        }
        // An even draw gives -1 and an odd one +1, as in the n = 2 offset cases.
        int expected = draws[i - ATTACK_WEIGHTS] % 2 == 0 ? -1 : +1;
        EXPECT_EQ(before[i] + expected, after[i]) << i;
        grew |= expected > 0;
        shrank |= expected < 0;
    }
    // Seed 3 has to produce both parities, so the test sees weights move both ways.
    EXPECT_TRUE(grew && shrank);
}

TEST(CrossoverTest, EachWeightComesFromOtherOnZeroAndFromThisOnOne)
{
    NormalEval mine;
    NormalEval other;
    std::vector<int*> otherWeights = weightsInOrder(other);
    // Values from 1000 up differ from every default, so each child weight shows which parent it
    // came from.
    for (int i = 0; i < WEIGHTS; ++i)
        *otherWeights[i] = 1000 + i;

    srand(5);
    std::vector<int> draws;
    for (int i = 0; i < WEIGHTS; ++i)
        draws.push_back(rand() % 2);
    int next = rand();

    srand(5);
    // The child comes back as an Evaluator pointer that the caller owns, held here by unique_ptr.
    std::unique_ptr<Chess::Evaluator> child(mine.crossover(&other));
    EXPECT_EQ(next, rand());
    NormalEval* c = dynamic_cast<NormalEval*>(child.get());
    ASSERT_NE(nullptr, c);
    std::vector<int> mineValues = weightValues(mine);
    std::vector<int> childValues = weightValues(*c);
    for (int i = 0; i < WEIGHTS; ++i)
        EXPECT_EQ(draws[i] == 0 ? 1000 + i : mineValues[i], childValues[i]) << i;
}

TEST(CrossoverTest, EqualParentsGiveTheirWeightsAndStillDraw61Times)
{
    NormalEval a, b;
    srand(9);
    // Mutating with the same seed gives both parents identical weights.
    a.mutate(100);
    srand(9);
    b.mutate(100);
    ASSERT_EQ(weightValues(a), weightValues(b));

    srand(21);
    for (int i = 0; i < WEIGHTS; ++i)
        rand();
    int next = rand();
    srand(21);
    std::unique_ptr<Chess::Evaluator> child(a.crossover(&b));
    // The 61 draws happen even though every choice gives the same value.
    EXPECT_EQ(next, rand());
    EXPECT_EQ(weightValues(a), weightValues(*dynamic_cast<NormalEval*>(child.get())));
}

TEST(CrossoverTest, AnotherKindOfParentStopsTheProgram)
{
    NormalEval e;
    Chess::SimpleEval simple;
    // Both a different evaluator type and a null parent trip the same assertion.
    EXPECT_DEATH(e.crossover(&simple), "e1 != NULL");
    EXPECT_DEATH(e.crossover(nullptr), "e1 != NULL");
}

// --- the weight file ----------------------------------------------------------------

class WeightFileTest : public testing::Test {
protected:
    std::filesystem::path dir;

    void SetUp() override
    {
        // mkdtemp replaces the XXXXXX in the buffer itself, which is why it gets the writable
        // pattern.data().
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zw_weights_XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        // dir is set only after creation succeeded, and TearDown deletes it together with
        // everything in it.
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    static std::string read(const std::filesystem::path& file)
    {
        std::ifstream in(file);
        // Reads the whole file into one string.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(WeightFileTest, HoldsTheDefaultsInTheFixedOrder)
{
    NormalEval e;
    // The .cpp name is only a path; save writes the same plain text.
    e.save((dir / "bestchess.cpp").string());
    EXPECT_EQ(DEFAULT_WEIGHT_FILE, read(dir / "bestchess.cpp"));
}

TEST_F(WeightFileTest, ReplacesAnExistingFile)
{
    std::filesystem::path file = dir / "weights.txt";
    {
        std::ofstream old(file);
        // The old file is longer than the new one, so 61 lines afterwards shows the file was
        // truncated, not overwritten in place.
        for (int i = 0; i < 100; ++i)
            old << "old line " << i << "\n";
    }
    NormalEval e;
    e.dame_value = -5;
    // Position 35 in the order; INT_MIN has to be written as full decimal.
    e.attackertable[5][5] = INT_MIN;
    e.save(file.string());

    std::istringstream lines(read(file));
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);)
        all.push_back(line);
    ASSERT_EQ(61u, all.size());
    EXPECT_EQ("attackertable[5][5] = -2147483648;", all[35]);
    EXPECT_EQ("dame_value = -5;", all[36]);
    EXPECT_EQ("notattacked_value[5] = 1;", all[60]);
}

TEST_F(WeightFileTest, AnUnwritableFileIsIgnored)
{
    NormalEval e;
    // The parent directory does not exist; save must neither fail nor create it.
    e.save((dir / "missing" / "bestchess.cpp").string());
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

// --- extreme weights ----------------------------------------------------------------

class ExtremeWeightsTest : public testing::TestWithParam<int> {};

TEST_P(ExtremeWeightsTest, EvaluationStaysWithinTheValueLimit)
{
    NormalEval e;
    // All 61 weights get the extreme value.
    setAllWeights(e, GetParam());

    Field start;
    Field middle;
    for (const char* move : {"e2-e4", "d7-d5", "e4-d5", "d8-d5", "b1-c3", "d5-a5"})
        testutil::play(middle, move);
    // Black has no king here, so White is 100000 ahead in material.
    Field kingless;
    setup(kingless, {{16, "e1"}, {17, "d1"}, {24, "a7"}, {12, "e3"}}, WHITE);

    for (Field* f : {&start, &middle, &kingless}) {
        int value = e.evaluate(*f);
        EXPECT_LE(value, NormalEval::VALUE_LIMIT);
        EXPECT_GE(value, -NormalEval::VALUE_LIMIT);
        // The terms of a side saturate instead of wrapping round.
        for (int color : {WHITE, BLACK}) {
            e.kingTropism(*f, color);
            e.attackValue(*f, color);
            e.pawnStructure(*f, color);
        }
    }
    // White's material, 100000 ahead, outweighs all else.
    EXPECT_EQ(GetParam() > 0 ? NormalEval::VALUE_LIMIT : -NormalEval::VALUE_LIMIT,
              e.evaluate(kingless));
    // Tropism at the start position stops at INT_MAX or INT_MIN instead of wrapping round.
    EXPECT_EQ(GetParam() > 0 ? INT_MAX : INT_MIN, e.kingTropism(start, WHITE));
}

TEST_P(ExtremeWeightsTest, MutationSaturatesInsteadOfWrapping)
{
    NormalEval e;
    setAllWeights(e, GetParam());
    // Each range-100 mutation moves a weight by at most 50, so three rounds stay within 150 of the
    // extreme only if the sums saturate.
    srand(1);
    for (int round = 0; round < 3; ++round)
        e.mutate(100);
    for (int w : weightValues(e)) {
        if (GetParam() > 0)
            EXPECT_GE(w, INT_MAX - 3 * 50);
        else
            EXPECT_LE(w, INT_MIN + 3 * 50);
    }
}

// Runs each extreme-weight test once with INT_MAX and once with INT_MIN.
INSTANTIATE_TEST_SUITE_P(MinAndMax, ExtremeWeightsTest, testing::Values(INT_MAX, INT_MIN));

// --- consistency checks -------------------------------------------------------------

TEST_F(NormalEvalTest, BrokenBookkeepingStopsTheProgram)
{
    Field broken;
    // evaluate checks that figurebalance equals the difference of the two sides' figure values, so
    // a wrong balance stops the program.
    broken.figurebalance -= 100;
    EXPECT_DEATH(eval.evaluate(broken), "\\(f.v_figure\\(WHITE\\)-f.v_figure\\(BLACK\\)\\) == f.figurebalance");

    // reset brings back a consistent start position, so each block breaks just one piece of
    // bookkeeping.
    broken.reset();
    broken.pawnbalance += 1;
    EXPECT_DEATH(eval.evaluate(broken), "\\(f.v_pawnpos\\(WHITE\\)-f.v_pawnpos\\(BLACK\\)\\) == f.pawnbalance");

    broken.reset();
    broken.hashcode = 0;
    EXPECT_DEATH(eval.evaluate(broken), "f.hashcode == f.calcHash\\(\\)");
}

} // namespace
