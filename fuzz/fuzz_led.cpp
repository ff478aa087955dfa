// Fuzzes the level-list reader: any bytes as a list, read as an archive's list and as a list of a
// level folder; the sets and arcade entries it leaves are whole and within their tables.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/app.h"
#include "flow/lset.h"
#include "platform/sys.h"

static std::string s_folder;
static SYS_Record s_boxes;

static void WriteFile(const std::string& path, const void* data, size_t size)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        abort();
    fwrite(data, 1, size, file);
    fclose(file);
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char pattern[] = "/tmp/vortamble-fuzz-led-XXXXXX";
    if (!mkdtemp(pattern))
        abort();
    s_folder = pattern;
    SYS_Utf8ToUtf16(s_folder.c_str(), APP_DataDir, APP_PATH_MAX);
    SYS_UseRecorder(&s_boxes); // the invalid-resources box is recorded, not shown
    SYS_MakeDir((s_folder + "/Levels").c_str());
    WriteFile(s_folder + "/Levels/A.lev", "PUZZLE1.000000\n\nEND\n", 20);
    WriteFile(s_folder + "/Levels/B.lev", "ARCADE1.000000\n", 15);
    snprintf(LSET_ProductName, sizeof LSET_ProductName, "%s", APP_PRODUCT);
    return 0;
}

static void CheckText(const char16_t* text)
{
    if (!text)
        return;
    size_t n = 0;
    while (text[n])
        n++;
    if (n > 4096)
        abort();
}

static void Check()
{
    if (LSET_SetCount < 0 || LSET_SetCount > LSET_MAX_SETS || LSET_ArcadeCount < 0 ||
        LSET_ArcadeCount > LSET_MAX_ARCADE)
        abort();
    for (int s = 0; s < LSET_SetCount; s++)
    {
        const LevelSet& set = LSET_Sets[s];
        if (set.levelCount < 1 || set.levelCount > LSET_MAX_LEVELS || !set.levels || !set.path)
            abort();
        CheckText(set.name);
        CheckText(set.description);
        for (int i = 0; i < set.levelCount; i++)
        {
            if (!set.levels[i].file)
                abort();
            CheckText(set.levels[i].file);
            CheckText(set.levels[i].name);
            CheckText(set.levels[i].description);
        }
    }
    for (int i = 0; i < LSET_ArcadeCount; i++)
    {
        CheckText(LSET_Arcade[i].file);
        CheckText(LSET_Arcade[i].name);
        CheckText(LSET_Arcade[i].description);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    const std::string list = s_folder + "/list.led";
    WriteFile(list, data, size);
    char16_t path[APP_PATH_MAX], folder[APP_PATH_MAX];
    SYS_Utf8ToUtf16(list.c_str(), path, APP_PATH_MAX);
    SYS_Utf8ToUtf16((s_folder + "/Levels/").c_str(), folder, APP_PATH_MAX);
    for (bool withFolder : { false, true })
    {
        LSET_SetCount = 0;
        LSET_ArcadeCount = 0;
        APP_Quit = 0;
        // Two lists in a row, so that the second may take a slot the first left.
        LSET_LoadList(path, withFolder ? folder : nullptr, withFolder ? nullptr : "LED_FUZZ", nullptr);
        LSET_LoadList(path, withFolder ? folder : nullptr, withFolder ? nullptr : "LED_FUZZ", nullptr);
        Check();
    }
    APP_Quit = 0;
    return 0;
}
