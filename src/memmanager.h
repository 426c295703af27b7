#ifndef ZUGWERK_MEMMANAGER_H
#define ZUGWERK_MEMMANAGER_H

#include <atomic>

#include <wx/thread.h>

#include "Draw.h"
#include "Field.h"
#include "zwassert.h"

// The process-wide pool of scratch positions. Each entry is a position, a
// move and a slot for one position pointer; entries are taken and given back
// in stack order. The lock keeps one party at a time on the pool and is not
// reentrant: a second request fails its assertion instead of waiting.
class MemManager {
public:
    explicit MemManager(int amount);
    ~MemManager();
    MemManager(const MemManager&) = delete;
    MemManager& operator=(const MemManager&) = delete;

    void alloc(Chess::Field** f, Chess::Draw** d)
    {
        ZW_ASSERT(current < amount);
        ZW_ASSERT(current >= 0);
        *f = &fields[current];
        *d = &draws[current];
        ++current;
    }
    void allocCopy(Chess::Field* src, Chess::Field** f, Chess::Draw** d)
    {
        alloc(f, d);
        **f = *src;
    }
    void free()
    {
        --current;
        ZW_ASSERT(current >= 0);
    }
    int getCurrent() { return current; }
    void setCurrent(int mark) { current = mark; }

    Chess::Field* getFieldAt(int i)
    {
        checkIndex(i);
        return &fields[i];
    }
    Chess::Draw* getDrawAt(int i)
    {
        checkIndex(i);
        return &draws[i];
    }
    Chess::Field** getValueAt(int i)
    {
        checkIndex(i);
        return &values[i];
    }
    void getEntryAt(int i, Chess::Field** f, Chess::Draw** d)
    {
        checkIndex(i);
        *f = &fields[i];
        *d = &draws[i];
    }
    int getAmount() { return amount; }

    void lock();
    void unlock();

private:
    void checkIndex(int i)
    {
        ZW_ASSERT(i < current);
        ZW_ASSERT(i >= 0);
    }

    int amount;
    int current;
    Chess::Field* fields;
    Chess::Draw* draws;
    Chess::Field** values;
    // Atomic so that the worker and the GUI thread never race on it.
    std::atomic<bool> locked;
    wxMutex mutex;
};

// The one pool of the process; null until it is built.
extern MemManager* memmanager;

#endif
