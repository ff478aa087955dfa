// Goals: the goal-text parser, the test of its terms against this frame's ball counts, and the
// level's per-frame goal check with the colour clusters and the magnet group.
#include "world/above.h"
#include "world/ball.h"
#include "world/ball_update.h"
#include "world/lvl.h"

static constexpr int GOAL_MAX_COUNT = 9999;

/*
=====================
LVL_ParseGoalText

A term is a run of capitals naming a ball type, its count and, with more than one term, an "L"
(less than) or "G" (greater than); "MAG" is a term of its own. An unknown word leaves the term
for the next word; anything else where a word should start ends the parse.
=====================
*/
void LVL_ParseGoalText(const char* text, GoalTerm* terms, int count)
{
    for (int i = 0; i < count; i++)
        terms[i] = { GOAL_NONE, -1, -1 };
    if (!text || !*text)
        return;
    const char* p = text;
    int term = 0;
    while (term < count)
    {
        const char* word = p;
        while (*p >= 'A' && *p <= 'Z')
            p++;
        int length = (int)(p - word);
        if (length == 0)
            return;
        if (length == 3 && word[0] == 'M' && word[1] == 'A' && word[2] == 'G')
            terms[term++].kind = GOAL_MAG;
        else
        {
            char name[BALL_NAME_SIZE] = {};
            int type = 0;
            if (length < BALL_NAME_SIZE)
            {
                for (int k = 0; k < length; k++)
                    name[k] = word[k];
                type = BALL_TypeByName(name);
            }
            if (type == 0)
                terms[term].ballType = -1;
            else
            {
                terms[term].ballType = type;
                if (!(*p >= '0' && *p <= '9'))
                    return;
                int value = 0;
                while (*p >= '0' && *p <= '9')
                {
                    value = value * 10 + (*p - '0');
                    if (value > GOAL_MAX_COUNT)
                        value = GOAL_MAX_COUNT;
                    p++;
                }
                terms[term].count = value;
                terms[term].kind = GOAL_COUNT;
                if (count > 1 && *p == 'L')
                {
                    terms[term].kind = GOAL_LESS;
                    p++;
                }
                else if (count > 1 && *p == 'G')
                {
                    terms[term].kind = GOAL_MORE;
                    p++;
                }
                term++;
            }
        }
        if (term >= count)
            return;
        while (*p == ' ')
            p++;
        if (!*p)
            return;
    }
}

/*
=====================
LVL_TestGoals

Counts are read only for the terms that count balls; a term of no kind holds.
=====================
*/
bool LVL_TestGoals(const GoalTerm* terms, int count)
{
    for (int i = 0; i < count; i++)
    {
        const GoalTerm& t = terms[i];
        if (t.kind == GOAL_MAG)
        {
            if (!BALL_MetalConnected)
                return false;
            continue;
        }
        if (t.kind < GOAL_COUNT || t.kind > GOAL_MORE)
            continue;
        int c = t.ballType >= 0 && t.ballType < BALL_TYPE_ROWS ? BALL_Types[t.ballType].count : 0;
        if ((t.kind == GOAL_COUNT && c != t.count) || (t.kind == GOAL_LESS && !(c < t.count)) ||
            (t.kind == GOAL_MORE && !(c > t.count)))
            return false;
    }
    return true;
}

/*
=====================
LVL_CheckGoals

Runs every frame of play: the clusters count even when the goals do not hold.
=====================
*/
bool LVL_CheckGoals()
{
    BALL_CheckCluster(BALL_TYPE_RED, &BALL_ClusterTimers[0]);
    BALL_CheckCluster(BALL_TYPE_GREEN, &BALL_ClusterTimers[1]);
    BALL_CheckCluster(BALL_TYPE_BLUE, &BALL_ClusterTimers[2]);
    BALL_CheckCluster(BALL_TYPE_YELLOW, &BALL_ClusterTimers[3]);
    if (LVL_UsesMag)
    {
        BALL_MetalConnected = 0;
        int metals = BALL_Types[BALL_TYPE_METAL].count, magnets = BALL_Types[BALL_TYPE_MAGNET].count;
        if (GameMode == 0 && metals >= 1 && magnets >= 1)
        {
            BALL_FloodMetal(0);
            BALL_MetalConnected = BALL_FillCount == metals + magnets;
        }
    }
    return LVL_TestGoals(LVL_GoalTerms, LVL_GOAL_TERMS);
}
