// Texture creation from an entry's bytes on the recording device: the format dispatch (PNG, JPEG,
// BMP, DDS or none), the decode, the resample for a device of small textures, the slot's size
// and alpha, binding and release. PNG chunk CRCs are rewritten first.
#include <cstdint>
#include <vector>

#include "checksums.h"
#include "fuzz_support.h"
#include "graphics/tex.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!fuzz::SetUp("texture"))
        abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 22))
        return 0;
    GPU_FakeRecord* record = fuzz::Device();
    fuzz::ResetFatal();
    TEX_Init();
    // The first byte picks the slot kind (dynamic, fixed, point-filtered pool) and how large a
    // texture the device takes, so that the resample runs too.
    static const char* const names[] = { "TEX_FUZZ", "TEX_BAR", "TEX_T_PAGE00", "TEX_FONT_GAME" };
    const char* name = names[data[0] & 3];
    record->caps.maxTextureWidth = record->caps.maxTextureHeight = data[0] & 4 ? 16 : 0;
    std::vector<uint8_t> file(data + 1, data + size);
    fuzz::FixPngCrcs(file);
    int index = TEX_Load_MEM(name, file.data(), (int)file.size());
    if (index)
    {
        TEX_Bind(index, 0);
        TEX_Release(index);
    }
    TEX_Init();
    return 0;
}
