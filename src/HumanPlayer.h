#ifndef ZUGWERK_HUMANPLAYER_H
#define ZUGWERK_HUMANPLAYER_H

#include "Draw.h"
#include "Player.h"

class MainFrame;

namespace Chess {

// The person at the window. Its turn makes the window wait for a move; the
// window writes the accepted move into `draw` and marks it ready, and the
// game fetches it once through getDraw.
class HumanPlayer : public Player {
public:
    // `draw` holds an accepted move that the game has not fetched yet.
    bool ready;
    // The window that collects the moves; not owned.
    MainFrame* frame;
    // The accepted move; the window's move commands write it directly.
    Draw draw;

    HumanPlayer(MainFrame* frame, int side);
    ~HumanPlayer() override;

    int startTurn() override;
    Draw* getDraw() override;
    void doDraw(Draw* d) override;
    void newGame() override;

    void setReady();
};

} // namespace Chess

#endif
