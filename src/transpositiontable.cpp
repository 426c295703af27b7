#include "transpositiontable.h"

#include <cstddef>
#include <cstring>

TranspositionTable::Entry::Entry()
    : nextHashValue(NULL), prevHashValue(NULL), nextRingValue(NULL), prevRingValue(NULL)
{
}

TranspositionTable::Entry::~Entry() {}

bool TranspositionTable::Entry::equals(Chess::Field* f)
{
    // Side to move and hash first: they reject most entries of a bucket.
    if (color != f->CurrentColor || hashcode != f->hashcode)
        return false;
    // Then every figure's square and kind. The hash leaves White's figures
    // out, so entries with an equal hash are common; comparing the arrays as
    // blocks is much faster than figure by figure, with the same answer.
    static_assert(sizeof(figures) == 32 * 2 * sizeof(int), "squares are compared as plain memory");
    return std::memcmp(figures, f->figures, sizeof(figures)) == 0 &&
           std::memcmp(MoveType, f->MoveType, sizeof(MoveType)) == 0;
}

TranspositionTable::TranspositionTable()
    : insertelement(NULL), hashtable(NULL), hashsize(0), entrycount(0), entries(NULL)
{
    init(20000, 40000);
}

TranspositionTable::~TranspositionTable()
{
    clear();
}

void TranspositionTable::init(int hashsize, int entrycount)
{
    this->hashsize = hashsize;
    this->entrycount = entrycount;

    hashtable = new Entry*[hashsize];
    for (int i = 0; i < hashsize; ++i)
        hashtable[i] = NULL;

    // One block, linked into a ring in creation order: entries are handed out
    // in that order, and after the last the first comes again.
    entries = new Entry[entrycount];
    insertelement = &entries[0];
    for (int i = 1; i < entrycount; ++i) {
        entries[i].prevRingValue = &entries[i - 1];
        entries[i - 1].nextRingValue = &entries[i];
    }
    Entry* last = &entries[entrycount - 1];
    last->nextRingValue = insertelement;
    insertelement->prevRingValue = last;

    Entry* current = insertelement;
    for (int i = 0; i < entrycount; ++i) {
        ZW_ASSERT(current->nextRingValue->prevRingValue == current);
        ZW_ASSERT(current->prevRingValue->nextRingValue == current);
        current = current->nextRingValue;
    }
    ZW_ASSERT(current == insertelement);
    for (int i = 0; i < entrycount; ++i) {
        ZW_ASSERT(current->nextRingValue->prevRingValue == current);
        ZW_ASSERT(current->prevRingValue->nextRingValue == current);
        current = current->prevRingValue;
    }
    ZW_ASSERT(current == insertelement);
}

void TranspositionTable::clear()
{
    delete[] hashtable;
    hashtable = NULL;

    int count = 0;
    if (insertelement != NULL) {
        Entry* last = insertelement->prevRingValue;
        Entry* current = insertelement;
        for (;;) {
            ++count;
            if (current == last)
                break;
            current = current->nextRingValue;
        }
    }
    ZW_ASSERT(count == entrycount);
    delete[] entries;
    entries = NULL;
    insertelement = NULL;
}

TranspositionTable::Entry* TranspositionTable::takeEntry()
{
    ZW_ASSERT(insertelement != NULL);
    if (insertelement->prevHashValue != NULL) {
        // Unlink it from its bucket: its old position can no longer be found.
        ZW_ASSERT(*insertelement->prevHashValue == insertelement);
        if (insertelement->nextHashValue != NULL)
            insertelement->nextHashValue->prevHashValue = insertelement->prevHashValue;
        *insertelement->prevHashValue = insertelement->nextHashValue;
        insertelement->nextHashValue = NULL;
        insertelement->prevHashValue = NULL;
    }
    Entry* result = insertelement;
    insertelement = insertelement->nextRingValue;
    ZW_ASSERT(insertelement != NULL);
    return result;
}

void TranspositionTable::insertHash(Entry* entry)
{
    ZW_ASSERT(entry->nextHashValue == NULL);
    ZW_ASSERT(entry->prevHashValue == NULL);
    ZW_ASSERT(entry->hashcode >= 0);
    Entry** link = &hashtable[entry->hashcode % hashsize];
    while (*link != NULL)
        link = &(*link)->nextHashValue;
    *link = entry;
    entry->prevHashValue = link;
    ZW_ASSERT(entry->nextHashValue == NULL);
}

void TranspositionTable::store(Chess::Field* f, Chess::Draw* d, int depth, int value, int type)
{
    Entry* entry = find(f);
    // A deeper result is worth more than this one: keep it.
    if (entry != NULL && entry->depth > depth)
        return;
    bool isNew = entry == NULL;
    if (isNew)
        entry = takeEntry();

    entry->color = f->CurrentColor;
    for (int id = 0; id < 32; ++id) {
        entry->figures[id] = f->figures[id];
        entry->MoveType[id] = f->MoveType[id];
    }
    entry->draw = *d;
    entry->hashcode = f->hashcode;
    entry->value = value;
    entry->depth = depth;
    entry->type = type;

    if (isNew)
        insertHash(entry);
}

TranspositionTable::Entry* TranspositionTable::find(Chess::Field* f)
{
    for (Entry* e = hashtable[f->hashcode % hashsize]; e != NULL; e = e->nextHashValue) {
        if (e->equals(f)) {
            hit(e);
            return e;
        }
    }
    return NULL;
}

void TranspositionTable::hit(Entry*) {}
