// Stand-ins for the game flow (level sets, players, screens, interface, settings overlay, cheat
// words, old scores) that start-up, the frame and shutdown call until the game flow is built.
#pragma once
#include <cstdint>

struct PLR_Player
{
    float gameSpeed; // the one field start-up reads
};

extern float PLAY_GameSpeed;
extern uint8_t FE_PlayerPagesOpen;
extern uint8_t FE_FirstPlayer;

void LSET_Init(const char* customName, const char* product);
int LSET_FindSet(const char* id);
bool LSET_SelectSet(int set, int level);
void LSET_LoadFromArchive(const char* id, void* data, int size);
void CHEAT_Load();
void CHEAT_Update();
void OLDSCORE_SetGameId(const char* id);
void PLR_LoadAll(const char* folder);
PLR_Player* PLR_Find(const char16_t* name);
void PLR_SetFirstRun();
void PLR_Save(PLR_Player* player);
void SHINE_Init();
void SHINE_Draw();
void TITLE_DrawMask();
void FE_SetState(int state);
void FE_UpdateState();
void FE_Frame();
void FE_LoadingTextures();
void FE_LoadingFrame(float fraction);
void HUD_Frame();
void SET_Clear();
