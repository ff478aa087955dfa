// Floor details: the detail table, its order operations, texture look-up with the error texture
// as fallback, and the per-frame pass that turns, animates and draws each detail at once.
#include "world/dtl.h"

#include <cstdio>
#include <cstring>

#include "core/mouse.h"
#include "core/time.h"
#include "graphics/math.h"
#include "graphics/quad.h"
#include "graphics/rs.h"
#include "graphics/tex.h"
#include "ui/gui.h"
#include "world/above.h"
#include "world/lvl.h"

static const float DTL_DEFAULT_ANIM_SPEED = 0.25f;
static const float DTL_MIN_ANIM_SPEED = 0.01f; // seconds per frame; slower values count as this
static const float DTL_MAX_FRAME = 1e9f;       // keeps a never-wrapped frame number an int

Detail DTL_Details[DTL_MAX_DETAILS];
int DTL_Count;
Detail* DTL_LastAdded;

// The texture of a detail's name, or the error texture when no texture has that name.
static int FindTexture(const char* name)
{
    int texture = name[0] ? TEX_Find(name) : 0;
    return texture ? texture : TEX_Find("TEX_D_ERROR");
}

// Seconds per frame as the animation uses them: an editor or file value of 0 (or less) would
// divide by zero.
static float AnimSpeed(const Detail* d)
{
    return d->animSpeed < DTL_MIN_ANIM_SPEED ? DTL_MIN_ANIM_SPEED : d->animSpeed;
}

Detail* DTL_Add(const char* textureName, float x, float z, float width, float height, float rot, float speed)
{
    DTL_LastAdded = nullptr;
    if (DTL_Count >= DTL_MAX_DETAILS)
        return nullptr;
    Detail* d = &DTL_Details[DTL_Count];
    memset(d, 0, sizeof *d);
    snprintf(d->textureName, sizeof d->textureName, "%s", textureName ? textureName : "");
    d->texture = FindTexture(d->textureName);
    d->x = x;
    d->z = z;
    d->width = width;
    d->height = height;
    d->rot = rot;
    d->speed = speed;
    d->colour[0] = d->colour[1] = d->colour[2] = 0.5f;
    d->animSpeed = DTL_DEFAULT_ANIM_SPEED;
    d->animType = DTL_ANIM_LOOP;
    DTL_InitAnim(d);
    DTL_Count++;
    DTL_LastAdded = d;
    return d;
}

void DTL_SetColour(float r, float g, float b)
{
    if (!DTL_LastAdded)
        return;
    DTL_LastAdded->colour[0] = r;
    DTL_LastAdded->colour[1] = g;
    DTL_LastAdded->colour[2] = b;
}

void DTL_SetAnim(int type, float speed)
{
    if (!DTL_LastAdded)
        return;
    DTL_LastAdded->animType = type;
    DTL_LastAdded->animSpeed = speed < DTL_MIN_ANIM_SPEED ? DTL_MIN_ANIM_SPEED : speed;
}

/*
=====================
DTL_InitAnim

An animated texture holds square frames stacked top to bottom, so its height over its width
counts them; a slot with no image (width 0) has one.
=====================
*/
void DTL_InitAnim(Detail* detail)
{
    float width = 0.0f, height = 0.0f;
    if (detail->texture > 0 && detail->texture < TEX_MAX_SLOTS)
    {
        width = TEX_Slots[detail->texture].width;
        height = TEX_Slots[detail->texture].height;
    }
    detail->frames = width > 0.0f ? (int)(height / width) : 1;
    detail->clock = MATH_RandFloat(0.0f, AnimSpeed(detail) * (float)detail->frames);
    detail->randomFrame = 0;
}

void DTL_ResetAnims()
{
    for (int i = 0; i < DTL_Count; i++)
        DTL_InitAnim(&DTL_Details[i]);
}

void DTL_LoadTextures()
{
    for (int i = 0; i < DTL_Count; i++)
        DTL_Details[i].texture = FindTexture(DTL_Details[i].textureName);
}

void DTL_Reload(const char* folder)
{
    (void)folder;
    DTL_LoadTextures();
}

void DTL_Delete(int index)
{
    if (index < 0 || index >= DTL_Count)
        return;
    memmove(&DTL_Details[index], &DTL_Details[index + 1], sizeof(Detail) * (size_t)(DTL_Count - 1 - index));
    DTL_Count--;
}

int DTL_ToBottom(int index)
{
    if (index < 0 || index >= DTL_Count)
        return index;
    Detail moved = DTL_Details[index];
    memmove(&DTL_Details[1], &DTL_Details[0], sizeof(Detail) * (size_t)index);
    DTL_Details[0] = moved;
    return 0;
}

int DTL_ToTop(int index)
{
    if (index < 0 || index >= DTL_Count)
        return index;
    Detail moved = DTL_Details[index];
    memmove(&DTL_Details[index], &DTL_Details[index + 1], sizeof(Detail) * (size_t)(DTL_Count - 1 - index));
    DTL_Details[DTL_Count - 1] = moved;
    return DTL_Count - 1;
}

void DTL_Clear()
{
    DTL_Count = 0;
}

/*
=====================
AnimFrame

Advances the clock of an animated detail and gives the frame to show. Ping plays the frames up
and back down, each end frame twice; Rand shows a new frame, never the one before, every frame
time.
=====================
*/
static int AnimFrame(Detail* d)
{
    const float speed = AnimSpeed(d);
    d->clock += TIME_GameSeconds;
    float q = d->clock / speed;
    int f = q < DTL_MAX_FRAME ? (int)q : (int)DTL_MAX_FRAME;
    switch (d->animType)
    {
    case DTL_ANIM_LOOP:
        if (f >= d->frames)
        {
            d->clock = 0.0f;
            f = 0;
        }
        break;
    case DTL_ANIM_PING:
        if (f >= 2 * d->frames)
        {
            d->clock = 0.0f;
            f = 0;
        }
        if (f >= d->frames)
            f = 2 * d->frames - f - 1;
        break;
    case DTL_ANIM_RAND:
        if (d->clock > speed)
        {
            d->clock = 0.0f;
            int next;
            do
                next = MATH_RandInt(0, d->frames);
            while (next == d->randomFrame);
            d->randomFrame = next;
        }
        f = d->randomFrame;
        break;
    default:
        break;
    }
    return f;
}

static bool EditorPick()
{
    return ED_Active && MOUSE_LeftPressed && !GUI_MouseOverWidget && HUD_PauseFade == 0.0f;
}

/*
=====================
DTL_Draw

Each detail is drawn at once, in table order, so later ones lie on top. The texture and its
blend mode are set only when the texture changes from the detail before. In the editor view the
details keep still but go on animating.
=====================
*/
void DTL_Draw()
{
    int bound = -1;
    QUAD_SetNormal(Vector{ 0.0f, 1.0f, 0.0f });
    for (int i = 0; i < DTL_Count; i++)
    {
        Detail& d = DTL_Details[i];
        if (!ED_Active)
            d.rot += d.speed * TIME_GameSeconds;
        else
        {
            Vector centre = { d.x, 0.0f, d.z };
            if (EditorPick() && PointerInRadius(&centre, (d.width + d.height) * 0.5f))
                ED_SelectDetail(i);
        }

        if (d.frames > 1)
        {
            int f = AnimFrame(&d);
            float vt = (float)f / (float)d.frames, vb = (float)(f + 1) / (float)d.frames;
            QUAD_SetCornerUV(0.0f, vt, 0.0f, vb, 1.0f, vt, 1.0f, vb);
        }
        else
            QUAD_SetCornerUV(0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);

        if (ED_Selection.detail == i && ED_BlinkHidden)
            continue;
        if (d.texture != bound)
        {
            TEX_Bind(d.texture, 0);
            bool alpha = d.texture > 0 && d.texture < TEX_MAX_SLOTS && TEX_Slots[d.texture].hasAlpha;
            RS_SetBlend(alpha ? -1 : 0);
            bound = d.texture;
        }
        QUAD_SetCorners(
            Vector{ d.x + d.width, 0.0f, d.z - d.height }, Vector{ d.x - d.width, 0.0f, d.z - d.height },
            Vector{ d.x + d.width, 0.0f, d.z + d.height }, Vector{ d.x - d.width, 0.0f, d.z + d.height });
        QUAD_RotateY(d.rot, d.x, d.z);
        QUAD_SetColour(d.colour[0], d.colour[1], d.colour[2], 1.0f);
        QUAD_Draw();
    }
}
