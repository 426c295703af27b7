// Entry of every test suite: wxWidgets' base library is initialised (threads
// and mutexes need it) and the process-wide position pool exists, as in the
// program.
#include <gtest/gtest.h>
#include <wx/init.h>

#include "memmanager.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    wxInitializer initializer;
    if (!initializer.IsOk()) {
        fprintf(stderr, "wxWidgets could not be initialised\n");
        return 1;
    }
    new MemManager(1000);
    return RUN_ALL_TESTS();
}
