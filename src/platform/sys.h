// The operating-system services the game needs, on POSIX and SDL: message boxes, clipboard,
// web addresses, the registry file, folders, the user's name, the system version, the clock
// and the test seams. Each service the game's logic depends on can be switched to a recording
// backend for tests.
#pragma once
#include <cstdint>
#include <cstddef>

// --- Start-up of the layer -----------------------------------------------------------------
// Initialises SDL's event and timer parts (video is started by WND_ when the window is made).
bool SYS_Init();
void SYS_Shutdown();

// --- Message boxes ---------------------------------------------------------------------------
enum SYS_BoxIcon
{
    SYS_BOX_WARNING,
    SYS_BOX_INFORMATION,
    SYS_BOX_ERROR
};
enum SYS_BoxButtons
{
    SYS_BOX_OK,
    SYS_BOX_OKCANCEL
};
enum SYS_BoxAnswer
{
    SYS_ANSWER_OK = 1,
    SYS_ANSWER_CANCEL = 2
};
// Shows a modal box (UTF-8 texts are made from the narrow Latin-1 texts here). With no display
// the box is written to stderr and answers its default: OK for a one-button box, Cancel for
// OK/Cancel.
// The owner window is the game's window, or none before it exists.
struct SDL_Window;
SYS_BoxAnswer SYS_MessageBox(const char* text, const char* caption, SYS_BoxIcon icon, SYS_BoxButtons buttons,
                             SDL_Window* owner = nullptr);

// --- Clipboard and web addresses ----------------------------------------------------------
bool SYS_ClipboardReady(); // a clipboard can be reached (a video driver runs, or the recorder)
bool SYS_SetClipboardText(const char* text); // narrow Latin-1 text
bool SYS_OpenURL(const char* address);       // http(s) only, never through a command shell

// The recording backend for tests: boxes, clipboard and web addresses are recorded, not shown.
struct SYS_Record
{
    int boxes;               // boxes shown so far
    char firstBoxText[2048]; // the first box shown since the recorder was set
    char lastBoxText[2048];
    char lastBoxCaption[256];
    SYS_BoxAnswer answer; // what the next boxes answer
    char clipboard[65536];
    int urlsOpened;
    char lastURL[1024];
};
void SYS_UseRecorder(SYS_Record* record); // null: back to the real services

// --- Folders and files ---------------------------------------------------------------------
// UTF-8 paths. Results go into the caller's buffer; false when it does not fit or fails.
bool SYS_ExecutableDir(char* out, size_t size); // folder of the running program, no trailing '/'
bool SYS_CurrentDir(char* out, size_t size);
bool SYS_SetCurrentDir(const char* path);
bool SYS_DataHome(char* out, size_t size);   // $XDG_DATA_HOME, else ~/.local/share
bool SYS_ConfigHome(char* out, size_t size); // $XDG_CONFIG_HOME, else ~/.config
bool SYS_MakeDir(const char* path);          // one level; true when it exists afterwards
bool SYS_IsDir(const char* path);
// VORTAMBLE_LEVEL (test seam): the level file to play straight after start-up, made absolute
// against the folder the program was started in; false when unset.
bool SYS_StartLevel(char* out, size_t size);
// Lists the plain files of a folder whose names end in the given extension (without case),
// sorted by lower-cased name. Calls back with each name; returns the count, -1 on failure.
// The extension is given with or without its dot ("lmo" or ".lmo").
int SYS_ListFiles(const char* folder, const char* extension, void (*each)(const char* name, void* user),
                  void* user);
// Every plain file of a folder, in the same order.
int SYS_ListAllFiles(const char* folder, void (*each)(const char* name, void* user), void* user);
// Replaces a file whole: the bytes go to "<path>.tmp<pid>" in the same folder, which is flushed,
// synced and renamed over the file. On any failure the temporary file is removed, the old file
// is kept and false is returned.
bool SYS_SaveFile(const char* path, const void* data, size_t size);
bool SYS_DeleteFile(const char* path);
// True while a process of that id runs (also one of another user).
bool SYS_ProcessRuns(long pid);
long SYS_ProcessId();

// --- Identity and version ------------------------------------------------------------------
bool SYS_UserName(char* out, size_t size); // UTF-8
// platform id, major, minor and a description text, for the log's system line.
bool SYS_OSVersion(int* platform, int* major, int* minor, char* text, size_t size);

// --- Clock -----------------------------------------------------------------------------------
// The high-resolution counter. Under VORTAMBLE_FIXED_MS=M it advances exactly M ms per call of
// SYS_AdvanceFixedClock (one per main-loop pass) and does not move otherwise.
uint64_t SYS_Counter();
uint64_t SYS_CounterFrequency();
void SYS_AdvanceFixedClock();
bool SYS_FixedClock(); // VORTAMBLE_FIXED_MS is set

// --- Registry file ---------------------------------------------------------------------------
// A text file of typed values (one key's values), rewritten atomically on every write:
// $XDG_CONFIG_HOME/Tarnwick/Vortamble/Registry.txt for the key "Software\Tarnwick\Vortamble".
enum SYS_RegType
{
    SYS_REG_DWORD = 4,
    SYS_REG_EXPAND_SZ = 2,
    SYS_REG_SZ = 1,
    SYS_REG_BINARY = 3
};
bool SYS_RegOpen(const char* subKey); // opens or creates the key's file
bool SYS_RegIsOpen();
// Reads a value's raw bytes; fails when absent or when the value is longer than size.
bool SYS_RegRead(const char* name, void* data, size_t size, size_t* read, SYS_RegType* type);
bool SYS_RegWrite(const char* name, SYS_RegType type, const void* data, size_t size);
void SYS_RegClose();
// The folder that holds the open key's file (no trailing '/'); false when no key is open.
bool SYS_RegFolder(char* out, size_t size);

// --- Result codes -------------------------------------------------------------------------
// Results of the layer's device and sound services: 0 success, negative a failure. Messages
// name them with APP_DXErrorName.
enum SYS_Result
{
    SYS_OK = 0,
    SYS_E_FAIL = -1,
    SYS_E_OUTOFMEMORY = -2,
    SYS_E_INVALIDCALL = -3,
    SYS_E_NOTAVAILABLE = -4,
    SYS_E_DEVICELOST = -5,
    SYS_E_DEVICENOTRESET = -6,
    SYS_E_BUFFERLOST = -7,
    SYS_E_NODRIVER = -8,
    SYS_E_BADFORMAT = -9,
};

// --- Text conversions at the system boundary ------------------------------------------------
// Latin-1 <-> UTF-8 and UTF-16 <-> UTF-8, always terminated, cut to fit.
void SYS_Latin1ToUtf8(const char* in, char* out, size_t size);
void SYS_Utf8ToLatin1(const char* in, char* out, size_t size);
void SYS_Utf16ToUtf8(const char16_t* in, char* out, size_t size);
void SYS_Utf8ToUtf16(const char* in, char16_t* out, size_t count);
