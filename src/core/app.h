// The application spine: start-up, the main loop, one frame, shutdown; the fatal-error path,
// component reports, invalid resources, web addresses; the install and data folders.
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
extern const char* APP_SupportSite;
extern const char* APP_SupportMail;

// Spine.
int APP_Main(int argc, char** argv); // the entry: exit status 0 after a normal run, 1 when start-up stops
bool APP_CreateWindow();
void APP_Init();
void APP_LoadContent();
int APP_MainLoop();
void APP_PumpMessages();
intptr_t APP_WindowProc(WND_Handle window, int message, uintptr_t wparam, intptr_t lparam);
void APP_Frame();
void APP_PreSceneUpdate();
void APP_Shutdown();
void APP_SplashBackground();
void APP_SplashOverlay();
void APP_CursorCallback();

// Errors and reports.
bool APP_FatalError(const char* format, ...);
bool APP_Report(const char* component, const char* format, ...);
void APP_InvalidResources(const char* caption);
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
void APP_FindInstallDir();
void APP_FindDataDir();

// Formatting with this program's placeholder rules: in a narrow format %s is narrow and %S
// wide; in a wide format %s is wide and %S narrow. Results are always terminated and cut to
// fit the buffer. Return the length written.
int APP_Format(char* out, int size, const char* format, ...);
int APP_VFormat(char* out, int size, const char* format, va_list args);
int APP_WFormat(char16_t* out, int count, const char16_t* format, ...);
int APP_VWFormat(char16_t* out, int count, const char16_t* format, va_list args);
