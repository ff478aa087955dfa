// The DDS reader: the top level of a DXT1, DXT3 or DXT5 compressed surface, decoded to RGBA by
// our own block decoder.
#include "platform/image.h"

#include "platform/image_reader.h"

// Decodes block-compressed textures four by four texels at a time. IMG_DecodeDDS checks the
// header, takes the format and block size from the four-character code, and makes sure all blocks
// are present before IMG_Begin allocates. For each block, ColourBlock fills all four channels of a
// small texel array, and DXT3 and DXT5 then replace its alpha, so the colour step must come first.
// The texels that fall inside the image are copied out last.
enum
{
    DDS_HEADER_SIZE = 124,
    DDS_DATA_OFFSET = 4 + DDS_HEADER_SIZE,
    DDS_PIXELFORMAT_SIZE = 32,
    DDS_PF_FOURCC = 0x4,
};

// Packs the characters with the first in the lowest byte, matching what IMG_U32 reads from the
// file. The uint8_t casts keep a negative char from spreading its sign into the other bytes.
static uint32_t FourCC(char a, char b, char c, char d)
{
    return (uint32_t)(uint8_t)a | ((uint32_t)(uint8_t)b << 8) | ((uint32_t)(uint8_t)c << 16) |
           ((uint32_t)(uint8_t)d << 24);
}

// A 5:6:5 colour to 8 bits a channel.
static void Expand565(uint16_t c, uint8_t out[4])
{
    // The top bits are repeated below the shifted value so the full range is reached: 31 becomes
    // 248 | 7 = 255, and 16 becomes 128 | 4 = 132.
    unsigned r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    out[0] = (uint8_t)((r << 3) | (r >> 2));
    out[1] = (uint8_t)((g << 2) | (g >> 4));
    out[2] = (uint8_t)((b << 3) | (b >> 2));
    out[3] = 255;
}

// The 16 texels of a colour block. Only DXT1 has the three-colour mode with transparent black
// (when the first colour is not above the second); DXT3 and DXT5 blocks always use four colours.
static void ColourBlock(const uint8_t* block, bool dxt1, uint8_t texels[16][4])
{
    uint16_t c0 = IMG_U16(block), c1 = IMG_U16(block + 2);
    uint8_t palette[4][4];
    Expand565(c0, palette[0]);
    Expand565(c1, palette[1]);
    // The packed 16-bit values are compared, not the expanded colours. For red end points 255 and
    // 0, this branch adds 170 and 85; the other adds 127 and a transparent black.
    if (!dxt1 || c0 > c1)
    {
        for (int i = 0; i < 3; i++)
        {
            palette[2][i] = (uint8_t)((2 * palette[0][i] + palette[1][i]) / 3);
            palette[3][i] = (uint8_t)((palette[0][i] + 2 * palette[1][i]) / 3);
        }
        palette[2][3] = palette[3][3] = 255;
    }
    else
    {
        for (int i = 0; i < 3; i++)
        {
            palette[2][i] = (uint8_t)((palette[0][i] + palette[1][i]) / 2);
            palette[3][i] = 0;
        }
        palette[2][3] = 255;
        palette[3][3] = 0;
    }
    // Two bits a texel, lowest first, left to right and top to bottom: texel 5, the second of the
    // second row, uses bits 10 and 11.
    uint32_t indices = IMG_U32(block + 4);
    for (int t = 0; t < 16; t++)
        memcpy(texels[t], palette[(indices >> (2 * t)) & 3], 4);
}

// DXT3: sixteen explicit 4-bit alphas.
static void ExplicitAlpha(const uint8_t* block, uint8_t texels[16][4])
{
    for (int t = 0; t < 16; t++)
    {
        // Even texels take the low half of a byte and odd ones the high half. The factor 17 maps
        // 0..15 onto 0..255 exactly, since 15 * 17 = 255.
        unsigned a = (block[t / 2] >> ((t & 1) * 4)) & 15;
        texels[t][3] = (uint8_t)(a * 17);
    }
}

// DXT5: two end points and 3-bit indices into eight alphas interpolated between them.
static void InterpolatedAlpha(const uint8_t* block, uint8_t texels[16][4])
{
    unsigned a0 = block[0], a1 = block[1];
    uint8_t alphas[8] = { (uint8_t)a0, (uint8_t)a1 };
    // The order of the end points picks the table: 70 and 0 give 60, 50, 40, 30, 20, 10 between
    // them, while 0 and 50 give 10, 20, 30, 40 and then fixed 0 and 255.
    if (a0 > a1)
    {
        for (int i = 1; i < 7; i++)
            alphas[i + 1] = (uint8_t)(((7 - i) * a0 + i * a1) / 7);
    }
    else
    {
        for (int i = 1; i < 5; i++)
            alphas[i + 1] = (uint8_t)(((5 - i) * a0 + i * a1) / 5);
        alphas[6] = 0;
        alphas[7] = 255;
    }
    // The 48 index bits are joined first because an index can cross a byte: texel 2 uses bits 6 to
    // 8.
    uint64_t bits = 0;
    for (int i = 0; i < 6; i++)
        bits |= (uint64_t)block[2 + i] << (8 * i);
    for (int t = 0; t < 16; t++)
        texels[t][3] = alphas[(bits >> (3 * t)) & 7];
}

/*
=====================
IMG_DecodeDDS
=====================
*/
bool IMG_DecodeDDS(const uint8_t* data, int size, IMG_Image* out)
{
    *out = IMG_Image{};
    if (!data || size < 4 || IMG_U32(data) != FourCC('D', 'D', 'S', ' '))
        return IMG_Refuse(out, IMG_ERR_UNKNOWN_FORMAT);
    // The fields below sit at fixed offsets inside the header, so its full length must be present
    // before they are read.
    if (size < DDS_DATA_OFFSET)
        return IMG_Refuse(out, IMG_ERR_CORRUPT);
    const uint8_t* header = data + 4;
    if (IMG_U32(header) != DDS_HEADER_SIZE || IMG_U32(header + 72) != DDS_PIXELFORMAT_SIZE)
        return IMG_Refuse(out, IMG_ERR_CORRUPT);
    uint32_t height = IMG_U32(header + 8);
    uint32_t width = IMG_U32(header + 12);
    uint32_t pfFlags = IMG_U32(header + 76);
    uint32_t fourCC = IMG_U32(header + 80);
    if (width == 0 || height == 0)
        return IMG_Refuse(out, IMG_ERR_CORRUPT);
    if (width > IMG_MAX_SIDE || height > IMG_MAX_SIDE)
        return IMG_Refuse(out, IMG_ERR_TOO_LARGE);
    if (!(pfFlags & DDS_PF_FOURCC))
        return IMG_Refuse(out, IMG_ERR_CORRUPT); // only compressed surfaces are read

    IMG_Format format;
    uint32_t blockSize = 16;
    if (fourCC == FourCC('D', 'X', 'T', '1'))
    {
        format = IMG_FORMAT_DXT1;
        blockSize = 8;
    }
    else if (fourCC == FourCC('D', 'X', 'T', '3'))
    {
        format = IMG_FORMAT_DXT3;
    }
    else if (fourCC == FourCC('D', 'X', 'T', '5'))
    {
        format = IMG_FORMAT_DXT5;
    }
    else
    {
        return IMG_Refuse(out, IMG_ERR_CORRUPT);
    }

    // Partial blocks are stored whole: a 5 x 5 image takes 2 x 2 blocks, 32 bytes as DXT1. The
    // size limit above keeps the + 3 from wrapping.
    const uint64_t blocksX = (width + 3) / 4, blocksY = (height + 3) / 4;
    if (blocksX * blocksY * blockSize > (uint64_t)size - DDS_DATA_OFFSET)
        return IMG_Refuse(out, IMG_ERR_CORRUPT);
    if (!IMG_Begin(out, (int)width, (int)height, format))
        return false;

    const uint8_t* block = data + DDS_DATA_OFFSET;
    for (uint64_t by = 0; by < blocksY; by++)
    {
        for (uint64_t bx = 0; bx < blocksX; bx++, block += blockSize)
        {
            uint8_t texels[16][4];
            if (format == IMG_FORMAT_DXT1)
            {
                ColourBlock(block, true, texels);
            }
            else
            {
                // The first 8 bytes of a 16-byte block hold the alpha and the last 8 the colours.
                ColourBlock(block + 8, false, texels);
                if (format == IMG_FORMAT_DXT3)
                    ExplicitAlpha(block, texels);
                else
                    InterpolatedAlpha(block, texels);
            }
            // Blocks over the right and bottom edges are cut to the image.
            for (int t = 0; t < 16; t++)
            {
                // Texel 6 is column 2, row 1 of its block. In an image 5 wide, the second block
                // covers x = 4 to 7 and only x = 4 is kept.
                uint64_t x = bx * 4 + (t & 3), y = by * 4 + (t >> 2);
                if (x < width && y < height)
                    memcpy(out->rgba + (y * width + x) * 4, texels[t], 4);
            }
        }
    }
    return true;
}
