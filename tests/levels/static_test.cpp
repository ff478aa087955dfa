// Checks of every listed level without playing it, one test per rule: each test reads every level
// of the list and names each level that breaks its rule.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <strings.h>
#include <vector>

#include "content/content_check.h"
#include "core/lmo.h"
#include "flow/fe.h"
#include "level_list.h"
#include "platform/sys.h"
#include "world/ball.h"
#include "world/con.h"
#include "world/dor.h"
#include "world/lvl_fixture.h"
#include "world/pod.h"
#include "world/sha.h"

namespace {

namespace fs = std::filesystem;

// Reads the level list once for each test and walks it, checking levels in one of two ways: the
// text of the level file split into words, or the world tables after the game's own reader has
// loaded the level. The text checks catch what a loaded level no longer shows, such as an unknown
// type name. Checks of textures, tip pages and packed levels need the content archive opened
// first. Failures inside the loops are expectations that carry the level's reference, so one bad
// level does not hide the next.
constexpr size_t NAME_MAX_CHARS = 24, DESCRIPTION_MAX_CHARS = 160, REFERENCE_MAX_CHARS = 27;
constexpr int LIST_SIZE = 120; // the level select shows at most this many

// The blank-separated words of each line of a level file, quotes taken off.
std::vector<std::vector<std::string>> Lines(const std::string& text)
{
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
    {
        std::istringstream words(line);
        std::vector<std::string> out;
        std::string w;
        while (words >> w)
        {
            // Words are split at blanks before the quotes come off, so only a quoted single word
            // loses them; a quoted text with blanks keeps a quote on its first and last word. The
            // size test keeps a lone quote mark from counting as a pair.
            if (w.size() >= 2 && w.front() == '"' && w.back() == '"')
                w = w.substr(1, w.size() - 2);
            out.push_back(w);
        }
        // Empty lines are dropped, which lets callers read the tag in word 0 without a check.
        if (!out.empty())
            lines.push_back(out);
    }
    return lines;
}

// The text of an id in the English language file, "" when it has none.
std::string LanguageText(const std::string& id)
{
    std::istringstream in(ReadWhole(fs::path(VORTAMBLE_SOURCE_DIR) / "content/TXT/TXT_LANGUAGE.txt"));
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(id + "\t", 0) == 0)
        {
            // From the first quote to the last, so quotes inside the text are kept.
            size_t open = line.find('"'), close = line.rfind('"');
            if (open != std::string::npos && close > open)
                return line.substr(open + 1, close - open - 1);
        }
    return std::string();
}

// A list text: an id's text, or the text itself when it is no id.
std::string Shown(const std::string& text)
{
    // An id missing from the language file gives an empty text rather than the id, which is how
    // the name and description test notices it.
    return text.rfind("T_", 0) == 0 ? LanguageText(text) : text;
}

struct LevelChecks : LevelTest
{
    // The fixture is built anew for each test, so each one reads the list again and none sees
    // another's changes.
    std::vector<ListedLevel> levels = ReadLevelList(LevelListFile());

    // The pod types' counts are filled at start-up: without them every pod name reads as the first.
    void SetUp() override
    {
        LevelTest::SetUp();
        POD_CountTypes();
    }

    void LoadLevel(const ListedLevel& level) { LVL_Load(Wide(LevelFile(level.reference)).c_str()); }
    static std::u16string Wide(const fs::path& path)
    {
        char16_t wide[4096];
        SYS_Utf8ToUtf16(path.string().c_str(), wide, 4096);
        return wide;
    }
};

TEST_F(LevelChecks, TheListHasLevels)
{
    // A list file that cannot be opened reads as an empty list, and the loops of the other tests
    // would then pass without checking anything.
    EXPECT_FALSE(levels.empty());
    EXPECT_LE((int)levels.size(), LIST_SIZE);
    for (const ListedLevel& level : levels)
        EXPECT_TRUE(fs::exists(LevelFile(level.reference))) << level.reference << ": no level file";
}

TEST_F(LevelChecks, TheReaderReportsNoIllegalTag)
{
    for (const ListedLevel& level : levels)
    {
        // The log grows from level to level, so only the part added by this load is searched;
        // otherwise one level's error would be blamed on all those after it.
        size_t before = Log().size();
        LoadLevel(level);
        std::string added = Log().substr(before);
        EXPECT_EQ(added.find("Illegal Tag"), std::string::npos) << level.reference << "\n" << added;
        EXPECT_EQ(added.find("FATAL"), std::string::npos) << level.reference << "\n" << added;
        EXPECT_EQ(added.find("not found"), std::string::npos) << level.reference << "\n" << added;
    }
}

TEST_F(LevelChecks, TypeNamesAreKnown)
{
    for (const ListedLevel& level : levels)
        for (const auto& w : Lines(ReadWhole(LevelFile(level.reference))))
        {
            const std::string& tag = w[0];
            // Tags without a type, and lines too short to hold one, count as known.
            bool known = true;
            // Doors and pods have a usable type 0, and their lookup also returns 0 for an unknown
            // name, so a 0 is settled by comparing with the name of type 0. For spheres and shapes
            // a 0 always counts as unknown.
            if (tag == "BAL" && w.size() > 3)
                known = BALL_TypeByName(w[3].c_str()) != 0;
            else if (tag == "SHA" && w.size() > 3)
                known = SHA_TypeByName(w[3].c_str()) != 0;
            else if (tag == "DOR" && w.size() > 1)
                known = DOR_TypeByName(w[1].c_str()) != 0 || strcasecmp(w[1].c_str(), DoorType[0]) == 0;
            else if (tag == "POD" && w.size() > 1)
                known = POD_TypeByName(w[1].c_str()) != 0 || strcasecmp(w[1].c_str(), POD_Types[0].name) == 0;
            // The words in the message are read only when the check fails, and that needs a line
            // whose length was tested above, so w[3] and w[1] exist here.
            EXPECT_TRUE(known) << level.reference << ": " << tag << " "
                               << (tag == "BAL" || tag == "SHA" ? w[3] : w[1]);
        }
}

TEST_F(LevelChecks, EnvironmentsAndDetailTexturesExist)
{
    // Must succeed before the lookups below, which ask the archive and not the content folder.
    ASSERT_TRUE(CONTENT_OpenArchive());
    for (const ListedLevel& level : levels)
    {
        // A level without an ENV line is checked as environment 1.
        int environment = 1;
        for (const auto& w : Lines(ReadWhole(LevelFile(level.reference))))
            if (w[0] == "ENV" && w.size() > 1)
                environment = atoi(w[1].c_str());
            else if (w[0] == "DTL" && w.size() > 1)
            {
                EXPECT_TRUE(LMO_HasCID(w[1].c_str())) << level.reference << ": detail texture " << w[1];
            }
        char ground[32];
        // The number is padded to two digits: environment 3 asks for TEX_E03_GROUND.
        snprintf(ground, sizeof ground, "TEX_E%02d_GROUND", environment);
        EXPECT_TRUE(LMO_HasCID(ground)) << level.reference << ": environment " << environment;
    }
}

TEST_F(LevelChecks, BestIsZeroAndTheLimitAtLeastTen)
{
    for (const ListedLevel& level : levels)
    {
        // Both start at failing values, so a level that lacks a BEST or TIME line is reported too.
        // If a tag is repeated, its last line counts.
        bool best = false;
        float limit = 0;
        for (const auto& w : Lines(ReadWhole(LevelFile(level.reference))))
            if (w[0] == "TIME" && w.size() > 1)
                limit = strtof(w[1].c_str(), nullptr);
            else if (w[0] == "BEST" && w.size() > 1)
                best = strtof(w[1].c_str(), nullptr) == 0.0f;
        EXPECT_TRUE(best) << level.reference << ": no \"BEST 0\"";
        EXPECT_GE(limit, 10.0f) << level.reference;
    }
}

// Spheres of a type the level starts with or its pods can launch (a pod without end: plenty).
int Supply(int type)
{
    int n = 0;
    // A negative type stands for any sphere; holes are never counted.
    for (int i = 0; i < BALL_Count; i++)
        n += !BALL_Balls[i].isHole && (type < 0 || BALL_Balls[i].type == type);
    for (int p = 0; p < POD_Count; p++)
    {
        const PodType& kind = POD_Types[POD_Pods[p].type];
        bool launches = type < 0;
        // The type's list ends at BALL_TYPE_MAX or at its full length, whichever comes first.
        for (int k = 0; k < POD_MAX_TYPE_BALLS && kind.balls[k] != BALL_TYPE_MAX; k++)
            launches |= kind.balls[k] == type;
        // The pod's whole amount counts for every type it can launch, so the result is an upper
        // bound: a pod of 10 that launches two types adds 10 to the supply of each.
        if (launches)
            n += POD_Pods[p].amount == 0 ? 1000 : POD_Pods[p].amount;
    }
    return n;
}

TEST_F(LevelChecks, EnoughSpheresForEveryGoal)
{
    for (const ListedLevel& level : levels)
    {
        LoadLevel(level);
        std::map<int, int> need; // by sphere type, summed over the containers' goals
        bool anyGoal = false;
        for (int c = 0; c < CON_ContainerCount; c++)
        {
            const GoalTerm& g = CON_Containers[c].goal;
            // A goal of more than 3 needs 4 spheres, hence the extra one for GOAL_MORE. Goals of
            // other kinds set no number but still count as a goal below.
            if (g.kind == GOAL_COUNT || g.kind == GOAL_MORE)
                need[g.ballType] += g.count + (g.kind == GOAL_MORE);
            anyGoal |= g.kind != GOAL_NONE;
        }
        for (const GoalTerm& g : LVL_GoalTerms)
        {
            // The level's own terms raise the need instead of adding to it: with 5 already needed
            // by the containers, a term of 3 leaves 5 and a term of 8 makes it 8.
            if (g.kind == GOAL_COUNT || g.kind == GOAL_MORE)
                need[g.ballType] = std::max(need[g.ballType], g.count + (g.kind == GOAL_MORE));
            anyGoal |= g.kind != GOAL_NONE;
        }
        EXPECT_TRUE(anyGoal) << level.reference << ": no goal";
        // Each type is compared by itself. A type that appears in no counted goal has no entry and
        // is not checked.
        for (const auto& [type, count] : need)
            EXPECT_GE(Supply(type), count) << level.reference << ": sphere type " << type;
    }
}

TEST_F(LevelChecks, EverythingStartsInsideTheArenaWithoutOverlaps)
{
    auto inside = [](float x, float z, float radius) {
        // Measured on the ground plane, height ignored. The whole circle must fit, so the centre
        // may lie at most LVL_ARENA_RADIUS minus the object's own radius from the middle; touching
        // the edge is allowed.
        return sqrtf(x * x + z * z) + radius <= LVL_ARENA_RADIUS;
    };
    for (const ListedLevel& level : levels)
    {
        LoadLevel(level);
        for (int i = 0; i < BALL_Count; i++)
        {
            Ball& b = BALL_Balls[i];
            EXPECT_TRUE(inside(b.position.x, b.position.z, b.radius)) << level.reference << ": sphere " << i;
            // A shape's members sit against each other and its bars by design; a free sphere
            // that overlaps a shape is still found from the free sphere's side.
            if (b.isHole || b.shape >= 0)
                continue;
            // Taken out of the way, the sphere must fit its own place again.
            Vector place = b.position, previous = b.previous;
            // Left where it is, the sphere would collide with itself. Ten arena radii along both
            // axes puts it far from everything else.
            b.position = b.previous = Vector{ 10.0f * LVL_ARENA_RADIUS, 0.0f, 10.0f * LVL_ARENA_RADIUS };
            EXPECT_TRUE(BALL_CanPlace(&place, b.radius, false))
                << level.reference << ": sphere " << i << " overlaps";
            // Put back even when the check failed, since that is an expectation and not an
            // assertion. The spheres that follow are tested against this one and need it in its
            // place.
            b.position = place;
            b.previous = previous;
        }
        for (int c = 0; c < CON_ContainerCount; c++)
            EXPECT_TRUE(inside(CON_Containers[c].x, CON_Containers[c].z, CON_Containers[c].radius))
                << level.reference << ": container " << c;
        // A door is checked at both ends, each with the door's radius.
        for (int d = 0; d < DOR_Count; d++)
            EXPECT_TRUE(inside(DOR_Doors[d].endA.x, DOR_Doors[d].endA.z, DOR_Doors[d].radius) &&
                        inside(DOR_Doors[d].endB.x, DOR_Doors[d].endB.z, DOR_Doors[d].radius))
                << level.reference << ": door " << d;
        for (int p = 0; p < POD_Count; p++)
            EXPECT_TRUE(inside(POD_Pods[p].x, POD_Pods[p].z, POD_Pods[p].radius))
                << level.reference << ": pod " << p;
    }
}

TEST_F(LevelChecks, NamesAndDescriptionsArePresentAndDifferent)
{
    std::set<std::string> names, descriptions;
    for (const ListedLevel& level : levels)
    {
        // The rules apply to the text a player sees, so two different ids with the same text count
        // as a repeat.
        std::string name = Shown(level.name), description = Shown(level.description);
        EXPECT_FALSE(name.empty()) << level.reference << ": no name for " << level.name;
        EXPECT_FALSE(description.empty()) << level.reference << ": no description for " << level.description;
        // size() counts bytes, so a character stored in more than one byte uses up more of the
        // limit.
        EXPECT_LE(name.size(), NAME_MAX_CHARS) << level.reference << ": " << name;
        EXPECT_LE(description.size(), DESCRIPTION_MAX_CHARS) << level.reference;
        EXPECT_TRUE(names.insert(name).second) << level.reference << ": name used before: " << name;
        EXPECT_TRUE(descriptions.insert(description).second)
            << level.reference << ": description used before";
    }
}

TEST_F(LevelChecks, ReferencesAreShortAndDifferent)
{
    std::set<std::string> seen;
    for (const ListedLevel& level : levels)
    {
        EXPECT_LE(level.reference.size(), REFERENCE_MAX_CHARS) << level.reference;
        // insert reports false in second when the value was already there, so the later entry of a
        // pair is the one named.
        EXPECT_TRUE(seen.insert(level.reference).second) << level.reference << " is listed twice";
    }
}

// A tip page opens only where the reference says "TIP" with its number (or "TUT03", "SN08"),
// each tip once, and its page is in the archive.
TEST_F(LevelChecks, TipsOpenWhereTheReferencesSay)
{
    ASSERT_TRUE(CONTENT_OpenArchive());
    std::set<int> tips;
    for (const ListedLevel& level : levels)
    {
        // The expected tip is worked out here from the reference alone and then compared with the
        // game's answer; -1 means no tip.
        int written = -1;
        // In L000TIP01 the tag is found at 4 and 4 + 5 = 9 is the full length, so the two
        // characters from position 7 give tip 1. With fewer than two characters after TIP there is
        // no number and no tip is expected.
        size_t at = level.reference.find("TIP");
        if (level.reference.find("SN08") != std::string::npos)
            written = 99;
        else if (level.reference.find("TUT03") != std::string::npos)
            written = 98;
        else if (at != std::string::npos && at + 5 <= level.reference.size())
            written = atoi(level.reference.substr(at + 3, 2).c_str());
        // Widens character by character, which is enough for references in plain ASCII.
        std::u16string wide(level.reference.begin(), level.reference.end());
        int tip = FE_TipForReference(wide.c_str());
        EXPECT_EQ(tip, written) << level.reference;
        if (tip != -1)
        {
            // Reached only for levels that open a tip, so the many levels with -1 do not count as
            // repeats.
            EXPECT_TRUE(tips.insert(tip).second) << level.reference << ": tip " << tip << " shown before";
            char page[16];
            snprintf(page, sizeof page, "PAG_TIP%02d", tip);
            EXPECT_TRUE(LMO_HasCID(page)) << level.reference << ": no " << page;
        }
    }
}

TEST_F(LevelChecks, EveryListedLevelIsInTheArchive)
{
    // The first test looks for the level files in the content folder; this one asks for the packed
    // entries, whose ids carry no file extension.
    ASSERT_TRUE(CONTENT_OpenArchive());
    for (const ListedLevel& level : levels)
        EXPECT_TRUE(LMO_HasCID(("LEV_" + level.reference).c_str())) << level.reference;
}

} // namespace
