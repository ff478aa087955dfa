// Fuzz target for the particle effect reader: any bytes are refused or give an effect that the
// runtime can start, follow on a process, update and draw for a few seconds without reading
// outside its image, and that goes away with the registry.
#include <cstdint>
#include <cstring>

#include "core/mem.h"
#include "graphics/cam.h"
#include "graphics/math.h"
#include "graphics/mtl.h"
#include "process/pfx.h"
#include "process/proc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = false;
    if (!ready)
    {
        MEM_F_Init();
        ready = true;
    }
    if (size > (1u << 16))
        return 0;
    MTL_Init();
    PFX_Reset();
    MATH_SetRandState(1);
    Camera.forward = Vector{ 0.0f, -1.0f, 0.0f };
    Camera.up = Vector{ 0.0f, 0.0f, 1.0f };

    void* image = MEM_Alloc(size + 1, "fuzz_pfx");
    memcpy(image, data, size);
    int slot = PFX_Register("PFX_FUZZ", image, (int)size);
    if (slot)
    {
        static Process holder;
        holder = Process{};
        holder.state = PROC_STATE_RUNNING;
        holder.placement.up = Vector{ 0.0f, 1.0f, 0.0f };
        holder.placement.forward = Vector{ 0.0f, 0.0f, 1.0f };
        PFX_StartIndex(slot, Vector{ 1.0f, 0.0f, 2.0f }, Vector{ 0.0f, 0.0f, 1.0f },
                       Vector{ 0.0f, 1.0f, 0.0f });
        PFX_AttachIndex(slot, &holder);
        for (int frame = 0; frame < 40; frame++)
        {
            MEM_F_Reset();
            if (frame == 20)
                holder.state = PROC_STATE_DYING;
            PFX_Update(0.05f);
            PFX_Draw();
            MTL_DiscardAll();
        }
        PFX_StopForProcess(&holder);
    }
    PFX_Reset();
    MTL_Init();
    return 0;
}
