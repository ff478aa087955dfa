// Fonts: the font rows, the glyph-text reader, the font slots with their extend fonts and size
// variants, glyph look-up, start-up of the language and fonts, and the translator's reload key.
#include "ui/txt.h"

#include <cstring>

#include "core/key.h"
#include "core/lmo.h"
#include "core/log.h"
#include "core/mem.h"
#include "core/tok.h"
#include "graphics/tex.h"

TXT_Font TXT_Fonts[TXT_FONT_SLOTS];
TXT_Font* TXT_CurrentFont;

enum
{
    TXT_GLYPH_NUMBERS = 9
};

// One font row: the language it serves (0 every language), its slot and content.
struct TXT_FontDef
{
    int language;
    int slot;
    const char* texture;
    const char* glyphs;
    float scale, spacing, lineHeight;
};

static const TXT_FontDef TXT_FontDefs[] = {
    { 0, 0, "TEX_FONT_GAME", "TXT_FONT_GAME", 0.4f, -0.012f, 0.14f },
    { 0, 2, "TEX_FONT_ARIAL", "TXT_FONT_ARIAL", 1.0f, -0.005f, 0.068f },
    { 1, 0, "TEX_FONT_GAMEEX", "TXT_FONT_GAMEEX", 0.4f, -0.012f, 0.14f },
    { 9, 0, "TEX_FONT_GAME", "TXT_FONT_GAME", 0.65f, -0.008f, 0.09f },
    { -1, 0, nullptr, nullptr, 0, 0, 0 },
};

static void txt_ClearFont(TXT_Font* font)
{
    MEM_Free(font->glyphs, "Font Definitions");
    MEM_Free(font->lookup, "Font Lookup");
    memset(font, 0, sizeof(*font));
}

void TXT_FreeFonts()
{
    for (TXT_Font& f : TXT_Fonts)
        txt_ClearFont(&f);
    TXT_CurrentFont = nullptr;
}

// The words of a glyph text (blanks, line ends, parentheses and commas separate them).
static int txt_CountWords(const char* text)
{
    int words = 0;
    bool inWord = false;
    for (const char* p = text; *p; p++)
    {
        bool separator = strchr(" \t\r\n(),", *p) != nullptr;
        if (!separator && !inWord)
            words++;
        inWord = !separator;
    }
    return words;
}

/*
==================
TXT_ReadGlyphs

Nine numbers per glyph: code; width and height; bearing x and y; advance; a raw number; u and v
(pixels). The list ends with a group whose ninth number is -1, or with the text. Glyphs whose code
lies outside 0..65535 are refused.
==================
*/
bool TXT_ReadGlyphs(TXT_Font* font, const char* text, float texWidth, float texHeight, float spacing,
                    bool extend)
{
    if (!font || !text || texWidth <= 0 || texHeight <= 0)
        return false;
    int groups = txt_CountWords(text) / TXT_GLYPH_NUMBERS;
    int count = 0;
    TOK_BeginMem(text, true);
    while (count < groups)
    {
        int last = 0;
        for (int i = 0; i < TXT_GLYPH_NUMBERS; i++)
            last = TOK_ReadInt();
        if (last == -1)
            break;
        count++;
    }
    TOK_End();
    if (count == 0)
        return false;

    TXT_Glyph* glyphs = (TXT_Glyph*)MEM_AllocZero(sizeof(TXT_Glyph) * count, "Font Definitions");
    if (!glyphs)
        return false;
    int kept = 0, highest = -1;
    TOK_BeginMem(text, true);
    for (int i = 0; i < count; i++)
    {
        TXT_Glyph g{};
        g.code = TOK_ReadInt();
        g.width = TOK_ReadFloat() / texWidth;
        g.height = TOK_ReadFloat() / texHeight;
        g.bearingX = TOK_ReadInt() / texWidth;
        g.bearingY = TOK_ReadInt() / texHeight;
        g.advance = TOK_ReadInt() / texWidth + spacing;
        g.raw = TOK_ReadInt();
        g.u = TOK_ReadFloat() / texWidth;
        g.v = TOK_ReadFloat() / texHeight;
        g.extend = extend ? 1 : 0;
        if (g.code < 0 || g.code > TXT_MAX_GLYPH_CODE)
            continue;
        glyphs[kept++] = g;
        if (g.code > highest)
            highest = g.code;
    }
    TOK_End();
    if (kept == 0)
    {
        MEM_Free(glyphs, "Font Definitions");
        return false;
    }

    // The first glyph (the blank) advances by half the mean advance.
    float sum = 0;
    for (int i = 0; i < kept; i++)
        sum += glyphs[i].advance;
    glyphs[0].advance = sum / kept * 0.5f;

    int* lookup = (int*)MEM_Alloc(sizeof(int) * (highest + 1), "Font Lookup");
    if (!lookup)
    {
        MEM_Free(glyphs, "Font Definitions");
        return false;
    }
    for (int c = 0; c <= highest; c++)
        lookup[c] = -1;
    for (int i = 0; i < kept; i++)
        lookup[glyphs[i].code] = i;

    MEM_Free(font->glyphs, "Font Definitions");
    MEM_Free(font->lookup, "Font Lookup");
    font->glyphs = glyphs;
    font->glyphCount = kept;
    font->lookup = lookup;
    font->lookupSize = highest + 1;
    return true;
}

static bool txt_EndsWith(const char* text, const char* end)
{
    size_t n = strlen(text), m = strlen(end);
    return n >= m && strcmp(text + n - m, end) == 0;
}

/*
==================
TXT_SetFontVariant
==================
*/
void TXT_SetFontVariant(int font, int size, int texture)
{
    if (font < 0 || font >= TXT_FONT_SLOTS || texture == 0)
        return;
    TXT_Font* f = &TXT_Fonts[font];
    if (!f->lookup)
        return;
    if (size == 256)
    {
        f->texture256 = texture;
        if (!f->texture128)
            f->texture128 = texture;
    }
    else if (size == 128)
        f->texture128 = texture;
}

/*
==================
TXT_LoadFonts

The rows of every language and of the current one, in order. A texture id ending in "EX" loads the
extend font of the row's slot.
==================
*/
void TXT_LoadFonts()
{
    for (const TXT_FontDef* row = TXT_FontDefs; row->language != -1; row++)
    {
        if (row->language != 0 && row->language != TXT_LanguageId)
            continue;
        if (strncmp(row->texture, "TEX", 3) != 0)
            continue;
        int target = row->slot;
        bool extend = txt_EndsWith(row->texture, "EX");
        if (extend)
            target = row->slot + 1;
        TXT_Font* font = &TXT_Fonts[target];
        txt_ClearFont(font);
        if (extend)
            TXT_Fonts[row->slot].extend = font;
        font->texture = TEX_Find(row->texture);
        font->scale = row->scale;
        font->lineHeight = row->lineHeight;

        // A fixed slot keeps its name without a texture: the texture must really be there.
        int t = font->texture;
        if (t <= 0 || t >= TEX_MAX_SLOTS || !TEX_HasTexture(t))
            continue;
        const char* text = LMO_LoadCID(row->glyphs, false);
        if (!text)
            continue;
        bool read = TXT_ReadGlyphs(font, text, TEX_Slots[t].width, TEX_Slots[t].height, row->spacing, extend);
        LMO_FreeCurrent();
        if (!read)
        {
            LOG_Print("Glyph text %s is malformed", row->glyphs);
            continue;
        }

        char name[TEX_NAME_SIZE + 8];
        snprintf(name, sizeof(name), "%s_256", row->texture);
        TXT_SetFontVariant(target, 256, TEX_Find(name));
        snprintf(name, sizeof(name), "%s_128", row->texture);
        TXT_SetFontVariant(target, 128, TEX_Find(name));
    }
    for (TXT_Font& f : TXT_Fonts)
        if (f.texture && f.extend)
            f.scale = f.extend->scale;
}

/*
==================
TXT_SetFont

The slot when its font is loaded, else the first loaded one.
==================
*/
void TXT_SetFont(int slot)
{
    if (slot >= 0 && slot < TXT_FONT_SLOTS && TXT_Fonts[slot].lookup)
    {
        TXT_CurrentFont = &TXT_Fonts[slot];
        return;
    }
    TXT_CurrentFont = nullptr;
    for (TXT_Font& f : TXT_Fonts)
        if (f.lookup)
        {
            TXT_CurrentFont = &f;
            return;
        }
}

static const TXT_Glyph* txt_FontGlyph(const TXT_Font* f, int code)
{
    if (!f || !f->lookup || code < 0 || code >= f->lookupSize || f->lookup[code] < 0)
        return nullptr;
    return &f->glyphs[f->lookup[code]];
}

/*
==================
TXT_GetGlyph

The current font's glyph, else its extend font's, else the current font's "?" (or, in a font
without one, its first glyph).
==================
*/
const TXT_Glyph* TXT_GetGlyph(int code)
{
    const TXT_Font* f = TXT_CurrentFont;
    if (!f || !f->glyphs)
        return nullptr;
    if (const TXT_Glyph* g = txt_FontGlyph(f, code))
        return g;
    if (const TXT_Glyph* g = txt_FontGlyph(f->extend, code))
        return g;
    if (const TXT_Glyph* g = txt_FontGlyph(f, '?'))
        return g;
    return &f->glyphs[0];
}

/*
==================
TXT_Init / TXT_Update
==================
*/
void TXT_Init()
{
    TXT_LoadLanguage();
    TXT_LoadFonts();
    TXT_SetFont(0);
}

void TXT_Update()
{
    if ((KEY_Modifiers & 3) == 3 && KEY_LastKey == 'L' && TXT_LooseLanguage)
        TXT_LoadLanguage();
}
