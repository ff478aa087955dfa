// The state cache (render states, stage states, bound textures, vertex format, lights), the
// blend modes, culling, clamping, filtering, the per-frame defaults and the scene lights.
#include "graphics/rs.h"

#include <cstring>

#include "graphics/dev.h"

uint8_t LIGHT_Lighting = 0;
uint8_t LIGHT_Fog = 0;

static uint32_t s_renderStates[GPU_RS_LIMIT];
static uint32_t s_stageStates[RS_MAX_STAGES][GPU_TSS_LIMIT];
static int s_boundTexture[RS_MAX_STAGES];
static uint32_t s_format;
static GPU_Light s_sentLights[RS_MAX_LIGHTS]; // the record each light was last sent
static uint8_t s_lightKnown[RS_MAX_LIGHTS];   // its record is in s_sentLights
static uint8_t s_lightEnabled[RS_MAX_LIGHTS];
static GPU_Light s_lightRecords[RS_MAX_LIGHTS]; // rebuilt by LIGHT_SetDirectional

// The program's own notions, remembered by value; RS_UNKNOWN until first set.
static int s_blend = (int)RS_UNKNOWN;
static int s_clamp = (int)RS_UNKNOWN;
static int s_culling = (int)RS_UNKNOWN;

/*
=====================
RS_Reset

Everything the cache holds becomes unknown: after a device reset the device has lost its
states, and the cache must not claim otherwise. That includes the blend mode, the clamp flags
and the culling byte, so that a reset in the middle of a frame cannot leave them claiming
values the device no longer has.
=====================
*/
void RS_Reset()
{
    for (uint32_t& v : s_renderStates)
        v = RS_UNKNOWN;
    for (auto& stage : s_stageStates)
        for (uint32_t& v : stage)
            v = RS_UNKNOWN;
    for (int& t : s_boundTexture)
        t = (int)RS_UNKNOWN;
    s_format = RS_UNKNOWN;
    memset(s_sentLights, 0, sizeof s_sentLights);
    memset(s_lightKnown, 0, sizeof s_lightKnown);
    memset(s_lightEnabled, 0, sizeof s_lightEnabled);
    s_blend = (int)RS_UNKNOWN;
    s_clamp = (int)RS_UNKNOWN;
    s_culling = (int)RS_UNKNOWN;
}

/*
=====================
RS_SetRenderState

Sends the value unless the cache holds that very value (the unknown marker is always sent).
Nothing is cached while there is no device to send to.
=====================
*/
void RS_SetRenderState(GPU_RenderState state, uint32_t value)
{
    if ((unsigned)state >= GPU_RS_LIMIT || !DEV_Device)
        return;
    if (s_renderStates[state] == value && value != RS_UNKNOWN)
        return;
    s_renderStates[state] = value;
    DEV_Device->SetRenderState(state, value);
}

void RS_SetTextureStageState(int stage, GPU_StageState type, uint32_t value)
{
    if (stage < 0 || stage >= RS_MAX_STAGES || (unsigned)type >= GPU_TSS_LIMIT || !DEV_Device)
        return;
    if (s_stageStates[stage][type] == value && value != RS_UNKNOWN)
        return;
    s_stageStates[stage][type] = value;
    DEV_Device->SetStageState(stage, type, value);
}

void RS_SetFVF(uint32_t format)
{
    if (!DEV_Device || (s_format == format && format != RS_UNKNOWN))
        return;
    s_format = format;
    DEV_Device->SetVertexFormat(format);
}

/*
=====================
RS_SetTexture

The bound-texture cache, by texture index; the texture table resolves the index.
=====================
*/
void RS_SetTexture(int stage, int index, GPU_Texture* texture)
{
    if (stage < 0 || stage >= RS_MAX_STAGES || !DEV_Device)
        return;
    if (s_boundTexture[stage] == index && index != (int)RS_UNKNOWN)
        return;
    s_boundTexture[stage] = index;
    DEV_Device->SetTexture(stage, texture);
}

int RS_GetTexture(int stage)
{
    if (stage < 0 || stage >= RS_MAX_STAGES)
        return (int)RS_UNKNOWN;
    return s_boundTexture[stage];
}

void RS_ForgetTexture(int index)
{
    for (int& t : s_boundTexture)
        if (t == index)
            t = (int)RS_UNKNOWN;
}

// --- Program states ----------------------------------------------------------------------------

/*
=====================
RS_ParseBlend

A blend word's seventh and eighth characters decide ("BLEND_ADD"); a word too short to have
them gives 0.
=====================
*/
int RS_ParseBlend(const char* word)
{
    if (!word || strnlen(word, 8) < 8)
        return 0;
    static const struct
    {
        char pair[3];
        int mode;
    } pairs[] = {
        { "BA", 7 }, { "FA", 1 }, { "MA", 4 }, { "AD", 2 }, { "AL", -1 }, { "IN", 6 }, { "SU", 3 }
    };
    for (const auto& p : pairs)
        if (word[6] == p.pair[0] && word[7] == p.pair[1])
            return p.mode;
    return 0;
}

/*
=====================
RS_SetBlend

Blend factors, depth writes and alpha test of a mode. A mode outside -1..8 is only remembered.
=====================
*/
void RS_SetBlend(int mode)
{
    if (mode == s_blend)
        return;
    s_blend = mode;
    static const struct
    {
        uint32_t src, dest;
        bool depthWrite, alphaTest;
    } modes[10] = {
        { GPU_BLEND_SRC_ALPHA, GPU_BLEND_INV_SRC_ALPHA, false, true },  // -1
        { GPU_BLEND_ONE, GPU_BLEND_ZERO, true, false },                 // 0
        { GPU_BLEND_INV_SRC_ALPHA, GPU_BLEND_SRC_ALPHA, false, false }, // 1
        { GPU_BLEND_ONE, GPU_BLEND_ONE, false, false },                 // 2
        { GPU_BLEND_ZERO, GPU_BLEND_INV_SRC_COLOUR, false, false },     // 3
        { GPU_BLEND_ZERO, GPU_BLEND_ONE, true, true },                  // 4
        { GPU_BLEND_ZERO, GPU_BLEND_ONE, false, false },                // 5
        { GPU_BLEND_DEST_COLOUR, GPU_BLEND_SRC_COLOUR, false, false },  // 6
        { GPU_BLEND_ONE, GPU_BLEND_ZERO, false, false },                // 7
        { GPU_BLEND_SRC_ALPHA, GPU_BLEND_INV_SRC_ALPHA, true, true },   // 8
    };
    if (mode < -1 || mode > 8)
        return;
    const auto& m = modes[mode + 1];
    RS_SetRenderState(GPU_RS_SRC_BLEND, m.src);
    RS_SetRenderState(GPU_RS_DEST_BLEND, m.dest);
    RS_SetRenderState(GPU_RS_DEPTH_WRITE, m.depthWrite ? 1 : 0);
    RS_SetRenderState(GPU_RS_ALPHA_TEST, m.alphaTest ? 1 : 0);
}

int RS_GetBlend()
{
    return s_blend;
}

void RS_SetCulling(bool on)
{
    if (s_culling == (on ? 1 : 0))
        return;
    s_culling = on ? 1 : 0;
    RS_SetRenderState(GPU_RS_CULL_MODE, on ? GPU_CULL_CCW : GPU_CULL_NONE);
}

bool RS_IsCulling()
{
    return s_renderStates[GPU_RS_CULL_MODE] == GPU_CULL_CCW;
}

/*
=====================
RS_SetClamp

The address modes go to the device whenever the flags change, both of them; the stage cache is
kept truthful.
=====================
*/
void RS_SetClamp(int flags)
{
    if (flags == s_clamp || !DEV_Device)
        return;
    s_clamp = flags;
    uint32_t u = (flags & 1) ? GPU_ADDRESS_CLAMP : GPU_ADDRESS_WRAP;
    uint32_t v = (flags & 2) ? GPU_ADDRESS_CLAMP : GPU_ADDRESS_WRAP;
    s_stageStates[0][GPU_TSS_ADDRESS_U] = u;
    s_stageStates[0][GPU_TSS_ADDRESS_V] = v;
    DEV_Device->SetStageState(0, GPU_TSS_ADDRESS_U, u);
    DEV_Device->SetStageState(0, GPU_TSS_ADDRESS_V, v);
}

int RS_GetClamp()
{
    return s_clamp;
}

void RS_SetFiltering(bool on)
{
    uint32_t filter = on ? GPU_FILTER_LINEAR : GPU_FILTER_POINT;
    RS_SetTextureStageState(0, GPU_TSS_MIN_FILTER, filter);
    RS_SetTextureStageState(0, GPU_TSS_MAG_FILTER, filter);
    RS_SetTextureStageState(0, GPU_TSS_MIP_FILTER, filter);
}

bool RS_IsFiltering()
{
    return s_stageStates[0][GPU_TSS_MIN_FILTER] == GPU_FILTER_LINEAR;
}

void RS_SetZEnable(bool on)
{
    RS_SetRenderState(GPU_RS_DEPTH_TEST, on ? 1 : 0);
}

/*
=====================
RS_SetDefaults

The state every drawn frame starts from: texture times twice the vertex colour (so a vertex
colour of 0.5 shows the texture unchanged), alpha blending on, depth on, blend mode 0, linear
filtering, wrapping.
=====================
*/
void RS_SetDefaults()
{
    RS_SetTextureStageState(0, GPU_TSS_COLOUR_OP, GPU_TOP_MODULATE_2X);
    RS_SetTextureStageState(0, GPU_TSS_COLOUR_ARG1, GPU_TA_TEXTURE);
    RS_SetTextureStageState(0, GPU_TSS_COLOUR_ARG2, GPU_TA_CURRENT);
    RS_SetTextureStageState(0, GPU_TSS_ALPHA_OP, GPU_TOP_MODULATE);
    RS_SetTextureStageState(0, GPU_TSS_ALPHA_ARG1, GPU_TA_TEXTURE);
    RS_SetTextureStageState(0, GPU_TSS_ALPHA_ARG2, GPU_TA_CURRENT);

    RS_SetRenderState(GPU_RS_AMBIENT_SOURCE, GPU_MS_COLOUR1);
    RS_SetRenderState(GPU_RS_DEPTH_TEST, 1);
    RS_SetRenderState(GPU_RS_DEPTH_WRITE, 1);
    RS_SetRenderState(GPU_RS_SHADE_MODE, GPU_SHADE_GOURAUD);
    RS_SetRenderState(GPU_RS_DEPTH_FUNC, GPU_CMP_LESS_EQUAL);
    RS_SetRenderState(GPU_RS_SPECULAR, 0);
    RS_SetRenderState(GPU_RS_ALPHA_BLEND, 1);
    RS_SetRenderState(GPU_RS_ALPHA_TEST, 0);
    RS_SetRenderState(GPU_RS_ALPHA_REF, 5);
    RS_SetRenderState(GPU_RS_ALPHA_FUNC, GPU_CMP_GREATER);
    RS_SetRenderState(GPU_RS_DEPTH_BIAS, 0);

    RS_SetBlend(0);
    RS_SetFiltering(true);
    RS_SetClamp(0);
}

// --- Lights --------------------------------------------------------------------------------

/*
=====================
LIGHT_Set

Null turns light n off (when it is on). A record is sent when it differs from the one last sent
or force is set, and the light is turned on when it is off.
=====================
*/
void LIGHT_Set(int n, const GPU_Light* light, bool force)
{
    if (n < 0 || n >= RS_MAX_LIGHTS || !DEV_Device)
        return;
    if (!light)
    {
        if (s_lightEnabled[n])
        {
            s_lightEnabled[n] = 0;
            DEV_Device->EnableLight(n, false);
        }
        return;
    }
    if (force || !s_lightKnown[n] || memcmp(light, &s_sentLights[n], sizeof *light) != 0)
    {
        s_sentLights[n] = *light;
        s_lightKnown[n] = 1;
        DEV_Device->SetLight(n, *light);
    }
    if (!s_lightEnabled[n])
    {
        s_lightEnabled[n] = 1;
        DEV_Device->EnableLight(n, true);
    }
}

void LIGHT_Disable(int n)
{
    LIGHT_Set(n, nullptr, true);
}

void LIGHT_ClearCache()
{
    memset(s_lightKnown, 0, sizeof s_lightKnown);
}

void LIGHT_SetLighting(bool on)
{
    LIGHT_Lighting = on ? 1 : 0;
    if (on)
        return;
    RS_SetRenderState(GPU_RS_LIGHTING, 0);
    for (int n = 0; n < RS_MAX_LIGHTS; n++)
        LIGHT_Disable(n);
}

/*
=====================
LIGHT_SetDirectional

Rebuilds light record n as a directional light and sends it (forced).
=====================
*/
void LIGHT_SetDirectional(const Vector* direction, float r, float g, float b, float ar, float ag, float ab,
                          int n)
{
    if (n < 0 || n >= RS_MAX_LIGHTS || !direction)
        return;
    LIGHT_ClearCache();
    RS_SetRenderState(GPU_RS_NORMALIZE_NORMALS, 1);
    GPU_Light& light = s_lightRecords[n];
    memset(&light, 0, sizeof light);
    light.type = GPU_LIGHT_DIRECTIONAL;
    light.diffuse[0] = r;
    light.diffuse[1] = g;
    light.diffuse[2] = b;
    light.ambient[0] = ar;
    light.ambient[1] = ag;
    light.ambient[2] = ab;
    light.direction[0] = direction->x;
    light.direction[1] = direction->y;
    light.direction[2] = direction->z;
    light.range = 10000.0f;
    LIGHT_Set(n, &light, true);
}
