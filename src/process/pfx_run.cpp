// The particle runtime: starting and stopping effects, and the once-a-frame update of the live
// emitters, spawners and particles by real time.
#include "process/pfx.h"

#include <cmath>

#include "graphics/math.h"
#include "graphics/mtx.h"
#include "process/pfx_internal.h"
#include "process/proc.h"

int PFX_NextId = 1;
Vector PFX_Gravity = { 0.0f, 0.0f, -1.0f };

Emitter* PFX_Emitters[PFX_MAX_EMITTERS];
int PFX_EmitterCount;
Spawner* PFX_Spawners[PFX_MAX_SPAWNERS];
int PFX_SpawnerCount;
Particle* PFX_Particles[PFX_MAX_PARTICLES];
int PFX_ParticleCount;

static const float PFX_TWO_PI = 6.2831855f;

// The live records: each kind has as many records as its list has places, so a list with room
// always finds a spare record, and no frame allocates.
template <typename Record, int Capacity> struct RecordPool
{
    Record records[Capacity];
    Record* spare[Capacity];
    int spareCount = -1; // -1 until first used

    Record* Take()
    {
        if (spareCount < 0)
        {
            for (int i = 0; i < Capacity; i++)
                spare[i] = &records[Capacity - 1 - i];
            spareCount = Capacity;
        }
        Record* r = spare[--spareCount];
        *r = Record{};
        return r;
    }
    void Give(Record* r) { spare[spareCount++] = r; }
};

static RecordPool<Emitter, PFX_MAX_EMITTERS> s_emitters;
static RecordPool<Spawner, PFX_MAX_SPAWNERS> s_spawners;
static RecordPool<Particle, PFX_MAX_PARTICLES> s_particles;

// Removal moves the last entry into the freed place.
static void RemoveEmitter(int i)
{
    s_emitters.Give(PFX_Emitters[i]);
    PFX_Emitters[i] = PFX_Emitters[--PFX_EmitterCount];
}

static void RemoveSpawner(int i)
{
    s_spawners.Give(PFX_Spawners[i]);
    PFX_Spawners[i] = PFX_Spawners[--PFX_SpawnerCount];
}

static void RemoveParticle(int i)
{
    s_particles.Give(PFX_Particles[i]);
    PFX_Particles[i] = PFX_Particles[--PFX_ParticleCount];
}

void PFX_ClearLive()
{
    while (PFX_EmitterCount)
        RemoveEmitter(PFX_EmitterCount - 1);
    while (PFX_SpawnerCount)
        RemoveSpawner(PFX_SpawnerCount - 1);
    while (PFX_ParticleCount)
        RemoveParticle(PFX_ParticleCount - 1);
}

// v as a direction turned by a basis (rows right, up, forward).
static inline Vector Turn(const Matrix& m, const Vector& v)
{
    return Vector{ v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
                   v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
                   v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] };
}

/*
====================
PFX_StartAt

One emitter per emitter template. When the emitter list fills up, the emitters started so far
stay and the id is not used up, so the next effect started shares it.
====================
*/
int PFX_StartAt(PFX_ImageHeader* image, const Vector& position, const Vector& up, const Vector& forward)
{
    if (!image)
        return 0;
    for (int i = 0; i < image->emitterCount; i++)
    {
        if (PFX_EmitterCount >= PFX_MAX_EMITTERS)
            return 0;
        Emitter* e = s_emitters.Take();
        e->source = image->emitters[i];
        e->timer = e->source->startDelay;
        e->position = position;
        e->up = up;
        e->forward = forward;
        VEC_Orthonormalise(&e->forward, &e->up);
        e->id = PFX_NextId;
        PFX_Emitters[PFX_EmitterCount++] = e;
    }
    return PFX_NextId++;
}

/*
====================
PFX_StartOnProcess

As PFX_StartAt, the emitters following the process and taking its placement as it is.
====================
*/
int PFX_StartOnProcess(PFX_ImageHeader* image, Process* process)
{
    if (!image || !process)
        return 0;
    for (int i = 0; i < image->emitterCount; i++)
    {
        if (PFX_EmitterCount >= PFX_MAX_EMITTERS)
            return 0;
        Emitter* e = s_emitters.Take();
        e->source = image->emitters[i];
        e->timer = e->source->startDelay;
        e->process = process;
        e->position = process->placement.position;
        e->up = process->placement.up;
        e->forward = process->placement.forward;
        e->id = PFX_NextId;
        PFX_Emitters[PFX_EmitterCount++] = e;
    }
    return PFX_NextId++;
}

static PFX_ImageHeader* SlotImage(int slot)
{
    if (slot <= 0 || slot >= PFX_MAX_SLOTS)
        return nullptr;
    return PFX_Registry[slot].image;
}

int PFX_StartIndex(int slot, const Vector& position, const Vector& up, const Vector& forward)
{
    return PFX_StartAt(SlotImage(slot), position, up, forward);
}

int PFX_AttachIndex(int slot, Process* process)
{
    return PFX_StartOnProcess(SlotImage(slot), process);
}

/*
====================
PFX_Stop

Every emitter, spawner and particle of the effect. A spawner of another effect never follows
one of these particles (children take their particle's id), but one that did would be let go
rather than left pointing at a freed record.
====================
*/
void PFX_Stop(int id)
{
    for (int i = 0; i < PFX_EmitterCount;)
        if (PFX_Emitters[i]->id == id)
            RemoveEmitter(i);
        else
            i++;
    for (int i = 0; i < PFX_SpawnerCount;)
        if (PFX_Spawners[i]->id == id)
            RemoveSpawner(i);
        else
            i++;
    for (int i = 0; i < PFX_SpawnerCount; i++)
        if (PFX_Spawners[i]->particle && PFX_Spawners[i]->particle->id == id)
            PFX_Spawners[i]->particle = nullptr;
    for (int i = 0; i < PFX_ParticleCount;)
        if (PFX_Particles[i]->id == id)
            RemoveParticle(i);
        else
            i++;
}

/*
====================
PFX_StopForProcess

Called as the process is destroyed. Its emitters' effects are stopped, and so are the effects of
spawners that still follow it after their emitter has ended: either would otherwise read the
destroyed record in the next update.
====================
*/
void PFX_StopForProcess(Process* process)
{
    if (!process)
        return;
    for (int i = 0; i < PFX_EmitterCount;)
        if (PFX_Emitters[i]->process == process)
            PFX_Stop(PFX_Emitters[i]->id);
        else
            i++;
    for (int i = 0; i < PFX_SpawnerCount;)
        if (PFX_Spawners[i]->process == process)
            PFX_Stop(PFX_Spawners[i]->id);
        else
            i++;
}

void PFX_SetGravity(const Vector& gravity)
{
    PFX_Gravity = gravity;
}

/*
====================
PFX_InitSpawner
====================
*/
static void PFX_InitSpawner(Spawner* s, const SpawnerTemplate* t)
{
    s->source = t;
    s->age = 0.0f;
    s->accumulator = 0.0f;
    s->normalisedAge = 0.001f;
    s->process = nullptr;
    s->particle = nullptr;
    s->life = MATH_RandFloat(t->life, t->extraLife);
}

/*
====================
PFX_FollowParticle
====================
*/
static void PFX_FollowParticle(Spawner* s, const Particle* p)
{
    s->position = p->position;
    s->forward = p->velocity;
    VEC_Normalise(&s->forward);
    s->up = Vector{ 0.1f, 0.8f, 0.1f };
    VEC_Orthonormalise(&s->forward, &s->up);
}

// A spawner of the template for a particle's child, with the particle's id and colour; null
// when the spawner list is full.
static Spawner* StartChild(const Particle* p, int child)
{
    if (PFX_SpawnerCount >= PFX_MAX_SPAWNERS)
        return nullptr;
    const ParticleTemplate* pt = p->source;
    Spawner* s = s_spawners.Take();
    PFX_InitSpawner(s, pt->image->spawners[pt->children[child]]);
    s->id = p->id;
    s->colour = p->colour;
    PFX_FollowParticle(s, p);
    PFX_Spawners[PFX_SpawnerCount++] = s;
    return s;
}

/*
====================
PFX_InitParticle
====================
*/
static void PFX_InitParticle(Particle* p, const ParticleTemplate* t, const Spawner* s)
{
    p->source = t;
    p->age = 0.0f;
    p->frame = 0;
    p->frameTimer = 0.0f;
    p->normalisedAge = 0.001f;
    p->life = PFX_Curve(s->normalisedAge, s->source->particleLife);
}

float PFX_SpawnerSpeed(const Spawner* s)
{
    return PFX_Curve(s->normalisedAge, s->source->speed);
}

/*
====================
PFX_SpawnOffset

In world axes, not turned by the spawner's frame. The random numbers are drawn x, y, z in turn.
====================
*/
static Vector PFX_SpawnOffset(const Spawner* s)
{
    const SpawnerTemplate* t = s->source;
    Vector size = PFX_Curve(s->normalisedAge, t->offsetSize);
    if (t->uniformScale)
        size = VEC_Scale(size, MATH_RandFloat(0.0f, 1.0f));
    Vector v = { 0.0f, 0.0f, 0.0f };
    if (t->offsetShape == PFX_SHAPE_SPHERE)
    {
        float length = MATH_RandFloat(0.01f, 0.99f);
        RandomVector(&v, length);
        v = Vector{ v.x * size.x, v.y * size.y, v.z * size.z };
    }
    else if (t->offsetShape == PFX_SHAPE_BOX)
    {
        v.x = MATH_RandFloat(-size.x, 2.0f * size.x);
        v.y = MATH_RandFloat(-size.y, 2.0f * size.y);
        v.z = MATH_RandFloat(-size.z, 2.0f * size.z);
    }
    return v;
}

/*
====================
PFX_SpawnVelocity
====================
*/
static Vector PFX_SpawnVelocity(const Spawner* s)
{
    const SpawnerTemplate* t = s->source;
    Vector d = PFX_Curve(s->normalisedAge, t->direction);
    Vector j = PFX_Curve(s->normalisedAge, t->jitter);
    d.x += MATH_RandFloat(-j.x, 2.0f * j.x);
    d.y += MATH_RandFloat(-j.y, 2.0f * j.y);
    d.z += MATH_RandFloat(-j.z, 2.0f * j.z);
    VEC_SetLength(&d, PFX_SpawnerSpeed(s));
    return d;
}

/*
====================
EmitParticle

One particle from a spawner, at the spawner's normalised age. The template is picked with
MATH_RandInt(0, count - 1), which never gives the last listed of two or more.
====================
*/
static void EmitParticle(Spawner* s)
{
    const SpawnerTemplate* st = s->source;
    float t = s->normalisedAge;
    int pick = MATH_RandInt(0, st->particleCount - 1);
    const ParticleTemplate* pt = st->image->particles[st->particles[pick]];
    Particle* p = s_particles.Take();
    PFX_InitParticle(p, pt, s);
    PFX_Particles[PFX_ParticleCount++] = p;

    p->size = PFX_Curve(t, st->size);
    p->angle = MATH_RandFloat(0.0f, PFX_TWO_PI);
    p->spin = PFX_Curve(t, st->spin);
    p->id = s->id;
    p->blend = PFX_Curve(t, st->blend);
    if (pt->takeSpawnerColour)
        p->colour = s->colour;

    if (st->radial)
    {
        Vector offset = PFX_SpawnOffset(s);
        p->velocity = offset;
        VEC_SetLength(&p->velocity, PFX_SpawnerSpeed(s));
        p->position = VEC_Add(s->position, offset);
    }
    else
    {
        p->velocity = PFX_SpawnVelocity(s);
        p->position = VEC_Add(s->position, PFX_SpawnOffset(s));
    }
    Matrix basis;
    MTX_BasisUpForward(&basis, &s->up, &s->forward);
    p->velocity = Turn(basis, p->velocity);

    switch (pt->frameMode)
    {
    case PFX_FRAME_BY_AGE:
        p->frame = pt->firstFrame;
        break;
    case PFX_FRAME_FIXED:
    case PFX_FRAME_CYCLE:
    case PFX_FRAME_RANDOM:
        p->frame = MATH_RandInt(pt->firstFrame, pt->lastFrame - pt->firstFrame);
        break;
    default:
        p->frame = 0;
        break;
    }

    for (int c = 0; c < pt->childCount; c++)
        if (pt->triggers[c] == 0.0f)
            if (Spawner* child = StartChild(p, c))
                child->particle = p;
}

/*
====================
UpdateEmitters
====================
*/
static void UpdateEmitters(float dt)
{
    for (int i = 0; i < PFX_EmitterCount;)
    {
        Emitter* e = PFX_Emitters[i];
        const EmitterTemplate* et = e->source;
        e->timer -= dt;
        if (e->timer <= 0.0f)
        {
            if (PFX_SpawnerCount < PFX_MAX_SPAWNERS)
            {
                Spawner* s = s_spawners.Take();
                PFX_InitSpawner(s, et->image->spawners[et->spawner]);
                s->position = et->offset;
                s->up = et->up;
                s->forward = et->forward;
                s->process = e->process;
                VEC_Orthonormalise(&s->forward, &s->up);
                s->colour =
                    0xFF000000u | (uint32_t)et->red << 16 | (uint32_t)et->green << 8 | (uint32_t)et->blue;
                PFX_Spawners[PFX_SpawnerCount++] = s;
                if (e->process)
                {
                    e->position = e->process->placement.position;
                    e->up = e->process->placement.up;
                    e->forward = e->process->placement.forward;
                }
                Matrix basis;
                MTX_BasisUpForward(&basis, &e->up, &e->forward);
                s->position = VEC_Add(Turn(basis, s->position), e->position);
                s->up = Turn(basis, s->up);
                s->forward = Turn(basis, s->forward);
                s->id = e->id;
            }
            if (e->fired < et->repeats)
            {
                e->fired++;
                e->timer = et->interval;
            }
            else
            {
                RemoveEmitter(i);
                continue;
            }
        }
        if (e->process && e->process->state == PROC_STATE_DYING)
        {
            RemoveEmitter(i);
            continue;
        }
        i++;
    }
}

/*
====================
UpdateSpawners

Spawners made in this pass (children born with a particle) are at the end of the list and get
their turn in it too. The emission loop stops should the accumulator stop moving (a spawner so
old that one interval no longer changes it), which would otherwise never end.
====================
*/
static void UpdateSpawners(float dt)
{
    for (int i = 0; i < PFX_SpawnerCount;)
    {
        Spawner* s = PFX_Spawners[i];
        const SpawnerTemplate* st = s->source;
        if (s->life == 0.0f)
            s->normalisedAge = 0.0f;
        else
        {
            s->age = fminf(s->age, s->life);
            s->normalisedAge = s->age / s->life;
        }
        if (s->particle)
        {
            const Particle* p = s->particle;
            PFX_FollowParticle(s, p);
            s->colour = p->colour;
            s->age = p->age;
            s->life = p->life;
            s->normalisedAge = p->normalisedAge;
        }
        else if (s->process)
        {
            s->position = s->process->placement.position;
            s->up = s->process->placement.up;
            s->forward = s->process->placement.forward;
        }

        float rate = PFX_Curve(s->normalisedAge, st->rate);
        if (s->life == 0.0f && rate < 1.0f)
            rate = 1.0f;
        if (rate > 0.0f || s->life == 0.0f)
        {
            float interval = 1.0f / rate;
            if (s->life == 0.0f)
                s->accumulator = s->age - interval * rate;
            float next = s->accumulator + interval;
            while (s->age >= next)
            {
                if (s->life != 0.0f)
                    s->normalisedAge = s->accumulator / s->life;
                else
                    s->normalisedAge = -s->accumulator / (rate * interval);
                if (PFX_ParticleCount < PFX_MAX_PARTICLES && st->particleCount > 0)
                    EmitParticle(s);
                if (next == s->accumulator)
                    break;
                s->accumulator = next;
                next = s->accumulator + interval;
            }
        }

        s->age += dt;
        if (s->age > s->life || (s->process && s->process->state == PROC_STATE_DYING))
        {
            RemoveSpawner(i);
            continue;
        }
        i++;
    }
}

// A channel between the two colour curves, clamped to 0..1 as every packed colour is, so a
// value past the ends never wraps round to its opposite.
static inline uint32_t Channel(float c1, float c2, float blend)
{
    float v = c1 + (c2 - c1) * blend;
    if (!(v > 0.0f))
        v = 0.0f;
    if (v > 1.0f)
        v = 1.0f;
    return (uint32_t)(int)(v * 255.0f);
}

/*
====================
PFX_ParticleColour
====================
*/
uint32_t PFX_ParticleColour(const Particle* p)
{
    float c1[4], c2[4];
    PFX_CurveColour(p->normalisedAge, p->source->colour1, c1);
    PFX_CurveColour(p->normalisedAge, p->source->colour2, c2);
    return Channel(c1[3], c2[3], p->blend) << 24 | Channel(c1[0], c2[0], p->blend) << 16 |
           Channel(c1[1], c2[1], p->blend) << 8 | Channel(c1[2], c2[2], p->blend);
}

uint32_t PFX_ParticleAlpha(const Particle* p)
{
    float c1[4], c2[4];
    PFX_CurveColour(p->normalisedAge, p->source->colour1, c1);
    PFX_CurveColour(p->normalisedAge, p->source->colour2, c2);
    return Channel(c1[3], c2[3], p->blend);
}

/*
====================
UpdateParticles
====================
*/
static void UpdateParticles(float dt)
{
    for (int i = 0; i < PFX_ParticleCount;)
    {
        Particle* p = PFX_Particles[i];
        const ParticleTemplate* pt = p->source;
        p->age += dt;
        if (p->age >= p->life)
        {
            for (int c = 0; c < pt->childCount; c++)
                if (pt->triggers[c] == 1.0f)
                    StartChild(p, c);
            for (int k = 0; k < PFX_SpawnerCount; k++)
                if (PFX_Spawners[k]->particle == p)
                {
                    PFX_Spawners[k]->particle = nullptr;
                    PFX_Spawners[k]->age = PFX_Spawners[k]->life;
                }
            RemoveParticle(i);
            continue;
        }

        float previous = p->normalisedAge;
        p->normalisedAge = p->age / p->life;
        for (int c = 0; c < pt->childCount; c++)
            if (pt->triggers[c] > previous && pt->triggers[c] <= p->normalisedAge)
                StartChild(p, c);

        p->angle += dt * PFX_Curve(p->normalisedAge, pt->spin) * p->spin;
        p->velocity = VEC_Sub(p->velocity, VEC_Scale(p->velocity, dt / pt->dragTime));
        p->velocity = VEC_Add(p->velocity, VEC_Scale(PFX_Gravity, pt->gravity * dt));
        p->position = VEC_Add(p->position, VEC_Scale(p->velocity, dt));
        if (pt->takeSpawnerColour)
            p->colour = PFX_ParticleAlpha(p) << 24 | (p->colour & 0xFFFFFFu);
        else
            p->colour = PFX_ParticleColour(p);

        switch (pt->frameMode)
        {
        case PFX_FRAME_BY_AGE:
            p->frame = pt->firstFrame + (int)((float)(pt->lastFrame - pt->firstFrame + 1) * p->normalisedAge);
            break;
        case PFX_FRAME_CYCLE:
            p->frameTimer += dt;
            if (p->frameTimer > pt->frameInterval)
            {
                p->frameTimer -= pt->frameInterval;
                p->frame++;
                if (p->frame > pt->lastFrame)
                    p->frame = pt->firstFrame;
            }
            break;
        case PFX_FRAME_RANDOM:
            p->frameTimer += dt;
            if (p->frameTimer > pt->frameInterval)
            {
                p->frameTimer -= pt->frameInterval;
                int f = MATH_RandInt(pt->firstFrame, pt->lastFrame - pt->firstFrame);
                if (f != p->frame)
                    p->frame = f;
                else if (++p->frame > pt->lastFrame)
                    p->frame = pt->firstFrame;
            }
            break;
        default:
            break;
        }
        i++;
    }
}

/*
====================
PFX_Update

Once a frame by real time; a frame time of 0 changes nothing at all.
====================
*/
void PFX_Update(float seconds)
{
    if (seconds == 0.0f)
        return;
    PROC_Self = nullptr;
    UpdateEmitters(seconds);
    UpdateSpawners(seconds);
    UpdateParticles(seconds);
}
