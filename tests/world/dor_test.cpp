// Doors and force fields: cycles, clicks, the leaves' collision, the field's push, the sounds
// and loop channels, and the degenerate door whose posts coincide.
#include <cmath>

#include "con_fixture.h"

namespace {

// Door tests that fill the door table with DOR_Add, set the frame time and input globals by hand,
// then step the doors with DOR_Draw or push a ball through DOR_Collide. DOR_Draw is what advances
// timers, leaves, clicks, sounds and quads, so a change to a door's on byte shows in its amount
// after later draws. The checks read the shared table, the collision flags and what the fixture's
// fakes recorded. Setting DOR_Count to 0 empties the table, so that the next door added is door 0
// again.
const Vector A = { 0.0f, 0.0f, 0.0f };
const Vector B = { 10.0f, 0.0f, 0.0f };

struct DoorTest : WorldKindsTest
{
    // Runs frames of the given game seconds and returns the on byte after each.
    static std::vector<int> Frames(int count, float seconds)
    {
        // The value stays set after the call, so later draws in the same test run at this frame
        // time too.
        TIME_GameSeconds = seconds;
        std::vector<int> on;
        for (int i = 0; i < count; i++)
        {
            DOR_Draw();
            on.push_back(DOR_Doors[0].on);
        }
        return on;
    }
    // Position and previous are equal, so the ball has no motion of its own and any displacement
    // comes from the door.
    static Ball At(float x, float z, float radius = 0.5f)
    {
        Ball b{};
        b.radius = radius;
        b.position = b.previous = Vector{ x, 0.0f, z };
        return b;
    }
    // The loop element's entry is used directly as an index, so the element must already have a
    // channel.
    bool ChannelOn(int element) const { return SND_Channels[LVL_LoopChannels[element]].active != 0; }
};

TEST_F(DoorTest, CyclesRunOnTheirTimersInPlayOnly)
{
    // Frames of a quarter second: a state lasts until its timer passes its time.
    DOR_Add(DOR_NORMAL, A, B, 1.0f, 2.0f, 3.0f, true);
    // The timer reads exactly 2.0 after the eighth frame, which has not passed 2.0, so the door
    // goes off in the ninth (index 8). The off state then lasts through index 20, where the timer
    // reads 3.0, and index 21 passes it.
    std::vector<int> on = Frames(23, 0.25f);
    std::vector<int> expected(23, 0);
    for (int i = 0; i < 8; i++)
        expected[i] = 1;             // 2 s on
    expected[21] = expected[22] = 1; // off for 13 frames (3.25 s), then on again
    EXPECT_EQ(on, expected);

    // On time 0: on for a single frame in each cycle.
    DOR_Count = 0;
    // Starting off, the timer passes 3.0 in the thirteenth frame (index 12). The next frame's 0.25
    // already passes an on time of 0.
    DOR_Add(DOR_NORMAL, A, B, 1.0f, 0.0f, 3.0f, false);
    on = Frames(14, 0.25f);
    expected.assign(14, 0);
    expected[12] = 1;
    EXPECT_EQ(on, expected);

    // Paused: nothing moves.
    const Door before = DOR_Doors[0];
    Frames(10, 0.0f);
    EXPECT_EQ(DOR_Doors[0].on, before.on);
    EXPECT_EQ(DOR_Doors[0].timer, before.timer);
    EXPECT_EQ(DOR_Doors[0].amount, before.amount);

    // The editor view and the level select show the starting state.
    for (int state : { 2, 6 })
    {
        ED_Active = state == 2;
        AppState = state;
        // The amount and timer are set away from their starting values, so the checks below can
        // tell a reset from a door that was merely left alone.
        DOR_Doors[0].on = 1;
        DOR_Doors[0].amount = 0.3f;
        DOR_Doors[0].timer = 1.0f;
        Frames(3, 0.25f);
        EXPECT_EQ(DOR_Doors[0].on, 1) << state;
        EXPECT_EQ(DOR_Doors[0].amount, 1.0f) << state;
        EXPECT_EQ(DOR_Doors[0].timer, 0.0f) << state;
    }
}

TEST_F(DoorTest, AClickOnAPostSwitchesOneManualDoorOnce)
{
    // With both times 0 the door does not cycle, so a change of its on byte here comes from the
    // click.
    DOR_Add(DOR_NORMAL, A, B, 1.0f, 0.0f, 0.0f, false);
    DOR_Add(DOR_NORMAL, A, VEC_Make(0, 0, 10), 1.0f, 0.0f, 0.0f, false); // shares post A
    PointerFloorPoint[0] = 0.5f;
    PointerFloorPoint[1] = 0.0f;
    MOUSE_LeftPressed = 1;
    int calls = fake.frequencyCalls;
    // A plain play of the same sample measures how many frequency calls a play makes by itself;
    // one call beyond that is the door setting a pitch.
    SND_Play(SND_FindSample("SND_ACTIVATE"), false, -1.0f, 1.0f, 0.0f);
    const int plainPlay = fake.frequencyCalls - calls;
    // Drains the log, so that the plain play is not counted as the door's sound.
    Played();
    calls = fake.frequencyCalls;
    DOR_Draw();
    EXPECT_EQ(DOR_Doors[0].on, 1);
    EXPECT_EQ(DOR_Doors[1].on, 0) << "the click is used up";
    EXPECT_EQ(MOUSE_LeftPressed, 0);
    EXPECT_EQ(Played(), std::vector<std::string>{ "SND_ACTIVATE" });
    EXPECT_EQ(fake.frequencyCalls, calls + plainPlay + 1) << "a random pitch";

    struct Case
    {
        const char* what;
        float pauseFade, scale;
        uint8_t editor;
    };
    // One condition differs from the accepted click in each row. Door 0 is still on from that
    // click, so a click that got through would switch it off.
    const Case refused[] = {
        { "under the pause overlay", 0.5f, 1.0f, 0 },
        { "at a time scale of 0.1", 0.0f, 0.1f, 0 },
        { "in the editor view", 0.0f, 1.0f, 1 },
    };
    for (const Case& c : refused)
    {
        HUD_PauseFade = c.pauseFade;
        TIME_Scale = c.scale;
        ED_Active = c.editor;
        MOUSE_LeftPressed = 1;
        DOR_Draw();
        EXPECT_EQ(DOR_Doors[0].on, 1) << c.what;
        // In the editor view the press selects the post instead (and is used up by that).
        EXPECT_EQ(MOUSE_LeftPressed, c.editor ? 0 : 1) << c.what;
        EXPECT_EQ(ED_Selection.door, c.editor ? 0 : -1) << c.what;
    }
    ED_ClearSelection();
}

TEST_F(DoorTest, LeavesMeetWhenClosedAndLeaveStubsWhenOpen)
{
    DOR_Add(DOR_NORMAL, A, B, 1.0f, 0.0f, 0.0f, true);
    const Door& d = DOR_Doors[0];
    // The posts are 10 apart, so the leaves meet at x = 5 and each leaf's point lies 0.75 from
    // there. When open, the same 0.75 is measured from the leaf's own post.
    EXPECT_NEAR(d.leafA.x, 5.0f - 0.75f, 1e-4f) << "a new door has the leaves of its state";
    EXPECT_NEAR(d.leafB.x, 5.0f + 0.75f, 1e-4f);
    Ball middle = At(5.0f, 0.0f);
    EXPECT_TRUE(DOR_Collide(&middle));
    EXPECT_EQ(CollisionFlags, HIT_DOOR);

    // Writing the on byte skips the click; the amount then runs from 1 to 0 over the three draws,
    // and the slide loop stops once it arrives.
    DOR_Doors[0].on = 0;
    TIME_GameSeconds = 0.25f;
    DOR_Draw();
    EXPECT_TRUE(ChannelOn(LVL_LOOP_DOORSLIDE)) << "the leaves are moving";
    DOR_Draw();
    DOR_Draw();
    EXPECT_EQ(d.amount, 0.0f);
    EXPECT_FALSE(ChannelOn(LVL_LOOP_DOORSLIDE));
    EXPECT_NEAR(d.leafA.x, 0.75f, 1e-4f);
    EXPECT_NEAR(d.leafB.x, 10.0f - 0.75f, 1e-4f);
    // The closed door's hit left HIT_DOOR set, so the flags are cleared before checking that the
    // open door adds none.
    CollisionFlags = 0;
    middle = At(5.0f, 0.0f);
    EXPECT_FALSE(DOR_Collide(&middle)) << "an open door lets a ball through";
    EXPECT_EQ(CollisionFlags, 0);
    for (const Quad& q : env[ENV_DOOR]->quads)
        EXPECT_TRUE(Finite(q));
    EXPECT_FALSE(env[ENV_DOORRAILS]->quads.empty());
}

TEST_F(DoorTest, ForceFieldPushesOneWayWhileOn)
{
    // From B to A is -x, so n = (0, 0, -1) and the push goes toward +z.
    DOR_Add(DOR_FORCEFIELD, A, B, 1.0f, 0.0f, 0.0f, true);
    TIME_GameSeconds = 0.02f;
    for (float side : { -0.5f, 0.5f })
    {
        Ball b = At(5.0f, side);
        EXPECT_FALSE(DOR_Collide(&b)) << "a field is never a hit";
        // The push is 0.02 / 0.2 * 2 = 0.2 on both sides: a ball at -0.5 moves to -0.3, and one at
        // 0.5 moves to 0.7.
        EXPECT_NEAR(b.position.z - side, 0.02f / 0.2f * 2.0f, 1e-5f) << side;
        EXPECT_EQ(b.position.x, 5.0f);
    }
    // Its own motion is strengthened by the same factor.
    Ball moving = At(5.0f, 0.0f);
    // Puts a motion of 1 in x into the ball; the factor 0.02 / 0.2 = 0.1 adds a tenth of it,
    // giving 5.1.
    moving.previous.x = 4.0f;
    DOR_Collide(&moving);
    EXPECT_NEAR(moving.position.x, 5.0f + 0.1f, 1e-5f);

    // Half way on, half the push; switched off, none at once.
    DOR_Doors[0].amount = 0.5f;
    Ball half = At(5.0f, 0.0f);
    DOR_Collide(&half);
    EXPECT_NEAR(half.position.z, 0.1f, 1e-5f);
    DOR_Doors[0].on = 0;
    // The amount is full while the on byte is 0, which shows that the byte alone stops the push,
    // without waiting for the amount to fall.
    DOR_Doors[0].amount = 1.0f;
    Ball off = At(5.0f, 0.0f);
    DOR_Collide(&off);
    EXPECT_EQ(off.position.z, 0.0f);
    // The field is fully on again here, so it is the distance of 5 that spares this ball.
    Ball away = At(5.0f, 5.0f);
    DOR_Doors[0].on = 1;
    DOR_Collide(&away);
    EXPECT_EQ(away.position.z, 5.0f);
    EXPECT_EQ(CollisionFlags, 0);
}

TEST_F(DoorTest, ForceFieldSoundsOncePerCrossingAndHumsWhileShowing)
{
    DOR_Add(DOR_FORCEFIELD, A, B, 1.0f, 0.0f, 0.0f, false);
    TIME_GameSeconds = 0.05f;
    DOR_Draw();
    EXPECT_TRUE(Played().empty());
    EXPECT_FALSE(ChannelOn(LVL_LOOP_FORCEFIELD));
    EXPECT_TRUE(arrow->quads.empty());

    DOR_Doors[0].on = 1;
    std::vector<std::string> sounds;
    for (int i = 0; i < 10; i++)
    {
        // Sounds are gathered after every draw over half a second, so a sound repeated while the
        // field fades in would show up as a second entry.
        DOR_Draw();
        for (const std::string& s : Played())
            sounds.push_back(s);
    }
    EXPECT_EQ(sounds, std::vector<std::string>{ "SND_FORCEON" });
    EXPECT_TRUE(ChannelOn(LVL_LOOP_FORCEFIELD));
    EXPECT_FALSE(arrow->quads.empty());
    EXPECT_FALSE(glow->quads.empty()) << "arcs and lights";

    DOR_Doors[0].on = 0;
    sounds.clear();
    for (int i = 0; i < 10; i++)
    {
        DOR_Draw();
        for (const std::string& s : Played())
            sounds.push_back(s);
    }
    EXPECT_EQ(sounds, std::vector<std::string>{ "SND_FORCEOFF" });
    EXPECT_FALSE(ChannelOn(LVL_LOOP_FORCEFIELD));

    // A field that starts on sounds in its first frame, also in the editor view.
    DOR_Count = 0;
    DOR_Add(DOR_FORCEFIELD, A, B, 1.0f, 0.0f, 0.0f, true);
    ED_Active = 1;
    DOR_Draw();
    EXPECT_EQ(Played(), std::vector<std::string>{ "SND_FORCEON" });
}

TEST_F(DoorTest, ADoorWhosePostsCoincideIsTwoPosts)
{
    for (int type : { DOR_NORMAL, DOR_FORCEFIELD })
    {
        DOR_Count = 0;
        // Equal posts give a direction of length 0, and dividing by that length would spread NaN
        // into the leaves, the quads and the ball.
        DOR_Add(type, A, A, 1.0f, 0.5f, 0.5f, true);
        ClearQuads();
        for (int i = 0; i < 5; i++)
            DOR_Draw();
        const Door& d = DOR_Doors[0];
        EXPECT_TRUE(std::isfinite(d.leafA.x) && std::isfinite(d.leafB.z)) << type;
        for (int i = 1; i < MTL_MAX_MATERIALS; i++)
        {
            // The cast gives null for a material that is not a Recorder, and the loop condition
            // then skips it.
            Recorder* r = dynamic_cast<Recorder*>(MTL_Get(i));
            for (size_t k = 0; r && k < r->quads.size(); k++)
                EXPECT_TRUE(Finite(r->quads[k])) << r->name;
        }
        Ball b = At(0.5f, 0.0f);
        DOR_Collide(&b);
        EXPECT_TRUE(std::isfinite(b.position.x) && std::isfinite(b.position.z)) << type;
    }
}

TEST_F(DoorTest, TypeNamesAndTheTable)
{
    EXPECT_EQ(DOR_TypeByName("forcefield"), DOR_FORCEFIELD);
    EXPECT_EQ(DOR_TypeByName("NORMAL"), DOR_NORMAL);
    // An unknown name falls back to the normal type.
    EXPECT_EQ(DOR_TypeByName("Gate"), DOR_NORMAL);
    // The loop adds one door more than fits, and the count shows that the last was refused. The x
    // of endB holds the loop index, so a door can be recognised after the table changes.
    for (int i = 0; i < DOR_CAPACITY + 1; i++)
        DOR_Add(DOR_NORMAL, A, VEC_Make((float)i, 0, 5), 1.0f, 0, 0, false);
    EXPECT_EQ(DOR_Count, DOR_CAPACITY);
    DOR_Delete(-1);
    EXPECT_EQ(DOR_Count, DOR_CAPACITY);
    DOR_Delete(0);
    EXPECT_EQ(DOR_Count, DOR_CAPACITY - 1);
    // Door 1 has moved down into slot 0, so a deletion closes the gap from the next door and does
    // not move the last one in.
    EXPECT_EQ(DOR_Doors[0].endB.x, 1.0f);
}

} // namespace
