// Text layout and drawing: the text state, lines formed with word wrap at blanks and hyphens,
// justification, the mark-up codes, per-character effects, the character limit and measuring.
#include "ui/txt.h"

#include <cmath>
#include <cstring>

#include "core/cfg.h"
#include "core/time.h"
#include "graphics/rs.h"
#include "graphics/spr.h"
#include "graphics/tex.h"
#include "ui/gui.h"

float TXT_LineStartX = -1.0f;

static const float txt_EffectPhases[16] = { 0.1f, 0.6f, 0.5f, 0.3f, 0.9f, 0.4f, 0.8f, 0.2f,
                                            0.5f, 0.7f, 1.0f, 0.7f, 0.0f, 0.2f, 0.8f, 0.3f };
static const float txt_UVFudge = 0.001953125f; // a texel of a 512 texture below each glyph

// The text state.
static float txt_R = 0.5f, txt_G = 0.5f, txt_B = 0.5f, txt_Alpha = 1.0f;
static int txt_Blend = -1;
static float txt_Depth = 0.0003f;
static float txt_Angle, txt_PivotX, txt_PivotY;
static int txt_Effect;
static float txt_EffectClock;
static int txt_CharLimit = -1;
static float txt_BoxX, txt_BoxY, txt_BoxW = 1.0f, txt_BoxH = 1.0f;
static char16_t txt_Widened[TXT_TEMP_SIZE];

/*
==================
Setters
==================
*/
void TXT_SetColour(float r, float g, float b)
{
    txt_R = r;
    txt_G = g;
    txt_B = b;
}

void TXT_SetBlend(int mode)
{
    txt_Blend = mode;
}

void TXT_SetDepth(float z)
{
    txt_Depth = z;
}

float TXT_GetDepth()
{
    return txt_Depth;
}

void TXT_SetAngle(float angle, float pivotX, float pivotY)
{
    txt_Angle = angle;
    txt_PivotX = pivotX;
    txt_PivotY = pivotY;
}

void TXT_SetEffect(int effect, float clock)
{
    txt_Effect = effect;
    txt_EffectClock = clock < 0 ? TIME_RealTime : clock;
}

void TXT_SetCharLimit(int count)
{
    txt_CharLimit = count;
}

void TXT_SetBox(float x1, float y1, float x2, float y2)
{
    if (x1 < -99.0f)
    {
        txt_BoxX = 0;
        txt_BoxY = 0;
        txt_BoxW = 1;
        txt_BoxH = 1;
    }
    else if (x2 < -99.0f)
    {
        txt_BoxX = x1 - 0.5f;
        txt_BoxY = y1;
        txt_BoxW = 1;
        txt_BoxH = 1;
    }
    else
    {
        txt_BoxX = x1;
        txt_BoxY = y1;
        txt_BoxW = x2 - x1;
        txt_BoxH = y2 - y1;
    }
}

void TXT_DrawBoxPanel(float alpha, int type)
{
    GUI_Panel(type, txt_BoxX, txt_BoxY, txt_BoxX + txt_BoxW, txt_BoxY + txt_BoxH, alpha);
}

void TXT_ResetState()
{
    txt_R = txt_G = txt_B = 0.5f;
    txt_Effect = 0;
    txt_Blend = -1;
    txt_Angle = 0;
    txt_CharLimit = -1;
    TXT_SetFont(0);
}

/*
==================
Layout

A line is formed by a measuring pass from its start with the pen at 0: glyphs and blanks advance
the pen; a blank or a hyphen records a break point after itself; a line feed, "~~" or the end ends
the line; a glyph that takes the pen past the box width ends the line at the last break point.
The drawing pass then walks the same characters up to the break point from the line's x, so both
see the mark-up in the same order and place every glyph at the same pen.
==================
*/
struct txt_Style
{
    float sx, sy;
    char justify;
    float r, g, b;
    bool hidden;
};

struct txt_Line
{
    int next;    // where the next line starts
    int drawEnd; // the drawing pass covers [start, drawEnd)
    float width;
    int blanks;    // blanks met by the measuring pass
    bool wrapped;  // ended at a break point because the box was full
    bool overflow; // a glyph passed the box width before any break point
    bool last;     // ended by the end of the text
    txt_Style end; // the style in force where the next line starts
};

// Where the measuring pass records pens (TXT_Measure's positions).
struct txt_Positions
{
    float* values;
    int room;
    int count;

    void Add(float start, float end)
    {
        if (!values)
            return;
        if (count < room)
            values[count] = start;
        if (count + 1 < room)
            values[count + 1] = end;
        if (count + 2 < room)
            values[count + 2] = -1.0f;
        count++;
    }
};

enum
{
    TXT_MARK_LITERAL,
    TXT_MARK_CODE,
    TXT_MARK_BREAK
};

static bool txt_IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

static int txt_Number(const char16_t* d)
{
    return (d[0] - u'0') * 100 + (d[1] - u'0') * 10 + (d[2] - u'0');
}

// A mark-up code at t[i] == '~': applies it to the style and tells how many characters it
// takes. A tab sets *tab (when given) to its value. A code cut short by the end of the text or
// with letters where its digits belong is no code: the "~" is dropped and the rest is text.
static int txt_Markup(const char16_t* t, int i, txt_Style* s, float* tab, bool* tabbed, int* length)
{
    char16_t code = t[i + 1];
    const char16_t* arg = t + i + 2;
    *length = 1;
    if (code == u'~')
    {
        *length = 2;
        return TXT_MARK_BREAK;
    }
    // A "~" that ends the text has nothing behind it to read.
    if (code == 0)
        return TXT_MARK_LITERAL;
    bool three = txt_IsDigit(arg[0]) && txt_IsDigit(arg[1]) && txt_IsDigit(arg[2]);
    switch (code)
    {
    case u'C':
        if (!three)
            break;
        s->r = (arg[0] - u'0') / 9.0f;
        s->g = (arg[1] - u'0') / 9.0f;
        s->b = (arg[2] - u'0') / 9.0f;
        *length = 5;
        return TXT_MARK_CODE;
    case u'S':
        if (!three)
            break;
        {
            float ratio = s->sx != 0 ? s->sy / s->sx : 1.0f;
            s->sx = txt_Number(arg) / 100.0f * (TXT_CurrentFont ? TXT_CurrentFont->scale : 1.0f);
            s->sy = s->sx * ratio;
        }
        *length = 5;
        return TXT_MARK_CODE;
    case u'T':
        if (!three)
            break;
        if (tab)
        {
            *tab = (float)txt_Number(arg);
            *tabbed = true;
        }
        *length = 5;
        return TXT_MARK_CODE;
    case u'H':
        if (!txt_IsDigit(arg[0]))
            break;
        s->hidden = arg[0] == u'1';
        *length = 3;
        return TXT_MARK_CODE;
    case u'M':
        if (!arg[0])
            break;
        s->justify = (char)arg[0];
        *length = 3;
        return TXT_MARK_CODE;
    default:
        break;
    }
    return TXT_MARK_LITERAL;
}

static float txt_Advance(char16_t c, float sx)
{
    const TXT_Glyph* g = TXT_GetGlyph(c);
    return g ? g->advance * sx : 0.0f;
}

// The measuring pass of the line that starts at t[start]. tabs: a tab moves the pen (drawing)
// or is passed over (TXT_Measure).
static txt_Line txt_MeasureLine(const char16_t* t, int start, const txt_Style& from, bool tabs,
                                float boxWidth, txt_Positions* positions)
{
    txt_Line line{};
    txt_Style s = from;
    float pen = 0;
    bool haveBreak = false;
    int i = start;
    for (;;)
    {
        char16_t c = t[i];
        if (c == u'~')
        {
            int length;
            float tab = 0;
            bool tabbed = false;
            int kind = txt_Markup(t, i, &s, tabs ? &tab : nullptr, &tabbed, &length);
            if (kind == TXT_MARK_BREAK)
            {
                line.next = i + 2;
                line.drawEnd = i;
                line.width = pen;
                line.end = s;
                return line;
            }
            if (kind == TXT_MARK_CODE)
            {
                if (tabbed)
                    pen = tab;
                i += length;
                continue;
            }
            c = t[++i]; // the "~" is dropped; what follows is text
        }
        if (c == 0)
        {
            line.next = line.drawEnd = i;
            line.width = pen;
            line.last = true;
            line.end = s;
            return line;
        }
        if (c == u'\n')
        {
            line.next = i + 1;
            line.drawEnd = i;
            line.width = pen;
            line.end = s;
            return line;
        }
        if (c == u'\r')
        {
            i++;
            continue;
        }
        float before = pen;
        if (c == u' ')
        {
            pen += txt_Advance(c, s.sx);
            line.blanks++;
            haveBreak = true;
            line.next = line.drawEnd = i + 1;
            line.width = before;
            line.end = s;
            if (positions)
                positions->Add(before, pen);
            i++;
            continue;
        }
        pen += txt_Advance(c, s.sx);
        if (positions)
            positions->Add(before, pen);
        if (pen > boxWidth)
        {
            if (haveBreak)
                line.wrapped = true;
            else
            {
                line.overflow = true;
                line.width = pen;
                line.end = s;
            }
            return line;
        }
        if (c == u'-')
        {
            haveBreak = true;
            line.next = line.drawEnd = i + 1;
            line.width = pen;
            line.end = s;
        }
        i++;
    }
}

// Measures an expanded text at sizes already scaled by the font.
static void txt_MeasureExpanded(const char16_t* t, float sx, float sy, float* width, float* height,
                                float* positions, int* lines, int positionCount)
{
    txt_Positions pos{ positions, positions ? positionCount : 0, 0 };
    txt_Style s{ sx, sy, 'L', txt_R, txt_G, txt_B, false };
    float widest = 0, total = 0;
    int count = 0;
    int start = 0;
    const float lineHeight = TXT_CurrentFont->lineHeight;
    for (;;)
    {
        txt_Line line = txt_MeasureLine(t, start, s, false, txt_BoxW, &pos);
        if (line.width > widest)
            widest = line.width;
        s = line.end;
        total += lineHeight * s.sy;
        count++;
        if (line.overflow || line.last)
            break;
        start = line.next;
    }
    if (width)
        *width = widest;
    if (height)
        *height = total;
    if (lines)
        *lines = count;
}

void TXT_Measure(const char16_t* text, float sizeX, float sizeY, float* width, float* height,
                 float* positions, int* lines, int positionCount)
{
    if (width)
        *width = 0;
    if (height)
        *height = 0;
    if (lines)
        *lines = 0;
    if (positions && positionCount > 0)
        positions[0] = -1.0f;
    const char16_t* t = TXT_Get(text);
    if (!t || !TXT_CurrentFont || !TXT_CurrentFont->glyphs)
        return;
    float scale = TXT_CurrentFont->scale;
    txt_MeasureExpanded(t, sizeX * scale, sizeY * scale, width, height, positions, lines, positionCount);
}

// Narrow text is Latin-1: each byte widens to the character of the same code.
static const char16_t* txt_Widen(const char* text)
{
    if (!text)
        return nullptr;
    TXT_ToWide(text, txt_Widened);
    return txt_Widened;
}

void TXT_MeasureA(const char* text, float sizeX, float sizeY, float* width, float* height, float* positions,
                  int* lines, int positionCount)
{
    TXT_Measure(txt_Widen(text), sizeX, sizeY, width, height, positions, lines, positionCount);
}

/*
==================
TXT_CharEffect

Animates the glyph in the screen quad about its centre.
==================
*/
void TXT_CharEffect(int index, float clock)
{
    const float p = txt_EffectPhases[index & 15];
    const float i = (float)index, t = clock;
    switch (txt_Effect)
    {
    case 1:
    {
        float k = sinf(i + p + 7 * t) * 0.04f * (1 + p);
        SPR_Scale(1 + 0.2f * cosf(i + 8 * t), -1, -1);
        SPR_Rotate(10 * p * k);
        SPR_Move(0, -fabsf(k));
        break;
    }
    case 2:
        SPR_Scale(1 + 0.4f * cosf(i + 8 * t), -1, -1);
        SPR_Rotate(0.2f * cosf(i + 5 * t));
        break;
    case 3:
    {
        float d = 1.5f * t - 0.1f * i;
        float g = fmodf(d, 2.0f);
        if (g > 1)
            g = 1;
        float h = 0.5f * sinf(6.2831855f * g);
        SPR_Rotate(-0.5f * h);
        if (h < 0)
            h = 0;
        SPR_Scale(1 + h, -1, -1);
        SPR_SetColour(txt_R + h * (1 - txt_R), txt_G + h * (1 - txt_G), txt_B + h * (1 - txt_B), txt_Alpha);
        break;
    }
    default:
        break;
    }
}

// The texture of a font for text whose "A" is p pixels wide on the screen.
static int txt_FontTexture(const TXT_Font* f, int p, float widthA)
{
    if (f->texture128 && p < widthA * 128)
        return f->texture128;
    if (f->texture256 && p < widthA * 256)
        return f->texture256;
    return f->texture;
}

/*
==================
TXT_Draw

Draws in the current text box. C, L, R and J centre the block vertically; c, l, r and j start
at the box's top; any other letter starts each line where the previous one stopped.
==================
*/
void TXT_Draw(const char16_t* text, float alpha, float sizeX, float sizeY, char justify)
{
    const TXT_Font* font = TXT_CurrentFont;
    if (!text || !text[0])
    {
        if (justify == 'L' || justify == 'l')
            TXT_LineStartX = txt_BoxX;
        else if (justify == 'C' || justify == 'c')
            TXT_LineStartX = txt_BoxX + txt_BoxW * 0.5f;
        TXT_ResetState();
        return;
    }
    if (!font || !font->glyphs)
    {
        TXT_ResetState();
        return;
    }
    const char16_t* t = TXT_Get(text);
    float sx = sizeX * font->scale, sy = sizeY * font->scale;
    RS_SetBlend(txt_Blend);
    txt_Alpha = alpha;

    const TXT_Glyph* a = TXT_GetGlyph(u'A');
    float widthA = a ? a->width : 0;
    int p = (int)(CFG_Width * sx * widthA * 1.25f);
    int mainTexture = txt_FontTexture(font, p, widthA);
    int extendTexture = font->extend ? txt_FontTexture(font->extend, p, widthA) : mainTexture;
    TEX_Bind(mainTexture, 0);
    bool extendBound = false;

    float y = txt_BoxY;
    if (justify == 'C' || justify == 'L' || justify == 'R' || justify == 'J')
    {
        float total = 0;
        txt_MeasureExpanded(t, sx, sy, nullptr, &total, nullptr, nullptr, 0);
        y = txt_BoxY + txt_BoxH * 0.5f - (total - font->lineHeight * sy) * 0.5f;
    }

    txt_Style s{ sx, sy, justify, txt_R, txt_G, txt_B, false };
    float previousEnd = txt_BoxX;
    int index = 0;
    int limit = txt_CharLimit;
    int start = 0;
    for (;;)
    {
        txt_Line line = txt_MeasureLine(t, start, s, true, txt_BoxW, nullptr);
        if (line.overflow)
            break;
        char j = line.end.justify;
        float x = previousEnd, extra = 0;
        if (j == 'C' || j == 'c')
            x = txt_BoxX + txt_BoxW * 0.5f - line.width * 0.5f;
        else if (j == 'R' || j == 'r')
            x = txt_BoxX + txt_BoxW - line.width;
        else if (j == 'L' || j == 'l')
            x = txt_BoxX;
        else if (j == 'J' || j == 'j')
        {
            x = txt_BoxX;
            if (line.wrapped && line.blanks > 1)
                extra = (txt_BoxW - line.width) / (line.blanks - 1);
        }
        TXT_LineStartX = x;

        // The drawing pass, with the style as at the line's start.
        txt_Style d = s;
        float pen = x;
        bool stop = false;
        for (int i = start; i < line.drawEnd && !stop; i++)
        {
            char16_t c = t[i];
            if (c == u'~')
            {
                int length;
                float tab = 0;
                bool tabbed = false;
                int kind = txt_Markup(t, i, &d, &tab, &tabbed, &length);
                if (kind == TXT_MARK_CODE)
                {
                    if (tabbed)
                        pen = txt_BoxX + tab;
                    i += length - 1;
                    continue;
                }
                c = t[++i];
                if (i >= line.drawEnd)
                    break;
            }
            if (c == u'\n' || c == u'\r')
                continue;
            if (limit != -1 && --limit < 0)
            {
                stop = true;
                break;
            }
            if (c == u' ')
            {
                pen += txt_Advance(c, d.sx) + extra;
                continue;
            }
            const TXT_Glyph* g = TXT_GetGlyph(c);
            if (!g)
                continue;
            if (!d.hidden)
            {
                float x0 = pen - g->bearingX * d.sx;
                float y0 = y - g->bearingY * d.sy;
                SPR_SetRect(x0, y0, x0 + g->width * d.sx, y0 + g->height * d.sy);
                SPR_SetUV(g->u, g->v, g->u + g->width, g->v + g->height + txt_UVFudge);
                SPR_SetColour(d.r, d.g, d.b, alpha);
                SPR_SetZ(txt_Depth);
                if (txt_Angle != 0)
                    SPR_RotateAbout(txt_Angle, txt_PivotX, txt_PivotY);
                if ((g->extend != 0) != extendBound)
                {
                    extendBound = g->extend != 0;
                    TEX_Bind(extendBound ? extendTexture : mainTexture, 0);
                }
                if (txt_Effect)
                    TXT_CharEffect(index, txt_EffectClock);
                SPR_Draw();
            }
            index++;
            pen += g->advance * d.sx;
        }
        if (stop)
            break;
        previousEnd = pen;
        s = line.end;
        y += font->lineHeight * s.sy;
        if (line.last)
            break;
        start = line.next;
    }
    TXT_ResetState();
}

void TXT_DrawA(const char* text, float alpha, float sizeX, float sizeY, char justify)
{
    TXT_Draw(txt_Widen(text), alpha, sizeX, sizeY, justify);
}
