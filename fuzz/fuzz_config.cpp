// Fuzzes the Config.txt and Settings.txt readers: whatever the files hold, the sizes stay usable.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/app.h"
#include "core/cfg.h"
#include "platform/sys.h"

static std::string s_folder;

static void WriteFile(const std::string& name, const uint8_t* data, size_t size)
{
    FILE* file = fopen((s_folder + "/" + name).c_str(), "wb");
    if (!file)
        abort();
    fwrite(data, 1, size, file);
    fclose(file);
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char pattern[] = "/tmp/vortamble-fuzz-config-XXXXXX";
    if (!mkdtemp(pattern))
        abort();
    s_folder = pattern;
    SYS_Utf8ToUtf16(s_folder.c_str(), APP_InstallDir, APP_PATH_MAX);
    SYS_Utf8ToUtf16(s_folder.c_str(), APP_DataDir, APP_PATH_MAX);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The input is split in two at its first NUL: Config.txt before it, Settings.txt after it.
    size_t split = 0;
    while (split < size && data[split])
        split++;
    WriteFile("Config.txt", data, split);
    WriteFile("Settings.txt", data + (split < size ? split + 1 : size), split < size ? size - split - 1 : 0);

    CFG_Width = 800;
    CFG_Height = 600;
    CFG_XOffset = CFG_YOffset = 0;
    CFG_LoadConfig();
    CFG_LoadSettings();
    if (CFG_Width <= 0 || CFG_Height <= 0 || CFG_Width > 16384 || CFG_Height > 16384)
        abort();
    if (CFG_XOffset < -65536 || CFG_XOffset > 65536 || CFG_YOffset < -65536 || CFG_YOffset > 65536)
        abort();
    return 0;
}
