// Folders (the program's own, the current one, the per-user data and config homes), folder
// creation and sorted listings, the user's name and the system version, on POSIX.
#include "platform/sys.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

static bool SYS_Put(char* out, size_t size, const std::string& text)
{
    if (!out || size == 0 || text.size() >= size)
        return false;
    memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

bool SYS_ExecutableDir(char* out, size_t size)
{
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return false;
    path[n] = 0;
    char* slash = strrchr(path, '/');
    if (!slash)
        return false;
    if (slash == path)
        slash[1] = 0; // the program sits in the root folder
    else
        *slash = 0;
    return SYS_Put(out, size, path);
}

bool SYS_CurrentDir(char* out, size_t size)
{
    char path[4096];
    if (!getcwd(path, sizeof path))
        return false;
    return SYS_Put(out, size, path);
}

// The folder the program was started in, kept before the first change of the current folder so
// that paths given relative to it (the level test seam) still resolve.
static std::string s_startDir;

static void SYS_KeepStartDir()
{
    char path[4096];
    if (s_startDir.empty() && getcwd(path, sizeof path))
        s_startDir = path;
}

bool SYS_SetCurrentDir(const char* path)
{
    SYS_KeepStartDir();
    return path && path[0] && chdir(path) == 0;
}

bool SYS_StartLevel(char* out, size_t size)
{
    const char* value = getenv("VORTAMBLE_LEVEL");
    if (!value || !value[0])
        return false;
    if (value[0] == '/')
        return SYS_Put(out, size, value);
    SYS_KeepStartDir();
    return !s_startDir.empty() && SYS_Put(out, size, s_startDir + "/" + value);
}

// The user's home folder: $HOME, else the password database.
static std::string SYS_Home()
{
    const char* home = getenv("HOME");
    if (home && home[0] == '/')
        return home;
    struct passwd* entry = getpwuid(getuid());
    if (entry && entry->pw_dir && entry->pw_dir[0] == '/')
        return entry->pw_dir;
    return "";
}

// An XDG base folder: the variable when it holds an absolute path, else home + the fallback.
static bool SYS_BaseDir(const char* variable, const char* fallback, char* out, size_t size)
{
    const char* value = getenv(variable);
    if (value && value[0] == '/')
        return SYS_Put(out, size, value);
    std::string home = SYS_Home();
    if (home.empty())
        return false;
    return SYS_Put(out, size, home + fallback);
}

bool SYS_DataHome(char* out, size_t size)
{
    return SYS_BaseDir("XDG_DATA_HOME", "/.local/share", out, size);
}

bool SYS_ConfigHome(char* out, size_t size)
{
    return SYS_BaseDir("XDG_CONFIG_HOME", "/.config", out, size);
}

bool SYS_MakeDir(const char* path)
{
    if (!path || !path[0])
        return false;
    if (mkdir(path, 0777) == 0)
        return true;
    return errno == EEXIST && SYS_IsDir(path);
}

bool SYS_IsDir(const char* path)
{
    struct stat info;
    return path && stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

static std::string SYS_Lower(const std::string& text)
{
    std::string lower = text;
    for (char& c : lower)
        c = (char)tolower((unsigned char)c);
    return lower;
}

// The plain files (also through links) of a folder whose lower-cased names end in the suffix,
// in the order of their lower-cased names, so that the result never depends on the file system.
static int SYS_ListMatching(const char* folder, const std::string& suffix,
                            void (*each)(const char* name, void* user), void* user)
{
    DIR* dir = opendir(folder[0] ? folder : ".");
    if (!dir)
        return -1;
    std::vector<std::pair<std::string, std::string>> names; // lower-cased, as found
    while (struct dirent* entry = readdir(dir))
    {
        std::string name = entry->d_name;
        std::string lower = SYS_Lower(name);
        if (lower.size() <= suffix.size() ||
            lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        std::string path = std::string(folder[0] ? folder : ".") + "/" + name;
        struct stat info;
        if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        names.emplace_back(lower, name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    if (each)
        for (const auto& name : names)
            each(name.second.c_str(), user);
    return (int)names.size();
}

/*
=====================
SYS_ListFiles

Plain files whose names end in "." + the extension, without case.
=====================
*/
int SYS_ListFiles(const char* folder, const char* extension, void (*each)(const char* name, void* user),
                  void* user)
{
    if (!folder || !extension)
        return -1;
    if (extension[0] == '.')
        extension++;
    return SYS_ListMatching(folder, "." + SYS_Lower(extension), each, user);
}

int SYS_ListAllFiles(const char* folder, void (*each)(const char* name, void* user), void* user)
{
    if (!folder)
        return -1;
    return SYS_ListMatching(folder, "", each, user);
}

// Writes all the bytes to a descriptor, going on after interrupted or partial writes.
static bool SYS_WriteAll(int fd, const unsigned char* data, size_t size)
{
    while (size > 0)
    {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= (size_t)n;
    }
    return true;
}

/*
=====================
SYS_SaveFile

The temporary file is made new (never through a link or an older file of the same name), synced
before the rename so that the rename never makes an empty or half file visible, and the folder is
synced after it so that the rename itself survives a power cut.
=====================
*/
bool SYS_SaveFile(const char* path, const void* data, size_t size)
{
    if (!path || !path[0] || (size > 0 && !data))
        return false;
    std::string temporary = std::string(path) + ".tmp" + std::to_string(SYS_ProcessId());
    unlink(temporary.c_str());
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool ok = SYS_WriteAll(fd, (const unsigned char*)data, size);
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok || rename(temporary.c_str(), path) != 0)
    {
        unlink(temporary.c_str());
        return false;
    }
    std::string folder = path;
    size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
    int dirfd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd >= 0)
    {
        fsync(dirfd);
        close(dirfd);
    }
    return true;
}

bool SYS_DeleteFile(const char* path)
{
    return path && path[0] && unlink(path) == 0;
}

bool SYS_ProcessRuns(long pid)
{
    if (pid <= 0 || pid != (long)(pid_t)pid)
        return false;
    return kill((pid_t)pid, 0) == 0 || errno == EPERM;
}

long SYS_ProcessId()
{
    return (long)getpid();
}

bool SYS_UserName(char* out, size_t size)
{
    struct passwd* entry = getpwuid(getuid());
    if (entry && entry->pw_name && entry->pw_name[0])
        return SYS_Put(out, size, entry->pw_name);
    const char* user = getenv("USER");
    if (user && user[0])
        return SYS_Put(out, size, user);
    return false;
}

/*
=====================
SYS_OSVersion

Platform id 1 stands for a POSIX system; major and minor come from the kernel release, the text
names the system, its release and the machine.
=====================
*/
bool SYS_OSVersion(int* platform, int* major, int* minor, char* text, size_t size)
{
    struct utsname name;
    if (uname(&name) != 0)
        return false;
    int releaseMajor = 0, releaseMinor = 0;
    sscanf(name.release, "%d.%d", &releaseMajor, &releaseMinor);
    if (platform)
        *platform = 1;
    if (major)
        *major = releaseMajor;
    if (minor)
        *minor = releaseMinor;
    std::string description = std::string(name.sysname) + " " + name.release + " " + name.machine;
    if (text && size)
    {
        size_t n = std::min(description.size(), size - 1);
        memcpy(text, description.c_str(), n);
        text[n] = 0;
    }
    return true;
}
