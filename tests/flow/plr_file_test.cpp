// Player profiles: the profile file written and read back, plain files, refused files, long and
// short lists, loading the players' folder, the current player, the default name, removal, and a
// save that fails.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/reg.h"
#include "flow/plr.h"
#include "flow_fixture.h"

namespace {

namespace fs = std::filesystem;

// Runs each profile test against an empty Players folder in the test's own directory and a
// registry opened anew. The PLR functions work on global state (PLR_Folder, PLR_Players,
// PLR_Count, PLR_Current), so the fixture points the folder at that directory and clears the count
// and the pointers around each test. Filled makes a record, PLR_Save turns it into a file named
// after the player, PLR_Read or PLR_LoadAll brings it back, and ExpectSame compares the two.
class ProfileTest : public UiTest
{
  protected:
    fs::path players;

    // The base set-up comes first because dir is needed for the players' folder. PLR_Folder is set
    // here since several tests save without ever calling PLR_LoadAll.
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(REG_Create(APP_REGISTRY_KEY));
        PLR_Count = 0;
        PLR_Current = nullptr;
        PLR_Pending = nullptr;
        players = dir / "Players";
        fs::create_directories(players);
        CopyWide(PLR_Folder, W16(players.string()));
    }

    void TearDown() override
    {
        SYS_RegClose();
        PLR_Count = 0;
        PLR_Current = nullptr;
        UiTest::TearDown();
    }

    std::u16string Path(const std::string& name) const { return W16((players / name).string()); }

    // A record with something in every field.
    static PLR_Player Filled(const std::u16string& name)
    {
        PLR_Player p{};
        p.version = 1;
        CopyWide(p.name, name);
        p.PLV = 7;
        p.CLV = 3;
        for (int i = 0; i < PLR_LEVEL_SLOTS; i++)
        {
            // Every slot gets its own mix of values, so a list read back shifted by one slot shows
            // up: slot 7 holds 1 star, time 707 and score 243.
            p.stars[i] = i % 6;
            p.times[i] = i * 101;
            p.scores[i] = 250 - i;
            snprintf(p.levelNames[i], PLR_LEVEL_NAME_SIZE, "Level %d", i);
        }
        // Bytes with the top bit set, one of them the byte that the scramble makes 0.
        strcpy(p.levelNames[1], "Caf\xE9 \xCD\xCD");
        strcpy(p.levelNames[2], "");
        // Fills the slot to its longest possible name. The last byte is left alone and is still 0
        // from the zeroed record, so the text stays terminated.
        memset(p.levelNames[3], 'x', PLR_LEVEL_NAME_SIZE - 1);
        p.gameSpeed = 0.55f;
        p.effectVolume = 0.3f;
        p.musicVolume = 0.725f;
        p.tipsOff = 1;
        p.mute = 1;
        return p;
    }

    // Compares field by field, not as raw memory: the emptied name in slot 2 still has "evel 2"
    // behind its terminator, and only the text in front of it counts.
    void ExpectSame(const PLR_Player& a, const PLR_Player& b)
    {
        EXPECT_EQ(a.version, b.version);
        EXPECT_EQ(U8(a.name), U8(b.name));
        EXPECT_EQ(a.PLV, b.PLV);
        EXPECT_EQ(a.CLV, b.CLV);
        for (int i = 0; i < PLR_LEVEL_SLOTS; i++)
        {
            EXPECT_STREQ(a.levelNames[i], b.levelNames[i]) << i;
            EXPECT_EQ(a.stars[i], b.stars[i]) << i;
            EXPECT_EQ(a.times[i], b.times[i]) << i;
            EXPECT_EQ(a.scores[i], b.scores[i]) << i;
        }
        // The floats must match exactly, so the file has to hold enough digits to give 0.55f, 0.3f
        // and 0.725f back unchanged.
        EXPECT_EQ(a.gameSpeed, b.gameSpeed);
        EXPECT_EQ(a.effectVolume, b.effectVolume);
        EXPECT_EQ(a.musicVolume, b.musicVolume);
        EXPECT_EQ(a.tipsOff, b.tipsOff);
        EXPECT_EQ(a.mute, b.mute);
    }
};

TEST_F(ProfileTest, SavedProfileIsScrambledAndReadsBackTheSame)
{
    PLR_Player saved = Filled(u"Zoë Ünal");
    PLR_Save(&saved);
    std::string bytes = ReadFile(players / "Zoë Ünal.Plr");
    // Also guarantees that the 40 bytes taken below exist.
    ASSERT_GT(bytes.size(), 100u);
    EXPECT_EQ(bytes.find("VER"), std::string::npos);
    // The bytes are taken as unsigned because a plain char may be signed, and a byte with its top
    // bit set would then be negative and fail the comparison.
    for (unsigned char c : bytes.substr(0, 40))
        EXPECT_GE(c, 0x80) << "a scrambled text has every top bit set";
    PLR_Player read{};
    ASSERT_TRUE(PLR_Read(Path("Zoë Ünal.Plr").c_str(), &read));
    ExpectSame(read, saved);
    // A null argument saves the current player, and nothing without one.
    fs::remove(players / "Zoë Ünal.Plr");
    // SetUp left PLR_Current null, and the earlier file has just been removed, so any file found
    // now would come from this call.
    PLR_Save(nullptr);
    EXPECT_TRUE(fs::is_empty(players));
}

TEST_F(ProfileTest, PlainFilesAndPartialFiles)
{
    const struct
    {
        // A name may be given as character codes after an empty string: 66 111 98 reads as "Bob".
        // A list starts with its count, so STARS 3 5 4 3 fills the first three slots with 5, 4 and
        // 3. VOLS gives the music volume before the effect volume.
        const char* text;
        bool accepted;
        const char* check; // fields after reading into a record with CLV 9 and stars[0] 9
    } cases[] = {
        { " VER 1 PUB 1 NAM \"\"66 111 98 \" HTIPS t VOLS 0.25 0.5 MUTE f STARS 3 5 4 3 PLV 2", true,
          "Bob tips 1 music 0.25 effect 0.5 stars 5,4,3 PLV 2 CLV 9" },
        // An unknown key ends the reading; what came before stands.
        { "VER 1 NAM \"Ann\" PLV 3 BOGUS 1 CLV 5", true,
          "Ann tips 0 music 0 effect 0 stars 9,0,0 PLV 3 CLV 9" },
        // A list that runs short ends at its first item that is not a string; reading goes on.
        { "VER 1 NAM \"Ann\" LNAMES 5 \"a\" \"b\" PLV 6", true,
          "Ann tips 0 music 0 effect 0 stars 9,0,0 PLV 6 CLV 9" },
        // A count far beyond the text ends with the text.
        { "VER 1 NAM \"Ann\" STARS 2000000000 1 2", true,
          "Ann tips 0 music 0 effect 0 stars 1,2,0 PLV 0 CLV 9" },
        { "NAM \"Ann\" PLV 3", false, "" },             // no version
        { "VER 1 NAM \"\"46 46 47 120 \"", false, "" }, // "../x"
        { "VER 1 NAM \"..\"", false, "" },              //
        { "VER 1 NAM \"a:b\"", false, "" },             // a character no file name holds
        { "", false, "" },                              //
    };
    for (const auto& c : cases)
    {
        WriteFile(players / "t.Plr", c.text);
        PLR_Player p{};
        // The two preset values show which fields a file leaves alone. With BOGUS in the text, the
        // CLV 5 behind it is never reached and the 9 remains.
        p.CLV = 9;
        p.stars[0] = 9;
        bool accepted = PLR_Read(Path("t.Plr").c_str(), &p);
        EXPECT_EQ(accepted, c.accepted) << c.text;
        // After a refusal only the result counts; what the record then holds is not checked.
        if (!accepted)
            continue;
        char fields[256];
        snprintf(fields, sizeof fields, "%s tips %d music %g effect %g stars %d,%d,%d PLV %d CLV %d",
                 U8(p.name).c_str(), p.tipsOff, p.musicVolume, p.effectVolume, p.stars[0], p.stars[1],
                 p.stars[2], p.PLV, p.CLV);
        EXPECT_EQ(std::string(fields), c.check) << c.text;
    }
    PLR_Player p{};
    EXPECT_FALSE(PLR_Read(Path("missing.Plr").c_str(), &p));
}

TEST_F(ProfileTest, ListsLongerThanTheTableKeepTheFirst250)
{
    // The stated count is true, so the reader has to consume all 300 items although only 250 fit.
    std::string text = " VER 1 NAM \"Ann\" LNAMES 300";
    for (int i = 0; i < 300; i++)
        text += " \"n" + std::to_string(i) + "\"";
    text += " SCORES 300";
    for (int i = 0; i < 300; i++)
        text += " " + std::to_string(i);
    text += " CLV 4";
    WriteFile(players / "t.Plr", text);
    PLR_Player p{};
    ASSERT_TRUE(PLR_Read(Path("t.Plr").c_str(), &p));
    EXPECT_STREQ(p.levelNames[0], "n0");
    EXPECT_STREQ(p.levelNames[249], "n249");
    // This is the last slot. Any other value would mean that one of the 50 surplus items had been
    // written over it.
    EXPECT_EQ(p.scores[249], 249);
    EXPECT_EQ(p.CLV, 4); // the dropped items were read past
}

TEST_F(ProfileTest, LoadAllKeepsSixPlayersAndSetsAsideRefusedFiles)
{
    // Saved out of alphabetical order, so the order expected below can only come from sorting. The
    // records are local, so nothing enters PLR_Players until the load.
    for (const char* name : { "Gil", "Ann", "Fay", "Cy", "Eve", "Bo", "Hal" })
    {
        PLR_Player p = Filled(W16(name));
        PLR_Save(&p);
    }
    WriteFile(players / "Dee.plr", "NAM \"Dee\"");                  // no version
    WriteFile(players / (std::string(28, 'k') + ".Plr"), " VER 1"); // 32 characters
    WriteFile(players / "notes.txt", " VER 1");
    PLR_LoadAll("Players");
    ASSERT_EQ(PLR_Count, 6);
    std::string names;
    for (int i = 0; i < PLR_Count; i++)
        names += U8(PLR_Players[i].name) + " ";
    EXPECT_EQ(names, "Ann Bo Cy Eve Fay Gil "); // by lower-cased file name; the seventh is left
    // No "CurrentPlayer": the first is current and named in the registry.
    EXPECT_EQ(PLR_Current, &PLR_Players[0]);
    // One unit longer than the size passed to the read and zeroed, so a name that fills the whole
    // size is still terminated.
    char16_t current[PLR_REG_NAME_SIZE + 1] = {};
    ASSERT_TRUE(REG_ReadWString("CurrentPlayer", current, PLR_REG_NAME_SIZE));
    EXPECT_EQ(U8(current), "Ann");
    EXPECT_NE(LogText().find("Player file refused : Dee.plr"), std::string::npos);
    // The refused file keeps its contents under a name that no longer ends in .plr. It took none
    // of the six places either: Gil is still loaded, though Dee sorts before him.
    EXPECT_TRUE(fs::exists(players / "Dee.plr.bad"));
    EXPECT_FALSE(fs::exists(players / "Dee.plr"));

    // Written in lower case on purpose: the stored name must find "Eve" whatever its case.
    REG_WriteWString("CurrentPlayer", u"eve");
    PLR_Count = 0;
    PLR_LoadAll("Players");
    EXPECT_EQ(U8(PLR_Current->name), "Eve");
    // Fay is the fifth of Ann, Bo, Cy, Eve, Fay, Gil, hence index 4.
    EXPECT_EQ(PLR_Find(u"FAY"), &PLR_Players[4]);
    EXPECT_EQ(PLR_Find(nullptr), PLR_Current);
    EXPECT_EQ(PLR_Find(u"Dee"), nullptr);
}

TEST_F(ProfileTest, DefaultNameRule)
{
    const struct
    {
        const char* logOn;
        const char16_t* expected;
    } cases[] = {
        { "alice", u"alice" },
        { "Ann Lee", u"Ann" },
        { "Zoë", u"Zoë" },
        { "bob/x", u"" },
        { "a*b c", u"" },
        { "", u"" },
        { "abcdefghijklmnopqrstuvwxyzAB", u"abcdefghijklmnopqrstuvwxyzA" }, // 28: cut to 27
        { "abcdefghijklmnopqrstuvwxyzABC", u"abcdefghijklmnopqrstuvwxyzA" },
        { "abcdefghijklmnopqrstuvwxyzABCD", u"" }, // 30: longer than the log-on name may be
    };
    for (const auto& c : cases)
    {
        // The junk proves that a refused log-on name writes an empty string and does not just
        // leave the buffer as it was.
        char16_t name[PLR_NAME_SIZE] = u"junk";
        // The name ends at the first space, so "Ann Lee" gives "Ann", but a character that no file
        // name holds refuses the whole name: "a*b c" does not become "a".
        PLR_DefaultNameFrom(c.logOn, name);
        EXPECT_EQ(U8(name), U8(c.expected)) << c.logOn;
    }
}

TEST_F(ProfileTest, NewFindRemoveAndActivate)
{
    PLR_Player* a = PLR_New();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->version, 1);
    EXPECT_EQ(a->effectVolume, 0.8f);
    EXPECT_EQ(a->musicVolume, 0.6f);
    EXPECT_EQ(a->gameSpeed, 1.0f);
    CopyWide(a->name, u"Ann");
    // With the player made above these fill all six places, so the next PLR_New has to return
    // null.
    for (const char16_t* name : { u"Bo", u"Cy", u"Di", u"Ed", u"ANN" })
        CopyWide(PLR_New()->name, name);
    EXPECT_EQ(PLR_New(), nullptr);
    // "ANN" in slot 5 clashes with "Ann" in slot 0 because case is ignored. A record does not
    // clash with itself, so "Bo" is free.
    EXPECT_TRUE(PLR_NameTaken(&PLR_Players[5]));
    EXPECT_FALSE(PLR_NameTaken(&PLR_Players[1]));
    PLR_Save(&PLR_Players[1]);
    ASSERT_TRUE(fs::exists(players / "Bo.Plr"));
    PLR_Current = &PLR_Players[1];
    // Removal closes the gap: "Cy" moves from slot 2 to slot 1, so pointers to later players then
    // refer to somebody else. As the current player is the one removed, PLR_Current becomes null.
    PLR_Remove(&PLR_Players[1], true);
    EXPECT_FALSE(fs::exists(players / "Bo.Plr"));
    EXPECT_EQ(PLR_Count, 5);
    EXPECT_EQ(U8(PLR_Players[1].name), "Cy");
    EXPECT_EQ(PLR_Current, nullptr);

    // A player's mute adds to the configured one and never undoes it.
    CFG_NoSound = 0;
    for (int config : { 0, 1 })
    {
        // Has to be set before PLR_LoadAll, which remembers it as the configured value.
        CFG_Mute = (uint8_t)config;
        PLR_Count = 0;
        PLR_LoadAll("Players"); // takes the configured mute
        PLR_Player* quiet = PLR_New();
        PLR_Player* loud = PLR_New();
        CopyWide(quiet->name, u"Quiet");
        CopyWide(loud->name, u"Loud");
        quiet->mute = 1;
        // The quiet player goes first, so the loud one shows whether that mute sticks.
        // Unconfigured, CFG_Mute goes 1 and then 0; configured, it stays 1 for both.
        for (PLR_Player* p : { quiet, loud })
        {
            PLR_Current = p;
            PLR_Activate();
            EXPECT_EQ(CFG_Mute, (p->mute || config) ? 1 : 0) << config;
        }
    }
    CFG_Mute = 0;
    char16_t current[PLR_REG_NAME_SIZE + 1] = {};
    ASSERT_TRUE(REG_ReadWString("CurrentPlayer", current, PLR_REG_NAME_SIZE));
    EXPECT_EQ(U8(current), "Loud");
}

TEST_F(ProfileTest, AFailedSaveKeepsTheOldFile)
{
    PLR_Player p = Filled(u"Ann");
    PLR_Save(&p);
    const std::string before = ReadFile(players / "Ann.Plr");
    // The old file must be larger than the 512-byte limit, or the second save would fit and
    // succeed.
    ASSERT_GT(before.size(), 1000u);
    // Writes beyond 512 bytes fail, as on a full disk.
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    // Only the soft limit is lowered. Keeping the hard limit lets an unprivileged process raise
    // the soft one again afterwards.
    struct rlimit small = { 512, old.rlim_max };
    // By default this signal ends the process. Ignored, it lets the write return an error, which
    // is the case under test.
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    // Changes the contents, so a file that had been rewritten would differ from the old bytes.
    p.PLV = 99;
    PLR_Save(&p);
    // Put back before any check, since the limit applies to every file this process writes.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(ReadFile(players / "Ann.Plr"), before);
}

} // namespace
