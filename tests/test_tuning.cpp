// Tuning of the weighted evaluator: the score comparisons, probing and playing
// games with evaluators that stay the caller's, and the three procedures
// with their output, their draws from rand and the weight file they leave.
//
// Games run at depth limit 3 (only depth 2 is searched). rand is seeded
// where a test follows the procedures' draws; those seeds are chosen so that
// every game played is short.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Field.h"
#include "memmanager.h"
#include "normaleval.h"
#include "simpleeval.h"
#include "tuning.h"
#include "testutil.h"

using Chess::Evaluator;
using Chess::Field;
using Chess::NormalEval;
using testing::AnyOfArray;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::Not;

using testutil::DebugLevel;

namespace {

const int LOW_DEPTH = 3;
const int WEIGHT_LINES = 61;
const char* const RESULT_WORDS[] = {"Weiß", "Schwarz", "Remis"};

// Makes a fresh temporary folder the working directory for the life of the
// object, then goes back and removes it.
class TemporaryWorkingDirectory {
public:
    TemporaryWorkingDirectory() : previous(std::filesystem::current_path())
    {
        char name[] = "/tmp/zugwerk-tuning-XXXXXX";
        ZW_ASSERT(mkdtemp(name) != NULL);
        path = name;
        std::filesystem::current_path(path);
    }
    ~TemporaryWorkingDirectory()
    {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(path);
    }

private:
    std::filesystem::path previous;
    std::filesystem::path path;
};

std::string captureOutput(const std::function<void()>& run)
{
    testing::internal::CaptureStdout();
    run();
    return testing::internal::GetCapturedStdout();
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string readFile(const std::string& name)
{
    std::ifstream in(name);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The weight file that e writes.
std::string weightFileOf(Evaluator& e)
{
    const char* name = "expected-weights.cpp";
    e.save(name);
    std::string text = readFile(name);
    std::filesystem::remove(name);
    return text;
}

std::string bestWeightFile()
{
    return readFile(Chess::BEST_WEIGHTS_FILE);
}

// A new member of a population as the procedures create it: the default
// weights, mutated once.
std::unique_ptr<NormalEval> freshMember(int range)
{
    std::unique_ptr<NormalEval> e(new NormalEval());
    e->mutate(range);
    return e;
}

// The weight files of the first members of a population that the
// procedures would create after srand(seed).
std::vector<std::string> initialWeightFiles(unsigned seed, int n, int range)
{
    srand(seed);
    std::vector<std::string> files;
    for (int i = 0; i < n; ++i)
        files.push_back(weightFileOf(*freshMember(range)));
    return files;
}

bool isSearchLine(const std::string& line)
{
    return line.find("maxdepth = ") != std::string::npos;
}

// The procedures' own lines: every line but the searches' "maxdepth = ".
std::vector<std::string> procedureLines(const std::string& output)
{
    std::vector<std::string> lines = linesOf(output);
    lines.erase(std::remove_if(lines.begin(), lines.end(), isSearchLine), lines.end());
    return lines;
}

// The depth limits that the searches of some output announced.
std::vector<int> announcedDepths(const std::string& output)
{
    const std::string announcement = "maxdepth = ";
    std::vector<int> depths;
    for (size_t at = output.find(announcement); at != std::string::npos;
         at = output.find(announcement, at + 1))
        depths.push_back(std::stoi(output.substr(at + announcement.size())));
    return depths;
}

// A weighted evaluator that notes its destruction and how many searches are
// inside its evaluation. A delay makes each evaluation take a moment, so that
// a search that is not waited for is still evaluating.
class WatchedEval : public NormalEval {
public:
    explicit WatchedEval(bool* destroyed, std::chrono::microseconds delay = {})
        : destroyed(destroyed), delay(delay)
    {
    }
    ~WatchedEval() override { *destroyed = true; }

    int evaluate(Field& f) override
    {
        ++inside;
        ++calls;
        std::this_thread::sleep_for(delay);
        int value = NormalEval::evaluate(f);
        --inside;
        return value;
    }

    std::atomic<int> inside{0};
    std::atomic<int> calls{0};

private:
    bool* destroyed;
    std::chrono::microseconds delay;
};

// A simple evaluator that notes its destruction.
class WatchedSimpleEval : public Chess::SimpleEval {
public:
    explicit WatchedSimpleEval(bool* destroyed) : destroyed(destroyed) {}
    ~WatchedSimpleEval() override { *destroyed = true; }

private:
    bool* destroyed;
};

int startValue(Evaluator& e)
{
    Field start;
    return e.evaluate(start);
}

// --- the score comparisons -------------------------------------------------

struct ScoreOrder {
    int first;
    int second;
    int descending; // the sign of compareScoreDescending(first, second)
};

int sign(int v)
{
    return (v > 0) - (v < 0);
}

TEST(ScoreComparison, OrdersByScoreEitherWay)
{
    const ScoreOrder cases[] = {{3, -1, -1}, {-1, 3, +1}, {5, 5, 0}, {0, 0, 0}};
    for (const ScoreOrder& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " vs " + std::to_string(c.second));
        NormalEval first;
        NormalEval second;
        first.score = c.first;
        second.score = c.second;
        Evaluator* a = &first;
        Evaluator* b = &second;
        EXPECT_EQ(sign(Chess::compareScoreDescending(&a, &b)), c.descending);
        EXPECT_EQ(sign(Chess::compareScoreAscending(&a, &b)), -c.descending);
    }
}

TEST(ScoreComparison, SortsAnArrayOfEvaluatorsWithQsort)
{
    const int scores[] = {0, 3, -1, 2, -4};
    NormalEval members[5];
    Evaluator* population[5];
    for (int i = 0; i < 5; ++i) {
        members[i].score = scores[i];
        population[i] = &members[i];
    }
    auto sortedScores = [&population] {
        std::vector<int> s;
        for (Evaluator* e : population)
            s.push_back(e->score);
        return s;
    };

    qsort(population, 5, sizeof(Evaluator*), Chess::compareScoreDescending);
    EXPECT_THAT(sortedScores(), ElementsAre(3, 2, 0, -1, -4));
    qsort(population, 5, sizeof(Evaluator*), Chess::compareScoreAscending);
    EXPECT_THAT(sortedScores(), ElementsAre(-4, -1, 0, 2, 3));
}

// --- probing and playing ---------------------------------------------------

TEST(ProbeEvaluator, StopsTheSearchBeforeHandingTheEvaluatorBack)
{
    DebugLevel quiet(1);
    bool destroyed = false;
    WatchedEval e(&destroyed, std::chrono::microseconds(200));
    int mark = memmanager->getCurrent();

    // Again and again: every stopped search must give the pool back.
    for (int probe = 0; probe < 5; ++probe) {
        int result = -1;
        std::string output = captureOutput([&] { result = Chess::probeEvaluator(&e); });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(e.inside, 0) << "a search still evaluates after the probe";
        EXPECT_FALSE(destroyed);
        EXPECT_THAT(announcedDepths(output), ElementsAre(Chess::TUNING_DEPTH));
    }
    EXPECT_EQ(memmanager->getCurrent(), mark);

    int calls = e.calls;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(e.calls, calls) << "a search went on after the probe";
    EXPECT_EQ(startValue(e), -600);
}

struct GameCase {
    const char* name;
    int level;
};

class PlayGame : public testing::TestWithParam<GameCase> {};

// The game's own result line, the returned state and playGame's result word
// agree; the evaluators survive.
TEST_P(PlayGame, ReturnsTheResultAndLeavesTheEvaluatorsAlive)
{
    DebugLevel level(GetParam().level);
    bool whiteDestroyed = false;
    bool blackDestroyed = false;
    WatchedSimpleEval white(&whiteDestroyed);
    NormalEval plainBlack;
    WatchedEval black(&blackDestroyed);

    int state = -1;
    std::string output =
        captureOutput([&] { state = Chess::playGame(&white, &black, LOW_DEPTH); });

    EXPECT_FALSE(whiteDestroyed);
    EXPECT_FALSE(blackDestroyed);
    Chess::SimpleEval plainWhite;
    EXPECT_EQ(startValue(white), startValue(plainWhite));
    EXPECT_EQ(startValue(black), startValue(plainBlack));
    EXPECT_THAT(announcedDepths(output), Not(IsEmpty()));
    EXPECT_THAT(announcedDepths(output), testing::Each(LOW_DEPTH));

    // The worker writes its statistics without a line end after handing over
    // its move, so other output may share their line: look for the texts.
    std::vector<std::string> lines = linesOf(output);
    bool whiteWinsLine = output.find("Weiß hat gewonnen!") != std::string::npos;
    bool blackWinsLine = output.find("Schwarz hat gewonnen!") != std::string::npos;
    ASSERT_THAT(state, AnyOfArray({gsWhiteWon, gsBlackWon, gsDrawn}));
    EXPECT_EQ(state == gsWhiteWon, whiteWinsLine && !blackWinsLine);
    EXPECT_EQ(state == gsBlackWon, blackWinsLine && !whiteWinsLine);

    const char* word = state == gsWhiteWon ? "Weiß" : state == gsBlackWon ? "Schwarz" : "Remis";
    if (GetParam().level > 0) {
        ASSERT_THAT(lines, Not(IsEmpty()));
        EXPECT_THAT(lines.back(), testing::EndsWith(word));
    } else {
        EXPECT_THAT(lines, testing::Each(Not(AnyOfArray(RESULT_WORDS))));
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, PlayGame,
                         testing::Values(GameCase{"quiet", 0}, GameCase{"moves", 1},
                                         GameCase{"everything", 3}),
                         [](const testing::TestParamInfo<GameCase>& info) {
                             return std::string(info.param.name);
                         });

// --- the procedures --------------------------------------------------------

class Procedure : public testing::Test {
protected:
    TemporaryWorkingDirectory folder;
};

struct UnscoredCase {
    const char* name;
    std::function<void()> run;
    int freshRange;
    std::vector<std::string> lines;
};

// Without a generation that scores and sorts, the first initial member is
// saved: the default weights mutated with the procedure's first range.
TEST_F(Procedure, SavesTheFirstInitialMemberWhenNothingIsScored)
{
    DebugLevel level(1);
    const unsigned seed = 11;
    const UnscoredCase cases[] = {
        {"offspring, no generation", [] { Chess::evolveWithOffspring(2, 0); }, 50, {}},
        {"offspring, one generation", [] { Chess::evolveWithOffspring(3, 1); }, 50,
         {"Generation 0"}},
        {"self-play, no generation", [] { Chess::evolveSelfPlay(4, 0); }, 50, {}},
        {"tournament, no generation", [] { Chess::evolveTournament(4, 3, -1); }, 100, {}},
        // One member: every pairing draws it twice and plays no game.
        {"tournament of one", [] { Chess::evolveTournament(1, 5, 1); }, 100, {"Generation 0"}},
    };
    for (const UnscoredCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string expected = initialWeightFiles(seed, 1, c.freshRange)[0];
        srand(seed);
        std::string output = captureOutput(c.run);
        EXPECT_THAT(linesOf(output), ElementsAreArray(c.lines));
        EXPECT_EQ(bestWeightFile(), expected);
    }
}

// "7(0)" when a line ends with it, right after the line's start or after a
// closing parenthesis; otherwise empty.
std::string trailingScore(const std::string& line)
{
    const std::string zero = "(0)";
    if (line.size() <= zero.size() || line.compare(line.size() - zero.size(), zero.size(), zero) != 0)
        return "";
    size_t digits = line.find_last_not_of("0123456789", line.size() - zero.size() - 1);
    size_t start = digits == std::string::npos ? 0 : digits + 1;
    if (start == line.size() - zero.size() || (start > 0 && line[start - 1] != ')'))
        return "";
    return line.substr(start);
}

TEST_F(Procedure, SelfPlayOfEightForOneGenerationProbesAndSaves)
{
    DebugLevel level(3);
    const unsigned seed = 5;
    std::vector<std::string> members = initialWeightFiles(seed, 8, 50);

    srand(seed);
    std::string output = captureOutput([] { Chess::evolveSelfPlay(8, 1); });

    // The probes' searches write between the score lines, and their
    // statistics end without a line end: each score line ends a line.
    std::vector<std::string> lines = procedureLines(output);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Generation 0");
    std::vector<std::string> scoreLines;
    for (const std::string& line : lines) {
        std::string score = trailingScore(line);
        if (!score.empty())
            scoreLines.push_back(score);
    }
    EXPECT_THAT(scoreLines,
                ElementsAre("0(0)", "1(0)", "2(0)", "3(0)", "4(0)", "5(0)", "6(0)", "7(0)"));
    EXPECT_THAT(announcedDepths(output), ElementsAreArray(std::vector<int>(8, Chess::TUNING_DEPTH)));

    // All scores are equal, so any member may come first after the sort.
    std::string saved = bestWeightFile();
    EXPECT_EQ(linesOf(saved).size(), static_cast<size_t>(WEIGHT_LINES));
    EXPECT_THAT(saved, AnyOfArray(members));
}

TEST_F(Procedure, SelfPlayBreedsFromTheFirstQuarterInTheOrderOfItsDraws)
{
    DebugLevel level(0);
    const unsigned seed = 21;
    const int n = 8;

    // The draws that follow creating the population: per offspring two
    // parent indexes below n / 4, then the crossover's own draws.
    srand(seed);
    for (int i = 0; i < n; ++i)
        freshMember(50);
    std::vector<std::string> expected = {"Generation 0"};
    for (int i = 0; i < n; ++i)
        expected.push_back(std::to_string(i) + "(0)");
    NormalEval parent;
    for (int j = 0; j < n; ++j) {
        int a = rand() % (n / 4);
        int b = rand() % (n / 4);
        expected.push_back(std::to_string(a) + "(0) - " + std::to_string(b) + "(0)");
        delete parent.crossover(&parent);
    }
    expected.push_back("Generation 1");
    for (int i = 0; i < n; ++i)
        expected.push_back(std::to_string(i) + "(0)");

    srand(seed);
    std::string output = captureOutput([] { Chess::evolveSelfPlay(8, 2); });
    EXPECT_THAT(procedureLines(output), ElementsAreArray(expected));
    EXPECT_EQ(linesOf(bestWeightFile()).size(), static_cast<size_t>(WEIGHT_LINES));
}

// Each offspring is crossed from two parents of the first half and mutated
// at once, before the next one is drawn.
TEST_F(Procedure, WithOffspringProbesTwentyOffspringPerMemberAndKeepsOne)
{
    DebugLevel level(0);
    const unsigned seed = 13;
    const int n = 2;
    const int count = 20 * n;

    srand(seed);
    std::vector<std::unique_ptr<NormalEval>> population;
    for (int i = 0; i < n; ++i)
        population.push_back(freshMember(50));
    std::vector<std::string> offspring;
    for (int j = 0; j < count; ++j) {
        int a = rand() % (n / 2);
        int b = rand() % (n / 2);
        std::unique_ptr<Evaluator> child(population[a]->crossover(population[b].get()));
        child->mutate(2);
        offspring.push_back(weightFileOf(*child));
    }

    srand(seed);
    std::string output = captureOutput([] { Chess::evolveWithOffspring(n, 2); });

    std::vector<std::string> expected = {"Generation 0"};
    for (int k = 0; k < count; ++k)
        expected.push_back(std::to_string(k) + "(0)");
    expected.push_back("Generation 1");
    EXPECT_THAT(procedureLines(output), ElementsAreArray(expected));
    // All scores are equal: any offspring may come first after the sort.
    EXPECT_THAT(bestWeightFile(), AnyOfArray(offspring));
}

// One pairing as the tournament writes it: "a(s) - b(s): ", the game's own
// output, and on a line of its own the result word.
struct Pairing {
    int white;
    int whiteScore;
    int black;
    int blackScore;
    std::string result;
};

// The generations of a tournament's output, each a list of its pairings.
std::vector<std::vector<Pairing>> tournamentGenerations(const std::string& output)
{
    std::vector<std::vector<Pairing>> generations;
    for (const std::string& line : linesOf(output)) {
        Pairing p;
        int headLength = 0;
        if (line.rfind("Generation ", 0) == 0) {
            generations.emplace_back();
        } else if (sscanf(line.c_str(), "%d(%d) - %d(%d): %n", &p.white, &p.whiteScore, &p.black,
                          &p.blackScore, &headLength) == 4 &&
                   headLength > 0) {
            generations.back().push_back(p);
        } else if (std::count(std::begin(RESULT_WORDS), std::end(RESULT_WORDS), line) > 0) {
            generations.back().back().result = line;
        }
    }
    return generations;
}

// The only member with the highest score.
int uniqueBest(const std::vector<int>& scores)
{
    int best = std::max_element(scores.begin(), scores.end()) - scores.begin();
    EXPECT_EQ(std::count(scores.begin(), scores.end(), scores[best]), 1)
        << "the seed must give one best member";
    return best;
}

// A tournament of four over two generations, followed draw by draw: the
// pairings and the scores they show, the games' results, the best member as
// the only parent of the next generation, and the best of the last one in the
// weight file. Seed 7 gives a win for White, a draw, a pairing of a member
// with itself and a win for Black, all in short games.
TEST_F(Procedure, TournamentScoresItsPairingsAndSavesTheBest)
{
    DebugLevel level(1);
    const unsigned seed = 7;
    const int n = 4;
    const int games = 2;

    srand(seed);
    std::string output = captureOutput([] { Chess::evolveTournament(n, games, 2, LOW_DEPTH); });
    std::vector<std::vector<Pairing>> played = tournamentGenerations(output);
    ASSERT_EQ(played.size(), 2u);
    EXPECT_THAT(announcedDepths(output), testing::Each(LOW_DEPTH));

    srand(seed);
    std::vector<std::unique_ptr<NormalEval>> population;
    for (int i = 0; i < n; ++i)
        population.push_back(freshMember(100));
    std::vector<std::string> results;
    int best = 0;
    for (int g = 0; g < 2; ++g) {
        SCOPED_TRACE("generation " + std::to_string(g));
        std::vector<int> scores(n, 0);
        size_t next = 0;
        for (int pairing = 0; pairing < games; ++pairing) {
            int a = rand() % n;
            int b = rand() % n;
            if (a == b)
                continue;
            ASSERT_LT(next, played[g].size());
            const Pairing& p = played[g][next++];
            EXPECT_EQ(p.white, a);
            EXPECT_EQ(p.black, b);
            EXPECT_EQ(p.whiteScore, scores[a]);
            EXPECT_EQ(p.blackScore, scores[b]);
            int points = p.result == "Weiß" ? 1 : p.result == "Schwarz" ? -1 : 0;
            scores[a] += points;
            scores[b] -= points;
            results.push_back(p.result);
        }
        EXPECT_EQ(next, played[g].size());
        best = uniqueBest(scores);
        if (g == 1)
            break;
        // Parents come from the first quarter of the sorted population: the
        // best member alone.
        std::vector<std::unique_ptr<NormalEval>> offspring;
        for (int j = 0; j < n; ++j) {
            EXPECT_EQ(rand() % (n / 4), 0);
            EXPECT_EQ(rand() % (n / 4), 0);
            offspring.emplace_back(
                static_cast<NormalEval*>(population[best]->crossover(population[best].get())));
        }
        population.swap(offspring);
        for (auto& member : population)
            member->mutate(5);
    }
    EXPECT_THAT(results, ElementsAre("Weiß", "Remis", "Schwarz"));
    EXPECT_EQ(bestWeightFile(), weightFileOf(*population[best]));
}

TEST_F(Procedure, TournamentWritesNoPairingsWithoutDebugOutput)
{
    DebugLevel level(0);
    srand(7);
    std::string output = captureOutput([] { Chess::evolveTournament(4, 2, 2, LOW_DEPTH); });

    std::vector<std::string> lines = linesOf(output);
    EXPECT_THAT(lines, testing::Contains("Generation 1"));
    EXPECT_THAT(lines, testing::Each(Not(AnyOfArray(RESULT_WORDS))));
    EXPECT_THAT(output, Not(testing::HasSubstr(") - ")));
    EXPECT_EQ(linesOf(bestWeightFile()).size(), static_cast<size_t>(WEIGHT_LINES));
}

// Breeding draws parents from the first half or quarter, which a population
// too small leaves empty.
TEST(TuningDeathTest, BreedingFromAnEmptyRangeOfParentsFails)
{
    DebugLevel quiet(0);
    EXPECT_DEATH(Chess::evolveSelfPlay(3, 2), "m > 0");
    EXPECT_DEATH(Chess::evolveWithOffspring(1, 2), "m > 0");
    EXPECT_DEATH(Chess::evolveTournament(0, 1, 1), "n > 0");
}

} // namespace
