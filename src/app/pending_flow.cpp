// Stand-ins for the game flow: no screen, player or level set exists until the game flow is
// built. The flags here are the ones start-up writes; the game flow will own them.
#include "app/pending_flow.h"
#include "core/app.h"
#include "graphics/mtl.h"
#include "ui/above.h"
#include "ui/win.h"
#include "world/above.h"

float PLAY_GameSpeed = 1.0f;
uint8_t FE_PlayerPagesOpen;
uint8_t FE_FirstPlayer;

// Waits for the old-score import: the game id of an older version's score files.
void OLDSCORE_SetGameId(const char* id)
{
    (void)id;
}

// Waits for the title screen: the title's shine and its mask.
void SHINE_Init() {}
void SHINE_Draw() {}
void TITLE_DrawMask() {}

// Waits for the screens: enters a state (1 is the title).
void FE_SetState(int state)
{
    (void)state;
}

// Waits for the screens: the requested state change after its fade.
void FE_UpdateState() {}
// Waits for the screens: the current screen, the level, pages and interface. Of the screens'
// frame only the material batches (everything added to them this frame must be drawn before the
// frame memory is reused) and its log hotkey test run yet.
void FE_Frame()
{
    MTL_RenderAll();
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
// Waits for the in-game interface: no control of it is under the mouse.
uint8_t HUD_ControlHot;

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
