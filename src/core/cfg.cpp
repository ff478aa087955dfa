// Config.txt (install folder, read once at start) and Settings.txt (data folder, read after it
// and written when the display mode changes).
#include "core/cfg.h"

#include "core/app.h"
#include "core/file.h"
#include "core/mem.h"
#include "core/tok.h"
#include "platform/wnd.h"

// Sizes outside 1..CFG_MAX_SIZE and offsets beyond CFG_MAX_OFFSET in either direction are
// refused and keep their defaults: a hand-edited 0 would divide by zero in the mouse code, and
// a huge number overflows the window arithmetic.
enum
{
    CFG_MAX_SIZE = 16384,
    CFG_MAX_OFFSET = 65536
};

int CFG_Width = 800, CFG_Height = 600;
uint8_t CFG_Windowed = 0;
uint8_t CFG_TestForHoles = 0;
uint8_t CFG_Mute = 0;
uint8_t CFG_NoSound = 0;
int CFG_XOffset = 0, CFG_YOffset = 0;
uint8_t CFG_LogMem = 0;
int CFG_Slow = 0;

static void CFG_ReadSize(const char* text, const char* key, int* value)
{
    if (!TOK_FindKey(text, key))
        return;
    int size = TOK_ReadInt();
    if (size > 0 && size <= CFG_MAX_SIZE)
        *value = size;
}

static void CFG_ReadOffset(const char* text, const char* key, int* value)
{
    if (!TOK_FindKey(text, key))
        return;
    int offset = TOK_ReadInt();
    if (offset >= -CFG_MAX_OFFSET && offset <= CFG_MAX_OFFSET)
        *value = offset;
}

/*
=====================
CFG_LoadConfig

Each key is looked for from the start of the text (without case; the first one counts). The
switches need only be present: #WINDOWED(0) still asks for a window.
=====================
*/
void CFG_LoadConfig()
{
    char* text = (char*)FILE_Load(APP_InstallDir, u"Config.txt", nullptr);
    if (!text)
        return;
    CFG_ReadSize(text, "WIDTH", &CFG_Width);
    CFG_ReadSize(text, "HEIGHT", &CFG_Height);
    if (TOK_FindKey(text, "WINDOWED"))
        CFG_Windowed = 1;
    if (TOK_FindKey(text, "TESTFORHOLES"))
        CFG_TestForHoles = 1;
    if (TOK_FindKey(text, "MUTE"))
        CFG_Mute = 1;
    if (TOK_FindKey(text, "NOSOUND"))
        CFG_NoSound = 1;
    CFG_ReadOffset(text, "XOFFSET", &CFG_XOffset);
    CFG_ReadOffset(text, "YOFFSET", &CFG_YOffset);
    if (TOK_FindKey(text, "LOGMEM"))
        CFG_LogMem = 1;
    if (TOK_FindKey(text, "SLOW"))
        CFG_Slow = TOK_ReadInt();
    TOK_End();

    int screenWidth = 0, screenHeight = 0;
    if (WND_DesktopSize(&screenWidth, &screenHeight))
        CFG_FitToScreen(screenWidth, screenHeight);
    MEM_Free(text, "CFG_LoadConfig");
}

/*
=====================
CFG_FitToScreen

1024 x 768 on a screen narrower or lower than that becomes 800 x 600.
=====================
*/
void CFG_FitToScreen(int screenWidth, int screenHeight)
{
    if (CFG_Width == 1024 && CFG_Height == 768 && (screenWidth < 1024 || screenHeight < 768))
    {
        CFG_Width = 800;
        CFG_Height = 600;
    }
}

/*
=====================
CFG_LoadSettings

Read after Config.txt, so its values win. False when there is no Settings.txt.
=====================
*/
bool CFG_LoadSettings()
{
    char* text = (char*)FILE_Load(APP_DataDir, u"Settings.txt", nullptr);
    if (!text)
        return false;
    if (TOK_FindKey(text, "WINDOWED"))
        CFG_Windowed = TOK_ReadInt() != 0;
    CFG_ReadSize(text, "WIDTH", &CFG_Width);
    CFG_ReadSize(text, "HEIGHT", &CFG_Height);
    TOK_End();
    MEM_Free(text, "CFG_LoadSettings");
    return true;
}

/*
=====================
CFG_SaveSettings

Replaces the file whole, so that a kill or a full disk during the save leaves the old settings
rather than an empty file. A failed save is the fatal report and false.
=====================
*/
bool CFG_SaveSettings()
{
    char text[96];
    int length = APP_Format(text, sizeof text, "#WINDOWED(%d)\n#WIDTH(%d)\n#HEIGHT(%d)\n",
                            CFG_Windowed ? 1 : 0, CFG_Width, CFG_Height);
    if (!FILE_Save(APP_DataDir, u"Settings.txt", text, length))
    {
        APP_FatalError("Unable To Save Settings : ST1");
        return false;
    }
    return true;
}
