// Values of the program's registry key, stored in the platform layer's registry file: DWORDs,
// raw data, floats as text and wide strings as decimal code lists.
#include "core/reg.h"

#include <cstdlib>
#include <cstring>

#include "core/app.h"
#include "core/log.h"
#include "platform/sys.h"

enum
{
    REG_FLOAT_TEXT = 64,
    REG_WSTRING_TEXT = 1024
};

/*
=====================
REG_Create
=====================
*/
bool REG_Create(const char* subKey)
{
    if (SYS_RegOpen(subKey))
        return true;
    LOG_Print("REG_Create : Could not create a registry key in HKEY_CURRENT_USER : %s", subKey ? subKey : "");
    return false;
}

/*
=====================
REG_ReadDWORD

Four bytes of the value, whatever its type; a value of another length is not a DWORD and fails.
=====================
*/
bool REG_ReadDWORD(const char* name, int* value)
{
    unsigned char bytes[4];
    size_t read = 0;
    if (!value || !SYS_RegRead(name, bytes, sizeof bytes, &read, nullptr) || read != 4)
        return false;
    uint32_t bits = (uint32_t)bytes[0] | ((uint32_t)bytes[1] << 8) | ((uint32_t)bytes[2] << 16) |
                    ((uint32_t)bytes[3] << 24);
    *value = (int)bits;
    return true;
}

bool REG_WriteDWORD(const char* name, int value)
{
    uint32_t bits = (uint32_t)value;
    unsigned char bytes[4] = { (unsigned char)bits, (unsigned char)(bits >> 8), (unsigned char)(bits >> 16),
                               (unsigned char)(bits >> 24) };
    return SYS_RegWrite(name, SYS_REG_DWORD, bytes, sizeof bytes);
}

/*
=====================
REG_ReadBool

On failure the byte keeps its value.
=====================
*/
bool REG_ReadBool(const char* name, uint8_t* value)
{
    int number = 0;
    if (!value || !REG_ReadDWORD(name, &number))
        return false;
    *value = number != 0;
    return true;
}

bool REG_WriteBool(const char* name, bool value)
{
    return REG_WriteDWORD(name, value ? 1 : 0);
}

bool REG_ReadData(const char* name, void* buffer, size_t size)
{
    size_t read = 0;
    return buffer && SYS_RegRead(name, buffer, size, &read, nullptr);
}

// The value's text, terminated: at most size - 1 bytes are read, so a value that fills the
// buffer whole is refused rather than read without its end.
static bool REG_ReadText(const char* name, char* text, size_t size)
{
    size_t read = 0;
    if (!SYS_RegRead(name, text, size - 1, &read, nullptr))
        return false;
    text[read] = 0;
    return true;
}

/*
=====================
REG_ReadFloat

A decimal float stored as text; false, with the value kept, when there is no number in it.
=====================
*/
bool REG_ReadFloat(const char* name, float* value)
{
    char text[REG_FLOAT_TEXT];
    if (!value || !REG_ReadText(name, text, sizeof text))
        return false;
    char* end = nullptr;
    float number = strtof(text, &end);
    if (end == text)
        return false;
    *value = number;
    return true;
}

/*
=====================
REG_WriteWString

The character count, then a blank and the code of each character, in decimal ("AB" is
"2 65 66"), as an expandable string with its NUL.
=====================
*/
bool REG_WriteWString(const char* name, const char16_t* text)
{
    if (!text)
        text = u"";
    char value[REG_WSTRING_TEXT];
    int count = 0;
    while (text[count])
        count++;
    int used = APP_Format(value, sizeof value, "%d", count);
    for (int i = 0; i < count; i++)
    {
        char code[8];
        int n = APP_Format(code, sizeof code, " %d", (int)text[i]);
        if (used + n >= (int)sizeof value)
            return false; // would not read back whole
        memcpy(value + used, code, (size_t)n + 1);
        used += n;
    }
    return SYS_RegWrite(name, SYS_REG_EXPAND_SZ, value, (size_t)used + 1);
}

/*
=====================
REG_ReadWString

At most limit characters and a 0 into out (which holds limit + 1). A failed read, an empty
value, a count that is no number or a text with fewer codes than its count gives false and
leaves out unchanged.
=====================
*/
bool REG_ReadWString(const char* name, char16_t* out, int limit)
{
    char text[REG_WSTRING_TEXT];
    if (!out || limit < 0 || !REG_ReadText(name, text, sizeof text) || !text[0])
        return false;
    const char* p = text;
    if (*p < '0' || *p > '9')
        return false;
    char* end = nullptr;
    long count = strtol(p, &end, 10);
    if (count < 0 || count > REG_WSTRING_TEXT)
        return false;
    p = end;
    char16_t codes[REG_WSTRING_TEXT + 1];
    int stored = 0;
    for (long i = 0; i < count; i++)
    {
        const char* blank = strchr(p, ' ');
        if (!blank)
            return false;
        long code = strtol(blank + 1, &end, 10);
        if (end == blank + 1)
            return false;
        p = end;
        if (stored < limit)
            codes[stored++] = (char16_t)(uint16_t)code;
    }
    memcpy(out, codes, (size_t)stored * sizeof(char16_t));
    out[stored] = 0;
    return true;
}
