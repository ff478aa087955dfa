// Fuzz target: the BMP texture reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "platform/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 24))
        return 0;
    IMG_Image image;
    IMG_DecodeBMP(data, (int)size, &image);
    IMG_Free(&image);
    return 0;
}
