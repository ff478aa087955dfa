// Glare sprites at an object's place on the screen, and trails: processes that keep a short
// history of the places of the object they follow and draw it as a tapering ribbon.
#include "process/fx.h"

#include "core/cfg.h"
#include "core/time.h"
#include "graphics/cam.h"
#include "graphics/mtl.h"
#include "graphics/spr.h"

// The parameter words of a trail process.
enum
{
    TRAIL_OBJECT = 0, // the followed Process
    TRAIL_WIDTH = 1,
    TRAIL_INTERVAL = 2, // seconds between points
    TRAIL_MATERIAL = 3,
    TRAIL_POINTS = 4,
};

/*
====================
FX_DrawGlare

A square of 2h pixels about the projected point, h a tenth of the screen width times size, from
the cell of the glare atlas; nothing when "MTL_FX_GLARE" is not a screen-quad batch.
====================
*/
void FX_DrawGlare(const Vector& position, int cell, float r, float g, float b, float size)
{
    Material* m = MTL_Get(MTL_Find("MTL_FX_GLARE"));
    if (!m || m->batchType != MTL_BATCH_PRCT)
        return;
    SPR_SetColour(r, g, b, 1.0f);
    float uL = (float)(cell % 2) * 0.5f;
    float vT = (float)(cell / 2) * 0.5f;
    SPR_SetUV(uL, vT, uL + 0.5f, vT + 0.5f);
    CAM_ResetWorld();
    Vector screen;
    CAM_Project(&position, &screen);
    float w = (float)CFG_Width, h = size * 0.1f * w, height = (float)CFG_Height;
    SPR_SetRect((screen.x - h) / w, (screen.y - h) / height, (screen.x + h) / w, (screen.y + h) / height);
    m->AddQuadArray(ScreenQuad);
}

void FX_StartTrail(Process* object, int material, float width, int points, float interval)
{
    if (material == 0)
        return;
    if (points > FX_TRAIL_MAX_POINTS)
        points = FX_TRAIL_MAX_POINTS;
    Process* p = PROC_Create(FX_TrailProcess);
    if (!p)
        return;
    p->params[TRAIL_OBJECT].p = object;
    p->params[TRAIL_WIDTH].f = width;
    p->params[TRAIL_INTERVAL].f = interval;
    p->params[TRAIL_MATERIAL].i = material;
    p->params[TRAIL_POINTS].i = points;
}

/*
====================
FX_TrailProcess

The head of the trail follows the object every frame; the older points move back one place
each interval. The history starts filled with the object's first place, so a point moved back
before the head was first set is that place rather than whatever the locals held. The trail
ends in its first turn after its object starts dying, which comes before the object is
destroyed.
====================
*/
ProcTask FX_TrailProcess()
{
    Process* self = PROC_Self;
    Vector history[FX_TRAIL_MAX_POINTS + 1];
    if (const Process* object = (const Process*)self->params[TRAIL_OBJECT].p)
        for (Vector& v : history)
            v = object->placement.position;
    int used = 0;
    float timer = 0.0f;
    for (;;)
    {
        const Process* object = (const Process*)self->params[TRAIL_OBJECT].p;
        if (!object || object->state == PROC_STATE_DYING)
            break;
        int points = self->params[TRAIL_POINTS].i;
        float interval = self->params[TRAIL_INTERVAL].f;
        timer += TIME_FrameSeconds;
        if (timer > interval)
        {
            timer -= interval;
            for (int k = used; k >= 1; k--)
                history[k] = history[k - 1];
            if (used < points)
                used++;
        }
        history[0] = object->placement.position;
        if (used > 2)
        {
            float width = self->params[TRAIL_WIDTH].f;
            FX_RibbonMaterial(self->params[TRAIL_MATERIAL].i, FX_RIBBON_UV_ALONG);
            FX_RibbonPointCount(used);
            FX_RibbonColour(self->tint.red / 255.0f, self->tint.green / 255.0f, self->tint.blue / 255.0f);
            FX_RibbonReset();
            for (int j = 0; j < used; j++)
                FX_RibbonAddPoint(history[j], (1.0f - (float)j / (float)used) * width, false);
            FX_RibbonEnd();
        }
        co_await PROC_Wait(1);
    }
    co_await PROC_Kill();
}
