#include "thinkthread.h"

#include "aiplayer.h"

namespace Chess {

// Stack size of the worker in bytes; the search's frames are small.
static const unsigned int THINK_STACK_SIZE = 100000;

ThinkThread::ThinkThread(AIPlayer* player) : wxThread(wxTHREAD_DETACHED), player(player)
{
    Create(THINK_STACK_SIZE);
}

ThinkThread::~ThinkThread()
{
    player->d = NULL;
}

wxThread::ExitCode ThinkThread::Entry()
{
    player->think();
    return 0;
}

} // namespace Chess
