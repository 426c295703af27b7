// The position pool: stack discipline, copies into entries, and the lock.
#include <gtest/gtest.h>

#include "memmanager.h"
#include "testutil.h"

using namespace Chess;
using testutil::ScopedPool;

TEST(MemManager, NewPoolReportsItselfAndHoldsStartPositions)
{
    testing::internal::CaptureStdout();
    {
        // ScopedPool installs its pool as the global memmanager for its scope, as the next check
        // shows.
        ScopedPool scoped(1000);
        EXPECT_EQ(memmanager, &scoped.get());
        EXPECT_EQ(scoped.get().getCurrent(), 0);
        EXPECT_EQ(scoped.get().getAmount(), 1000);
        Field* f;
        Draw* d;
        // Every fresh entry holds the start position, with White to move and a normal draw.
        for (int i = 0; i < 1000; ++i) {
            scoped.get().alloc(&f, &d);
            ASSERT_EQ(f->hashcode, 72912);
            ASSERT_EQ(f->getCurrentColor(), WHITE);
            ASSERT_EQ(d->kind, NORMAL_DRAW);
        }
    }
    // The constructor's message is the only output; taking all 1000 entries writes nothing more.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Memorymanager mit 1000 Einträgen erzeugt. \n");
}

TEST(MemManager, EntriesAreTakenAndGivenBackInStackOrder)
{
    ScopedPool scoped(8);
    MemManager& pool = scoped.get();
    Field* f1;
    Field* f2;
    Draw* d1;
    Draw* d2;
    pool.alloc(&f1, &d1);
    pool.alloc(&f2, &d2);
    EXPECT_EQ(pool.getCurrent(), 2);
    EXPECT_EQ(pool.getFieldAt(0), f1);
    EXPECT_EQ(pool.getFieldAt(1), f2);
    EXPECT_EQ(pool.getDrawAt(1), d2);
    // The fields of consecutive entries are adjacent elements of one array.
    EXPECT_EQ(pool.getFieldAt(1), pool.getFieldAt(0) + 1); // one array
    Field* f;
    Draw* d;
    pool.getEntryAt(1, &f, &d);
    EXPECT_EQ(f, f2);
    EXPECT_EQ(d, d2);
    // free gives back only the top entry, while setCurrent below drops any number of entries at
    // once.
    pool.free();
    EXPECT_EQ(pool.getCurrent(), 1);
    pool.alloc(&f, &d);
    EXPECT_EQ(f, f2); // the same entry again, as its last user left it
    pool.setCurrent(0);
    EXPECT_EQ(pool.getCurrent(), 0);
}

TEST(MemManager, AllocCopyCopiesThePositionButNotReachMapMoveOrLastDraw)
{
    ScopedPool scoped(4);
    MemManager& pool = scoped.get();
    Field* entry;
    Draw* move;
    // The entry is marked and given back, so allocCopy reuses it and the checks show what it
    // leaves untouched.
    pool.alloc(&entry, &move);
    Draw marker;
    entry->lastdraw = &marker;
    move->set(1, 1, 2, 2);
    pool.free();

    Field source;
    testutil::play(source, "e2-e4");
    source.checkCodeField();
    Field* copy;
    Draw* copyMove;
    pool.allocCopy(&source, &copy, &copyMove);
    EXPECT_EQ(copy, entry);
    // The copy's reach map counts as invalid even though the source's was valid.
    EXPECT_FALSE(copy->validcodefield);
    EXPECT_EQ(copy->lastdraw, &marker);
    EXPECT_EQ(copyMove->from.x, 1);
    EXPECT_EQ(copy->getFigure(4, 4), 28);
    EXPECT_EQ(copy->getCurrentColor(), BLACK);
}

TEST(MemManager, ValueSlotsHoldPositionPointers)
{
    ScopedPool scoped(4);
    Field* f;
    Draw* d;
    scoped.get().alloc(&f, &d);
    *scoped.get().getValueAt(0) = f;
    EXPECT_EQ(*scoped.get().getValueAt(0), f);
}

TEST(MemManager, LockAndUnlock)
{
    ScopedPool scoped(2);
    scoped.get().lock();
    scoped.get().unlock();
    scoped.get().lock();
    scoped.get().unlock();
}

TEST(MemManagerDeathTest, BrokenStackDisciplineAborts)
{
    ScopedPool scoped(1);
    MemManager& pool = scoped.get();
    Field* f;
    Draw* d;
    // EXPECT_DEATH runs its statement in a child process, so only the alloc outside the death
    // tests raises this pool's height.
    EXPECT_DEATH(pool.free(), "current >= 0");
    EXPECT_DEATH(pool.getFieldAt(0), "i < current");
    EXPECT_DEATH(pool.getFieldAt(-1), "i >= 0");
    pool.alloc(&f, &d);
    EXPECT_DEATH(pool.alloc(&f, &d), "current < amount");
    EXPECT_DEATH(pool.getFieldAt(1), "i < current");
    EXPECT_DEATH(pool.getDrawAt(-1), "i >= 0");
    // getValueAt is also checked against current: with one entry in use, index 2 fails.
    EXPECT_DEATH(pool.getValueAt(2), "i < current");
}

TEST(MemManagerDeathTest, LockIsNotReentrant)
{
    ScopedPool scoped(1);
    // unlock without a lock fails, and a second lock fails on the second call.
    EXPECT_DEATH(scoped.get().unlock(), "locked == true");
    EXPECT_DEATH(
        {
            scoped.get().lock();
            scoped.get().lock();
        },
        "locked == false");
}
