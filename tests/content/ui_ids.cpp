// Content that the user interface names: fonts and their glyph texts, the language file with
// every "T_" id the code uses, the widget textures and the splash's pictures and page; each read
// with the game's own loaders.
#include <cstdio>
#include <memory>
#include <string>

#include "content/content_check.h"
#include "core/cfg.h"
#include "graphics/dev.h"
#include "graphics/tex.h"
#include "platform/gpu.h"
#include "platform/sys.h"
#include "ui/pag.h"
#include "ui/spl.h"
#include "ui/txt.h"
#include "support/present_params.h"

static const char* const UI_IDS[] = {
    "TXT_LANGUAGE",        "TEX_ARROWON",          "TEX_ARROWOFF",    "TEX_BAR",
    "TEX_BUTTON",          "TEX_CHECKBOX",         "TEX_FONT_GAME",   "TEX_FONT_GAME_256",
    "TEX_FONT_GAME_128",   "TXT_FONT_GAME",        "TEX_FONT_ARIAL",  "TEX_FONT_ARIAL_256",
    "TEX_FONT_ARIAL_128",  "TXT_FONT_ARIAL",       "TEX_FONT_GAMEEX", "TEX_FONT_GAMEEX_256",
    "TEX_FONT_GAMEEX_128", "TXT_FONT_GAMEEX",      "TEX_PRESPLASH",   "TEX_POSTSPLASH",
    "PAG_TARNWICKSPLASH",  "TEX_TARNWICKSPLASH03",
};

// Every language id that code names (the screens, the attempt, the high scores).
static const char16_t* const UI_TEXT_IDS[] = {
    u"T_LANGUAGE", u"T_TITLE01", u"T_ING01",  u"T_ICS02",    u"T_ICS03",   u"T_MAINMENU", u"T_ING08",
    u"T_ING08B",   u"T_ING09",   u"T_ING09B", u"T_ING10",    u"T_ING11",   u"T_ING11B",   u"T_ING12",
    u"T_ING12B",   u"T_ING32",   u"T_BT01",   u"T_BY01",     u"T_EXTRA01", u"T_STARS01",  u"T_STARS01B",
    u"T_LEVEL01",  u"T_PLAY",    u"T_ING22",  u"T_TILT01",   u"T_ING25",   u"T_ING26",    u"T_CB02",
    u"T_CB03",     u"T_CB04",    u"T_CB05",   u"T_CONTINUE", u"T_LDNA",    u"T_ING31",    u"T_HS_03",
    u"T_HS_04",    u"T_HS_07",   u"T_HS_08",
};

TEST(ContentIds, UserInterface)
{
    CONTENT_ExpectIds(UI_IDS);
}

// The built archive's content through the game's loaders, over the recording device.
class UiContent : public ::testing::Test
{
  protected:
    std::unique_ptr<GPU_FakeRecord> record = std::make_unique<GPU_FakeRecord>();
    SYS_Record boxes{};

    void SetUp() override
    {
        ASSERT_TRUE(CONTENT_OpenArchive());
        SYS_UseRecorder(&boxes);
        boxes.answer = SYS_ANSWER_CANCEL;
        APP_Quit = 0;
        GPU_UseFake(record.get());
        GPU_Adapter* adapter = GPU_CreateAdapter(nullptr);
        ASSERT_NE(adapter, nullptr);
        GPU_PresentParams params = TestPresentParams(800, 600);
        DEV_Device = nullptr;
        ASSERT_EQ(adapter->CreateDevice(params, &DEV_Device), GPU_OK);
        TEX_Init();
        for (const char* id : UI_IDS)
            if (id[0] == 'T' && id[1] == 'E')
                LMO_LoadTexture(id);
    }

    void TearDown() override
    {
        TXT_FreeFonts();
        TXT_FreeLanguage();
        TEX_Init();
        DEV_Device = nullptr;
        GPU_UseFake(nullptr);
        SYS_UseRecorder(nullptr);
        TXT_LanguageId = 0;
    }
};

TEST_F(UiContent, LanguageFileReadsWithoutErrorAndHoldsEveryId)
{
    TXT_LoadLanguage();
    EXPECT_EQ(APP_Quit, 0);
    EXPECT_EQ(boxes.boxes, 0) << boxes.lastBoxText;
    EXPECT_EQ(TXT_LooseLanguage, 0);
    EXPECT_EQ(TXT_LanguageId, 0);
    for (const char16_t* id : UI_TEXT_IDS)
    {
        TXT_Entry* e = TXT_FindEntry(id);
        EXPECT_NE(e, nullptr) << TXT_ToNarrowTemp(id);
        if (e)
        {
            EXPECT_GT(TXT_Length(e->text), 0) << TXT_ToNarrowTemp(id);
        }
    }
}

TEST_F(UiContent, WidgetTexturesHaveTheirLayouts)
{
    const struct
    {
        const char* id;
        float width, height;
    } cases[] = { { "TEX_ARROWON", 128, 128 },
                  { "TEX_ARROWOFF", 128, 128 },
                  { "TEX_BAR", 256, 64 },
                  { "TEX_BUTTON", 256, 256 },
                  { "TEX_CHECKBOX", 128, 128 } };
    for (const auto& c : cases)
    {
        int t = TEX_Find(c.id);
        ASSERT_TRUE(TEX_HasTexture(t)) << c.id;
        EXPECT_EQ(TEX_Slots[t].width, c.width) << c.id;
        EXPECT_EQ(TEX_Slots[t].height, c.height) << c.id;
        EXPECT_TRUE(TEX_Slots[t].hasAlpha) << c.id; // the slider bar's look needs alpha too
    }
}

TEST_F(UiContent, FontsLoadWithTheirGlyphsAndSizeVariants)
{
    TXT_LoadLanguage();
    TXT_LoadFonts();
    for (int slot : { 0, 2 })
    {
        SCOPED_TRACE(slot);
        TXT_Font& f = TXT_Fonts[slot];
        ASSERT_NE(f.lookup, nullptr);
        EXPECT_NE(f.texture256, 0);
        EXPECT_NE(f.texture128, 0);
        TXT_SetFont(slot);
        // The blank first, "?" and "A", and the whole of Latin-1.
        EXPECT_EQ(f.glyphs[0].code, ' ');
        for (int c = 32; c < 256; c++)
        {
            if (c < 127 || c > 160)
            {
                EXPECT_EQ(TXT_GetGlyph(c)->code, c) << c;
            }
        }
        EXPECT_GT(TXT_GetGlyph('A')->width, 0);
    }
    // The plain font holds every character a name may have.
    TXT_SetFont(2);
    for (int c = 1; c < 0x10000; c++)
    {
        if (TXT_IsNameChar(c, true))
        {
            EXPECT_EQ(TXT_GetGlyph(c)->code, c) << c;
        }
    }
    EXPECT_EQ(TXT_Fonts[0].extend, nullptr);

    // German adds the extension font to the game font.
    TXT_LanguageId = 1;
    TXT_LoadFonts();
    ASSERT_EQ(TXT_Fonts[0].extend, &TXT_Fonts[1]);
    TXT_SetFont(0);
    const TXT_Glyph* euro = TXT_GetGlyph(0x20AC);
    EXPECT_EQ(euro->code, 0x20AC);
    EXPECT_EQ(euro->extend, 1);
}

// The splash's two pictures are full-screen images (exactly 1024 x 768); the maker's page holds
// pictures only (no font is loaded while it runs), its hidden backdrop loads the picture drawn
// behind the pieces, and its ten pieces p0 to p9 each load their texture and take a rectangle
// of it.
TEST_F(UiContent, SplashPicturesAndTheMakersPage)
{
    for (const char* id : { "TEX_PRESPLASH", "TEX_POSTSPLASH" })
    {
        int t = TEX_Find(id);
        ASSERT_TRUE(TEX_HasTexture(t)) << id;
        EXPECT_EQ(TEX_Slots[t].width, 1024.0f) << id;
        EXPECT_EQ(TEX_Slots[t].height, 768.0f) << id;
    }
    PAG_InitSlots();
    ASSERT_TRUE(PAG_Load("PAG_TARNWICKSPLASH", 0, true, false, false));
    EXPECT_EQ(PAG_Slots[0].textCount, 0);
    EXPECT_EQ(PAG_Slots[0].modelCount, 0);
    PAG_PicElem* backdrop = PAG_FindPicture("backdrop", 0);
    ASSERT_NE(backdrop, nullptr);
    EXPECT_STREQ(backdrop->textureName, "TEX_TARNWICKSPLASH03");
    ASSERT_TRUE(TEX_HasTexture(backdrop->texture));
    EXPECT_EQ(TEX_Slots[backdrop->texture].width, 1024.0f);
    EXPECT_EQ(TEX_Slots[backdrop->texture].height, 768.0f);
    for (int i = 0; i < SPL_MAX_PIECES; i++)
    {
        char name[8];
        snprintf(name, sizeof name, "p%d", i);
        PAG_PicElem* piece = PAG_FindPicture(name, 0);
        ASSERT_NE(piece, nullptr) << name;
        EXPECT_TRUE(TEX_HasTexture(piece->texture)) << name << " " << piece->textureName;
        EXPECT_TRUE(piece->u1 >= 0 && piece->u1 < piece->u2 && piece->u2 <= 1) << name;
        EXPECT_TRUE(piece->v1 >= 0 && piece->v1 < piece->v2 && piece->v2 <= 1) << name;
        EXPECT_EQ(piece->hidden, 0) << name;
    }
    EXPECT_EQ(PAG_Slots[0].pictureCount, 1 + SPL_MAX_PIECES);
    PAG_UnloadSlot(0, true);
}
