// Text: the language file and its look-ups, the ten text parameters, case and name-character
// tables, narrow/wide conversions, the font slots and the laying out and drawing of text.
#pragma once
#include <cstdint>
#include <cstdio>

enum
{
    TXT_ID_SIZE = 16,       // an entry's id without "T_": 15 characters and the end
    TXT_PARAM_COUNT = 10,   // "~0" .. "~9"
    TXT_PARAM_SIZE = 256,   // one parameter: 255 characters and the end
    TXT_RESULT_SIZE = 8192, // the shared result of TXT_Get
    TXT_TEMP_SIZE = 4096,   // the shared results of the narrow/wide conversions
    TXT_LINE_SIZE = 4096,   // the language reader's line
    TXT_SPARE_ENTRIES = 10, // room in the entry table beyond the ids counted in the file
    TXT_CASE_TABLE_SIZE = 0x452,
    TXT_FONT_SLOTS = 6,
    TXT_MAX_GLYPH_CODE = 65535
};

// ---- Language -------------------------------------------------------------------------------

struct TXT_Entry
{
    char16_t id[TXT_ID_SIZE]; // without the "T_" prefix; empty for the end entry
    char16_t* text;           // tracked block; null for the end entry
};

extern TXT_Entry* TXT_Entries;    // sorted entries and the end entry
extern int TXT_EntryCount;        // entries including the end entry
extern int TXT_LanguageId;        // 0 English, 1 German, ... 9 Russian
extern uint8_t TXT_LooseLanguage; // the language came from the loose Language.txt
extern char16_t TXT_Params[TXT_PARAM_COUNT][TXT_PARAM_SIZE];

void TXT_LoadLanguage();
void TXT_ReadLanguage(const char* cid, bool override);
// Reads one language text from a stream into the table (main pass) or over it (override).
void TXT_ReadLanguageStream(FILE* stream, bool override);
void TXT_FreeLanguage();
bool TXT_CheckBOM(FILE* stream);
int TXT_ReadChar(FILE* stream);
TXT_Entry* TXT_FindEntry(const char16_t* text);
const char16_t* TXT_Get(const char16_t* text);
const char16_t* TXT_ExpandParams(const char16_t* text);
void TXT_SetParam(int index, const char* text);
void TXT_SetParamW(int index, const char16_t* text);
void TXT_SetParamInt(int index, int value);
int TXT_ChangeCase(char16_t* text, int mode);
int TXT_ChangeCaseA(char* text, int mode);
char16_t TXT_IsNameChar(int c, bool allowFileChars);

// Conversions into a destination of count characters (always terminated, cut to fit). Narrow
// text is Latin-1: widening keeps each byte as its code; narrowing keeps every character below
// 256 and drops the others.
void TXT_ToWide(const char* src, char16_t* dst, int count);
void TXT_ToNarrow(const char16_t* src, char* dst, int count);
void TXT_CopyWide(const char16_t* src, char16_t* dst, int count);
template <int N> void TXT_ToWide(const char* src, char16_t (&dst)[N])
{
    TXT_ToWide(src, dst, N);
}
template <int N> void TXT_ToNarrow(const char16_t* src, char (&dst)[N])
{
    TXT_ToNarrow(src, dst, N);
}
template <int N> void TXT_CopyWide(const char16_t* src, char16_t (&dst)[N])
{
    TXT_CopyWide(src, dst, N);
}
const char16_t* TXT_ToWideTemp(const char* text);
const char* TXT_ToNarrowTemp(const char16_t* text);
int TXT_Length(const char16_t* text);

// ---- Fonts ----------------------------------------------------------------------------------

struct TXT_Glyph
{
    int code;
    float width, height;      // fractions of the font texture
    float bearingX, bearingY; // fractions
    float advance;            // fraction, the font row's spacing included
    int raw;                  // read and kept
    float u, v;               // top-left corner in the texture
    uint8_t extend;           // drawn with the extend font's texture
};

struct TXT_Font
{
    TXT_Glyph* glyphs; // tracked "Font Definitions"
    int glyphCount;
    int lookupSize; // highest code + 1
    int* lookup;    // tracked "Font Lookup": glyph index per code, -1 none
    int texture, texture256, texture128;
    float scale, lineHeight;
    float offsetX, offsetY;
    TXT_Font* extend;
};

extern TXT_Font TXT_Fonts[TXT_FONT_SLOTS];
extern TXT_Font* TXT_CurrentFont;
extern float TXT_LineStartX;

void TXT_Init();
void TXT_LoadFonts();
void TXT_FreeFonts();
// Reads a glyph text (nine numbers per glyph) into a font slot; texture size in pixels.
// False when the text holds no glyph.
bool TXT_ReadGlyphs(TXT_Font* font, const char* text, float texWidth, float texHeight, float spacing,
                    bool extend);
void TXT_SetFontVariant(int font, int size, int texture);
void TXT_SetFont(int slot);
const TXT_Glyph* TXT_GetGlyph(int code);
void TXT_Update();

// ---- Text state and drawing -----------------------------------------------------------------

void TXT_SetColour(float r, float g, float b);
void TXT_SetBlend(int mode);
void TXT_SetDepth(float z);
float TXT_GetDepth();
void TXT_SetAngle(float angle, float pivotX, float pivotY);
void TXT_SetEffect(int effect, float clock);
void TXT_SetCharLimit(int count);
void TXT_SetBox(float x1, float y1, float x2, float y2);
void TXT_DrawBoxPanel(float alpha, int type);
void TXT_Draw(const char16_t* text, float alpha, float sizeX, float sizeY, char justify);
void TXT_DrawA(const char* text, float alpha, float sizeX, float sizeY, char justify);
// positions (null, or room for positionCount floats) receives the start pen of each glyph and
// blank measured, then the end pen and -1; entries beyond its room are not written.
void TXT_Measure(const char16_t* text, float sizeX, float sizeY, float* width, float* height,
                 float* positions, int* lines, int positionCount);
void TXT_MeasureA(const char* text, float sizeX, float sizeY, float* width, float* height, float* positions,
                  int* lines, int positionCount);
void TXT_ResetState();
void TXT_CharEffect(int index, float clock);
