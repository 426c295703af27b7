#ifndef ZUGWERK_PLAYER_H
#define ZUGWERK_PLAYER_H

#include "Draw.h"

namespace Chess {

// A player of one colour. The game starts its turn, polls it for its move and
// tells it every move that was played; it never waits for a player.
class Player {
public:
    // The colour played; set by the subclass constructors.
    int side;

    Player() {}
    virtual ~Player();

    // Starts producing a move and returns at once.
    virtual int startTurn();
    // Null while there is no move; otherwise the player's move, handed over
    // once: later calls answer null until the next turn has produced a move.
    virtual Draw* getDraw();
    // Told of every move played, the player's own included.
    virtual void doDraw(Draw* d);
    virtual void newGame();
};

} // namespace Chess

#endif
