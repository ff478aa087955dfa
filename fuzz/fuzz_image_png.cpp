// Fuzz target: the PNG texture reader on arbitrary bytes, with each chunk's CRC rewritten first
// so that mutations reach the decoder rather than its checksum test.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "checksums.h"
#include "platform/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 24))
        return 0;
    std::vector<uint8_t> png(data, data + size);
    fuzz::FixPngCrcs(png);
    IMG_Image image;
    IMG_DecodePNG(png.data(), (int)png.size(), &image);
    IMG_Free(&image);
    return 0;
}
