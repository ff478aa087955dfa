// Files on wide (UTF-16) folder and file names, turned into UTF-8 only where the system is called.
#include "core/file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include "core/app.h"
#include "core/log.h"
#include "core/mem.h"
#include "platform/sys.h"

enum
{
    FILE_SYSTEM_PATH = 4 * APP_PATH_MAX,
    FILE_QUOTED_SIZE = 1024
};

static char16_t s_path[APP_PATH_MAX];

static size_t FILE_WideLength(const char16_t* text)
{
    size_t n = 0;
    while (text[n])
        n++;
    return n;
}

/*
=====================
FILE_Path

Joins a folder and a name with "/" unless the folder already ends in a separator ("/" or "\").
A path that does not fit the shared buffer is refused as an empty path (which opens nothing)
rather than cut, since a cut path names some other file.
=====================
*/
const char16_t* FILE_Path(const char16_t* folder, const char16_t* name)
{
    if (!folder)
        folder = u"";
    size_t folderLength = FILE_WideLength(folder);
    size_t nameLength = name ? FILE_WideLength(name) : 0;
    bool separator =
        name && folderLength > 0 && folder[folderLength - 1] != u'/' && folder[folderLength - 1] != u'\\';
    size_t total = folderLength + (separator ? 1 : 0) + nameLength;
    if (total >= APP_PATH_MAX)
    {
        s_path[0] = 0;
        LOG_Print("FILE_Path : path too long");
        return s_path;
    }
    // Joined in a local buffer first: either part may be an earlier result of this function.
    char16_t joined[APP_PATH_MAX];
    memcpy(joined, folder, folderLength * sizeof(char16_t));
    size_t used = folderLength;
    if (separator)
        joined[used++] = u'/';
    if (name)
        memcpy(joined + used, name, nameLength * sizeof(char16_t));
    joined[total] = 0;
    memcpy(s_path, joined, (total + 1) * sizeof(char16_t));
    return s_path;
}

void FILE_ToSystem(const char16_t* path, char* out, size_t size)
{
    SYS_Utf16ToUtf8(path, out, size);
}

// The joined path in the system's form; false for a path that cannot name a file.
static bool FILE_SystemPath(const char16_t* folder, const char16_t* name, char* out, size_t size)
{
    const char16_t* path = FILE_Path(folder, name);
    if (!path[0])
        return false;
    FILE_ToSystem(path, out, size);
    return out[0] != 0;
}

/*
=====================
FILE_Open
=====================
*/
FILE* FILE_Open(const char* mode, const char16_t* folder, const char16_t* name)
{
    if (!mode)
        return nullptr;
    char systemMode[8];
    size_t n = 0;
    for (const char* m = mode; *m && n + 1 < sizeof systemMode; m++)
        if (strchr("rwab+", *m))
            systemMode[n++] = *m;
    systemMode[n] = 0;
    if (n == 0 || !strchr("rwa", systemMode[0]))
        return nullptr;
    char path[FILE_SYSTEM_PATH];
    if (!FILE_SystemPath(folder, name, path, sizeof path))
        return nullptr;
    if (systemMode[0] == 'r')
    {
        struct stat info;
        if (stat(path, &info) != 0 || S_ISDIR(info.st_mode))
            return nullptr;
    }
    return fopen(path, systemMode);
}

void FILE_Close(FILE* stream)
{
    if (stream)
        fclose(stream);
}

/*
=====================
FILE_Exists

True for a file that can be opened for reading (a folder is no file).
=====================
*/
bool FILE_Exists(const char16_t* folder, const char16_t* name)
{
    FILE* stream = FILE_Open("r", folder, name);
    if (!stream)
        return false;
    fclose(stream);
    return true;
}

/*
=====================
FILE_Load

The whole file in a tracked zeroed block one byte longer than the file, so the data is always
followed by a NUL.
=====================
*/
void* FILE_Load(const char16_t* folder, const char16_t* name, int* size)
{
    if (size)
        *size = 0;
    FILE* stream = FILE_Open("rb", folder, name);
    if (!stream)
        return nullptr;
    struct stat info;
    if (fstat(fileno(stream), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
        info.st_size >= INT_MAX)
    {
        fclose(stream);
        return nullptr;
    }
    size_t length = (size_t)info.st_size;
    unsigned char* block = (unsigned char*)MEM_AllocZero(length + 1, "FILE_Load");
    if (!block)
    {
        fclose(stream);
        return nullptr;
    }
    size_t got = length ? fread(block, 1, length, stream) : 0;
    fclose(stream);
    block[got] = 0;
    if (size)
        *size = (int)got;
    return block;
}

/*
=====================
FILE_Save

Replaces the file whole (SYS_SaveFile: "<path>.tmp<pid>", synced, renamed over it). A failed
save is logged, keeps the old file and gives false.
=====================
*/
bool FILE_Save(const char16_t* folder, const char16_t* name, const void* data, int size)
{
    if (size < 0 || (size > 0 && !data))
        return false;
    char path[FILE_SYSTEM_PATH];
    if (!FILE_SystemPath(folder, name, path, sizeof path) || !SYS_SaveFile(path, data, (size_t)size))
    {
        LOG_Print("FILE_Save : could not save \"%S\"", FILE_Path(folder, name));
        return false;
    }
    return true;
}

// The process id of a temporary file's name "<name>.tmp<digits>", or 0 when it is none.
static long FILE_TempOwner(const char* name)
{
    const char* mark = strstr(name, ".tmp");
    if (!mark || mark == name)
        return 0;
    while (const char* later = strstr(mark + 1, ".tmp"))
        mark = later;
    const char* digits = mark + 4;
    long pid = 0;
    if (!*digits)
        return 0;
    for (const char* d = digits; *d; d++)
    {
        if (*d < '0' || *d > '9' || pid > 100000000L)
            return 0;
        pid = pid * 10 + (*d - '0');
    }
    return pid;
}

struct FILE_StaleScan
{
    const char* folder;
    int removed;
};

static void FILE_RemoveIfStale(const char* name, void* user)
{
    FILE_StaleScan* scan = (FILE_StaleScan*)user;
    long pid = FILE_TempOwner(name);
    if (pid <= 0 || pid == SYS_ProcessId() || SYS_ProcessRuns(pid))
        return;
    char path[FILE_SYSTEM_PATH];
    if (APP_Format(path, sizeof path, "%s/%s", scan->folder, name) >= (int)sizeof path - 1)
        return;
    if (SYS_DeleteFile(path))
    {
        LOG_Print("Removed stale temporary file : %s", path);
        scan->removed++;
    }
}

/*
=====================
FILE_RemoveStaleTemps

Removes what interrupted saves left in a folder: files "<name>.tmp<pid>" whose process no longer
runs (a save of a running game, this one included, is never touched). Returns how many went.
=====================
*/
int FILE_RemoveStaleTemps(const char16_t* folder)
{
    char path[FILE_SYSTEM_PATH];
    if (!FILE_SystemPath(folder, nullptr, path, sizeof path))
        return 0;
    FILE_StaleScan scan = { path, 0 };
    SYS_ListAllFiles(path, FILE_RemoveIfStale, &scan);
    return scan.removed;
}

bool FILE_Delete(const char16_t* folder, const char16_t* name)
{
    char path[FILE_SYSTEM_PATH];
    if (!FILE_SystemPath(folder, name, path, sizeof path))
        return false;
    return unlink(path) == 0;
}

/*
=====================
FILE_MakeDir

One level; true when the folder exists afterwards.
=====================
*/
bool FILE_MakeDir(const char16_t* folder, const char16_t* name)
{
    char path[FILE_SYSTEM_PATH];
    if (!FILE_SystemPath(folder, name, path, sizeof path))
        return false;
    return SYS_MakeDir(path);
}

/*
=====================
FILE_ReadQuoted

Skips past the next double quote and copies up to the following one, which is not kept; the
end of the stream ends the text. A text longer than the buffer is cut to fit, and the rest of
it is still read past.
=====================
*/
void FILE_ReadQuoted(FILE* stream, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return;
    buffer[0] = 0;
    if (!stream)
        return;
    int c;
    while ((c = fgetc(stream)) != EOF && c != '"')
        ;
    int used = 0;
    if (c == '"')
    {
        while ((c = fgetc(stream)) != EOF && c != '"')
            if (used + 1 < size)
                buffer[used++] = (char)c;
    }
    buffer[used] = 0;
}

void FILE_ReadQuotedW(FILE* stream, char16_t* buffer, int count)
{
    if (!buffer || count <= 0)
        return;
    char narrow[FILE_QUOTED_SIZE];
    FILE_ReadQuoted(stream, narrow, sizeof narrow);
    APP_WFormat(buffer, count, u"%S", narrow);
}
