// The title art: the menu backdrop and the disc mask that hides the world outside the arena.
#include "flow/title.h"

#include "graphics/rs.h"
#include "graphics/spr.h"
#include "graphics/tex.h"

/*
=====================
TITLE_DrawBackground

The picture is bound first, so a missing one shows white instead of whatever was bound last.
=====================
*/
void TITLE_DrawBackground()
{
    int texture = TEX_Find("TEX_TITLE01");
    TEX_Bind(texture, 0);
    RS_SetBlend(-1);
    SPR_SetZ(0.9997f);
    SPR_DrawFullScreen(texture, true, true, false, false);
}

/*
=====================
TITLE_DrawMask

Writes depth only, where the mask is opaque: the world drawn later stays inside the arena's
ellipse.
=====================
*/
void TITLE_DrawMask()
{
    TEX_Bind(TEX_Find("TEX_MASK"), 0);
    RS_SetBlend(4);
    SPR_SetZ(0.0002f);
    SPR_SetColour(0.5f, 0.5f, 0.5f, 1.0f);
    SPR_SetUV(0, 0, 1, 1);
    SPR_SetRect(0, 0, 1, 1);
    SPR_Draw();
}
