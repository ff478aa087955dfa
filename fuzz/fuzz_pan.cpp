// Fuzz target for the PAN animation reader and the animation table: any bytes are refused or
// registered, and every key record and offset accepted lies inside the image.
#include <cstdint>
#include <cstring>

#include "core/mem.h"
#include "graphics/pan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    PanImage view;
    const char* reason = nullptr;
    if (PAN_ParseImage(data, (int)size, &view, &reason))
    {
        volatile uint32_t sink = 0;
        for (int k = 0; k < view.keyCount; k++)
        {
            uint32_t word;
            memcpy(&word, view.keys + k * PAN_KEY_SIZE + 16, 4);
            sink = sink + word;
        }
    }

    // The table takes the image over, keeping it or freeing it; a second image under the same
    // id is freed at once.
    for (int i = 0; i < 2; i++)
    {
        uint8_t* block = (uint8_t*)MEM_Alloc(size ? size : 1, "fuzz image");
        memcpy(block, data, size);
        PAN_Register("PAN_FUZZ", block, (int)size);
    }
    PAN_Clear();
    return 0;
}
