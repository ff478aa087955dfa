// The application spine: the entry and its start-up order, the window, the pump and the window
// procedure, the main loop, shutdown, and the hooks start-up hands to the splash, the cursor and
// the bulk load.
#include "app/app_main.h"

#include "core/app.h"
#include "core/cfg.h"
#include "core/cursor.h"
#include "core/key.h"
#include "core/log.h"
#include "core/mem.h"
#include "core/mouse.h"
#include "core/reg.h"
#include "core/time.h"
#include "core/lmo.h"
#include "audio/ogg.h"
#include "audio/snd.h"
#include "flow/oldscore.h"
#include "flow/cheat.h"
#include "flow/fe.h"
#include "flow/hud.h"
#include "flow/lset.h"
#include "flow/play.h"
#include "flow/plr.h"
#include "flow/set.h"
#include "flow/shine.h"
#include "flow/title.h"
#include "graphics/cam.h"
#include "graphics/dev.h"
#include "graphics/mtl.h"
#include "graphics/mtx.h"
#include "graphics/rs.h"
#include "graphics/spr.h"
#include "graphics/tex.h"
#include "ui/gui.h"
#include "ui/spl.h"
#include "ui/txt.h"
#include "ui/win.h"
#include "world/env.h"
#include "world/lvl.h"
#include "world/pod.h"
#include "graphics/mesh.h"
#include "graphics/pan.h"
#include "process/pfx.h"
#include "process/pup.h"
#include "process/proc.h"
#include "platform/sys.h"
#include "platform/wnd.h"
#include <cstdio>

// The splash overlay's once-only bytes: skip the first call; apply the window's shape once.
static uint8_t s_splashSkipFirst = 1;
static uint8_t s_splashShapeOnce = 1;

/*
=====================
APP_Main

A start-up that fails (no window, no device, bad archives, a missing language) ends the process
at once with status 1, and so does a run that a fatal error ended: the log keeps what it has,
without its closing banner, and no profile is saved (a fatal error in the main loop still saves
and shuts down as a normal end does). A run that ends normally, or that the user
closes during the splash or the bulk load, ends with status 0. Nothing is released one by one
at the end; only the window is destroyed, so that a changed display mode is given back.
=====================
*/
int APP_Main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    if (!SYS_Init())
    {
        fprintf(stderr, "%s: the system layer could not be started\n", APP_PRODUCT);
        return 1;
    }

    APP_RegisterHooks();
    REG_Create(APP_REGISTRY_KEY);
    APP_InitPaths();
    APP_RemoveStaleSaves();
    SET_Clear();
    WIN_CentreOffset[0] = 1;
    WIN_CentreOffset[1] = 1;

    if (APP_CreateWindow())
    {
        APP_Init();
        if (!APP_Quit)
        {
            APP_LoadContent();
            if (!APP_Quit)
            {
                WND_LoadAccelerators();
                APP_MainLoop();
                PLR_Save(nullptr);
                APP_Shutdown();
            }
        }
    }
    WND_Destroy();
    return APP_RunFailed() ? 1 : 0;
}

static void APP_UpdateSoundHook(int)
{
    SND_Update();
}

static void APP_SetToWindowedHook(int)
{
    SetToWindowed();
}

static void APP_ResetRegionHook(int force)
{
    WIN_ResetRegion(force);
}

static void APP_PumpMessagesHook(int)
{
    APP_PumpMessages();
}

static const char* APP_DeviceAdapterName()
{
    return DEV_AdapterName;
}

// The loaders of the content-type table's built-in rows, each handing the entry to its module.
static void APP_LoadTEX(const char* cid, void* data, int size)
{
    TEX_Load_MEM(cid, data, size);
}

static void APP_LoadMTL(const char* cid, void* data, int)
{
    MTL_Load_MEM(cid, (char*)data);
}

static void APP_LoadSND(const char* cid, void* data, int size)
{
    SND_LoadSample(cid, data, size);
}

static void APP_LoadOGG(const char* cid, void* data, int size)
{
    OGG_AddData(cid, data, size);
}

static void APP_LoadPAN(const char* cid, void* data, int size)
{
    PAN_Register(cid, data, size);
}

// Puppet entries are read and kept for the run, but nothing uses them.
static void APP_LoadPUP(const char* cid, void* data, int size)
{
    PUP_LoadFile(cid, data, size);
}

static void APP_LoadBFM(const char* cid, void* data, int size)
{
    MESH_Load(cid, data, size);
}

void LMO_LoadLED(const char* cid, void* data, int size)
{
    LSET_LoadFromArchive(cid, data, size);
}

void LMO_LoadPFX(const char* cid, void* data, int size)
{
    PFX_Register(cid, data, size);
}

void LMO_LoadingStart()
{
    FE_LoadingTextures();
}

void LMO_LoadingProgress(float fraction, uint8_t quiet)
{
    if (!quiet)
        FE_LoadingFrame(fraction);
}

/*
=====================
APP_RegisterHooks

Hands the layers below the spine what they call of the layers above: the fatal path's steps out
of the frames and out of full screen, the device reset's window shape, the splash's pump, the
typed-character test, and the bulk load's loaders and loading screen.
=====================
*/
void APP_RegisterHooks()
{
    APP_SetHook(APP_HOOK_UPDATE_SOUND, APP_UpdateSoundHook);
    APP_SetHook(APP_HOOK_SET_TO_WINDOWED, APP_SetToWindowedHook);
    APP_SetHook(APP_HOOK_RESET_REGION, APP_ResetRegionHook);
    APP_SetHook(APP_HOOK_PUMP_MESSAGES, APP_PumpMessagesHook);
    APP_SetAdapterNameSource(APP_DeviceAdapterName);
    KEY_SetNameCharFilter(TXT_IsNameChar);

    static const struct
    {
        const char* prefix;
        LMO_Loader loader;
    } loaders[] = {
        { "TEX", APP_LoadTEX }, { "MTL", APP_LoadMTL }, { "SND", APP_LoadSND }, { "OGG", APP_LoadOGG },
        { "PAN", APP_LoadPAN }, { "PUP", APP_LoadPUP }, { "BFM", APP_LoadBFM },
    };
    for (const auto& row : loaders)
        LMO_SetLoader(row.prefix, row.loader);
    LMO_SetMaterialHooks(MTL_ParseAll, MTL_LogCIDs);
    LMO_SetLoadingHooks(LMO_LoadingStart, LMO_LoadingProgress);
}

/*
=====================
APP_CreateWindow

The window is borderless, hidden and 1 x 1 pixels; the device sizes, places and shows it. When
it cannot be made (no display) the run cannot go on: that is a fatal error.
=====================
*/
bool APP_CreateWindow()
{
    if (APP_Window)
        return true;
    if (APP_Quit)
        return false;
    if (!WND_Create(APP_PRODUCT, APP_WindowProc))
    {
        APP_FatalError("Can't create the window : %s", WND_LastError());
        return false;
    }
    APP_Window = WND_Get();
    return true;
}

/*
=====================
APP_Init
=====================
*/
void APP_Init()
{
    LSET_Init("Custom", APP_PRODUCT);
    CHEAT_Load();
    OLDSCORE_SetGameId("VORT");
    GUI_Reset();
    TIME_Reset();
    SPR_Init();
    MEM_F_Init();
    RS_Reset();
    MTL_Init();
    MESH_Reset();
    PUP_Reset();
    PROC_InitLists();
    PFX_Reset();
    SND_Create();
    MTX_InitIdentity();
    TEX_Init();
    if (DEV_Init())
        DEV_Begin();
}

struct AmbienceChannel
{
    const char* sample;
    float fadeIn, fadeOut;
    int element; // where LVL_LoopChannels keeps the channel's handle
};

// In the order of creation; each handle goes to the element the world's objects ask for.
static const AmbienceChannel s_ambience[LVL_LOOP_CHANNELS] = {
    { "SND_MOVEDRONE", 0.4f, 1.0f, LVL_LOOP_MOVEDRONE },
    { "SND_MAGNETISED", 0.2f, 0.5f, LVL_LOOP_MAGNETISED },
    { "SND_FORCEFIELD", 0.3f, 0.6f, LVL_LOOP_FORCEFIELD },
    { "SND_DOORSLIDE", 0.3f, 0.6f, LVL_LOOP_DOORSLIDE },
    { "SND_BLACKHOLE", 1.5f, 0.5f, LVL_LOOP_BLACKHOLE },
    { "SND_UFOHUM", 0.1f, 0.1f, LVL_LOOP_UFOHUM },
    { "SND_EYEMOTOR", 0.1f, 0.1f, LVL_LOOP_EYEMOTOR },
};

static const char* const s_earlyTextures[] = { "TEX_SURROUND", "TEX_PANEL01", "TEX_PANEL02", "TEX_PANEL03",
                                               "TEX_PANEL04",  "TEX_PANEL05", "TEX_TITLE02", "TEX_MASK" };

/*
=====================
APP_LoadContent
=====================
*/
void APP_LoadContent()
{
    TEX_AddPointFiltered("TEX_LOADINGBACK");
    TEX_AddPointFiltered("TEX_TITLE01");
    TEX_AddPointFiltered("TEX_TITLE02");
    CURSOR_Init(APP_CursorCallback);

    PLR_LoadAll("Players");
    if (PLR_Player* current = PLR_Find(nullptr))
        PLAY_GameSpeed = current->gameSpeed;
    else
    {
        FE_PlayerPagesOpen = 1;
        FE_FirstPlayer = 1;
        PLR_SetFirstRun();
    }

    if (!LMO_FindArchives())
        return;
    for (const char* id : s_earlyTextures)
        LMO_LoadTexture(id);

    SPL_BeforeDraw = APP_SplashBackground;
    SPL_AfterDraw = APP_SplashOverlay;
    if (!SPL_Run())
        return;

    LMO_AddFileType("LED", LMO_LoadLED, true);
    LMO_AddFileType("PFX", LMO_LoadPFX, true);
    if (!LMO_LoadAll())
        return;
    APP_ContentLoaded = 1;
    APP_LogSupportInfo();

    ENV_DetectEnvironments();
    GUI_SetSounds("SND_UI_SELECT", "SND_UI_CLICK", nullptr);
    LVL_Environment = 0;
    ENV_Load(0);

    for (const AmbienceChannel& channel : s_ambience)
        LVL_LoopChannels[channel.element] =
            SND_AddChannel(channel.sample, channel.fadeIn, channel.fadeOut, 1.0f, false, true);
    SND_SetChannelType(LVL_LoopChannels[LVL_LOOP_EYEMOTOR], SND_TYPE_INTERFACE);

    POD_CountTypes();
    SHINE_Init();
    TXT_Init();

    static const char* const variants[3][2] = { { "PFX_GREEN", "MTL_PFX_GREEN" },
                                                { "PFX_BLUE", "MTL_PFX_BLUE" },
                                                { "PFX_YELLOW", "MTL_PFX_YELLOW" } };
    for (const auto& variant : variants)
    {
        PFX_Load("PFX_RED", variant[0]);
        PFX_ReplaceMaterial(PFX_Find(variant[0]), MTL_Find("MTL_PFX_RED"), MTL_Find(variant[1]));
    }

    if (!LSET_SelectSet(LSET_FindSet("LED_TUTORIAL"), 0))
        LSET_SelectSet(0, 0);
    FE_SetState(1);
    REG_ReadWString("EdName", LVL_Name, LVL_NAME_SIZE - 1);
}

/*
=====================
APP_MainLoop

No sleep: the loop spins on the queue and the timer, which alone limits the frame rate.
=====================
*/
int APP_MainLoop()
{
    while (!APP_Quit)
    {
        APP_PumpMessages();
        if (TIME_Update() && APP_Active && APP_Ready)
        {
            SND_Update();
            if (TestRestore())
                APP_Frame();
        }
    }
    return 1;
}

/*
=====================
APP_PumpMessages

While the window is active every waiting message is handled and the pump returns; while it is
not (minimised, a reset or a web page under way) the pump waits for one message after another
until it is active again or the program is to quit, which is tested before every wait.
=====================
*/
void APP_PumpMessages()
{
    APP_HasFocus = WND_HasKeyboardFocus() && !DEV_Lost && APP_Active;
    for (;;)
    {
        if (APP_Active)
        {
            if (!WND_PumpOne(false, &APP_Quit))
                return;
        }
        else
        {
            if (APP_Quit)
                return;
            if (!WND_PumpOne(true, &APP_Quit))
                return;
        }
    }
}

/*
=====================
APP_WindowProc
=====================
*/
intptr_t APP_WindowProc(WND_Handle window, int message, uintptr_t wparam, intptr_t lparam)
{
    (void)window;
    switch (message)
    {
    case WND_MOVE:
        APP_WindowX = WND_PointX(lparam);
        APP_WindowY = WND_PointY(lparam);
        return 0;
    case WND_SIZE:
        if (wparam == WND_SIZE_MINIMISED)
        {
            APP_Active = 0;
            APP_HasFocus = 0;
            SND_Update();
        }
        else
            APP_Active = 1;
        return 0;
    case WND_CLOSE:
        APP_Quit = 1;
        return 0;
    case WND_KEYDOWN:
        KEY_Set((int)wparam, true);
        return 0;
    case WND_KEYUP:
        KEY_Set((int)wparam, false);
        return 0;
    case WND_CHAR:
        KEY_Char((int)wparam);
        return 0;
    case WND_COMMAND:
        if ((wparam & 0xFFFF) == WND_CMD_QUIT)
            APP_Quit = 1;
        return 0;
    case WND_SYSCOMMAND:
        if (wparam == WND_SC_MAXIMIZE)
        {
            if (CFG_Windowed)
            {
                CFG_Windowed = 0;
                DEV_Reset("Maximize");
                CFG_SaveSettings();
            }
            return 1;
        }
        return 0;
    case WND_LBUTTONDOWN:
    case WND_LBUTTONUP:
    case WND_RBUTTONDOWN:
    case WND_RBUTTONUP:
    case WND_MBUTTONDOWN:
    case WND_MBUTTONUP:
        MOUSE_Button(message, lparam, true);
        return 0;
    default:
        return 0;
    }
}

/*
=====================
APP_Shutdown

The device, textures and tracked memory are not released one by one: the process ends.
=====================
*/
void APP_Shutdown()
{
    SND_Destroy();
    DEV_SetNotReady();
    LOG_Close(true);
}

/*
=====================
APP_SplashBackground
=====================
*/
void APP_SplashBackground()
{
    WIN_MouseInDisc();
    SHINE_Draw();
    TITLE_DrawMask();
    TEX_Bind(TEX_Find("TEX_FX_WHITE"), 0);
    RS_SetBlend(0);
    SPR_SetZ(0.0004f);
    SPR_SetColour(0.0f, 0.0f, 0.0f, 1.0f);
    SPR_SetUV(0.0f, 0.0f, 1.0f, 1.0f);
    SPR_SetRect(0.0f, 0.0f, 1.0f, 1.0f);
    SPR_Draw();
}

/*
=====================
APP_SplashOverlay

The window stays invisible (an empty region) until two splash frames have been presented.
=====================
*/
void APP_SplashOverlay()
{
    HUD_Frame();
    if (s_splashSkipFirst)
    {
        s_splashSkipFirst = 0;
        return;
    }
    APP_FirstFrameDrawn = 1;
    if (s_splashShapeOnce)
    {
        s_splashShapeOnce = 0;
        WIN_ResetRegion(0);
    }
}

/*
=====================
APP_CursorCallback
=====================
*/
void APP_CursorCallback()
{
    if (MOUSE_Outside || (CFG_Windowed && !WIN_InDisc))
        CURSOR_Set(WND_CURSOR_ARROW);
    else if (MOUSE_LeftHeld || MOUSE_RightHeld || MOUSE_MiddleHeld)
        CURSOR_Set(WND_CURSOR_130);
    else
        CURSOR_Set(WND_CURSOR_129);
}
