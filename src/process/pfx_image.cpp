// Particle effect images: the "PFX" entry parsed into native templates with every count, index
// and offset checked against the entry, the effect registry, and the keyed curves.
#include "process/pfx.h"

#include <cmath>
#include <cstring>
#include <new>

#include "core/lmo.h"
#include "core/log.h"
#include "core/mem.h"
#include "graphics/math.h"
#include "graphics/mtl.h"
#include "process/pfx_internal.h"

PFX_RegistryRow PFX_Registry[PFX_MAX_SLOTS];

// A rate above this many particles a second could keep one update emitting for long after the
// particle cap is reached; no effect needs more than the cap in one burst.
static const float PFX_MAX_RATE = 20000.0f;
// No time, size, speed or colour of an effect comes near this; bounding every real keeps the
// curves' differences and the runtime's products finite, so no value read turns to NaN.
static const float PFX_MAX_REAL = 1.0e6f;

enum
{
    PFX_MAX_FRAME = 65535,  // the last atlas cell a particle may name
    PFX_MAX_COLUMNS = 4096, // cells across one texture
};

// The image's words are little-endian; the reader never looks outside the entry and marks the
// image bad at the first value that breaks the format.
struct ImageReader
{
    const uint8_t* data;
    size_t size;
    bool ok;

    int32_t Int(size_t at)
    {
        if (at > size || size - at < 4)
        {
            ok = false;
            return 0;
        }
        const uint8_t* p = data + at;
        return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
    }

    float Real(size_t at)
    {
        uint32_t bits = (uint32_t)Int(at);
        float value;
        memcpy(&value, &bits, sizeof(value));
        if (!(fabsf(value) <= PFX_MAX_REAL))
        {
            ok = false;
            return 0.0f;
        }
        return value;
    }

    Vector Vec(size_t at) { return Vector{ Real(at), Real(at + 4), Real(at + 8) }; }

    // An int that must lie in low..high.
    int Ranged(size_t at, int low, int high)
    {
        int value = Int(at);
        if (value < low || value > high)
            ok = false;
        return value;
    }
};

// Where the arrays of the templates go: a pool inside the image's block, filled in file order.
struct ArrayPool
{
    uint8_t* next;
    uint8_t* end;

    void* Take(size_t bytes)
    {
        if ((size_t)(end - next) < bytes)
            return nullptr;
        void* at = next;
        next += (bytes + 3) & ~(size_t)3;
        if (next > end)
            next = end;
        return at;
    }
};

struct ImageParse
{
    ImageReader in;
    ArrayPool pool;
    size_t q; // the running position in the entry

    // n reals at q into the pool; times must rise strictly from key to key.
    const float* Array(int n, bool times)
    {
        if (!in.ok)
            return nullptr;
        float* out = (float*)pool.Take((size_t)n * sizeof(float));
        if (!out)
        {
            in.ok = false;
            return nullptr;
        }
        for (int i = 0; i < n && in.ok; i++)
        {
            out[i] = in.Real(q + (size_t)i * 4);
            if (times && i > 0 && !(out[i] > out[i - 1]))
                in.ok = false;
        }
        q += (size_t)n * 4;
        return out;
    }

    // The key count of a curve record: at least one key, and no more than the rest of the entry
    // could hold.
    int Count(size_t at)
    {
        int n = in.Int(at);
        if (n < 1 || (size_t)n > in.size / 4)
            in.ok = false;
        return in.ok ? n : 0;
    }

    void Scalar(PFX_ScalarCurve* c, size_t at, bool withValues2)
    {
        c->count = Count(at);
        c->times = Array(c->count, true);
        c->values = Array(c->count, false);
        c->values2 = withValues2 ? Array(c->count, false) : nullptr;
    }

    void Vec(PFX_VectorCurve* c, size_t at)
    {
        c->count = Count(at);
        c->times = Array(c->count, true);
        c->x = Array(c->count, false);
        c->y = Array(c->count, false);
        c->z = Array(c->count, false);
    }

    void Colour(PFX_ColourCurve* c, size_t at)
    {
        c->count = Count(at);
        c->times = Array(c->count, true);
        c->r = Array(c->count, false);
        c->g = Array(c->count, false);
        c->b = Array(c->count, false);
        c->a = Array(c->count, false);
    }

    // A length L, then L bytes; null when L is 0.
    const uint8_t* Bytes(int* count)
    {
        int length = in.Int(q);
        if (length < 0 || (size_t)length > in.size - (q + 4))
            in.ok = false;
        *count = in.ok ? length : 0;
        q += 4;
        if (!in.ok || length == 0)
            return nullptr;
        uint8_t* out = (uint8_t*)pool.Take((size_t)length);
        if (!out)
        {
            in.ok = false;
            return nullptr;
        }
        memcpy(out, in.data + q, (size_t)length);
        q += (size_t)length;
        return out;
    }
};

static bool RateInRange(const PFX_ScalarCurve& c)
{
    for (int i = 0; i < c.count; i++)
        if (c.values[i] > PFX_MAX_RATE || c.values2[i] > PFX_MAX_RATE)
            return false;
    return true;
}

static void ReadEmitter(ImageReader& in, size_t at, EmitterTemplate* e, int spawnerCount)
{
    e->startDelay = in.Real(at + 0x24);
    e->spawner = in.Ranged(at + 0x28, 0, spawnerCount - 1);
    e->interval = in.Real(at + 0x2C);
    e->repeats = in.Int(at + 0x30);
    e->offset = in.Vec(at + 0x34);
    e->up = in.Vec(at + 0x40);
    e->forward = in.Vec(at + 0x4C);
    e->red = in.Ranged(at + 0x58, 0, 255);
    e->green = in.Ranged(at + 0x5C, 0, 255);
    e->blue = in.Ranged(at + 0x60, 0, 255);
}

static void ReadSpawner(ImageReader& in, size_t at, SpawnerTemplate* s, int particleCount)
{
    s->offsetShape = in.Int(at + 0x24);
    s->life = in.Real(at + 0x28);
    s->extraLife = in.Real(at + 0x2C);
    s->particleCount = in.Ranged(at + 0x30, 0, PFX_SPAWNER_PARTICLES);
    for (int i = 0; i < PFX_SPAWNER_PARTICLES; i++)
        s->particles[i] =
            i < s->particleCount ? in.Ranged(at + 0x34 + 4 * (size_t)i, 0, particleCount - 1) : 0;
    s->radial = in.data[at + 0x5C];
    s->uniformScale = in.data[at + 0x5D];
}

static void ReadParticle(ImageReader& in, size_t at, ParticleTemplate* p, int spawnerCount)
{
    p->childCount = in.Ranged(at + 0x28, 0, PFX_PARTICLE_CHILDREN);
    for (int i = 0; i < PFX_PARTICLE_CHILDREN; i++)
    {
        bool used = i < p->childCount;
        p->children[i] = used ? in.Ranged(at + 0x2C + 4 * (size_t)i, 0, spawnerCount - 1) : 0;
        p->triggers[i] = used ? in.Real(at + 0x3C + 4 * (size_t)i) : 0.0f;
    }
    p->gravity = in.Real(at + 0x4C);
    p->dragTime = in.Real(at + 0x50);
    if (!(p->dragTime > 0.0f))
        in.ok = false;
    p->takeSpawnerColour = in.data[at + 0x54];

    memcpy(p->texture, in.data + at + 0xA0, PFX_NAME_SIZE);
    if (!memchr(p->texture, 0, PFX_NAME_SIZE))
        in.ok = false;
    p->material = 0;

    p->cellWidth = in.Real(at + 0xC0);
    p->cellHeight = in.Real(at + 0xC4);
    if (in.ok)
    {
        float columns = 1.0f / p->cellWidth + 0.5f;
        if (!(p->cellWidth > 0.0f) || !(columns >= 1.0f && columns < PFX_MAX_COLUMNS + 1))
            in.ok = false;
        else
            p->columns = (int)columns;
    }
    p->firstFrame = in.Ranged(at + 0xC8, 0, PFX_MAX_FRAME);
    p->lastFrame = in.Ranged(at + 0xCC, 0, PFX_MAX_FRAME);
    p->frameMode = in.Int(at + 0xD0);
    p->frameInterval = in.Real(at + 0xD4);
}

/*
====================
PFX_Relocate

The image is read in one pass with a running position from the end of the header, in the order
the format lays it out: the emitter, spawner and particle templates, then every spawner's
arrays and byte block, then every particle's. Its values go into one tracked block: the header
tables, the templates and a pool for the arrays, which the entry's own size bounds. Any count,
index or offset outside the entry or its tables, a real that is not finite or beyond any
effect's scale, curve times that do
not rise, or a value the runtime would divide by or count with that has no meaning (no drag
time, a cell width outside the texture, frames past the atlas, a rate beyond any burst), and the
image is refused.
====================
*/
PFX_ImageHeader* PFX_Relocate(const void* data, int size)
{
    if (!data || size < PFX_HEADER_BYTES)
        return nullptr;
    ImageReader in = { (const uint8_t*)data, (size_t)size, true };
    int spawnerCount = in.Ranged(240, 0, PFX_MAX_TEMPLATES);
    int particleCount = in.Ranged(244, 0, PFX_MAX_TEMPLATES);
    int emitterCount = in.Ranged(248, 0, PFX_MAX_TEMPLATES);
    if (!in.ok)
        return nullptr;
    size_t arrays = (size_t)PFX_HEADER_BYTES + (size_t)emitterCount * PFX_EMITTER_BYTES +
                    (size_t)spawnerCount * PFX_SPAWNER_BYTES + (size_t)particleCount * PFX_PARTICLE_BYTES;
    if (arrays > in.size)
        return nullptr;

    // The pool holds what the arrays and byte blocks take of the entry, each rounded up to whole
    // words.
    size_t poolBytes = (in.size - arrays) + 4 * (size_t)(spawnerCount + particleCount);
    size_t headerBytes = sizeof(PFX_ImageHeader);
    size_t templateBytes = (size_t)emitterCount * sizeof(EmitterTemplate) +
                           (size_t)spawnerCount * sizeof(SpawnerTemplate) +
                           (size_t)particleCount * sizeof(ParticleTemplate);
    uint8_t* block = (uint8_t*)MEM_AllocZero(headerBytes + templateBytes + poolBytes, "PFX_Relocate");
    if (!block)
        return nullptr;

    PFX_ImageHeader* image = new (block) PFX_ImageHeader();
    image->spawnerCount = spawnerCount;
    image->particleCount = particleCount;
    image->emitterCount = emitterCount;
    uint8_t* next = block + headerBytes;
    for (int i = 0; i < emitterCount; i++, next += sizeof(EmitterTemplate))
        image->emitters[i] = new (next) EmitterTemplate();
    for (int i = 0; i < spawnerCount; i++, next += sizeof(SpawnerTemplate))
        image->spawners[i] = new (next) SpawnerTemplate();
    for (int i = 0; i < particleCount; i++, next += sizeof(ParticleTemplate))
        image->particles[i] = new (next) ParticleTemplate();

    ImageParse parse = { in, ArrayPool{ next, next + poolBytes }, PFX_HEADER_BYTES };
    ImageReader& r = parse.in;
    for (int i = 0; i < emitterCount; i++, parse.q += PFX_EMITTER_BYTES)
    {
        image->emitters[i]->image = image;
        ReadEmitter(r, parse.q, image->emitters[i], spawnerCount);
    }
    for (int i = 0; i < spawnerCount; i++, parse.q += PFX_SPAWNER_BYTES)
    {
        image->spawners[i]->image = image;
        ReadSpawner(r, parse.q, image->spawners[i], particleCount);
    }
    for (int i = 0; i < particleCount; i++, parse.q += PFX_PARTICLE_BYTES)
    {
        image->particles[i]->image = image;
        ReadParticle(r, parse.q, image->particles[i], spawnerCount);
    }

    size_t at = (size_t)PFX_HEADER_BYTES + (size_t)emitterCount * PFX_EMITTER_BYTES;
    for (int i = 0; i < spawnerCount && r.ok; i++, at += PFX_SPAWNER_BYTES)
    {
        SpawnerTemplate* s = image->spawners[i];
        parse.Scalar(&s->rate, at + 0x60, true);
        parse.Scalar(&s->particleLife, at + 0x70, true);
        parse.Scalar(&s->size, at + 0x80, true);
        parse.Scalar(&s->spin, at + 0x90, true);
        parse.Scalar(&s->blend, at + 0xA0, true);
        parse.Vec(&s->offsetSize, at + 0xB0);
        parse.Vec(&s->direction, at + 0xC4);
        parse.Vec(&s->jitter, at + 0xD8);
        parse.Scalar(&s->speed, at + 0xEC, true);
        s->bytes = parse.Bytes(&s->byteCount);
        if (r.ok && !RateInRange(s->rate))
            r.ok = false;
    }
    for (int i = 0; i < particleCount && r.ok; i++, at += PFX_PARTICLE_BYTES)
    {
        ParticleTemplate* p = image->particles[i];
        parse.Scalar(&p->size, at + 0x58, false);
        parse.Scalar(&p->spin, at + 0x64, false);
        parse.Colour(&p->colour1, at + 0x70);
        parse.Colour(&p->colour2, at + 0x88);
        p->bytes = parse.Bytes(&p->byteCount);
    }

    if (!r.ok)
    {
        MEM_Free(block, "PFX_Relocate");
        return nullptr;
    }
    return image;
}

/*
====================
PFX_Reset
====================
*/
void PFX_Reset()
{
    PFX_ClearLive();
    for (int slot = 0; slot < PFX_MAX_SLOTS; slot++)
    {
        if (PFX_Registry[slot].image)
            MEM_Free(PFX_Registry[slot].image, "PFX_Reset");
        PFX_Registry[slot] = PFX_RegistryRow{};
    }
    PFX_NextId = 1;
    PFX_Gravity = Vector{ 0.0f, 0.0f, -1.0f };
}

/*
====================
PFX_Register

The slots from 1 on are searched while they hold a name: the slot of the same name is reused,
else the first free one is taken. A slot that already has an image keeps it. A refused image
takes no slot, so starting its name later does nothing rather than something half made. The
entry's buffer is the registry's: it is freed once parsed, or when it is not needed. An empty
name is refused: its row would look free to every later search and hand them its slot.
====================
*/
int PFX_Register(const char* name, void* data, int size)
{
    if (!name || !name[0] || strlen(name) >= PFX_NAME_SIZE)
    {
        if (data)
            MEM_Free(data, "PFX_Register");
        return 0;
    }
    int slot = 1;
    while (slot < PFX_MAX_SLOTS && PFX_Registry[slot].name[0] && strcmp(PFX_Registry[slot].name, name) != 0)
        slot++;
    if (slot >= PFX_MAX_SLOTS || PFX_Registry[slot].image)
    {
        if (data)
            MEM_Free(data, "PFX_Register");
        return slot < PFX_MAX_SLOTS ? slot : 0;
    }

    PFX_ImageHeader* image = PFX_Relocate(data, size);
    if (data)
        MEM_Free(data, "PFX_Register");
    if (!image)
    {
        LOG_Print("%s is malformed", name);
        return 0;
    }
    for (int i = 0; i < image->particleCount; i++)
    {
        ParticleTemplate* p = image->particles[i];
        p->material = MTL_ForTexture(p->texture, MTL_BATCH_PNCT);
        const Material* m = MTL_Get(p->material);
        if (!m || !m->texture)
            LOG_Print("PFX : Missing Texture : %s", p->texture);
    }
    strcpy(PFX_Registry[slot].name, name);
    PFX_Registry[slot].image = image;
    return slot;
}

/*
====================
PFX_Find
====================
*/
int PFX_Find(const char* name)
{
    if (!name)
        return 0;
    for (int slot = 1; slot < PFX_MAX_SLOTS; slot++)
        if (PFX_Registry[slot].name[0] && strcmp(PFX_Registry[slot].name, name) == 0)
            return slot;
    return 0;
}

/*
====================
PFX_Load

A fresh copy of the source entry: its loaded mark is cleared first, since effect entries are
read once.
====================
*/
int PFX_Load(const char* source, const char* name)
{
    if (!source || !name)
        return 0;
    LMO_ClearLoaded(source);
    char* data = LMO_LoadCID(source, true);
    if (!data)
        return 0;
    return PFX_Register(name, data, LMO_CurrentSize);
}

/*
====================
PFX_ReplaceMaterial
====================
*/
void PFX_ReplaceMaterial(int slot, int oldMaterial, int newMaterial)
{
    if (slot <= 0 || slot >= PFX_MAX_SLOTS || !PFX_Registry[slot].image)
        return;
    PFX_ImageHeader* image = PFX_Registry[slot].image;
    for (int i = 0; i < image->particleCount; i++)
        if (image->particles[i]->material == oldMaterial)
            image->particles[i]->material = newMaterial;
}

/*
====================
PFX_Rand01

0..1 in 4096 steps from the shared generator.
====================
*/
float PFX_Rand01()
{
    return (float)(MATH_Rand() & 4095) / 4095.0f;
}

// The key k with times[k] <= t <= times[k + 1] for t clamped to the keys, and the fraction f of
// the way from key k to the next. Needs two keys or more.
static inline int CurveKey(float t, const float* times, int count, float* f)
{
    if (!(t > times[0]))
        t = times[0];
    if (t > times[count - 1])
        t = times[count - 1];
    int k = 0;
    while (k < count - 2 && t > times[k + 1])
        k++;
    *f = (t - times[k]) / (times[k + 1] - times[k]);
    return k;
}

static inline float Lerp(const float* values, int k, float f)
{
    return values[k] + (values[k + 1] - values[k]) * f;
}

/*
====================
PFX_Curve

A curve of one key gives its value and draws no random number; with values2, every evaluation
picks a new point between the two curves.
====================
*/
float PFX_Curve(float t, const PFX_ScalarCurve& curve)
{
    if (curve.count < 2)
        return curve.count == 1 ? curve.values[0] : 0.0f;
    float f;
    int k = CurveKey(t, curve.times, curve.count, &f);
    float v = Lerp(curve.values, k, f);
    if (!curve.values2)
        return v;
    float w = Lerp(curve.values2, k, f);
    return v + PFX_Rand01() * (w - v);
}

Vector PFX_Curve(float t, const PFX_VectorCurve& curve)
{
    if (curve.count < 2)
        return curve.count == 1 ? Vector{ curve.x[0], curve.y[0], curve.z[0] } : Vector{ 0.0f, 0.0f, 0.0f };
    float f;
    int k = CurveKey(t, curve.times, curve.count, &f);
    return Vector{ Lerp(curve.x, k, f), Lerp(curve.y, k, f), Lerp(curve.z, k, f) };
}

void PFX_CurveColour(float t, const PFX_ColourCurve& curve, float out[4])
{
    if (curve.count < 2)
    {
        bool one = curve.count == 1;
        out[0] = one ? curve.r[0] : 0.0f;
        out[1] = one ? curve.g[0] : 0.0f;
        out[2] = one ? curve.b[0] : 0.0f;
        out[3] = one ? curve.a[0] : 0.0f;
        return;
    }
    float f;
    int k = CurveKey(t, curve.times, curve.count, &f);
    out[0] = Lerp(curve.r, k, f);
    out[1] = Lerp(curve.g, k, f);
    out[2] = Lerp(curve.b, k, f);
    out[3] = Lerp(curve.a, k, f);
}
