// Cheat words: the table of words in stored form, matching typed keys every frame, the banner
// that a completed word shows, and the switch kept in the registry.
#include "flow/cheat.h"

#include "core/app.h"
#include "core/key.h"
#include "core/reg.h"
#include "graphics/math.h"
#include "graphics/rs.h"
#include "graphics/spr.h"
#include "graphics/tex.h"
#include "ui/txt.h"

uint8_t CHEAT_AllOpen;
uint8_t CHEAT_EditorButton;
char CHEAT_BannerText[CHEAT_BANNER_SIZE];
float CHEAT_BannerTimer;

// A stored key is the key's code plus the offset of its position in the word, the offsets
// repeating along the word. The words exist only in this form.
static const int CHEAT_OFFSETS[] = { 7, 19, 3 };
static const int CHEAT_OFFSET_COUNT = (int)(sizeof CHEAT_OFFSETS / sizeof CHEAT_OFFSETS[0]);

CheatCode CHEAT_Codes[] = {
    { { 84, 84, 85, 73, 95, 72, 78, 84, 87, 76, 0 }, 0, &CHEAT_AllOpen, 1, nullptr },
    { { 91, 92, 79, 91, 102, 80, 80, 103, 75, 0 }, 0, &CHEAT_EditorButton, 1, "C01" },
    { { 0 }, 0, nullptr, 0, nullptr },
};

static int Offset(int position)
{
    return CHEAT_OFFSETS[position % CHEAT_OFFSET_COUNT];
}

int CHEAT_Key(const CheatCode* row, int position)
{
    if (!row || position < 0 || position >= CHEAT_CODE_SIZE || row->code[position] == 0)
        return 0;
    return row->code[position] - Offset(position);
}

/*
=====================
CHEAT_Load

A value that is missing or cannot be read leaves its switch as it is.
=====================
*/
void CHEAT_Load()
{
    for (CheatCode* row = CHEAT_Codes; row->code[0]; row++)
        if (row->registryName)
            REG_ReadBool(row->registryName, row->flag);
}

void CHEAT_Save()
{
    for (CheatCode* row = CHEAT_Codes; row->code[0]; row++)
        if (row->registryName)
            REG_WriteBool(row->registryName, *row->flag != 0);
}

// A word has just been typed whole: its switch and the banner that says so.
static void Complete(CheatCode* row)
{
    if (row->toggle)
        *row->flag = !*row->flag;
    else
        *row->flag = 1;
    row->progress = 0;
    char word[CHEAT_CODE_SIZE];
    int n = 0;
    for (; n + 1 < CHEAT_CODE_SIZE && row->code[n]; n++)
        word[n] = (char)CHEAT_Key(row, n);
    word[n] = 0;
    const char* state = !row->toggle ? "ACTIVE" : *row->flag ? "ON" : "OFF";
    APP_Format(CHEAT_BannerText, CHEAT_BANNER_SIZE, "%s : %s", word, state);
    CHEAT_BannerTimer = 1.0f;
    if (row->registryName)
        CHEAT_Save();
}

/*
=====================
CHEAT_Update

Every word keeps its own progress, so one key may advance several. A wrong key restarts a word
without being tried as its first key.
=====================
*/
void CHEAT_Update()
{
    if (KEY_LastKey != 0)
        for (CheatCode* row = CHEAT_Codes; row->code[0]; row++)
        {
            if (row->progress < 0 || row->progress >= CHEAT_CODE_SIZE - 1 ||
                row->code[row->progress] != KEY_LastKey + Offset(row->progress))
            {
                row->progress = 0;
                continue;
            }
            row->progress++;
            if (row->code[row->progress] == 0)
                Complete(row);
        }
    if (CHEAT_BannerTimer == 0.0f)
        return;
    float a = MATH_EaseInOut(MATH_Envelope(CHEAT_BannerTimer, 0.0f, 0.2f, 0.8f, 1.0f));
    TEX_Bind(TEX_SLOT_WHITE, 0);
    RS_SetBlend(-1);
    SPR_SetZ(0.0003f);
    SPR_SetUV(0.0f, 0.0f, 1.0f, 1.0f);
    SPR_SetColour(0.0f, 0.0f, 0.0f, 0.7f * a);
    SPR_SetRect(0.0f, 0.0f, 1.0f, 1.0f);
    SPR_Draw();
    TXT_SetBox(0.0f, 0.45f, 1.0f, 0.55f);
    TXT_SetDepth(0.0003f);
    TXT_DrawA(CHEAT_BannerText, a, 0.8f, 1.2f, 'C');
    MATH_CountDown(&CHEAT_BannerTimer, 1.5f);
}
