// Scripted input (VORTAMBLE_INPUT): a file of timed key, character and mouse events delivered as
// window messages once the given number of frames has been presented.
#include "platform/wnd_internal.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

// Replays a text file of input events through the same message queue that real input uses. Loading
// parses each line into an event and keeps the list sorted by frame; delivery then walks that list
// with one index as the count of presented frames rises. Keys and text go through the posting
// functions of the pump, so accelerators and system keys behave as they do for a real keyboard.
// The script also owns a cursor position, which replaces the real mouse for as long as the script
// is active. Stopping frees the list and gives the mouse back.
enum
{
    WND_SCRIPT_MAX = 4096,
    WND_SCRIPT_LINE = 256
};

static WND_ScriptEvent* s_events;
static int s_eventCount;
static int s_next; // the first event not yet delivered
// Survives WND_ScriptStop, so a window created again does not replay the script from the
// environment.
static bool s_started;
// Stays true after the last event, so the cursor remains where the script left it until
// WND_ScriptStop.
static bool s_active;
static int s_cursorX, s_cursorY;
static int s_mods; // Shift, Ctrl and Alt held by the script

static const char* SkipBlanks(const char* p)
{
    while (*p == ' ' || *p == '\t')
        p++;
    return p;
}

// Copies the next blank-separated word (cut to fit); returns the text after it.
static const char* Word(const char* p, char* out, size_t size)
{
    p = SkipBlanks(p);
    size_t n = 0;
    while (*p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n')
    {
        // One byte is kept back for the terminator. The excess is skipped, not left for the next
        // call, and at the end of the line the word comes out empty.
        if (n + 1 < size)
            out[n++] = *p;
        p++;
    }
    out[n] = '\0';
    return p;
}

// An empty word fails, which is how a missing argument is noticed; so does a number with text
// behind it, such as "12a".
static bool Integer(const char* word, int low, int high, int* out)
{
    if (!word[0])
        return false;
    char* end = nullptr;
    long value = strtol(word, &end, 10);
    if (*end != '\0' || value < low || value > high)
        return false;
    *out = (int)value;
    return true;
}

// The index goes into the event's key field and later picks from downs and ups in
// WND_ScriptDeliver, so all three lists must keep the same order.
static bool Button(const char* word, int* out)
{
    static const char* names[] = { "left", "right", "middle" };
    for (int i = 0; i < 3; i++)
        if (strcasecmp(word, names[i]) == 0)
        {
            *out = i;
            return true;
        }
    return false;
}

/*
=====================
WND_ParseScriptLine
=====================
*/
bool WND_ParseScriptLine(const char* line, WND_ScriptEvent* event)
{
    if (!line || !event)
        return false;
    const char* p = SkipBlanks(line);
    if (*p == '\0' || *p == '#' || *p == '\r' || *p == '\n')
        return false;

    // Built in a local copy, so a rejected line leaves the caller's event untouched.
    WND_ScriptEvent e = {};
    char word[32];
    p = Word(p, word, sizeof(word));
    if (!Integer(word, 0, 1000000000, &e.frame))
        return false;
    p = Word(p, word, sizeof(word));

    char a[32], b[32], c[32], rest[32];
    if (strcasecmp(word, "key") == 0 || strcasecmp(word, "keyup") == 0)
    {
        e.kind = strcasecmp(word, "key") == 0 ? WND_SCRIPT_KEY : WND_SCRIPT_KEYUP;
        p = Word(p, a, sizeof(a));
        e.key = WND_KeyByName(a);
        if (!e.key)
            return false;
    }
    else if (strcasecmp(word, "char") == 0)
    {
        // Only one blank is skipped here, so "5 char" followed by two blanks types a blank.
        e.kind = WND_SCRIPT_CHAR;
        // One character: the first UTF-8 sequence after the blank (which may itself be a blank).
        if (*p == ' ' || *p == '\t')
            p++;
        unsigned char lead = (unsigned char)*p;
        // The high bits of the first byte give the length: 0xC3 >> 5 is 6, so two bytes. A stray
        // continuation byte gives 0 and is refused.
        int length = lead < 0x80         ? 1
                     : (lead >> 5) == 6  ? 2
                     : (lead >> 4) == 14 ? 3
                     : (lead >> 3) == 30 ? 4
                                         : 0;
        if (!length || lead == '\r' || lead == '\n' || lead == '\0')
            return false;
        // A terminator is not a continuation byte either, so a sequence cut short stops the loop
        // before it reads past the end of the line.
        for (int i = 1; i < length; i++)
            if (((unsigned char)p[i] & 0xC0) != 0x80)
                return false;
        memcpy(e.text, p, (size_t)length);
        e.text[length] = '\0';
        p += length;
    }
    else if (strcasecmp(word, "move") == 0)
    {
        e.kind = WND_SCRIPT_MOVE;
        p = Word(p, a, sizeof(a));
        p = Word(p, b, sizeof(b));
        if (!Integer(a, -32768, 32767, &e.x) || !Integer(b, -32768, 32767, &e.y))
            return false;
    }
    else if (strcasecmp(word, "down") == 0 || strcasecmp(word, "up") == 0)
    {
        e.kind = strcasecmp(word, "down") == 0 ? WND_SCRIPT_DOWN : WND_SCRIPT_UP;
        p = Word(p, a, sizeof(a));
        p = Word(p, b, sizeof(b));
        p = Word(p, c, sizeof(c));
        if (!Button(a, &e.key) || !Integer(b, -32768, 32767, &e.x) || !Integer(c, -32768, 32767, &e.y))
            return false;
    }
    else
        return false;

    // Anything left over rejects the whole line, even a trailing remark: "10 key A # jump" is not
    // an event.
    Word(p, rest, sizeof(rest));
    if (rest[0])
        return false;
    *event = e;
    return true;
}

/*
=====================
WND_LoadScript

Events are kept in the order of their frames (lines of one frame in file order).
=====================
*/
bool WND_LoadScript(const char* path)
{
    WND_ScriptStop();
    // Set here as well, so that a script loaded directly is not replaced by the one from the
    // environment when WND_ScriptStart runs later.
    s_started = true;
    FILE* file = path ? fopen(path, "rb") : nullptr;
    if (!file)
        return false;
    s_events = (WND_ScriptEvent*)calloc(WND_SCRIPT_MAX, sizeof(WND_ScriptEvent));
    if (!s_events)
    {
        fclose(file);
        return false;
    }
    char line[WND_SCRIPT_LINE];
    while (fgets(line, sizeof(line), file))
    {
        size_t length = strlen(line);
        bool whole = length > 0 && line[length - 1] == '\n';
        // A last line without a newline is still complete, which the end-of-file test allows for.
        if (!whole && !feof(file))
        {
            // A line longer than any event: skip the rest of it.
            int ch;
            while ((ch = fgetc(file)) != EOF && ch != '\n')
                ;
            continue;
        }
        WND_ScriptEvent event;
        // Unparsable lines and events past the limit are passed over without failing the load.
        if (s_eventCount < WND_SCRIPT_MAX && WND_ParseScriptLine(line, &event))
        {
            int at = s_eventCount;
            // Insertion from the back: with frames 10 and 30 stored, 20 moves 30 up and takes its
            // place. The strict comparison leaves equal frames in file order.
            while (at > 0 && s_events[at - 1].frame > event.frame)
            {
                s_events[at] = s_events[at - 1];
                at--;
            }
            s_events[at] = event;
            s_eventCount++;
        }
    }
    fclose(file);
    s_active = true;
    // Events of frame 0 are queued at once, before anything is presented. The script must already
    // be active, or nothing would be delivered.
    WND_ScriptDeliver(0);
    return true;
}

void WND_ScriptStart()
{
    if (s_started)
        return;
    s_started = true;
    const char* path = getenv("VORTAMBLE_INPUT");
    if (path && path[0])
        WND_LoadScript(path);
}

void WND_ScriptStop()
{
    free(s_events);
    s_events = nullptr;
    s_eventCount = 0;
    s_next = 0;
    s_active = false;
    s_mods = 0;
}

// When this returns false the outputs are left alone and the callers ask SDL for the mouse
// instead.
bool WND_ScriptCursor(int* x, int* y)
{
    if (!s_active)
        return false;
    *x = s_cursorX;
    *y = s_cursorY;
    return true;
}

// Other keys give 0, so they leave the held modifiers unchanged.
static int ModifierOf(int vk)
{
    return vk == VK_SHIFT ? WND_MOD_SHIFT : vk == VK_CONTROL ? WND_MOD_CTRL : vk == VK_MENU ? WND_MOD_ALT : 0;
}

/*
=====================
WND_ScriptDeliver
=====================
*/
void WND_ScriptDeliver(int framesPresented)
{
    static const int downs[3] = { WND_LBUTTONDOWN, WND_RBUTTONDOWN, WND_MBUTTONDOWN };
    static const int ups[3] = { WND_LBUTTONUP, WND_RBUTTONUP, WND_MBUTTONUP };
    // Every event that is due goes out in one call, including those of frames already passed.
    while (s_active && s_next < s_eventCount && s_events[s_next].frame <= framesPresented)
    {
        const WND_ScriptEvent& e = s_events[s_next++];
        switch (e.kind)
        {
        case WND_SCRIPT_KEY:
            // The key is posted before its own modifier counts as held. "key ALT" then "key F4"
            // therefore posts F4 with Alt, and Alt stays held until its "keyup".
            WND_PostKey(e.key, true, s_mods);
            s_mods |= ModifierOf(e.key);
            break;
        case WND_SCRIPT_KEYUP:
            s_mods &= ~ModifierOf(e.key);
            WND_PostKey(e.key, false, s_mods);
            break;
        case WND_SCRIPT_CHAR:
            // A key event produces no character by itself, so typed text needs its own "char"
            // lines.
            WND_PostText(e.text);
            break;
        case WND_SCRIPT_MOVE:
            // A move posts no message; it shows only when the cursor position is next asked for.
            s_cursorX = e.x;
            s_cursorY = e.y;
            break;
        case WND_SCRIPT_DOWN:
        case WND_SCRIPT_UP:
            s_cursorX = e.x;
            s_cursorY = e.y;
            WND_Post(e.kind == WND_SCRIPT_DOWN ? downs[e.key] : ups[e.key], 0, WND_MakePoint(e.x, e.y));
            break;
        }
    }
}
