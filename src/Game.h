#ifndef ZUGWERK_GAME_H
#define ZUGWERK_GAME_H

#include "Draw.h"
#include "Field.h"
#include "Player.h"

namespace Chess {

// One game between two players. The game starts the turn of the side to
// move, polls that player for its move, plays it on its position and on both
// players, tests for the end of the game and starts the next turn. It never
// waits for a player.
class Game {
public:
    // A game that has seen more counted moves than this is drawn.
    static const int MOVE_LIMIT = 9999;

    // Owned; null until set.
    Player* blackplayer;
    Player* whiteplayer;
    // Moves of both sides, counted one by one.
    int movecount;
    int gamestate;
    // The depth limit handed to the computer players.
    int maxdepth;
    // The game's position; owned.
    Field* currentfield;

    Game();
    virtual ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The setters take ownership and hand the depth limit on. Each colour
    // is set once per game; a player set earlier is not deleted.
    void setBlackPlayer(Player* p);
    void setWhitePlayer(Player* p);
    Player* getBlackPlayer() { return blackplayer; }
    Player* getWhitePlayer() { return whiteplayer; }

    void setMaxDepth(int depth);
    // Hands maxdepth to every computer player of the game.
    void applyMaxDepth();

    // Starts the turn of the player to move; only while the game runs.
    int startNextPlayer();
    // Plays the move of the player to move if it has one; true if it did.
    bool step();
    // Plays d and tests for the end of the game.
    void makeMove(Draw* d);

    int getGameState() { return gamestate; }
    bool isOver() { return gamestate != gsPlaying; }
    int getMoveCount() { return movecount; }
    // Back to the start position; starts no turn.
    void newGame();

private:
    Player* playerToMove();
    // Whether the side to move of the position is checkmated; if so, the
    // other side wins and its line is written.
    bool decideMate();
};

} // namespace Chess

#endif
