// The install folder (the one with the main archive) and the per-user data folder with its
// fallback, found once at start-up.
#include <cstring>

#include "core/app.h"
#include "core/cfg.h"
#include "core/file.h"
#include "core/log.h"
#include "platform/sys.h"

enum
{
    APP_SYSTEM_PATH = 4096
};

char16_t APP_InstallDir[APP_PATH_MAX] = u".";
char16_t APP_DataDir[APP_PATH_MAX] = u".";

// A system (UTF-8) folder as a wide path; false when it does not fit.
static bool APP_ToWidePath(const char* path, char16_t* out)
{
    char16_t wide[APP_PATH_MAX + 1];
    SYS_Utf8ToUtf16(path, wide, APP_PATH_MAX + 1);
    size_t length = 0;
    while (wide[length])
        length++;
    // A path that had to be cut is no path of ours; also keep room to join file names to it.
    char back[APP_SYSTEM_PATH];
    SYS_Utf16ToUtf8(wide, back, sizeof back);
    if (length == 0 || length >= APP_PATH_MAX - 64 || strcmp(back, path) != 0)
        return false;
    memcpy(out, wide, (length + 1) * sizeof(char16_t));
    return true;
}

static void APP_CopyWide(char16_t* out, const char16_t* in)
{
    size_t n = 0;
    while (in[n] && n + 1 < APP_PATH_MAX)
    {
        out[n] = in[n];
        n++;
    }
    out[n] = 0;
}

/*
=====================
APP_FindInstallDir

The program's own folder when it holds the main archive (made the current folder, where the
archive search looks); otherwise the current folder.
=====================
*/
void APP_FindInstallDir()
{
    char16_t archive[64];
    APP_WFormat(archive, 64, u"%S.lmo", APP_PRODUCT);

    char folder[APP_SYSTEM_PATH];
    char16_t wide[APP_PATH_MAX];
    if (SYS_ExecutableDir(folder, sizeof folder) && APP_ToWidePath(folder, wide) &&
        FILE_Exists(wide, archive) && SYS_SetCurrentDir(folder))
    {
        APP_CopyWide(APP_InstallDir, wide);
        return;
    }
    if (SYS_CurrentDir(folder, sizeof folder) && APP_ToWidePath(folder, wide))
        APP_CopyWide(APP_InstallDir, wide);
    else
        APP_CopyWide(APP_InstallDir, u".");
}

// Makes a folder and the folders above it that are missing.
static bool APP_MakeFolders(const char* path)
{
    char partial[APP_SYSTEM_PATH];
    size_t length = strlen(path);
    if (length == 0 || length >= sizeof partial)
        return false;
    memcpy(partial, path, length + 1);
    for (size_t i = 1; i < length; i++)
    {
        if (partial[i] != '/')
            continue;
        partial[i] = 0;
        if (!SYS_IsDir(partial))
            SYS_MakeDir(partial);
        partial[i] = '/';
    }
    return SYS_MakeDir(partial);
}

/*
=====================
APP_FindDataDir

<data home>/Tarnwick/Vortamble, made when missing. It is the data folder when it already holds
Settings.txt or when a file can be written in it; otherwise the install folder serves.
=====================
*/
void APP_FindDataDir()
{
    APP_CopyWide(APP_DataDir, APP_InstallDir);
    char home[APP_SYSTEM_PATH];
    if (!SYS_DataHome(home, sizeof home) || !APP_MakeFolders(home))
        return;
    char folder[APP_SYSTEM_PATH];
    APP_Format(folder, sizeof folder, "%s/%s", home, APP_MAKER);
    SYS_MakeDir(folder);
    APP_Format(folder, sizeof folder, "%s/%s/%s", home, APP_MAKER, APP_PRODUCT);
    SYS_MakeDir(folder);

    char16_t wide[APP_PATH_MAX];
    if (!APP_ToWidePath(folder, wide) || !SYS_IsDir(folder))
        return;
    if (FILE_Exists(wide, u"Settings.txt"))
    {
        APP_CopyWide(APP_DataDir, wide);
        return;
    }
    char16_t probe[64];
    APP_WFormat(probe, 64, u"%S", APP_PRODUCT);
    FILE* test = FILE_Open("w", wide, probe);
    if (!test)
        return;
    FILE_Close(test);
    FILE_Delete(wide, probe);
    APP_CopyWide(APP_DataDir, wide);
}

/*
=====================
APP_InitPaths

Second in start-up: the folders, the log, then the configuration. Always true.
=====================
*/
bool APP_InitPaths()
{
    APP_FindInstallDir();
    APP_FindDataDir();
    LOG_Open();
    LOG_Print("Install Dir = \"%S\"", APP_InstallDir);
    LOG_Print("Data Dir = \"%S\"", APP_DataDir);
    CFG_LoadConfig();
    CFG_LoadSettings();
    return true;
}

/*
=====================
APP_RemoveStaleSaves

What saves killed half-way left behind: the temporary files of the data folder, of its players'
and custom levels' folders, and of the registry file's folder. Called once the log is open.
=====================
*/
void APP_RemoveStaleSaves()
{
    char16_t folder[APP_PATH_MAX];
    FILE_RemoveStaleTemps(APP_DataDir);
    static const char16_t* const subfolders[] = { u"Players", u"Custom" };
    for (const char16_t* sub : subfolders)
    {
        APP_CopyWide(folder, FILE_Path(APP_DataDir, sub));
        FILE_RemoveStaleTemps(folder);
    }
    char registry[APP_SYSTEM_PATH];
    if (SYS_RegFolder(registry, sizeof registry) && APP_ToWidePath(registry, folder))
        FILE_RemoveStaleTemps(folder);
}
