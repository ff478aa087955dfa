// Fuzzes the profile reader: any bytes as a profile file, plain and scrambled. A record it takes
// has whole texts and a name that is a safe file name, and saving it reads back the same.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/app.h"
#include "flow/plr.h"
#include "platform/sys.h"

static std::string s_folder;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char pattern[] = "/tmp/vortamble-fuzz-plr-XXXXXX";
    if (!mkdtemp(pattern))
        abort();
    s_folder = pattern;
    SYS_Utf8ToUtf16(s_folder.c_str(), APP_DataDir, APP_PATH_MAX);
    SYS_Utf8ToUtf16(s_folder.c_str(), PLR_Folder, PLR_PATH_SIZE);
    return 0;
}

static void CheckTexts(const PLR_Player& p)
{
    bool terminated = false;
    for (char16_t c : p.name)
        terminated = terminated || c == 0;
    if (!terminated)
        abort();
    for (const auto& name : p.levelNames)
        if (!memchr(name, 0, sizeof name))
            abort();
}

static bool SameRecord(const PLR_Player& a, const PLR_Player& b)
{
    return a.version == b.version && memcmp(a.name, b.name, sizeof a.name) == 0 && a.PLV == b.PLV &&
           a.CLV == b.CLV && memcmp(a.levelNames, b.levelNames, sizeof a.levelNames) == 0 &&
           memcmp(a.stars, b.stars, sizeof a.stars) == 0 && memcmp(a.times, b.times, sizeof a.times) == 0 &&
           memcmp(a.scores, b.scores, sizeof a.scores) == 0 && a.tipsOff == b.tipsOff && a.mute == b.mute;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    const std::string file = s_folder + "/input.Plr";
    char16_t path[APP_PATH_MAX];
    SYS_Utf8ToUtf16(file.c_str(), path, APP_PATH_MAX);
    for (uint8_t key : { 0x00, 0xCD })
    {
        std::vector<uint8_t> bytes(data, data + size);
        for (uint8_t& b : bytes)
            b ^= key;
        FILE* out = fopen(file.c_str(), "wb");
        if (!out)
            abort();
        fwrite(bytes.data(), 1, bytes.size(), out);
        fclose(out);

        PLR_Player p{};
        p.version = 1;
        bool taken = PLR_Read(path, &p);
        CheckTexts(p);
        if (!taken)
            continue;
        if (!PLR_NameIsSafe(p.name))
            abort();
        // The record as saved reads back the same (volumes and speed keep six decimals only).
        PLR_Save(&p);
        char16_t saved[PLR_PATH_SIZE];
        APP_WFormat(saved, PLR_PATH_SIZE, u"%s/%s.Plr", PLR_Folder, p.name);
        PLR_Player back{};
        back.version = 1;
        if (PLR_Read(saved, &back))
        {
            p.version = back.version = 1;
            if (!SameRecord(p, back))
                abort();
        }
        char system[2048];
        SYS_Utf16ToUtf8(saved, system, sizeof system);
        unlink(system);
    }
    return 0;
}
