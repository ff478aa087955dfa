// Fuzz target: level files through the reader, three world steps on the recording device, then
// save, read and save again in a temporary data folder; the two saves must be byte-identical.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/app.h"
#include "core/log.h"
#include "core/mem.h"
#include "core/time.h"
#include "graphics/cam.h"
#include "graphics/dev.h"
#include "graphics/mtl.h"
#include "graphics/mtx.h"
#include "graphics/rs.h"
#include "graphics/spr.h"
#include "graphics/tex.h"
#include "platform/gpu.h"
#include "platform/sys.h"
#include "process/proc.h"
#include "world/above.h"
#include "world/ball.h"
#include "world/lvl.h"

static std::string s_folder;

static void RemoveFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(s_folder, ignored);
}

// The data folder (with its "Custom" folder), the log and a device on the recording fake, once.
static void Prepare()
{
    static SYS_Record boxes;
    static GPU_FakeRecord* record = new GPU_FakeRecord();
    char pattern[] = "/tmp/fuzz_lev_XXXXXX";
    if (!mkdtemp(pattern))
        abort();
    s_folder = pattern;
    atexit(RemoveFolder);
    mkdir((s_folder + "/Custom").c_str(), 0755);
    SYS_Utf8ToUtf16(s_folder.c_str(), APP_DataDir, APP_PATH_MAX);
    SYS_UseRecorder(&boxes);
    LOG_Open();
    GPU_UseFake(record);
    GPU_Adapter* adapter = GPU_CreateAdapter(nullptr);
    GPU_PresentParams params = {};
    params.backBufferWidth = 640;
    params.backBufferHeight = 480;
    params.backBufferFormat = GPU_FORMAT_XRGB8;
    params.backBufferCount = 1;
    params.swapEffect = GPU_SWAP_COPY_VSYNC;
    params.windowed = true;
    params.depthBits = 24;
    if (!adapter || adapter->CreateDevice(params, &DEV_Device) != GPU_OK)
        abort();
    DEV_Device->BeginScene();
    MTX_InitIdentity();
    SPR_Init();
    TEX_Init();
    RS_Reset();
    MTL_Init();
    PROC_InitLists();
    LVL_New();
}

static std::string ReadAll(const std::string& path)
{
    std::string text;
    if (FILE* f = fopen(path.c_str(), "rb"))
    {
        char chunk[4096];
        size_t n;
        while ((n = fread(chunk, 1, sizeof chunk, f)) > 0)
            text.append(chunk, n);
        fclose(f);
    }
    return text;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (s_folder.empty())
        Prepare();
    if (size > 16384)
        return 0;
    std::string input = s_folder + "/input.lev";
    if (FILE* f = fopen(input.c_str(), "wb"))
    {
        fwrite(data, 1, size, f);
        fclose(f);
    }
    char16_t path[APP_PATH_MAX];
    SYS_Utf8ToUtf16(input.c_str(), path, APP_PATH_MAX);

    LOG_Close(false); // a fresh log each run, so its entry limit is never reached
    LOG_Open();
    MEM_F_Reset();
    LVL_Load(path);

    // The level played for three frames, so file values reach the step's arithmetic.
    AppState = 2;
    ED_Active = 0;
    TIME_FrameSeconds = TIME_GameSeconds = 0.02f;
    for (int frame = 0; frame < 3; frame++)
    {
        LVL_UpdateGravity();
        CAM_Update();
        PROC_RunAll();
        LVL_Frame();
        MTL_RenderAll();
        MEM_F_Reset();
    }

    // The level as read is written, read back and written again.
    LVL_Load(path);
    if (!LVL_Save(u"first", u"EDITOR"))
        abort();
    LVL_LoadByName(u"first", u"EDITOR");
    if (!LVL_Save(u"second", u"EDITOR"))
        abort();
    if (ReadAll(s_folder + "/Custom/first.lev") != ReadAll(s_folder + "/Custom/second.lev"))
        abort();
    APP_FatalReported = 0;
    APP_Quit = 0;
    return 0;
}
