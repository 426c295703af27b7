// The transposition table: keys are whole positions, a deeper result is
// kept, and a full table reuses its entries in the order they were created.
#include <gtest/gtest.h>

#include <memory>

#include "Field.h"
#include "testutil.h"
#include "transpositiontable.h"

using Chess::Draw;
using Chess::Field;
using Entry = TranspositionTable::Entry;

namespace {

// Each test gets a new table and the move e2-e4.
class TranspositionTableTest : public testing::Test {
protected:
    // On the heap: the table is large.
    std::unique_ptr<TranspositionTable> table{new TranspositionTable()};
    Draw move;

    // From (4,6) to (4,4): e2-e4, as StoresTheWholeEntry reads back.
    TranspositionTableTest() { move.set(4, 6, 4, 4); }

    // A key of its own for every n: the table reads the hash as given, so
    // it need not match the placement here.
    static void keyed(Field& f, int n) { f.hashcode = n; }
};

TEST_F(TranspositionTableTest, IsBuiltWithItsCapacity)
{
    // 20000 buckets and 40000 entries: there are twice as many entries as buckets.
    EXPECT_EQ(20000, table->hashsize);
    EXPECT_EQ(40000, table->entrycount);
    // At construction every bucket is empty.
    for (int i = 0; i < table->hashsize; ++i)
        ASSERT_EQ(nullptr, table->hashtable[i]);
}

TEST_F(TranspositionTableTest, FindsNothingWhenEmpty)
{
    Field f;
    // An empty table finds nothing for any key, the start position, one after a move, or hash 0.
    EXPECT_EQ(nullptr, table->find(&f));
    testutil::play(f, "e2-e4");
    EXPECT_EQ(nullptr, table->find(&f));
    f.hashcode = 0;
    EXPECT_EQ(nullptr, table->find(&f));
}

TEST_F(TranspositionTableTest, StoresTheWholeEntry)
{
    Field f;
    testutil::play(f, "e2-e4");
    // store keeps the side to move, hash, value, depth, bound type and move, plus each id's square
    // and kind.
    table->store(&f, &move, 3, -250, LOWER_BOUND);

    Entry* e = table->find(&f);
    ASSERT_NE(nullptr, e);
    // Black is to move after e2-e4, and the entry records it.
    EXPECT_EQ(BLACK, e->color);
    EXPECT_EQ(f.hashcode, e->hashcode);
    EXPECT_EQ(-250, e->value);
    EXPECT_EQ(3, e->depth);
    EXPECT_EQ(LOWER_BOUND, e->type);
    EXPECT_EQ("e2-e4", testutil::moveName(e->draw));
    // Id 28 stands on (4,4), which is e4.
    EXPECT_EQ(4, e->figures[28].x);
    EXPECT_EQ(4, e->figures[28].y);
    EXPECT_EQ(PAWN_MOVE, e->MoveType[28]);
}

struct UpdateCase {
    const char* what;
    int newDepth;
    bool replaced;
};

TEST_F(TranspositionTableTest, AResultOfGreaterDepthIsKept)
{
    // Depth 4 is stored first; an equal or greater depth replaces it, and a smaller one is
    // ignored.
    const UpdateCase cases[] = {
        {"shallower", 3, false},
        {"equal depth", 4, true},
        {"deeper", 5, true},
    };
    for (const UpdateCase& c : cases) {
        // A new table for each case, so no earlier case leaves entries behind.
        table.reset(new TranspositionTable());
        Field f;
        table->store(&f, &move, 4, 100, EXACT_VALUE);
        Entry* first = table->find(&f);

        Draw other;
        // From (6,7) to (5,5), named g1-f3.
        other.set(6, 7, 5, 5);
        table->store(&f, &other, c.newDepth, -7, UPPER_BOUND);

        Entry* e = table->find(&f);
        // The entry is changed in place or left as it was; no second entry appears.
        ASSERT_EQ(first, e) << c.what; // updated in place, never a second entry
        EXPECT_EQ(c.replaced ? c.newDepth : 4, e->depth) << c.what;
        EXPECT_EQ(c.replaced ? -7 : 100, e->value) << c.what;
        EXPECT_EQ(c.replaced ? UPPER_BOUND : EXACT_VALUE, e->type) << c.what;
        EXPECT_EQ(c.replaced ? "g1-f3" : "e2-e4", testutil::moveName(e->draw)) << c.what;
    }
}

TEST_F(TranspositionTableTest, AFullTableReusesTheEntryTakenLongestAgo)
{
    Field f;
    // 40000 different keys use up every entry; by the bucket comment below, key n lands in bucket
    // n % 20000.
    for (int n = 0; n < 40000; ++n) {
        keyed(f, n);
        table->store(&f, &move, 1, n, EXACT_VALUE);
        // Updating the first position in place does not move it in the ring.
        if (n == 30000) {
            keyed(f, 0);
            table->store(&f, &move, 2, -1, EXACT_VALUE);
        }
    }
    keyed(f, 0);
    Entry* oldest = table->find(&f);
    ASSERT_NE(nullptr, oldest);
    // Depth 2 shows the update was made to the same entry.
    EXPECT_EQ(2, oldest->depth);

    // Key 40000 shares bucket 0 with keys 0 and 20000; key 0 heads it.
    keyed(f, 40000);
    // The table is full, so storing takes the oldest entry in the ring, key 0's, and reuses it for
    // 40000.
    table->store(&f, &move, 1, 40000, EXACT_VALUE);
    EXPECT_EQ(oldest, table->find(&f));

    // Key 0 is gone; 20000 and 1 are still there.
    const std::pair<int, bool> found[] = {{0, false}, {20000, true}, {40000, true}, {1, true}};
    for (const auto& k : found) {
        keyed(f, k.first);
        EXPECT_EQ(k.second, table->find(&f) != nullptr) << "key " << k.first;
    }

    keyed(f, 40001);
    // The next store takes the next entry in the ring, key 1's, while key 2's stays.
    table->store(&f, &move, 1, 40001, EXACT_VALUE);
    keyed(f, 1);
    EXPECT_EQ(nullptr, table->find(&f));
    keyed(f, 2);
    EXPECT_NE(nullptr, table->find(&f));
}

TEST_F(TranspositionTableTest, EntriesAreTakenInCreationOrderRoundTheRing)
{
    // takeEntry walks a ring linked by nextRingValue; after all 40000 entries it comes back to the
    // first.
    Entry* first = table->takeEntry();
    Entry* previous = first;
    for (int i = 1; i < 40000; ++i) {
        Entry* e = table->takeEntry();
        ASSERT_EQ(previous->nextRingValue, e);
        previous = e;
    }
    EXPECT_EQ(first, table->takeEntry());
}

TEST_F(TranspositionTableTest, ReusingAnEntryInTheMiddleOfItsChainKeepsTheChain)
{
    // Chains are filled through insertHash in the order C, A, B, while the
    // ring hands A out again first.
    Field positions[3];
    Entry* taken[3];
    for (int i = 0; i < 3; ++i) {
        // Keys 7, 20007 and 40007 all fall into bucket 7.
        keyed(positions[i], 7 + 20000 * i); // all in bucket 7
        taken[i] = table->takeEntry();
        Entry* e = taken[i];
        // Copies only what find compares, so the entries can be found without store.
        e->color = positions[i].CurrentColor;
        e->hashcode = positions[i].hashcode;
        for (int id = 0; id < 32; ++id) {
            e->figures[id] = positions[i].figures[id];
            e->MoveType[id] = positions[i].MoveType[id];
        }
    }
    for (int i : {2, 0, 1})
        table->insertHash(taken[i]);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(taken[i], table->find(&positions[i]));

    // Takes the other 39997 entries, so the ring comes round to taken[0] again.
    for (int i = 3; i < 40000; ++i)
        table->takeEntry();
    // Taking an entry that is still in use unlinks it from its chain.
    ASSERT_EQ(taken[0], table->takeEntry());

    EXPECT_EQ(nullptr, table->find(&positions[0]));
    EXPECT_EQ(taken[2], table->find(&positions[2]));
    EXPECT_EQ(taken[1], table->find(&positions[1]));
    // After A is unlinked, the bucket holds C and then B.
    EXPECT_EQ(taken[2], table->hashtable[7]);
    EXPECT_EQ(taken[1], taken[2]->nextHashValue);
    // prevHashValue points to the link that points at the entry, either a bucket slot or a
    // previous entry's nextHashValue, so unlinking updates either one the same way.
    EXPECT_EQ(&taken[2]->nextHashValue, taken[1]->prevHashValue);
    EXPECT_EQ(nullptr, taken[1]->nextHashValue);
}

TEST_F(TranspositionTableTest, PositionsWithTheSameHashAreFoundSeparately)
{
    // White's figures add nothing to the hash.
    Field a, b;
    testutil::play(a, "e2-e4");
    testutil::play(b, "d2-d4");
    // Equal hashes, yet find compares the whole position and finds two separate entries.
    ASSERT_EQ(a.hashcode, b.hashcode);

    table->store(&a, &move, 1, 11, EXACT_VALUE);
    table->store(&b, &move, 1, 22, EXACT_VALUE);
    ASSERT_NE(nullptr, table->find(&a));
    ASSERT_NE(nullptr, table->find(&b));
    EXPECT_EQ(11, table->find(&a)->value);
    EXPECT_EQ(22, table->find(&b)->value);
}

TEST_F(TranspositionTableTest, CastlingRightsAreNoPartOfTheKey)
{
    Field a, b;
    // Castling flags differ, but find returns the same entry.
    b.blackshortcastling = false;
    b.whitelongcastling = false;
    table->store(&a, &move, 1, 5, EXACT_VALUE);
    ASSERT_NE(nullptr, table->find(&b));
    EXPECT_EQ(table->find(&a), table->find(&b));
}

TEST_F(TranspositionTableTest, TheSideToMoveIsPartOfTheKey)
{
    Field a, b;
    // The side to move differs, so the white-to-move entry does not match.
    b.CurrentColor = BLACK;
    table->store(&a, &move, 1, 5, EXACT_VALUE);
    EXPECT_EQ(nullptr, table->find(&b));
}

TEST_F(TranspositionTableTest, WhereEachIdStandsIsPartOfTheKey)
{
    // A captured figure's last square.
    Field a, b;
    testutil::setup(a, {{16, "e1"}, {0, "e8"}}, WHITE);
    testutil::setup(b, {{16, "e1"}, {0, "e8"}}, WHITE);
    // Id 17 is captured in both, but its stored square differs, so the keys differ.
    b.figures[17].set(3, 3);
    table->store(&a, &move, 1, 1, EXACT_VALUE);
    EXPECT_EQ(nullptr, table->find(&b));

    // The two white knights exchanged.
    Field c, d;
    testutil::setup(c, {{16, "e1"}, {0, "e8"}, {18, "c3"}, {19, "f3"}}, WHITE);
    // The same squares, but with ids 18 and 19 swapped, do not match.
    testutil::setup(d, {{16, "e1"}, {0, "e8"}, {18, "f3"}, {19, "c3"}}, WHITE);
    table->store(&c, &move, 1, 1, EXACT_VALUE);
    EXPECT_NE(nullptr, table->find(&c));
    EXPECT_EQ(nullptr, table->find(&d));

    // The same square with another kind: a promoted pawn.
    Field e, g;
    testutil::setup(e, {{16, "e1"}, {0, "e8"}, {24, "a7"}}, WHITE);
    // Pawn id 24 on the same square, now as a queen, does not match either.
    testutil::setup(g, {{16, "e1"}, {0, "e8"}, {24, "a7", QUEEN_MOVE}}, WHITE);
    table->store(&e, &move, 1, 1, EXACT_VALUE);
    EXPECT_EQ(nullptr, table->find(&g));
}

} // namespace
