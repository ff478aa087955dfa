// Token text, one text at a time: the reader (words, "#" keys, strings, wide strings, numbers,
// booleans), the writer that saves on TOK_End, and the byte scramble of stored files.
#include "core/tok.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "core/app.h"
#include "core/file.h"
#include "core/log.h"
#include "core/mem.h"

// The scramble key of stored token files. It may never change: files written with it are read
// back with it. Used with its top bit on, so a scrambled 7-bit text has every top bit set.
static const uint8_t TOK_SCRAMBLE_KEY = 0x4D;
static const uint8_t TOK_SCRAMBLE_BYTE = TOK_SCRAMBLE_KEY | 0x80;

static char* s_text;         // the current text, NUL-terminated
static const char* s_cursor; // read position, at the start of the next item
static size_t s_length;      // bytes of the text (a scrambled text may hold NULs)
static size_t s_capacity;    // size of a written text's block
static bool s_commaMode;
static bool s_owned;
static bool s_writing;
static bool s_writeFull; // an item was left out for want of room (logged once)
static char16_t s_savePath[APP_PATH_MAX];

static char s_word[TOK_WORD_SIZE];
static char16_t s_wide[TOK_WORD_SIZE];

static bool TOK_IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '(' || c == ')' ||
           (c == ',' && s_commaMode);
}

static void TOK_SkipSeparators()
{
    while (s_cursor && *s_cursor && TOK_IsSeparator(*s_cursor))
        s_cursor++;
}

/*
=====================
TOK_End

Finishes the current text: a written one is saved whole (FILE_Save), an owned one freed. False
only when a written text could not be saved; the old file is then kept.
=====================
*/
bool TOK_End()
{
    bool saved = true;
    if (s_writing && s_savePath[0] && s_text)
        saved = FILE_Save(s_savePath, nullptr, s_text, (int)s_length);
    if (s_owned && s_text)
        MEM_Free(s_text, "TOK_End");
    s_text = nullptr;
    s_cursor = nullptr;
    s_length = 0;
    s_capacity = 0;
    s_owned = false;
    s_writing = false;
    s_writeFull = false;
    s_savePath[0] = 0;
    return saved;
}

/*
=====================
TOK_BeginMem

Reads the caller's text in place; it is not owned.
=====================
*/
void TOK_BeginMem(const char* text, bool commaMode)
{
    TOK_End();
    if (!text)
        return;
    s_text = const_cast<char*>(text);
    s_length = strlen(text);
    s_cursor = s_text;
    s_commaMode = commaMode;
    TOK_SkipSeparators();
}

/*
=====================
TOK_BeginFile
=====================
*/
bool TOK_BeginFile(const char16_t* path, bool commaMode)
{
    TOK_End();
    int size = 0;
    char* text = (char*)FILE_Load(path, nullptr, &size);
    if (!text)
        return false;
    s_text = text;
    s_length = (size_t)size;
    s_owned = true;
    s_cursor = s_text;
    s_commaMode = commaMode;
    TOK_SkipSeparators();
    return true;
}

/*
=====================
TOK_BeginWrite
=====================
*/
void TOK_BeginWrite(const char16_t* path, int size)
{
    TOK_End();
    if (size <= 0)
        return;
    s_text = (char*)MEM_AllocZero((size_t)size, "TOK_BeginWrite");
    if (!s_text)
        return;
    s_owned = true;
    s_writing = true;
    s_capacity = (size_t)size;
    s_length = 0;
    size_t n = 0;
    if (path)
        while (path[n] && n + 1 < APP_PATH_MAX)
        {
            s_savePath[n] = path[n];
            n++;
        }
    s_savePath[n] = 0;
    if (path && path[n])
        s_savePath[0] = 0; // a path that does not fit is not cut into some other file's name
}

/*
=====================
TOK_FindKey

Restarts on the text (comma mode on) and reads to just past the first "#" + key, compared
without case.
=====================
*/
bool TOK_FindKey(const char* text, const char* key)
{
    TOK_BeginMem(text, true);
    if (!key)
        return false;
    char word[TOK_WORD_SIZE];
    while (TOK_ReadWord(word, sizeof word))
        if (word[0] == '#' && strcasecmp(word + 1, key) == 0)
            return true;
    return false;
}

/*
=====================
TOK_ReadWord
=====================
*/
char* TOK_ReadWord(char* buffer, int size)
{
    if (!buffer)
    {
        buffer = s_word;
        size = TOK_WORD_SIZE;
    }
    if (!s_cursor || !*s_cursor || size <= 0)
        return nullptr;
    int used = 0;
    while (*s_cursor && !TOK_IsSeparator(*s_cursor))
    {
        if (used + 1 < size)
            buffer[used++] = *s_cursor;
        s_cursor++;
    }
    buffer[used] = 0;
    TOK_SkipSeparators();
    return buffer;
}

// Copies the bytes up to the closing quote (or the end of the text) into buffer after its first
// used characters, as many as fit beside the terminator, each byte a Latin-1 character; returns
// the characters now used.
template <typename Char> static int CopyQuoted(Char* buffer, int size, int used)
{
    while (*s_cursor && *s_cursor != '"')
    {
        if (used + 1 < size)
            buffer[used++] = (Char)(unsigned char)*s_cursor;
        s_cursor++;
    }
    return used;
}

// Ends a quoted string of used characters: terminates it, steps over the closing quote if there
// is one and skips the separators after it.
template <typename Char> static Char* CloseQuoted(Char* buffer, int used)
{
    buffer[used] = 0;
    if (*s_cursor == '"')
        s_cursor++;
    TOK_SkipSeparators();
    return buffer;
}

/*
=====================
TOK_ReadString

Null, and the cursor stays, unless the cursor is at a double quote.
=====================
*/
char* TOK_ReadString(char* buffer, int size)
{
    if (!buffer)
    {
        buffer = s_word;
        size = TOK_WORD_SIZE;
    }
    if (!s_cursor || *s_cursor != '"' || size <= 0)
        return nullptr;
    s_cursor++;
    return CloseQuoted(buffer, CopyQuoted(buffer, size, 0));
}

/*
=====================
TOK_ReadWString

A code list ("" then codes each followed by a blank, then ") or a plain quoted string whose
bytes are Latin-1 characters. In a code list a code not followed by a blank is not stored.
=====================
*/
char16_t* TOK_ReadWString(char16_t* buffer, int size)
{
    if (!buffer)
    {
        buffer = s_wide;
        size = TOK_WORD_SIZE;
    }
    if (!s_cursor || *s_cursor != '"' || size <= 0)
        return nullptr;
    int used = 0;
    if (s_cursor[1] == '"')
    {
        s_cursor += 2;
        char digits[16];
        int collected = 0;
        while (*s_cursor && *s_cursor != '"')
        {
            char c = *s_cursor++;
            if (c == ' ')
            {
                if (collected > 0)
                {
                    digits[collected] = 0;
                    long code = strtol(digits, nullptr, 10);
                    if (used + 1 < size)
                        buffer[used++] = (char16_t)(uint16_t)code;
                }
                collected = 0;
            }
            else if (collected + 1 < (int)sizeof digits)
                digits[collected++] = c;
        }
    }
    else
    {
        s_cursor++;
        used = CopyQuoted(buffer, size, used);
    }
    return CloseQuoted(buffer, used);
}

/*
=====================
TOK_ReadInt

An optional sign and the leading digits of the next word; none reads as 0, and a number beyond
the int range is held at its end.
=====================
*/
int TOK_ReadInt()
{
    char word[TOK_WORD_SIZE];
    if (!TOK_ReadWord(word, sizeof word))
        return 0;
    const char* p = word;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    long long value = 0;
    while (*p >= '0' && *p <= '9')
    {
        value = value * 10 + (*p++ - '0');
        if (value > (long long)INT_MAX + 1)
            value = (long long)INT_MAX + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return (int)value;
}

/*
=====================
TOK_ReadBool

True exactly when the word starts with a lower-case t.
=====================
*/
bool TOK_ReadBool()
{
    char word[TOK_WORD_SIZE];
    if (!TOK_ReadWord(word, sizeof word))
        return false;
    return word[0] == 't';
}

/*
=====================
TOK_ReadFloat

The decimal number at the start of the next word (digits, a point, an exponent); anything else,
or a value beyond the float range, reads as 0.
=====================
*/
float TOK_ReadFloat()
{
    char word[TOK_WORD_SIZE];
    if (!TOK_ReadWord(word, sizeof word))
        return 0.0f;
    const char* p = word;
    if (*p == '+' || *p == '-')
        p++;
    const char* digitsStart = p;
    while (*p >= '0' && *p <= '9')
        p++;
    if (*p == '.')
    {
        p++;
        while (*p >= '0' && *p <= '9')
            p++;
    }
    if (p == digitsStart || (p == digitsStart + 1 && *digitsStart == '.'))
        return 0.0f;
    if (*p == 'e' || *p == 'E')
    {
        const char* e = p + 1;
        if (*e == '+' || *e == '-')
            e++;
        if (*e >= '0' && *e <= '9')
        {
            while (*e >= '0' && *e <= '9')
                e++;
            p = e;
        }
    }
    char number[TOK_WORD_SIZE];
    size_t n = (size_t)(p - word);
    memcpy(number, word, n);
    number[n] = 0;
    float value = strtof(number, nullptr);
    return std::isfinite(value) ? value : 0.0f;
}

/*
=====================
TOK_SkipLine
=====================
*/
void TOK_SkipLine()
{
    if (!s_cursor)
        return;
    while (*s_cursor && *s_cursor != '\n')
        s_cursor++;
    TOK_SkipSeparators();
}

/*
=====================
TOK_Unscramble

A scrambled text (first byte with its top bit set) is turned back over its whole length, so a
byte that the scramble made NUL does not end it early; reading restarts at its beginning. A
plain text is read as it is.
=====================
*/
void TOK_Unscramble()
{
    if (!s_text || s_writing || !((uint8_t)s_text[0] & 0x80))
        return;
    if (!s_owned)
    {
        char* copy = (char*)MEM_Alloc(s_length + 1, "TOK_Unscramble");
        if (!copy)
            return;
        memcpy(copy, s_text, s_length);
        copy[s_length] = 0;
        s_text = copy;
        s_owned = true;
    }
    for (size_t i = 0; i < s_length; i++)
        s_text[i] = (char)((uint8_t)s_text[i] ^ TOK_SCRAMBLE_BYTE);
    s_cursor = s_text;
    TOK_SkipSeparators();
}

/*
=====================
TOK_Scramble

Scrambles a plain written text over its whole length; TOK_End saves it by that length.
=====================
*/
void TOK_Scramble()
{
    if (!s_text || !s_writing || s_text[0] == 0 || ((uint8_t)s_text[0] & 0x80))
        return;
    for (size_t i = 0; i < s_length; i++)
        s_text[i] = (char)((uint8_t)s_text[i] ^ TOK_SCRAMBLE_BYTE);
}

// Appends pieces of one item; an item that does not fit is taken back whole.
static size_t s_itemStart;

static void TOK_BeginItem()
{
    s_itemStart = s_length;
}

static bool TOK_Append(const char* piece, size_t n)
{
    if (!s_writing || !s_text)
        return false;
    if (s_length + n + 1 > s_capacity)
    {
        s_length = s_itemStart;
        s_text[s_length] = 0;
        if (!s_writeFull)
            LOG_Print("TOK_Write : text full, items left out");
        s_writeFull = true;
        return false;
    }
    memcpy(s_text + s_length, piece, n);
    s_length += n;
    s_text[s_length] = 0;
    return true;
}

static bool TOK_AppendText(const char* piece)
{
    return TOK_Append(piece, strlen(piece));
}

void TOK_WriteWord(const char* word)
{
    TOK_BeginItem();
    if (TOK_AppendText(" "))
        TOK_AppendText(word ? word : "");
}

void TOK_WriteString(const char* text)
{
    TOK_BeginItem();
    if (TOK_AppendText(" \"") && TOK_AppendText(text ? text : ""))
        TOK_AppendText("\"");
}

void TOK_WriteWString(const char16_t* text)
{
    TOK_BeginItem();
    if (!TOK_AppendText(" \"\""))
        return;
    for (const char16_t* c = text ? text : u""; *c; c++)
    {
        char code[16];
        int n = snprintf(code, sizeof code, "%u ", (unsigned)*c);
        if (!TOK_Append(code, (size_t)n))
            return;
    }
    TOK_AppendText("\"");
}

void TOK_WriteInt(int value)
{
    char text[16];
    int n = snprintf(text, sizeof text, " %d", value);
    TOK_BeginItem();
    TOK_Append(text, (size_t)n);
}

void TOK_WriteBool(bool value)
{
    TOK_BeginItem();
    TOK_AppendText(value ? " t" : " f");
}

/*
=====================
TOK_WriteFloat

"%f", then cut (not rounded) to the given decimals when decimals >= 0, then trailing zeros and a
trailing point removed: 1.5 "1.5", 2.0 "2", 0.333333 with 2 "0.33", -0.0001 with 2 "-0".
=====================
*/
void TOK_WriteFloat(float value, int decimals)
{
    char text[64];
    snprintf(text, sizeof text, "%f", (double)value);
    char* point = strchr(text, '.');
    if (point && decimals >= 0)
    {
        if (decimals == 0)
        {
            *point = 0;
            point = nullptr;
        }
        else if ((int)strlen(point + 1) > decimals)
            point[1 + decimals] = 0;
    }
    if (point)
    {
        size_t n = strlen(text);
        while (n > 0 && text[n - 1] == '0')
            text[--n] = 0;
        if (n > 0 && text[n - 1] == '.')
            text[--n] = 0;
    }
    TOK_BeginItem();
    if (TOK_AppendText(" "))
        TOK_AppendText(text);
}
