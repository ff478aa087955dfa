// The progress of the older version, taken once into the first player made: its score files
// become the level slots of the set "Levels", and three registry values the speed and levels.
#include "core/reg.h"
#include "flow/fe.h"
#include "flow/lset.h"
#include "flow/oldscore.h"
#include "flow/play.h"
#include "flow/plr.h"

// The stars text as a number: its leading decimal digits, kept to a level's 0 to 5 stars.
static int StarsFromText(const char* text)
{
    int stars = 0;
    const char* c = text;
    while (*c == ' ')
        c++;
    bool negative = *c == '-';
    if (*c == '-' || *c == '+')
        c++;
    for (; *c >= '0' && *c <= '9' && stars <= 5; c++)
        stars = stars * 10 + (*c - '0');
    if (negative || stars < 0)
        return 0;
    return stars > 5 ? 5 : stars;
}

/*
=====================
FE_ImportOldProgress

Slot i is the level's index in the set, not a slot searched by name. A level whose file is
missing or bad (or whose name cannot be a file name) keeps its slot as it was.
=====================
*/
void FE_ImportOldProgress()
{
    PLR_Player* player = PLR_Current;
    if (!player)
        return;
    LSET_SelectSet(LSET_FindSetByName(u"Levels"), -1);
    LevelSet* set = LSET_CurrentSet();
    int count = set ? set->levelCount : 0;
    if (count > PLR_LEVEL_SLOTS)
        count = PLR_LEVEL_SLOTS;
    for (int i = 0; i < count; i++)
    {
        const char16_t* name = set->levels[i].name;
        if (!name)
            continue;
        OLDSCORE_Load(name);
        const OldScoreEntry* entry = OLDSCORE_Entry(0);
        if (!entry || !entry->stars[0])
            continue;
        int seconds = entry->seconds;
        if (seconds < 0)
            seconds = 0;
        if (seconds > 99999)
            seconds = 99999;
        int stars = StarsFromText(entry->stars);
        // The slot's key as the attempt makes it, so the level finds its record again.
        PLAY_SlotKey(name, player->levelNames[i]);
        player->stars[i] = stars;
        player->times[i] = seconds * 100;
        player->scores[i] = PLAY_Score(stars, seconds * 100);
    }

    // The older version's speed is kept to the slider's 0..1; a value that is no number is not taken.
    float speed = 0.0f;
    if (REG_ReadFloat("GameSpeed", &speed) && speed == speed)
        PLAY_GameSpeed = speed < 0.0f ? 0.0f : (speed > 1.0f ? 1.0f : speed);
    player->gameSpeed = PLAY_GameSpeed;

    int level = 0;
    player->PLV = REG_ReadDWORD("PlayLevel", &level) ? level : 0;
    level = 0;
    player->CLV = REG_ReadDWORD("CustomLevel", &level) ? level : 0;
}
