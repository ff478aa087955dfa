// Goal texts: the parser's terms, their tests against the ball counts, and the MAG group.
#include <string>

#include "frame_fixture.h"

namespace {

// Checks how a goal text becomes GoalTerm records and how those are judged against the balls. The
// parser table compares whole lists of terms through Parse, which copies each record into a small
// comparable Term. The count tests write into BALL_Types by hand and add no balls, while the MAG
// test places balls through the world fixture, because touching cannot be told from counts.
struct Term
{
    int kind, count, type;
};

// All n slots come back, so a slot the text leaves unfilled is compared as well.
std::vector<Term> Parse(const char* text, int n)
{
    std::vector<GoalTerm> terms((size_t)n);
    LVL_ParseGoalText(text, terms.data(), n);
    std::vector<Term> out;
    for (const GoalTerm& t : terms)
        out.push_back({ t.kind, t.count, t.ballType });
    return out;
}

// It stands in the namespace of Term so that argument-dependent lookup finds it when EXPECT_EQ
// compares two vectors.
bool operator==(const Term& a, const Term& b)
{
    return a.kind == b.kind && a.count == b.count && a.type == b.type;
}

void PrintTo(const Term& t, std::ostream* os)
{
    *os << "(" << t.kind << ", " << t.count << ", " << t.type << ")";
}

const Term NONE = { GOAL_NONE, -1, -1 };

} // namespace

TEST(GoalsParse, TermsFromTexts)
{
    // Expected triples are kind, count and ball type: a bare number gives kind 0, L kind 1, G kind
    // 2 and MAG kind 3, so BLUE2L is { 1, 2, 5 }. FOO without a number is passed over, but FOO2 or
    // a comma ends the terms. Counts stop at 9999, and a sixth goal finds no slot among five.
    struct
    {
        const char* text;
        int n;
        std::vector<Term> terms;
    } cases[] = {
        { "RED3 BLUE2L", 5, { { 0, 3, 3 }, { 1, 2, 5 }, NONE, NONE, NONE } },
        { "METAL2G  MAG", 5, { { 2, 2, 2 }, { 3, -1, -1 }, NONE, NONE, NONE } },
        { "MAG", 5, { { 3, -1, -1 }, NONE, NONE, NONE, NONE } },
        { "red3", 5, { NONE, NONE, NONE, NONE, NONE } },
        { "RED", 5, { { -1, -1, 3 }, NONE, NONE, NONE, NONE } },
        { "FOO RED2", 5, { { 0, 2, 3 }, NONE, NONE, NONE, NONE } },
        { "FOO2 RED2", 5, { NONE, NONE, NONE, NONE, NONE } },
        { "RED3L", 1, { { 0, 3, 3 } } },
        { "RED99999999", 5, { { 0, 9999, 3 }, NONE, NONE, NONE, NONE } },
        { "RED1,BLUE1", 5, { { 0, 1, 3 }, NONE, NONE, NONE, NONE } },
        { "RED1 BLUE1 GREEN1 YELLOW1 METAL1 HOLE1",
          5,
          { { 0, 1, 3 }, { 0, 1, 5 }, { 0, 1, 4 }, { 0, 1, 6 }, { 0, 1, 2 } } },
        { "", 5, { NONE, NONE, NONE, NONE, NONE } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parse(c.text, c.n), c.terms) << '"' << c.text << '"';
    EXPECT_EQ(Parse(nullptr, 2), (std::vector<Term>{ NONE, NONE }));
}

// RED3 BLUE2L holds with exactly 3 red and fewer than 2 blue balls; terms of no kind, and no
// terms at all, hold.
TEST(GoalsTest, CountsAgainstTerms)
{
    GoalTerm terms[LVL_GOAL_TERMS];
    LVL_ParseGoalText("RED3 BLUE2L", terms, LVL_GOAL_TERMS);
    struct
    {
        int red, blue;
        bool holds;
    } cases[] = { { 3, 0, true }, { 3, 1, true }, { 3, 2, false }, { 2, 0, false }, { 4, 1, false } };
    for (const auto& c : cases)
    {
        BALL_Types[BALL_TYPE_RED].count = c.red;
        BALL_Types[BALL_TYPE_BLUE].count = c.blue;
        EXPECT_EQ(LVL_TestGoals(terms, LVL_GOAL_TERMS), c.holds) << c.red << " " << c.blue;
    }
    LVL_ParseGoalText("METAL2G", terms, LVL_GOAL_TERMS);
    BALL_Types[BALL_TYPE_METAL].count = 3;
    EXPECT_TRUE(LVL_TestGoals(terms, LVL_GOAL_TERMS));
    BALL_Types[BALL_TYPE_METAL].count = 2;
    EXPECT_FALSE(LVL_TestGoals(terms, LVL_GOAL_TERMS));
    // RED without a number has no kind, so it holds although the last case left the red count at
    // 4.
    LVL_ParseGoalText("RED", terms, LVL_GOAL_TERMS);
    EXPECT_TRUE(LVL_TestGoals(terms, LVL_GOAL_TERMS));
    EXPECT_TRUE(LVL_TestGoals(terms, 0));
    // The counts are globals and this test has no fixture, so they go back to 0 for the tests that
    // follow.
    BALL_Types[BALL_TYPE_RED].count = BALL_Types[BALL_TYPE_BLUE].count = BALL_Types[BALL_TYPE_METAL].count =
        0;
}

// MAG holds when every Metal and Magnet ball touches as one group, and never without a Metal or
// without a Magnet ball.
TEST_F(WorldTest, MagNeedsOneGroupOfMetalAndMagnets)
{
    snprintf(LVL_Text, sizeof LVL_Text, "MAG");
    LVL_ParseGoalText(LVL_Text, LVL_GoalTerms, LVL_GOAL_TERMS);
    LVL_UsesMag = 1;
    struct
    {
        const char* name;
        // Centres 4.1 apart still count as touching; at x 20 the last Metal is 15.9 from the
        // Magnet.
        std::vector<std::pair<int, float>> balls; // type, x
        bool holds;
    } cases[] = {
        { "one chain",
          { { BALL_TYPE_METAL, 0.0f }, { BALL_TYPE_MAGNET, 4.1f }, { BALL_TYPE_METAL, 8.2f } },
          true },
        { "one apart",
          { { BALL_TYPE_METAL, 0.0f }, { BALL_TYPE_MAGNET, 4.1f }, { BALL_TYPE_METAL, 20.0f } },
          false },
        { "no magnet", { { BALL_TYPE_METAL, 0.0f }, { BALL_TYPE_METAL, 4.0f } }, false },
        { "no metal", { { BALL_TYPE_MAGNET, 0.0f }, { BALL_TYPE_MAGNET, 4.0f } }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Ball processes name their ball by index, so they end before the indices are used again.
        BALL_EndProcesses();
        BALL_Count = 0;
        for (const auto& [type, x] : c.balls)
            Add(type, x, 0.0f);
        BALL_UpdateAll();
        EXPECT_EQ(LVL_CheckGoals(), c.holds);
    }
}
