// The game: its turn flow over the player interface, the end-of-game tests
// after each move, the move limit, the depth limit it hands to computer
// players, and whole games between two computer players.
#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <ostream>
#include <string>
#include <vector>

#include "Game.h"
#include "aiplayer.h"
#include "memmanager.h"
#include "simpleeval.h"
#include "testutil.h"

using Chess::AIPlayer;
using Chess::Draw;
using Chess::Field;
using Chess::Game;

using testutil::DebugLevel;

namespace {

// Turns "e2-e4"-style text into a Draw, counting files from 'a' as 0 and rows down from '8', so
// e2-e4 becomes (4,6) to (4,4). The third character is skipped, so the name must have the
// five-character square, dash, square form.
Draw moveOf(const std::string& name)
{
    Draw d;
    d.set(name[0] - 'a', '8' - name[1], name[3] - 'a', '8' - name[4]);
    return d;
}

// A player that plays the moves it is given, one a turn, and records what
// the game tells it.
class ScriptedPlayer : public Chess::Player {
public:
    // side is set in the body rather than the initialiser list because it belongs to the base
    // Player.
    ScriptedPlayer(int color, std::vector<std::string> moves, std::vector<std::string>* log = nullptr)
        : moves(std::move(moves)), log(log)
    {
        side = color;
    }
    // The log line shows tests when the game deletes its players and in which order.
    ~ScriptedPlayer() override { note("deleted"); }

    // Each turn arms at most one move. Once the script runs out, ready stays false and the game
    // gets no move from this player.
    int startTurn() override
    {
        ++turns;
        ready = next < moves.size();
        return 0;
    }
    // Returns the armed move only once, so a second call in the same turn gives NULL. The move is
    // stored in the member draw, so the pointer stays valid until the next call.
    Draw* getDraw() override
    {
        if (!ready)
            return NULL;
        ready = false;
        draw = moveOf(moves[next++]);
        return &draw;
    }
    // Both players receive every move, their own included, so seen lists the whole game in order.
    void doDraw(Draw* d) override { seen.push_back(testutil::moveName(*d)); }
    void newGame() override { note("newGame"); }

    // A member of the computer player's name: the game must not take a
    // player for a computer player because of it.
    int maxdepth = 99;
    // Counts each startTurn call, including turns in which no move came.
    int turns = 0;
    std::vector<std::string> seen;

private:
    void note(const std::string& what)
    {
        if (log != nullptr)
            log->push_back(what + (side == WHITE ? " white" : " black"));
    }

    // The script, read front to back through next.
    std::vector<std::string> moves;
    std::vector<std::string>* log;
    size_t next = 0;
    bool ready = false;
    Draw draw;
};

// Compares only side to move, board and per-figure move types, byte for byte. The hash, the reach
// map and other derived state are not compared.
bool samePlacement(Field& a, Field& b)
{
    return a.CurrentColor == b.CurrentColor && std::memcmp(a.chessfield, b.chessfield, sizeof(a.chessfield)) == 0 &&
           std::memcmp(a.MoveType, b.MoveType, sizeof(a.MoveType)) == 0;
}

class GameTest : public testing::Test {
protected:
    // Records the pool height so that TearDown can demand each test gives back every entry it
    // took.
    void SetUp() override { poolTop = memmanager->getCurrent(); }
    void TearDown() override { EXPECT_EQ(poolTop, memmanager->getCurrent()); }

    // Scripted players for both sides; the game owns them.
    void script(std::vector<std::string> white, std::vector<std::string> black)
    {
        // The raw pointers are kept only for inspection. The game deletes the players, so tests
        // must not delete them.
        whitePlayer = new ScriptedPlayer(WHITE, std::move(white));
        blackPlayer = new ScriptedPlayer(BLACK, std::move(black));
        game.setWhitePlayer(whitePlayer);
        game.setBlackPlayer(blackPlayer);
    }

    // Starts the game and steps while moves come; returns what was written.
    std::string playOut()
    {
        // The capture covers the first turn as well as every step.
        testing::internal::CaptureStdout();
        game.startNextPlayer();
        // step returns false when no move came. With scripted players this happens once the script
        // runs out or the game ends, so the loop stops.
        while (game.step()) {
        }
        return testing::internal::GetCapturedStdout();
    }

    std::string makeMove(const std::string& name)
    {
        Draw d = moveOf(name);
        testing::internal::CaptureStdout();
        game.makeMove(&d);
        return testing::internal::GetCapturedStdout();
    }

    // What the players note; outlives the game, which deletes them.
    std::vector<std::string> log;
    Game game;
    ScriptedPlayer* whitePlayer = nullptr;
    ScriptedPlayer* blackPlayer = nullptr;
    int poolTop = 0;
};

TEST_F(GameTest, NewGameStartsAtTheStartPositionWithWhiteToMove)
{
    EXPECT_EQ(WHITE, game.currentfield->getCurrentColor());
    // 72912 is the start position's hash, the same constant the pool tests expect for a fresh
    // entry.
    EXPECT_EQ(72912, game.currentfield->hashcode);
    EXPECT_EQ(gsPlaying, game.getGameState());
    EXPECT_FALSE(game.isOver());
    EXPECT_EQ(0, game.getMoveCount());
    // 15 is the default depth limit the game hands to computer players.
    EXPECT_EQ(15, game.maxdepth);
    EXPECT_EQ(nullptr, game.getWhitePlayer());
    EXPECT_EQ(nullptr, game.getBlackPlayer());
}

// --- the depth limit ---------------------------------------------------------------

struct LimitCase {
    bool whiteComputer;
    bool blackComputer;
    bool limitBeforePlayers;
};

// Lets gtest describe each parameter case readably in its failure output.
void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << "white " << (c.whiteComputer ? "computer" : "scripted") << ", black " << (c.blackComputer ? "computer" : "scripted") << (c.limitBeforePlayers ? ", limit first" : ", limit last");
}

class MaxDepthTest : public testing::TestWithParam<LimitCase> {
protected:
    // A non-computer player is a ScriptedPlayer with an empty script. Its own maxdepth of 99 shows
    // whether the limit was wrongly written into it.
    static Chess::Player* player(bool computer, int side)
    {
        if (computer)
            return new AIPlayer(new Chess::SimpleEval(), side);
        return new ScriptedPlayer(side, {});
    }
    static int limitOf(Chess::Player* p)
    {
        // Every player that is not an AIPlayer is a ScriptedPlayer here, so the static_cast holds.
        AIPlayer* computer = dynamic_cast<AIPlayer*>(p);
        return computer != nullptr ? computer->maxdepth : static_cast<ScriptedPlayer*>(p)->maxdepth;
    }
};

TEST_P(MaxDepthTest, ReachesEveryComputerPlayerAndNoOtherPlayer)
{
    const LimitCase& c = GetParam();
    Game game;
    // In the "limit first" cases the game must pass its limit on when a player is set, not only
    // when setMaxDepth is called.
    if (c.limitBeforePlayers)
        game.setMaxDepth(3);
    game.setWhitePlayer(player(c.whiteComputer, WHITE));
    game.setBlackPlayer(player(c.blackComputer, BLACK));
    if (!c.limitBeforePlayers)
        game.setMaxDepth(3);

    EXPECT_EQ(3, game.maxdepth);
    EXPECT_EQ(c.whiteComputer ? 3 : 99, limitOf(game.getWhitePlayer()));
    EXPECT_EQ(c.blackComputer ? 3 : 99, limitOf(game.getBlackPlayer()));
}

INSTANTIATE_TEST_SUITE_P(Players, MaxDepthTest,
                         testing::Values(LimitCase{false, true, false}, LimitCase{true, false, false},
                                         LimitCase{true, true, false}, LimitCase{true, true, true},
                                         LimitCase{false, true, true}));

// --- turn flow -------------------------------------------------------------------

TEST_F(GameTest, StepWithoutAMoveChangesNothing)
{
    // Even at the most verbose debug level, a turn without a move writes nothing.
    DebugLevel level(3);
    script({}, {});
    std::string out = playOut();

    EXPECT_EQ("", out);
    EXPECT_EQ(0, game.getMoveCount());
    EXPECT_EQ(WHITE, game.currentfield->getCurrentColor());
    EXPECT_EQ(72912, game.currentfield->hashcode);
    // Only White got a turn: without a move the game never passes the turn to Black.
    EXPECT_EQ(1, whitePlayer->turns);
    EXPECT_TRUE(whitePlayer->seen.empty());
}

TEST_F(GameTest, EveryMoveReachesBothPlayersAndPassesTheTurn)
{
    DebugLevel level(0);
    script({"e2-e4", "g1-f3"}, {"e7-e5"});
    EXPECT_EQ("", playOut());

    std::vector<std::string> played = {"e2-e4", "e7-e5", "g1-f3"};
    EXPECT_EQ(played, whitePlayer->seen);
    EXPECT_EQ(played, blackPlayer->seen);
    EXPECT_EQ(3, game.getMoveCount());
    EXPECT_EQ(gsPlaying, game.getGameState());
    EXPECT_EQ(BLACK, game.currentfield->getCurrentColor());
    // Black's second turn started after White's g1-f3 and is still waiting, because its script is
    // used up.
    EXPECT_EQ(2, blackPlayer->turns); // waits for its second move
}

// --- the end of the game ----------------------------------------------------------

void startPosition(Field&) {}

// Black has no move and is not in check once the queen stands on g6.
void beforeStalemate(Field& f)
{
    // Setup callbacks rewrite the game's position before the players are set; startPosition leaves
    // the start position as it is.
    testutil::setup(f, {{0, "h8"}, {17, "g5"}, {16, "a1"}}, WHITE);
}

// White is in check from the rook on c1 with no way out, whatever it plays.
void whiteLeftInMate(Field& f)
{
    testutil::setup(f, {{16, "a1"}, {24, "a2"}, {25, "b2"}, {19, "h5"}, {0, "h8"}, {6, "c1"}}, WHITE);
}

// As above, and White's rook can mate Black on the back rank.
void bothMated(Field& f)
{
    testutil::setup(f, {{16, "a1"}, {24, "a2"}, {25, "b2"}, {23, "d7"}, {0, "h8"}, {14, "g7"}, {15, "h7"}, {6, "c1"}},
                    WHITE);
}

struct EndCase {
    // The name is also the generated test name, so it must be a valid gtest identifier.
    const char* name;
    void (*setup)(Field& f);
    std::vector<std::string> white;
    std::vector<std::string> black;
    int state;
    const char* output;
};

void PrintTo(const EndCase& c, std::ostream* os)
{
    *os << c.name;
}

class GameEndTest : public GameTest, public testing::WithParamInterface<EndCase> {};

TEST_P(GameEndTest, LastMoveDecidesTheResult)
{
    DebugLevel level(0);
    const EndCase& c = GetParam();
    // The position is changed directly, before the first turn starts.
    c.setup(*game.currentfield);
    script(c.white, c.black);
    std::string out = playOut();

    EXPECT_EQ(c.output, out);
    EXPECT_EQ(c.state, game.getGameState());
    EXPECT_TRUE(game.isOver());
    // Every move reaches both players, so each one saw the moves of both scripts.
    size_t moves = c.white.size() + c.black.size();
    EXPECT_EQ(moves, whitePlayer->seen.size());
    EXPECT_EQ(moves, blackPlayer->seen.size());
    // The side to move is the mover's opponent again after the tests.
    EXPECT_EQ(moves % 2 == 0 ? WHITE : BLACK, game.currentfield->getCurrentColor());

    // No further turn: every later step finds no move and writes nothing.
    int turns = whitePlayer->turns + blackPlayer->turns;
    // Two more steps must neither ask a player for a move nor start a turn, so the turn counts
    // stay the same.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(game.step());
    EXPECT_FALSE(game.step());
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    EXPECT_EQ(turns, whitePlayer->turns + blackPlayer->turns);
}

// In BothMated, White's mate of Black is written first and White's own mate after it, and the
// later result is the one that stands.
INSTANTIATE_TEST_SUITE_P(
    Results, GameEndTest,
    testing::Values(
        EndCase{"FoolsMate", startPosition, {"f2-f3", "g2-g4"}, {"e7-e5", "d8-h4"}, gsBlackWon,
                "mate\nSchwarz hat gewonnen!\n"},
        EndCase{"ScholarsMate", startPosition, {"e2-e4", "d1-h5", "f1-c4", "h5-f7"}, {"e7-e5", "b8-c6", "g8-f6"},
                gsWhiteWon, "mate\nWeiß hat gewonnen!\n"},
        EndCase{"Stalemate", beforeStalemate, {"g5-g6"}, {}, gsDrawn, "Remis, da kein Zug mehr möglich ist\n"},
        EndCase{"MoverLeftInMate", whiteLeftInMate, {"h5-f4"}, {}, gsBlackWon, "mate\nSchwarz hat gewonnen!\n"},
        // The mover's own mate replaces the result of the opponent's.
        EndCase{"BothMated", bothMated, {"d7-d8"}, {}, gsBlackWon,
                "mate\nWeiß hat gewonnen!\nmate\nSchwarz hat gewonnen!\n"}),
    [](const testing::TestParamInfo<EndCase>& info) { return info.param.name; });

// Collects each newline-terminated line that starts with head. A last line without '\n' is never
// examined, so "Zug: a\nZug: b" with head "Zug: " gives only {"Zug: a"}.
std::vector<std::string> linesStartingWith(const std::string& text, const std::string& head)
{
    std::vector<std::string> result;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        if (text.compare(start, head.size(), head) == 0)
            result.push_back(text.substr(start, end - start));
    return result;
}

TEST_F(GameTest, AtDebugLevelThreeEveryMoveWritesItsLineAndTheBoardBeforeTheResult)
{
    DebugLevel level(3);
    script({"f2-f3", "g2-g4"}, {"e7-e5", "d8-h4"});
    std::string out = playOut();

    std::vector<std::string> moves = {"Zug: f2-f3", "Zug: e7-e5", "Zug: g2-g4", "Zug: d8-h4"};
    EXPECT_EQ(moves, linesStartingWith(out, "Zug: "));
    EXPECT_EQ(4u, linesStartingWith(out, "Naechster Zug: ").size());
    // The board line after the last move names White as next. The result lines must come after it
    // and end the output.
    size_t lastMove = out.find("Zug: d8-h4\nNaechster Zug: weiss Value: 0\n");
    ASSERT_NE(std::string::npos, lastMove);
    size_t result = out.find("mate\nSchwarz hat gewonnen!\n");
    EXPECT_GT(result, lastMove);
    EXPECT_EQ(out.size(), result + std::strlen("mate\nSchwarz hat gewonnen!\n"));
}

TEST_F(GameTest, AtDebugLevelOneEveryMoveWritesADot)
{
    DebugLevel level(1);
    script({"f2-f3", "g2-g4"}, {"e7-e5", "d8-h4"});
    // One dot per move, four in all, then the result.
    EXPECT_EQ("....mate\nSchwarz hat gewonnen!\n", playOut());
}

struct LimitMove {
    int countBefore;
    std::vector<std::string> moves; // the last one is made at countBefore
    int state;
    const char* output;
};

void PrintTo(const LimitMove& c, std::ostream* os)
{
    *os << "count " << c.countBefore << " " << testing::PrintToString(c.moves);
}

class MoveLimitTest : public GameTest, public testing::WithParamInterface<LimitMove> {};

TEST_P(MoveLimitTest, MoreThan9999MovesDrawTheGame)
{
    DebugLevel level(0);
    const LimitMove& c = GetParam();
    script({}, {});
    std::string out;
    // movecount is forced just before the last move, so the earlier moves of a script only build
    // the position.
    for (size_t i = 0; i < c.moves.size(); ++i) {
        if (i + 1 == c.moves.size())
            game.movecount = c.countBefore;
        out = makeMove(c.moves[i]);
    }

    // countBefore 9998 ends at 9999 and play goes on; 9999 ends at 10000, which passes the limit
    // and draws the game.
    EXPECT_EQ(c.countBefore + 1, game.getMoveCount());
    EXPECT_EQ(c.state, game.getGameState());
    EXPECT_EQ(c.output, out);
}

// In the third case the mate's lines are still written, yet the expected state is gsDrawn: the
// limit's draw decides the result.
INSTANTIATE_TEST_SUITE_P(Limit, MoveLimitTest,
                         testing::Values(LimitMove{9998, {"e2-e4"}, gsPlaying, ""},
                                         LimitMove{9999, {"e2-e4"}, gsDrawn, ""},
                                         // A mate on that move still writes its lines.
                                         LimitMove{9999, {"f2-f3", "e7-e5", "g2-g4", "d8-h4"}, gsDrawn,
                                                   "mate\nSchwarz hat gewonnen!\n"}));

TEST_F(GameTest, FinishedGameTakesNoMove)
{
    DebugLevel level(3);
    script({}, {});
    // Setting gamestate directly stands in for any game that has ended.
    game.gamestate = gsWhiteWon;

    EXPECT_EQ("", makeMove("e2-e4"));
    EXPECT_EQ(gsWhiteWon, game.getGameState());
    EXPECT_EQ(0, game.getMoveCount());
    EXPECT_EQ(WHITE, game.currentfield->getCurrentColor());
    // The figure on (4,6), which is e2, is unmoved, so the move was not made.
    EXPECT_EQ(28u, game.currentfield->getFigure(4, 6));
    EXPECT_TRUE(whitePlayer->seen.empty());
    EXPECT_TRUE(blackPlayer->seen.empty());
}

TEST_F(GameTest, StartingATurnOfAFinishedGameIsAnAssertion)
{
    script({}, {});
    game.gamestate = gsDrawn;
    // Starting a turn in a finished game must fail this assertion rather than ask a player for a
    // move.
    EXPECT_DEATH(game.startNextPlayer(), "gamestate == gsPlaying");
}

TEST_F(GameTest, NewGameReturnsToTheStartAndTellsBothPlayers)
{
    DebugLevel level(0);
    game.setWhitePlayer(new ScriptedPlayer(WHITE, {}, &log));
    game.setBlackPlayer(new ScriptedPlayer(BLACK, {}, &log));
    // A move plus a finished state shows that newGame resets both.
    makeMove("e2-e4");
    game.gamestate = gsDrawn;

    game.newGame();
    EXPECT_EQ(72912, game.currentfield->hashcode);
    EXPECT_EQ(28u, game.currentfield->getFigure(4, 6));
    EXPECT_EQ(WHITE, game.currentfield->getCurrentColor());
    EXPECT_EQ(gsPlaying, game.getGameState());
    EXPECT_EQ(0, game.getMoveCount());
    // The game tells Black first, then White.
    EXPECT_EQ((std::vector<std::string>{"newGame black", "newGame white"}), log);
}

TEST(GameLifetimeTest, DeletingTheGameDeletesBothPlayers)
{
    std::vector<std::string> log;
    Game* game = new Game();
    game->setWhitePlayer(new ScriptedPlayer(WHITE, {}, &log));
    game->setBlackPlayer(new ScriptedPlayer(BLACK, {}, &log));
    delete game;
    // Deleting the game deletes Black's player first, then White's.
    EXPECT_EQ((std::vector<std::string>{"deleted black", "deleted white"}), log);
}

// --- games with computer players -------------------------------------------------

// The play evaluator, which tells once when the search is well under way.
class SignallingEval : public Chess::SimpleEval {
public:
    // The evaluator holds only a reference, so the promise must outlive it.
    explicit SignallingEval(std::promise<void>& searching) : searching(searching) {}
    int evaluate(Field& f) override
    {
        // Fires exactly once, on the 2000th evaluation. Later calls skip it and keep counting.
        if (++count == 2000)
            searching.set_value();
        return SimpleEval::evaluate(f);
    }

private:
    std::promise<void>& searching;
    int count = 0;
};

TEST_F(GameTest, DeletingTheGameDuringTheSearchWaitsForIt)
{
    DebugLevel level(0);
    testing::internal::CaptureStdout();
    std::promise<void> searching;
    Game* running = new Game();
    running->setWhitePlayer(new AIPlayer(new SignallingEval(searching), WHITE));
    running->setBlackPlayer(new ScriptedPlayer(BLACK, {}));
    running->startNextPlayer();
    // Waiting on the future makes sure the search is running when the game is deleted.
    searching.get_future().wait();
    delete running;
    testing::internal::GetCapturedStdout();

    // This check and the lock pair below only hold if delete waited for the search to finish.
    EXPECT_EQ(poolTop, memmanager->getCurrent());
    // Taking and releasing the lock would die on the lock assertion if the search had left the
    // pool locked.
    memmanager->lock();
    memmanager->unlock();
}

TEST_F(GameTest, GameBetweenTwoComputerPlayersRunsToItsEnd)
{
    DebugLevel level(0);
    game.setWhitePlayer(new AIPlayer(new Chess::SimpleEval(), WHITE));
    game.setBlackPlayer(new AIPlayer(new Chess::SimpleEval(), BLACK));
    // A small depth limit keeps each search short.
    game.setMaxDepth(3);

    testing::internal::CaptureStdout();
    game.startNextPlayer();
    while (game.getGameState() == gsPlaying) {
        // While a computer player is still searching, step finds no move, and yielding lets the
        // search thread run.
        if (!game.step())
            wxThread::Yield();
    }
    std::string out = testing::internal::GetCapturedStdout();

    EXPECT_GT(game.getMoveCount(), 0);
    // Each move is expected to write one "maxdepth = 3" line, which ties the output to the number
    // of moves made.
    EXPECT_EQ(game.getMoveCount(), static_cast<int>(linesStartingWith(out, "maxdepth = 3").size()));
    // Both players' own positions followed the game.
    EXPECT_TRUE(samePlacement(*game.currentfield, static_cast<AIPlayer*>(game.getWhitePlayer())->field));
    EXPECT_TRUE(samePlacement(*game.currentfield, static_cast<AIPlayer*>(game.getBlackPlayer())->field));
    // A game that is not drawn must have ended in mate, which writes "mate".
    if (game.getGameState() != gsDrawn) {
        EXPECT_NE(std::string::npos, out.find("mate\n"));
    }
}

} // namespace
