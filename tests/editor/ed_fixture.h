// Shared set-up of the editor tests: the recording device and widgets of the interface tests, an
// empty level in the editor view with fresh tables, the editor's fields at their defaults, and
// clicks on the editor's panels as a player makes them (press in one frame, release in the next).
#pragma once
#include <cmath>
#include <cstring>

#include "core/reg.h"
#include "platform/wnd.h"
#include "editor/ed.h"
#include "graphics/mtl.h"
#include "process/proc.h"
#include "ui/ui_fixture.h"
#include "world/ball.h"
#include "world/con.h"
#include "world/cwa.h"
#include "world/dor.h"
#include "world/dtl.h"
#include "world/env.h"
#include "world/lvl.h"
#include "world/met.h"
#include "world/pod.h"
#include "world/sha.h"
#include "world/wall.h"

class EditorTest : public UiDrawTest
{
  protected:
    void SetUp() override
    {
        UiDrawTest::SetUp();
        std::filesystem::create_directories(dir / "Custom");
        ASSERT_TRUE(REG_Create(APP_REGISTRY_KEY));
        MTL_Init();
        PROC_DestroyAll();
        PROC_InitLists();
        memset(ENV_Exists, 0, sizeof ENV_Exists);
        ENV_Loaded = -1;
        for (int& channel : LVL_LoopChannels)
            channel = -1;
        AppState = 2;
        GameMode = 0;
        PLAY_Paused = 0;
        HUD_PauseFade = 0;
        LVL_CurrentGravity = VEC_Make(0, 0, 1);
        LVL_New();
        POD_CountTypes();
        ED_Active = 1;
        ED_InEditor = 1;
        ED_ShowHelp = 0;
        ED_HidePanel = 0;
        ED_BlinkPhase = 0;
        ResetFields();
    }

    void TearDown() override
    {
        PROC_DestroyAll();
        BALL_Count = 0;
        ED_Active = ED_InEditor = 0;
        MTL_Init();
        UiDrawTest::TearDown();
    }

    static void ResetFields()
    {
        ED_ClearSelection();
        ED_PrevSelection = { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 };
        ED_Dragging = 0;
        EditorTool = ED_TOOL_SPHERES;
        ED_SphereType = 2;
        ED_ShapeType = 1;
        ED_DoorType = 0;
        ED_PodType = 0;
        const float radius[ED_TOOL_SLOTS] = { 0, 4, 6, 2, 15, 10, 6, 3, 10, 10 };
        memcpy(ED_Radius, radius, sizeof radius);
        ED_Width = ED_Height = 5;
        ED_Length = 10;
        ED_CWallWidth = 2;
        ED_Gap = ED_Rot = ED_Speed = ED_OnTime = ED_OffTime = 0;
        ED_Pause = 1;
        ED_Amount = 1;
        ED_Angle = 0.1f;
        ED_Colour[0] = ED_Colour[1] = ED_Colour[2] = 0.5f;
        ED_AnimSpeed = 0.1f;
        ED_AnimType = 0;
        ED_On = ED_Fixed = 0;
        ED_TextureDetail = -1;
    }

    // One editor frame with the mouse at (x, y).
    void EditorFrame(float x, float y, bool held, bool pressed)
    {
        Frame(x, y, held, pressed);
        ED_Frame();
        KEY_LastKey = 0;
    }

    // A click on a panel widget at (x, y): pressed in one frame, released in the next.
    void Click(float x, float y)
    {
        EditorFrame(x, y, true, true);
        EditorFrame(x, y, false, false);
    }

    // A press on the floor at (x, z) as the drawing passes see it, off every widget.
    static void PressOnFloor(float x, float z)
    {
        MOUSE_LeftPressed = 1;
        MOUSE_LeftHeld = 1;
        GUI_MouseOverWidget = 0;
        PointerFloorPoint[0] = x;
        PointerFloorPoint[1] = z;
        ED_BeginPick();
    }

    // The row y of the parameter panel's row k.
    static float Row(int k) { return 0.05f + 0.033f * (float)k; }
};
