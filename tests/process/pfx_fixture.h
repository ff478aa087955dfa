// Test help for the particle effects: the graphics fixture's recording device and material
// table, an empty effect registry, the camera looking down on the arena with the gravity to the
// top of the view, and effects built with the content generator's writer.
#pragma once
#include <cstring>
#include <vector>

#include "../tools/contentgen/pfx_writer.h"
#include "core/mem.h"
#include "graphics/cam.h"
#include "graphics/gfx_fixture.h"
#include "graphics/math.h"
#include "process/pfx.h"
#include "process/proc.h"

struct PfxTest : GfxTest
{
    int material = 0; // "MTL_PFX_TEST", which the test effects' texture name gives

    void SetUp() override
    {
        GfxTest::SetUp();
        PROC_InitLists();
        PFX_Reset();
        MATH_SetRandState(1);
        material = Load("MTL_PFX_TEST", "#MRM(QUAD_PNCT) #ORDER(FX)");
        Camera.eye = Vector{ 0.0f, 150.0f, 0.0f };
        Camera.forward = Vector{ 0.0f, -1.0f, 0.0f };
        Camera.up = Vector{ 0.0f, 0.0f, 1.0f };
        PFX_SetGravity(Vector{ 0.0f, 0.0f, 1.0f });
    }

    void TearDown() override
    {
        PFX_Reset();
        PROC_DestroyAll();
        GfxTest::TearDown();
    }

    // The image's bytes in a tracked block, as the archive hands an entry to its loader.
    static void* Block(const std::vector<uint8_t>& bytes)
    {
        void* data = MEM_Alloc(bytes.size() + 1, "test image");
        memcpy(data, bytes.data(), bytes.size());
        return data;
    }

    static int Register(const char* name, const PfxEffect& effect)
    {
        std::vector<uint8_t> bytes = effect.Write();
        return PFX_Register(name, Block(bytes), (int)bytes.size());
    }

    // One emitter firing one spawner of one particle template, everything at rest.
    static PfxEffect Simple()
    {
        PfxEffect e;
        PfxParticle p;
        p.texture = "TEX_PFX_TEST";
        p.spin = PfxFlat(0.0f);
        e.particles = { p };
        PfxSpawner s;
        s.particles = { 0 };
        s.particleLife = PfxFlat(10.0f);
        s.speed = PfxFlat(0.0f);
        e.spawners = { s };
        e.emitters = { PfxEmitter{} };
        return e;
    }

    // A burst: a spawner of life 0 at the given rate.
    static PfxEffect Burst(float rate)
    {
        PfxEffect e = Simple();
        e.spawners[0].life = 0.0f;
        e.spawners[0].rate = PfxFlat(rate);
        return e;
    }

    // The vertices the device was given this frame by the world-quad batches.
    std::vector<PNCT_Vect> DrawnQuads()
    {
        std::vector<PNCT_Vect> out;
        for (const GPU_FakeCall* c : Calls(GPU_CALL_DRAW_UP))
        {
            if (c->c != sizeof(PNCT_Vect))
                continue;
            const PNCT_Vect* v = (const PNCT_Vect*)c->object;
            out.insert(out.end(), v, v + c->b * 3);
        }
        return out;
    }
};

// Vertices of the quad corners c0..c3 as a batch stores them: (c0, c1, c2) and (c2, c1, c3).
inline const PNCT_Vect& QuadCorner(const std::vector<PNCT_Vect>& v, int quad, int corner)
{
    static const int at[4] = { 0, 1, 2, 5 };
    return v[(size_t)quad * 6 + at[corner]];
}
