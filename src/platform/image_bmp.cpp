// The BMP reader: uncompressed 1, 4, 8, 16, 24 and 32-bit images, bottom-up or top-down, with
// the core, info and later headers and their bit-field masks.
#include "platform/image.h"

#include "platform/image_reader.h"

// Turns a BMP held in memory into RGBA rows, top row first. The header is checked before anything
// is allocated: size, channel masks, source format and palette are settled, then the stored rows
// are proven to fit the file. Only then does IMG_Begin allocate the pixels, and nothing is refused
// after it, so the pixel loop needs no bounds checks of its own.
enum
{
    BMP_FILE_HEADER = 14,
    BMP_RGB = 0,
    BMP_BITFIELDS = 3
};

/*
=====================
IMG_DecodeBMP
=====================
*/
bool IMG_DecodeBMP(const uint8_t* data, int size, IMG_Image* out)
{
    *out = IMG_Image{};
    if (!data || size < BMP_FILE_HEADER + 12 || data[0] != 'B' || data[1] != 'M')
        return IMG_Refuse(out, IMG_ERR_UNKNOWN_FORMAT);
    const uint64_t fileSize = (uint64_t)size;
    const uint32_t pixelOffset = IMG_U32(data + 10);
    const uint32_t headerSize = IMG_U32(data + 14);
    const uint8_t* info = data + BMP_FILE_HEADER;

    // 64 bits wide so that negating the lowest 32-bit height, -2147483648, cannot overflow.
    int64_t width, height;
    unsigned bits, planes, compression = BMP_RGB;
    uint32_t colours = 0;
    // The 12-byte header holds 16-bit sizes and no compression or colour count, so those two keep
    // their defaults.
    bool core = headerSize == 12;
    if (core)
    {
        width = IMG_U16(info + 4);
        height = (int16_t)IMG_U16(info + 6);
        planes = IMG_U16(info + 8);
        bits = IMG_U16(info + 10);
    }
    else
    {
        if (headerSize < 40 || (uint64_t)BMP_FILE_HEADER + headerSize > fileSize)
            return IMG_Refuse(out, IMG_ERR_CORRUPT);
        width = (int32_t)IMG_U32(info + 4);
        height = (int32_t)IMG_U32(info + 8);
        planes = IMG_U16(info + 12);
        bits = IMG_U16(info + 14);
        compression = IMG_U32(info + 16);
        colours = IMG_U32(info + 32);
    }
    // A negative height marks rows stored top first. The sign is dropped here so the range checks
    // below see the real height.
    bool topDown = height < 0;
    if (topDown)
        height = -height;
    if (planes != 1 || width <= 0 || height <= 0)
        return IMG_Refuse(out, IMG_ERR_CORRUPT);
    if (width > IMG_MAX_SIDE || height > IMG_MAX_SIDE)
        return IMG_Refuse(out, IMG_ERR_TOO_LARGE);

    // Channel masks of 16 and 32-bit pixels: the defaults, or the header's bit fields (which
    // follow a 40-byte header, or sit inside a longer one).
    uint32_t maskR = 0, maskG = 0, maskB = 0, maskA = 0;
    // Where the palette starts; masks that follow a 40-byte header push it 12 bytes further.
    uint64_t afterHeader = BMP_FILE_HEADER + (uint64_t)headerSize;
    if (compression == BMP_BITFIELDS)
    {
        if (bits != 16 && bits != 32)
            return IMG_Refuse(out, IMG_ERR_CORRUPT);
        const uint8_t* masks = info + 40;
        if (headerSize == 40)
            afterHeader += 12;
        // The second test matters for headers of 41 to 51 bytes: with 44, afterHeader is 58, but
        // the three masks end at byte 66.
        if (afterHeader > fileSize || BMP_FILE_HEADER + 52 > fileSize)
            return IMG_Refuse(out, IMG_ERR_CORRUPT);
        maskR = IMG_U32(masks);
        maskG = IMG_U32(masks + 4);
        maskB = IMG_U32(masks + 8);
        // Bytes 52 to 55 belong to the header only from this size on; in a shorter one they would
        // be palette or pixel data.
        if (headerSize >= 56)
            maskA = IMG_U32(masks + 12);
        if ((maskR | maskG | maskB) == 0)
            return IMG_Refuse(out, IMG_ERR_CORRUPT);
    }
    else if (compression != BMP_RGB)
    {
        return IMG_Refuse(out, IMG_ERR_CORRUPT); // run-length and embedded images are not read
    }
    else if (bits == 16)
    {
        maskR = 0x7C00, maskG = 0x03E0, maskB = 0x001F;
    }
    else if (bits == 32)
    {
        maskR = 0x00FF0000, maskG = 0x0000FF00, maskB = 0x000000FF;
    }

    IMG_Format format;
    switch (bits)
    {
    case 1:
    case 4:
    case 8:
        format = IMG_FORMAT_PALETTE;
        break;
    case 16:
        format = maskA ? IMG_FORMAT_ARGB32 : IMG_FORMAT_RGB16;
        break;
    case 24:
        format = IMG_FORMAT_RGB24;
        break;
    case 32:
        format = maskA ? IMG_FORMAT_ARGB32 : IMG_FORMAT_XRGB32;
        break;
    default:
        return IMG_Refuse(out, IMG_ERR_CORRUPT);
    }

    // The palette: entries past the stored ones (or past the file) stay black.
    uint8_t palette[256][4] = {};
    for (auto& entry : palette)
        entry[3] = 255;
    if (bits <= 8)
    {
        uint32_t capacity = 1u << bits;
        // A count of 0 means a full palette. A count above the capacity is cut, which keeps the
        // writes inside the table.
        if (colours == 0 || colours > capacity)
            colours = capacity;
        // Entries are stored blue, green, red, with a fourth byte that only the longer headers
        // have.
        unsigned entrySize = core ? 3 : 4;
        for (uint32_t i = 0; i < colours; i++)
        {
            uint64_t at = afterHeader + (uint64_t)i * entrySize;
            if (at + entrySize > fileSize)
                break;
            palette[i][0] = data[at + 2];
            palette[i][1] = data[at + 1];
            palette[i][2] = data[at];
        }
    }

    // Stored rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits are 72 bits, so (72 +
    // 31) / 32 = 3 words, or 12 bytes.
    const uint64_t stride = (((uint64_t)width * bits + 31) / 32) * 4;
    // The offset is tested first because the unsigned subtraction would wrap if it lay past the
    // end of the file.
    if (pixelOffset > fileSize || stride * (uint64_t)height > fileSize - pixelOffset)
        return IMG_Refuse(out, IMG_ERR_CORRUPT);
    if (!IMG_Begin(out, (int)width, (int)height, format))
        return false;

    for (int64_t y = 0; y < height; y++)
    {
        // In a bottom-up image of height 3, output row 0 comes from stored row 2.
        const uint8_t* row = data + pixelOffset + stride * (uint64_t)(topDown ? y : height - 1 - y);
        uint8_t* dst = out->rgba + (uint64_t)y * (uint64_t)width * 4;
        for (int64_t x = 0; x < width; x++, dst += 4)
        {
            switch (bits)
            {
            case 1:
            case 4:
            case 8:
            {
                uint64_t bit = (uint64_t)x * bits;
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12,
                // so byte 1 is shifted by 8 - 4 - 4 = 0 and gives its low half.
                unsigned index = (row[bit / 8] >> (8 - bits - (bit % 8))) & ((1u << bits) - 1);
                memcpy(dst, palette[index], 4);
                break;
            }
            case 24:
                dst[0] = row[x * 3 + 2];
                dst[1] = row[x * 3 + 1];
                dst[2] = row[x * 3];
                dst[3] = 255;
                break;
            default:
            {
                // Each channel is scaled by its own mask: a value of 16 under 0x7C00 becomes 16 *
                // 255 / 31 = 131. Without an alpha mask the fallback makes the pixel opaque.
                uint32_t pixel = bits == 16 ? IMG_U16(row + x * 2) : IMG_U32(row + x * 4);
                dst[0] = IMG_MaskChannel(pixel, maskR, 0);
                dst[1] = IMG_MaskChannel(pixel, maskG, 0);
                dst[2] = IMG_MaskChannel(pixel, maskB, 0);
                dst[3] = IMG_MaskChannel(pixel, maskA, 255);
                break;
            }
            }
        }
    }
    return true;
}
