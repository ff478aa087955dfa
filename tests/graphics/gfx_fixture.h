// A test fixture for the graphics engine over the recording device: a fresh fake device in a
// scene at 800 x 600, the state cache forgotten, an empty material table, and a log in a
// temporary data folder whose text the test can read.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/cfg.h"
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
#include "support/present_params.h"

struct GfxTest : ::testing::Test
{
    std::unique_ptr<GPU_FakeRecord> record = std::make_unique<GPU_FakeRecord>();
    TempFolder data;
    SYS_Record boxes = {};
    // Called on every recorded device call (after the fake has applied it).
    std::function<void(const GPU_FakeCall&)> onCall;

    void SetUp() override
    {
        SetWidePath(APP_DataDir, data.Wide());
        SYS_UseRecorder(&boxes);
        LOG_Open();
        APP_FatalReported = 0;
        APP_Quit = 0;
        CFG_Width = 800;
        CFG_Height = 600;
        record->onCall = [](const GPU_FakeCall& call, void* user) {
            GfxTest* test = (GfxTest*)user;
            if (test->onCall)
                test->onCall(call);
        };
        record->user = this;
        GPU_UseFake(record.get());
        GPU_Adapter* adapter = GPU_CreateAdapter(nullptr);
        GPU_PresentParams params = TestPresentParams(CFG_Width, CFG_Height);
        DEV_Device = nullptr;
        ASSERT_NE(adapter, nullptr);
        ASSERT_EQ(adapter->CreateDevice(params, &DEV_Device), GPU_OK);
        DEV_Device->BeginScene();
        MTX_InitIdentity();
        SPR_Init();
        TEX_Init();
        RS_Reset();
        MEM_F_Reset();
        MTL_Init();
        LIGHT_Lighting = 0;
        GPU_FakeClearCalls(record.get());
    }

    void TearDown() override
    {
        MTL_Init();
        TEX_Init();
        if (DEV_Device)
            DEV_Device->EndScene();
        DEV_Device = nullptr;
        GPU_UseFake(nullptr);
        LOG_Close(false);
        SYS_UseRecorder(nullptr);
        APP_FatalReported = 0;
        APP_Quit = 0;
    }

    std::string Log() { return data.Read("Log.txt"); }
    bool LogHas(const std::string& text) { return Log().find(text) != std::string::npos; }

    // Loads a material definition as the archive loader does (a tracked copy of the text).
    static int Load(const char* id, const char* text) { return MTL_Load_MEM(id, MEM_StrDup(text)); }

    std::vector<const GPU_FakeCall*> Calls(GPU_Call kind)
    {
        std::vector<const GPU_FakeCall*> out;
        for (int i = 0; i < record->callCount; i++)
            if (record->calls[i].call == kind)
                out.push_back(&record->calls[i]);
        return out;
    }
};
