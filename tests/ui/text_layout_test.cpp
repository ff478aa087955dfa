// Text layout: wrapping, justification, mark-up, limits, measuring, and measured positions that
// agree with what is drawn.
#include <cmath>
#include <string>
#include <vector>

#include "ui_fixture.h"

namespace {

class TextLayoutTest : public UiDrawTest
{
  protected:
    // Draws and returns the glyph quads.
    std::vector<DrawnQuad> Draw(const char16_t* text, char justify, float x1 = 0.1f, float x2 = 0.6f,
                                float size = 1)
    {
        quads.clear();
        TXT_SetBox(x1, 0.2f, x2, 0.8f);
        TXT_Draw(text, 1.0f, size, size, justify);
        return Glyphs();
    }
};

struct LayoutCase
{
    const char* name;
    const char16_t* text;
    char justify;
    std::vector<float> lefts; // each glyph's left edge, in order
    std::vector<int> lineOf;  // each glyph's line (0 first)
};

TEST_F(TextLayoutTest, LinesAsATable)
{
    const float A = ADVANCE, B = BLANK, L = 0.1f, W = 0.5f;
    const LayoutCase cases[] = {
        { "wrap at the blank",
          u"AAAA BBBB",
          'l',
          { L, L + A, L + 2 * A, L + 3 * A, L, L + A, L + 2 * A, L + 3 * A },
          { 0, 0, 0, 0, 1, 1, 1, 1 } },
        { "wrap after the hyphen, which stays on the first line",
          u"AAAA-BBBB",
          'l',
          { L, L + A, L + 2 * A, L + 3 * A, L + 4 * A, L, L + A, L + 2 * A, L + 3 * A },
          { 0, 0, 0, 0, 0, 1, 1, 1, 1 } },
        { "centre", u"AB", 'c', { L + W / 2 - A, L + W / 2 }, { 0, 0 } },
        { "right", u"AB", 'r', { L + W - 2 * A, L + W - A }, { 0, 0 } },
        // Three blanks met; the two inner ones share what is left, so the line reaches the edge.
        { "justify spreads a wrapped line, the last line stays left",
          u"AA BB CC DD",
          'j',
          { L, L + A, L + 2 * A + 2 * B, L + 3 * A + 2 * B, L + 4 * A + 4 * B, L + 5 * A + 4 * B, L, L + A },
          { 0, 0, 0, 0, 0, 0, 1, 1 } },
        { "line feeds and ~~ break lines", u"A~~B\nC", 'l', { L, L, L }, { 0, 1, 2 } },
        { "hidden glyphs take room", u"A~H1B~H0C", 'l', { L, L + 2 * A }, { 0, 0 } },
        { "another letter continues where the last line stopped",
          u"AB~~CD",
          'x',
          { L, L + A, L + 2 * A, L + 3 * A },
          { 0, 0, 1, 1 } },
        { "~M changes the justification of its line", u"A~~~MrB", 'l', { L, L + W - A }, { 0, 1 } },
        { "a word wider than the box ends the text", u"AAAAAAAAAA", 'l', {}, {} },
        { "only the lines before the long word are drawn", u"BB AAAAAAAAAA CC", 'l', { L, L + A }, { 0, 0 } },
        { "a tilde before another letter is dropped", u"~xA", 'l', { L, L + A }, { 0, 0 } },
        { "a code cut short is text", u"A~C9", 'l', { L, L + A, L + 2 * A }, { 0, 0, 0 } },
    };
    for (const LayoutCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<DrawnQuad> g = Draw(c.text, c.justify);
        ASSERT_EQ(g.size(), c.lefts.size());
        float firstTop = g.empty() ? 0 : g[0].Top();
        for (size_t i = 0; i < g.size(); i++)
        {
            EXPECT_NEAR(g[i].Left(), c.lefts[i], 1e-4f) << "glyph " << i;
            // Lines are 0.1 apart at size 1.
            EXPECT_NEAR(g[i].Top() - firstTop, c.lineOf[i] * 0.1f, 1e-4f) << "glyph " << i;
        }
    }
}

TEST_F(TextLayoutTest, ColourCodesLastForTheRestOfTheText)
{
    std::vector<DrawnQuad> g = Draw(u"A~C900B~~C~C999D", 'l');
    ASSERT_EQ(g.size(), 4u);
    EXPECT_EQ(g[0].Red(), 127);
    EXPECT_EQ(g[1].Red(), 255);
    EXPECT_EQ(g[1].Green(), 0);
    EXPECT_EQ(g[2].Red(), 255); // the colour stays on the next line
    EXPECT_EQ(g[2].Blue(), 0);
    EXPECT_EQ(g[3].Blue(), 255);
}

TEST_F(TextLayoutTest, SizeCodeHalvesWhatFollowsAndKeepsTheRatio)
{
    std::vector<DrawnQuad> g = Draw(u"A~S050AA", 'l', 0.1f, 0.6f, 2.0f);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_NEAR(g[1].Left() - g[0].Left(), 2 * ADVANCE, 1e-4f);
    EXPECT_NEAR(g[2].Left() - g[1].Left(), 0.5f * ADVANCE, 1e-4f);
    EXPECT_NEAR(g[0].Bottom() - g[0].Top(), 2 * 40.0f / 512, 1e-4f);
    EXPECT_NEAR(g[1].Bottom() - g[1].Top(), 0.5f * 40.0f / 512, 1e-4f);
}

TEST_F(TextLayoutTest, CharacterLimitCountsBlanksAndGlyphs)
{
    TXT_SetCharLimit(5);
    std::vector<DrawnQuad> g = Draw(u"AB CDE", 'l');
    EXPECT_EQ(g.size(), 4u); // A, B, the blank, C and D
    // The state is back at rest after every draw.
    g = Draw(u"AB CDE", 'l');
    EXPECT_EQ(g.size(), 5u);
}

TEST_F(TextLayoutTest, VerticalCentringScalesTheSizesOnce)
{
    // A font scale other than 1 would centre wrongly if the sizes were scaled twice.
    MakeTestFont(0.4f, 0.1f);
    TXT_SetBox(0.0f, 0.2f, 1.0f, 0.8f);
    quads.clear();
    TXT_Draw(u"AB~~CD", 1.0f, 1.0f, 1.0f, 'C');
    std::vector<DrawnQuad> g = Glyphs();
    ASSERT_EQ(g.size(), 4u);
    // Two lines of 0.04 each: the first reference line sits half a line above the centre.
    const float size = 0.4f, bearing = 20.0f / 512 * size;
    EXPECT_NEAR(g[0].Top(), 0.5f - 0.02f - bearing, 1e-4f);
    EXPECT_NEAR(g[2].Top(), 0.5f + 0.02f - bearing, 1e-4f);
    float width = 0, height = 0;
    int lines = 0;
    TXT_Measure(u"AB~~CD", 1, 1, &width, &height, nullptr, &lines, 0);
    EXPECT_NEAR(width, 2 * ADVANCE * size, 1e-5f);
    EXPECT_NEAR(height, 0.08f, 1e-5f);
    EXPECT_EQ(lines, 2);
}

TEST_F(TextLayoutTest, MeasuredPositionsAreWhereGlyphsAreDrawn)
{
    const char16_t* texts[] = { u"AB CD-EF", u"A~S070BC D~S120E", u"AB~H1CD~H0E F" };
    for (const char16_t* text : texts)
        for (char justify : { 'l', 'c', 'r', 'L', 'C' })
        {
            SCOPED_TRACE(std::string(1, justify));
            TXT_SetBox(0.1f, 0.2f, 0.95f, 0.8f);
            float positions[64];
            TXT_Measure(text, 1, 1, nullptr, nullptr, positions, nullptr, 64);
            std::vector<DrawnQuad> g = Draw(text, justify, 0.1f, 0.95f);
            // Every drawn glyph starts at the line's x plus its measured pen (the glyphs have no
            // bearing); blanks and hidden glyphs have positions but no quads.
            std::vector<float> drawn;
            for (const DrawnQuad& q : g)
                drawn.push_back(q.Left() - TXT_LineStartX);
            std::u16string t = text;
            int p = 0;
            size_t k = 0;
            bool hidden = false;
            for (size_t i = 0; i < t.size(); i++)
            {
                if (t[i] == u'~')
                {
                    if (t[i + 1] == u'H')
                        hidden = t[i + 2] == u'1';
                    i += t[i + 1] == u'S' ? 4 : 2;
                    continue;
                }
                if (t[i] != u' ' && !hidden)
                {
                    ASSERT_LT(k, drawn.size());
                    EXPECT_NEAR(drawn[k], positions[p], 1e-5f) << "character " << i;
                    k++;
                }
                p++;
            }
            EXPECT_EQ(k, drawn.size());
            EXPECT_EQ(positions[p + 1], -1.0f);
        }
}

TEST_F(TextLayoutTest, MeasureCountsLinesAndStopsAtAnOverflow)
{
    TXT_SetBox(0.1f, 0.2f, 0.6f, 0.8f);
    const struct
    {
        const char16_t* text;
        float width;
        int lines;
    } cases[] = {
        { u"AAAA BBBB", 4 * ADVANCE, 2 },     { u"AA~~AAAAA", 5 * ADVANCE, 2 }, { u"", 0, 1 },
        { u"AAAAAAAAAA AA", 9 * ADVANCE, 1 }, { u"A~T000B", 2 * ADVANCE, 1 }, // measuring passes over tabs
    };
    for (const auto& c : cases)
    {
        float width = -1, height = -1;
        int lines = -1;
        TXT_Measure(c.text, 1, 1, &width, &height, nullptr, &lines, 0);
        EXPECT_NEAR(width, c.width, 1e-5f);
        EXPECT_EQ(lines, c.lines);
        EXPECT_NEAR(height, 0.1f * c.lines, 1e-5f);
    }
    // A positions array is never written past its room.
    float small[3] = { 7, 7, 7 };
    TXT_Measure(u"ABCDEFG", 1, 1, nullptr, nullptr, small, nullptr, 2);
    EXPECT_EQ(small[2], 7.0f);
}

TEST_F(TextLayoutTest, TildeAtTheEndOfAFullTextIsDropped)
{
    // The text fills the shared result buffer, so its terminator is the buffer's last
    // character: the closing "~" must not look behind it for a code.
    std::u16string text(TXT_RESULT_SIZE - 2, u'A');
    text += u'~';
    TXT_SetBox(0, 0.2f, 1e6f, 0.8f);
    float width = 0;
    int lines = 0;
    TXT_Measure(text.c_str(), 1, 1, &width, nullptr, nullptr, &lines, 0);
    EXPECT_EQ(lines, 1);
    EXPECT_NEAR(width, (TXT_RESULT_SIZE - 2) * ADVANCE, 1e-3f);
    quads.clear();
    TXT_Draw(text.c_str(), 1, 1, 1, 'l');
    EXPECT_EQ(Glyphs().size(), (size_t)(TXT_RESULT_SIZE - 2));
    quads.clear();
    TXT_Draw(u"A~", 1, 1, 1, 'C');
    EXPECT_EQ(Glyphs().size(), 1u);
}

TEST_F(TextLayoutTest, EmptyTextPlacesTheLineStart)
{
    TXT_SetBox(0.2f, 0.2f, 0.6f, 0.8f);
    TXT_Draw(u"", 1, 1, 1, 'C');
    EXPECT_NEAR(TXT_LineStartX, 0.4f, 1e-6f);
    TXT_Draw(nullptr, 1, 1, 1, 'l');
    EXPECT_NEAR(TXT_LineStartX, 0.2f, 1e-6f);
}

TEST_F(TextLayoutTest, GlyphLookUpFallsBackToTheExtendFontThenQuestionMark)
{
    std::vector<DrawnQuad> g = Draw(u"AÄ€", 'l', 0.1f, 0.9f);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0].texture, 18);
    EXPECT_EQ(g[1].texture, 19); // the extend font's texture for its glyph
    EXPECT_EQ(g[2].texture, 18);
    EXPECT_EQ(TXT_GetGlyph(0x20AC), TXT_GetGlyph('?'));
    EXPECT_EQ(TXT_GetGlyph(-5), TXT_GetGlyph('?'));
    EXPECT_EQ(TXT_GetGlyph(0xC4)->extend, 1);
    TXT_SetFont(4); // never loaded: the first loaded slot
    EXPECT_EQ(TXT_CurrentFont, &TXT_Fonts[0]);
}

TEST_F(TextLayoutTest, TextTurnsAboutItsPivotAndNarrowTextWidensBytes)
{
    TXT_SetAngle(1.5707964f, 0.1f, 0.5f);
    std::vector<DrawnQuad> g = Draw(u"A", 'l');
    ASSERT_EQ(g.size(), 1u);
    // Turned a quarter clockwise about (0.1, 0.5): the top-left corner goes right of the pivot.
    EXPECT_GT(g[0].v[0].x / CFG_Width, 0.1f);
    quads.clear();
    TXT_SetBox(0.1f, 0.2f, 0.9f, 0.8f);
    TXT_DrawA("AB", 1, 1, 1, 'l');
    EXPECT_EQ(Glyphs().size(), 2u);
    EXPECT_NEAR(Glyphs()[0].v[0].y, Glyphs()[0].v[1].y, 1e-3f); // the angle was reset
}

TEST_F(TextLayoutTest, NarrowTextIsLatin1)
{
    // The byte 0xC4 is the character U+00C4 (the extend font's glyph), not "?" at 0xFFC4.
    quads.clear();
    TXT_SetBox(0.1f, 0.2f, 0.9f, 0.8f);
    TXT_DrawA("A\xC4", 1, 1, 1, 'l');
    std::vector<DrawnQuad> narrow = Glyphs();
    ASSERT_EQ(narrow.size(), 2u);
    EXPECT_EQ(narrow[1].texture, 19);
    std::vector<DrawnQuad> wide = Draw(u"A\u00C4", 'l', 0.1f, 0.9f);
    ASSERT_EQ(wide.size(), 2u);
    EXPECT_EQ(narrow[1].v[0].u, wide[1].v[0].u);
    EXPECT_EQ(narrow[1].v[0].v, wide[1].v[0].v);

    float narrowWidth = 0, wideWidth = 0;
    TXT_MeasureA("\xC4\xE9", 1, 1, &narrowWidth, nullptr, nullptr, nullptr, 0);
    TXT_Measure(u"\u00C4\u00E9", 1, 1, &wideWidth, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(narrowWidth, wideWidth);
}

} // namespace
