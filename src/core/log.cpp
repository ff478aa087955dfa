// Log.txt in the data folder: the entry and length gates, timed, fatal and banner entries,
// closing and reopening, the clipboard copy, and the log's clock text.
#include "core/log.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/app.h"
#include "core/file.h"
#include "core/mem.h"
#include "core/time.h"
#include "platform/sys.h"

enum
{
    LOG_NOTICE_CHARS = 32
};

static const char LOG_FATAL_OPEN[] =
    "\n*************************** \\/ FATAL \\/ ***************************\n";
static const char LOG_FATAL_CLOSE[] =
    "\n*************************** /\\ FATAL /\\ ***************************\n";
static const char LOG_RULE[] = "\n//---------------------------------------------";

static FILE* s_log;
static int s_entries;                    // calls that passed the open test, never reset
static char s_entry[LOG_ENTRY_SIZE + 1]; // one more than an entry may use, to see an overlong one
static char s_clock[32];

// Entries reach the file at once, so a crash that the fatal path never sees keeps the log's tail.
static void LOG_Write(const char* text)
{
    fputs(text, s_log);
    fflush(s_log);
}

/*
=====================
LOG_Gate

The entry gate: nothing without an open log; the 1000th call writes the limit line instead of
its entry and every later one is dropped.
=====================
*/
static bool LOG_Gate()
{
    if (!s_log)
        return false;
    s_entries++;
    if (s_entries == LOG_MAX_ENTRIES)
        LOG_Write("\n*** Log file limit reached ***\n");
    return s_entries < LOG_MAX_ENTRIES;
}

/*
=====================
LOG_FormatEntry

The length gate: a text that does not fit the entry buffer with its terminator is replaced by
a notice with its first characters. False when the notice was written instead.
=====================
*/
static bool LOG_FormatEntry(const char* format, va_list args)
{
    int length = APP_VFormat(s_entry, sizeof s_entry, format, args);
    if (length < LOG_ENTRY_SIZE)
        return true;
    char start[LOG_NOTICE_CHARS + 1];
    memcpy(start, s_entry, LOG_NOTICE_CHARS);
    start[LOG_NOTICE_CHARS] = 0;
    char notice[128];
    APP_Format(notice, sizeof notice, "\n*** Log file entry exceeded limit (%s) ***\n", start);
    LOG_Write(notice);
    return false;
}

enum LOG_Form
{
    LOG_FORM_PRINT,
    LOG_FORM_FATAL,
    LOG_FORM_HEADER
};

/*
=====================
LOG_Entry

One entry through both gates, in its form: a timed line, a timed text between the fatal banners
(the text has no line end of its own, the closing banner starts with one), or a section banner
without the clock.
=====================
*/
static void LOG_Entry(LOG_Form form, const char* format, va_list args)
{
    if (!LOG_Gate() || !LOG_FormatEntry(format, args))
        return;
    switch (form)
    {
    case LOG_FORM_PRINT:
        LOG_Write(APP_ClockText(true));
        LOG_Write(" : ");
        LOG_Write(s_entry);
        LOG_Write("\n");
        break;
    case LOG_FORM_FATAL:
        LOG_Write(LOG_FATAL_OPEN);
        LOG_Write(APP_ClockText(true));
        LOG_Write(" : ");
        LOG_Write(s_entry);
        LOG_Write(LOG_FATAL_CLOSE);
        break;
    case LOG_FORM_HEADER:
        LOG_Write(LOG_RULE);
        LOG_Write("\n// ");
        LOG_Write(s_entry);
        LOG_Write(LOG_RULE);
        LOG_Write("\n\n");
        break;
    }
}

void LOG_Print(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LOG_Entry(LOG_FORM_PRINT, format, args);
    va_end(args);
}

// An operation that is refused while the program goes on.
void LOG_Fatal(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LOG_Entry(LOG_FORM_FATAL, format, args);
    va_end(args);
}

void LOG_Header(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LOG_Entry(LOG_FORM_HEADER, format, args);
    va_end(args);
}

/*
=====================
LOG_NewLine
=====================
*/
void LOG_NewLine()
{
    if (!LOG_Gate())
        return;
    LOG_Write("\n");
}

/*
=====================
LOG_Open

Creates the log anew and writes its head. When the file cannot be made the fatal path runs and
the head is dropped by the entry gate.
=====================
*/
void LOG_Open()
{
    if (!s_log)
    {
        s_log = FILE_Open("w", APP_DataDir, u"Log.txt");
        if (!s_log)
            APP_FatalError("Can't open the log file : LG0");
    }
    LOG_Header("%s Log Created", APP_PRODUCT);
    LOG_Print("%s v%s (%s)", APP_PRODUCT, APP_VERSION, APP_MAKER);
    int platform = 0, major = 0, minor = 0;
    char text[256];
    if (SYS_OSVersion(&platform, &major, &minor, text, sizeof text))
        LOG_Print("Operating System : %d, Version %d.%d, %s", platform, major, minor, text);
}

/*
=====================
LOG_Close
=====================
*/
void LOG_Close(bool banner)
{
    if (banner)
        LOG_Header("Closing Log");
    if (s_log)
    {
        fclose(s_log);
        s_log = nullptr;
    }
}

/*
=====================
LOG_Reopen
=====================
*/
void LOG_Reopen()
{
    if (s_log)
        return;
    s_log = FILE_Open("a", APP_DataDir, u"Log.txt");
    if (!s_log)
        APP_FatalError("Can't open the log file : LG0");
    LOG_Header("Log Continued");
}

bool LOG_IsOpen()
{
    return s_log != nullptr;
}

/*
=====================
LOG_CopyToClipboard

Closes the log and puts its whole text on the clipboard. On success the log stays closed (both
callers end the run); on failure it is reopened and the reason logged.
=====================
*/
bool LOG_CopyToClipboard()
{
    LOG_Close(false);
    char* text = (char*)FILE_Load(APP_DataDir, u"Log.txt", nullptr);
    if (!text)
    {
        LOG_Reopen();
        LOG_Print("Couldn't open log file");
        return false;
    }
    if (!SYS_ClipboardReady())
    {
        MEM_Free(text, "LOG_CopyToClipboard");
        LOG_Reopen();
        LOG_Print("Couldn't open clipboard");
        return false;
    }
    bool copied = SYS_SetClipboardText(text);
    MEM_Free(text, "LOG_CopyToClipboard");
    if (!copied)
    {
        LOG_Reopen();
        LOG_Print("Couldn't copy log to clipboard");
        return false;
    }
    return true;
}

/*
=====================
APP_ClockText

The running real time as minutes and seconds. The seconds are rounded to hundredths before the
minutes are taken, so 119.999 seconds read 02:00.00 rather than 01:60.00.
=====================
*/
const char* APP_ClockText(bool hundredths)
{
    double t = TIME_RealTime;
    if (!(t > 0.0))
        t = 0.0;
    if (t > 3.0e8)
        t = 3.0e8;
    if (hundredths)
    {
        long long total = (long long)floor(t * 100.0 + 0.5);
        int minutes = (int)(total / 6000);
        double seconds = (double)(total % 6000) / 100.0;
        APP_Format(s_clock, sizeof s_clock, "%02d:%05.2f", minutes, seconds);
    }
    else
    {
        int minutes = (int)(t / 60.0);
        int seconds = (int)(t - 60.0 * minutes);
        APP_Format(s_clock, sizeof s_clock, "%d:%02d", minutes, seconds);
    }
    return s_clock;
}
