// The program's own printf-style formatter for narrow (Latin-1) and wide (UTF-16) text, with
// this program's string placeholders: in a narrow format %s is narrow and %S wide, in a wide
// format %s is wide and %S narrow. Output is always terminated and cut to fit.
#include "core/app.h"

#include <cstdio>
#include <cstring>

namespace {

enum
{
    // Large enough for the longest number after clamping: the greatest double under %f has 309
    // digits before the point, and a sign, the point and FMT_MAX_PRECISION decimals bring that to
    // 411 characters.
    FMT_NUMBER_SIZE = 512,
    FMT_MAX_WIDTH = 256,
    FMT_MAX_PRECISION = 100
};

// Where formatted characters go: a bounded buffer of narrow or wide characters.
template <typename Char> struct Sink
{
    // Room and length move together, so length + room stays at size - 1 and out[length] is always
    // a valid place for the terminator.
    Char* out;
    int room;   // characters that may still be written before the terminator
    int length; // characters written

    void Put(char16_t c)
    {
        // Once the buffer is full, further characters are dropped and not counted, so length is
        // what was stored, not what the full text would have needed.
        if (room <= 0)
            return;
        if constexpr (sizeof(Char) == 1)
            out[length] = (char)(c <= 0xFF ? c : '?'); // narrow text is Latin-1
        else
            out[length] = (Char)c;
        length++;
        room--;
    }
    void Repeat(char16_t c, int count)
    {
        // The room test ends the loop as soon as the buffer is full, so a width in the millions
        // costs no more than the space left.
        for (int i = 0; i < count && room > 0; i++)
            Put(c);
    }
};

struct Placeholder
{
    bool left, plus, space, alt, zero;
    int width;     // -1: none
    int precision; // -1: none
    int length;    // 0 none, 1 h, 2 hh, 3 l, 4 ll
};

// Narrow (Latin-1) or wide (UTF-16) string argument, padded and cut as its placeholder says.
template <typename Char, typename Arg>
void PutString(Sink<Char>& sink, const Placeholder& ph, const Arg* text)
{
    // Spelled out by character because one initializer has to serve both char and char16_t.
    static const Arg nullText[] = { '(', 'n', 'u', 'l', 'l', ')', 0 };
    if (!text)
        text = nullText;
    // Precision caps the characters taken, and padding is worked out from the capped count:
    // "%5.3s" with "abcdef" counts 3, pads 2 and gives "  abc".
    int count = 0;
    while (text[count] && (ph.precision < 0 || count < ph.precision))
        count++;
    int pad = ph.width > count ? ph.width - count : 0;
    if (!ph.left)
        sink.Repeat(' ', pad);
    for (int i = 0; i < count; i++)
    {
        // Going through unsigned char keeps 0xE9 as 0xE9; a signed char would widen to 0xFFE9,
        // which a narrow sink turns into '?'.
        if constexpr (sizeof(Arg) == 1)
            sink.Put((char16_t)(unsigned char)text[i]);
        else
            sink.Put((char16_t)text[i]);
    }
    if (ph.left)
        sink.Repeat(' ', pad);
}

// Builds a C placeholder with our flags and clamped width/precision and lets the C library
// turn one number into text (the "C" numeric locale is never changed by this program).
template <typename Value>
void PutNumber(Sink<char>* narrow, Sink<char16_t>* wide, const Placeholder& ph, const char* lengthText,
               char conversion, Value value)
{
    // The longest result is 13 bytes with its terminator: the percent sign, five flags, "*.*",
    // "ll", the conversion and the zero. Value must have exactly the type that lengthText and
    // conversion name, since snprintf reads it as a variadic argument.
    char format[32];
    int n = 0;
    format[n++] = '%';
    if (ph.left)
        format[n++] = '-';
    if (ph.plus)
        format[n++] = '+';
    if (ph.space)
        format[n++] = ' ';
    if (ph.alt)
        format[n++] = '#';
    if (ph.zero)
        format[n++] = '0';
    format[n++] = '*';
    format[n++] = '.';
    format[n++] = '*';
    for (const char* l = lengthText; *l; l++)
        format[n++] = *l;
    format[n++] = conversion;
    format[n] = 0;

    // A width of 0 pads nothing, so it stands for none. Only numbers are clamped here: "%300d" is
    // padded to 256, while strings and characters keep the width they asked for.
    int width = ph.width < 0 ? 0 : (ph.width > FMT_MAX_WIDTH ? FMT_MAX_WIDTH : ph.width);
    // A precision of -1 passes through unchanged, because the C library treats a negative '*'
    // precision as if none was given.
    int precision = ph.precision > FMT_MAX_PRECISION ? FMT_MAX_PRECISION : ph.precision;
    char text[FMT_NUMBER_SIZE];
    int written = snprintf(text, sizeof text, format, width, precision, value);
    if (written < 0)
        text[0] = 0;
    // The number is plain narrow text whatever the output type; exactly one of the two sinks is
    // set, and it receives the characters.
    for (const char* c = text; *c; c++)
    {
        if (narrow)
            narrow->Put((char16_t)(unsigned char)*c);
        else
            wide->Put((char16_t)(unsigned char)*c);
    }
}

template <typename Char> int FormatCore(Char* out, int size, const Char* format, va_list args)
{
    if (!out || size <= 0)
        return 0;
    // One place is held back for the terminator, so a size of 1 gives an empty string.
    Sink<Char> sink = { out, size - 1, 0 };
    Sink<char>* narrow = nullptr;
    Sink<char16_t>* wide = nullptr;
    if constexpr (sizeof(Char) == 1)
        narrow = &sink;
    else
        wide = &sink;

    static const Char empty[1] = { 0 };
    if (!format)
        format = empty;
    // Each branch leaves p on the last character it used, and the loop's own step moves past it.
    for (const Char* p = format; *p; p++)
    {
        if (*p != '%')
        {
            if constexpr (sizeof(Char) == 1)
                sink.Put((char16_t)(unsigned char)*p);
            else
                sink.Put((char16_t)*p);
            continue;
        }
        // Remembered so that an unknown placeholder can be copied from its percent sign on.
        const Char* start = p;
        p++;
        Placeholder ph = { false, false, false, false, false, -1, -1, 0 };
        // Flags may come in any order and repeat. A leading 0 is taken here, so "%05d" sets the
        // zero flag and leaves 5 as the width.
        for (;; p++)
        {
            if (*p == '-')
                ph.left = true;
            else if (*p == '+')
                ph.plus = true;
            else if (*p == ' ')
                ph.space = true;
            else if (*p == '#')
                ph.alt = true;
            else if (*p == '0')
                ph.zero = true;
            else
                break;
        }
        if (*p == '*')
        {
            int w = va_arg(args, int);
            if (w < 0)
            {
                ph.left = true;
                // A negative width from '*' means left-aligned, so -8 becomes width 8 with the
                // left flag. The lowest int has no positive counterpart and becomes the highest
                // instead.
                w = w == -2147483647 - 1 ? 2147483647 : -w;
            }
            ph.width = w;
            p++;
        }
        else
        {
            while (*p >= '0' && *p <= '9')
            {
                int digit = (int)(*p - '0');
                // "%12d" goes from -1 to 1 to 12. Growth stops above 100000, so the value cannot
                // overflow, yet the remaining digits are still consumed.
                ph.width = ph.width < 0 ? digit : (ph.width > 100000 ? ph.width : ph.width * 10 + digit);
                p++;
            }
        }
        if (*p == '.')
        {
            p++;
            // A point with no digits means precision 0, so "%.f" prints no decimals.
            ph.precision = 0;
            if (*p == '*')
            {
                int q = va_arg(args, int);
                ph.precision = q < 0 ? -1 : q;
                p++;
            }
            else
            {
                while (*p >= '0' && *p <= '9')
                {
                    if (ph.precision <= 100000)
                        ph.precision = ph.precision * 10 + (int)(*p - '0');
                    p++;
                }
            }
        }
        if (*p == 'h')
        {
            ph.length = 1;
            p++;
            if (*p == 'h')
            {
                ph.length = 2;
                p++;
            }
        }
        else if (*p == 'l')
        {
            ph.length = 3;
            p++;
            if (*p == 'l')
            {
                ph.length = 4;
                p++;
            }
        }

        switch (*p)
        {
        case 'd':
        case 'i':
            // C gives '#' no meaning for decimal conversions, so it is dropped before the format
            // is built.
            ph.alt = false;
            if (ph.length == 4)
                PutNumber(narrow, wide, ph, "ll", 'd', va_arg(args, long long));
            else if (ph.length == 3)
                PutNumber(narrow, wide, ph, "l", 'd', va_arg(args, long));
            else if (ph.length == 2)
                PutNumber(narrow, wide, ph, "", 'd', (int)(signed char)va_arg(args, int));
            else if (ph.length == 1)
                PutNumber(narrow, wide, ph, "", 'd', (int)(short)va_arg(args, int));
            else
                PutNumber(narrow, wide, ph, "", 'd', va_arg(args, int));
            break;
        case 'u':
        case 'x':
        case 'X':
        {
            char conversion = (char)*p;
            ph.plus = ph.space = false;
            if (conversion == 'u')
                ph.alt = false;
            if (ph.length == 4)
                PutNumber(narrow, wide, ph, "ll", conversion, va_arg(args, unsigned long long));
            else if (ph.length == 3)
                PutNumber(narrow, wide, ph, "l", conversion, va_arg(args, unsigned long));
            else if (ph.length == 2)
                PutNumber(narrow, wide, ph, "", conversion, (unsigned)(unsigned char)va_arg(args, unsigned));
            else if (ph.length == 1)
                PutNumber(narrow, wide, ph, "", conversion, (unsigned)(unsigned short)va_arg(args, unsigned));
            else
                PutNumber(narrow, wide, ph, "", conversion, va_arg(args, unsigned));
            break;
        }
        case 'f':
        case 'e':
        case 'g':
            // A float argument arrives as a double, and a length prefix changes nothing, so %lf
            // and %f are the same.
            PutNumber(narrow, wide, ph, "", (char)*p, va_arg(args, double));
            break;
        case 'p':
        {
            void* pointer = va_arg(args, void*);
            // For a pointer only the width and the left flag are kept, as C defines no other flag
            // for it.
            Placeholder plain = ph;
            plain.precision = -1;
            plain.zero = plain.alt = plain.plus = plain.space = false;
            PutNumber(narrow, wide, plain, "", 'p', pointer);
            break;
        }
        case 'c':
        {
            char16_t c = (char16_t)va_arg(args, int);
            // In narrow text plain %c keeps the low byte, while %lc keeps all 16 bits and shows
            // '?' above 0xFF.
            if constexpr (sizeof(Char) == 1)
                c = ph.length == 3 ? c : (char16_t)(unsigned char)c; // %lc is a wide character
            int pad = ph.width > 1 ? ph.width - 1 : 0;
            if (!ph.left)
                sink.Repeat(' ', pad);
            sink.Put(c);
            if (ph.left)
                sink.Repeat(' ', pad);
            break;
        }
        case 's':
        case 'S':
        {
            // The native string type of the format is %s; %S is the other one; 'l' forces wide
            // and 'h' forces narrow, whatever the format's own type.
            bool wideArg = (sizeof(Char) == 1) ? (*p == 'S') : (*p == 's');
            // The prefix overrides the letter: in a narrow format "%ls" reads a char16_t string,
            // and in a wide one "%hs" reads a char string.
            if (ph.length == 3 || ph.length == 4)
                wideArg = true;
            if (ph.length == 1 || ph.length == 2)
                wideArg = false;
            if (wideArg)
                PutString(sink, ph, va_arg(args, const char16_t*));
            else
                PutString(sink, ph, va_arg(args, const char*));
            break;
        }
        case '%':
            sink.Put('%');
            break;
        default:
            // Not a conversion we know (or the format ended): copy it as it stands. %n is
            // deliberately not supported.
            for (const Char* c = start; c <= p && *c; c++)
                sink.Put((char16_t)(sizeof(Char) == 1 ? (unsigned char)*c : *c));
            // With the format ended, as in "50%", p steps back so that the loop's step lands on
            // the terminator and not beyond it.
            if (!*p)
                p--;
            break;
        }
    }
    out[sink.length] = 0;
    return sink.length;
}

} // namespace

/*
=====================
APP_VFormat
=====================
*/
int APP_VFormat(char* out, int size, const char* format, va_list args)
{
    // The size includes the terminator, so 8 holds at most 7 characters.
    return FormatCore<char>(out, size, format, args);
}

/*
=====================
APP_Format
=====================
*/
int APP_Format(char* out, int size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int length = APP_VFormat(out, size, format, args);
    va_end(args);
    return length;
}

/*
=====================
APP_VWFormat
=====================
*/
int APP_VWFormat(char16_t* out, int count, const char16_t* format, va_list args)
{
    // The count is in char16_t units, not bytes, and includes the terminator.
    return FormatCore<char16_t>(out, count, format, args);
}

/*
=====================
APP_WFormat
=====================
*/
int APP_WFormat(char16_t* out, int count, const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    int length = APP_VWFormat(out, count, format, args);
    va_end(args);
    return length;
}
