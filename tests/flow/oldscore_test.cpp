// Score files of the older version: which files are taken, the record's fields, the defaults for
// a level without a usable file, and the import of a whole set into the first player.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/reg.h"
#include "flow/fe.h"
#include "flow/flow_fixture.h"
#include "flow/lset.h"
#include "flow/oldscore.h"
#include "flow/play.h"
#include "flow/plr.h"

namespace {

// The record's bytes with a correct checksum for the given id, time, name and stars text.
std::vector<uint8_t> Record(const char* id, int seconds, const char* stars)
{
    std::vector<uint8_t> b(OLDSCORE_RECORD_SIZE, 0);
    memcpy(&b[4], id, 4);
    for (int i = 8; i < 56; i++)
        b[i] = (uint8_t)(i * 7);
    for (int k = 0; k < 4; k++)
        b[56 + k] = (uint8_t)((uint32_t)seconds >> (8 * k));
    strcpy((char*)&b[60], "Someone");
    memcpy(&b[124], stars, strlen(stars) < 32 ? strlen(stars) : 32);
    uint32_t sum = 0;
    for (int i = 4; i < OLDSCORE_RECORD_SIZE; i++)
        sum += b[i];
    sum &= 0xFFFFFF;
    for (int k = 0; k < 4; k++)
        b[k] = (uint8_t)(sum >> (8 * k));
    return b;
}

std::string Letters(const std::vector<uint8_t>& bytes)
{
    char out[2 * OLDSCORE_RECORD_SIZE + 1];
    OLDSCORE_Encode(bytes.data(), out);
    return out;
}

bool Decode(const std::string& text, OldScoreRecord* out)
{
    return OLDSCORE_Decode((const uint8_t*)text.data(), text.size(), out);
}

} // namespace

class OldScore : public UiTest
{
  protected:
    void SetUp() override
    {
        UiTest::SetUp();
        OLDSCORE_SetGameId("VORT");
    }
};

TEST_F(OldScore, FilesAreTakenOnlyWhenWholeAndOfThisGame)
{
    std::string good = Letters(Record("VORT", 83, "3"));
    std::vector<uint8_t> badSum = Record("VORT", 83, "3");
    badSum[0] ^= 1;
    // Two letters past the record: a 157th byte.
    std::string longer = good + "AB";
    std::string shorter = good.substr(0, good.size() - 2);
    // The older version wrapped its letters and closed with a tag; both are ignored.
    std::string wrapped = good.substr(0, 100) + "\r\n 12 \n" + good.substr(100) + "</sco>QQQQ";
    // "Q" as a high half is 16 << 4, which a byte would wrap to the "A" it replaces: only the
    // refusal tells the two apart.
    std::string pastP = good;
    size_t high = 1;
    while (high < pastP.size() && pastP[high] != 'A')
        high += 2;
    ASSERT_LT(high, pastP.size());
    pastP[high] = 'Q';
    struct Row
    {
        std::string text;
        bool ok;
        const char* what;
    };
    const Row rows[] = {
        { good, true, "a valid file" },
        { wrapped, true, "other characters and the end mark" },
        { shorter, false, "155 bytes" },
        { longer, false, "157 bytes" },
        { Letters(badSum), false, "a bad checksum" },
        { Letters(Record("ABCD", 83, "3")), false, "another game's id" },
        { good.substr(0, 20) + "<" + good.substr(20), false, "'<' ends the data early" },
        { pastP, false, "a letter past P" },
        { "", false, "an empty file" },
    };
    for (const Row& row : rows)
    {
        OldScoreRecord r = {};
        EXPECT_EQ(Decode(row.text, &r), row.ok) << row.what;
        if (row.ok)
        {
            EXPECT_EQ(r.entry.seconds, 83) << row.what;
            EXPECT_STREQ(r.entry.stars, "3") << row.what;
            EXPECT_STREQ(r.entry.name, "Someone") << row.what;
            EXPECT_EQ(memcmp(r.gameId, "VORT", 4), 0) << row.what;
        }
    }

    // A stars text filling all its 32 bytes is read within them.
    OldScoreRecord r = {};
    ASSERT_TRUE(Decode(Letters(Record("VORT", 5, "4444444444444444444444444444444444")), &r));
    EXPECT_EQ(strlen(r.entry.stars), 31u);
}

TEST_F(OldScore, LoadReadsTheLevelsFileOrKeepsTheDefaults)
{
    WriteFile(dir / "Scores" / "Blue Lagoon.sco", Letters(Record("VORT", 120, "2")));
    WriteFile(dir / "Scores" / "Broken.sco", "NOT A SCORE FILE");
    WriteFile(dir / "Scores" / "...sco", Letters(Record("VORT", 120, "2")));

    OLDSCORE_Load(u"Blue Lagoon");
    EXPECT_EQ(OLDSCORE_Entry(0)->seconds, 120);
    EXPECT_STREQ(OLDSCORE_Entry(0)->stars, "2");
    EXPECT_EQ(OLDSCORE_Entry(1), nullptr);

    for (const char16_t* name : { u"Broken", u"Missing", u"..", u"../Scores/Blue Lagoon", u"" })
    {
        OLDSCORE_Load(name);
        EXPECT_EQ(OLDSCORE_Entry(0)->seconds, 99999) << U8(name);
        EXPECT_STREQ(OLDSCORE_Entry(0)->stars, "") << U8(name);
        EXPECT_STREQ(OLDSCORE_Entry(0)->name, "Vortamble") << U8(name);
        EXPECT_EQ(memcmp(OLDSCORE_Record.gameId, "VORT", 4), 0);
    }
}

TEST_F(OldScore, ImportFillsTheSlotsOfTheLevelsSetByIndex)
{
    static LevelEntry entries[LSET_MAX_LEVELS];
    static char16_t names[40][16];
    for (int i = 0; i < 40; i++)
    {
        std::u16string n = W16("Level " + std::to_string(i));
        CopyWide(names[i], n);
        entries[i] = { names[i], names[i], nullptr };
    }
    entries[39].name = nullptr; // a level without a display name has no file
    static char16_t accented[] = u"Caf\u00e9 crossing";
    entries[2].name = accented;
    LevelSet saved[LSET_MAX_SETS];
    memcpy(saved, LSET_Sets, sizeof saved);
    int savedCount = LSET_SetCount;
    LSET_Sets[0] = { (char16_t*)u"LED_X", (char16_t*)u"Custom", nullptr, 0, entries };
    LSET_Sets[1] = { (char16_t*)u"LED_Y", (char16_t*)u"Levels", nullptr, 40, entries };
    LSET_SetCount = 2;
    LSET_CurrentLevelIndex = 7;

    // Files for levels 0, 5 and 38, one with a time and stars beyond their ranges; level 6's file
    // is corrupt.
    WriteFile(dir / "Scores" / "Level 0.sco", Letters(Record("VORT", 61, "3")));
    WriteFile(dir / "Scores" / "Caf\xc3\xa9 crossing.sco", Letters(Record("VORT", 30, "4")));
    WriteFile(dir / "Scores" / "Level 5.sco", Letters(Record("VORT", 2000000000, "9")));
    WriteFile(dir / "Scores" / "Level 38.sco", Letters(Record("VORT", -5, "1")));
    WriteFile(dir / "Scores" / "Level 6.sco", "ABABAB");
    ASSERT_TRUE(REG_Create(APP_REGISTRY_KEY));
    ASSERT_TRUE(SYS_RegWrite("GameSpeed", SYS_REG_SZ, "3.5", 4));
    ASSERT_TRUE(REG_WriteDWORD("PlayLevel", 12));

    PLR_Player player = {};
    strcpy(player.levelNames[6], "Kept");
    player.stars[6] = 4;
    strcpy(player.levelNames[200], "Far");
    PLR_Player* savedCurrent = PLR_Current;
    PLR_Current = &player;
    FE_ImportOldProgress();
    // The attempt finds an imported record under the key it makes of the level's name.
    LSET_CurrentLevelIndex = 2;
    EXPECT_EQ(PLAY_FindLevelSlot(), 2);
    EXPECT_EQ(player.stars[2], 4);
    LSET_CurrentLevelIndex = 7;
    PLR_Current = savedCurrent;

    EXPECT_EQ(LSET_CurrentSetIndex, 1);
    EXPECT_EQ(LSET_CurrentLevelIndex, 7) << "the level index is kept";
    EXPECT_STREQ(player.levelNames[0], "Level 0");
    EXPECT_EQ(player.stars[0], 3);
    EXPECT_EQ(player.times[0], 6100);
    EXPECT_EQ(player.scores[0], PLAY_Score(3, 6100));
    EXPECT_EQ(player.stars[5], 5);
    EXPECT_EQ(player.times[5], 9999900);
    EXPECT_EQ(player.times[38], 0);
    EXPECT_STREQ(player.levelNames[6], "Kept") << "a bad file leaves its slot";
    EXPECT_EQ(player.stars[6], 4);
    EXPECT_STREQ(player.levelNames[1], "");
    EXPECT_STREQ(player.levelNames[200], "Far");
    EXPECT_FLOAT_EQ(PLAY_GameSpeed, 1.0f);
    EXPECT_FLOAT_EQ(player.gameSpeed, 1.0f);
    EXPECT_EQ(player.PLV, 12);
    EXPECT_EQ(player.CLV, 0);

    memcpy(LSET_Sets, saved, sizeof saved);
    LSET_SetCount = savedCount;
}
