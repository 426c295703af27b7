/*
 * Runs one game: each player's turn is started and polled, each move is played on the position and
 * on both players, and then the end of the game is decided. step fetches the move of the side to
 * move and returns false while that player has none. Otherwise it plays the move through makeMove
 * and starts the next turn only while the game runs. makeMove holds the pool lock while the mate
 * and stalemate tests generate positions.
 */
#include "Game.h"

#include <iostream>

#include "aiplayer.h"
#include "memmanager.h"

namespace Chess {

Game::Game()
    : blackplayer(NULL), whiteplayer(NULL), movecount(0), gamestate(gsPlaying), maxdepth(15),
      currentfield(new Field())
{
}

Game::~Game()
{
    delete currentfield;
    delete blackplayer;
    delete whiteplayer;
}

void Game::setBlackPlayer(Player* p)
{
    blackplayer = p;
    applyMaxDepth();
}

void Game::setWhitePlayer(Player* p)
{
    whiteplayer = p;
    applyMaxDepth();
}

void Game::setMaxDepth(int depth)
{
    maxdepth = depth;
    applyMaxDepth();
}

// The depth reaches only computer players; human players and players not yet set fail the cast and
// are skipped.
void Game::applyMaxDepth()
{
    Player* players[2] = {whiteplayer, blackplayer};
    for (Player* player : players) {
        AIPlayer* computer = dynamic_cast<AIPlayer*>(player);
        if (computer != NULL)
            computer->maxdepth = maxdepth;
    }
}

Player* Game::playerToMove()
{
    return currentfield->getCurrentColor() == BLACK ? blackplayer : whiteplayer;
}

int Game::startNextPlayer()
{
    ZW_ASSERT(gamestate == gsPlaying);
    return playerToMove()->startTurn();
}

bool Game::step()
{
    Draw* move = playerToMove()->getDraw();
    // No move yet, as with a human who has not moved; the caller polls again later.
    if (move == NULL)
        return false;
    if (debuglevel > 1) {
        move->print();
    } else if (debuglevel == 1) {
        std::cout << "." << std::flush;
    }
    makeMove(move);
    // A finished game starts no turn, since startNextPlayer requires a running game.
    if (gamestate == gsPlaying)
        startNextPlayer();
    return true;
}

bool Game::decideMate()
{
    if (!currentfield->isMate())
        return false;
    if (currentfield->getCurrentColor() == BLACK) {
        gamestate = gsWhiteWon;
        std::cout << "Weiß hat gewonnen!" << std::endl;
    } else {
        gamestate = gsBlackWon;
        std::cout << "Schwarz hat gewonnen!" << std::endl;
    }
    return true;
}

void Game::makeMove(Draw* d)
{
    if (gamestate != gsPlaying)
        return;
    currentfield->doDraw(d);
    blackplayer->doDraw(d);
    whiteplayer->doDraw(d);
    ++movecount;

    // The tests generate positions in the pool.
    memmanager->lock();
    if (debuglevel > 2)
        currentfield->print(0);

    // The side now to move: checkmated, or else stalemated.
    if (!decideMate() && currentfield->isStalemate()) {
        gamestate = gsDrawn;
        std::cout << "Remis, da kein Zug mehr möglich ist" << std::endl;
    }

    // The side that has just moved, with the turn handed back to it for the
    // test: a mover that left its own king mated loses, whatever was found
    // above.
    int tomove = currentfield->CurrentColor;
    currentfield->CurrentColor = otherColor(tomove);
    decideMate();
    currentfield->CurrentColor = tomove;

    // With MOVE_LIMIT at 9999, the 10000th move draws the game, and this draw overrides any win
    // found above.
    if (movecount > MOVE_LIMIT)
        gamestate = gsDrawn;
    memmanager->unlock();
}

void Game::newGame()
{
    currentfield->reset();
    gamestate = gsPlaying;
    movecount = 0;
    blackplayer->newGame();
    whiteplayer->newGame();
}

} // namespace Chess
