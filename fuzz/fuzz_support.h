// Shared set-up of the fuzz targets that run whole loaders: a scratch folder for the log and the
// files a target writes, message boxes and the clipboard on the recorder, the fatal path reset
// before each input, the recording device in a scene, an input split into parts, and archives
// written and opened as start-up opens them.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "core/app.h"
#include "core/cfg.h"
#include "core/lmo.h"
#include "core/lmo_format.h"
#include "core/log.h"
#include "graphics/dev.h"
#include "platform/gpu.h"
#include "platform/sys.h"

namespace fuzz {

inline std::string& Folder()
{
    static std::string folder;
    return folder;
}

// The scratch folder (the data and install folder too), removed at exit.
inline bool SetUp(const char* name)
{
    std::string pattern = std::string("/tmp/vortamble-fuzz-") + name + "-XXXXXX";
    if (!mkdtemp(pattern.data()))
        return false;
    Folder() = pattern;
    setenv("XDG_DATA_HOME", (pattern + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (pattern + "/config").c_str(), 1);
    SYS_Utf8ToUtf16(pattern.c_str(), APP_DataDir, APP_PATH_MAX);
    SYS_Utf8ToUtf16(pattern.c_str(), APP_InstallDir, APP_PATH_MAX);
    static SYS_Record record;
    record.answer = SYS_ANSWER_CANCEL;
    SYS_UseRecorder(&record);
    atexit([] {
        std::error_code error;
        std::filesystem::remove_all(Folder(), error);
    });
    return true;
}

inline std::string Path(const std::string& name)
{
    return Folder() + "/" + name;
}

inline bool WriteFile(const std::string& name, const uint8_t* data, size_t size)
{
    FILE* f = fopen(Path(name).c_str(), "wb");
    if (!f)
        return false;
    bool ok = fwrite(data, 1, size, f) == size;
    return fclose(f) == 0 && ok;
}

// A new input may run after the previous one's fatal error.
inline void ResetFatal()
{
    APP_Quit = 0;
    APP_FatalReported = 0;
}

// The recording device at 800 x 600, in a scene, its calls forgotten before each input.
inline GPU_FakeRecord* Device()
{
    static GPU_FakeRecord* record = [] {
        GPU_FakeRecord* r = new GPU_FakeRecord{};
        GPU_UseFake(r);
        GPU_Adapter* adapter = GPU_CreateAdapter(nullptr);
        CFG_Width = 800;
        CFG_Height = 600;
        GPU_PresentParams params{};
        params.backBufferWidth = CFG_Width;
        params.backBufferHeight = CFG_Height;
        params.backBufferFormat = GPU_FORMAT_XRGB8;
        params.backBufferCount = 1;
        params.swapEffect = GPU_SWAP_COPY_VSYNC;
        params.windowed = true;
        params.depthBits = 24;
        if (!adapter || adapter->CreateDevice(params, &DEV_Device) != GPU_OK)
            abort();
        DEV_Device->BeginScene();
        return r;
    }();
    GPU_FakeClearCalls(record);
    return record;
}

} // namespace fuzz

namespace fuzz {

// Splits an input into parts: the first two bytes of each of the first count - 1 parts give its
// length (little-endian, cut to what is left); the last part is the rest.
inline std::vector<std::vector<uint8_t>> Split(const uint8_t* data, size_t size, int count)
{
    std::vector<std::vector<uint8_t>> parts;
    size_t at = 0;
    for (int i = 0; i < count; i++)
    {
        size_t length = size - at;
        if (i < count - 1)
        {
            if (size - at < 2)
                length = 0;
            else
            {
                length = (size_t)data[at] | ((size_t)data[at + 1] << 8);
                at += 2;
                if (length > size - at)
                    length = size - at;
            }
        }
        parts.emplace_back(data + at, data + at + length);
        at += length;
    }
    return parts;
}

} // namespace fuzz

namespace fuzz {

// Writes the archives (file name, entries) into an archives folder of the scratch folder, alone
// there, and opens them as start-up does: in the order of their lower-cased names. False when
// the opening stopped.
inline bool OpenArchives(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& archives)
{
    std::string folder = Path("archives");
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder, error);
    for (const auto& [name, image] : archives)
    {
        FILE* f = fopen((folder + "/" + name).c_str(), "wb");
        if (!f)
            return false;
        fwrite(image.data(), 1, image.size(), f);
        fclose(f);
    }
    char saved[4096];
    if (!getcwd(saved, sizeof saved) || chdir(folder.c_str()) != 0)
        return false;
    bool opened = LMO_FindArchives();
    if (chdir(saved) != 0)
        abort();
    return opened;
}

// Every archive forgotten and its directory freed.
inline void CloseArchives()
{
    OpenArchives({});
}

// An archive image of entries (content id, bytes), with this game's id first.
inline std::vector<uint8_t> Archive(std::vector<LMO_Input> entries)
{
    static const char gameId[] = "#GAMEID VORT\n";
    entries.insert(entries.begin(),
                   LMO_Input{ "TXT_GAMEID", std::vector<uint8_t>(gameId, gameId + sizeof gameId - 1) });
    std::vector<uint8_t> image;
    LMO_WriteImage(entries, image);
    return image;
}

} // namespace fuzz
