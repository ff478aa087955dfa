// A page as the screens load it: the bytes as a page entry of the archives, read into a slot with
// its pictures' textures loaded afterwards (from the texture table, else into the pool from an
// entry that holds a small image) and the name rules applied; looked up, then unloaded.
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "graphics/tex.h"
#include "platform/image.h"
#include "ui/pag.h"

// A 2 x 1 BMP (24-bit) for the pool texture entry the pages may name.
static std::vector<uint8_t> SmallBmp()
{
    std::vector<uint8_t> bmp(62, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; i++)
            bmp[at + i] = (uint8_t)(v >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, 62);
    put32(10, 54);
    put32(14, 40);
    put32(18, 2);
    put32(22, 1);
    bmp[26] = 1;
    bmp[28] = 24;
    put32(34, 8);
    for (size_t i = 54; i < 60; i++)
        bmp[i] = 0x80;
    return bmp;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!fuzz::SetUp("page-load"))
        abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20) || size < 1)
        return 0;
    fuzz::Device();
    fuzz::ResetFatal();
    TEX_Init();
    PAG_InitSlots();
    // The first byte picks the slot and whether style names apply.
    int slot = data[0] % PAG_MAX_SLOTS;
    bool styleNames = (data[0] & 0x80) != 0;
    std::vector<uint8_t> page(data + 1, data + size);
    if (fuzz::OpenArchives(
            { { "Vortamble.lmo", fuzz::Archive({ { "PAG_FUZZ", page }, { "TEX_FUZZPIC", SmallBmp() } }) } }))
    {
        PAG_Load("PAG_FUZZ", slot, styleNames, false, false);
        PAG_FindText("Name", slot);
        PAG_FindText("play", slot);
        PAG_FindPicture("p0", slot);
        PAG_FindPicture("backdrop", slot);
        PAG_UnloadSlot(slot, true);
    }
    fuzz::CloseArchives();
    TEX_Init();
    return 0;
}
