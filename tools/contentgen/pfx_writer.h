// The particle effect writer: an effect described as emitter, spawner and particle templates
// with keyed curves, written as the effect image the game's reader accepts (a header of 63
// words, then the templates, then their arrays, all words little-endian). Used by the effect
// generator and by tests.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// A curve of keys at rising times. values2 is the second curve of a random range; left empty
// it repeats values.
struct PfxCurve
{
    // The image stores only the number of times, so values, and values2 when given, must have
    // exactly as many entries.
    std::vector<float> times, values, values2;
};

// Three components over one set of times. There is no second curve here, so a vector curve cannot
// describe a random range.
struct PfxVectorCurve
{
    std::vector<float> times, x, y, z;
};

struct PfxColourCurve
{
    std::vector<float> times, r, g, b, a;
};

// One value over the whole life (two keys, so that a range still gets its random pick).
inline PfxCurve PfxFlat(float v)
{
    return PfxCurve{ { 0.0f, 1.0f }, { v, v }, {} };
}

// A random pick between low and high over the whole life.
inline PfxCurve PfxRange(float low, float high)
{
    // PfxRange(2, 5) holds 2 at both keys of values and 5 at both keys of values2. Only spawner
    // curves are written with values2; a range given to a particle's size or spin keeps just its
    // low side.
    return PfxCurve{ { 0.0f, 1.0f }, { low, low }, { high, high } };
}

// From a to b over the life.
inline PfxCurve PfxRamp(float a, float b)
{
    return PfxCurve{ { 0.0f, 1.0f }, { a, b }, {} };
}

// Keys as (time, value) pairs.
inline PfxCurve PfxKeys(std::initializer_list<std::pair<float, float>> keys)
{
    // Keys stay in the order given and are not sorted, so the caller lists them by rising time.
    PfxCurve c;
    for (const auto& k : keys)
    {
        c.times.push_back(k.first);
        c.values.push_back(k.second);
    }
    return c;
}

inline PfxVectorCurve PfxFlatVector(float x, float y, float z)
{
    return PfxVectorCurve{ { 0.0f, 1.0f }, { x, x }, { y, y }, { z, z } };
}

inline PfxVectorCurve PfxRampVector(float x0, float y0, float z0, float x1, float y1, float z1)
{
    return PfxVectorCurve{ { 0.0f, 1.0f }, { x0, x1 }, { y0, y1 }, { z0, z1 } };
}

// Keys as (time, r, g, b, a).
struct PfxColourKey
{
    float t, r, g, b, a;
};

inline PfxColourCurve PfxColours(std::initializer_list<PfxColourKey> keys)
{
    PfxColourCurve c;
    for (const auto& k : keys)
    {
        c.times.push_back(k.t);
        c.r.push_back(k.r);
        c.g.push_back(k.g);
        c.b.push_back(k.b);
        c.a.push_back(k.a);
    }
    return c;
}

struct PfxEmitter
{
    float startDelay = 0.0f;
    int spawner = 0;
    float interval = 0.0f;
    int repeats = 0;
    float offset[3] = { 0.0f, 0.0f, 0.0f };
    float up[3] = { 0.0f, 1.0f, 0.0f };
    float forward[3] = { 0.0f, 0.0f, 1.0f };
    int colour[3] = { 255, 255, 255 };
};

struct PfxSpawner
{
    int shape = 0;     // 0 sphere, 1 box
    float life = 0.0f; // 0: a one-update burst
    float extraLife = 0.0f;
    // Keep to ten entries, the number of index slots in the spawner's template.
    std::vector<int> particles; // the first is picked from one or two; list k + 1 for k
    bool radial = false;
    bool uniformScale = false;
    PfxCurve rate = PfxFlat(10.0f);
    PfxCurve particleLife = PfxFlat(1.0f); // seconds
    PfxCurve size = PfxFlat(1.0f);
    PfxCurve spin = PfxFlat(0.0f);
    PfxCurve blend = PfxFlat(0.0f);
    PfxVectorCurve offsetSize = PfxFlatVector(0.0f, 0.0f, 0.0f);
    PfxVectorCurve direction = PfxFlatVector(0.0f, 0.0f, 1.0f);
    PfxVectorCurve jitter = PfxFlatVector(0.0f, 0.0f, 0.0f);
    PfxCurve speed = PfxFlat(1.0f);
    std::string bytes;
};

struct PfxParticle
{
    std::vector<int> children;   // spawner template indices, at most 4
    std::vector<float> triggers; // one per child
    float gravity = 0.0f;
    float dragTime = 1000.0f;
    bool takeSpawnerColour = false;
    PfxCurve size = PfxFlat(1.0f); // over the normalised age
    PfxCurve spin = PfxFlat(1.0f);
    PfxColourCurve colour1 = PfxColours({ { 0, 0.5f, 0.5f, 0.5f, 1 }, { 1, 0.5f, 0.5f, 0.5f, 1 } });
    PfxColourCurve colour2 = PfxColours({ { 0, 0.5f, 0.5f, 0.5f, 1 }, { 1, 0.5f, 0.5f, 0.5f, 1 } });
    std::string texture;
    float cellWidth = 1.0f, cellHeight = 1.0f;
    int firstFrame = 0, lastFrame = 0;
    int frameMode = 1; // 0 random fixed, 1 by age, 2 cycle, 3 random
    float frameInterval = 0.1f;
    std::string bytes;
};

// The three lists become the image's templates in list order, so a template's index is its
// position here. Inserting or removing a spawner shifts the indices that particles' children hold.
struct PfxEffect
{
    std::vector<PfxEmitter> emitters;
    std::vector<PfxSpawner> spawners;
    std::vector<PfxParticle> particles;

    // Writes all fixed-size templates first and their variable-length arrays after them. With one
    // emitter, one spawner and one particle the arrays start at byte 252 + 100 + 256 + 220 = 828;
    // with default curves and empty byte strings they add 244 for the spawner and 116 for the
    // particle, 1188 in all.
    std::vector<uint8_t> Write() const
    {
        std::vector<uint8_t> out(252, 0);
        // The counts go in the header's last three words as spawners, particles, emitters, which
        // is not the order of the templates that follow: emitters, spawners, particles.
        Put(out, 240, (int32_t)spawners.size());
        Put(out, 244, (int32_t)particles.size());
        Put(out, 248, (int32_t)emitters.size());

        for (const PfxEmitter& e : emitters)
        {
            // Kept as an offset rather than a pointer, since growing the vector may move its
            // storage. The template's first 0x24 bytes stay zero.
            size_t at = Grow(out, 100);
            PutReal(out, at + 0x24, e.startDelay);
            Put(out, at + 0x28, e.spawner);
            PutReal(out, at + 0x2C, e.interval);
            Put(out, at + 0x30, e.repeats);
            for (int i = 0; i < 3; i++)
            {
                PutReal(out, at + 0x34 + 4 * i, e.offset[i]);
                PutReal(out, at + 0x40 + 4 * i, e.up[i]);
                PutReal(out, at + 0x4C + 4 * i, e.forward[i]);
                Put(out, at + 0x58 + 4 * i, e.colour[i]);
            }
        }
        for (const PfxSpawner& s : spawners)
        {
            size_t at = Grow(out, 256);
            Put(out, at + 0x24, s.shape);
            PutReal(out, at + 0x28, s.life);
            PutReal(out, at + 0x2C, s.extraLife);
            Put(out, at + 0x30, (int32_t)s.particles.size());
            for (size_t i = 0; i < s.particles.size() && i < 10; i++)
                Put(out, at + 0x34 + 4 * i, s.particles[i]);
            // Flags take one byte each; the two bytes after them stay zero, so the counts start on
            // a word boundary at 0x60.
            out[at + 0x5C] = s.radial;
            out[at + 0x5D] = s.uniformScale;
            // Only key counts go in the template. After each count one zero word is left for every
            // array the curve writes later: three for a scalar curve, hence steps of 16 bytes, and
            // four for a vector curve, hence steps of 20.
            Put(out, at + 0x60, Count(s.rate));
            Put(out, at + 0x70, Count(s.particleLife));
            Put(out, at + 0x80, Count(s.size));
            Put(out, at + 0x90, Count(s.spin));
            Put(out, at + 0xA0, Count(s.blend));
            Put(out, at + 0xB0, (int32_t)s.offsetSize.times.size());
            Put(out, at + 0xC4, (int32_t)s.direction.times.size());
            Put(out, at + 0xD8, (int32_t)s.jitter.times.size());
            Put(out, at + 0xEC, Count(s.speed));
        }
        for (const PfxParticle& p : particles)
        {
            size_t at = Grow(out, 220);
            Put(out, at + 0x28, (int32_t)p.children.size());
            // Four slots each: the children fill 0x2C to 0x3C and the triggers 0x3C to 0x4C, where
            // gravity begins. A child without a trigger gets 0.
            for (size_t i = 0; i < p.children.size() && i < 4; i++)
            {
                Put(out, at + 0x2C + 4 * i, p.children[i]);
                PutReal(out, at + 0x3C + 4 * i, i < p.triggers.size() ? p.triggers[i] : 0.0f);
            }
            PutReal(out, at + 0x4C, p.gravity);
            PutReal(out, at + 0x50, p.dragTime);
            out[at + 0x54] = p.takeSpawnerColour;
            // Particle scalars have no values2, so their steps are 12 bytes: the count and two
            // zero words. Colour curves have five arrays and take 24.
            Put(out, at + 0x58, Count(p.size));
            Put(out, at + 0x64, Count(p.spin));
            Put(out, at + 0x70, (int32_t)p.colour1.times.size());
            Put(out, at + 0x88, (int32_t)p.colour2.times.size());
            // The name's field is 32 bytes, up to cellWidth at 0xC0. Copying at most 31 leaves a
            // zero from Grow as terminator; longer names are cut.
            memcpy(&out[at + 0xA0], p.texture.c_str(), std::min<size_t>(p.texture.size(), 31));
            PutReal(out, at + 0xC0, p.cellWidth);
            PutReal(out, at + 0xC4, p.cellHeight);
            Put(out, at + 0xC8, p.firstFrame);
            Put(out, at + 0xCC, p.lastFrame);
            Put(out, at + 0xD0, p.frameMode);
            PutReal(out, at + 0xD4, p.frameInterval);
        }

        // No array positions are stored, so a reader can find the arrays only from the counts and
        // this order. It must match the order of the counts in the template, which is why speed
        // comes after the vector curves.
        for (const PfxSpawner& s : spawners)
        {
            for (const PfxCurve* c : { &s.rate, &s.particleLife, &s.size, &s.spin, &s.blend })
                Scalar(out, *c, true);
            for (const PfxVectorCurve* c : { &s.offsetSize, &s.direction, &s.jitter })
                for (const std::vector<float>* a : { &c->times, &c->x, &c->y, &c->z })
                    Reals(out, *a);
            Scalar(out, s.speed, true);
            Block(out, s.bytes);
        }
        for (const PfxParticle& p : particles)
        {
            Scalar(out, p.size, false);
            Scalar(out, p.spin, false);
            for (const PfxColourCurve* c : { &p.colour1, &p.colour2 })
                for (const std::vector<float>* a : { &c->times, &c->r, &c->g, &c->b, &c->a })
                    Reals(out, *a);
            Block(out, p.bytes);
        }
        return out;
    }

  private:
    static int32_t Count(const PfxCurve& c) { return (int32_t)c.times.size(); }

    // Appends zeroed bytes and returns the offset where they begin, so fields that are not set
    // afterwards read as 0.
    static size_t Grow(std::vector<uint8_t>& out, size_t bytes)
    {
        size_t at = out.size();
        out.resize(at + bytes, 0);
        return at;
    }

    static void Put(std::vector<uint8_t>& out, size_t at, int32_t v)
    {
        // Shifting an unsigned copy gives low byte first on any host, and keeps negative values
        // well defined: 300 becomes 2C 01 00 00 and -1 becomes four FF bytes.
        uint32_t u = (uint32_t)v;
        for (int i = 0; i < 4; i++)
            out[at + i] = (uint8_t)(u >> (8 * i));
    }

    static void PutReal(std::vector<uint8_t>& out, size_t at, float v)
    {
        uint32_t u;
        // Copies the float's bit pattern without converting its value: 1.0f is 0x3F800000 and is
        // written as 00 00 80 3F.
        memcpy(&u, &v, 4);
        Put(out, at, (int32_t)u);
    }

    static void Reals(std::vector<uint8_t>& out, const std::vector<float>& values)
    {
        for (float v : values)
            PutReal(out, Grow(out, 4), v);
    }

    static void Scalar(std::vector<uint8_t>& out, const PfxCurve& c, bool withValues2)
    {
        Reals(out, c.times);
        Reals(out, c.values);
        // Repeating values makes both ends of the range equal, so a curve without a range still
        // fills the third array.
        if (withValues2)
            Reals(out, c.values2.empty() ? c.values : c.values2);
    }

    // A length word, then the raw bytes without padding. Five bytes take nine in the image, so the
    // arrays after them need not start on a word boundary.
    static void Block(std::vector<uint8_t>& out, const std::string& bytes)
    {
        Put(out, Grow(out, 4), (int32_t)bytes.size());
        size_t at = Grow(out, bytes.size());
        // With no bytes, at equals the vector's size and out[at] would index past its end; only
        // the zero length is written.
        if (!bytes.empty())
            memcpy(&out[at], bytes.data(), bytes.size());
    }
};
