// Cheat words: typing them key by key, wrong keys, two words at once, the banner and its time,
// and the switch kept in the registry file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/reg.h"
#include "core/time.h"
#include "flow/cheat.h"
#include "flow_fixture.h"

namespace {

class CheatTest : public UiDrawTest
{
  protected:
    void SetUp() override
    {
        UiDrawTest::SetUp();
        ASSERT_TRUE(REG_Create(APP_REGISTRY_KEY));
        for (CheatCode* row = CHEAT_Codes; row->code[0]; row++)
            row->progress = 0;
        CHEAT_AllOpen = CHEAT_EditorButton = 0;
        CHEAT_BannerTimer = 0;
        CHEAT_BannerText[0] = 0;
    }

    void TearDown() override
    {
        SYS_RegClose();
        CHEAT_AllOpen = CHEAT_EditorButton = 0;
        CHEAT_BannerTimer = 0;
        UiDrawTest::TearDown();
    }

    static std::vector<int> Word(int row)
    {
        std::vector<int> keys;
        for (int i = 0; CHEAT_Key(&CHEAT_Codes[row], i); i++)
            keys.push_back(CHEAT_Key(&CHEAT_Codes[row], i));
        return keys;
    }

    static std::string Text(const std::vector<int>& keys) { return std::string(keys.begin(), keys.end()); }

    // One frame per key, as typed.
    void Type(const std::vector<int>& keys)
    {
        for (int key : keys)
        {
            Frame(0, 0, false, false);
            KEY_LastKey = key;
            CHEAT_Update();
        }
        KEY_LastKey = 0;
    }
};

TEST_F(CheatTest, WordsAreLettersAndTheirStoredFormHidesThem)
{
    for (int row : { 0, 1 })
    {
        std::vector<int> word = Word(row);
        ASSERT_GE(word.size(), 4u);
        for (size_t i = 0; i < word.size(); i++)
        {
            EXPECT_GE(word[i], 'A') << row;
            EXPECT_LE(word[i], 'Z') << row;
            EXPECT_NE(CHEAT_Codes[row].code[i], word[i]) << "stored as it is typed";
        }
    }
    EXPECT_NE(Text(Word(0)), Text(Word(1)));
    EXPECT_EQ(CHEAT_Codes[2].code[0], 0); // the end row
}

TEST_F(CheatTest, TypingAWordTwiceTurnsItsSwitchOnThenOff)
{
    for (int row : { 0, 1 })
    {
        uint8_t* flag = CHEAT_Codes[row].flag;
        const std::string word = Text(Word(row));
        Type(Word(row));
        EXPECT_EQ(*flag, 1) << word;
        EXPECT_EQ(std::string(CHEAT_BannerText), word + " : ON");
        EXPECT_GT(CHEAT_BannerTimer, 0.98f); // it shows from the frame of the last key
        Type(Word(row));
        EXPECT_EQ(*flag, 0) << word;
        EXPECT_EQ(std::string(CHEAT_BannerText), word + " : OFF");
    }
}

TEST_F(CheatTest, AWrongKeyRestartsTheWordWithoutBeingTriedAsItsFirstKey)
{
    const std::vector<int> word = Word(0);
    ASSERT_NE(word[2], word[0]);
    // Three keys, a wrong one, then the rest: no word.
    std::vector<int> keys(word.begin(), word.begin() + 3);
    keys.push_back(word[0] == 'Q' ? 'J' : 'Q');
    keys.insert(keys.end(), word.begin() + 3, word.end());
    Type(keys);
    EXPECT_EQ(CHEAT_AllOpen, 0);
    // The first key where the third belongs breaks the word, and it does not begin it anew.
    keys = { word[0], word[1], word[0] };
    keys.insert(keys.end(), word.begin() + 1, word.end());
    Type(keys);
    EXPECT_EQ(CHEAT_AllOpen, 0);
    // Frames without a key change nothing.
    Type({ word[0], word[1] });
    Type({ 0, 0 });
    Type(std::vector<int>(word.begin() + 2, word.end()));
    EXPECT_EQ(CHEAT_AllOpen, 1);
}

TEST_F(CheatTest, EachWordKeepsItsOwnProgress)
{
    // The second row made to store the first row's word: one typing completes both.
    CheatCode saved = CHEAT_Codes[1];
    memcpy(CHEAT_Codes[1].code, CHEAT_Codes[0].code, sizeof CHEAT_Codes[1].code);
    CHEAT_Codes[1].registryName = nullptr;
    Type(Word(0));
    EXPECT_EQ(CHEAT_AllOpen, 1);
    EXPECT_EQ(CHEAT_EditorButton, 1);
    CHEAT_Codes[1] = saved;
}

TEST_F(CheatTest, BannerLastsOneAndAHalfSecondsOfGameTime)
{
    auto update = [&](float seconds) {
        TIME_GameSeconds = seconds;
        Frame(0, 0, false, false);
        CHEAT_Update();
    };
    Type(Word(0));
    const float start = CHEAT_BannerTimer;
    update(0);
    EXPECT_EQ(CHEAT_BannerTimer, start); // game time stands still: so does the banner
    update(0.45f);
    EXPECT_NEAR(CHEAT_BannerTimer, start - 0.3f, 1e-5f);
    // At full strength: the dark screen and the text in the band across the middle.
    update(0.45f);
    ASSERT_FALSE(quads.empty());
    EXPECT_EQ(quads[0].Alpha(), (uint8_t)(0.7f * 255));
    EXPECT_NEAR(quads[0].Top(), 0.0f, 1e-3f);
    EXPECT_NEAR(quads[0].Bottom(), 1.0f, 1e-3f);
    std::vector<DrawnQuad> glyphs = Glyphs();
    EXPECT_GE(glyphs.size(), Word(0).size() + 2);
    for (const DrawnQuad& g : glyphs)
    {
        EXPECT_GT(g.Top(), 0.40f);
        EXPECT_LT(g.Bottom(), 0.60f);
    }
    update(0.45f);
    update(0.45f);
    EXPECT_EQ(CHEAT_BannerTimer, 0.0f);
    update(0.45f);
    EXPECT_TRUE(quads.empty());
    TIME_GameSeconds = 0.02f;
}

TEST_F(CheatTest, TheEditorSwitchLivesInTheRegistry)
{
    CHEAT_Load();
    EXPECT_EQ(CHEAT_EditorButton, 0); // no value: the switch stays as it is
    Type(Word(1));
    SYS_RegClose();
    std::string file = ReadFile(dir / "config" / "Tarnwick" / "Vortamble" / "Registry.txt");
    EXPECT_NE(file.find("C01"), std::string::npos) << file;
    ASSERT_TRUE(REG_Create(APP_REGISTRY_KEY));
    CHEAT_EditorButton = 0;
    CHEAT_AllOpen = 0;
    CHEAT_Load();
    EXPECT_EQ(CHEAT_EditorButton, 1);
    EXPECT_EQ(CHEAT_AllOpen, 0); // never stored
    int value = -1;
    EXPECT_TRUE(REG_ReadDWORD("C01", &value));
    EXPECT_EQ(value, 1);
}

} // namespace
