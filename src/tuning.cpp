#include "tuning.h"

#include <cstdlib>
#include <iostream>
#include <utility>

#include "Game.h"
#include "aiplayer.h"
#include "normaleval.h"
#include "zwassert.h"

namespace Chess {

namespace {

// Ranges of mutate: a fresh population, and new members of each generation.
const int FRESH_RANGE = 50;
const int FRESH_TOURNAMENT_RANGE = 100;
const int OFFSPRING_RANGE = 2;
const int TOURNAMENT_OFFSPRING_RANGE = 5;
// evolveWithOffspring breeds this many offspring per member.
const int OFFSPRING_PER_MEMBER = 20;

// An index below m, drawn from the C runtime's rand (which always draws, also
// for m = 1). Drawing from an empty range would divide by zero.
int randomIndex(int m)
{
    ZW_ASSERT(m > 0);
    return rand() % m;
}

// A computer player for `side` with e, seated in the game, which owns it.
AIPlayer* seat(Game& game, Evaluator* e, int side)
{
    AIPlayer* player = new AIPlayer(e, side);
    if (side == WHITE)
        game.setWhitePlayer(player);
    else
        game.setBlackPlayer(player);
    return player;
}

// Takes the evaluator back from a player, so that deleting the player leaves
// it alive. Any worker of the player has ended first: the search reads its
// evaluator until then.
void takeBackEvaluator(AIPlayer* player)
{
    player->stopThinking();
    player->evaluator = NULL;
}

const char* resultWord(int state)
{
    if (state == gsWhiteWon)
        return "Weiß";
    if (state == gsBlackWon)
        return "Schwarz";
    return "Remis";
}

int scoreAt(const void* element)
{
    return (*static_cast<Evaluator* const*>(element))->score;
}

void writeGenerationLine(int g)
{
    std::cout << "Generation " << g << std::endl;
}

// "7(0)": a member's index and its score.
void writeMember(Evaluator** population, int index)
{
    std::cout << index << "(" << population[index]->score << ")";
}

// "3(0) - 1(0)", without a line end.
void writePairing(Evaluator** population, int a, int b)
{
    writeMember(population, a);
    std::cout << " - ";
    writeMember(population, b);
}

// n weighted evaluators with the default weights, each mutated once.
Evaluator** newPopulation(int n, int range)
{
    ZW_ASSERT(n > 0);
    Evaluator** population = new Evaluator*[n];
    for (int i = 0; i < n; ++i) {
        population[i] = new NormalEval();
        population[i]->mutate(range);
    }
    return population;
}

// Every member's score from a probe, each written as a line.
void probeAll(Evaluator** members, int count)
{
    for (int i = 0; i < count; ++i) {
        members[i]->score = probeEvaluator(members[i]);
        writeMember(members, i);
        std::cout << std::endl;
    }
}

void sortByScore(Evaluator** members, int count, int (*compare)(const void*, const void*))
{
    std::qsort(members, count, sizeof(Evaluator*), compare);
}

// A crossover of two members drawn from the first `parents` of the
// population, a then b; with `announce`, the pairing is written as a line
// "a(score) - b(score)".
Evaluator* crossParents(Evaluator** population, int parents, bool announce)
{
    int a = randomIndex(parents);
    int b = randomIndex(parents);
    if (announce) {
        writePairing(population, a, b);
        std::cout << std::endl;
    }
    return population[a]->crossover(population[b]);
}

// The next generation: n offspring of the first quarter of the population
// take its place; each old member is deleted, then its successor is mutated.
void breedFromFirstQuarter(Evaluator**& population, Evaluator**& offspring, int n, bool announce,
                           int range)
{
    for (int j = 0; j < n; ++j)
        offspring[j] = crossParents(population, n / 4, announce);
    std::swap(population, offspring);
    for (int i = 0; i < n; ++i) {
        delete offspring[i];
        population[i]->mutate(range);
    }
}

// The first member writes the weight file; then the population and both
// arrays are freed.
void saveBestAndFree(Evaluator** population, Evaluator** offspring, int n)
{
    population[0]->save(BEST_WEIGHTS_FILE);
    for (int i = 0; i < n; ++i)
        delete population[i];
    delete[] population;
    delete[] offspring;
}

// One tournament pairing: a plays White against b; the winner gains a
// point, the loser gives one up.
void playPairing(Evaluator** population, int a, int b, int maxdepth)
{
    if (debuglevel > 0) {
        writePairing(population, a, b);
        std::cout << ": " << std::flush;
    }
    int result = playGame(population[a], population[b], maxdepth);
    if (result == gsWhiteWon) {
        population[a]->score += 1;
        population[b]->score -= 1;
    } else if (result == gsBlackWon) {
        population[a]->score -= 1;
        population[b]->score += 1;
    }
}

} // namespace

int probeEvaluator(Evaluator* e)
{
    Game game;
    AIPlayer* white = seat(game, e, WHITE);
    AIPlayer* black = seat(game, e, BLACK);
    int result = game.startNextPlayer();
    takeBackEvaluator(white);
    takeBackEvaluator(black);
    return result;
}

int playGame(Evaluator* white, Evaluator* black, int maxdepth)
{
    Game game;
    game.setMaxDepth(maxdepth);
    AIPlayer* whitePlayer = seat(game, white, WHITE);
    AIPlayer* blackPlayer = seat(game, black, BLACK);
    game.startNextPlayer();
    while (game.getGameState() == gsPlaying)
        game.step();
    int state = game.getGameState();
    // The last worker may still be writing its statistics after handing over
    // its move; waiting for it first keeps the result word at the end.
    takeBackEvaluator(whitePlayer);
    takeBackEvaluator(blackPlayer);
    if (debuglevel > 0)
        std::cout << resultWord(state) << std::endl;
    return state;
}

int compareScoreDescending(const void* a, const void* b)
{
    return scoreAt(b) - scoreAt(a);
}

int compareScoreAscending(const void* a, const void* b)
{
    return scoreAt(a) - scoreAt(b);
}

void evolveWithOffspring(int n, int generations)
{
    Evaluator** population = newPopulation(n, FRESH_RANGE);
    const int count = OFFSPRING_PER_MEMBER * n;
    Evaluator** offspring = new Evaluator*[count];
    for (int g = 0; g < generations; ++g) {
        writeGenerationLine(g);
        // The last generation only announces itself: the best of the
        // previous one is saved.
        if (g == generations - 1)
            break;
        for (int j = 0; j < count; ++j) {
            offspring[j] = crossParents(population, n / 2, false);
            offspring[j]->mutate(OFFSPRING_RANGE);
        }
        probeAll(offspring, count);
        sortByScore(offspring, count, compareScoreAscending);
        for (int i = 0; i < n; ++i) {
            delete population[i];
            population[i] = offspring[i];
        }
        for (int i = n; i < count; ++i)
            delete offspring[i];
    }
    saveBestAndFree(population, offspring, n);
}

void evolveSelfPlay(int n, int generations)
{
    Evaluator** population = newPopulation(n, FRESH_RANGE);
    Evaluator** offspring = new Evaluator*[n];
    for (int g = 0; g < generations; ++g) {
        writeGenerationLine(g);
        probeAll(population, n);
        sortByScore(population, n, compareScoreAscending);
        if (g == generations - 1)
            break;
        breedFromFirstQuarter(population, offspring, n, true, OFFSPRING_RANGE);
    }
    saveBestAndFree(population, offspring, n);
}

void evolveTournament(int n, int games, int generations, int maxdepth)
{
    Evaluator** population = newPopulation(n, FRESH_TOURNAMENT_RANGE);
    Evaluator** offspring = new Evaluator*[n];
    for (int g = 0; g < generations; ++g) {
        writeGenerationLine(g);
        for (int i = 0; i < n; ++i)
            population[i]->score = 0;
        for (int pairing = 0; pairing < games; ++pairing) {
            int a = randomIndex(n);
            int b = randomIndex(n);
            // A member drawn against itself plays no game; the pairing
            // still counts.
            if (a != b)
                playPairing(population, a, b, maxdepth);
        }
        sortByScore(population, n, compareScoreDescending);
        if (g == generations - 1)
            break;
        breedFromFirstQuarter(population, offspring, n, false, TOURNAMENT_OFFSPRING_RANGE);
    }
    saveBestAndFree(population, offspring, n);
}

} // namespace Chess
