// Text conversions at the system boundary: Latin-1 and UTF-16 to and from UTF-8.
#include "platform/sys.h"

#include <cstdint>

namespace {

// Code points from UTF-8, one at a time; a bad or cut sequence gives U+FFFD and moves on by one byte.
uint32_t NextUtf8(const unsigned char*& p)
{
    unsigned c = *p;
    if (c < 0x80)
    {
        p++;
        return c;
    }
    int extra;
    uint32_t code, minimum;
    if ((c & 0xE0) == 0xC0)
    {
        extra = 1;
        code = c & 0x1F;
        // The smallest value that needs this many bytes; the check at the end uses it to turn down
        // overlong forms.
        minimum = 0x80;
    }
    else if ((c & 0xF0) == 0xE0)
    {
        extra = 2;
        code = c & 0x0F;
        minimum = 0x800;
    }
    else if ((c & 0xF8) == 0xF0)
    {
        extra = 3;
        code = c & 0x07;
        minimum = 0x10000;
    }
    else
    {
        p++;
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; i++)
    {
        // The terminator fails this test too (0 & 0xC0 is 0), so a sequence cut by the end of the
        // string stops here and nothing beyond it is read. Only the lead byte is skipped; the
        // bytes after it are decoded again on their own.
        if ((p[i] & 0xC0) != 0x80)
        {
            p++;
            return 0xFFFD;
        }
        code = (code << 6) | (p[i] & 0x3F);
    }
    p += extra + 1;
    // By now the sequence is consumed whole, so a forbidden value costs one U+FFFD for all its
    // bytes: C0 80 gives 0, below 0x80, and moves p by two. Callers therefore never receive a
    // surrogate or a zero from here.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0xFFFD;
    return code;
}

// Appends one code point as UTF-8 when it fits whole (with room left for the terminator).
bool PutUtf8(uint32_t code, char* out, size_t size, size_t& used)
{
    unsigned char bytes[4];
    size_t n;
    if (code < 0x80)
    {
        bytes[0] = (unsigned char)code;
        n = 1;
    }
    else if (code < 0x800)
    {
        bytes[0] = (unsigned char)(0xC0 | (code >> 6));
        bytes[1] = (unsigned char)(0x80 | (code & 0x3F));
        n = 2;
    }
    else if (code < 0x10000)
    {
        bytes[0] = (unsigned char)(0xE0 | (code >> 12));
        bytes[1] = (unsigned char)(0x80 | ((code >> 6) & 0x3F));
        bytes[2] = (unsigned char)(0x80 | (code & 0x3F));
        n = 3;
    }
    else
    {
        bytes[0] = (unsigned char)(0xF0 | (code >> 18));
        bytes[1] = (unsigned char)(0x80 | ((code >> 12) & 0x3F));
        bytes[2] = (unsigned char)(0x80 | ((code >> 6) & 0x3F));
        bytes[3] = (unsigned char)(0x80 | (code & 0x3F));
        n = 4;
    }
    // On false nothing has been written, so the output never ends in part of a character. With
    // size 4 and used 1, two bytes fit (1 + 2 + 1 = 4) but three do not.
    if (used + n + 1 > size)
        return false;
    for (size_t i = 0; i < n; i++)
        out[used++] = (char)bytes[i];
    return true;
}

} // namespace

// Latin-1 values are code points already, so each byte goes straight to PutUtf8: E9 becomes C3 A9.
// Null input counts as empty.
void SYS_Latin1ToUtf8(const char* in, char* out, size_t size)
{
    if (!out || size == 0)
        return;
    size_t used = 0;
    for (const unsigned char* p = (const unsigned char*)(in ? in : ""); *p; p++)
        if (!PutUtf8(*p, out, size, used))
            break;
    out[used] = 0;
}

void SYS_Utf8ToLatin1(const char* in, char* out, size_t size)
{
    if (!out || size == 0)
        return;
    size_t used = 0;
    const unsigned char* p = (const unsigned char*)(in ? in : "");
    while (*p && used + 1 < size)
    {
        uint32_t code = NextUtf8(p);
        // Each code point takes one byte, whatever its length in UTF-8: E2 82 AC (U+20AC) becomes
        // a single '?'. Bad input ends up as '?' as well, since U+FFFD is above 0xFF.
        out[used++] = (char)(code <= 0xFF ? code : '?');
    }
    out[used] = 0;
}

void SYS_Utf16ToUtf8(const char16_t* in, char* out, size_t size)
{
    if (!out || size == 0)
        return;
    size_t used = 0;
    const char16_t* p = in ? in : u"";
    while (*p)
    {
        uint32_t code = *p++;
        // Looking at *p is in bounds because the unit just read was not the terminator. D83D DE00
        // gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        if (code >= 0xD800 && code <= 0xDBFF && *p >= 0xDC00 && *p <= 0xDFFF)
            code = 0x10000 + ((code - 0xD800) << 10) + (uint32_t)(*p++ - 0xDC00);
        else if (code >= 0xD800 && code <= 0xDFFF)
            code = 0xFFFD; // a lone surrogate
        if (!PutUtf8(code, out, size, used))
            break;
    }
    out[used] = 0;
}

// The capacity count is in UTF-16 units, not bytes, and includes the terminator.
void SYS_Utf8ToUtf16(const char* in, char16_t* out, size_t count)
{
    if (!out || count == 0)
        return;
    size_t used = 0;
    const unsigned char* p = (const unsigned char*)(in ? in : "");
    while (*p)
    {
        uint32_t code = NextUtf8(p);
        if (code >= 0x10000)
        {
            // Room for both halves and the terminator, so a pair is never split.
            if (used + 3 > count)
                break;
            code -= 0x10000;
            out[used++] = (char16_t)(0xD800 + (code >> 10));
            out[used++] = (char16_t)(0xDC00 + (code & 0x3FF));
        }
        else
        {
            if (used + 2 > count)
                break;
            out[used++] = (char16_t)code;
        }
    }
    out[used] = 0;
}
