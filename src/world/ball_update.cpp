// The balls' per-frame pass (type lists, clicks, drawing, dying, fuses, pointer following and
// velocity), the flood fills over touching balls and the colour clusters that burst.
#include <algorithm>
#include <cmath>

#include "world/ball_update.h"

#include "audio/snd.h"
#include "core/mouse.h"
#include "core/time.h"
#include "graphics/math.h"
#include "graphics/quad.h"
#include "process/pfx.h"
#include "ui/gui.h"
#include "world/above.h"
#include "world/lvl.h"

// Runs each ball through one frame: listing it under its type, handling clicks, drawing it, and
// advancing its death, fuse, pursuit of the pointer and velocity. Velocity is derived from the
// distance between previous and current position, so motion and collisions have to be applied
// before this pass. The type lists built here are the input of the flood fills, which share one
// mark, one list and one count, so each fill replaces the result of the last. The cluster check
// compares a fill with its type's list and hands its timer through the type to BALL_Draw, which
// raises the flag that makes this pass play the ticking.
static constexpr float RADIUS_EASE_SECONDS = 0.15f;
static constexpr float MELT_SECONDS = 0.4f;
static constexpr float FOLLOW_GAIN = 4.0f;
static constexpr float FOLLOW_EASE = 2.0f;
static constexpr float FOLLOW_MAX_SPEED = 40.0f;
static constexpr float MAX_SPEED = 150.0f;
// With less game time than this no velocity is derived and the ball keeps the one it has, which
// also avoids dividing by zero when game time stands still.
static constexpr float MIN_VELOCITY_SECONDS = 0.0001f;
static constexpr float CLICK_MIN_TIME_SCALE = 0.1f;
static constexpr float FLOOD_REACH = 1.1f; // of the sum of radii
static constexpr float CLUSTER_SECONDS = 1.0f;
static constexpr float CLUSTER_TICK_SECONDS = 0.15f;

float BALL_ClusterTimers[BALL_CLUSTER_COLOURS];
uint8_t BALL_MetalConnected;
int BALL_FillMark;
int BALL_FillList[BALL_CAPACITY];
int BALL_FillCount;
uint8_t BALL_ClusterTick;
float BALL_ClusterTickTimer;

static int PlaySample(const char* id, float volume)
{
    return SND_Play(SND_FindSample(id), false, -1.0f, volume, 0.0f);
}

static void StartEffect(const char* id, const Vector& position)
{
    PFX_StartIndex(PFX_Find(id ? id : ""), position, LVL_CurrentGravity, Vector{ 0.0f, 1.0f, 0.0f });
}

static void RequestLoop(int element, uint8_t active)
{
    SND_RequestChannel(LVL_LoopChannels[element], active, -1.0f);
}

// Removes one ball from the lists and shifts higher indices down to match the renumbered array: 2,
// 5, 7 without 5 becomes 2, 6. The list is compacted in place, which works because the write
// position never passes the read position.
void BALL_DropFromTypeLists(int index)
{
    for (BallType& t : BALL_Types)
    {
        int kept = 0;
        for (int k = 0; k < t.count && k < BALL_CAPACITY; k++)
        {
            int held = t.balls[k];
            if (held == index)
                continue;
            t.balls[kept++] = held > index ? held - 1 : held;
        }
        t.count = kept;
    }
}

/*
=====================
Click

A press on a ball: in the editor view it selects the ball or its shape; otherwise it switches a
ball with a behaviour (a lit bomb ignores it, silently).
=====================
*/
static void Click(Ball* b, int index, const BallType& type)
{
    if (GUI_MouseOverWidget || AppState != 2 || !MOUSE_LeftPressed)
        return;
    if (ED_Active && HUD_PauseFade == 0.0f)
    {
        if (!PointerInRadius(&b->position, b->radius))
            return;
        if (b->shape != -1)
            ED_SelectShape(b->shape);
        else
            ED_SelectSphere(index);
        return;
    }
    // Clicks do nothing while time is almost stopped, even on a ball that has a behaviour.
    if (type.behaviour == BALL_BEHAVE_NONE || !(TIME_Scale > CLICK_MIN_TIME_SCALE) ||
        !PointerInRadius(&b->position, b->radius))
        return;
    switch (type.behaviour)
    {
    case BALL_BEHAVE_STOP:
        b->stopped = !b->stopped;
        b->on = b->stopped;
        break;
    case BALL_BEHAVE_BOMB:
        if (b->fuse != 0.0f)
            return;
        // Exactly 1 marks a fuse just lit; the update pass tests for that value to start the
        // bomb's sound.
        b->fuse = 1.0f;
        break;
    case BALL_BEHAVE_MOVE:
        b->followsPointer = !b->followsPointer;
        b->on = b->followsPointer;
        break;
    case BALL_BEHAVE_MAGNET:
        b->magnetOn = !b->magnetOn;
        b->on = b->magnetOn;
        break;
    default:
        return;
    }
    PlaySample("SND_ACTIVATE", 1.0f);
    float frequency = MATH_RandFloat(30000.0f, 10000.0f);
    SND_SetFrequency(frequency, 0);
}

static bool BlinkHidden(const Ball* b, int index)
{
    // The test against -1 keeps a ball without a shape from matching a selection that holds no
    // shape either.
    return ED_BlinkHidden &&
           (index == ED_Selection.sphere || (b->shape != -1 && b->shape == ED_Selection.shape));
}

/*
=====================
BALL_UpdateAll

A ball to be removed is deleted at once and the pass goes on with the ball that took its place;
an explosion that deletes balls before this one moves the pass back with them.
=====================
*/
void BALL_UpdateAll()
{
    for (int t = 0; t < BALL_TYPE_MAX; t++)
        BALL_Types[t].count = 0;
    QUAD_SetColour(0.5f, 0.5f, 0.5f, 1.0f);
    QUAD_SetNormal(Vector{ 0.0f, 1.0f, 0.0f });
    // The loops are requested off first; a ball that needs one requests it again later in the
    // pass, so a loop ends once its last ball is gone.
    RequestLoop(LVL_LOOP_MOVEDRONE, 0);
    RequestLoop(LVL_LOOP_BLACKHOLE, 0);
    RequestLoop(LVL_LOOP_MAGNETISED, 0);
    BALL_ClusterTick = 0;

    float g = TIME_GameSeconds;
    for (int i = 0; i < BALL_Count; i++)
    {
        Ball* b = &BALL_Balls[i];
        // The type is used as an index just below, so a value outside the table is replaced first.
        if (b->type < 0 || b->type >= BALL_TYPE_ROWS)
            b->type = BALL_TYPE_NULL;
        BallType& type = BALL_Types[b->type];
        if (type.count < BALL_CAPACITY)
            type.balls[type.count++] = i;

        // The radius closes a share of its gap to the base radius each frame: with g at 0.015 that
        // is a tenth.
        b->radius += (b->baseRadius - b->radius) * g / RADIUS_EASE_SECONDS;
        Click(b, i, type);
        // A stopped ball is put back where it was held, undoing pushes by other objects. Its
        // derived velocity then comes out as zero.
        if (!ED_Active && b->stopped)
            b->position = b->previous;
        // Both heights are cleared, so the velocity derived from their difference stays on the
        // floor.
        b->position.y = 0.0f;
        b->previous.y = 0.0f;

        bool remove = false;
        if (!BlinkHidden(b, i))
            remove = BALL_Draw(b, &type, 0);

        if (!ED_Active)
        {
            // Zero means alive; otherwise the value is the share of the radius that is left. A
            // Crystal goes at once and a Bubble is forced below zero to meet the same removal
            // test, while Ice and Fire lose 0.05 for a g of 0.02, and at 0.5 have half their base
            // radius.
            if (b->dying != 0.0f)
            {
                if (b->type == BALL_TYPE_CRYSTAL)
                {
                    StartEffect("PFX_SHATTER", b->position);
                    remove = true;
                }
                else if (b->type == BALL_TYPE_BUBBLE)
                    b->dying = -1.0f;
                else if (b->type == BALL_TYPE_ICE || b->type == BALL_TYPE_FIRE)
                    b->dying -= g / MELT_SECONDS;
                if (b->dying <= 0.0f)
                    remove = true;
                else
                    b->radius = b->baseRadius * b->dying;
            }
            if (b->fuse != 0.0f)
            {
                if (b->fuse == 1.0f)
                    PlaySample("SND_BOMB", 1.0f);
                // The fuse burns in frame time, not game time, so slow motion does not lengthen
                // it.
                b->fuse -= TIME_FrameSeconds;
                if (b->fuse <= 0.0f)
                {
                    b->fuse = 0.0f;
                    int self = i;
                    BALL_Explode(b->position.x, b->position.z, BALL_EXPLOSION_RADIUS, &self, &i);
                    // The explosion can delete balls and move i, so the pointer is taken anew
                    // before the code below uses the ball and deletes it by index.
                    b = &BALL_Balls[i];
                    remove = true;
                }
            }
            if (b->followsPointer)
            {
                // The wanted velocity is four times the offset to the pointer, and the ball closes
                // a share of 2g of the difference per frame. At 5 units away it aims for a speed
                // of 20; the cap of 40 matters from a distance of 10.
                Vector target = { FOLLOW_GAIN * (PointerFloorPoint[0] - b->position.x), 0.0f,
                                  FOLLOW_GAIN * (PointerFloorPoint[1] - b->position.z) };
                b->velocity = VEC_Add(b->velocity, VEC_Scale(VEC_Sub(target, b->velocity), FOLLOW_EASE * g));
                ClampLength(&b->velocity, FOLLOW_MAX_SPEED);
                RequestLoop(LVL_LOOP_MOVEDRONE, 1);
            }
            else if (g > MIN_VELOCITY_SECONDS)
            {
                // Taking the velocity from the distance really covered turns collision pushes into
                // motion for the next step.
                b->velocity = VEC_Scale(VEC_Sub(b->position, b->previous), 1.0f / g);
                ClampLength(&b->velocity, MAX_SPEED);
            }
        }
        if (remove)
        {
            BALL_Delete(i);
            i--;
        }
    }

    if (BALL_ClusterTick)
    {
        // The timer runs only while a cluster is flashing, giving one tick about every 0.15
        // seconds however many balls flash.
        BALL_ClusterTickTimer -= TIME_FrameSeconds;
        if (BALL_ClusterTickTimer < 0.0f)
        {
            BALL_ClusterTickTimer = CLUSTER_TICK_SECONDS;
            float frequency = MATH_RandFloat(60000.0f, 35000.0f);
            SND_SetNextFrequency(frequency);
            PlaySample("SND_CONCOMPLETE", 1.0f);
            SND_SetVolume(0.7f, 0);
        }
    }
}

// Marks and lists every ball of the list that touches, directly or through others, the first one
// listed; the fill list is its own work queue.
static void Flood(const int* list, int count, int first)
{
    // A new mark for each fill saves clearing the old ones. Before the number would overflow, the
    // marks of all slots are reset, including those not in use, since a later ball could otherwise
    // carry a matching old mark.
    if (BALL_FillMark == 0x7fffffff)
    {
        BALL_FillMark = 0;
        for (int i = 0; i < BALL_CAPACITY; i++)
            BALL_Balls[i].fillMark = 0;
    }
    BALL_FillMark++;
    BALL_FillCount = 0;
    if (first < 0 || first >= count || list[first] < 0 || list[first] >= BALL_Count)
        return;
    // A ball is marked when it is listed, not when its neighbours are examined, so it enters the
    // list once at most.
    BALL_Balls[list[first]].fillMark = BALL_FillMark;
    BALL_FillList[BALL_FillCount++] = list[first];
    for (int q = 0; q < BALL_FillCount; q++)
    {
        const Ball& p = BALL_Balls[BALL_FillList[q]];
        for (int k = 0; k < count; k++)
        {
            int index = list[k];
            if (index < 0 || index >= BALL_Count)
                continue;
            Ball& other = BALL_Balls[index];
            if (other.fillMark == BALL_FillMark)
                continue;
            Vector d = VEC_Sub(other.position, p.position);
            // The slack bridges small gaps: two balls of radius 1 connect at any distance below
            // 2.2.
            if (VEC_Length(&d) < FLOOD_REACH * (p.radius + other.radius) && BALL_FillCount < BALL_CAPACITY)
            {
                other.fillMark = BALL_FillMark;
                BALL_FillList[BALL_FillCount++] = index;
            }
        }
    }
}

void BALL_FloodColour(int row, int k)
{
    if (row < 0 || row >= BALL_TYPE_ROWS)
    {
        BALL_FillCount = 0;
        return;
    }
    const BallType& t = BALL_Types[row];
    // k is a position in the type's list, not a ball index.
    Flood(t.balls, std::min(t.count, (int)BALL_CAPACITY), k);
}

void BALL_FloodMetal(int k)
{
    // Metal balls come first and Magnets after them, so with three Metal balls k = 3 starts from
    // the first Magnet.
    int list[BALL_CAPACITY];
    int count = 0;
    for (int row : { (int)BALL_TYPE_METAL, (int)BALL_TYPE_MAGNET })
    {
        const BallType& t = BALL_Types[row];
        for (int j = 0; j < t.count && count < BALL_CAPACITY; j++)
            list[count++] = t.balls[j];
    }
    Flood(list, count, k);
}

/*
=====================
BALL_CheckCluster

All balls of the colour (at least two) touching as one group in puzzle play count up real time;
past a second they burst together. They are deleted from the highest index down, so that each
deletion leaves the indices still to be deleted as they were.
=====================
*/
void BALL_CheckCluster(int row, float* timer)
{
    BallType& t = BALL_Types[row];
    bool together = false;
    if (!ED_Active && GameMode == 0 && t.count >= 2)
    {
        BALL_FloodColour(row, 0);
        // A fill from the first ball reaches the whole colour only if it forms one group; five
        // reached out of six resets the timer.
        together = BALL_FillCount == t.count;
    }
    if (!together)
    {
        *timer = 0.0f;
        t.clusterTimer = 0.0f;
        return;
    }
    // The type gets the time before this frame is added, and BALL_Draw takes its flashing and pace
    // from it.
    t.clusterTimer = *timer;
    *timer += TIME_FrameSeconds;
    if (!(*timer > CLUSTER_SECONDS))
        return;

    int doomed[BALL_CAPACITY];
    int count = std::min(t.count, (int)BALL_CAPACITY);
    // The work is done on a copy, so sorting does not reorder the type's own list. Effects start
    // before the first deletion, while the indices still name the right balls.
    std::copy(t.balls, t.balls + count, doomed);
    for (int k = 0; k < count; k++)
        if (doomed[k] >= 0 && doomed[k] < BALL_Count)
            StartEffect(t.effect, BALL_Balls[doomed[k]].position);
    std::sort(doomed, doomed + count, [](int x, int y) { return x > y; });
    for (int k = 0; k < count; k++)
        BALL_Delete(doomed[k]);
    PlaySample("SND_SCORE01", 1.0f);
    float frequency = MATH_RandFloat(20000.0f, 10000.0f);
    SND_SetFrequency(frequency, 0);
}
