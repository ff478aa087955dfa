// Cheat words: typed words matched key by key every frame, each flipping a switch and showing a
// banner; one switch is kept in the registry.
#pragma once
#include <cstdint>

enum
{
    CHEAT_CODE_SIZE = 100, // keys of a word and the ending 0
    CHEAT_BANNER_SIZE = 128
};

struct CheatCode
{
    int code[CHEAT_CODE_SIZE]; // the keys in stored form, ending with 0
    int progress;              // keys of the word typed in a row so far
    uint8_t* flag;
    uint8_t toggle;           // 1 flips the switch, 0 sets it
    const char* registryName; // null: not stored
};

extern CheatCode CHEAT_Codes[];
extern char CHEAT_BannerText[CHEAT_BANNER_SIZE];
extern float CHEAT_BannerTimer;
extern uint8_t CHEAT_AllOpen;
extern uint8_t CHEAT_EditorButton;

void CHEAT_Load();
void CHEAT_Save();
void CHEAT_Update();
// The key at a position of a word, turned back from its stored form.
int CHEAT_Key(const CheatCode* row, int position);
