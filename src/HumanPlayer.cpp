/*
 * Hands a move chosen in the window to the game: each turn clears the ready flag and registers
 * this player with the window, and getDraw returns the move once.
 */
#include "HumanPlayer.h"

#include "MainFrame.h"

namespace Chess {

HumanPlayer::HumanPlayer(MainFrame* frame, int side) : ready(false), frame(frame)
{
    this->side = side;
}

HumanPlayer::~HumanPlayer() {}

int HumanPlayer::startTurn()
{
    ready = false;
    frame->setCurrentPlayer(this);
    return 0;
}

Draw* HumanPlayer::getDraw()
{
    if (!ready)
        return nullptr;
    ready = false;
    return &draw;
}

void HumanPlayer::doDraw(Draw*) {}

void HumanPlayer::newGame() {}

void HumanPlayer::setReady() { ready = true; }

} // namespace Chess
