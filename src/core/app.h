// The program's run flags, the fatal-error path, component reports, invalid resources, web
// addresses, the install and data folders, and the hooks through which these reach the layers
// above (the spine in src/app/ registers them at start-up).
#pragma once
#include <cstdint>
#include <cstdarg>
#include "platform/wnd.h"

#define APP_PRODUCT "Vortamble"
#define APP_MAKER "Tarnwick"
#define APP_VERSION "1.19.0"
#define APP_REGISTRY_KEY "Software\\Tarnwick\\Vortamble"

enum
{
    APP_PATH_MAX = 512
};

extern volatile uint8_t APP_Quit;
extern uint8_t APP_Active;
extern uint8_t APP_Ready;
extern uint8_t APP_HasFocus;
extern WND_Handle APP_Window;
extern int APP_WindowX, APP_WindowY;
extern uint8_t APP_ContentLoaded;
extern uint8_t APP_FirstFrameDrawn;
extern char16_t APP_InstallDir[APP_PATH_MAX];
extern char16_t APP_DataDir[APP_PATH_MAX];
extern char APP_ReportComponent[64];
extern uint8_t APP_FatalReported;
extern uint8_t APP_Failed; // the run cannot go on: the reinstall box, a missing language
extern const char* APP_SupportSite;
extern const char* APP_SupportMail;

// What the foundation and the layers below the spine call of the layers above it: a fixed table
// of functions that the spine fills at start-up. A slot that holds nothing does nothing.
enum APP_HookId
{
    APP_HOOK_UPDATE_SOUND,    // the sound update, so that it hears a change of the active flags
    APP_HOOK_SET_TO_WINDOWED, // leaves full screen, so that a box or a browser can be seen
    APP_HOOK_RESET_REGION,    // the window's shape: argument 1 removes it, 0 sets it again
    APP_HOOK_PUMP_MESSAGES,   // one pass of the message pump (a wait that must see the close)
    APP_HOOK_COUNT
};
typedef void (*APP_Hook)(int argument);
void APP_SetHook(int id, APP_Hook hook);
void APP_CallHook(int id, int argument = 0);
// The display adapter's name for the support report; "" until the spine sets a source.
void APP_SetAdapterNameSource(const char* (*source)());
const char* APP_AdapterName();

// Errors and reports.
bool APP_FatalError(const char* format, ...);
bool APP_Report(const char* component, const char* format, ...);
void APP_InvalidResources(const char* caption);
// True once a fatal error or invalid resources have ended the run: its exit status is 1.
bool APP_RunFailed();
// Opens a page of the support host in the browser: the format gives the path and query
// ("/Support/Report.htm?Game=%s..."), put after "https://" and APP_SupportSite; query values
// are made safe with APP_URLEncode first.
void APP_OpenURL(const char* format, ...);
// Appends a query value to out (a buffer of size bytes) with blanks and "#" turned into "-" and
// every other byte but letters, digits and "-_.~" as %XX; only whole escapes are appended.
// Returns the length of out.
int APP_URLEncode(char* out, int size, const char* value);
void APP_CheckLogHotkey();
void APP_LogSupportInfo();
const char* APP_DXErrorName(int32_t result);
const char* APP_HexByte(uint8_t value);

// Folders.
bool APP_InitPaths();
// Removes the temporary files of saves that were killed half-way (data and registry folders).
void APP_RemoveStaleSaves();
void APP_FindInstallDir();
void APP_FindDataDir();

// Formatting with this program's placeholder rules: in a narrow format %s is narrow and %S
// wide; in a wide format %s is wide and %S narrow. Results are always terminated and cut to
// fit the buffer. Return the length written.
int APP_Format(char* out, int size, const char* format, ...);
int APP_VFormat(char* out, int size, const char* format, va_list args);
int APP_WFormat(char16_t* out, int count, const char16_t* format, ...);
int APP_VWFormat(char16_t* out, int count, const char16_t* format, va_list args);
