// Core textures: the plain white image that untextured drawing binds.
#include "contentgen.h"

#include <vector>

CG_GENERATOR(textures_core)
{
    const int size = 8;
    std::vector<uint8_t> white((size_t)size * size * 4, 255);
    return CG_WritePNG(outDir + "/TEX/TEX_FX_WHITE.png", size, size, white.data(), false);
}
