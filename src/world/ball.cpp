// The ball table: the static ball types, adding, copying, deleting and resetting balls, their
// model processes' indices, and the magnet links between balls.
#include "world/ball.h"

#include <cstring>
#include <strings.h>

#include "graphics/math.h"
#include "world/ball_update.h"
#include "world/pod.h"
#include "world/sha.h"

constexpr float BALL_TWO_PI = 6.2831853f;

// clang-format off
BallType BALL_Types[BALL_TYPE_ROWS] = {
    // wide name, name, cell u v w h, gravity, rotation style, spin, behaviour, glow r g b size, effect, model
    { u"Null",    "Null",    0,     0,     1,    1,    0,    0, 0,   BALL_BEHAVE_NONE,   0,   0,   0,   0, nullptr,      nullptr, {}, 0, 0 },
    { u"Shape",   "Shape",   0.5f,  0,     0.25f, 0.25f, 1,  4, 1,   BALL_BEHAVE_NONE,   0,   0,   0,   0, nullptr,      nullptr, {}, 0, 0 },
    { u"Metal",   "Metal",   0.5f,  0,     0.25f, 0.25f, 1,  6, 1,   BALL_BEHAVE_NONE,   0,   0,   0,   0, nullptr,      nullptr, {}, 0, 0 },
    { u"Red",     "Red",     0,     0.75f, 0.25f, 0.25f, 1,  6, 0.2f, BALL_BEHAVE_NONE,  0.5f, 0,   0,   1, "PFX_RED",    nullptr, {}, 0, 0 },
    { u"Green",   "Green",   0.25f, 0.75f, 0.25f, 0.25f, 1,  6, 0.2f, BALL_BEHAVE_NONE,  0,   0.5f, 0,   1, "PFX_GREEN",  nullptr, {}, 0, 0 },
    { u"Blue",    "Blue",    0.5f,  0.75f, 0.25f, 0.25f, 1,  6, 0.2f, BALL_BEHAVE_NONE,  0,   0.2f, 0.5f, 1, "PFX_BLUE",   nullptr, {}, 0, 0 },
    { u"Yellow",  "Yellow",  0.75f, 0.75f, 0.25f, 0.25f, 1,  6, 0.2f, BALL_BEHAVE_NONE,  0.5f, 0.5f, 0,   1, "PFX_YELLOW", nullptr, {}, 0, 0 },
    { u"Stop",    "Stop",    0.75f, 0.25f, 0.25f, 0.25f, 1,  4, 0.2f, BALL_BEHAVE_STOP,  0.8f, 0,   0,   0, nullptr,      nullptr, {}, 0, 0 },
    { u"Move",    "Move",    0.25f, 0.25f, 0.25f, 0.25f, 1,  4, 0.2f, BALL_BEHAVE_MOVE,  0,   0.8f, 0,   0, nullptr,      "BFM_MOVE", {}, 0, 0 },
    { u"Bomb",    "Bomb",    0,     0.25f, 0.25f, 0.25f, 1,  4, 0.2f, BALL_BEHAVE_BOMB,  1,   0,   0,   0, "PFX_BOMB",   "BFM_BOMB", {}, 0, 0 },
    { u"Magnet",  "Magnet",  0.75f, 0.5f,  0.25f, 0.25f, 1,  4, 0.2f, BALL_BEHAVE_MAGNET, 0,  0.2f, 0.5f, 0, nullptr,      "BFM_MAGNET", {}, 0, 0 },
    { u"Hole",    "Hole",    0,     0,     1,    1,    1,    3, 2,   BALL_BEHAVE_NONE,   0,   0,   0,   0, nullptr,      nullptr, {}, 0, 0 },
    { u"Crystal", "Crystal", 0,     0,     0.25f, 0.25f, 1,  0, 0,   BALL_BEHAVE_NONE,   0,   0,   0,   0, nullptr,      "BFM_GEM", {}, 0, 0 },
    { u"Ice",     "Ice",     0,     0.5f,  0.25f, 0.25f, 1,  6, 0,   BALL_BEHAVE_NONE,   0,   0.2f, 0.5f, 2, "PFX_STEAM",  nullptr, {}, 0, 0 },
    { u"Fire",    "Fire",    0.25f, 0.5f,  0.25f, 0.25f, 1,  6, 0,   BALL_BEHAVE_NONE,   0.5f, 0,   0,   2, "PFX_STEAM",  nullptr, {}, 0, 0 },
    { u"Bubble",  "Bubble",  0.5f,  0.5f,  0.25f, 0.25f, -0.5f, 2, 4, BALL_BEHAVE_NONE,  0,   0,   0,   0, nullptr,      nullptr, {}, 0, 0 },
    { u"Bounce",  "Bounce",  0,     0,     0.25f, 0.25f, 1,  0, 0,   BALL_BEHAVE_NONE,   0,   0,   0,   0, nullptr,      "BFM_DICE", {}, 0, 0 },
    { u"Hover",   "Hover",   0,     0,     0.25f, 0.25f, 0,  0, 0,   BALL_BEHAVE_NONE,   0,   0,   0,   0, nullptr,      "BFM_UFO", {}, 0, 0 },
    { u"Max",     "Max",     0,     0,     1,    1,    0,    0, 0,   BALL_BEHAVE_NONE,   0,   0,   0,   0, nullptr,      nullptr, {}, 0, 0 },
};
// clang-format on

Ball BALL_Balls[BALL_CAPACITY];
int BALL_Count;
float PairRetestTable[BALL_CAPACITY][BALL_CAPACITY];
int CollisionFlags;

/*
=====================
BALL_TypeByName

Only the rows that can be named: "Null" and the end marker give 0 like any unknown name.
=====================
*/
int BALL_TypeByName(const char* name)
{
    if (!name)
        return BALL_TYPE_NULL;
    for (int row = 1; row < BALL_TYPE_MAX; row++)
        if (strcasecmp(BALL_Types[row].name, name) == 0)
            return row;
    return BALL_TYPE_NULL;
}

int BALL_Index(const Ball* ball)
{
    return (int)(ball - BALL_Balls);
}

void BALL_ClearPairRetests()
{
    memset(PairRetestTable, 0, sizeof PairRetestTable);
}

void BALL_StartProcess(int index)
{
    Process* process = PROC_Create(BALL_Process);
    if (process)
        process->params[0].i = index;
}

/*
=====================
BALL_Add
=====================
*/
Ball* BALL_Add(int type, float x, float z, float radius, bool on)
{
    if (BALL_Count >= BALL_CAPACITY)
        return nullptr;
    if (type < 0 || type >= BALL_TYPE_ROWS)
        type = BALL_TYPE_NULL;
    int index = BALL_Count++;
    Ball* ball = &BALL_Balls[index];
    memset(ball, 0, sizeof *ball);
    ball->type = type;
    ball->position = VEC_Make(x, 0, z);
    ball->radius = radius;
    ball->baseRadius = radius;
    ball->shape = -1;
    ball->angle = MATH_RandFloat(0, BALL_TWO_PI);
    ball->glowPhase = MATH_RandFloat(0, BALL_TWO_PI);
    ball->isHole = type == BALL_TYPE_HOLE;
    ball->on = on;
    ball->lastHits = BALL_NEW_LAST_HITS;
    ball->spin = 0;
    BALL_ResetState(ball);
    BALL_ClearPairRetests();
    if (BALL_Types[type].model)
        BALL_StartProcess(index);
    return ball;
}

/*
=====================
BALL_ResetState

The state a ball starts a level with: at rest where it is, a lit fuse for a bomb that is on.
=====================
*/
void BALL_ResetState(Ball* ball)
{
    if (!ball)
        return;
    ball->velocity = VEC_Make(0, 0, 0);
    ball->previous = ball->position;
    ball->dying = 0;
    ball->stopped = ball->isHole;
    ball->fuse = 0;
    ball->followsPointer = 0;
    ball->magnetOn = 0;
    if (!ball->on || ball->type < 0 || ball->type >= BALL_TYPE_ROWS)
        return;
    switch (BALL_Types[ball->type].behaviour)
    {
    case BALL_BEHAVE_STOP:
        ball->stopped = 1;
        break;
    case BALL_BEHAVE_BOMB:
        ball->fuse = 1;
        break;
    case BALL_BEHAVE_MOVE:
        ball->followsPointer = 1;
        break;
    case BALL_BEHAVE_MAGNET:
        ball->magnetOn = 1;
        break;
    default:
        break;
    }
}

void BALL_Copy(Ball* destination, const Ball* source)
{
    if (destination && source && destination != source)
        memcpy(destination, source, sizeof *destination);
}

/*
=====================
BALL_Delete

Holders of ball indices (model processes, shape members, pods) are renumbered; links, which are
pointers, are rebuilt.
=====================
*/
void BALL_Delete(int index)
{
    if (index < 0 || index >= BALL_Count)
        return;
    BALL_ClearPairRetests();

    Process* process = nullptr;
    while (PROC_FindNext(&PROC_List, &process, BALL_Process))
    {
        int& held = process->params[0].i;
        if (held == index)
            held = -1;
        else if (held > index)
            held--;
    }

    for (int s = 0; s < SHA_Count; s++)
    {
        ShapeBody& shape = SHA_Shapes[s];
        for (int m = 0; m < shape.memberCount && m < SHA_MAX_MEMBERS; m++)
            if (shape.members[m] > index)
                shape.members[m]--;
    }
    POD_BallDeleted(index);
    BALL_DropFromTypeLists(index);

    for (int i = index; i + 1 < BALL_Count; i++)
        BALL_Copy(&BALL_Balls[i], &BALL_Balls[i + 1]);
    BALL_Count--;
    BALL_Relink();
}

void BALL_EndProcesses()
{
    Process* process = nullptr;
    while (PROC_FindNext(&PROC_List, &process, BALL_Process))
        process->params[0].i = -1;
}

void BALL_ClearLinks()
{
    for (int i = 0; i < BALL_Count; i++)
    {
        BALL_Balls[i].group = nullptr;
        BALL_Balls[i].linkCount = 0;
    }
}

static bool BALL_HasLink(const Ball* holder, const Ball* other)
{
    for (int i = 0; i < holder->linkCount && i < BALL_MAX_LINKS; i++)
        if (holder->links[i] == other)
            return true;
    return false;
}

/*
=====================
BALL_Link

The link sits in the ball with fewer links (the second on a tie); the group is the first magnet
found, so a linked cluster carries its magnet along.
=====================
*/
bool BALL_Link(Ball* p, Ball* q)
{
    if (!p || !q || p == q)
        return false;
    if (BALL_HasLink(p, q) || BALL_HasLink(q, p))
        return true;
    Ball* group = p->group;
    if (!group)
        group = q->group;
    if (!group && q->type == BALL_TYPE_MAGNET)
        group = q;
    if (!group && p->type == BALL_TYPE_MAGNET)
        group = p;
    Ball* holder = p->linkCount < q->linkCount ? p : q;
    Ball* other = holder == p ? q : p;
    if (holder->linkCount >= BALL_MAX_LINKS)
        return false;
    holder->links[holder->linkCount++] = other;
    p->group = group;
    q->group = group;
    return true;
}

/*
=====================
BALL_Relink

Links are rebuilt from contact: every Metal and Magnet ball tests its neighbours at a slightly
enlarged distance, several passes so that a group's magnet spreads along chains.
=====================
*/
void BALL_Relink()
{
    BALL_ClearLinks();
    for (int pass = 0; pass < BALL_RELINK_PASSES; pass++)
        for (int i = 0; i < BALL_Count; i++)
        {
            int type = BALL_Balls[i].type;
            if (type == BALL_TYPE_METAL || type == BALL_TYPE_MAGNET)
                BALL_Collide(&BALL_Balls[i], 1.1f, false);
        }
}

/*
=====================
BALL_SolveLinks

Each link is a rigid joint at touching distance, corrected half by each ball.
=====================
*/
void BALL_SolveLinks()
{
    for (int i = 0; i < BALL_Count; i++)
    {
        Ball* p = &BALL_Balls[i];
        for (int l = 0; l < p->linkCount && l < BALL_MAX_LINKS; l++)
        {
            Ball* q = p->links[l];
            if (!q)
                continue;
            Vector d = VEC_Make(p->position.x - q->position.x, 0, p->position.z - q->position.z);
            float dist = VEC_Length(&d);
            Vector n = dist > 0 ? VEC_Scale(d, 1.0f / dist) : d;
            float e = dist - (p->radius + q->radius);
            p->position = VEC_Sub(p->position, VEC_Scale(n, 0.5f * e));
            q->position = VEC_Add(q->position, VEC_Scale(n, 0.5f * e));
        }
    }
}
