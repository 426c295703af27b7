// The computer player: its iterative deepening with the output it writes,
// the root and inner searches with the transposition table, the pool it
// borrows, and the turn on the worker thread.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "aiplayer.h"
#include "memmanager.h"
#include "simpleeval.h"
#include "testutil.h"
#include "thinkthread.h"

using Chess::AIPlayer;
using Chess::Draw;
using Chess::Field;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Not;

using testutil::DebugLevel;

namespace {

const int FULL = AIPlayer::FULL_WINDOW;

// Material only, scaled: one pawn is worth 100 times `scale`.
class MaterialEval : public Chess::Evaluator {
public:
    explicit MaterialEval(int scale = 1) : scale(scale) {}
    int presortValue(Field& f) override { return evaluate(f); }
    int evaluate(Field& f) override { return f.figurebalance * scale; }
    bool isUsable() override { return true; }

private:
    int scale;
};

// The same value for every position.
class ConstantEval : public Chess::Evaluator {
public:
    explicit ConstantEval(int value) : value(value) {}
    int presortValue(Field&) override { return value; }
    int evaluate(Field&) override { return value; }
    bool isUsable() override { return true; }

private:
    int value;
};

// The play evaluator, counting its evaluations and calling `trip` once at
// the evaluation numbered `tripAt`.
class TrippingEval : public Chess::SimpleEval {
public:
    TrippingEval(int tripAt, std::function<void()> trip, int* count)
        : tripAt(tripAt), trip(std::move(trip)), count(count)
    {
    }
    int evaluate(Field& f) override
    {
        if (++*count == tripAt)
            trip();
        return SimpleEval::evaluate(f);
    }

private:
    int tripAt;
    std::function<void()> trip;
    int* count;
};

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        result.push_back(text.substr(start, end - start));
    if (start < text.size())
        result.push_back(text.substr(start));
    return result;
}

std::vector<std::string> depthLines(const std::string& text)
{
    std::vector<std::string> result;
    for (const std::string& line : lines(text))
        if (line.rfind("Depth ", 0) == 0)
            result.push_back(line);
    return result;
}

void playAll(Field& f, const std::vector<std::string>& moves)
{
    for (const std::string& move : moves)
        testutil::play(f, move);
}

class AIPlayerTest : public testing::Test {
protected:
    void SetUp() override { poolTop = memmanager->getCurrent(); }
    void TearDown() override { EXPECT_EQ(poolTop, memmanager->getCurrent()); }

    // Runs iterativeDeepening and returns what it wrote.
    std::string deepen(AIPlayer& player, int* value = nullptr)
    {
        testing::internal::CaptureStdout();
        int v = player.iterativeDeepening();
        if (value != nullptr)
            *value = v;
        return testing::internal::GetCapturedStdout();
    }

    int poolTop = 0;
};

// --- iterative deepening and its output ------------------------------------------

struct DepthCase {
    int maxdepth;
    int deepest;
};

void PrintTo(const DepthCase& c, std::ostream* os)
{
    *os << "maxdepth " << c.maxdepth;
}

class DepthLimitTest : public AIPlayerTest, public testing::WithParamInterface<DepthCase> {};

TEST_P(DepthLimitTest, SearchesFromDepthTwoUpToBelowTheLimit)
{
    DebugLevel level(2);
    AIPlayer player(new Chess::SimpleEval(), WHITE);
    player.maxdepth = GetParam().maxdepth;
    std::string out = deepen(player);

    EXPECT_EQ("maxdepth = " + std::to_string(GetParam().maxdepth), lines(out).at(0));
    std::vector<std::string> depths = depthLines(out);
    ASSERT_EQ(static_cast<size_t>(GetParam().deepest - 1), depths.size());
    for (int depth = 2; depth <= GetParam().deepest; ++depth)
        EXPECT_EQ(0u, depths[depth - 2].rfind("Depth " + std::to_string(depth) + ": ", 0)) << depths[depth - 2];
}

INSTANTIATE_TEST_SUITE_P(Limits, DepthLimitTest,
                         testing::Values(DepthCase{0, 2}, DepthCase{2, 2}, DepthCase{3, 2}, DepthCase{4, 3},
                                         DepthCase{5, 4}));

TEST_F(AIPlayerTest, DepthLineHoldsOneMarkPerRootChildAndTheValue)
{
    DebugLevel level(2);
    AIPlayer player(new Chess::SimpleEval(), WHITE);
    player.maxdepth = 3;
    int value = 0;
    std::string out = deepen(player, &value);

    // Twenty moves from the start: the first searched with the window, every
    // later one first with a null window ("X" when it fails, "." after the
    // full search when it beats the best so far).
    std::vector<std::string> depths = depthLines(out);
    ASSERT_EQ(1u, depths.size());
    EXPECT_THAT(depths[0], MatchesRegex("Depth 2: \\.[X.]{19} = -?[0-9.e+]+ in [0-9.]+s"));
    std::ostringstream shown;
    shown << " = " << static_cast<float>(value) / 100.0f << " in ";
    EXPECT_THAT(depths[0], HasSubstr(shown.str()));
}

TEST_F(AIPlayerTest, WritesOnlyTheLimitBelowDebugLevelTwo)
{
    DebugLevel level(1);
    AIPlayer player(new Chess::SimpleEval(), WHITE);
    player.maxdepth = 4;
    EXPECT_EQ("maxdepth = 4\n", deepen(player));
}

TEST_F(AIPlayerTest, ThinkWritesTheStatisticsWithoutLineEndAndReleasesThePool)
{
    DebugLevel level(2);
    AIPlayer player(new Chess::SimpleEval(), WHITE);
    player.maxdepth = 3;
    testing::internal::CaptureStdout();
    player.think();
    std::string out = testing::internal::GetCapturedStdout();

    EXPECT_THAT(out, MatchesRegex("maxdepth = 3\nDepth 2: [X.]+ = [-0-9.e+]+ in [0-9.]+s\n\n"
                                  "Value des Zuges: -?[0-9]+ Elapsed Time: [0-9.]+\\(([0-9.e+]+|inf)\\)"
                                  "Treffer in Transposition Table: ([0-9.e+-]+|-?nan)% \\([0-9]+\\)"));
    EXPECT_TRUE(player.moveready);
    EXPECT_GT(Chess::nodecount, 20);
    EXPECT_GT(Chess::tableprobes, 0);
    // The pool is free again: a second lock on this thread does not fail.
    memmanager->lock();
    memmanager->unlock();
}

// Back-rank mates in one, White's and Black's.
void whiteMatesInOne(Field& f)
{
    testutil::setup(f, {{0, "g8"}, {13, "f7"}, {14, "g7"}, {15, "h7"}, {16, "g1"}, {22, "a1"}}, WHITE);
}

void blackMatesInOne(Field& f)
{
    testutil::setup(f, {{16, "g1"}, {29, "f2"}, {30, "g2"}, {31, "h2"}, {0, "e8"}, {6, "a8"}}, BLACK);
}

struct MateCase {
    int side;
    void (*setup)(Field& f);
    const char* mate;
    int value;
    const char* shown;
};

void PrintTo(const MateCase& c, std::ostream* os)
{
    *os << (c.side == WHITE ? "White " : "Black ") << c.mate;
}

class MateInOneTest : public AIPlayerTest, public testing::WithParamInterface<MateCase> {};

// A move that leaves the opponent without a legal move is worth the edge of
// the full window, which counts as outside it.
TEST_P(MateInOneTest, IsValuedAtTheEdgeOfTheWindowAndSearchedAgain)
{
    DebugLevel level(2);
    const MateCase& c = GetParam();
    AIPlayer player(new Chess::SimpleEval(), c.side);
    c.setup(player.field);
    player.maxdepth = 3;
    int value = 0;
    std::vector<std::string> depths = depthLines(deepen(player, &value));

    EXPECT_EQ(c.value, value);
    ASSERT_EQ(1u, depths.size());
    EXPECT_THAT(depths[0], MatchesRegex(std::string("Depth 2: [X.]+ LOWER/UPPER [X.]+ = ") + c.shown + " in .*"));
    EXPECT_EQ(c.mate, testutil::moveName(player.draw));
}

INSTANTIATE_TEST_SUITE_P(
    BackRank, MateInOneTest,
    testing::Values(MateCase{WHITE, whiteMatesInOne, "a1-a8", FULL, "1e\\+06"},
                    MateCase{BLACK, blackMatesInOne, "a8-a1", -FULL, "-1e\\+06"}));

// The aspiration window from depth 4 on lies 15000 either side of the value
// of depth 2. A result on its edge counts as outside and the depth is
// searched again with the full window; one just inside does not. The
// material evaluator's scale moves the result of depth 4 onto the edge.
struct WindowCase {
    std::vector<std::string> moves;
    int side;
    int scale;
    bool searchedAgain;
    int value;
};

void PrintTo(const WindowCase& c, std::ostream* os)
{
    *os << testing::PrintToString(c.moves) << " scale " << c.scale;
}

class AspirationWindowTest : public AIPlayerTest, public testing::WithParamInterface<WindowCase> {};

TEST_P(AspirationWindowTest, ResultOnTheEdgeIsSearchedAgain)
{
    DebugLevel level(2);
    const WindowCase& c = GetParam();
    AIPlayer player(new MaterialEval(c.scale), c.side);
    playAll(player.field, c.moves);
    player.maxdepth = 5;
    int value = 0;
    std::vector<std::string> depths = depthLines(deepen(player, &value));

    ASSERT_EQ(3u, depths.size());
    EXPECT_THAT(depths[0], Not(HasSubstr("LOWER/UPPER")));
    EXPECT_THAT(depths[1], Not(HasSubstr("LOWER/UPPER")));
    EXPECT_EQ(c.searchedAgain, depths[2].find(" LOWER/UPPER ") != std::string::npos) << depths[2];
    EXPECT_EQ(c.value, value);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, AspirationWindowTest,
    testing::Values(
        // Depth 2 gives 0 and depth 4 one pawn for White: beta's edge.
        WindowCase{{"e2-e4"}, BLACK, 149, false, 14900}, WindowCase{{"e2-e4"}, BLACK, 150, true, 15000},
        // Depth 2 gives 0 and depth 4 one pawn for Black: alpha's edge.
        WindowCase{{"e2-e4", "e7-e5"}, WHITE, 149, false, -14900},
        WindowCase{{"e2-e4", "e7-e5"}, WHITE, 150, true, -15000}));

struct BudgetCase {
    int depth;
    int limit;
    double elapsed;
    bool begins;
};

void PrintTo(const BudgetCase& c, std::ostream* os)
{
    *os << "depth " << c.depth << " of " << c.limit << " after " << c.elapsed << "s";
}

class TimeBudgetTest : public testing::TestWithParam<BudgetCase> {};

TEST_P(TimeBudgetTest, NewDepthBeginsOnlyBelowTheLimitAndBeforeFiveSeconds)
{
    const BudgetCase& c = GetParam();
    EXPECT_EQ(c.begins, AIPlayer::beginsDepth(c.depth, c.limit, c.elapsed));
}

INSTANTIATE_TEST_SUITE_P(Budget, TimeBudgetTest,
                         testing::Values(BudgetCase{3, 15, 0.0, true}, BudgetCase{14, 15, 4.999, true},
                                         BudgetCase{15, 15, 0.0, false}, BudgetCase{3, 3, 0.0, false},
                                         BudgetCase{3, 15, 5.0, false}, BudgetCase{3, 15, 30.0, false}));

// --- the root ----------------------------------------------------------------------

// The queen can take an undefended rook, the one capture on the board.
void whiteQueenTakesRook(Field& f)
{
    testutil::setup(f, {{16, "a1"}, {17, "d1"}, {0, "h8"}, {6, "d5"}}, WHITE);
}

void blackQueenTakesRook(Field& f)
{
    testutil::setup(f, {{0, "a8"}, {1, "d8"}, {16, "h1"}, {22, "d4"}}, BLACK);
}

struct RootCase {
    int side;
    void (*setup)(Field& f);
    const char* capture;
};

void PrintTo(const RootCase& c, std::ostream* os)
{
    *os << (c.side == WHITE ? "White " : "Black ") << c.capture;
}

class RootTest : public AIPlayerTest, public testing::WithParamInterface<RootCase> {};

// With a window that no move reaches, the root keeps alpha and the move of
// the child sorted first: the highest value first for White, the lowest
// first for Black. Only the capture changes the material.
TEST_P(RootTest, NoMoveAboveAlphaKeepsTheFirstSortedMove)
{
    const RootCase& c = GetParam();
    AIPlayer player(new MaterialEval(), c.side);
    c.setup(player.field);
    player.draw.set(0, 0, 7, 7);

    int color = c.side == WHITE ? 1 : -1;
    EXPECT_EQ(FULL - 1, player.searchRoot(&player.field, FULL - 1, FULL, 2, color));
    EXPECT_EQ(c.capture, testutil::moveName(player.draw));
}

INSTANTIATE_TEST_SUITE_P(Sides, RootTest,
                         testing::Values(RootCase{WHITE, whiteQueenTakesRook, "d1-d5"},
                                         RootCase{BLACK, blackQueenTakesRook, "d8-d4"}));

TEST_F(AIPlayerTest, RootWithoutLegalMoveIsAnAssertion)
{
    AIPlayer player(new Chess::SimpleEval(), WHITE);
    playAll(player.field, {"f2-f3", "e7-e5", "g2-g4", "d8-h4"});
    EXPECT_DEATH(player.searchRoot(&player.field, -FULL, FULL, 2, 1), "false");
}

// --- the inner search and the transposition table ---------------------------------

class SearchTest : public AIPlayerTest {
protected:
    void resetCounters()
    {
        Chess::nodecount = 0;
        Chess::tableprobes = 0;
        Chess::tablehits = 0;
    }
};

struct ProbeCase {
    int color;
    int type;
    int value; // stored, White's point of view
    int entryDepth;
    int expected;
    int hits;
    int storedType; // of the entry that the search itself stores; -1: none
};

void PrintTo(const ProbeCase& c, std::ostream* os)
{
    *os << "color " << c.color << " type " << c.type << " value " << c.value << " depth " << c.entryDepth;
}

class ProbeTest : public SearchTest, public testing::WithParamInterface<ProbeCase> {};

// Every leaf is worth 500 for White. The position searched to depth 1 has an
// entry of its own in the table; the window is (-1000, 1000).
TEST_P(ProbeTest, UsesDeeperEntriesAsTheBoundTables)
{
    const ProbeCase& c = GetParam();
    AIPlayer player(new ConstantEval(500), WHITE);
    if (c.color == -1)
        testutil::play(player.field, "e2-e4");
    Draw move;
    player.transpositiontable->store(&player.field, &move, c.entryDepth, c.value, c.type);
    TranspositionTable::Entry* own = player.transpositiontable->insertelement->prevRingValue;
    resetCounters();

    EXPECT_EQ(c.expected, player.search(&player.field, -1000, 1000, 1, c.color));
    EXPECT_EQ(1, Chess::tableprobes);
    EXPECT_EQ(c.hits, Chess::tablehits);
    TranspositionTable::Entry* last = player.transpositiontable->insertelement->prevRingValue;
    if (c.storedType < 0) {
        EXPECT_EQ(own, last);
    } else {
        ASSERT_NE(own, last);
        EXPECT_EQ(c.storedType, last->type);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, ProbeTest,
    testing::Values(
        // White to move; the leaves give 500.
        ProbeCase{1, EXACT_VALUE, 700, 2, 700, 1, -1},
        ProbeCase{1, EXACT_VALUE, 700, 1, 500, 0, EXACT_VALUE}, // equal depth: ignored
        ProbeCase{1, LOWER_BOUND, 1200, 2, 1200, 1, -1},         // cuts
        ProbeCase{1, LOWER_BOUND, 800, 2, 800, 1, -1},           // raises alpha above every leaf
        ProbeCase{1, UPPER_BOUND, -1200, 2, -1200, 1, -1},       // cuts
        ProbeCase{1, UPPER_BOUND, 300, 2, 500, 1, LOWER_BOUND},  // lowers beta below the leaves
        // Black to move; the leaves give -500 for Black, the bounds swap.
        ProbeCase{-1, EXACT_VALUE, 700, 2, -700, 1, -1},
        ProbeCase{-1, UPPER_BOUND, -1200, 2, 1200, 1, -1},
        ProbeCase{-1, LOWER_BOUND, 1200, 2, -1200, 1, -1},
        ProbeCase{-1, UPPER_BOUND, -200, 2, 200, 1, -1},
        ProbeCase{-1, LOWER_BOUND, 700, 2, -500, 1, UPPER_BOUND},
        ProbeCase{-1, LOWER_BOUND, 700, 1, -500, 0, EXACT_VALUE}));

struct StoreCase {
    int color;
    void (*setup)(Field& f);
    const char* capture;
    int alpha;
    int beta;
    int type;  // -1: nothing stored
    int value; // White's point of view
};

void PrintTo(const StoreCase& c, std::ostream* os)
{
    *os << "color " << c.color << " window (" << c.alpha << ", " << c.beta << ")";
}

class StoreTest : public SearchTest, public testing::WithParamInterface<StoreCase> {};

// The queen's capture of the rook is the one best move; the entry goes under
// the position after it, not under the position searched.
TEST_P(StoreTest, StoresTheResultUnderTheBestChild)
{
    const StoreCase& c = GetParam();
    AIPlayer player(new MaterialEval(), WHITE);
    c.setup(player.field);
    Field child;
    child = player.field;
    testutil::play(child, c.capture);

    player.search(&player.field, c.alpha, c.beta, 1, c.color);

    EXPECT_EQ(nullptr, player.transpositiontable->find(&player.field));
    TranspositionTable::Entry* entry = player.transpositiontable->find(&child);
    if (c.type < 0) {
        EXPECT_EQ(nullptr, entry);
        return;
    }
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(c.type, entry->type);
    EXPECT_EQ(c.value, entry->value);
    EXPECT_EQ(1, entry->depth);
    EXPECT_EQ(c.capture, testutil::moveName(entry->draw));
}

INSTANTIATE_TEST_SUITE_P(Types, StoreTest,
                         testing::Values(StoreCase{1, whiteQueenTakesRook, "d1-d5", -1000, 1000, EXACT_VALUE, 900},
                                         StoreCase{1, whiteQueenTakesRook, "d1-d5", -1000, 600, LOWER_BOUND, 900},
                                         StoreCase{1, whiteQueenTakesRook, "d1-d5", 900, 1000, -1, 0},
                                         StoreCase{-1, blackQueenTakesRook, "d8-d4", -1000, 1000, EXACT_VALUE, -900},
                                         StoreCase{-1, blackQueenTakesRook, "d8-d4", -1000, 600, UPPER_BOUND, -900},
                                         StoreCase{-1, blackQueenTakesRook, "d8-d4", 900, 1000, -1, 0}));

TEST_F(SearchTest, PositionWithoutLegalMoveGetsTheLowerEdgeOfTheWindow)
{
    AIPlayer player(new Chess::SimpleEval(), WHITE);
    Field mated;
    playAll(mated, {"f2-f3", "e7-e5", "g2-g4", "d8-h4"});
    Field stalemated;
    testutil::setup(stalemated, {{0, "h8"}, {17, "g6"}, {16, "a1"}}, BLACK);

    EXPECT_EQ(-7, player.search(&mated, -7, 9, 3, 1));
    EXPECT_EQ(-7, player.search(&stalemated, -7, 9, 3, -1));
}

TEST_F(SearchTest, PositionWithCapturedKingIsALeaf)
{
    AIPlayer player(new MaterialEval(), WHITE);
    Field f;
    testutil::setup(f, {{0, "h8"}, {17, "d1"}}, WHITE);
    resetCounters();

    EXPECT_EQ(900 - 100000, player.search(&f, -FULL, FULL, 4, 1));
    EXPECT_EQ(1, Chess::nodecount);
    EXPECT_EQ(0, Chess::tableprobes);
}

// A pool that holds the root's twenty children but not the children of one
// of them: every child is searched as a leaf instead of overflowing the pool.
TEST_F(SearchTest, NodeWhoseGenerationMightNotFitIsALeaf)
{
    testutil::ScopedPool small(30);
    AIPlayer player(new Chess::SimpleEval(), WHITE);
    resetCounters();

    player.searchRoot(&player.field, -FULL, FULL, 4, 1);
    EXPECT_EQ(0, memmanager->getCurrent());
    EXPECT_EQ(0, Chess::tableprobes);
}

TEST_F(SearchTest, StopUnwindsWithoutSearchingFurtherSubtrees)
{
    DebugLevel level(0);
    int count = 0;
    int atStop = -1;
    AIPlayer* player = nullptr;
    player = new AIPlayer(new TrippingEval(3000, [&] {
        player->stop = true;
        atStop = count;
    }, &count), WHITE);
    player->maxdepth = 15;
    testing::internal::CaptureStdout();
    player->think();
    std::string out = testing::internal::GetCapturedStdout();

    ASSERT_EQ(3000, atStop);
    // Only the node being ordered when the flag was set finishes its
    // ordering; no later subtree is searched.
    EXPECT_LT(count - atStop, 40);
    EXPECT_EQ(0, memmanager->getCurrent());
    memmanager->lock();
    memmanager->unlock();
    EXPECT_TRUE(player->moveready);
    delete player;
}

// --- the turn on the worker thread -------------------------------------------------

class TurnTest : public AIPlayerTest {
protected:
    // Polls without pause, so that the move is taken the moment it is ready.
    static Draw* waitForMove(AIPlayer& player)
    {
        Draw* move;
        while ((move = player.getDraw()) == NULL)
            std::this_thread::yield();
        return move;
    }
};

TEST_F(TurnTest, MoveIsHandedOverOnce)
{
    DebugLevel level(0);
    testing::internal::CaptureStdout();
    {
        AIPlayer player(new Chess::SimpleEval(), WHITE);
        player.maxdepth = 3;
        EXPECT_EQ(0, player.startTurn());
        EXPECT_EQ(&player.draw, waitForMove(player));
        EXPECT_EQ(NULL, player.getDraw());
        EXPECT_EQ(NULL, player.getDraw());
    }
    testing::internal::GetCapturedStdout();
}

// When the opponent answers at once, the next turn can come while the last
// worker still writes its statistics.
TEST_F(TurnTest, NextTurnWaitsForThePreviousWorker)
{
    DebugLevel level(2);
    testing::internal::CaptureStdout();
    {
        AIPlayer player(new Chess::SimpleEval(), WHITE);
        player.maxdepth = 2;
        for (int turn = 0; turn < 50; ++turn) {
            player.startTurn();
            waitForMove(player);
        }
    }
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(50u, depthLines(out).size());
}

TEST_F(TurnTest, TurnDuringARunningSearchIsAnAssertion)
{
    DebugLevel level(0);
    EXPECT_DEATH(
        {
            AIPlayer* player = new AIPlayer(new Chess::SimpleEval(), WHITE);
            player->startTurn();
            player->startTurn();
        },
        "d == NULL");
}

class MidSearchTest : public TurnTest {
protected:
    // A player whose worker is well into its search when this returns.
    AIPlayer* searchingPlayer(Chess::Evaluator** evaluator = nullptr)
    {
        Chess::Evaluator* e = new TrippingEval(2000, [this] { started.set_value(); }, &count);
        if (evaluator != nullptr)
            *evaluator = e;
        AIPlayer* player = new AIPlayer(e, WHITE);
        player->startTurn();
        started.get_future().wait();
        return player;
    }

    std::promise<void> started;
    int count = 0;
};

TEST_F(MidSearchTest, DeletingThePlayerStopsTheSearchAndFreesThePool)
{
    DebugLevel level(0);
    testing::internal::CaptureStdout();
    delete searchingPlayer();
    testing::internal::GetCapturedStdout();

    EXPECT_EQ(poolTop, memmanager->getCurrent());
    memmanager->lock();
    memmanager->unlock();
}

TEST_F(MidSearchTest, StopThinkingEndsTheWorkerAndLeavesTheEvaluator)
{
    DebugLevel level(0);
    testing::internal::CaptureStdout();
    Chess::Evaluator* evaluator = nullptr;
    AIPlayer* player = searchingPlayer(&evaluator);
    player->stopThinking();
    EXPECT_EQ(nullptr, player->d.load());
    player->evaluator = nullptr;
    delete player;
    testing::internal::GetCapturedStdout();

    Field f;
    EXPECT_EQ(-600, evaluator->evaluate(f));
    delete evaluator;
}

} // namespace
