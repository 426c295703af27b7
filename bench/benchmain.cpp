// Entry of every benchmark program: wxWidgets' base library is initialised
// and the process-wide position pool exists, as in the program.
#include <benchmark/benchmark.h>
#include <wx/init.h>

#include "memmanager.h"

int main(int argc, char** argv)
{
    wxInitializer initializer;
    MemManager pool(1000);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
