#include "memmanager.h"

#include <iostream>

MemManager* memmanager = nullptr;

MemManager::MemManager(int amount)
    : amount(amount), current(0), locked(false), mutex(wxMUTEX_DEFAULT)
{
    fields = new Chess::Field[amount];
    draws = new Chess::Draw[amount];
    values = new Chess::Field*[amount];
    memmanager = this;
    std::cout << "Memorymanager mit " << amount << " Einträgen erzeugt. " << std::endl;
}

MemManager::~MemManager()
{
    delete[] values;
    delete[] draws;
    delete[] fields;
}

void MemManager::lock()
{
    ZW_ASSERT(locked == false);
    mutex.Lock();
    locked = true;
}

void MemManager::unlock()
{
    ZW_ASSERT(locked == true);
    // Cleared before the mutex is released, so that the next party, which
    // may take the mutex at once, never finds the flag still set.
    locked = false;
    mutex.Unlock();
}
