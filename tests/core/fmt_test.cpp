// The formatter: conversions, flags and lengths, the narrow/wide string placeholders, and bounds.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/app.h"

// Checks the formatter through two small helpers, one for narrow and one for wide output, which
// pass their variable arguments on as a va_list and return the text as a string. Most results are
// compared with literal text. The bounds tests instead call the formatter on prefilled buffers, so
// that the return value and the units past the limit can be checked too.
static std::string F(const char* format, ...)
{
    char out[256];
    va_list args;
    va_start(args, format);
    APP_VFormat(out, sizeof out, format, args);
    va_end(args);
    return out;
}

static std::u16string W(const char16_t* format, ...)
{
    char16_t out[256];
    va_list args;
    va_start(args, format);
    // The limit is given in characters; sizeof would give twice as many here.
    APP_VWFormat(out, 256, format, args);
    va_end(args);
    return out;
}

TEST(Format, NarrowConversions)
{
    struct Case
    {
        std::string got;
        const char* expected;
    } cases[] = {
        { F("%d|%5d|%-5d|%05d|%+d", 42, 42, 42, 42, 42), "42|   42|42   |00042|+42" },
        { F("%i %u %x %X %#x", -7, 3000000000u, 255, 255, 255), "-7 3000000000 ff FF 0xff" },
        { F("%lld %ld %hd %lu", -9000000000LL, 123456789L, 70000, 4000000000UL),
          "-9000000000 123456789 4464 4000000000" },
        { F("%.3f %e %g %f", 1.5, 1234.5, 0.0001, -0.25), "1.500 1.234500e+03 0.0001 -0.250000" },
        { F("%02d:%05.2f", 3, 7.25), "03:07.25" },
        { F("%*d|%-*d|%.*f", 4, 7, 3, 8, 2, 3.14159), "   7|8  |3.14" },
        { F("%*d|", -3, 5), "5  |" },
        { F("%c%c|%3c", 'A', 0xE9, 'z'), "A\xE9|  z" },
        { F("%s|%S", "narrow", u"wide"), "narrow|wide" },
        { F("%5.2s|%-4s|%.1S", "abc", "x", u"yz"), "   ab|x   |y" },
        { F("%ls %hs", u"wide", "narrow"), "wide narrow" },
        { F("%S", u"\u00E9\u20AC"), "\xE9?" }, // beyond Latin-1 becomes '?'
        { F("%s %S", (const char*)nullptr, (const char16_t*)nullptr), "(null) (null)" },
        { F("100%% %q"), "100% %q" },
        { F("%"), "%" },
        { F("%.200f", 1.0).substr(0, 4), "1.00" },
    };
    // Some rows need working out: %hd keeps the low 16 bits, so 70000 becomes 70000 - 65536 =
    // 4464. A negative width taken from an argument means left-aligned, so -3 gives "5" and two
    // spaces. An unknown conversion such as %q, or a lone percent sign at the end, is copied as it
    // stands.
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(Format, WideStringsSwapPlaceholders)
{
    // In a wide format %s takes wide text and %S narrow text, the reverse of the narrow formatter.
    // Swapping the arguments would make it read one kind of string as the other.
    EXPECT_EQ(W(u"%s/%S", u"folder", "Vortamble.lmo"), u"folder/Vortamble.lmo");
    EXPECT_EQ(W(u"%s/%S_Temp", u"/data", "LEV_ONE"), u"/data/LEV_ONE_Temp");
    EXPECT_EQ(W(u"%d %c %x", -5, u'\u20AC', 0xAB), u"-5 \u20AC ab");
    EXPECT_EQ(W(u"%S", "\xE9t\xE9"), u"\u00E9t\u00E9"); // narrow text is Latin-1
    EXPECT_EQ(W(u"%-6s|%3S", u"ab", "c"), u"ab    |  c");
}

TEST(Format, OutputIsBoundedAndTerminated)
{
    char narrow[12];
    memset(narrow, 'x', sizeof narrow);
    // The result is the number of characters stored, 7 plus the zero in 8 bytes, not the 10 that
    // snprintf would report for the whole text.
    EXPECT_EQ(APP_Format(narrow, 8, "%s", "0123456789"), 7);
    EXPECT_STREQ(narrow, "0123456");
    EXPECT_EQ(narrow[8], 'x');

    EXPECT_EQ(APP_Format(narrow, 4, "%05d", 12345), 3);
    EXPECT_STREQ(narrow, "123");

    narrow[0] = 'x';
    // With no room at all, not even the terminating zero may be written.
    EXPECT_EQ(APP_Format(narrow, 0, "abc"), 0);
    EXPECT_EQ(narrow[0], 'x');

    char16_t wide[8];
    for (char16_t& c : wide)
        c = u'x';
    // The limit of 4 covers both strings together: "ab" leaves room for one character of "cdef"
    // and the zero.
    EXPECT_EQ(APP_WFormat(wide, 4, u"%s%S", u"ab", "cdef"), 3);
    EXPECT_EQ(std::u16string(wide), u"abc");
    EXPECT_EQ(wide[4], u'x');

    std::string huge = F("%300d|", 1); // widths are capped, the output still fits
    EXPECT_LT(huge.size(), 256u);
}
