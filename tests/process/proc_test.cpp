// The scheduler: creation order and first turns, wait counts, kills and destruction, locals
// across waits, PROC_Self in the run and draw passes, destroying every process at once.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/mem.h"
#include "process/proc.h"
#include "process_test_util.h"

namespace {

int g_frame;                              // the pass being run, from 1
std::vector<std::pair<int, int>> g_turns; // (frame, tag) of every turn
std::vector<std::pair<int, int>> g_draws; // (frame, tag) of every draw handler call
int g_failures;                           // checks that failed inside a body

int Tag(Process* p)
{
    return p->params[0].i;
}

// Logs every turn, waiting params[1] frames between turns.
ProcTask RecorderBody()
{
    Process* self = PROC_Self;
    for (;;)
    {
        g_turns.push_back({ g_frame, Tag(self) });
        co_await PROC_Wait(self->params[1].i);
    }
}

// Makes a recorder tagged 10 x its own tag in its first turn, then logs and waits for ever.
ProcTask SpawnerBody()
{
    Process* self = PROC_Self;
    Process* child = PROC_Create(RecorderBody);
    child->params[0].i = Tag(self) * 10;
    child->params[1].i = 1;
    for (;;)
    {
        g_turns.push_back({ g_frame, Tag(self) });
        co_await PROC_Wait(1);
    }
}

// Kills itself in the frame held in params[1].
ProcTask KillerBody()
{
    Process* self = PROC_Self;
    while (g_frame < self->params[1].i)
    {
        g_turns.push_back({ g_frame, Tag(self) });
        co_await PROC_Wait(1);
    }
    g_turns.push_back({ g_frame, Tag(self) });
    co_await PROC_Kill();
    g_failures++; // never reached
}

void RecordDraw()
{
    g_draws.push_back({ g_frame, Tag(PROC_Self) });
}

class ProcTest : public ::testing::Test
{
  protected:
    ProcDrawFn savedHandler;

    void SetUp() override
    {
        PROC_InitLists();
        PROC_MaxStackUsed = 0;
        g_frame = 0;
        g_turns.clear();
        g_draws.clear();
        g_failures = 0;
        savedHandler = ProcessDrawHandler[PROC_DRAW_MESH];
        ProcessDrawHandler[PROC_DRAW_MESH] = RecordDraw;
    }
    void TearDown() override
    {
        PROC_DestroyAll();
        ProcessDrawHandler[PROC_DRAW_MESH] = savedHandler;
        EXPECT_EQ(g_failures, 0);
    }

    static Process* Make(ProcBodyFn body, int tag, int word1)
    {
        Process* p = PROC_Create(body);
        p->params[0].i = tag;
        p->params[1].i = word1;
        return p;
    }
    static void Frame()
    {
        g_frame++;
        PROC_RunAll();
        PROC_DrawAll();
    }
    static std::vector<int> FramesOf(const std::vector<std::pair<int, int>>& log, int tag)
    {
        std::vector<int> frames;
        for (auto& t : log)
            if (t.second == tag)
                frames.push_back(t.first);
        return frames;
    }
};

TEST_F(ProcTest, CreateAppendsInOrderAndRunsNothingYet)
{
    Process* a = Make(RecorderBody, 1, 1);
    Process* b = Make(RecorderBody, 2, 1);
    EXPECT_EQ(PROC_LastCreated, b);
    EXPECT_EQ(PROC_List.next, a);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->next, &PROC_List);
    EXPECT_EQ(PROC_List.prev, b);
    EXPECT_EQ(a->state, PROC_STATE_NEW);
    EXPECT_EQ(a->wait, 0);
    EXPECT_EQ(a->tint.red, 128);
    EXPECT_EQ(a->tint.alpha, 128);
    EXPECT_FLOAT_EQ(a->placement.up.y, 1.0f);
    EXPECT_FLOAT_EQ(a->placement.forward.z, 1.0f);
    EXPECT_FLOAT_EQ(a->placement.scale.x, 1.0f);
    EXPECT_EQ(a->stackCopy, nullptr);
    EXPECT_TRUE(g_turns.empty());

    Frame();
    EXPECT_EQ(a->state, PROC_STATE_RUNNING);
    ASSERT_EQ(g_turns.size(), 2u);
    EXPECT_EQ(g_turns[0], std::make_pair(1, 1));
    EXPECT_EQ(g_turns[1], std::make_pair(1, 2));
}

// A process made by a body starts in the same pass unless its creator was last in the list.
TEST_F(ProcTest, CreatedInThePassStartsThisFrameUnlessCreatorWasLast)
{
    struct Case
    {
        bool spawnerLast;
        int childFirstFrame;
    };
    for (Case c : { Case{ false, 1 }, Case{ true, 2 } })
    {
        SCOPED_TRACE(c.spawnerLast ? "spawner last" : "spawner first");
        PROC_DestroyAll();
        g_turns.clear();
        g_frame = 0;
        if (c.spawnerLast)
        {
            Make(RecorderBody, 5, 1);
            Make(SpawnerBody, 1, 0);
        }
        else
        {
            Make(SpawnerBody, 1, 0);
            Make(RecorderBody, 5, 1);
        }
        Frame();
        Frame();
        std::vector<int> child = FramesOf(g_turns, 10);
        ASSERT_FALSE(child.empty());
        EXPECT_EQ(child.front(), c.childFirstFrame);
    }
}

TEST_F(ProcTest, WaitCountsInPasses)
{
    struct Case
    {
        int wait;
        std::vector<int> turns;
    };
    const Case cases[] = {
        { 0, { 1, 2, 3, 4, 5, 6, 7 } },
        { 1, { 1, 2, 3, 4, 5, 6, 7 } },
        { -5, { 1, 2, 3, 4, 5, 6, 7 } },
        { 3, { 1, 4, 7 } },
    };
    int tag = 1;
    for (const Case& c : cases)
        Make(RecorderBody, tag++, c.wait);
    for (int i = 0; i < 7; i++)
        Frame();
    tag = 1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.wait);
        EXPECT_EQ(FramesOf(g_turns, tag++), c.turns);
    }
}

// Killed in frame 3: not drawn from frame 3 on, destroyed (record and frame freed) in frame 7.
TEST_F(ProcTest, KilledProcessIsNotDrawnAndIsFreedInTheFourthPass)
{
    const int k = 3;
    Process* p = Make(KillerBody, 7, k);
    p->drawHandler = PROC_DRAW_MESH;
    Make(RecorderBody, 8, 1); // a neighbour that goes on

    std::vector<int> live;
    for (int f = 1; f <= k + 5; f++)
    {
        g_frame = f;
        PROC_RunAll();
        live.push_back(MEM_LiveBlocks());
        PROC_DrawAll();
    }
    EXPECT_EQ(FramesOf(g_draws, 7), (std::vector<int>{ 1, 2 }));
    EXPECT_EQ(FramesOf(g_turns, 7), (std::vector<int>{ 1, 2, 3 }));
    // Frames k..k+3 keep the dying record and its frame; frame k+4 frees both.
    for (int f = k; f < k + 4; f++)
        EXPECT_EQ(live[f - 1], live[k - 1]) << "frame " << f;
    EXPECT_EQ(live[k + 3], live[k - 1] - 2);
    EXPECT_EQ(live[k + 4], live[k + 3]);
    EXPECT_EQ(PROC_List.next->params[0].i, 8);
    EXPECT_EQ(FramesOf(g_turns, 8).size(), (size_t)(k + 5));
}

TEST_F(ProcTest, KillOfAnotherProcessAndOfNothing)
{
    Process* a = Make(RecorderBody, 1, 1);
    Frame();
    EXPECT_EQ(PROC_Kill(a), a);
    EXPECT_EQ(a->state, PROC_STATE_DYING);
    EXPECT_EQ(a->wait, PROC_KILL_PASSES);
    EXPECT_EQ(PROC_Kill(nullptr), nullptr);
    EXPECT_EQ(PROC_Kill(&PROC_List), &PROC_List);
    EXPECT_EQ(PROC_List.state, 0);
    for (int i = 0; i < 3; i++)
        Frame();
    EXPECT_EQ(PROC_List.next, a);
    Frame();
    EXPECT_EQ(PROC_List.next, &PROC_List);
    EXPECT_EQ(FramesOf(g_turns, 1), (std::vector<int>{ 1 }));
}

// Each body keeps a local array, a pointer into it and a text, checked on every one of 100
// turns while three other bodies run between.
ProcTask LocalsBody()
{
    Process* self = PROC_Self;
    int seed = Tag(self);
    int values[32];
    for (int i = 0; i < 32; i++)
        values[i] = seed * 1000 + i;
    int* middle = &values[16];
    int* const firstAddress = middle;
    char text[24];
    snprintf(text, sizeof text, "body %d", seed);
    const std::string expected = text;

    for (int turn = 0; turn < 100; turn++)
    {
        co_await PROC_Wait(1);
        if (middle != firstAddress || *middle != seed * 1000 + 16 + turn || expected != text)
            g_failures++;
        if (PROC_Self != self)
            g_failures++;
        for (int i = 0; i < 32; i++)
            if (i != 16 && values[i] != seed * 1000 + i)
                g_failures++;
        (*middle)++;
        self->params[1].i = turn + 1;
    }
    co_await PROC_Kill();
}

TEST_F(ProcTest, LocalsAndPointersToThemSurviveWaits)
{
    Process* bodies[4];
    for (int i = 0; i < 4; i++)
        bodies[i] = Make(LocalsBody, i + 1, 0);
    for (int f = 0; f < 101; f++)
        Frame();
    for (Process* p : bodies)
        EXPECT_EQ(p->params[1].i, 100);
    EXPECT_GT(PROC_MaxStackUsed, (int)(32 * sizeof(int)));
}

// PROC_Self during turns (checked by the body), during draws, and after each pass.
ProcTask SelfCheckBody()
{
    Process* self = PROC_Self;
    for (;;)
    {
        if (self == nullptr || self == &PROC_List || self->body != SelfCheckBody)
            g_failures++;
        co_await PROC_Wait(1);
        if (PROC_Self != self)
            g_failures++;
    }
}

std::vector<Process*> g_drawnSelf;
void RecordDrawnSelf()
{
    g_drawnSelf.push_back(PROC_Self);
}

TEST_F(ProcTest, SelfInRunAndDrawPasses)
{
    Process* a = Make(SelfCheckBody, 1, 0);
    Process* b = Make(SelfCheckBody, 2, 0);
    Process* hidden = Make(SelfCheckBody, 3, 0);
    a->drawHandler = b->drawHandler = hidden->drawHandler = PROC_DRAW_MESH;
    hidden->flags = PROC_FLAG_HIDDEN;
    ProcessDrawHandler[PROC_DRAW_MESH] = RecordDrawnSelf;
    g_drawnSelf.clear();

    PROC_RunAll();
    EXPECT_EQ(PROC_Self, nullptr);
    PROC_DrawAll();
    EXPECT_EQ(PROC_Self, &PROC_List);
    EXPECT_EQ(g_drawnSelf, (std::vector<Process*>{ a, b }));
    PROC_RunAll();
    PROC_DrawAll();
    EXPECT_EQ(g_drawnSelf.size(), 4u);
}

TEST_F(ProcTest, FindNextWalksOneBody)
{
    Process* r1 = Make(RecorderBody, 1, 1);
    Make(SpawnerBody, 2, 0);
    Process* r2 = Make(RecorderBody, 3, 1);
    std::vector<Process*> found;
    Process* it = nullptr;
    while (PROC_FindNext(&PROC_List, &it, RecorderBody))
        found.push_back(it);
    EXPECT_EQ(found, (std::vector<Process*>{ r1, r2 }));
    EXPECT_EQ(it, nullptr);
    EXPECT_FALSE(PROC_FindNext(&PROC_List, &it, LocalsBody));
}

// A body that returns instead of killing itself ends the same way.
ProcTask ReturningBody()
{
    g_turns.push_back({ g_frame, 9 });
    co_return;
}

TEST_F(ProcTest, BodyThatRunsOffItsEndDiesLikeAKill)
{
    int before = MEM_LiveBlocks();
    Make(ReturningBody, 9, 0);
    Frame();
    EXPECT_EQ(PROC_List.next->state, PROC_STATE_DYING);
    for (int i = 0; i < 4; i++)
        Frame();
    EXPECT_EQ(PROC_List.next, &PROC_List);
    EXPECT_EQ(MEM_LiveBlocks(), before);
    EXPECT_EQ(FramesOf(g_turns, 9), (std::vector<int>{ 1 }));
}

// Frees what it holds when its frame is destroyed.
struct Holder
{
    void* block;
    Holder() : block(MEM_Alloc(64, "Holder")) {}
    ~Holder() { MEM_Free(block, "Holder"); }
};

ProcTask HoldingBody()
{
    Holder held;
    char big[512];
    memset(big, 1, sizeof big);
    for (;;)
    {
        co_await PROC_Wait(2);
        if (big[100] != 1)
            g_failures++;
    }
}

TEST_F(ProcTest, DestroyAllFreesSuspendedAndNewProcesses)
{
    int before = MEM_LiveBlocks();
    for (int i = 0; i < 5; i++)
        Make(HoldingBody, i, 0);
    Frame();
    Make(HoldingBody, 9, 0); // never started
    Process* dying = Make(RecorderBody, 10, 1);
    Frame();
    PROC_Kill(dying);
    EXPECT_GT(MEM_LiveBlocks(), before);
    EXPECT_GE(PROC_MaxStackUsed, 512);

    ProcessLogCapture log;
    PROC_DestroyAll();
    EXPECT_EQ(MEM_LiveBlocks(), before);
    EXPECT_EQ(PROC_List.next, &PROC_List);
    EXPECT_EQ(PROC_List.prev, &PROC_List);
    EXPECT_EQ(PROC_Self, &PROC_List);
    EXPECT_EQ(PROC_MaxStackUsed, 0);
    std::vector<std::string> lines = log.Lines("Maximum Stack Used : ");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_GE(std::stoi(lines[0]), 512);
}

// The title screen destroys every process in every frame: an empty list with nothing measured
// logs nothing, so the log's entry limit is not used up.
TEST_F(ProcTest, DestroyAllOnAnEmptyListLogsNothing)
{
    ProcessLogCapture log;
    for (int i = 0; i < 50; i++)
        PROC_DestroyAll();
    Make(RecorderBody, 1, 1);
    Frame();
    PROC_DestroyAll();
    PROC_DestroyAll();
    std::vector<std::string> lines = log.Lines("Maximum Stack Used : ");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_GT(std::stoi(lines[0]), 0);
}

} // namespace
