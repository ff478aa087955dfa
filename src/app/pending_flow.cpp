// Stand-ins for the part of the in-game interface not built yet: its frame, its menu button and the
// iris picture.
#include "core/key.h"
#include "core/time.h"
#include "flow/fe.h"
#include "flow/hud.h"
#include "flow/play.h"
#include "ui/above.h"
#include "world/above.h"

// Waits for the in-game interface: Esc stands for the menu button (in the title, play and the
// level select while the attempt is not complete, the iris is open and no state request is
// pending); the interface frame ends an attempt and toggles the pause. None of its panels shows.
uint8_t HUD_MenuPressed;
float HUD_MenuFlash;
void HUD_Frame()
{
    HUD_AttemptEnd();
    HUD_MenuFlash -= HUD_MenuFlash * 2.0f * TIME_FrameSeconds;
    bool enabled =
        (AppState == FE_STATE_TITLE || AppState == FE_STATE_PLAYING || AppState == FE_STATE_LEVELSELECT) &&
        !PLAY_Complete && PLAY_IrisClosure == 0 && !FE_RequestPending;
    HUD_MenuPressed = enabled && KEY_Pressed[0x1B];
    HUD_PauseToggle();
}
// Waits for the in-game interface: the iris picture.
void HUD_DrawEye() {}
// Waits for the in-game interface: no control of it is under the mouse.
uint8_t HUD_ControlHot;
