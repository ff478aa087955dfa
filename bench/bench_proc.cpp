// The scheduler's cost: one pass over 200 processes that each wait one frame, reported per
// process switch (a resume and the suspend that ends the turn).
#include <benchmark/benchmark.h>

#include "process/proc.h"

static ProcTask BenchBody()
{
    Process* self = PROC_Self;
    for (;;)
    {
        self->params[0].i++;
        co_await PROC_Wait(1);
    }
}

static void BM_RunAll200(benchmark::State& state)
{
    const int count = 200;
    PROC_InitLists();
    for (int i = 0; i < count; i++)
        PROC_Create(BenchBody);
    PROC_RunAll(); // every body starts and makes its frame
    for (auto _ : state)
        PROC_RunAll();
    state.SetItemsProcessed(state.iterations() * count);
    // Seconds per switch (shown with an SI prefix: "25n" is 25 ns).
    state.counters["per_switch"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
    PROC_DestroyAll();
}
BENCHMARK(BM_RunAll200);
