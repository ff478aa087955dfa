// An archive's bytes as the main archive of an otherwise empty folder: opened and checked by
// LMO_OpenArchive, then every entry read whole and through its stream.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/app.h"
#include "core/lmo.h"
#include "platform/sys.h"

static std::string s_folder;
static SYS_Record s_record;

// A scratch folder holding the archive and the log; boxes and the clipboard go to the recorder.
static bool FuzzSetUp()
{
    char pattern[] = "/tmp/fuzz_lmo_XXXXXX";
    if (!mkdtemp(pattern))
        return false;
    s_folder = pattern;
    setenv("XDG_DATA_HOME", (s_folder + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (s_folder + "/config").c_str(), 1);
    SYS_Utf8ToUtf16(s_folder.c_str(), APP_DataDir, APP_PATH_MAX);
    SYS_UseRecorder(&s_record);
    atexit([] {
        std::error_code error;
        std::filesystem::remove_all(s_folder, error);
    });
    return true;
}

// The archives are looked for in the current folder, which is the scratch folder only while an
// input runs: the fuzzer reads its corpus by the paths it was given.
static void RunInput(const uint8_t* data, size_t size)
{
    FILE* f = fopen("Vortamble.lmo", "wb");
    if (!f)
        return;
    fwrite(data, 1, size, f);
    fclose(f);

    APP_Quit = 0;
    APP_FatalReported = 0;
    if (LMO_OpenArchive("Vortamble.lmo"))
    {
        for (int a = 0; a < LMO_ArchiveCount; a++)
        {
            LMO_Archive* archive = &LMO_Archives[a];
            for (int i = 0; i < archive->count; i++)
            {
                LMO_ReadEntry(archive, &archive->entries[i], false);
                if (FILE* stream = LMO_OpenCID("rb", archive->entries[i].cid))
                {
                    char buffer[256];
                    while (fread(buffer, 1, sizeof buffer, stream) > 0)
                    {
                    }
                    fclose(stream);
                }
            }
        }
    }
    // An empty folder: every archive is forgotten and its directory freed.
    remove("Vortamble.lmo");
    LMO_FindArchives();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = FuzzSetUp();
    if (!ready)
        return 0;
    char saved[4096];
    if (!getcwd(saved, sizeof saved) || chdir(s_folder.c_str()) != 0)
        return 0;
    RunInput(data, size);
    if (chdir(saved) != 0)
        abort();
    return 0;
}
