// The texture table over the recording device: fixed slots and pools, dynamic slots and their
// limit, the has-alpha rule and source sizes, bad images, the point-filter list and binding.
#include "gfx_fixture.h"
#include "image_files.h"

#include <string>

namespace {

using namespace image_files;

// Drives the texture table through its public calls and checks both sides of each step: the slot
// data it keeps and the calls the recording device received. Png makes small images filled with
// one byte value, and Load passes an image to the table by id. Failures are read back through the
// clipboard text and APP_Quit, so a test that provokes several must reset that state between them.
// Device textures are counted in the record, which is how leaks and repeated creations show up.
Bytes Png(int w, int h, bool alpha)
{
    Bytes rows((size_t)w * h * (alpha ? 4 : 3), 0x80);
    return MakePNG(w, h, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, 8, rows);
}

struct TexTest : GfxTest
{
    // Goes through the lookup by id, so a known name goes to its own slot and a new one takes a
    // dynamic slot. TEX_CreateFromMemory, used by other tests, takes the slot index directly.
    int Load(const char* id, const Bytes& file) { return TEX_Load_MEM(id, file.data(), (int)file.size()); }
    // The fatal path puts the whole log, with its message, on the clipboard.
    bool Fatal(const char* text)
    {
        // The match is on the start of the message only, so text after the given part does not
        // matter. An old message would match as well, so a test expecting several has to empty the
        // clipboard first.
        return std::string(boxes.clipboard).find(std::string("Vortamble Report : ") + text) !=
               std::string::npos;
    }
};

TEST_F(TexTest, FixedNamesAndPoolsHoldTheirSlots)
{
    // The pools are numbered without gaps: page 34 is 22 + 34 = 56, and the next pool starts at 57
    // and ends at 57 + 40 = 97. The lower-case and shortened forms of TEX_BAR give 0, because a
    // lookup needs the whole name in the same case.
    const std::pair<const char*, int> cases[] = {
        { "TEX_FX_WHITE", 1 },
        { "TEX_FX_NOISE", 12 },
        { "TEX_ARROWON", 13 },
        { "TEX_BAR", 15 },
        { "TEX_FONT_ARIALEX", 21 },
        { "TEX_T_PAGE00", 22 },
        { "TEX_T_PAGE34", 56 },
        { "TEX_T_00", 57 },
        { "TEX_T_40", 97 },
        { "TEX_NULL", 0 },
        { "tex_bar", 0 },
        { "TEX_BA", 0 },
        { "", 98 },
        { "TEX_NOT_LOADED", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TEX_Find(c.first), c.second) << c.first;
    EXPECT_EQ(TEX_Find(nullptr), 0);
    // Forty characters are more than a slot name can hold, so the lookup must cope with an id
    // longer than any stored name.
    EXPECT_EQ(TEX_Find(std::string(40, 'X').c_str()), 0);

    EXPECT_EQ(Load("TEX_BAR", Png(2, 2, false)), 15);
    EXPECT_TRUE(TEX_HasTexture(15));
    EXPECT_EQ(Load("TEX_NEW", Png(2, 2, false)), TEX_FIRST_DYNAMIC_SLOT);
    EXPECT_STREQ(TEX_SlotName(TEX_FIRST_DYNAMIC_SLOT), "TEX_NEW");
}

TEST_F(TexTest, TheSameIdSharesOneSlotAndKeepsTheFirstTexture)
{
    int first = Load("TEX_TWICE", Png(2, 2, false));
    // The second image differs in size and alpha on purpose: a width of 2 and no alpha afterwards
    // prove that it was not used.
    int second = Load("TEX_TWICE", Png(8, 4, true));
    EXPECT_EQ(first, second);
    EXPECT_EQ(GPU_FakeCount(record.get(), GPU_CALL_CREATE_TEXTURE), 1);
    EXPECT_FLOAT_EQ(TEX_Slots[first].width, 2.0f);
    EXPECT_EQ(TEX_Slots[first].hasAlpha, 0);
}

TEST_F(TexTest, DynamicSlotsRunOutWithAFatalError)
{
    Bytes file = Png(1, 1, false);
    // Fills the dynamic range exactly, each new id taking the next slot. The assertion stops at
    // the first wrong slot, since the overflow check below means nothing unless the range is full.
    for (int i = 0; i < TEX_MAX_SLOTS - TEX_FIRST_DYNAMIC_SLOT; i++)
        ASSERT_EQ(Load(("TEX_D" + std::to_string(i)).c_str(), file), TEX_FIRST_DYNAMIC_SLOT + i);
    EXPECT_EQ(Load("TEX_ONE_TOO_MANY", file), 0);
    EXPECT_TRUE(Fatal("Reached Max Textures : DT0"));
    EXPECT_EQ(APP_Quit, 1);
    // The refused id must not stay in the table, or a later lookup would return a slot without a
    // texture.
    EXPECT_EQ(TEX_Find("TEX_ONE_TOO_MANY"), 0);
    // A fixed name still lands in its slot.
    EXPECT_EQ(Load("TEX_BUTTON", file), 16);
}

TEST_F(TexTest, IndexBeyondTheTableIsFatalAndZeroIsNone)
{
    Bytes file = Png(1, 1, false);
    // Index 0 goes first, while APP_Quit can still show that it raised no fatal error.
    // TEX_MAX_SLOTS is one past the last valid index.
    EXPECT_EQ(TEX_CreateFromMemory(0, file.data(), (int)file.size()), 0);
    EXPECT_EQ(APP_Quit, 0);
    EXPECT_EQ(TEX_CreateFromMemory(TEX_MAX_SLOTS, file.data(), (int)file.size()), 0);
    EXPECT_TRUE(Fatal("Reached Max Textures : DT0"));
}

// Has-alpha follows the source format: alpha PNGs, 16-bit BMPs and DXT5 have it; JPEGs, 24-bit
// BMPs and DXT1 (even with its one-bit alpha) do not. The device texture drops alpha only where
// the source has none, so DXT1's transparent texels stay transparent.
TEST_F(TexTest, HasAlphaAndSizeComeFromTheSourceImage)
{
    const Bytes dxtBlock = { 0x1F, 0x00, 0x00, 0xF8, 0xE4, 0, 0, 0 };
    // A DXT5 block is 16 bytes: eight for alpha, then a colour block of eight laid out as in DXT1.
    // The 4 x 8 image further down covers two such blocks.
    Bytes dxt5Block(8, 0xFF);
    dxt5Block.insert(dxt5Block.end(), dxtBlock.begin(), dxtBlock.end());
    // Sizes of the raw pixel data follow the formats: two 24-bit pixels take 6 bytes, but a BMP
    // row is padded to a multiple of four, hence 8.
    const struct
    {
        const char* name;
        Bytes file;
        bool alpha;
        float w, h;
        GPU_Format deviceFormat;
    } cases[] = {
        { "PNG RGBA", Png(3, 2, true), true, 3, 2, GPU_FORMAT_ARGB8 },
        { "PNG RGB", Png(5, 1, false), false, 5, 1, GPU_FORMAT_XRGB8 },
        { "BMP 16-bit", MakeBMP(2, 2, 16, 0, {}, Bytes(8, 0x55)), true, 2, 2, GPU_FORMAT_ARGB8 },
        { "BMP 24-bit", MakeBMP(2, 1, 24, 0, {}, Bytes(8, 0x55)), false, 2, 1, GPU_FORMAT_XRGB8 },
        { "BMP 32-bit", MakeBMP(1, 1, 32, 0, {}, Bytes(4, 0x55)), false, 1, 1, GPU_FORMAT_XRGB8 },
        { "JPEG", MakeJPEG(8, 8, false, Bytes(8 * 8 * 3, 0x40)), false, 8, 8, GPU_FORMAT_XRGB8 },
        { "DDS DXT1", MakeDDS(4, 4, "DXT1", dxtBlock), false, 4, 4, GPU_FORMAT_ARGB8 },
        { "DDS DXT5",
          MakeDDS(4, 8, "DXT5",
                  [&] {
                      Bytes b = dxt5Block;
                      b.insert(b.end(), dxt5Block.begin(), dxt5Block.end());
                      return b;
                  }()),
          true, 4, 8, GPU_FORMAT_ARGB8 },
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string id = "TEX_CASE" + std::to_string(n++);
        int index = Load(id.c_str(), c.file);
        // Stops here on a failed load, because the checks below would otherwise read slot 0.
        ASSERT_NE(index, 0);
        EXPECT_EQ(TEX_Slots[index].hasAlpha, c.alpha ? 1 : 0);
        EXPECT_FLOAT_EQ(TEX_Slots[index].width, c.w);
        EXPECT_FLOAT_EQ(TEX_Slots[index].height, c.h);
        // Each case creates one texture and n was already raised for the id, so n - 1 is the index
        // of this case's call, counted from 0.
        const GPU_FakeCall* create = GPU_FakeFind(record.get(), GPU_CALL_CREATE_TEXTURE, n - 1);
        ASSERT_NE(create, nullptr);
        EXPECT_EQ(create->c, (uint32_t)c.deviceFormat);
    }
    EXPECT_EQ(APP_Quit, 0);
}

TEST_F(TexTest, BadImagesAreFatalAndLeaveTheSlotEmpty)
{
    Bytes png = Png(4, 4, true);
    const struct
    {
        const char* name;
        Bytes file;
    } cases[] = {
        { "truncated PNG", Bytes(png.begin(), png.begin() + png.size() / 2) },
        { "not an image", Bytes(64, 'x') },
        { "DDS that lies about its size", MakeDDS(64, 64, "DXT1", Bytes(8, 0)) },
        { "empty", Bytes() },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case has to report its own failure, so the flags and the clipboard are cleared;
        // otherwise the message of the first case would satisfy the later ones.
        APP_FatalReported = 0;
        APP_Quit = 0;
        LOG_Reopen(); // the fatal path closed it
        boxes.clipboard[0] = '\0';
        int index = TEX_Load_MEM("TEX_BAD", c.file.empty() ? nullptr : c.file.data(), (int)c.file.size());
        EXPECT_EQ(index, 0);
        EXPECT_TRUE(Fatal("CreateFromFileInMemory : 353 : SYS_E_BADFORMAT"));
        EXPECT_FALSE(TEX_HasTexture(TEX_FIRST_DYNAMIC_SLOT));
    }
    // A failed load must leave no device texture behind, whichever stage it failed at.
    EXPECT_EQ(record->liveTextures, 0);
}

TEST_F(TexTest, DeviceRefusalIsFatalWithItsResultName)
{
    // The image itself is valid, so the failure can only come from the device. The 2 in the
    // expected message is the slot of TEX_FX_GLARE, checked again below.
    record->createTextureResult = GPU_ERR_OUT_OF_MEMORY;
    EXPECT_EQ(Load("TEX_FX_GLARE", Png(2, 2, false)), 0);
    EXPECT_TRUE(Fatal("CreateFromFileInMemory : 2 : SYS_E_OUTOFMEMORY"));
    EXPECT_FALSE(TEX_HasTexture(2));
}

// The page and temporary-texture pools: release, rename, create again in the same slot; a stage
// that had the slot bound receives the new texture.
TEST_F(TexTest, PoolSlotIsReleasedRenamedAndRebound)
{
    int slot = TEX_FIRST_PAGE_SLOT;
    ASSERT_EQ(TEX_CreateFromMemory(slot, Png(2, 2, false).data(), (int)Png(2, 2, false).size()), slot);
    // Bound before the release, so that the stage remembers this slot when its texture goes away.
    TEX_Bind(slot, 0);
    TEX_Release(slot);
    EXPECT_STREQ(TEX_SlotName(slot), "");
    EXPECT_FALSE(TEX_HasTexture(slot));
    EXPECT_EQ(record->liveTextures, 0);
    TEX_SetSlotName(slot, "TEX_PAGE_PICTURE_WITH_A_VERY_LONG_NAME");
    // The name is cut to 31 characters; the one given has 38.
    EXPECT_STREQ(TEX_SlotName(slot), "TEX_PAGE_PICTURE_WITH_A_VERY_LO");
    Bytes file = Png(4, 4, true);
    ASSERT_EQ(TEX_CreateFromMemory(slot, file.data(), (int)file.size()), slot);
    // Drops the earlier calls so that the count covers the next bind alone. A bind that skipped
    // the device because the slot number is unchanged would leave the stage without the new
    // texture.
    GPU_FakeClearCalls(record.get());
    TEX_Bind(slot, 0);
    EXPECT_EQ(GPU_FakeCount(record.get(), GPU_CALL_SET_TEXTURE), 1);
    EXPECT_NE(record->texture, nullptr);
    EXPECT_EQ(record->texture, TEX_Slots[slot].texture);

    EXPECT_STREQ(TEX_SlotName(0), "");
    EXPECT_STREQ(TEX_SlotName(TEX_MAX_SLOTS), "");
    // No expectation follows: these calls with indexes outside the table only have to return
    // without touching memory.
    TEX_SetSlotName(-1, "TEX_X");
    TEX_Release(TEX_MAX_SLOTS);
}

TEST_F(TexTest, MissingTexturesBindWhiteUntilItLoads)
{
    TEX_Bind(15, 0);                     // TEX_BAR has no texture yet
    EXPECT_EQ(record->texture, nullptr); // the device's white texel
    Bytes white = Png(1, 1, false);
    ASSERT_EQ(Load("TEX_FX_WHITE", white), TEX_SLOT_WHITE);
    // The same bind as before now gives the white texture: the substitute is chosen at bind time,
    // not fixed when the slot was first used.
    TEX_Bind(15, 0);
    EXPECT_EQ(record->texture, TEX_Slots[TEX_SLOT_WHITE].texture);
    TEX_Bind(0, 0);
    EXPECT_EQ(record->texture, TEX_Slots[TEX_SLOT_WHITE].texture);
}

TEST_F(TexTest, PointFilterListIgnoresCaseRepeatsAndOverflow)
{
    TEX_AddPointFiltered("TEX_LOADINGBACK");
    TEX_AddPointFiltered("tex_loadingback");
    EXPECT_TRUE(TEX_IsPointFiltered("Tex_LoadingBack"));
    EXPECT_FALSE(TEX_IsPointFiltered("TEX_TITLE01"));
    EXPECT_FALSE(TEX_IsPointFiltered(nullptr));
    // Both spellings above share one entry, so these names fill the list exactly. Had the repeat
    // taken an entry, the last of them would find no room.
    for (int i = 1; i < TEX_MAX_POINT_FILTERED; i++)
        TEX_AddPointFiltered(("TEX_P" + std::to_string(i)).c_str());
    EXPECT_TRUE(TEX_IsPointFiltered("TEX_P99"));
    TEX_AddPointFiltered("TEX_ONE_TOO_MANY");
    EXPECT_FALSE(TEX_IsPointFiltered("TEX_ONE_TOO_MANY"));
}

// An image wider than the device allows is shrunk to fit, keeping its shape; the slot keeps the
// source size.
TEST_F(TexTest, ImagesBeyondTheDeviceLimitAreShrunk)
{
    record->caps.maxTextureWidth = record->caps.maxTextureHeight = 16;
    int index = Load("TEX_WIDE", Png(64, 8, false));
    ASSERT_NE(index, 0);
    const GPU_FakeCall* create = GPU_FakeFind(record.get(), GPU_CALL_CREATE_TEXTURE, 0);
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->a, 16u);
    // The width shrinks from 64 to 16, a factor of 4, so the height goes from 8 to 2.
    EXPECT_EQ(create->b, 2u);
    EXPECT_FLOAT_EQ(TEX_Slots[index].width, 64.0f);
}

TEST_F(TexTest, InitReleasesEveryTextureAndRestoresTheNames)
{
    Load("TEX_BAR", Png(1, 1, false));
    Load("TEX_DYN", Png(1, 1, false));
    // Releasing a slot clears its name, so TEX_T_00 can be found below only if TEX_Init writes the
    // fixed names again.
    TEX_Release(TEX_FIRST_TEMP_SLOT);
    TEX_Init();
    EXPECT_EQ(record->liveTextures, 0);
    EXPECT_EQ(TEX_Find("TEX_DYN"), 0);
    EXPECT_EQ(TEX_Find("TEX_T_00"), TEX_FIRST_TEMP_SLOT);
    EXPECT_FALSE(TEX_HasTexture(15));
}

} // namespace
