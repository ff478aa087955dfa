// Painting for the picture generators of the title and the splash: straight-alpha float images,
// words set in the font generator's face through FreeType, and the night-blue backdrop of the
// menus.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace paint {

extern const float PI;

struct RGB
{
    float r, g, b;
};

RGB Mix(RGB a, RGB b, float t);
float Smooth(float e0, float e1, float x);

// An image of straight-alpha floats.
struct Image
{
    int w, h;
    std::vector<float> px; // r, g, b, a

    Image(int width, int height) : w(width), h(height), px((size_t)width * height * 4, 0.0f) {}

    float* At(int x, int y) { return &px[((size_t)y * w + x) * 4]; }
    void Set(int x, int y, RGB c, float a);
    // Paints colour c over the pixel with coverage a.
    void Over(int x, int y, RGB c, float a);
    // alpha false writes an opaque RGB image.
    bool Write(const std::string& path, bool alpha) const;
};

// A coverage mask of words set in the face.
struct Words
{
    int w, h;
    std::vector<float> cover;
};

// Sets text in the face with the given cap height; false when a glyph cannot be rendered.
bool SetWords(FT_Face face, const char* text, int capHeight, Words* out);
// The words drawn centred on (cx, cy): a soft shadow, a dark outline of the given width, and the
// fill running from the top colour to the bottom one.
void DrawWords(Image& img, const Words& words, int cx, int cy, RGB top, RGB bottom, int outline);

// A fixed sequence of numbers 0..1, the same on every build.
struct Sequence
{
    uint32_t state = 12345;
    float Next();
};

// The night-blue backdrop of the menus: a glow in the middle, the arena's rings and a few stars.
void Backdrop(Image& img, float brightness);

// Opens the face the titles are set in (DejaVu Sans Bold); says which package is missing when
// it is not installed. who names the generator in that message.
bool OpenTitleFace(FT_Library lib, FT_Face* face, const char* who);
// Opens the title face, runs paint with it and closes it again; false when the face cannot be
// opened or paint fails.
bool PaintWithTitleFace(const char* who, const std::function<bool(FT_Face face)>& paint);

extern const RGB GOLD_TOP;
extern const RGB GOLD_BOTTOM;

} // namespace paint
