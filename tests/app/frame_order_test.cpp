// The order of one frame: every step in its place, the updates before the scene, and a scene
// that cannot begin skipping its drawing while the frame's keys are still cleared at its end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "core/app.h"
#include "core/cfg.h"
#include "core/key.h"
#include "core/log.h"
#include "core/mem.h"
#include "core/temp_folder.h"
#include "graphics/dev.h"
#include "graphics/mtl.h"
#include "graphics/mtx.h"
#include "graphics/rs.h"
#include "graphics/spr.h"
#include "graphics/tex.h"
#include "platform/gpu.h"
#include "platform/sys.h"
#include "process/pfx.h"
#include "process/proc.h"
#include "support/present_params.h"

namespace {

// Step names in the order APP_Frame reports them. The observer set in SetUp captures nothing, so
// the list has to live at file scope; the test compares it with the list Expected builds.
std::vector<std::string> g_steps;

struct FrameOrder : ::testing::Test
{
    std::unique_ptr<GPU_FakeRecord> record = std::make_unique<GPU_FakeRecord>();
    TempFolder data;
    SYS_Record boxes = {};

    void SetUp() override
    {
        SetWidePath(APP_DataDir, data.Wide());
        SYS_UseRecorder(&boxes);
        LOG_Open();
        APP_RegisterHooks();
        CFG_Width = 800;
        CFG_Height = 600;
        // The fake goes in before the adapter is created, so that the device made from it answers
        // from record and counts its calls there.
        GPU_UseFake(record.get());
        GPU_Adapter* adapter = GPU_CreateAdapter(nullptr);
        ASSERT_NE(adapter, nullptr);
        DEV_Device = nullptr;
        ASSERT_EQ(adapter->CreateDevice(TestPresentParams(CFG_Width, CFG_Height), &DEV_Device), GPU_OK);
        MTX_InitIdentity();
        SPR_Init();
        TEX_Init();
        RS_Reset();
        MEM_F_Init();
        MTL_Init();
        PROC_InitLists();
        PFX_Reset();
        g_steps.clear();
        APP_FrameObserver = [](const char* step) { g_steps.push_back(step); };
    }
    void TearDown() override
    {
        // Detached first, so that nothing the rest of the teardown does can add to g_steps.
        APP_FrameObserver = nullptr;
        MTL_Init();
        TEX_Init();
        DEV_Device = nullptr;
        // record dies with the fixture, so the fake must let go of it here.
        GPU_UseFake(nullptr);
        LOG_Close(false);
        SYS_UseRecorder(nullptr);
    }
};

const std::vector<std::string> kPreScene = { "LVL_UpdateGravity", "CAM_Update", "PROC_RunAll",
                                             "PUP_UpdateAll", "PFX_Update" };

// Gives 24 names when the scene begins and 14 when it does not: the seven opening steps, the five
// of kPreScene, DEV_BeginScene and KEY_EndFrame remain.
std::vector<std::string> Expected(bool sceneBegins)
{
    std::vector<std::string> steps = { "WIN_MouseInDisc",     "MEM_F_Reset", "MOUSE_Update",
                                       "KEY_UpdateModifiers", "TXT_Update",  "FE_UpdateState",
                                       "APP_PreSceneUpdate" };
    steps.insert(steps.end(), kPreScene.begin(), kPreScene.end());
    // Outside the condition because the step is reported even when the device refuses the scene.
    steps.push_back("DEV_BeginScene");
    if (sceneBegins)
        for (const char* s : { "DEV_SetViewport", "DEV_Clear", "CAM_Apply", "RS_SetDefaults", "LVL_SetLight",
                               "PFX_Draw", "FE_Frame", "CHEAT_Update", "DEV_EndScene", "DEV_Present" })
            steps.push_back(s);
    steps.push_back("KEY_EndFrame");
    return steps;
}

} // namespace

TEST_F(FrameOrder, StepsRunInTheirBindingOrder)
{
    struct Row
    {
        const char* name;
        GPU_Result beginScene;
        bool drawn;
    };
    const Row rows[] = { { "the scene begins", GPU_OK, true },
                         { "the scene cannot begin", GPU_ERR_INVALID_CALL, false } };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        record->beginSceneResult = row.beginScene;
        g_steps.clear();
        // The count runs on from row to row, so each row checks only the difference its own frame
        // makes.
        int presentsBefore = record->counts[GPU_CALL_PRESENT];
        // Pressed before the frame, so that the zero read from KEY_Pressed afterwards tells
        // something about KEY_EndFrame. The release below lets the next row start with the key up.
        KEY_Set('A', true);
        APP_Frame();
        EXPECT_EQ(g_steps, Expected(row.drawn));
        EXPECT_EQ(record->counts[GPU_CALL_PRESENT] - presentsBefore, row.drawn ? 1 : 0);
        EXPECT_EQ(KEY_Pressed['A'], 0) << "the frame's keys are cleared even without a scene";
        KEY_Set('A', false);
    }
}
