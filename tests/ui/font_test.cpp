// Glyph texts and font slots: the nine numbers of a glyph, the end of the list, refused codes,
// the blank's advance, size variants and the font rows.
#include <string>

#include "ui_fixture.h"

namespace {

class FontTest : public UiDrawTest
{
};

TEST_F(FontTest, GlyphNumbersBecomeFractionsOfTheAtlas)
{
    TXT_Font f{};
    // code, width, height, bearing x, bearing y, advance, raw, u, v
    ASSERT_TRUE(TXT_ReadGlyphs(&f,
                               "32,0,0,0,0,10,0,0,0\n(65, 25.5, 40, -2, 20, 30, 7, 128, 64.5)\n"
                               "-1,-1,-1,-1,-1,-1,-1,-1,-1\n66,1,1,1,1,1,1,1,1\n",
                               256, 128, -0.01f, true));
    ASSERT_EQ(f.glyphCount, 2); // nothing after the closing group
    EXPECT_EQ(f.lookupSize, 66);
    const TXT_Glyph& a = f.glyphs[f.lookup['A']];
    EXPECT_FLOAT_EQ(a.width, 25.5f / 256);
    EXPECT_FLOAT_EQ(a.height, 40.0f / 128);
    EXPECT_FLOAT_EQ(a.bearingX, -2.0f / 256);
    EXPECT_FLOAT_EQ(a.bearingY, 20.0f / 128);
    EXPECT_FLOAT_EQ(a.advance, 30.0f / 256 - 0.01f);
    EXPECT_EQ(a.raw, 7);
    EXPECT_FLOAT_EQ(a.u, 0.5f);
    EXPECT_FLOAT_EQ(a.v, 64.5f / 128);
    EXPECT_EQ(a.extend, 1);
    // The first glyph advances by half the mean advance, the spacing included.
    EXPECT_FLOAT_EQ(f.glyphs[0].advance, ((10.0f / 256 - 0.01f) + (30.0f / 256 - 0.01f)) / 2 * 0.5f);
    EXPECT_EQ(f.lookup['B' - 1], 1);
    EXPECT_EQ(f.lookup[33], -1);
    MEM_Free(f.glyphs, "Font Definitions");
    MEM_Free(f.lookup, "Font Lookup");
}

TEST_F(FontTest, GlyphTextsThatEndEarlyOrHoldBadCodes)
{
    const struct
    {
        const char* name;
        const char* text;
        int glyphs, lookupSize;
    } cases[] = {
        { "no closing group: the text ends the list", "32,0,0,0,0,8,0,0,0 65,8,8,0,0,8,0,0,0", 2, 66 },
        { "a group cut short is no glyph", "32,0,0,0,0,8,0,0,0 65,8,8", 1, 33 },
        { "codes outside 0..65535 are refused", "32,0,0,0,0,8,0,0,0 -5,1,1,1,1,1,1,1,1 70000,1,1,1,1,1,1,1,1",
          1, 33 },
        { "the largest code", "65535,1,1,1,1,1,1,1,1", 1, 65536 },
        { "an empty text", "", 0, 0 },
        { "only the closing group", "-1,-1,-1,-1,-1,-1,-1,-1,-1", 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TXT_Font f{};
        EXPECT_EQ(TXT_ReadGlyphs(&f, c.text, 512, 512, 0, false), c.glyphs > 0);
        EXPECT_EQ(f.glyphCount, c.glyphs);
        EXPECT_EQ(f.lookupSize, c.lookupSize);
        MEM_Free(f.glyphs, "Font Definitions");
        MEM_Free(f.lookup, "Font Lookup");
    }
}

TEST_F(FontTest, SizeVariants)
{
    TXT_SetFontVariant(0, 256, 40);
    EXPECT_EQ(TXT_Fonts[0].texture256, 40);
    EXPECT_EQ(TXT_Fonts[0].texture128, 40); // the 256 copy serves small text too
    TXT_SetFontVariant(0, 128, 41);
    EXPECT_EQ(TXT_Fonts[0].texture128, 41);
    TXT_SetFontVariant(0, 256, 0); // no texture: ignored
    EXPECT_EQ(TXT_Fonts[0].texture256, 40);
    TXT_SetFontVariant(4, 256, 42); // a slot without glyphs: ignored
    EXPECT_EQ(TXT_Fonts[4].texture256, 0);
    TXT_SetFontVariant(9, 256, 42);

    // Small text takes the small copy: "A" is 32 of 512, so below 8 pixels the 128 copy.
    quads.clear();
    TXT_SetBox(0, 0, 1, 1);
    TXT_Draw(u"A", 1, 0.1f, 0.1f, 'l'); // 800 x 0.1 x 0.0625 x 1.25 = 6 pixels
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, 41);
    quads.clear();
    TXT_Draw(u"A", 1, 0.2f, 0.2f, 'l'); // 12 pixels: the 256 copy
    EXPECT_EQ(quads[0].texture, 40);
    quads.clear();
    TXT_Draw(u"A", 1, 1.0f, 1.0f, 'l');
    EXPECT_EQ(quads[0].texture, 18);
}

TEST_F(FontTest, FontRowsNeedTheirTextureAndGlyphText)
{
    // The fixed slots keep their names without textures, and the archive holds no glyph text:
    // no font loads, and text draws nothing.
    TXT_FreeFonts();
    TXT_LoadFonts();
    for (const TXT_Font& f : TXT_Fonts)
        EXPECT_EQ(f.glyphs, nullptr);
    TXT_SetFont(0);
    EXPECT_EQ(TXT_CurrentFont, nullptr);
    quads.clear();
    TXT_SetBox(0, 0, 1, 1);
    TXT_Draw(u"AB", 1, 1, 1, 'l');
    EXPECT_TRUE(quads.empty());
    float width = -1;
    TXT_Measure(u"AB", 1, 1, &width, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(width, 0);
}

} // namespace
