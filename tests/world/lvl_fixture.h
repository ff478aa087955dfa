// A fixture for the level state, the level file, the environments and the ball table: a data
// folder with its "Custom" folder and an open log in a temporary folder, empty texture and
// material tables, fresh process lists, and the flow and editor flags of a level being played.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/app.h"
#include "core/key.h"
#include "core/log.h"
#include "core/temp_folder.h"
#include "core/time.h"
#include "graphics/cam.h"
#include "graphics/math.h"
#include "graphics/mtl.h"
#include "graphics/tex.h"
#include "process/proc.h"
#include "world/above.h"
#include "world/ball.h"
#include "world/env.h"
#include "world/lvl.h"

struct LevelTest : ::testing::Test
{
    TempFolder data;

    void SetUp() override
    {
        SetWidePath(APP_DataDir, data.Wide());
        std::filesystem::create_directories(data.Join("Custom"));
        LOG_Open();
        TEX_Init();
        MTL_Init();
        PROC_DestroyAll();
        PROC_InitLists();
        memset(ENV_Exists, 0, sizeof ENV_Exists);
        ENV_Loaded = -1;
        for (int& channel : LVL_LoopChannels)
            channel = -1;
        AppState = 2;
        GameMode = 0;
        ED_Active = 0;
        ED_InEditor = 0;
        KEY_LastKey = 0;
        LSET_CurrentLevelIndex = 0;
        TIME_GameSeconds = TIME_FrameSeconds = 0.02f;
        CAM_ViewUp = VEC_Make(0, 0, 1);
        MATH_SetRandState(1);
        LVL_CurrentGravity = VEC_Make(0, 0, 1);
        LVL_New();
    }

    void TearDown() override
    {
        PROC_DestroyAll();
        BALL_Count = 0;
        LOG_Close(false);
        MTL_Init();
        TEX_Init();
    }

    std::string Log() const { return data.Read("Log.txt"); }

    // A level file in the data folder, read.
    void Load(const std::string& text, const std::string& name = "level.lev")
    {
        data.Write(name, text);
        LVL_Load(data.Wide(name).c_str());
    }

    // A named texture slot of the given size (no picture).
    static int AddTexture(const char* id, float width = 64, float height = 64)
    {
        int slot = TEX_FreeSlot();
        TEX_SetSlotName(slot, id);
        TEX_Slots[slot].width = width;
        TEX_Slots[slot].height = height;
        return slot;
    }

    // A material of the given batch kind drawing a texture.
    static Material* AddMaterial(const char* id, int batchType = MTL_BATCH_PNCT, int texture = 0)
    {
        Material* material = MTL_Get(MTL_Create(id, batchType, MTL_ORDER_ALPHA));
        if (material)
            material->texture = texture;
        return material;
    }

    // The ball index each running ball process holds, in process order.
    static std::vector<int> ProcessIndices()
    {
        std::vector<int> indices;
        Process* p = nullptr;
        while (PROC_FindNext(&PROC_List, &p, BALL_Process))
            indices.push_back(p->params[0].i);
        return indices;
    }
};
