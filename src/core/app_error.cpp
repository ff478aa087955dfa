// How the program fails: the fatal-error path (once per run), component reports, invalid
// installation data, support pages in the browser, the log hotkey, and result-code names.
#include <cstdarg>
#include <cstring>

#include "core/app.h"
#include "core/key.h"
#include "core/log.h"
#include "platform/snd_device.h"
#include "platform/sys.h"

enum
{
    APP_MESSAGE_SIZE = 1024,                       // a formatted error message
    APP_FULL_MESSAGE_SIZE = APP_MESSAGE_SIZE + 72, // with room for " (C:" + component + ")"
    APP_URL_SIZE = 512,
    APP_CARD_SIZE = 160, // the encoded adapter name in a report address
};

char APP_ReportComponent[64];
uint8_t APP_FatalReported;
uint8_t APP_Failed;
// The support host and address of our own, named in the log, the boxes and the report address.
const char* APP_SupportSite = "support.tarnwick.example";
const char* APP_SupportMail = "help@tarnwick.example";

// Appends text to out (size bytes) with the bytes that plain() refuses as %XX and blanks and
// "#" as "-"; only whole escapes are appended. Returns the new length.
static int APP_AppendEscaped(char* out, int size, const char* text, bool (*plain)(unsigned char))
{
    static const char hex[] = "0123456789ABCDEF";
    int used = (int)strnlen(out, (size_t)size);
    if (used >= size)
    {
        out[size - 1] = 0;
        return size - 1;
    }
    for (const unsigned char* c = (const unsigned char*)(text ? text : ""); *c; c++)
    {
        unsigned char b = (*c == ' ' || *c == '#') ? '-' : *c;
        bool kept = plain(b);
        if (used + (kept ? 1 : 3) >= size)
            break;
        if (kept)
            out[used++] = (char)b;
        else
        {
            out[used++] = '%';
            out[used++] = hex[b >> 4];
            out[used++] = hex[b & 15];
        }
    }
    out[used] = 0;
    return used;
}

// A query value keeps only letters, digits and "-_.~".
static bool APP_PlainInValue(unsigned char b)
{
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
           b == '_' || b == '.' || b == '~';
}

// A path and query keep every printable byte that may stand in an address as it is.
static bool APP_PlainInAddress(unsigned char b)
{
    return b > 0x20 && b < 0x7F && b != '"' && b != '<' && b != '>' && b != '\\' && b != '`';
}

int APP_URLEncode(char* out, int size, const char* value)
{
    if (!out || size <= 0)
        return 0;
    return APP_AppendEscaped(out, size, value, APP_PlainInValue);
}

// Appends text as it stands, whole or not at all.
static void APP_AppendPlain(char* out, int size, const char* text)
{
    int used = (int)strlen(out);
    int length = (int)strlen(text);
    if (used + length < size)
        memcpy(out + used, text, (size_t)length + 1);
}

// Stops the frames and lets the sound update hear it, so that nothing keeps playing behind the
// box or page that takes over.
static void APP_StepOut()
{
    APP_Active = 0;
    APP_Ready = 0;
    APP_CallHook(APP_HOOK_UPDATE_SOUND);
}

/*
=====================
APP_ReportPath

The support report page's path and query for an error text (the message and the clock). The
fields after the error are encoded first, so the error takes whatever room the address has
left and the whole address stays within its 511 characters.
=====================
*/
static void APP_ReportPath(char* path, int size, const char* error)
{
    int limit = size - (int)(strlen("https://") + strlen(APP_SupportSite));
    path[0] = 0;
    if (limit <= 1)
        return;
    char card[APP_CARD_SIZE] = "";
    APP_URLEncode(card, sizeof card, APP_AdapterName());
    APP_AppendPlain(path, limit, "/Support/Report.htm?Game=");
    APP_URLEncode(path, limit, APP_PRODUCT);
    APP_AppendPlain(path, limit, "&Version=");
    APP_URLEncode(path, limit, APP_VERSION);
    APP_AppendPlain(path, limit, "&Error=");
    int room = limit - (int)strlen(path) - (int)strlen("&Card=") - (int)strlen(card);
    char encoded[APP_URL_SIZE] = "";
    if (room > 1)
        APP_URLEncode(encoded, room < APP_URL_SIZE ? room : APP_URL_SIZE, error);
    APP_AppendPlain(path, limit, encoded);
    APP_AppendPlain(path, limit, "&Card=");
    APP_AppendPlain(path, limit, card);
}

/*
=====================
APP_FatalError

Runs once per run and always ends it: sound is silenced, the device leaves full screen, the
problem is shown, the log goes to the clipboard and the support report page is offered. Always
false, so callers can return its result.
=====================
*/
bool APP_FatalError(const char* format, ...)
{
    if (APP_FatalReported)
        return false;
    APP_FatalReported = 1; // a fatal error raised while this one is reported returns at once

    APP_StepOut();

    char message[APP_MESSAGE_SIZE];
    va_list args;
    va_start(args, format);
    APP_VFormat(message, sizeof message, format, args);
    va_end(args);
    char full[APP_FULL_MESSAGE_SIZE];
    if (APP_ReportComponent[0])
        APP_Format(full, sizeof full, "%s (C:%s)", message, APP_ReportComponent);
    else
        APP_Format(full, sizeof full, "%s", message);

    char caption[64];
    APP_Format(caption, sizeof caption, "%s Report", APP_PRODUCT);
    LOG_Print("%s : %s", caption, full);

    APP_CallHook(APP_HOOK_SET_TO_WINDOWED);

    char text[APP_FULL_MESSAGE_SIZE + 128];
    APP_Format(text, sizeof text, "%s has encountered the following problem :    \n\"%s\"    ", APP_PRODUCT,
               full);
    SYS_MessageBox(text, caption, SYS_BOX_WARNING, SYS_BOX_OK, APP_Window);

    LOG_CopyToClipboard();

    APP_Format(
        text, sizeof text,
        "We are sorry that %s was unable to run correctly.\n\nPlease help us to resolve this problem via our "
        "online report page.   \nClick 'OK' to continue to our support page or 'Cancel' to close the game.   "
        " "
        "\n\nThank you,\n%s",
        APP_PRODUCT, APP_SupportMail);
    if (SYS_MessageBox(text, caption, SYS_BOX_INFORMATION, SYS_BOX_OKCANCEL, APP_Window) == SYS_ANSWER_OK)
    {
        char error[APP_FULL_MESSAGE_SIZE + 32];
        APP_Format(error, sizeof error, "%s (%s)", full, APP_ClockText(false));
        char path[APP_URL_SIZE];
        APP_ReportPath(path, sizeof path, error);
        APP_OpenURL("%s", path);
    }

    APP_Quit = 1;
    return false;
}

/*
=====================
APP_Report

A component with error codes reports here; the first one to report is named at the end of a
later fatal message. Always false.
=====================
*/
bool APP_Report(const char* component, const char* format, ...)
{
    char message[APP_MESSAGE_SIZE];
    va_list args;
    va_start(args, format);
    APP_VFormat(message, sizeof message, format, args);
    va_end(args);
    char caption[64];
    APP_Format(caption, sizeof caption, "%s Report", APP_PRODUCT);
    LOG_Print("%s : %s", caption, message);
    if (!APP_ReportComponent[0] && component)
        APP_Format(APP_ReportComponent, sizeof APP_ReportComponent, "%s", component);
    return false;
}

/*
=====================
APP_InvalidResources

Broken installation data: the reinstall box, once, and the end of the run. Like the fatal path
it first silences sound and leaves full screen, so the box is seen and nothing keeps playing
behind it.
=====================
*/
void APP_InvalidResources(const char* caption)
{
    if (APP_Quit)
        return;
    APP_Failed = 1;
    APP_StepOut();
    char text[512];
    APP_Format(text, sizeof text,
               "%s has detected invalid resources in the installation path.\nPlease download the lastest "
               "version from %s and reinstall.",
               APP_PRODUCT, APP_SupportSite);
    LOG_Fatal("Get Latest Version : %s", caption ? caption : "");
    APP_CallHook(APP_HOOK_SET_TO_WINDOWED);
    SYS_MessageBox(text, caption ? caption : "", SYS_BOX_ERROR, SYS_BOX_OK, APP_Window);
    APP_Quit = 1;
}

bool APP_RunFailed()
{
    return APP_FatalReported || APP_Failed;
}

/*
=====================
APP_OpenURL

Always https on the support host; the formatted path and query follow it. Blanks and "#" become
"-", any other byte that cannot stand in an address is escaped, and the address is handed to the
system's opener, never to a command shell.
=====================
*/
void APP_OpenURL(const char* format, ...)
{
    APP_StepOut();

    char path[APP_URL_SIZE];
    va_list args;
    va_start(args, format);
    APP_VFormat(path, sizeof path, format, args);
    va_end(args);

    char address[APP_URL_SIZE];
    APP_Format(address, sizeof address, "https://%s", APP_SupportSite);
    APP_AppendEscaped(address, sizeof address, path, APP_PlainInAddress);

    LOG_Print("Opening URL = \"%s\"", address);
    APP_CallHook(APP_HOOK_SET_TO_WINDOWED);
    if (path[0] == '/')
        SYS_OpenURL(address);
    else
        LOG_Print("APP_OpenURL : not a page of the support host");
    APP_Active = 1;
    APP_Ready = 1;
}

/*
=====================
APP_CheckLogHotkey

Ctrl+Shift+F5 (Return not held): ends the run with the log on the clipboard.
=====================
*/
void APP_CheckLogHotkey()
{
    if (KEY_Modifiers != 3 || KEY_LastKey != VK_F5)
        return;
    APP_Quit = 1;
    LOG_Close(true);
    LOG_CopyToClipboard();
}

void APP_LogSupportInfo()
{
    LOG_Print("Support Site : %s", APP_SupportSite);
    LOG_Print("Support Email : %s", APP_SupportMail);
}

/*
=====================
APP_DXErrorName

The name of a result code of the platform layer's device and sound services, in a buffer that
the next call overwrites.
=====================
*/
const char* APP_DXErrorName(int32_t result)
{
    static const struct
    {
        int32_t code;
        const char* name;
    } names[] = {
        { SYS_OK, "SYS_OK" },
        { SYS_E_FAIL, "SYS_E_FAIL" },
        { SYS_E_OUTOFMEMORY, "SYS_E_OUTOFMEMORY" },
        { SYS_E_INVALIDCALL, "SYS_E_INVALIDCALL" },
        { SYS_E_NOTAVAILABLE, "SYS_E_NOTAVAILABLE" },
        { SYS_E_DEVICELOST, "SYS_E_DEVICELOST" },
        { SYS_E_DEVICENOTRESET, "SYS_E_DEVICENOTRESET" },
        { SYS_E_BUFFERLOST, "SYS_E_BUFFERLOST" },
        { SYS_E_NODRIVER, "SYS_E_NODRIVER" },
        { SYS_E_BADFORMAT, "SYS_E_BADFORMAT" },
    };
    static char name[64];
    for (const auto& entry : names)
        if (entry.code == result)
        {
            APP_Format(name, sizeof name, "%s", entry.name);
            return name;
        }
    if (const char* sound = SDEV_ResultName(result))
    {
        APP_Format(name, sizeof name, "%s", sound);
        return name;
    }
    APP_Format(name, sizeof name, "Unknown result %d", (int)result);
    return name;
}

const char* APP_HexByte(uint8_t value)
{
    static char text[3];
    APP_Format(text, sizeof text, "%02X", (unsigned)value);
    return text;
}
