// The particle runtime: bursts counted in single precision, the template pick, the emitter cap
// and its shared id, effects that follow a process and end with it, children of particles,
// animation frames, colours, and the camera-facing quads handed to the device.
#include <cmath>

#include "pfx_fixture.h"

namespace {

const Vector UP = { 0.0f, 1.0f, 0.0f };
const Vector FORWARD = { 0.0f, 0.0f, 1.0f };
const float FRAME = 0.02f;

ProcTask Idle()
{
    for (;;)
        co_await PROC_Wait(1);
}

void Advance(float seconds)
{
    for (int i = 0; i < (int)lroundf(seconds / FRAME); i++)
        PFX_Update(FRAME);
}

// A burst of rate r gives r particles, or one fewer where the single-precision steps of its
// accumulator fall short, all in its one update; the spawner is gone after it.
TEST_F(PfxTest, BurstsEmitTheirRateInOneUpdate)
{
    struct Case
    {
        float rate;
        int particles;
    };
    const Case cases[] = { { 0.5f, 1 }, { 1, 1 },   { 2, 2 },    { 3, 2 },   { 4, 4 },   { 5, 5 },
                           { 6, 5 },    { 7, 7 },   { 8, 8 },    { 9, 9 },   { 10, 9 },  { 11, 10 },
                           { 12, 12 },  { 13, 13 }, { 15, 15 },  { 20, 19 }, { 25, 24 }, { 30, 29 },
                           { 40, 40 },  { 50, 50 }, { 100, 100 } };
    int slot = 0;
    for (const Case& c : cases)
    {
        PFX_Reset();
        slot = Register("PFX_BURST", Burst(c.rate));
        ASSERT_NE(PFX_StartIndex(slot, Vector{}, UP, FORWARD), 0);
        PFX_Update(FRAME);
        EXPECT_EQ(PFX_ParticleCount, c.particles) << "rate " << c.rate;
        EXPECT_EQ(PFX_SpawnerCount, 0) << "rate " << c.rate;
        PFX_Update(FRAME);
        EXPECT_EQ(PFX_ParticleCount, c.particles) << "rate " << c.rate;
    }
}

TEST_F(PfxTest, ASpawnerWithALifeEmitsAtItsRateFromItsSecondUpdate)
{
    PfxEffect e = Simple();
    e.spawners[0].life = 1.0f;
    e.spawners[0].rate = PfxFlat(10.0f);
    int slot = Register("PFX_STREAM", e);
    PFX_StartIndex(slot, Vector{}, UP, FORWARD);
    PFX_Update(0.1f);
    EXPECT_EQ(PFX_ParticleCount, 0);
    EXPECT_EQ(PFX_SpawnerCount, 1);
    for (int i = 0; i < 5; i++)
        PFX_Update(0.1f);
    EXPECT_GE(PFX_ParticleCount, 4);
    EXPECT_LE(PFX_ParticleCount, 5);
    Advance(1.0f);
    EXPECT_EQ(PFX_SpawnerCount, 0);
    EXPECT_GE(PFX_ParticleCount, 9);
    EXPECT_LE(PFX_ParticleCount, 10);
}

TEST_F(PfxTest, OfTwoListedParticleTemplatesOnlyTheFirstIsEmitted)
{
    PfxEffect e = Burst(50.0f);
    e.particles.push_back(e.particles[0]);
    e.spawners[0].particles = { 0, 1 };
    int slot = Register("PFX_TWO", e);
    PFX_StartIndex(slot, Vector{}, UP, FORWARD);
    PFX_Update(FRAME);
    ASSERT_EQ(PFX_ParticleCount, 50);
    for (int i = 0; i < PFX_ParticleCount; i++)
        EXPECT_EQ(PFX_Particles[i]->source, PFX_Registry[slot].image->particles[0]);
}

TEST_F(PfxTest, AStartThatFillsTheEmitterListKeepsWhatStartedAndItsIdIsUsedAgain)
{
    PfxEffect waiting = Simple();
    waiting.emitters[0].startDelay = 100.0f;
    int one = Register("PFX_WAIT", waiting);
    PfxEffect three = waiting;
    three.emitters = { waiting.emitters[0], waiting.emitters[0], waiting.emitters[0] };
    int triple = Register("PFX_THREE", three);
    int ids[48];
    for (int& id : ids)
        id = PFX_StartIndex(one, Vector{}, UP, FORWARD);
    EXPECT_EQ(ids[47], 48);
    EXPECT_EQ(PFX_StartIndex(triple, Vector{}, UP, FORWARD), 0);
    EXPECT_EQ(PFX_EmitterCount, PFX_MAX_EMITTERS);
    EXPECT_EQ(PFX_Emitters[PFX_EmitterCount - 1]->id, 49);
    for (int id : ids)
        PFX_Stop(id);
    EXPECT_EQ(PFX_StartIndex(one, Vector{}, UP, FORWARD), 49); // the same id as the lone emitter's
    EXPECT_EQ(PFX_EmitterCount, 2);
}

TEST_F(PfxTest, AFrameTimeOfZeroChangesNothing)
{
    int slot = Register("PFX_BURST", Burst(5.0f));
    PFX_StartIndex(slot, Vector{}, UP, FORWARD);
    Process head;
    PROC_Self = &head;
    uint32_t state = MATH_RandState();
    PFX_Update(0.0f);
    EXPECT_EQ(PROC_Self, &head);
    EXPECT_EQ(PFX_EmitterCount, 1);
    EXPECT_EQ(PFX_ParticleCount, 0);
    EXPECT_EQ(MATH_RandState(), state);
    PFX_Update(FRAME);
    EXPECT_EQ(PROC_Self, nullptr);
    EXPECT_EQ(PFX_ParticleCount, 5);
}

// An attached effect's spawner goes where its process goes; once the process is killed its
// emitters and spawners are gone in the next update, and its particles live out their lives.
TEST_F(PfxTest, AnAttachedEffectFollowsItsProcessAndEndsWithIt)
{
    PfxEffect e = Simple();
    e.spawners[0].life = 10.0f;
    e.spawners[0].rate = PfxFlat(50.0f);
    e.spawners[0].particleLife = PfxFlat(0.5f);
    e.emitters[0].repeats = 100;
    e.emitters[0].interval = 0.1f;
    int slot = Register("PFX_FOLLOW", e);
    Process* p = PROC_Create(Idle);
    p->placement.position = Vector{ 5.0f, 0.0f, 0.0f };
    ASSERT_NE(PFX_AttachIndex(slot, p), 0);
    Advance(0.1f);
    ASSERT_GT(PFX_ParticleCount, 0);
    EXPECT_EQ(PFX_Particles[PFX_ParticleCount - 1]->position.x, 5.0f);
    p->placement.position = Vector{ -7.0f, 0.0f, 3.0f };
    Advance(0.1f);
    const Particle* last = PFX_Particles[PFX_ParticleCount - 1];
    EXPECT_EQ(last->position.x, -7.0f);
    EXPECT_EQ(last->position.z, 3.0f);

    PROC_Kill(p);
    PFX_Update(FRAME);
    EXPECT_EQ(PFX_EmitterCount, 0);
    EXPECT_EQ(PFX_SpawnerCount, 0);
    int particles = PFX_ParticleCount;
    EXPECT_GT(particles, 0);
    for (int i = 0; i < PROC_KILL_PASSES; i++)
        PROC_RunAll(); // destroyed: nothing of the effect follows it any more
    EXPECT_EQ(PROC_List.next, &PROC_List);
    EXPECT_EQ(PFX_ParticleCount, particles);
    Advance(0.6f);
    EXPECT_EQ(PFX_ParticleCount, 0);
}

// A process destroyed without dying first (as everything is at once) takes its effects with
// it, even a spawner that still follows it after its emitter has ended.
TEST_F(PfxTest, DestroyingAProcessStopsSpawnersWhoseEmitterHasEnded)
{
    PfxEffect e = Simple();
    e.spawners[0].life = 10.0f;
    e.spawners[0].rate = PfxFlat(20.0f);
    int slot = Register("PFX_FOLLOW", e);
    Process* p = PROC_Create(Idle);
    PFX_AttachIndex(slot, p);
    Advance(0.2f);
    ASSERT_EQ(PFX_EmitterCount, 0); // fired once, then ended
    ASSERT_EQ(PFX_SpawnerCount, 1);
    ASSERT_EQ(PFX_Spawners[0]->process, p);
    ASSERT_GT(PFX_ParticleCount, 0);
    PROC_DestroyAll();
    EXPECT_EQ(PFX_SpawnerCount, 0);
    EXPECT_EQ(PFX_ParticleCount, 0);
    Advance(0.2f); // no record of the process is read again
    EXPECT_EQ(PFX_ParticleCount, 0);
}

TEST_F(PfxTest, StoppingOneEffectLeavesTheOthers)
{
    int slot = Register("PFX_BURST", Burst(4.0f));
    int a = PFX_StartIndex(slot, Vector{}, UP, FORWARD);
    int b = PFX_StartIndex(slot, Vector{}, UP, FORWARD);
    PFX_Update(FRAME);
    ASSERT_EQ(PFX_ParticleCount, 8);
    PFX_Stop(a);
    EXPECT_EQ(PFX_ParticleCount, 4);
    for (int i = 0; i < PFX_ParticleCount; i++)
        EXPECT_EQ(PFX_Particles[i]->id, b);
}

// Children: one born with its particle follows it, one at a point of its life and one at its
// death start where the particle is, with its colour and id.
TEST_F(PfxTest, ParticlesStartTheirChildSpawners)
{
    PfxEffect e = Burst(1.0f);
    e.particles[0].gravity = 10.0f; // moves along the gravity, (0, 0, 1)
    e.spawners[0].particleLife = PfxFlat(1.0f);
    PfxSpawner child = Simple().spawners[0];
    child.life = 5.0f;
    child.rate = PfxFlat(0.0f); // emits nothing; only its place matters
    e.spawners.push_back(child);
    e.particles[0].children = { 1, 1, 1 };
    e.particles[0].triggers = { 0.0f, 0.5f, 1.0f };
    int slot = Register("PFX_CHILDREN", e);
    int id = PFX_StartIndex(slot, Vector{}, UP, FORWARD);
    PFX_Update(FRAME);
    ASSERT_EQ(PFX_ParticleCount, 1);
    Particle* particle = PFX_Particles[0];
    ASSERT_EQ(PFX_SpawnerCount, 1);
    EXPECT_EQ(PFX_Spawners[0]->particle, particle);
    EXPECT_EQ(PFX_Spawners[0]->id, id);

    Advance(0.3f);
    EXPECT_GT(particle->position.z, 0.3f);
    // It follows, taking the particle's place before the particle's move of the same update.
    EXPECT_NEAR(PFX_Spawners[0]->position.z, particle->position.z, particle->velocity.z * FRAME * 1.01f);
    Advance(0.3f);
    ASSERT_EQ(PFX_SpawnerCount, 2); // the one at half its life
    EXPECT_EQ(PFX_Spawners[1]->particle, nullptr);

    Advance(0.5f);
    EXPECT_EQ(PFX_ParticleCount, 0);
    // At death: the follower lets go and ends after its next update, the death child starts.
    EXPECT_EQ(PFX_SpawnerCount, 2);
    for (int i = 0; i < PFX_SpawnerCount; i++)
        EXPECT_EQ(PFX_Spawners[i]->particle, nullptr);
}

TEST_F(PfxTest, FramesByAgeReachTheLastInTheLastQuarterOfLife)
{
    PfxEffect e = Burst(1.0f);
    e.spawners[0].particleLife = PfxFlat(1.0f);
    e.particles[0].firstFrame = 0;
    e.particles[0].lastFrame = 3;
    e.particles[0].frameMode = PFX_FRAME_BY_AGE;
    int slot = Register("PFX_FRAMES", e);
    PFX_StartIndex(slot, Vector{}, UP, FORWARD);
    struct Step
    {
        float until;
        int frame;
    };
    float age = 0.0f;
    for (Step s : { Step{ 0.2f, 0 }, Step{ 0.4f, 1 }, Step{ 0.7f, 2 }, Step{ 0.8f, 3 }, Step{ 0.98f, 3 } })
    {
        Advance(s.until - age);
        age = s.until;
        ASSERT_EQ(PFX_ParticleCount, 1);
        EXPECT_EQ(PFX_Particles[0]->frame, s.frame) << age;
    }
}

TEST_F(PfxTest, RandomFixedFramesStayWhereTheyStart)
{
    PfxEffect e = Burst(40.0f);
    e.particles[0].firstFrame = 1;
    e.particles[0].lastFrame = 4;
    e.particles[0].frameMode = PFX_FRAME_FIXED;
    PfxEffect other = e;
    other.particles[0].frameMode = 7; // not a mode: frame 0
    int slot = Register("PFX_FIXED", e);
    PFX_StartIndex(slot, Vector{}, UP, FORWARD);
    PFX_Update(FRAME);
    int first[40];
    bool seen[5] = {};
    for (int i = 0; i < PFX_ParticleCount; i++)
    {
        first[i] = PFX_Particles[i]->frame;
        ASSERT_GE(first[i], 1);
        ASSERT_LE(first[i], 3);
        seen[first[i]] = true;
    }
    EXPECT_TRUE(seen[1] && seen[2] && seen[3]);
    Advance(0.5f);
    for (int i = 0; i < PFX_ParticleCount; i++)
        EXPECT_EQ(PFX_Particles[i]->frame, first[i]);
    PFX_Reset();
    int zero = Register("PFX_ZERO", other);
    PFX_StartIndex(zero, Vector{}, UP, FORWARD);
    PFX_Update(FRAME);
    for (int i = 0; i < PFX_ParticleCount; i++)
        EXPECT_EQ(PFX_Particles[i]->frame, 0);
}

// The spawner's colour comes from its emitter; a particle that takes it keeps red, green and
// blue and gets its alpha from the curves, one that does not gets all four from the curves.
TEST_F(PfxTest, ParticleColours)
{
    PfxEffect e = Burst(1.0f);
    e.emitters[0].colour[0] = 0x12, e.emitters[0].colour[1] = 0x34, e.emitters[0].colour[2] = 0x56;
    e.particles[0].takeSpawnerColour = true;
    e.particles[0].colour1 =
        PfxColours({ { 0.0f, 1.0f, 1.0f, 1.0f, 0.5f }, { 1.0f, 1.0f, 1.0f, 1.0f, 0.5f } });
    e.particles[0].colour2 = e.particles[0].colour1;
    PfxEffect own = e;
    own.particles[0].takeSpawnerColour = false;
    own.particles[0].colour1 =
        PfxColours({ { 0.0f, 0.0f, 0.5f, 2.0f, 1.0f }, { 1.0f, -1.0f, 0.5f, 2.0f, 1.0f } });
    own.particles[0].colour2 = own.particles[0].colour1;
    PFX_StartIndex(Register("PFX_TAKES", e), Vector{}, UP, FORWARD);
    PFX_StartIndex(Register("PFX_OWN", own), Vector{}, UP, FORWARD);
    PFX_Update(FRAME);
    ASSERT_EQ(PFX_ParticleCount, 2);
    EXPECT_EQ(PFX_Particles[0]->colour, 0x7F123456u);
    // Channels past 0..1 are held at the ends rather than wrapping round.
    EXPECT_EQ(PFX_Particles[1]->colour, 0xFF007FFFu);
}

// --- Drawing ---------------------------------------------------------------------------------

// One particle at rest, turned by 0: its quad's corners, texture cell, normal and colour.
TEST_F(PfxTest, AParticleIsACameraFacingQuadOfItsCell)
{
    PfxEffect e = Burst(1.0f);
    e.emitters[0].offset[0] = 2.0f;
    e.spawners[0].size = PfxFlat(1.5f);  // counts twice: 2.25
    e.particles[0].size = PfxFlat(2.0f); // half size 4.5
    e.particles[0].cellWidth = 0.25f;
    e.particles[0].cellHeight = 0.5f;
    e.particles[0].firstFrame = 5;
    e.particles[0].lastFrame = 5;
    e.particles[0].frameMode = PFX_FRAME_BY_AGE;
    e.particles[0].colour1 =
        PfxColours({ { 0.0f, 0.5f, 0.5f, 0.5f, 1.0f }, { 1.0f, 0.5f, 0.5f, 0.5f, 1.0f } });
    e.particles[0].colour2 = e.particles[0].colour1;
    int slot = Register("PFX_QUAD", e);
    PFX_StartIndex(slot, Vector{ 10.0f, 0.0f, 0.0f }, UP, FORWARD);
    PFX_Update(FRAME);
    ASSERT_EQ(PFX_ParticleCount, 1);
    PFX_Particles[0]->angle = 0.0f;
    PFX_Draw();
    MTL_RenderAll();

    std::vector<PNCT_Vect> v = DrawnQuads();
    ASSERT_EQ(v.size(), 6u);
    // Camera forward (0, -1, 0) and up (0, 0, 1): R = F x U = (-1, 0, 0).
    const float h = 4.5f;
    struct Corner
    {
        float x, z, u, v;
    };
    const Corner corners[4] = { { 12.0f + h, -h, 0.25f, 0.5f },
                                { 12.0f - h, -h, 0.5f, 0.5f },
                                { 12.0f + h, h, 0.25f, 1.0f },
                                { 12.0f - h, h, 0.5f, 1.0f } };
    for (int k = 0; k < 4; k++)
    {
        const PNCT_Vect& c = QuadCorner(v, 0, k);
        EXPECT_FLOAT_EQ(c.x, corners[k].x) << k;
        EXPECT_FLOAT_EQ(c.y, 0.0f) << k;
        EXPECT_FLOAT_EQ(c.z, corners[k].z) << k;
        EXPECT_EQ(c.u, corners[k].u) << k;
        EXPECT_EQ(c.v, corners[k].v) << k;
        EXPECT_EQ(c.ny, 1.0f);
        EXPECT_EQ(c.colour, 0xFF7F7F7Fu);
    }
}

// The turn of a quad is the one that VEC_Pitch gives the camera's up and right.
TEST_F(PfxTest, AParticlesAngleTurnsItsQuadAboutTheViewDirection)
{
    int slot = Register("PFX_TURN", Burst(1.0f));
    PFX_StartIndex(slot, Vector{}, UP, FORWARD);
    PFX_Update(FRAME);
    ASSERT_EQ(PFX_ParticleCount, 1);
    const float angle = 0.7f;
    PFX_Particles[0]->angle = angle;
    const Vector P = PFX_Particles[0]->position;
    PFX_Draw();
    MTL_RenderAll();
    std::vector<PNCT_Vect> v = DrawnQuads();
    ASSERT_EQ(v.size(), 6u);

    Vector U = Camera.up;
    Vector R = VEC_Cross(Camera.forward, Camera.up);
    VEC_Pitch(&U, &R, angle);
    const PNCT_Vect& c = QuadCorner(v, 0, 3); // P + A + B
    EXPECT_NEAR(c.x, P.x + U.x + R.x, 1e-5f);
    EXPECT_NEAR(c.y, P.y + U.y + R.y, 1e-5f);
    EXPECT_NEAR(c.z, P.z + U.z + R.z, 1e-5f);
}

TEST_F(PfxTest, ParticlesOfAMaterialThatIsNotAWorldQuadBatchAreSkipped)
{
    int screen = Load("MTL_PFX_SCREEN", "#MRM(QUAD_PRCT)");
    int slot = Register("PFX_SKIP", Burst(3.0f));
    PFX_StartIndex(slot, Vector{}, UP, FORWARD);
    PFX_Update(FRAME);
    PFX_ReplaceMaterial(slot, material, screen);
    PFX_Draw();
    MTL_RenderAll();
    EXPECT_TRUE(DrawnQuads().empty());
    EXPECT_EQ(GPU_FakeCount(record.get(), GPU_CALL_DRAW_UP), 0);
    PFX_ReplaceMaterial(slot, screen, 0);
    PFX_Draw();
    MTL_RenderAll();
    EXPECT_EQ(GPU_FakeCount(record.get(), GPU_CALL_DRAW_UP), 0);
}

} // namespace
