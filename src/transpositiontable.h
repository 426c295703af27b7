#ifndef ZUGWERK_TRANSPOSITIONTABLE_H
#define ZUGWERK_TRANSPOSITIONTABLE_H

#include "Draw.h"
#include "Field.h"

// What a stored value is, from White's point of view.
const int UPPER_BOUND = 0; // the position's value is at most the stored one
const int EXACT_VALUE = 1;
const int LOWER_BOUND = 2; // the position's value is at least the stored one

// Search results by position for one computer player. The capacity is fixed
// when the table is built: all entries are linked into one ring, and a new
// position takes the entry that was taken longest ago. Lookup goes through
// bucket chains indexed by the hash, but a match needs the whole position
// (side to move, hash, square and kind of every figure id), so hash
// collisions never yield a wrong entry.
class TranspositionTable {
public:
    class Entry {
    public:
        Chess::Draw draw;
        int color;
        int hashcode;
        Chess::Position figures[32];
        int MoveType[32];
        int value;
        int depth;
        int type;
        Entry* nextHashValue;
        // The link that points at this entry (bucket head or predecessor's
        // nextHashValue); null while the entry is in no bucket.
        Entry** prevHashValue;
        Entry* nextRingValue;
        Entry* prevRingValue;

        Entry();
        ~Entry();
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

        // Whether the entry holds exactly the position f.
        bool equals(Chess::Field* f);
    };

    // The entry the next new position takes.
    Entry* insertelement;
    Entry** hashtable;
    int hashsize;
    int entrycount;

    TranspositionTable();
    ~TranspositionTable();
    TranspositionTable(const TranspositionTable&) = delete;
    TranspositionTable& operator=(const TranspositionTable&) = delete;

    void init(int hashsize, int entrycount);
    void clear();
    Entry* takeEntry();
    void insertHash(Entry* entry);
    void store(Chess::Field* f, Chess::Draw* d, int depth, int value, int type);
    Entry* find(Chess::Field* f);
    void hit(Entry* e);

private:
    // All entries, built in one block in ring order.
    Entry* entries;
};

#endif
