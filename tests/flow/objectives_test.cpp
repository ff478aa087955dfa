// The objectives text: the English sentences from the containers' goals and the level's goal
// terms (sentence order, joins, ranges paired in slot order, odd terms), and the level's
// description in other languages.
#include <gtest/gtest.h>

#include "play_fixture.h"
#include "world/ball.h"
#include "world/con.h"

namespace {

// Builds goal terms by hand, has the objectives text made from them and compares whole sentences,
// spaces included. Containers give one "Place the ..." sentence; the level's own terms give
// counts, ranges and "Clear all" sentences after it. The second test switches the language, where
// the text is the current level's description instead of sentences made from goals.
GoalTerm T(int kind, int count, int type)
{
    return { kind, count, type };
}

const int RED = BALL_TYPE_RED, GREEN = BALL_TYPE_GREEN, BLUE = BALL_TYPE_BLUE, YELLOW = BALL_TYPE_YELLOW,
          METAL = BALL_TYPE_METAL;

struct Case
{
    // Containers come first in a row, but HUD_BuildObjectivesFrom takes the level's terms first.
    std::vector<GoalTerm> containers, terms;
    const char16_t* text;
};

TEST_F(PlayTest, ObjectivesInEnglish)
{
    // Kind 0 asks for an exact count, 1 for less than it, 2 for more than it, and 3 is the magnet
    // goal; -1, 7 and a term without a type add nothing. More than 1 with less than 5 Green reads
    // "between 2 and 4". Two ranges of one colour pair in slot order: Red above 0 and 2 meets
    // below 6 and 9, giving 1 to 5 and 3 to 8. Less than 1 turns into "Clear all".
    const Case cases[] = {
        { {}, {}, u"This level has no objectives." },
        { { T(0, 1, RED) }, {}, u"Place the Red sphere in the container. " },
        { { T(0, 3, RED) }, {}, u"Place the Red spheres in the container. " },
        { { T(0, 1, RED), T(-1, -1, -1), T(0, 1, RED) }, {}, u"Place the Red spheres in the containers. " },
        { { T(0, 1, RED), T(0, 2, GREEN), T(0, 1, RED), T(0, 1, BLUE) },
          {},
          u"Place the Red, Green and Blue spheres into their containers. " },
        { {}, { T(0, 0, RED), T(0, 0, BLUE), T(0, 0, RED) }, u"Clear all Red and Blue spheres. " },
        { {},
          { T(1, 5, GREEN), T(0, 1, YELLOW), T(2, 1, GREEN) },
          u" There must be between 2 and 4 Green spheres. There must be exactly 1 Yellow sphere." },
        { {},
          { T(2, 0, RED), T(2, 2, RED), T(1, 6, RED), T(1, 9, RED) },
          u" There must be between 1 and 5 Red spheres. There must be between 3 and 8 Red spheres." },
        { {},
          { T(0, 3, YELLOW), T(1, 1, METAL), T(1, 4, METAL), T(2, 0, BLUE), T(2, 1, BLUE) },
          u" There must be exactly 3 Yellow spheres. Clear all Metal spheres. There must be less than 4 "
          u"Metal spheres. There must be at least 1 Blue sphere. There must be more than 1 Blue sphere." },
        { {},
          { T(2, 3, GREEN), T(3, -1, -1), T(7, 2, RED), T(0, 2, -1), T(-1, -1, -1) },
          u" There must be more than 3 Green spheres. All magnets and metal spheres must be magnetised and "
          u"linked together." },
        { { T(0, 2, BLUE) },
          { T(0, 0, RED), T(0, 2, GREEN) },
          u"Place the Blue spheres in the container. Clear all Red spheres.  There must be exactly 2 Green "
          u"spheres." },
    };
    for (const Case& c : cases)
    {
        char16_t out[HUD_OBJECTIVES_SIZE];
        HUD_BuildObjectivesFrom(c.terms.data(), (int)c.terms.size(), c.containers.data(),
                                (int)c.containers.size(), out, HUD_OBJECTIVES_SIZE);
        EXPECT_EQ(U8(out), U8(c.text));
    }

    // A short buffer is cut, never overrun.
    char16_t small[8];
    GoalTerm red = T(0, 1, RED);
    // Eight units leave room for seven characters and the closing zero. The null containers are
    // fine with a count of 0.
    HUD_BuildObjectivesFrom(nullptr, 0, &red, 1, small, 8);
    EXPECT_EQ(U8(small), "Place t");
}

TEST_F(PlayTest, ObjectivesInOtherLanguagesAreTheDescription)
{
    // With no containers the English text at the end has nothing to list, so it cannot be mistaken
    // for a description.
    CON_ContainerCount = 0;
    TXT_LanguageId = 1;
    HUD_BuildObjectives();
    EXPECT_EQ(U8(HUD_Objectives), "Roll it home.");
    // The second entry was set up with an empty description, which the fixture stores as null.
    LSET_CurrentLevelIndex = 1;
    HUD_BuildObjectives();
    EXPECT_EQ(U8(HUD_Objectives), "T_LDNA") << "the id of the missing description";
    TXT_LanguageId = 0;
    HUD_BuildObjectives();
    EXPECT_EQ(U8(HUD_Objectives), "This level has no objectives.");
}

} // namespace
