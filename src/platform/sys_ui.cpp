// The layer's start-up, message boxes, clipboard and web addresses on SDL, with the recording
// backend that tests use instead of the real services.
#include "platform/sys.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

static SYS_Record* s_record;

bool SYS_Init()
{
    return SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0;
}

void SYS_Shutdown()
{
    SDL_Quit();
}

void SYS_UseRecorder(SYS_Record* record)
{
    s_record = record;
}

static void SYS_CopyCut(char* out, size_t size, const char* text)
{
    if (!size)
        return;
    size_t n = text ? strlen(text) : 0;
    if (n >= size)
        n = size - 1;
    if (n)
        memcpy(out, text, n);
    out[n] = 0;
}

// Latin-1 text as UTF-8 in a block of its own (at most two bytes per character).
static std::vector<char> SYS_ToUtf8(const char* text)
{
    size_t n = text ? strlen(text) : 0;
    std::vector<char> utf8(2 * n + 1);
    SYS_Latin1ToUtf8(text ? text : "", utf8.data(), utf8.size());
    return utf8;
}

// A box can be shown: a real video driver runs, or before video starts a display is named.
static bool SYS_CanShowBox()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver)
    {
        driver = getenv("SDL_VIDEODRIVER");
        if (!driver || !driver[0])
        {
            const char* x11 = getenv("DISPLAY");
            const char* wayland = getenv("WAYLAND_DISPLAY");
            return (x11 && x11[0]) || (wayland && wayland[0]);
        }
    }
    return strcmp(driver, "offscreen") != 0 && strcmp(driver, "dummy") != 0 && strcmp(driver, "evdev") != 0;
}

/*
=====================
SYS_MessageBox

With no display the box goes to stderr and answers its default: OK for a one-button box,
Cancel for OK/Cancel.
=====================
*/
SYS_BoxAnswer SYS_MessageBox(const char* text, const char* caption, SYS_BoxIcon icon, SYS_BoxButtons buttons,
                             SDL_Window* owner)
{
    SYS_BoxAnswer fallback = buttons == SYS_BOX_OKCANCEL ? SYS_ANSWER_CANCEL : SYS_ANSWER_OK;
    if (s_record)
    {
        if (s_record->boxes++ == 0)
            SYS_CopyCut(s_record->firstBoxText, sizeof s_record->firstBoxText, text);
        SYS_CopyCut(s_record->lastBoxText, sizeof s_record->lastBoxText, text);
        SYS_CopyCut(s_record->lastBoxCaption, sizeof s_record->lastBoxCaption, caption);
        if (buttons == SYS_BOX_OK)
            return SYS_ANSWER_OK;
        return s_record->answer == SYS_ANSWER_OK ? SYS_ANSWER_OK : SYS_ANSWER_CANCEL;
    }

    std::vector<char> message = SYS_ToUtf8(text);
    std::vector<char> title = SYS_ToUtf8(caption);
    if (SYS_CanShowBox())
    {
        SDL_MessageBoxButtonData choices[2];
        int count = 0;
        choices[count++] = { SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, SYS_ANSWER_OK, "OK" };
        if (buttons == SYS_BOX_OKCANCEL)
            choices[count++] = { SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, SYS_ANSWER_CANCEL, "Cancel" };
        else
            choices[0].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        Uint32 flags = icon == SYS_BOX_ERROR     ? SDL_MESSAGEBOX_ERROR
                       : icon == SYS_BOX_WARNING ? SDL_MESSAGEBOX_WARNING
                                                 : SDL_MESSAGEBOX_INFORMATION;
        SDL_MessageBoxData data = {};
        data.flags = flags;
        data.window = owner;
        data.title = title.data();
        data.message = message.data();
        data.numbuttons = count;
        data.buttons = choices;
        int pressed = -1;
        if (SDL_ShowMessageBox(&data, &pressed) == 0)
        {
            if (pressed == SYS_ANSWER_OK)
                return SYS_ANSWER_OK;
            return buttons == SYS_BOX_OKCANCEL ? SYS_ANSWER_CANCEL : SYS_ANSWER_OK;
        }
    }
    fprintf(stderr, "[%s] %s\n", title.data(), message.data());
    return fallback;
}

bool SYS_ClipboardReady()
{
    return s_record || SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

bool SYS_SetClipboardText(const char* text)
{
    if (s_record)
    {
        SYS_CopyCut(s_record->clipboard, sizeof s_record->clipboard, text);
        return true;
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    std::vector<char> utf8 = SYS_ToUtf8(text);
    return SDL_SetClipboardText(utf8.data()) == 0;
}

/*
=====================
SYS_OpenURL

Only http and https addresses of printable characters are handed to the system's opener, which
starts the browser without a command shell.
=====================
*/
bool SYS_OpenURL(const char* address)
{
    if (!address || (strncmp(address, "https://", 8) != 0 && strncmp(address, "http://", 7) != 0))
        return false;
    for (const unsigned char* c = (const unsigned char*)address; *c; c++)
        if (*c <= 0x20 || *c >= 0x7F)
            return false;
    if (s_record)
    {
        s_record->urlsOpened++;
        SYS_CopyCut(s_record->lastURL, sizeof s_record->lastURL, address);
        return true;
    }
    return SDL_OpenURL(address) == 0;
}
