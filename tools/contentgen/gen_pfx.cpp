// Particle effects: the cluster burst "PFX_RED" (the game makes its green, blue and yellow copies
// by swapping its material), the bomb's explosion, a popped ball, a bursting bubble, a shattering
// crystal, the steam of a dying ice or fire ball and the puff of a launching pod.
//
// How the game starts them decides their axes. The bursts at a place are started with up along
// the level's gravity and forward straight up at the camera; their emitters name up (0, 0, 1) and
// forward (0, 1, 0), so that each spawner's own frame has y toward the camera and z along the
// gravity, as it has for the effects that follow a ball (up (0, 1, 0), forward the gravity) and
// for the pod (forward the launch direction), whose emitters keep the frame they are given.
// Velocities are in that frame, spawn offsets in the world's axes (x and z on the floor); both
// keep y small, so the particles spread over the floor as seen from the camera above.
//
// A quad's half size is the spawner's size squared times the particle's size curve, so sizes are
// given here as half sizes in world units and stored as their square roots.
#include <cmath>
#include <string>
#include <vector>

#include "contentgen.h"
#include "pfx_writer.h"

namespace {

enum Frame
{
    AT_PLACE,  // started with up = gravity, forward = (0, 1, 0)
    OWN_FRAME, // started with up = (0, 1, 0) and forward on the floor
};

// A random half size between low and high.
PfxCurve HalfSize(float low, float high)
{
    return PfxRange(sqrtf(low), sqrtf(high));
}

// An emitter that fires its spawner once, after a delay, lifted above the floor.
PfxEmitter Once(int spawner, Frame frame, float lift, float delay = 0.0f)
{
    PfxEmitter e;
    e.spawner = spawner;
    e.startDelay = delay;
    if (frame == AT_PLACE)
    {
        e.up[0] = 0.0f, e.up[1] = 0.0f, e.up[2] = 1.0f;
        e.forward[0] = 0.0f, e.forward[1] = 1.0f, e.forward[2] = 0.0f;
        e.offset[2] = lift;
    }
    else
        e.offset[1] = lift;
    return e;
}

// An emitter for each of the first count spawners, each firing it once without delay.
std::vector<PfxEmitter> EachOnce(int count, Frame frame, float lift)
{
    std::vector<PfxEmitter> emitters;
    for (int i = 0; i < count; i++)
        emitters.push_back(Once(i, frame, lift));
    return emitters;
}

// Everything emitted in one update.
PfxSpawner Burst(int particle, float count)
{
    PfxSpawner s;
    s.life = 0.0f;
    s.rate = PfxFlat(count);
    s.particles = { particle };
    return s;
}

// Emitting for a while at a rate.
PfxSpawner Stream(int particle, float life, float rate)
{
    PfxSpawner s;
    s.life = life;
    s.rate = PfxFlat(rate);
    s.particles = { particle };
    return s;
}

// Particles flying out over the floor from a small disc, at a random speed.
void Radial(PfxSpawner* s, float disc, float low, float high)
{
    s->radial = true;
    s->shape = 0;
    s->offsetSize = PfxFlatVector(disc, disc * 0.1f, disc);
    s->speed = PfxRange(low, high);
}

// Standing where they are born.
void Still(PfxSpawner* s)
{
    s->direction = PfxFlatVector(0.0f, 0.0f, 1.0f);
    s->speed = PfxFlat(0.0f);
}

// One particle standing where it is born, for a fixed life at a fixed half size: a flash or a ring.
PfxSpawner Single(int particle, float life, float halfSize)
{
    PfxSpawner s = Burst(particle, 1.0f);
    Still(&s);
    s.particleLife = PfxFlat(life);
    s.size = HalfSize(halfSize, halfSize);
    return s;
}

// Glow-textured particles add their colour; their colour curves fade to black.
PfxParticle Additive(const char* texture)
{
    PfxParticle p;
    p.texture = texture;
    p.spin = PfxFlat(1.0f);
    return p;
}

PfxColourCurve Fade(float r, float g, float b, float hold = 0.0f)
{
    if (hold > 0.0f)
        return PfxColours(
            { { 0.0f, r, g, b, 1.0f }, { hold, r, g, b, 1.0f }, { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f } });
    return PfxColours({ { 0.0f, r, g, b, 1.0f }, { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f } });
}

// A puff of the smoke atlas: one of its four clouds, fading in and out by alpha.
PfxParticle Puff(float grey, float alpha, float peak)
{
    PfxParticle p;
    p.texture = "TEX_PFX_SMOKE";
    p.cellWidth = 0.5f;
    p.cellHeight = 0.5f;
    p.firstFrame = 0;
    p.lastFrame = 4; // a fixed frame picked from the first to the one before the last
    p.frameMode = 0;
    p.spin = PfxFlat(1.0f);
    p.colour1 = PfxColours({ { 0.0f, grey, grey, grey, 0.0f },
                             { peak, grey, grey, grey, alpha },
                             { 1.0f, grey, grey, grey, 0.0f } });
    p.colour2 = p.colour1;
    return p;
}

bool Write(const std::string& outDir, const char* id, const PfxEffect& effect)
{
    std::vector<uint8_t> image = effect.Write();
    return CG_WriteFile(outDir + "/PFX/" + id + ".pfx", image.data(), image.size());
}

// The cluster burst: sparks of the ball's colour shooting out, a flash and slow embers. Every
// particle uses the red texture, whose material the colour copies swap.
PfxEffect Cluster()
{
    PfxEffect e;
    PfxParticle spark = Additive("TEX_PFX_RED");
    spark.size = PfxRamp(1.0f, 0.25f);
    spark.dragTime = 0.35f;
    spark.colour1 = PfxColours({ { 0.0f, 1.0f, 1.0f, 1.0f, 1.0f },
                                 { 0.3f, 0.8f, 0.8f, 0.8f, 1.0f },
                                 { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f } });
    spark.colour2 = Fade(0.6f, 0.6f, 0.6f, 0.2f);
    PfxParticle flash = Additive("TEX_PFX_RED");
    flash.size = PfxRamp(0.6f, 1.4f);
    flash.colour1 = Fade(1.0f, 1.0f, 1.0f);
    flash.colour2 = flash.colour1;
    PfxParticle ember = Additive("TEX_PFX_RED");
    ember.dragTime = 0.8f;
    ember.colour1 = PfxColours({ { 0.0f, 0.9f, 0.9f, 0.9f, 1.0f },
                                 { 0.2f, 0.3f, 0.3f, 0.3f, 1.0f },
                                 { 0.4f, 0.9f, 0.9f, 0.9f, 1.0f },
                                 { 0.6f, 0.3f, 0.3f, 0.3f, 1.0f },
                                 { 0.8f, 0.7f, 0.7f, 0.7f, 1.0f },
                                 { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f } });
    ember.colour2 = ember.colour1;
    e.particles = { spark, flash, ember };

    PfxSpawner sparks = Burst(0, 22.0f);
    Radial(&sparks, 0.6f, 18.0f, 34.0f);
    sparks.particleLife = PfxRange(0.5f, 0.85f);
    sparks.size = HalfSize(1.6f, 2.2f);
    sparks.spin = PfxRange(-3.0f, 3.0f);
    sparks.blend = PfxRange(0.0f, 1.0f);
    PfxSpawner flashes = Single(1, 0.25f, 7.0f);
    PfxSpawner embers = Burst(2, 10.0f);
    Radial(&embers, 0.8f, 5.0f, 12.0f);
    embers.particleLife = PfxRange(0.8f, 1.3f);
    embers.size = HalfSize(1.0f, 1.4f);
    e.spawners = { sparks, flashes, embers };
    e.emitters = EachOnce(3, AT_PLACE, 1.5f);
    return e;
}

// The bomb: a white flash, a blooming fireball of the animated fire atlas, a shock ring, fast
// sparks and the dark smoke that rolls out after.
PfxEffect Bomb()
{
    PfxEffect e;
    PfxParticle flash = Additive("TEX_PFX_GLOW");
    flash.size = PfxRamp(0.7f, 1.2f);
    flash.colour1 = Fade(1.0f, 0.9f, 0.7f);
    flash.colour2 = flash.colour1;
    PfxParticle fire = Additive("TEX_PFX_FIRE");
    fire.cellWidth = 0.25f;
    fire.cellHeight = 0.25f;
    fire.firstFrame = 0;
    fire.lastFrame = 15;
    fire.frameMode = 1;
    fire.size = PfxRamp(0.6f, 1.3f);
    fire.dragTime = 0.4f;
    fire.colour1 = PfxColours({ { 0.0f, 0.6f, 0.45f, 0.3f, 1.0f },
                                { 0.6f, 0.5f, 0.3f, 0.18f, 1.0f },
                                { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f } });
    fire.colour2 = PfxColours({ { 0.0f, 0.55f, 0.35f, 0.2f, 1.0f },
                                { 0.6f, 0.45f, 0.22f, 0.12f, 1.0f },
                                { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f } });
    PfxParticle smoke = Puff(0.26f, 0.55f, 0.15f);
    smoke.size = PfxRamp(0.6f, 1.5f);
    smoke.dragTime = 0.7f;
    PfxParticle spark = Additive("TEX_PFX_GLOW");
    spark.size = PfxRamp(1.0f, 0.3f);
    spark.dragTime = 0.45f;
    spark.gravity = -8.0f;
    spark.colour1 = PfxColours({ { 0.0f, 1.0f, 0.8f, 0.5f, 1.0f },
                                 { 0.5f, 0.8f, 0.3f, 0.05f, 1.0f },
                                 { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f } });
    spark.colour2 = spark.colour1;
    PfxParticle ring = Additive("TEX_PFX_RING");
    ring.size = PfxRamp(0.12f, 1.0f);
    ring.colour1 = Fade(0.9f, 0.6f, 0.3f);
    ring.colour2 = ring.colour1;
    e.particles = { flash, fire, smoke, spark, ring };

    PfxSpawner flashes = Single(0, 0.3f, 20.0f);
    PfxSpawner fireball = Stream(1, 0.2f, 150.0f);
    Radial(&fireball, 2.5f, 18.0f, 40.0f);
    fireball.particleLife = PfxRange(0.55f, 0.95f);
    fireball.size = HalfSize(6.0f, 9.0f);
    fireball.spin = PfxRange(-2.0f, 2.0f);
    fireball.blend = PfxRange(0.0f, 1.0f);
    PfxSpawner smokes = Stream(2, 0.25f, 70.0f);
    Radial(&smokes, 3.0f, 10.0f, 18.0f);
    smokes.particleLife = PfxRange(1.3f, 2.0f);
    smokes.size = HalfSize(7.0f, 10.0f);
    smokes.spin = PfxRange(-0.8f, 0.8f);
    PfxSpawner sparks = Burst(3, 34.0f);
    Radial(&sparks, 1.0f, 40.0f, 65.0f);
    sparks.particleLife = PfxRange(0.45f, 0.85f);
    sparks.size = HalfSize(1.3f, 1.8f);
    PfxSpawner shock = Single(4, 0.4f, 26.0f);
    e.spawners = { flashes, fireball, smokes, sparks, shock };
    e.emitters = { Once(0, AT_PLACE, 2.0f), Once(1, AT_PLACE, 2.0f), Once(2, AT_PLACE, 2.0f, 0.12f),
                   Once(3, AT_PLACE, 2.0f), Once(4, AT_PLACE, 1.0f) };
    return e;
}

// A ball popped by an explosion: a flash, a quick ring and a few sparks.
PfxEffect Pop()
{
    PfxEffect e;
    PfxParticle flash = Additive("TEX_PFX_GLOW");
    flash.colour1 = Fade(0.8f, 0.85f, 1.0f);
    flash.colour2 = flash.colour1;
    PfxParticle ring = Additive("TEX_PFX_RING");
    ring.size = PfxRamp(0.2f, 1.0f);
    ring.colour1 = Fade(0.8f, 0.8f, 0.8f);
    ring.colour2 = ring.colour1;
    PfxParticle spark = Additive("TEX_PFX_GLOW");
    spark.size = PfxRamp(1.0f, 0.3f);
    spark.dragTime = 0.3f;
    spark.colour1 = Fade(0.9f, 0.9f, 0.9f, 0.3f);
    spark.colour2 = spark.colour1;
    e.particles = { flash, ring, spark };

    PfxSpawner flashes = Single(0, 0.2f, 5.0f);
    PfxSpawner rings = Single(1, 0.35f, 9.0f);
    PfxSpawner sparks = Burst(2, 10.0f);
    Radial(&sparks, 0.5f, 14.0f, 24.0f);
    sparks.particleLife = PfxRange(0.3f, 0.5f);
    sparks.size = HalfSize(1.2f, 1.5f);
    e.spawners = { flashes, rings, sparks };
    e.emitters = EachOnce(3, AT_PLACE, 1.5f);
    return e;
}

// A bubble bursting: a wide pale ring, droplets thrown out and a breath of mist.
PfxEffect BubbleBurst()
{
    PfxEffect e;
    PfxParticle ring = Additive("TEX_PFX_RING");
    ring.size = PfxRamp(0.25f, 1.0f);
    ring.colour1 = Fade(0.55f, 0.8f, 1.0f);
    ring.colour2 = ring.colour1;
    PfxParticle drop = Additive("TEX_PFX_GLOW");
    drop.size = PfxRamp(1.0f, 0.5f);
    drop.dragTime = 0.5f;
    drop.gravity = -12.0f;
    drop.colour1 = Fade(0.5f, 0.7f, 0.9f, 0.4f);
    drop.colour2 = Fade(0.7f, 0.85f, 1.0f, 0.4f);
    PfxParticle mist = Puff(0.5f, 0.3f, 0.1f);
    mist.size = PfxRamp(0.7f, 1.3f);
    mist.dragTime = 0.5f;
    e.particles = { ring, drop, mist };

    PfxSpawner rings = Single(0, 0.4f, 10.0f);
    PfxSpawner drops = Burst(1, 18.0f);
    Radial(&drops, 1.0f, 16.0f, 28.0f);
    drops.particleLife = PfxRange(0.4f, 0.7f);
    drops.size = HalfSize(1.0f, 1.4f);
    drops.blend = PfxRange(0.0f, 1.0f);
    PfxSpawner mists = Burst(2, 5.0f);
    Radial(&mists, 1.2f, 1.0f, 3.0f);
    mists.particleLife = PfxRange(0.6f, 0.9f);
    mists.size = HalfSize(4.0f, 5.5f);
    mists.spin = PfxRange(-1.0f, 1.0f);
    e.spawners = { rings, drops, mists };
    e.emitters = EachOnce(3, AT_PLACE, 1.5f);
    return e;
}

// A crystal shattering: tumbling shards of the shard atlas falling away, glints and a flash.
PfxEffect Shatter()
{
    PfxEffect e;
    PfxParticle shard;
    shard.texture = "TEX_PFX_SHARD";
    shard.cellWidth = 0.5f;
    shard.cellHeight = 0.5f;
    shard.firstFrame = 0;
    shard.lastFrame = 4;
    shard.frameMode = 0;
    shard.spin = PfxFlat(1.0f);
    shard.dragTime = 0.7f;
    shard.gravity = -18.0f;
    shard.colour1 = PfxColours({ { 0.0f, 0.55f, 0.55f, 0.6f, 1.0f },
                                 { 0.75f, 0.55f, 0.55f, 0.6f, 1.0f },
                                 { 1.0f, 0.55f, 0.55f, 0.6f, 0.0f } });
    shard.colour2 = PfxColours({ { 0.0f, 0.6f, 0.5f, 0.65f, 1.0f },
                                 { 0.75f, 0.6f, 0.5f, 0.65f, 1.0f },
                                 { 1.0f, 0.6f, 0.5f, 0.65f, 0.0f } });
    PfxParticle glint = Additive("TEX_PFX_GLOW");
    glint.size = PfxRamp(1.0f, 0.4f);
    glint.dragTime = 0.5f;
    glint.colour1 = PfxColours({ { 0.0f, 0.9f, 0.8f, 1.0f, 1.0f },
                                 { 0.3f, 0.3f, 0.25f, 0.4f, 1.0f },
                                 { 0.6f, 0.9f, 0.8f, 1.0f, 1.0f },
                                 { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f } });
    glint.colour2 = glint.colour1;
    PfxParticle flash = Additive("TEX_PFX_GLOW");
    flash.colour1 = Fade(0.75f, 0.6f, 0.9f);
    flash.colour2 = flash.colour1;
    e.particles = { shard, glint, flash };

    PfxSpawner shards = Burst(0, 16.0f);
    Radial(&shards, 0.8f, 14.0f, 26.0f);
    shards.particleLife = PfxRange(0.7f, 1.1f);
    shards.size = HalfSize(1.8f, 2.6f);
    shards.spin = PfxRange(-9.0f, 9.0f);
    shards.blend = PfxRange(0.0f, 1.0f);
    PfxSpawner glints = Burst(1, 10.0f);
    Radial(&glints, 0.8f, 4.0f, 9.0f);
    glints.particleLife = PfxRange(0.3f, 0.6f);
    glints.size = HalfSize(1.0f, 1.3f);
    PfxSpawner flashes = Single(2, 0.2f, 6.0f);
    e.spawners = { shards, glints, flashes };
    e.emitters = EachOnce(3, AT_PLACE, 1.5f);
    return e;
}

// Steam from a dying ice or fire ball, which it follows: a first gush, then puffs rising toward
// the camera and drifting up the screen while the ball shrinks.
PfxEffect Steam()
{
    PfxEffect e;
    PfxParticle puff = Puff(0.5f, 0.32f, 0.2f);
    puff.size = PfxRamp(0.5f, 2.2f);
    puff.dragTime = 0.9f;
    puff.gravity = 6.0f;
    e.particles = { puff };

    PfxSpawner plume = Stream(0, 0.7f, 60.0f);
    plume.shape = 0;
    plume.offsetSize = PfxFlatVector(1.0f, 0.2f, 1.0f);
    plume.direction = PfxFlatVector(0.0f, 1.0f, 0.0f);
    plume.jitter = PfxFlatVector(2.2f, 0.5f, 2.2f);
    plume.speed = PfxRange(5.0f, 9.0f);
    plume.particleLife = PfxRange(0.7f, 1.2f);
    plume.size = HalfSize(2.5f, 3.5f);
    plume.spin = PfxRange(-1.5f, 1.5f);
    PfxSpawner gush = Burst(0, 6.0f);
    Radial(&gush, 1.0f, 8.0f, 14.0f);
    gush.particleLife = PfxRange(0.6f, 1.0f);
    gush.size = HalfSize(2.5f, 3.2f);
    gush.spin = PfxRange(-1.5f, 1.5f);
    e.spawners = { plume, gush };
    e.emitters = EachOnce(2, OWN_FRAME, 1.5f);
    return e;
}

// A pod launching its ball: a muzzle flash, sparks thrown along the launch direction and smoke.
PfxEffect PodLaunch()
{
    PfxEffect e;
    PfxParticle spark = Additive("TEX_PFX_GLOW");
    spark.size = PfxRamp(1.0f, 0.3f);
    spark.dragTime = 0.4f;
    spark.colour1 = Fade(1.0f, 0.85f, 0.5f, 0.4f);
    spark.colour2 = Fade(0.9f, 0.6f, 0.3f, 0.4f);
    PfxParticle smoke = Puff(0.35f, 0.35f, 0.15f);
    smoke.size = PfxRamp(0.6f, 1.5f);
    smoke.dragTime = 0.5f;
    PfxParticle flash = Additive("TEX_PFX_GLOW");
    flash.colour1 = Fade(1.0f, 0.9f, 0.6f);
    flash.colour2 = flash.colour1;
    e.particles = { spark, smoke, flash };

    PfxSpawner sparks = Burst(0, 16.0f);
    sparks.offsetSize = PfxFlatVector(0.3f, 0.1f, 0.3f);
    sparks.direction = PfxFlatVector(0.0f, 0.0f, 1.0f);
    sparks.jitter = PfxFlatVector(0.45f, 0.15f, 0.45f);
    sparks.speed = PfxRange(24.0f, 40.0f);
    sparks.particleLife = PfxRange(0.35f, 0.6f);
    sparks.size = HalfSize(1.2f, 1.6f);
    sparks.blend = PfxRange(0.0f, 1.0f);
    PfxSpawner smokes = Burst(1, 8.0f);
    smokes.offsetSize = PfxFlatVector(0.5f, 0.1f, 0.5f);
    smokes.direction = PfxFlatVector(0.0f, 0.3f, 1.0f);
    smokes.jitter = PfxFlatVector(0.5f, 0.2f, 0.5f);
    smokes.speed = PfxRange(8.0f, 14.0f);
    smokes.particleLife = PfxRange(0.7f, 1.1f);
    smokes.size = HalfSize(3.0f, 4.0f);
    smokes.spin = PfxRange(-1.0f, 1.0f);
    PfxSpawner flashes = Single(2, 0.15f, 5.0f);
    e.spawners = { sparks, smokes, flashes };
    e.emitters = EachOnce(3, OWN_FRAME, 1.5f);
    return e;
}

} // namespace

CG_GENERATOR(effects_pfx)
{
    bool ok = Write(outDir, "PFX_RED", Cluster());
    ok &= Write(outDir, "PFX_BOMB", Bomb());
    ok &= Write(outDir, "PFX_POP", Pop());
    ok &= Write(outDir, "PFX_BURST", BubbleBurst());
    ok &= Write(outDir, "PFX_SHATTER", Shatter());
    ok &= Write(outDir, "PFX_STEAM", Steam());
    ok &= Write(outDir, "PFX_PODLAUNCH", PodLaunch());
    return ok;
}
