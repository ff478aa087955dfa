// The glyph-text reader on any bytes, and look-ups and measuring with whatever it read.
#include <cstdint>
#include <string>

#include "ui/txt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Glyph texts arrive with a NUL after them, as archive entries do.
    std::string text((const char*)data, size);
    TXT_Font* font = &TXT_Fonts[0];
    if (TXT_ReadGlyphs(font, text.c_str(), 512, 512, -0.01f, false))
    {
        font->scale = 0.5f;
        font->lineHeight = 0.1f;
        TXT_SetFont(0);
        for (int c : { -1, 0, 32, 63, 65, 0xFF, 0xFFFF, 0x10000 })
            TXT_GetGlyph(c);
        float width, height, positions[16];
        int lines;
        TXT_SetBox(0.1f, 0.1f, 0.4f, 0.9f);
        TXT_Measure(u"AB CD-EF~~GH ~S050IJ ~C900K", 1, 1, &width, &height, positions, &lines, 16);
    }
    TXT_FreeFonts();
    return 0;
}
