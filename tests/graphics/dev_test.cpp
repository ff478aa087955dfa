// The device over the recording device: creation and its log lines, the window size rule, the
// lost-device test, clears, the order of a reset's effects, the first reset into each mode, the
// switch to a window, viewport, scene and present.
#include "gfx_fixture.h"

#include <string>

#include "core/cursor.h"
#include "core/time.h"
#include "platform/wnd.h"

namespace {

// Runs the device layer over a fake device that records its calls, and checks what is sent, what
// is logged and which globals are left behind. SetUp drops the device the base fixture made, so a
// test begins with DEV_Device null and makes its own through DEV_Init, usually followed by
// DEV_Begin for the first reset. Failures are scripted by writing result codes into the record
// before the call. The CFG, APP and DEV globals outlive a test, so SetUp and TearDown put several
// of them back.
struct DevTest : GfxTest
{
    void SetUp() override
    {
        GfxTest::SetUp();
        // The base fixture leaves a scene open on its own device. It is ended while the pointer is
        // still there, so that record->inScene later speaks of the test's own device.
        DEV_Device->EndScene();
        DEV_Device = nullptr;
        // Drops the calls made while the base fixture set up, so that counts start from zero; the
        // test without a device relies on this.
        GPU_FakeClearCalls(record.get());
        // Larger both ways than the 800 x 600 the base fixture configures, so the window size rule
        // leaves that size alone unless a test changes one of them.
        record->desktop = { 1024, 768, 60, GPU_FORMAT_XRGB8 };
        snprintf(record->adapterDescription, sizeof record->adapterDescription, "Test Adapter 3000");
        snprintf(record->driver, sizeof record->driver, "test driver 1.0");
        CFG_Windowed = 1;
        CFG_TestForHoles = 0;
        CFG_XOffset = CFG_YOffset = 0;
        APP_Active = APP_Ready = 0;
    }
    void TearDown() override
    {
        if (DEV_Device && record->inScene)
            DEV_Device->EndScene();
        CFG_Windowed = 1;
        CFG_TestForHoles = 0;
        TIME_GameTime = 0.0f;
        // DEV_Init writes this global, and an empty adapter description leaves it as it was, so
        // the default must be back before the next test.
        snprintf(DEV_AdapterName, sizeof DEV_AdapterName, "No Card Found");
        GfxTest::TearDown();
    }

    size_t Count(const std::string& text)
    {
        std::string log = Log();
        size_t n = 0;
        // The search resumes one character after each match, so the loop moves on even when
        // matches overlap.
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            n++;
        return n;
    }
    // The fatal path puts the whole log, with its message, on the clipboard.
    bool Fatal(const char* text)
    {
        // The text has to follow the report heading directly, but it may be just the beginning of
        // the message.
        return std::string(boxes.clipboard).find(std::string("Vortamble Report : ") + text) !=
               std::string::npos;
    }
};

TEST_F(DevTest, InitLogsTheDesktopTheAdapterAndTheCapabilities)
{
    // These three get values that differ from each other, while the rest stay zero, so a line
    // printed from the wrong one of them shows.
    record->caps.maxTextureWidth = 2048;
    record->caps.maxTextureHeight = 1024;
    record->caps.maxPointSize = 64.0f;
    ASSERT_TRUE(DEV_Init());
    ASSERT_NE(DEV_Device, nullptr);
    EXPECT_STREQ(DEV_AdapterName, "Test Adapter 3000");
    // Creation asks for 640 x 480 in a window although CFG_Width and CFG_Height say 800 x 600; the
    // configured size is applied by the reset in DEV_Begin.
    EXPECT_EQ(record->lastReset.backBufferWidth, 640);
    EXPECT_EQ(record->lastReset.backBufferHeight, 480);
    EXPECT_TRUE(record->lastReset.windowed);
    EXPECT_EQ(record->lastReset.depthBits, 24);
    EXPECT_EQ(record->lastReset.backBufferFormat, (int)GPU_FORMAT_XRGB8);

    std::string log = Log();
    const char* lines[] = {
        "Desktop : 1024/768/22 (Refresh 60)\n",
        "Testing Device : 'Test Adapter 3000'\n",
        "Driver : 'test driver 1.0'\n",
        "Logging Device Capabilities :\n",
        "  - DeviceType (0)\n",
        "  - AdapterOrdinal (0)\n",
        "  - Caps 1(0) 2(0) 3(0)\n",
        "  - PresentationIntervals (0)\n",
        "  - LineCaps (0)\n",
        "  - MaxTextureWidth (2048)\n",
        "  - MaxTextureHeight (1024)\n",
        "  - MaxVertexW (0.000000)\n",
        "  - GuardBandBottom (0.000000)\n",
        "  - MaxPointSize (64.000000)\n",
        "  - PixelShaderVersion (0)\n",
        "  - MaxPixelShaderValue (0.000000)\n",
    };
    size_t at = 0;
    for (const char* line : lines)
    {
        // Searching from the previous match checks the order as well as the presence, and lets
        // other capability lines lie in between. A missing line leaves the position alone, so the
        // lines after it are still checked.
        size_t found = log.find(line, at);
        EXPECT_NE(found, std::string::npos) << "missing or out of order: " << line;
        if (found != std::string::npos)
            at = found;
    }
    // The list above names only some of the capabilities; the total catches a line that was
    // dropped or added.
    EXPECT_EQ(Count("  - "), 50u);
}

TEST_F(DevTest, AnEmptyAdapterDescriptionKeepsTheDefaultName)
{
    record->adapterDescription[0] = '\0';
    ASSERT_TRUE(DEV_Init());
    EXPECT_STREQ(DEV_AdapterName, "No Card Found");
    EXPECT_TRUE(LogHas("Testing Device : 'No Card Found'"));
}

TEST_F(DevTest, InitFailuresAreFatalAndLeaveNoDevice)
{
    struct Case
    {
        const char* name;
        // A pointer to member, so that one loop can make a different step of DEV_Init fail in each
        // case.
        GPU_Result GPU_FakeRecord::*field;
        const char* message;
    };
    const Case cases[] = {
        { "display mode", &GPU_FakeRecord::displayModeResult,
          "DEV_Init : Could read the display mode.(SYS_E_NOTAVAILABLE)" },
        { "adapter info", &GPU_FakeRecord::infoResult,
          "DEV_Init : Could not get the adpater info.(SYS_E_NOTAVAILABLE)" },
        { "device", &GPU_FakeRecord::createDeviceResult,
          "Could not create the DirectX device. (SYS_E_NOTAVAILABLE)" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        APP_FatalReported = 0;
        // Without this the check for APP_Quit would pass on the value left by the case before.
        APP_Quit = 0;
        LOG_Reopen(); // the fatal path closed it
        // All three results go back to success first, so that only the step picked by c.field
        // fails and the message can come from no other.
        record->displayModeResult = record->infoResult = record->createDeviceResult = GPU_OK;
        (*record).*c.field = GPU_ERR_NOT_AVAILABLE;
        EXPECT_FALSE(DEV_Init());
        EXPECT_EQ(DEV_Device, nullptr);
        EXPECT_EQ(APP_Quit, 1);
        EXPECT_TRUE(Fatal(c.message)) << c.message;
    }
}

TEST_F(DevTest, UnreadableCapabilitiesAreOnlyLogged)
{
    record->capsResult = GPU_ERR_DRIVER;
    EXPECT_TRUE(DEV_Init());
    EXPECT_NE(DEV_Device, nullptr);
    EXPECT_EQ(APP_Quit, 0);
    EXPECT_TRUE(LogHas("DEV_Init : Could not read device caps.(SYS_E_FAIL)"));
    // The heading is left out together with the list, so the log does not suggest that values were
    // read.
    EXPECT_FALSE(LogHas("Logging Device Capabilities :"));
}

TEST_F(DevTest, WindowSizeFollowsTheDesktop)
{
    // A request strictly inside the desktop can stand, as 1024 x 900 does on 1920 x 1080.
    // Otherwise the largest of 800 x 600, 640 x 480 and 320 x 200 that the desktop holds is taken,
    // and here an equal size counts as fitting: 1024 x 768 on 800 x 600 gives 800 x 600. A request
    // for 640 x 480 is raised to 800 x 600 where there is room. A desktop that cannot hold even
    // 320 x 200, such as 320 x 199, leaves the request unchanged.
    const struct
    {
        int dw, dh, w, h, expectW, expectH;
    } cases[] = {
        { 1024, 768, 800, 600, 800, 600 },  { 800, 600, 800, 600, 800, 600 },
        { 800, 600, 1024, 768, 800, 600 },  { 700, 500, 800, 600, 640, 480 },
        { 600, 400, 800, 600, 320, 200 },   { 300, 200, 800, 600, 800, 600 },
        { 320, 199, 1024, 768, 1024, 768 }, { 1024, 768, 640, 480, 800, 600 },
        { 1024, 768, 1024, 768, 800, 600 }, { 1280, 1024, 1024, 768, 1024, 768 },
        { 1280, 1024, 640, 480, 800, 600 }, { 640, 480, 640, 480, 640, 480 },
        { 700, 500, 640, 480, 640, 480 },   { 1920, 1080, 1024, 900, 1024, 900 },
    };
    for (const auto& c : cases)
    {
        CFG_Width = c.w;
        CFG_Height = c.h;
        DEV_ChooseWindowSize(c.dw, c.dh);
        EXPECT_EQ(CFG_Width, c.expectW) << c.dw << "x" << c.dh << " " << c.w << "x" << c.h;
        EXPECT_EQ(CFG_Height, c.expectH) << c.dw << "x" << c.dh << " " << c.w << "x" << c.h;
    }
    // The rule is for windows only. In a window this 640 x 480 desktop would cut the request to
    // 640 x 480; in full screen 1024 stays.
    CFG_Windowed = 0;
    CFG_Width = 1024;
    CFG_Height = 768;
    DEV_ChooseWindowSize(640, 480);
    EXPECT_EQ(CFG_Width, 1024);
}

TEST_F(DevTest, TestRestoreFollowsTheCooperativeLevel)
{
    ASSERT_TRUE(DEV_Init());
    DEV_Begin();
    // One entry per call: running, lost for three passes, ready to be reset for two, running again
    // for two, then an error of another kind.
    const GPU_Result script[] = { GPU_OK,
                                  GPU_ERR_DEVICE_LOST,
                                  GPU_ERR_DEVICE_LOST,
                                  GPU_ERR_DEVICE_LOST,
                                  GPU_ERR_DEVICE_NOT_RESET,
                                  GPU_ERR_DEVICE_NOT_RESET,
                                  GPU_OK,
                                  GPU_OK,
                                  GPU_ERR_DRIVER };
    // A pass that resets the device still returns false and leaves DEV_Lost at 1. Only the next
    // pass that reads GPU_OK clears it, so drawing resumes one call after the reset.
    const bool expected[] = { true, false, false, false, false, false, true, true, false };
    const uint8_t lost[] = { 0, 1, 1, 1, 1, 1, 0, 0, 1 };
    record->cooperativeCount = 0;
    for (GPU_Result r : script)
        record->cooperative[record->cooperativeCount++] = r;
    // Reading starts at the first entry, whatever the calls in DEV_Init and DEV_Begin have taken.
    record->cooperativeNext = 0;
    GPU_FakeClearCalls(record.get());
    for (size_t i = 0; i < sizeof script / sizeof script[0]; i++)
    {
        EXPECT_EQ(TestRestore(), expected[i]) << "call " << i;
        EXPECT_EQ(DEV_Lost, lost[i]) << "call " << i;
    }
    // A reset on every pass that may reset; each change of state logged once.
    EXPECT_EQ(GPU_FakeCount(record.get(), GPU_CALL_RESET), 2);
    EXPECT_EQ(Count("TestCooperativeLevel = D3DERR_DEVICELOST"), 1u);
    EXPECT_EQ(Count("TestCooperativeLevel = D3DERR_DEVICENOTRESET"), 1u);
    // GPU_OK is read three times, but only the one after the lost passes is a change of state.
    EXPECT_EQ(Count("TestCooperativeLevel = S_OK"), 1u);
    // The driver error at the end sets DEV_Lost but leaves both running flags as the last good
    // reset set them.
    EXPECT_EQ(APP_Active, 1);
    EXPECT_EQ(APP_Ready, 1);
}

TEST_F(DevTest, ClearFlagsColourAndTheHolesTest)
{
    ASSERT_TRUE(DEV_Init());
    // A channel of -1 takes the colour target out of the clear, and with no depth clear either, no
    // call is made at all. Channels keep their low byte: 257 is 0x101 and ends up as 01. The holes
    // test overrides both rules, clearing the target even for -1 and choosing its colour by the
    // game time.
    const struct
    {
        bool z;
        int r, g, b;
        bool holes;
        float time;
        uint32_t flags, colour;
    } cases[] = {
        { true, 0, 0, 0, false, 0, GPU_CLEAR_TARGET | GPU_CLEAR_ZBUFFER, 0xFF000000 },
        { false, 10, 20, 30, false, 0, GPU_CLEAR_TARGET, 0xFF0A141E },
        { true, -1, 0, 0, false, 0, GPU_CLEAR_ZBUFFER, 0 },
        { true, 0, 0, -1, false, 0, GPU_CLEAR_ZBUFFER, 0 },
        { false, -1, 0, 0, false, 0, 0, 0 },
        { false, 257, 2, 3, false, 0, GPU_CLEAR_TARGET, 0xFF010203 },
        { true, -1, -1, -1, true, 0.15f, GPU_CLEAR_TARGET | GPU_CLEAR_ZBUFFER, 0xFFFF00FF },
        { false, 0, 0, 0, true, 0.25f, GPU_CLEAR_TARGET, 0xFFFFFF00 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.z << " " << c.r << " " << c.g << " " << c.b << " holes " << c.holes);
        CFG_TestForHoles = c.holes;
        TIME_GameTime = c.time;
        GPU_FakeClearCalls(record.get());
        DEV_Clear(c.z, c.r, c.g, c.b);
        const GPU_FakeCall* clear = GPU_FakeFind(record.get(), GPU_CALL_CLEAR, 0);
        if (c.flags == 0)
        {
            EXPECT_EQ(clear, nullptr);
            continue;
        }
        ASSERT_NE(clear, nullptr);
        EXPECT_EQ(clear->a, c.flags);
        // Without the target flag the colour has no effect on the clear, so it is not compared.
        if (c.flags & GPU_CLEAR_TARGET)
        {
            EXPECT_EQ(clear->b, c.colour);
        }
        EXPECT_FLOAT_EQ(clear->z, 1.0f);
        EXPECT_EQ(clear->c, 0u);
    }
}

// Nothing draws while the device is reset: the flags are clear when the device resets, the size
// is chosen before it, and the cache, batches and flags follow it.
TEST_F(DevTest, ResetOrdersItsEffects)
{
    ASSERT_TRUE(DEV_Init());
    DEV_Begin();
    DEV_Device->BeginScene();
    int mtl = MTL_Create("MTL_TEST_RESET", MTL_BATCH_PRCT, 50);
    ASSERT_NE(mtl, 0);
    SPR_SetRect(0, 0, 1, 1);
    // Puts a quad in the batch, so that the reset has something to throw away.
    MTL_Table[mtl]->AddQuadArray(ScreenQuad);
    // Puts the value in the state cache; sending it again would normally be filtered out, which
    // the check after the reset depends on.
    RS_SetRenderState(GPU_RS_FOG_ENABLE, 0);

    CFG_Width = 1024; // not strictly smaller than the desktop: 800 x 600
    CFG_Height = 768;
    bool flagsClearAtReset = false;
    int widthAtReset = 0;
    // The handler runs in the middle of DEV_Reset, the one moment at which the cleared flags can
    // be seen, since they are set again before it returns.
    onCall = [&](const GPU_FakeCall& call) {
        if (call.call == GPU_CALL_RESET)
        {
            flagsClearAtReset = APP_Active == 0 && APP_Ready == 0;
            widthAtReset = (int)call.a;
        }
    };
    GPU_FakeClearCalls(record.get());
    EXPECT_TRUE(DEV_Reset("Options:1024"));
    // The handler refers to locals of this test and must be gone before they are, because teardown
    // makes device calls too.
    onCall = nullptr;
    EXPECT_TRUE(flagsClearAtReset);
    EXPECT_EQ(widthAtReset, 800);
    EXPECT_EQ(APP_Active, 1);
    EXPECT_EQ(APP_Ready, 1);
    // Half the desktop less half the window centres it: 512 - 400 = 112, with both offsets at
    // zero.
    EXPECT_EQ(APP_WindowX, 1024 / 2 - 800 / 2);

    // The cache was forgotten and the batch emptied: the same state is sent again, and the
    // batches draw nothing.
    GPU_FakeClearCalls(record.get());
    // A cache that still remembered the value would send nothing here, and the count would be 0.
    RS_SetRenderState(GPU_RS_FOG_ENABLE, 0);
    EXPECT_EQ(GPU_FakeCount(record.get(), GPU_CALL_SET_RENDER_STATE), 1);
    MTL_RenderAll();
    EXPECT_EQ(GPU_FakeCount(record.get(), GPU_CALL_DRAW_UP), 0);
    EXPECT_TRUE(record->inScene) << "a reset in the middle of a frame leaves the scene open";
}

TEST_F(DevTest, FailedResetIsFatalWhileRunningAndLoggedWhileClosing)
{
    ASSERT_TRUE(DEV_Init());
    DEV_Begin();
    record->resetResult = GPU_ERR_DRIVER;
    EXPECT_FALSE(DEV_Reset("Options:800"));
    EXPECT_TRUE(Fatal("DEV_Reset (from Options:800) : Could not reset the DirectX device. (SYS_E_FAIL)"));
    // The flags are cleared before the reset and set only after it succeeds, so a failure leaves
    // both at 0.
    EXPECT_EQ(APP_Active, 0);
    EXPECT_EQ(APP_Ready, 0);

    // Closing: the failure is logged, and the reset goes on as if it had worked.
    LOG_Reopen();
    APP_Quit = 1;
    EXPECT_TRUE(DEV_Reset("Windowed"));
    EXPECT_TRUE(LogHas("DEV_Reset (from Windowed) : Could not reset the DirectX device. (SYS_E_FAIL)"));
    EXPECT_EQ(APP_Active, 1);
}

TEST_F(DevTest, FullScreenStartPassesThroughAWindowAndKeepsItsSize)
{
    // On this desktop a window is cut to 800 x 600, so the two resets differ in size and a lost
    // full-screen size would show.
    record->desktop = { 800, 600, 60, GPU_FORMAT_XRGB8 };
    ASSERT_TRUE(DEV_Init());
    CFG_Windowed = 0;
    CFG_Width = 1024;
    CFG_Height = 768;
    GPU_FakeClearCalls(record.get());
    DEV_Begin();
    ASSERT_EQ(GPU_FakeCount(record.get(), GPU_CALL_RESET), 2);
    const GPU_FakeCall* windowed = GPU_FakeFind(record.get(), GPU_CALL_RESET, 0);
    const GPU_FakeCall* full = GPU_FakeFind(record.get(), GPU_CALL_RESET, 1);
    // In a recorded reset a is the width, b the height, c the windowed flag and d the swap effect.
    EXPECT_EQ(windowed->a, 800u);
    EXPECT_EQ(windowed->b, 600u);
    EXPECT_EQ(windowed->c, 1u);
    EXPECT_EQ(full->a, 1024u);
    EXPECT_EQ(full->b, 768u);
    EXPECT_EQ(full->c, 0u);
    EXPECT_EQ(full->d, (uint32_t)GPU_SWAP_FLIP);
    EXPECT_EQ(record->lastReset.backBufferCount, 0);
    // DEV_Begin goes through a window on its way, so both the mode and the size must be put back
    // once the full-screen reset is done.
    EXPECT_EQ(CFG_Windowed, 0);
    EXPECT_EQ(CFG_Width, 1024);

    // A box or the browser needs a window: one reset into it; in a window nothing more.
    GPU_FakeClearCalls(record.get());
    SetToWindowed();
    EXPECT_EQ(CFG_Windowed, 1);
    EXPECT_EQ(GPU_FakeCount(record.get(), GPU_CALL_RESET), 1);
    EXPECT_TRUE(record->lastReset.windowed);
    SetToWindowed();
    // The calls were not cleared in between, so a total of 1 means the second switch reset
    // nothing.
    EXPECT_EQ(GPU_FakeCount(record.get(), GPU_CALL_RESET), 1);
}

TEST_F(DevTest, WindowedStartIsOneReset)
{
    ASSERT_TRUE(DEV_Init());
    CFG_Width = 800;
    CFG_Height = 600;
    // Offsets of different size and sign, so that swapped axes or a lost sign would show in the
    // position.
    CFG_XOffset = 7;
    CFG_YOffset = -3;
    GPU_FakeClearCalls(record.get());
    DEV_Begin();
    EXPECT_EQ(GPU_FakeCount(record.get(), GPU_CALL_RESET), 1);
    EXPECT_TRUE(record->lastReset.windowed);
    EXPECT_EQ(record->lastReset.swapEffect, GPU_SWAP_COPY_VSYNC);
    // The offsets are added to the centred position: 512 - 400 + 7 = 119 across and 384 - 300 - 3
    // = 81 down.
    EXPECT_EQ(APP_WindowX, 1024 / 2 - 800 / 2 + 7);
    EXPECT_EQ(APP_WindowY, 768 / 2 - 600 / 2 - 3);
}

TEST_F(DevTest, WithoutADeviceNothingResetsOrDraws)
{
    EXPECT_FALSE(DEV_Reset("Maximize"));
    EXPECT_FALSE(TestRestore());
    // With no device to ask, TestRestore reports it as lost.
    EXPECT_EQ(DEV_Lost, 1);
    EXPECT_FALSE(DEV_BeginScene());
    DEV_Clear(true, 0, 0, 0);
    DEV_SetViewport(-1, -1);
    SetToWindowed();
    DEV_EndScene();
    EXPECT_EQ(record->callCount, 0);
    // Neither SetUp nor TearDown restores this flag, so it is put back here for the tests that
    // follow.
    DEV_Lost = 0;
}

TEST_F(DevTest, ViewportSceneAndPresent)
{
    ASSERT_TRUE(DEV_Init());
    DEV_Begin();
    // -1 stands for the configured width and height.
    DEV_SetViewport(-1, -1);
    EXPECT_EQ(DEV_Viewport.width, CFG_Width);
    EXPECT_EQ(DEV_Viewport.height, CFG_Height);
    EXPECT_EQ(record->viewport.width, CFG_Width);
    DEV_SetViewport(320, 200);
    EXPECT_EQ(DEV_Viewport.width, 320);
    EXPECT_FLOAT_EQ(DEV_Viewport.maxZ, 1.0f);

    // The counter may already hold frames from earlier tests, so only the difference is checked.
    int frames = WND_FramesPresented();
    ASSERT_TRUE(DEV_BeginScene());
    DEV_EndScene();
    DEV_Present();
    EXPECT_EQ(GPU_FakeCount(record.get(), GPU_CALL_PRESENT), 1);
    EXPECT_EQ(WND_FramesPresented(), frames + 1);

    // A scene that cannot begin empties the batches filled before it.
    int mtl = MTL_Create("MTL_TEST_SCENE", MTL_BATCH_PRCT, 50);
    MTL_Table[mtl]->AddQuadArray(ScreenQuad);
    record->beginSceneResult = GPU_ERR_DEVICE_LOST;
    // Had the quad stayed in its batch, the next scene would draw it as leftover from a frame that
    // was never shown.
    EXPECT_FALSE(DEV_BeginScene());
    record->beginSceneResult = GPU_OK;
    ASSERT_TRUE(DEV_BeginScene());
    GPU_FakeClearCalls(record.get());
    MTL_RenderAll();
    EXPECT_EQ(GPU_FakeCount(record.get(), GPU_CALL_DRAW_UP), 0);
}

TEST_F(DevTest, NotReadyClearsBothFlags)
{
    // The flags are set by hand, as DEV_SetNotReady needs no device.
    APP_Active = APP_Ready = 1;
    DEV_SetNotReady();
    EXPECT_EQ(APP_Active, 0);
    EXPECT_EQ(APP_Ready, 0);
}

} // namespace
