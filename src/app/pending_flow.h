// Stand-ins for the game flow (level sets, players, screens, interface, settings overlay, cheat
// words, old scores) that start-up, the frame and shutdown call until the game flow is built.
#pragma once
#include <cstdint>

extern float PLAY_GameSpeed;
extern uint8_t FE_PlayerPagesOpen;
extern uint8_t FE_FirstPlayer;

void SHINE_Init();
void SHINE_Draw();
void TITLE_DrawMask();
void FE_SetState(int state);
void FE_UpdateState();
void FE_Frame();
void FE_LoadingTextures();
void FE_LoadingFrame(float fraction);
void HUD_Frame();
