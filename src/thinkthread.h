#ifndef ZUGWERK_THINKTHREAD_H
#define ZUGWERK_THINKTHREAD_H

#include <wx/thread.h>

namespace Chess {

class AIPlayer;

// The worker of one computer turn: a detached thread that runs the player's
// search and deletes itself when done, clearing the player's pointer to it.
class ThinkThread : public wxThread {
public:
    // Not owned.
    AIPlayer* player;

    explicit ThinkThread(AIPlayer* player);
    ~ThinkThread() override;

protected:
    ExitCode Entry() override;
};

} // namespace Chess

#endif
