// Stand-ins for the game flow: no screen, player or level set exists until the game flow is
// built. The flags here are the ones start-up writes; the game flow will own them.
#include "app/pending_flow.h"

#include <cstdio>

#include "core/app.h"
#include "core/log.h"
#include "core/rand.h"
#include "core/time.h"
#include "graphics/mtl.h"
#include "platform/sys.h"
#include "world/above.h"
#include "world/env.h"
#include "world/ball.h"
#include "world/con.h"
#include "world/cwa.h"
#include "world/dor.h"
#include "world/dtl.h"
#include "world/lvl.h"
#include "world/met.h"
#include "world/pod.h"

float PLAY_GameSpeed = 1.0f;

// The flow's names that the world reads: no screen is entered and no attempt runs yet.
int AppState;
int GameMode = 2;
uint8_t PLAY_Paused;
float PLAY_TiltTimer;
float PLAY_RestartTimer;
uint8_t PLAY_Complete;
float PLAY_GameClock;
float PLAY_RealClock;
float PLAY_IrisClosure;
float HUD_PauseFade;
char FE_TipPage[FE_TIP_PAGE_SIZE];
int LSET_CurrentSetIndex;
int LSET_CurrentLevelIndex;

// Waits for the attempt rules: the attempt runs while neither end timer runs and it is not
// complete.
bool PLAY_LevelRunning()
{
    return !(PLAY_TiltTimer > 0) && !(PLAY_RestartTimer > 0) && !PLAY_Complete;
}

// Waits for the attempt rules: the end timers and the complete flag of a fresh attempt.
void PLAY_ResetLevelState()
{
    PLAY_TiltTimer = 0;
    PLAY_RestartTimer = 0;
    PLAY_Complete = 0;
}

// Waits for the attempt rules: the mode of play (0 puzzle, 2 menus).
void PLAY_SetMode(int mode)
{
    GameMode = mode;
    WIN_UpdateRegion(0);
}

// Waits for the in-game interface: the objectives panel of the level's goals.
void HUD_BuildObjectives() {}

// Waits for the level sets: no temporary level file is made yet.
void LSET_DeleteTemp() {}

// Waits for the level sets: no set is current.
const char16_t* LSET_CurrentSetPath()
{
    return u"";
}
uint8_t FE_PlayerPagesOpen;
uint8_t FE_FirstPlayer;

// Waits for the level sets: the custom-levels folder and the "Custom" set.
void LSET_Init(const char* customName, const char* product)
{
    (void)customName, (void)product;
}

// Waits for the level sets: the set made from a level-list entry (-1, none).
int LSET_FindSet(const char* id)
{
    (void)id;
    return -1;
}

// Waits for the level sets: selects a set and a level in it (false: no such set).
bool LSET_SelectSet(int set, int level)
{
    (void)set, (void)level;
    return false;
}

// Waits for the level sets: builds a set from a level-list entry of the archive.
void LSET_LoadFromArchive(const char* id, void* data, int size)
{
    (void)id, (void)data, (void)size;
}

// Waits for the cheat words: the stored cheat switch.
void CHEAT_Load() {}
// Waits for the cheat words: the typed words of this frame.
void CHEAT_Update() {}

// Waits for the old-score import: the game id of an older version's score files.
void OLDSCORE_SetGameId(const char* id)
{
    (void)id;
}

// Waits for the player profiles: reads every profile of the players' folder.
void PLR_LoadAll(const char* folder)
{
    (void)folder;
}

// Waits for the player profiles: a player by name, the current one for none (none exist yet).
PLR_Player* PLR_Find(const char16_t* name)
{
    (void)name;
    return nullptr;
}

// Waits for the player pages: they open on their welcome page.
void PLR_SetFirstRun() {}

// Waits for the player profiles: saves a profile, the current one for none.
void PLR_Save(PLR_Player* player)
{
    (void)player;
}

// Waits for the title screen: the title's shine and its mask.
void SHINE_Init() {}
void SHINE_Draw() {}
void TITLE_DrawMask() {}

// Waits for the screens: enters a state (1 is the title).
// Set while the level of the test seam (VORTAMBLE_LEVEL) is being played.
static uint8_t s_seamLevel;

// Waits for the screens: enters a state (1 is the title). With a level given to the test seam,
// entering the title plays that level instead, as a puzzle with the iris open.
void FE_SetState(int state)
{
    AppState = state;
    char path[4 * APP_PATH_MAX];
    if (state != 1 || s_seamLevel || !SYS_StartLevel(path, sizeof path))
        return;
    char16_t wide[APP_PATH_MAX];
    SYS_Utf8ToUtf16(path, wide, APP_PATH_MAX);
    LVL_New();
    LVL_Load(wide);
    PLAY_SetMode(0);
    AppState = 2;
    PLAY_IrisClosure = 0;
    s_seamLevel = 1;
}

// Waits for the screens: the requested state change after its fade.
void FE_UpdateState() {}
// FNV-1a over bytes.
static uint32_t Fnv1a(uint32_t hash, const void* data, size_t size)
{
    const uint8_t* p = (const uint8_t*)data;
    for (size_t i = 0; i < size; i++)
        hash = (hash ^ p[i]) * 16777619u;
    return hash;
}

// A checksum of the world's state for the seam's log: the gravity, the shared random generator
// and every ball's fields (links by index, since addresses differ from run to run). Sound state
// is left out: voices follow the audio thread.
static uint32_t SeamChecksum()
{
    uint32_t h = 2166136261u;
    h = Fnv1a(h, &LVL_CurrentGravity, sizeof LVL_CurrentGravity);
    uint32_t random = MATH_RandState();
    h = Fnv1a(h, &random, sizeof random);
    for (int i = 0; i < BALL_Count; i++)
    {
        const Ball& b = BALL_Balls[i];
        const float values[] = { b.position.x, b.position.z, b.previous.x, b.previous.z, b.velocity.x,
                                 b.velocity.z, b.angle,      b.radius,     b.spin,       b.glowPhase,
                                 b.fuse,       b.dying,      b.absorb };
        const int words[] = { b.type,     b.shape,    b.stopped,   b.followsPointer,
                              b.magnetOn, b.lastHits, b.linkCount, b.group ? BALL_Index(b.group) : -1 };
        h = Fnv1a(h, values, sizeof values);
        h = Fnv1a(h, words, sizeof words);
    }
    for (int i = 0; i < CON_ContainerCount; i++)
    {
        const Container& c = CON_Containers[i];
        const float values[] = { c.rot, c.signSlide };
        const int words[] = { c.countInside, c.previousCount };
        h = Fnv1a(h, values, sizeof values);
        h = Fnv1a(h, words, sizeof words);
    }
    for (int i = 0; i < CWA_Count; i++)
        h = Fnv1a(h, &CWA_Walls[i].rot, sizeof CWA_Walls[i].rot);
    for (int i = 0; i < DOR_Count; i++)
    {
        const Door& d = DOR_Doors[i];
        const float values[] = { d.timer, d.amount, d.leafA.x, d.leafA.z, d.leafB.x, d.leafB.z };
        h = Fnv1a(h, values, sizeof values);
        h = Fnv1a(h, &d.on, sizeof d.on);
    }
    return h;
}

// Each container's count inside for the seam's log, "-" for none.
static const char* SeamInside()
{
    static char text[CON_CAPACITY * 8 + 2];
    int n = 0;
    text[0] = 0;
    for (int i = 0; i < CON_ContainerCount && n < (int)sizeof text - 8; i++)
        n += snprintf(text + n, sizeof text - (size_t)n, i ? " %d" : "%d", CON_Containers[i].countInside);
    return CON_ContainerCount ? text : "-";
}

// Waits for the screens: the current screen, the level, pages and interface. Of the screens'
// frame only the seam's level, the material batches (everything added to them this frame must be
// drawn before the frame memory is reused) and its log hotkey test run yet. The seam's level is
// played as the playing state does: ground, details, test play, the world step, the batches,
// then the container counts and the goals (both every frame, for their side effects), and the
// game speed of play; every 60 frames a line with a checksum of the world goes to the log.
void FE_Frame()
{
    static int seamFrames;
    bool playing = s_seamLevel && AppState == 2;
    if (playing)
    {
        ENV_PlayMusic();
        ENV_DrawGround();
        DTL_Draw();
        LVL_ToggleTestPlay();
        LVL_Frame();
    }
    MTL_RenderAll();
    if (playing)
    {
        bool counted = CON_Count();
        bool goals = LVL_CheckGoals();
        (void)counted, (void)goals;
        TIME_Scale = (1.0f - HUD_PauseFade) * (0.6f * PLAY_GameSpeed + 0.2f);
        if (++seamFrames % 60 == 0)
            LOG_Print("World frame %d : balls %d : pods %d : meters %d : checksum %08x : inside %s",
                      seamFrames, BALL_Count, POD_Count, MET_Count, SeamChecksum(), SeamInside());
    }
    APP_CheckLogHotkey();
}
// Waits for the loading screen: its two textures.
void FE_LoadingTextures() {}

// Waits for the loading screen: one picture with the bar at a fraction.
void FE_LoadingFrame(float fraction)
{
    (void)fraction;
}

// Waits for the in-game interface: its panels over the splash and the screens.
void HUD_Frame() {}
// Waits for the settings overlay: no overlay is requested.
void SET_Clear() {}
