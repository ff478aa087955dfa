// Texture image readers: one small image per format and variant, the has-alpha rule, and
// truncated or lying images refused.
#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <jpeglib.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/image.h"
#include "image_files.h"

namespace {

using namespace image_files;

// The RGBA of one pixel as a word 0xRRGGBBAA.
uint32_t Pixel(const IMG_Image& img, int x, int y)
{
    // Rows are packed with the top one first, so pixel (4, 2) of an image 5 wide starts at byte (2
    // * 5 + 4) * 4 = 56. The cast makes the multiplication run in size_t.
    const uint8_t* p = img.rgba + ((size_t)y * img.width + x) * 4;
    return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | p[3];
}

// Decodes in the constructor and frees in the destructor, so a test may leave early through an
// ASSERT without leaking. IMG_Free also runs after a refused decode, on whatever IMG_Decode left
// in img.
struct Decoded
{
    IMG_Image img{};
    bool ok = false;
    explicit Decoded(const Bytes& data) { ok = IMG_Decode(data.data(), (int)data.size(), &img); }
    ~Decoded() { IMG_Free(&img); }
};

// --- BMP ---------------------------------------------------------------------------------------

struct BmpCase
{
    const char* name;
    Bytes file;
    int width, height;
    IMG_Format format;
    bool hasAlpha;
    // The list is width * height long; entry i belongs to column i % width and row i / width.
    std::vector<uint32_t> pixels; // top row first
};

// Shared by the decoding test and the truncation test. The second one expects every shorter prefix
// to fail, so a file here must not end in bytes the reader can do without.
std::vector<BmpCase> BmpCases()
{
    std::vector<BmpCase> cases;
    // 24-bit, bottom-up, rows padded to 4 bytes: bottom row blue, green; top row red, white.
    cases.push_back(
        { "24-bit",
          MakeBMP(2, 2, 24, 0, {}, { 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0 }),
          2,
          2,
          IMG_FORMAT_RGB24,
          false,
          { 0xFF0000FF, 0xFFFFFFFF, 0x0000FFFF, 0x00FF00FF } });
    // 32-bit top-down: the fourth byte is unused, so alpha reads opaque.
    cases.push_back({ "32-bit",
                      MakeBMP(2, -1, 32, 0, {}, { 1, 2, 3, 0, 4, 5, 6, 77 }),
                      2,
                      1,
                      IMG_FORMAT_XRGB32,
                      false,
                      { 0x030201FF, 0x060504FF } });
    // 32-bit with bit fields and an alpha mask in a 56-byte header.
    {
        Bytes px = { 10, 20, 30, 40 };
        // The 56-byte header has room for the four masks itself, from offset 14 + 40 = 54, so
        // extra stays empty and the masks are written into the finished file.
        Bytes file = MakeBMP(1, 1, 32, 3, {}, px, 56);
        Put32(file, 54, 0x00FF0000);
        Put32(file, 58, 0x0000FF00);
        Put32(file, 62, 0x000000FF);
        Put32(file, 66, 0xFF000000);
        // Read low byte first, the pixel is 0x281E140A. The masks pick red 1E, green 14, blue 0A
        // and alpha 28, which gives 0x1E140A28 in RGBA order.
        cases.push_back({ "32-bit alpha mask", file, 1, 1, IMG_FORMAT_ARGB32, true, { 0x1E140A28 } });
    }
    // 16-bit 5:5:5 counts as having alpha; pure red and pure blue.
    cases.push_back({ "16-bit",
                      MakeBMP(2, 1, 16, 0, {}, { 0x00, 0x7C, 0x1F, 0x00 }),
                      2,
                      1,
                      IMG_FORMAT_RGB16,
                      true,
                      { 0xFF0000FF, 0x0000FFFF } });
    // 16-bit 5:6:5 through bit fields after a 40-byte header.
    {
        // A 40-byte header has no room for masks, so the three follow it as extra data. They too
        // start at offset 54, and the pixels move on by 12 bytes.
        Bytes masks(12);
        Put32(masks, 0, 0xF800);
        Put32(masks, 4, 0x07E0);
        Put32(masks, 8, 0x001F);
        // The bytes E0 07 form 0x07E0, all six green bits set, which must widen to a full 255. The
        // two zeros pad the row to 4 bytes.
        cases.push_back({ "16-bit 565",
                          MakeBMP(1, 1, 16, 3, masks, { 0xE0, 0x07, 0, 0 }),
                          1,
                          1,
                          IMG_FORMAT_RGB16,
                          true,
                          { 0x00FF00FF } });
    }
    // 8-bit palette; the index past the two stored colours reads black.
    {
        // Palette entries are stored blue, green, red, unused: entry 0 is red and entry 1 is
        // green.
        Bytes palette = { 0, 0, 255, 0, 0, 255, 0, 0 };
        Bytes file = MakeBMP(3, 1, 8, 0, palette, { 1, 0, 9, 0 });
        // Sets the number of colours used to 2. Left at 0 it would mean the full 256 for 8 bits,
        // far more than the file stores. Index 9 is then past the palette, and the row's fourth
        // byte is padding.
        Put32(file, 46, 2);
        cases.push_back({ "8-bit palette",
                          file,
                          3,
                          1,
                          IMG_FORMAT_PALETTE,
                          true,
                          { 0x00FF00FF, 0xFF0000FF, 0x000000FF } });
    }
    // 1-bit palette: bits from the top of each byte.
    cases.push_back({ "1-bit palette",
                      MakeBMP(3, 1, 1, 0, { 0, 0, 0, 0, 255, 255, 255, 0 }, { 0xA0, 0, 0, 0 }),
                      3,
                      1,
                      IMG_FORMAT_PALETTE,
                      true,
                      { 0xFFFFFFFF, 0x000000FF, 0xFFFFFFFF } });
    return cases;
}

TEST(ImageBMP, DecodesEachVariant)
{
    for (const BmpCase& c : BmpCases())
    {
        SCOPED_TRACE(c.name);
        Decoded d(c.file);
        // Must be an ASSERT: the pixel checks below read through rgba, which a refused decode
        // leaves null.
        ASSERT_TRUE(d.ok) << IMG_ErrorText(d.img.error);
        EXPECT_EQ(d.img.width, c.width);
        EXPECT_EQ(d.img.height, c.height);
        EXPECT_EQ(d.img.format, c.format);
        EXPECT_EQ(d.img.hasAlpha, c.hasAlpha);
        for (size_t i = 0; i < c.pixels.size(); i++)
            EXPECT_EQ(Pixel(d.img, (int)(i % c.width), (int)(i / c.width)), c.pixels[i]) << "pixel " << i;
    }
}

TEST(ImageBMP, RefusesLyingHeaders)
{
    // A row of two pixels is 6 bytes padded to 8, so two rows fill exactly 16 bytes and the file
    // is 70 bytes long. Claiming a third row asks for 8 bytes that are not there.
    Bytes good = MakeBMP(2, 2, 24, 0, {}, Bytes(16, 0));
    struct Lie
    {
        const char* name;
        size_t at;
        // Size in bytes of the header field to overwrite, 2 or 4, not the width of an image.
        int width;
        uint32_t value;
        IMG_Error error;
    };
    // The offsets are those MakeBMP writes. 0xFFFFFFFE is -2 in the signed width field. A width of
    // 100000 also asks for more data than the file has, yet must report IMG_ERR_TOO_LARGE, so the
    // reader has to test the limit before the data length.
    const Lie lies[] = {
        { "more rows than data", 22, 4, 3, IMG_ERR_CORRUPT },
        { "pixels past the end", 10, 4, 1000, IMG_ERR_CORRUPT },
        { "odd bit count", 28, 2, 7, IMG_ERR_CORRUPT },
        { "zero width", 18, 4, 0, IMG_ERR_CORRUPT },
        { "negative width", 18, 4, 0xFFFFFFFE, IMG_ERR_CORRUPT },
        { "two planes", 26, 2, 2, IMG_ERR_CORRUPT },
        { "run-length", 30, 4, 1, IMG_ERR_CORRUPT },
        { "bit fields on 24-bit", 30, 4, 3, IMG_ERR_CORRUPT },
        { "header past the end", 14, 4, 5000, IMG_ERR_CORRUPT },
        { "header too short", 14, 4, 30, IMG_ERR_CORRUPT },
        { "too wide", 18, 4, 100000, IMG_ERR_TOO_LARGE },
    };
    for (const Lie& lie : lies)
    {
        SCOPED_TRACE(lie.name);
        // Each lie goes into a fresh copy, so one wrong field at a time causes the refusal.
        Bytes file = good;
        // A 2-byte field needs Put16. Put32 on the plane count at 26 would also clear the bit
        // count at 28, and the file would be refused for the wrong reason.
        if (lie.width == 2)
            Put16(file, lie.at, lie.value);
        else
            Put32(file, lie.at, lie.value);
        Decoded d(file);
        EXPECT_FALSE(d.ok);
        EXPECT_EQ(d.img.rgba, nullptr);
        EXPECT_EQ(d.img.error, lie.error);
    }
}

// Every prefix of a valid file is refused (the reader needs the whole pixel array).
TEST(ImageBMP, RefusesEveryTruncation)
{
    for (const BmpCase& c : BmpCases())
    {
        SCOPED_TRACE(c.name);
        // Starts with the empty file and stops one byte short of the whole one, so cuts fall
        // inside the headers, the palette or masks, and the pixels.
        for (size_t n = 0; n < c.file.size(); n++)
        {
            IMG_Image img;
            EXPECT_FALSE(IMG_Decode(c.file.data(), (int)n, &img)) << "length " << n;
            // A refusal must leave rgba null. That is also why this loop has nothing to free.
            EXPECT_EQ(img.rgba, nullptr);
        }
    }
}

// --- DDS ---------------------------------------------------------------------------------------

// Colour block: blue (0x001F) then red (0xF800) makes DXT1 use three colours and transparent
// black; texels 0..3 take indices 0, 1, 2, 3.
const Bytes kBlueRed = { 0x1F, 0x00, 0x00, 0xF8, 0xE4, 0, 0, 0 };

struct DdsCase
{
    const char* name;
    Bytes file;
    IMG_Format format;
    bool hasAlpha;
    uint32_t texels[4]; // the first four of the top row
};

std::vector<DdsCase> DdsCases()
{
    std::vector<DdsCase> cases;
    // The first end point is not the larger, which selects the three-colour mode. Index 2 is the
    // midpoint, (0 + 255) / 2 = 127 = 0x7F, and index 3 is black with alpha 0. hasAlpha is still
    // expected false, so the flag follows the format and not the texels.
    cases.push_back({ "DXT1 with one-bit alpha",
                      MakeDDS(4, 4, "DXT1", kBlueRed),
                      IMG_FORMAT_DXT1,
                      false,
                      { 0x0000FFFF, 0xFF0000FF, 0x7F007FFF, 0x00000000 } });
    // Red then blue: four colours, no transparency.
    cases.push_back({ "DXT1 four colours",
                      MakeDDS(4, 4, "DXT1", { 0x00, 0xF8, 0x1F, 0x00, 0xE4, 0, 0, 0 }),
                      IMG_FORMAT_DXT1,
                      false,
                      { 0xFF0000FF, 0x0000FFFF, 0xAA0055FF, 0x5500AAFF } });
    // DXT3: explicit alphas 15, 8, 0, 15 over a colour block that always has four colours.
    {
        // Each texel has a 4-bit alpha, low half of the byte first: 0x8F gives 15 then 8, and 0xF0
        // gives 0 then 15. Four bits widen by 17, so 8 becomes 136 = 0x88.
        Bytes blocks = { 0x8F, 0xF0, 0, 0, 0, 0, 0, 0 };
        blocks.insert(blocks.end(), kBlueRed.begin(), kBlueRed.end());
        // The same colour bytes that give DXT1 three colours give four here. Index 2 is two thirds
        // blue and one third red, 0x5500AA, and index 3 the reverse, 0xAA0055.
        cases.push_back({ "DXT3",
                          MakeDDS(4, 4, "DXT3", blocks),
                          IMG_FORMAT_DXT3,
                          true,
                          { 0x0000FFFF, 0xFF000088, 0x5500AA00, 0xAA0055FF } });
    }
    // DXT5: end points 255 and 0 (eight alphas); texels take alpha indices 0, 1, 2, 7.
    {
        // The alpha indices are 3 bits each from the lowest bit up: 0x0E88 yields 0, 1, 2, 7.
        // Index 2 is 6 * 255 / 7 = 218 = 0xDA and index 7 is 255 / 7 = 36 = 0x24, both rounded
        // down. The colour half is plain white, so only alpha varies.
        Bytes blocks = { 255, 0, 0x88, 0x0E, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0 };
        cases.push_back({ "DXT5 eight alphas",
                          MakeDDS(4, 4, "DXT5", blocks),
                          IMG_FORMAT_DXT5,
                          true,
                          { 0xFFFFFFFF, 0xFFFFFF00, 0xFFFFFFDA, 0xFFFFFF24 } });
    }
    // DXT5: end points 0 and 255 (six alphas, then 0 and 255); indices 2, 5, 6, 7.
    {
        // Packs the four 3-bit indices into the low 12 bits, which is why two bytes are enough to
        // store them.
        uint32_t bits = 2 | (5 << 3) | (6 << 6) | (7 << 9);
        Bytes blocks = {
            0, 255, (uint8_t)bits, (uint8_t)(bits >> 8), 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0
        };
        // With the first end point not the larger, the steps are fifths: index 2 is 255 / 5 = 51 =
        // 0x33 and index 5 is 4 * 255 / 5 = 204 = 0xCC. Indices 6 and 7 are the fixed 0 and 255.
        cases.push_back({ "DXT5 six alphas",
                          MakeDDS(4, 4, "DXT5", blocks),
                          IMG_FORMAT_DXT5,
                          true,
                          { 0xFFFFFF33, 0xFFFFFFCC, 0xFFFFFF00, 0xFFFFFFFF } });
    }
    return cases;
}

TEST(ImageDDS, DecodesEachVariant)
{
    for (const DdsCase& c : DdsCases())
    {
        SCOPED_TRACE(c.name);
        Decoded d(c.file);
        ASSERT_TRUE(d.ok) << IMG_ErrorText(d.img.error);
        EXPECT_EQ(d.img.format, c.format);
        EXPECT_EQ(d.img.hasAlpha, c.hasAlpha);
        // Only the top row is compared, since the cases give their varied indices to texels 0 to 3
        // alone.
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(Pixel(d.img, i, 0), c.texels[i]) << "texel " << i;
    }
}

// A 5 x 3 surface takes 2 x 1 blocks, cut to the image at the edges.
TEST(ImageDDS, CutsEdgeBlocks)
{
    // The second block covers columns 4 to 7, of which only column 4 is inside the image, and row
    // 3 of both blocks falls below it. A reader that wrote whole blocks would run past the row or
    // the image.
    Bytes blocks = kBlueRed;
    blocks.insert(blocks.end(), { 0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0 }); // all red
    Decoded d(MakeDDS(5, 3, "DXT1", blocks));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.img.width, 5);
    EXPECT_EQ(d.img.height, 3);
    EXPECT_EQ(Pixel(d.img, 0, 0), 0x0000FFFFu);
    // The last pixel of the image comes from column 0, row 2 of the second block, so this checks
    // both the block order and the cut.
    EXPECT_EQ(Pixel(d.img, 4, 2), 0xFF0000FFu);
}

TEST(ImageDDS, RefusesMalformedHeaders)
{
    const Bytes good = MakeDDS(4, 4, "DXT1", kBlueRed);
    struct Lie
    {
        const char* name;
        size_t at;
        uint32_t value;
        IMG_Error error;
    };
    // A width of 8 needs two 8-byte blocks where the file has one. A height of 0xFFFFFFFF must
    // report IMG_ERR_TOO_LARGE and not count as -1, unlike the negative BMP width. As with BMP,
    // the size limit has to come before the check against the data.
    const Lie lies[] = {
        { "header size", 4, 100, IMG_ERR_CORRUPT },
        { "pixel format size", 76, 0, IMG_ERR_CORRUPT },
        { "no four-character code", 80, 0x40, IMG_ERR_CORRUPT },
        { "unknown code", 84, 0x30315844, IMG_ERR_CORRUPT },
        { "zero height", 12, 0, IMG_ERR_CORRUPT },
        { "more blocks than data", 16, 8, IMG_ERR_CORRUPT },
        { "too wide", 16, 1u << 20, IMG_ERR_TOO_LARGE },
        { "huge both ways", 12, 0xFFFFFFFF, IMG_ERR_TOO_LARGE },
    };
    for (const Lie& lie : lies)
    {
        SCOPED_TRACE(lie.name);
        Bytes file = good;
        Put32(file, lie.at, lie.value);
        Decoded d(file);
        EXPECT_FALSE(d.ok);
        EXPECT_EQ(d.img.rgba, nullptr);
        EXPECT_EQ(d.img.error, lie.error);
    }
    // Each case is a single 4 x 4 block after the 128-byte header, 8 bytes for DXT1 and 16 for the
    // others, so losing even the last byte leaves the block incomplete.
    for (const DdsCase& c : DdsCases())
        for (size_t n = 0; n < c.file.size(); n++)
        {
            IMG_Image img;
            EXPECT_FALSE(IMG_Decode(c.file.data(), (int)n, &img)) << c.name << " length " << n;
        }
}

// --- PNG ---------------------------------------------------------------------------------------

TEST(ImagePNG, DecodesEachVariant)
{
    const std::vector<png_color> palette = { { 255, 0, 0 }, { 0, 0, 255 } };
    struct Case
    {
        const char* name;
        Bytes file;
        IMG_Format format;
        bool hasAlpha;
        uint32_t pixels[2];
    };
    // In the 1-bit case 0x40 is 01 from the top bit, so the indices are 0 and 1. The one
    // transparency entry gives colour 0 alpha 0x80, and colour 1, which has none, stays opaque.
    // The 16-bit sample 0x8000 comes down to 0x80.
    const Case cases[] = {
        { "RGB",
          MakePNG(2, 1, PNG_COLOR_TYPE_RGB, 8, { 1, 2, 3, 4, 5, 6 }),
          IMG_FORMAT_RGB24,
          false,
          { 0x010203FF, 0x040506FF } },
        { "RGBA",
          MakePNG(2, 1, PNG_COLOR_TYPE_RGBA, 8, { 1, 2, 3, 4, 5, 6, 7, 8 }),
          IMG_FORMAT_ARGB32,
          true,
          { 0x01020304, 0x05060708 } },
        { "palette",
          MakePNG(2, 1, PNG_COLOR_TYPE_PALETTE, 8, { 1, 0 }, palette),
          IMG_FORMAT_PALETTE,
          true,
          { 0x0000FFFF, 0xFF0000FF } },
        { "palette of 1 bit with transparency",
          MakePNG(2, 1, PNG_COLOR_TYPE_PALETTE, 1, { 0x40 }, palette, { 0x80 }),
          IMG_FORMAT_PALETTE,
          true,
          { 0xFF000080, 0x0000FFFF } },
        { "grey",
          MakePNG(2, 1, PNG_COLOR_TYPE_GRAY, 8, { 0, 200 }),
          IMG_FORMAT_GREY,
          true,
          { 0x000000FF, 0xC8C8C8FF } },
        { "RGB of 16 bits",
          MakePNG(1, 1, PNG_COLOR_TYPE_RGB, 16, { 0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00 }),
          IMG_FORMAT_RGB48,
          true,
          { 0xFF8000FF, 0 } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // MakePNG returns an empty vector when libpng fails. Checking it here keeps an encoder
        // failure from looking like a decoder fault.
        ASSERT_FALSE(c.file.empty());
        Decoded d(c.file);
        ASSERT_TRUE(d.ok) << IMG_ErrorText(d.img.error);
        EXPECT_EQ(d.img.format, c.format);
        EXPECT_EQ(d.img.hasAlpha, c.hasAlpha);
        // Runs to the decoded width, so the 16-bit case, one pixel wide, never compares its filler
        // second entry.
        for (int x = 0; x < d.img.width; x++)
            EXPECT_EQ(Pixel(d.img, x, 0), c.pixels[x]) << "pixel " << x;
    }
}

// A noisy image compresses badly, so every cut below 7/8 of the file loses pixel data.
Bytes NoiseRGB(int width, int height, int channels)
{
    Bytes px((size_t)width * height * channels);
    // A fixed start value gives the same bytes, and so the same cut positions, on every run.
    uint32_t s = 12345;
    for (uint8_t& b : px)
    {
        // Unsigned arithmetic wraps modulo 2^32, which this generator relies on. The byte is taken
        // from bits 16 to 23 because the lowest bits repeat after very few steps.
        s = s * 1103515245u + 12345u;
        b = (uint8_t)(s >> 16);
    }
    return px;
}

// Tries the lengths 0/8 to 7/8 of the file. Unlike the BMP and DDS loops it does not try every
// prefix, since a cut near the end may remove only closing bytes and leave all the pixel data in
// place.
void ExpectCutsRefused(const Bytes& file)
{
    for (int k = 0; k < 8; k++)
    {
        size_t n = file.size() * k / 8;
        IMG_Image img;
        EXPECT_FALSE(IMG_Decode(file.data(), (int)n, &img)) << "length " << n << " of " << file.size();
        EXPECT_EQ(img.rgba, nullptr);
    }
}

TEST(ImagePNG, RefusesTruncatedAndLyingImages)
{
    Bytes file = MakePNG(32, 32, PNG_COLOR_TYPE_RGB, 8, NoiseRGB(32, 32, 3));
    {
        // The whole file has to decode first; otherwise the refused cuts below would prove nothing
        // about truncation.
        Decoded whole(file);
        ASSERT_TRUE(whole.ok);
    }
    ExpectCutsRefused(file);

    // An IHDR (with a correct checksum) that claims more than the size limit.
    Bytes huge = file;
    // The width follows the 8-byte signature and the chunk's length and type, 8 + 4 + 4 = 16. PNG
    // numbers are stored high byte first, so Put32 serves only to clear the field and the bytes
    // are then set one by one.
    Put32(huge, 16, 0);
    huge[16] = 0;
    huge[17] = 0;
    huge[18] = 0x40; // width 0x4000 big-endian
    huge[19] = 0x00;
    // The checksum covers the chunk type and its 13 data bytes, 17 bytes from offset 12, and is
    // stored right after them at 29. Left stale, it would be reason enough for a refusal and the
    // size claim would go untested.
    uint32_t crc = (uint32_t)crc32(0, huge.data() + 12, 17);
    huge[29] = (uint8_t)(crc >> 24);
    huge[30] = (uint8_t)(crc >> 16);
    huge[31] = (uint8_t)(crc >> 8);
    huge[32] = (uint8_t)crc;
    Decoded d(huge);
    EXPECT_FALSE(d.ok);

    // A damaged checksum of a critical chunk.
    Bytes damaged = file;
    // Flips the first checksum byte of the IHDR chunk and leaves its contents valid, so the
    // mismatch is the only thing wrong.
    damaged[29] ^= 0xFF;
    Decoded e(damaged);
    EXPECT_FALSE(e.ok);
}

// The size check against the data's length must pass the most compressible images: a wide
// image of one colour packs its rows near deflate's limit.
TEST(ImagePNG, AFlatImageOfTheLargestWidthDecodes)
{
    // Deflate can shrink data roughly a thousandfold, so a reader that expects more file bytes per
    // pixel than that would refuse this valid image. The cast keeps the size calculation out of
    // int.
    Bytes file = MakePNG(IMG_MAX_SIDE, 512, PNG_COLOR_TYPE_RGBA, 8, Bytes((size_t)IMG_MAX_SIDE * 512 * 4, 0));
    Decoded d(file);
    EXPECT_TRUE(d.ok) << file.size() << " bytes";
}

// --- JPEG --------------------------------------------------------------------------------------

TEST(ImageJPEG, DecodesGreyAndColourWithoutAlpha)
{
    struct Case
    {
        const char* name;
        bool grey;
        Bytes pixels;
        uint8_t r, g, b;
    };
    const Case cases[] = {
        { "grey", true, Bytes(16 * 16, 90), 90, 90, 90 },
        { "colour", false,
          [] {
              // Building the pixels in a lambda that runs at once lets the table stay const. The
              // three bytes repeat 256 times, once per pixel of the 16 x 16 image.
              Bytes p;
              for (int i = 0; i < 16 * 16; i++)
                  p.insert(p.end(), { 200, 40, 10 });
              return p;
          }(),
          200, 40, 10 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Decoded d(MakeJPEG(16, 16, c.grey, c.pixels));
        ASSERT_TRUE(d.ok) << IMG_ErrorText(d.img.error);
        EXPECT_EQ(d.img.width, 16);
        EXPECT_EQ(d.img.height, 16);
        // Grey and colour files alike must report IMG_FORMAT_RGB24 without alpha, whereas a grey
        // PNG reports IMG_FORMAT_GREY with it.
        EXPECT_EQ(d.img.format, IMG_FORMAT_RGB24);
        EXPECT_FALSE(d.img.hasAlpha);
        // Pixel (8, 8), near the middle. JPEG is lossy and colour passes through another colour
        // space, so the channels may be off by up to 4. Alpha is not stored in the file and must
        // be exactly 255.
        const uint8_t* p = d.img.rgba + (8 * 16 + 8) * 4;
        EXPECT_NEAR(p[0], c.r, 4);
        EXPECT_NEAR(p[1], c.g, 4);
        EXPECT_NEAR(p[2], c.b, 4);
        EXPECT_EQ(p[3], 255);
    }
}

TEST(ImageJPEG, RefusesTruncatedImages)
{
    Bytes file = MakeJPEG(32, 32, false, NoiseRGB(32, 32, 3));
    {
        Decoded whole(file);
        ASSERT_TRUE(whole.ok);
    }
    // Left to itself, libjpeg only warns when the data ends early and fills in the missing part.
    // Refusing these cuts therefore takes more than waiting for a hard decoding error.
    ExpectCutsRefused(file);
}

TEST(Image, RefusesUnknownData)
{
    // Covers no data at all, a single byte that is half of the BMP signature, a signature of a
    // format not read here, and 64 zero bytes, long enough to inspect but matching nothing.
    const Bytes cases[] = { {}, { 'B' }, { 'G', 'I', 'F', '8', '9', 'a' }, Bytes(64, 0) };
    for (const Bytes& data : cases)
    {
        IMG_Image img;
        EXPECT_FALSE(IMG_Decode(data.data(), (int)data.size(), &img));
        // The error must be IMG_ERR_UNKNOWN_FORMAT and not IMG_ERR_CORRUPT, which the tests above
        // expect for files whose format was recognised.
        EXPECT_EQ(img.error, IMG_ERR_UNKNOWN_FORMAT);
        EXPECT_EQ(img.rgba, nullptr);
    }
}

} // namespace
