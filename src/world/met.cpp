// Tilt meters: the meter table, the post collision and the per-frame pass that shows the tilt,
// flashes the warning light with its alarm and bursts a meter turned past its limit.
#include "world/met.h"

#include <cmath>

#include "audio/snd.h"
#include "core/mouse.h"
#include "core/time.h"
#include "graphics/mtl.h"
#include "graphics/quad.h"
#include "ui/gui.h"
#include "world/above.h"
#include "world/ball_update.h"
#include "world/ball.h"
#include "world/env.h"
#include "world/lvl.h"

static const float MET_MIN_LIMIT = 0.01f;
static const float MET_POST_SCALE = 0.95f;         // the post is a little smaller than the dial
static const float MET_WARNING_MARGIN = 0.2f;      // radians before the limit where the light flashes
static const float MET_FLASHES_PER_SECOND = 10.0f; // half-periods: red and black at 5 Hz
static const float MET_BURST_RADIUS = 15.0f;
static const float MET_NEEDLE_REACH = 0.8f; // the needles' outer end, in radii from the centre
static const float MET_NEEDLE_HALF_WIDTH = 1.0f;
static const float MET_NEEDLE_HALF_LENGTH = 2.0f;
static const float MET_LIGHT_OFFSET = 0.32f;
static const float MET_LIGHT_SIZE = 0.56f;
static const float MET_PI = 3.14159265f;

Meter MET_Meters[MET_MAX_METERS];
int MET_Count;

void MET_Add(float x, float z, float radius, float limit)
{
    if (MET_Count >= MET_MAX_METERS)
        return;
    Meter& m = MET_Meters[MET_Count++];
    m.x = x;
    m.z = z;
    m.radius = radius;
    m.limit = limit < MET_MIN_LIMIT ? MET_MIN_LIMIT : limit;
    m.alarm = 0;
}

void MET_Delete(int index)
{
    if (index < 0 || index >= MET_Count)
        return;
    for (int i = index; i < MET_Count - 1; i++)
        MET_Meters[i] = MET_Meters[i + 1];
    MET_Count--;
}

bool MET_Collide(Ball* ball)
{
    bool hit = false;
    for (int i = 0; i < MET_Count; i++)
    {
        const Meter& m = MET_Meters[i];
        Vector centre = { m.x, 0.0f, m.z };
        if (BALL_HitPost(ball, &centre, MET_POST_SCALE * m.radius))
            hit = true;
    }
    if (hit)
        CollisionFlags |= HIT_WALL;
    return hit;
}

// The heading of a floor direction; a vector that is not of unit length is measured by its
// direction, so a stored gravity of any length gives a finite heading.
static float Heading(Vector v)
{
    v.y = 0.0f;
    VEC_Normalise(&v);
    return VEC_AngleXZ(&v);
}

/*
=====================
FloorQuad

A flat quad of half-extents hx, hz about (cx, cz), corners (+x, -z), (-x, -z), (+x, +z), (-x, +z)
with the given texture coordinates, turned by angle about the meter's centre (ox, oz).
=====================
*/
static void FloorQuad(float cx, float cz, float hx, float hz, float angle, float ox, float oz,
                      const float uv[8])
{
    QUAD_SetCorners(Vector{ cx + hx, 0.0f, cz - hz }, Vector{ cx - hx, 0.0f, cz - hz },
                    Vector{ cx + hx, 0.0f, cz + hz }, Vector{ cx - hx, 0.0f, cz + hz });
    QUAD_SetCornerUV(uv[0], uv[1], uv[2], uv[3], uv[4], uv[5], uv[6], uv[7]);
    QUAD_RotateY(angle, ox, oz);
}

static void AddTo(Material* material)
{
    if (material)
        material->AddQuadArray(WorldQuad);
}

static bool EditorPick()
{
    return ED_Active && MOUSE_LeftPressed && !GUI_MouseOverWidget && HUD_PauseFade == 0.0f;
}

/*
=====================
MET_Draw

The tilt is the difference of the current and the stored gravity headings, wrapped into -pi..pi
before its size is taken, so a nearly full turn reads as a small tilt. The light shades from
green to red as the tilt nears the warning zone; in the zone it flashes, and each red flash asks
for the alarm once, however many meters flash together. A meter past its limit bursts, except in
the editor view; the pass then goes on at the same index.
=====================
*/
void MET_Draw()
{
    static const float UPRIGHT[8] = { 0, 1, 1, 1, 0, 0, 1, 0 };
    static const float TURNED[8] = { 1, 0, 0, 0, 1, 1, 0, 1 };
    Material* needle = ENV_QuadMaterial("MTL_METERN");
    Material* dial = ENV_QuadMaterial("MTL_METERD");
    Material* face = ENV_QuadMaterial("MTL_METERF");
    Material* light = ENV_QuadMaterial("MTL_BALLGLOWTOP");
    bool alarm = false;
    QUAD_SetNormal(Vector{ 0.0f, 1.0f, 0.0f });

    int i = 0;
    while (i < MET_Count)
    {
        Meter& m = MET_Meters[i];
        Vector centre = { m.x, 0.0f, m.z };
        if (EditorPick() && PointerInRadius(&centre, m.radius))
            ED_SelectMeter(i);
        if (ED_Selection.meter == i && ED_BlinkHidden)
        {
            i++;
            continue;
        }

        float hc = Heading(LVL_CurrentGravity), hl = Heading(LVL_Gravity);
        float d = hc - hl;
        if (d < -MET_PI)
            d += 2.0f * MET_PI;
        if (d > MET_PI)
            d -= 2.0f * MET_PI;
        float tilt = fabsf(d);
        float margin = m.limit - tilt;
        const float r = m.radius;

        QUAD_SetColour(0.5f, 0.5f, 0.5f, 1.0f);
        FloorQuad(m.x, m.z, r, r, hc, m.x, m.z, UPRIGHT);
        AddTo(dial);
        FloorQuad(m.x, m.z, r, r, hl, m.x, m.z, UPRIGHT);
        AddTo(face);
        float needleZ = m.z + MET_NEEDLE_REACH * r - MET_NEEDLE_HALF_LENGTH;
        FloorQuad(m.x, needleZ, MET_NEEDLE_HALF_WIDTH, MET_NEEDLE_HALF_LENGTH, hl + m.limit, m.x, m.z,
                  UPRIGHT);
        AddTo(needle);
        FloorQuad(m.x, needleZ, MET_NEEDLE_HALF_WIDTH, MET_NEEDLE_HALF_LENGTH, hl - m.limit, m.x, m.z,
                  TURNED);
        AddTo(needle);

        if (margin >= MET_WARNING_MARGIN)
        {
            // Green at no tilt, red at the start of the warning zone. A limit at or below the
            // zone's width leaves no safe span to shade over, so such a meter shows green.
            float span = m.limit - MET_WARNING_MARGIN;
            float t = span > 0.0f ? tilt / span : 0.0f;
            QUAD_SetColour(t, 1.0f - t, 0.0f, 1.0f);
        }
        else if ((int)(MET_FLASHES_PER_SECOND * TIME_GameTime) % 2 != 0)
        {
            QUAD_SetColour(1.0f, 0.0f, 0.0f, 1.0f);
            if (!m.alarm)
            {
                m.alarm = 1;
                alarm = true;
            }
        }
        else
        {
            QUAD_SetColour(0.0f, 0.0f, 0.0f, 1.0f);
            m.alarm = 0;
        }
        FloorQuad(m.x, m.z - MET_LIGHT_OFFSET * r, MET_LIGHT_SIZE * r, MET_LIGHT_SIZE * r, hl, m.x, m.z,
                  TURNED);
        AddTo(light);

        if (tilt > m.limit && !ED_Active)
        {
            if (PLAY_LevelRunning())
                PLAY_TiltTimer = 1.0f;
            BALL_Explode(m.x, m.z, MET_BURST_RADIUS, nullptr, nullptr);
            MET_Delete(i);
            continue;
        }
        i++;
    }
    if (alarm)
        SND_Play(SND_FindSample("SND_METERALARM"), false, -1.0f, 1.0f, 0.0f);
}
