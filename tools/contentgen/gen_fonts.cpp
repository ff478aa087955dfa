// The font baker: renders the system's DejaVu faces with FreeType into the font atlases (white
// glyphs in alpha, with 256- and 128-pixel copies for small text) and writes their glyph texts.
#include "contentgen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// One baked font. The game reads glyph sizes as fractions of the atlas, and its font rows give
// each font a scale, a line height (fraction of the atlas height) and a spacing (fraction of the
// atlas width, added to every advance); the em here is chosen so that the row's line height is a
// comfortable line for the face, and the advances make up for the row's spacing.
struct FontRecipe
{
    const char* id;         // "GAME" -> TEX_FONT_GAME, TXT_FONT_GAME
    const char* face;       // file name under the DejaVu folder
    int size;               // atlas width and height in pixels
    float em;               // em as a fraction of the atlas height
    float rowSpacing;       // the font row's spacing, which the advances make up for
    std::vector<int> codes; // blank first
};

enum
{
    PAD = 2,
    GAP = 6
}; // quad margin round each bitmap; distance between bitmaps

struct Baked
{
    int code;
    int w, h;      // bitmap
    int left, top; // FreeType bearings
    int advance;   // pixels
    std::vector<uint8_t> alpha;
    int x, y; // bitmap place in the atlas
};

const char* const FONT_DIRS[] = {
    "/usr/share/fonts/truetype/dejavu/",
    "/usr/share/fonts/TTF/",
    "/usr/share/fonts/dejavu/",
};

void AddRange(std::vector<int>& codes, int first, int last)
{
    for (int c = first; c <= last; c++)
        codes.push_back(c);
}

// The blank, printable ASCII and Latin-1, and the other characters a name may hold.
std::vector<int> NameCodes(bool cyrillic)
{
    std::vector<int> codes = { 32 };
    AddRange(codes, 33, 126);
    AddRange(codes, 161, 255);
    for (int c : { 0x132, 0x133, 0x152, 0x153, 0x178, 0x2018, 0x2019, 0x201C, 0x201D, 0x201E, 0x2026 })
        codes.push_back(c);
    if (cyrillic)
    {
        codes.push_back(0x401);
        AddRange(codes, 0x410, 0x44F);
        codes.push_back(0x451);
    }
    return codes;
}

bool OpenFace(FT_Library lib, const char* file, FT_Face* face)
{
    for (const char* dir : FONT_DIRS)
        if (FT_New_Face(lib, (std::string(dir) + file).c_str(), 0, face) == 0)
            return true;
    fprintf(stderr, "gen_fonts: the font %s is not installed (package fonts-dejavu-core)\n", file);
    return false;
}

// Shelf packing, tallest first; false when the atlas is too small.
bool Pack(std::vector<Baked>& glyphs, int size)
{
    std::vector<Baked*> order;
    for (Baked& g : glyphs)
        order.push_back(&g);
    std::stable_sort(order.begin(), order.end(), [](const Baked* a, const Baked* b) { return a->h > b->h; });
    int x = GAP, y = GAP, shelf = 0;
    for (Baked* g : order)
    {
        if (x + g->w + GAP > size)
        {
            x = GAP;
            y += shelf + GAP;
            shelf = 0;
        }
        if (y + g->h + GAP > size || g->w + 2 * GAP > size)
            return false;
        g->x = x;
        g->y = y;
        x += g->w + GAP;
        shelf = std::max(shelf, g->h);
    }
    return true;
}

// A box-filtered copy at a smaller size (white, alpha averaged).
std::vector<uint8_t> Shrink(const std::vector<uint8_t>& rgba, int size, int newSize)
{
    int f = size / newSize;
    std::vector<uint8_t> out((size_t)newSize * newSize * 4, 255);
    for (int y = 0; y < newSize; y++)
        for (int x = 0; x < newSize; x++)
        {
            int sum = 0;
            for (int j = 0; j < f; j++)
                for (int i = 0; i < f; i++)
                    sum += rgba[(((size_t)(y * f + j) * size) + x * f + i) * 4 + 3];
            out[((size_t)y * newSize + x) * 4 + 3] = (uint8_t)((sum + f * f / 2) / (f * f));
        }
    return out;
}

bool Bake(FT_Library lib, const FontRecipe& r, const std::string& outDir)
{
    FT_Face face;
    if (!OpenFace(lib, r.face, &face))
        return false;
    int emPixels = (int)lroundf(r.em * r.size);
    FT_Set_Pixel_Sizes(face, 0, emPixels);

    // The reference line of a text line is the middle of the capitals.
    int capHalf = emPixels * 36 / 100;
    if (FT_Load_Char(face, 'H', FT_LOAD_RENDER | FT_LOAD_NO_HINTING) == 0)
        capHalf = (int)lroundf(face->glyph->bitmap_top / 2.0f);

    int spacingPixels = (int)lroundf(-r.rowSpacing * r.size);
    std::vector<Baked> glyphs;
    for (int code : r.codes)
    {
        if (FT_Get_Char_Index(face, code) == 0)
        {
            fprintf(stderr, "gen_fonts: %s has no glyph for U+%04X\n", r.face, code);
            FT_Done_Face(face);
            return false;
        }
        if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0)
        {
            FT_Done_Face(face);
            return false;
        }
        FT_GlyphSlot slot = face->glyph;
        Baked g{};
        g.code = code;
        g.w = (int)slot->bitmap.width;
        g.h = (int)slot->bitmap.rows;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.advance = (int)lroundf(slot->advance.x / 64.0f) + spacingPixels;
        if (code == 32)
            g.w = g.h = 0;
        g.alpha.resize((size_t)g.w * g.h);
        for (int y = 0; y < g.h; y++)
            for (int x = 0; x < g.w; x++)
                g.alpha[(size_t)y * g.w + x] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
        glyphs.push_back(std::move(g));
    }
    FT_Done_Face(face);

    if (!Pack(glyphs, r.size))
    {
        fprintf(stderr, "gen_fonts: %s does not fit its %d x %d atlas\n", r.id, r.size, r.size);
        return false;
    }

    std::vector<uint8_t> rgba((size_t)r.size * r.size * 4, 255);
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 0;
    std::string text;
    char line[160];
    for (const Baked& g : glyphs)
    {
        for (int y = 0; y < g.h; y++)
            for (int x = 0; x < g.w; x++)
                rgba[(((size_t)(g.y + y) * r.size) + g.x + x) * 4 + 3] = g.alpha[(size_t)y * g.w + x];
        // The quad spans the bitmap and its margin: its top-left corner lies bearing x left of
        // the pen and bearing y above the reference line.
        if (g.code == 32)
            snprintf(line, sizeof(line), "%d,0,0,0,0,%d,0,0,0\n", g.code, g.advance);
        else
            snprintf(line, sizeof(line), "%d,%d,%d,%d,%d,%d,0,%d,%d\n", g.code, g.w + 2 * PAD, g.h + 2 * PAD,
                     PAD - g.left, g.top + PAD - capHalf, g.advance, g.x - PAD, g.y - PAD);
        text += line;
    }
    text += "-1,-1,-1,-1,-1,-1,-1,-1,-1\n";

    std::string tex = outDir + "/TEX/TEX_FONT_" + r.id;
    bool ok = CG_WritePNG(tex + ".png", r.size, r.size, rgba.data(), true);
    for (int small : { 256, 128 })
        if (ok && small < r.size)
        {
            std::vector<uint8_t> copy = Shrink(rgba, r.size, small);
            ok = CG_WritePNG(tex + "_" + std::to_string(small) + ".png", small, small, copy.data(), true);
        }
    return ok && CG_WriteText(outDir + "/TXT/TXT_FONT_" + r.id + ".txt", text);
}

} // namespace

CG_GENERATOR(fonts)
{
    FT_Library lib;
    if (FT_Init_FreeType(&lib) != 0)
        return false;
    // The game font: a bold display face for headings and buttons. The plain font: the book
    // face for longer texts, Cyrillic included. The extension font of the German language holds
    // the typographic marks the game font lacks.
    std::vector<int> extra = { 32, 0x2013, 0x2014, 0x201A, 0x2039, 0x203A, 0x20AC };
    AddRange(extra, 0x401, 0x401);
    AddRange(extra, 0x410, 0x44F);
    AddRange(extra, 0x451, 0x451);
    const FontRecipe recipes[] = {
        { "GAME", "DejaVuSans-Bold.ttf", 512, 0.082f, -0.012f, NameCodes(false) },
        { "ARIAL", "DejaVuSans.ttf", 512, 0.052f, -0.005f, NameCodes(true) },
        { "GAMEEX", "DejaVuSans-Bold.ttf", 512, 0.082f, -0.012f, extra },
    };
    bool ok = true;
    for (const FontRecipe& r : recipes)
        ok = Bake(lib, r, outDir) && ok;
    FT_Done_FreeType(lib);
    return ok;
}
