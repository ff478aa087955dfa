// Archive entries read straight into the texture table: by id into a slot of its own, or into a
// fixed slot that holds one picture at a time.
#include "graphics/tex.h"

#include <strings.h>

#include "core/lmo.h"
#include "core/log.h"

/*
==================
LMO_LoadTexture

The texture of an entry, by id: its index, 0 when no archive holds it.
==================
*/
int LMO_LoadTexture(const char* cid)
{
    char* data = LMO_LoadCID(cid, false);
    if (!data)
        return 0;
    return TEX_Load_MEM(cid, data, LMO_CurrentSize);
}

/*
==================
LMO_LoadTempTexture

Loads an entry's image into a fixed texture slot, unless the slot holds it already.
==================
*/
bool LMO_LoadTempTexture(int slot, const char* cid)
{
    if (!cid)
        return false;
    if (TEX_HasTexture(slot) && strcasecmp(TEX_SlotName(slot), cid) == 0)
        return true;
    LMO_Archive* archive;
    LMO_Entry* entry;
    if (!LMO_FindCID(cid, &archive, &entry))
        return false;
    char* data = LMO_ReadEntry(archive, entry, false);
    if (data)
    {
        LOG_Print("Loading Temporary Texture : %s", cid);
        TEX_Release(slot);
        TEX_SetSlotName(slot, cid);
        TEX_CreateFromMemory(slot, data, LMO_CurrentSize);
    }
    return true;
}
