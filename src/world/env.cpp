// Environments: which ones the archives hold, their ground texture and materials with the fall
// back to environment 0, the level music and the ground disc under the arena.
#include "world/env.h"

#include <cmath>

#include "audio/mus.h"
#include "core/app.h"
#include "core/log.h"
#include "graphics/mtl.h"
#include "graphics/quad.h"
#include "graphics/cam.h"
#include "graphics/rs.h"
#include "graphics/tex.h"
#include "world/above.h"
#include "world/lvl.h"

const char* const ENV_MaterialNames[ENV_MATERIALS] = { "CONTAINER", "CROSS3BY3", "LSHAPE5", "TSHAPE5",
                                                       "LINE5",     "WALLJOINT", "WALL",    "WALLCAP",
                                                       "SWITCH",    "DOOR",      "DOOREND", "DOORENDON",
                                                       "DOORRAILS" };

uint8_t ENV_Exists[ENV_COUNT];
int ENV_Loaded = -1;
uint8_t ENV_Missing;
int ENV_GroundTexture;
Material* ENV_Materials[ENV_MATERIALS];
int ENV_WallJointFrames = 1;
int ENV_WallFrames = 1;

Material* LVL_MtlBalls;
Material* LVL_MtlBallGlow;
Material* LVL_MtlBallElec;
Material* LVL_MtlBlackHole;
Material* LVL_MtlEdMark;

void ENV_DetectEnvironments()
{
    char id[ENV_ID_SIZE];
    for (int n = 0; n < ENV_COUNT; n++)
    {
        APP_Format(id, sizeof id, "TEX_E%02d_GROUND", n);
        ENV_Exists[n] = TEX_Find(id) != 0;
    }
}

/*
=====================
ENV_FindTexture
=====================
*/
int ENV_FindTexture(const char* name, int environment)
{
    char id[ENV_ID_SIZE];
    APP_Format(id, sizeof id, "TEX_E%02d_%s", environment, name);
    if (int texture = TEX_Find(id))
        return texture;
    APP_Format(id, sizeof id, "TEX_E00_%s", name);
    if (int texture = TEX_Find(id))
        return texture;
    LOG_Fatal("Missing Texture : %s", id);
    return 0;
}

Material* ENV_QuadMaterial(const char* id)
{
    Material* material = MTL_Get(MTL_Find(id));
    if (!material || material->batchType != MTL_BATCH_PNCT)
        return nullptr;
    return material;
}

/*
=====================
ENV_FindMaterial

The strip count is the texture's height over the divisor: strip textures stack their strips
from top to bottom.
=====================
*/
Material* ENV_FindMaterial(const char* name, int environment, int* frames, int divisor)
{
    char id[ENV_ID_SIZE];
    APP_Format(id, sizeof id, "MTL_E%02d_%s", environment, name);
    Material* material = ENV_QuadMaterial(id);
    if (!material)
    {
        APP_Format(id, sizeof id, "MTL_E00_%s", name);
        material = ENV_QuadMaterial(id);
    }
    if (!material)
    {
        LOG_Fatal("Missing Material : %s", id);
        return nullptr;
    }
    if (frames && divisor > 0)
    {
        int texture = material->texture;
        float height = texture > 0 && texture < TEX_MAX_SLOTS ? TEX_Slots[texture].height : 0.0f;
        *frames = height > 0 && std::isfinite(height) ? (int)(height / (float)divisor) : 0;
    }
    return material;
}

/*
=====================
ENV_Load

The five materials every environment shares are looked up every time (they may have been
loaded since); the environment's own only when it changes.
=====================
*/
void ENV_Load(int environment)
{
    ENV_Missing = 0;
    if (environment < 0 || environment >= ENV_COUNT || !ENV_Exists[environment])
    {
        ENV_Missing = 1;
        environment = 0;
    }
    LVL_MtlBalls = ENV_QuadMaterial("MTL_BALLS");
    LVL_MtlBallGlow = ENV_QuadMaterial("MTL_BALLGLOW");
    LVL_MtlBallElec = ENV_QuadMaterial("MTL_BALLELEC");
    LVL_MtlBlackHole = ENV_QuadMaterial("MTL_BLACKHOLE");
    LVL_MtlEdMark = ENV_QuadMaterial("MTL_EDMARK");
    if (environment == ENV_Loaded)
        return;
    ENV_Loaded = environment;
    ENV_GroundTexture = ENV_FindTexture("GROUND", environment);
    for (int slot = 0; slot < ENV_MATERIALS; slot++)
    {
        int* frames = nullptr;
        if (slot == ENV_WALLJOINT)
            frames = &ENV_WallJointFrames;
        else if (slot == ENV_WALL)
            frames = &ENV_WallFrames;
        ENV_Materials[slot] =
            ENV_FindMaterial(ENV_MaterialNames[slot], environment, frames, ENV_STRIP_PIXELS);
    }
}

/*
=====================
ENV_PlayMusic

The cue follows the level's place in its set, three levels to a tune; the editor is quiet.
=====================
*/
void ENV_PlayMusic()
{
    if (ED_InEditor)
    {
        MUS_Play(nullptr, true);
        return;
    }
    static const char* const cues[3] = { "MUS_ENV01", "MUS_ENV02", "MUS_ENV03" };
    int index = LSET_CurrentLevelIndex > 0 ? LSET_CurrentLevelIndex : 0;
    MUS_Play(cues[(index / 3) % 3], true);
}

/*
=====================
ENV_DrawGround

Twelve wedges from the centre to the rim, each drawn at once; the picture is the disc inscribed
in the texture, u along +x and v along +z.
=====================
*/
void ENV_DrawGround()
{
    const float twoPi = 6.2831853f;
    TEX_Bind(ENV_GroundTexture, 0);
    RS_SetBlend(0);
    QUAD_SetColour(LVL_BackColour[0], LVL_BackColour[1], LVL_BackColour[2], 1);
    QUAD_SetNormal(VEC_Make(0, 1, 0));
    CAM_ResetWorld();
    for (int i = 0; i < ENV_GROUND_WEDGES; i++)
    {
        float a0 = (float)i / (float)ENV_GROUND_WEDGES * twoPi;
        float a1 = (float)(i + 1) / (float)ENV_GROUND_WEDGES * twoPi;
        float c0 = cosf(a0), s0 = sinf(a0), c1 = cosf(a1), s1 = sinf(a1);
        Vector centre = VEC_Make(0, ENV_GROUND_HEIGHT, 0);
        QUAD_SetCorners(centre, centre,
                        VEC_Make(ENV_GROUND_RADIUS * c0, ENV_GROUND_HEIGHT, ENV_GROUND_RADIUS * s0),
                        VEC_Make(ENV_GROUND_RADIUS * c1, ENV_GROUND_HEIGHT, ENV_GROUND_RADIUS * s1));
        QUAD_SetCornerUV(0.5f, 0.5f, 0.5f, 0.5f, 0.5f + 0.5f * c0, 0.5f + 0.5f * s0, 0.5f + 0.5f * c1,
                         0.5f + 0.5f * s1);
        QUAD_Draw();
    }
}
