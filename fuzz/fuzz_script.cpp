// Scripted input on any bytes, as the file VORTAMBLE_INPUT names: loaded, then every event
// delivered frame by frame into the message queue, which is emptied after each frame.
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "platform/wnd.h"
#include "platform/wnd_internal.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!fuzz::SetUp("script") || !SYS_Init())
        abort();
    return 0;
}

static void Drain()
{
    while (WND_PumpOne(false, nullptr))
    {
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!fuzz::WriteFile("input.txt", data, size))
        return 0;
    WND_LoadScript(fuzz::Path("input.txt").c_str());
    Drain();
    // The first frames one by one, then the far ones at once.
    for (int frame = 1; frame <= 40; frame++)
    {
        WND_ScriptDeliver(frame);
        Drain();
        int x, y;
        WND_ScriptCursor(&x, &y);
    }
    WND_ScriptDeliver(INT_MAX);
    Drain();
    WND_ScriptStop();
    return 0;
}
