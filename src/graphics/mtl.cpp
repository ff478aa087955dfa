// The material table and render list: loading and parsing definitions, render orders, look-ups,
// materials made for textures, the device state of a material, and the per-frame draw.
#include "graphics/mtl.h"

#include <cstring>
#include <new>

#include "core/app.h"
#include "core/log.h"
#include "core/mem.h"
#include "core/tok.h"
#include "graphics/rs.h"
#include "graphics/tex.h"

Material* MTL_Table[MTL_MAX_MATERIALS];
Material* MTL_RenderList;
static int s_count = 1; // the next free index

struct RenderOrder
{
    const char* name;
    int value;
};

// Looked up in this order; no name stands twice.
static const RenderOrder MTL_Orders[] = {
    { "OPAQUE", 50 },    { "FX", 70 },     { "DECAL", 80 },  { "ALPHA", 90 },   { "SCREEN", 95 },
    { "BACK", 30 },      { "GROUND", 35 }, { "SHINE", 40 },  { "SHADOW", 51 },  { "DETAIL", 51 },
    { "BLACKHOLE", 52 }, { "WALL", 53 },   { "JOINTS", 63 }, { "JOINTS2", 64 }, { "SIGN", 65 },
    { "SIGNNOS", 66 },   { "BALLS", 67 },  { "CON", 75 },    { "POD", 75 },     { "POD2", 74 },
};

/*
=====================
MTL_Init

Start-up has no materials yet; anything made before (by tests) is released here.
=====================
*/
void MTL_Init()
{
    for (int i = 1; i < MTL_MAX_MATERIALS; i++)
    {
        if (MTL_Table[i])
        {
            if (MTL_Table[i]->definition)
                MEM_Free(MTL_Table[i]->definition, "MTL_Init");
            delete MTL_Table[i];
        }
        MTL_Table[i] = nullptr;
    }
    MTL_Table[0] = nullptr;
    MTL_RenderList = nullptr;
    s_count = 1;
}

/*
=====================
MTL_FindOrder
=====================
*/
int MTL_FindOrder(const char* name)
{
    if (!name)
        name = "";
    for (const RenderOrder& order : MTL_Orders)
        if (strcmp(order.name, name) == 0)
            return order.value;
    LOG_Fatal("Material Order Not Found : %s", name);
    return MTL_ORDER_OPAQUE;
}

void MTL_SetDefaults(Material* m)
{
    m->order = MTL_ORDER_OPAQUE;
    m->texture = 0;
    m->blend = 0;
    m->clamp = 0;
    m->unlit = m->noFog = m->noCull = m->noZBuffer = 0;
}

/*
=====================
MTL_Register

The list stays sorted by order: a material goes before the first one of a higher order, or of
its own order with the same texture index (every new material has texture 0, so it goes before
the first textureless one of its order).
=====================
*/
int MTL_Register(Material* m)
{
    if (!m || s_count >= MTL_MAX_MATERIALS)
        return 0;
    MTL_Table[s_count++] = m;
    Material** link = &MTL_RenderList;
    while (*link)
    {
        Material* p = *link;
        if (p->order > m->order || (p->order == m->order && p->texture == m->texture))
            break;
        link = &p->next;
    }
    m->next = *link;
    *link = m;
    return s_count - 1;
}

static Material* NewMaterial(int batchType)
{
    switch (batchType)
    {
    case MTL_BATCH_CHUNK:
        return new (std::nothrow) MRM_Chunk();
    case MTL_BATCH_PRCT:
        return new (std::nothrow) MRM_Quad_PRCT();
    case MTL_BATCH_PNCT:
        return new (std::nothrow) MRM_Quad_PNCT();
    case MTL_BATCH_PCT:
        return new (std::nothrow) MRM_Quad_PCT();
    }
    return nullptr;
}

/*
=====================
MTL_Create
=====================
*/
int MTL_Create(const char* name, int batchType, int order)
{
    if (s_count >= MTL_MAX_MATERIALS || batchType < MTL_BATCH_CHUNK || batchType > MTL_BATCH_PCT)
        return 0;
    Material* m = NewMaterial(batchType);
    if (!m)
    {
        APP_FatalError("No Memory : ME0 : Size %d", (int)sizeof(MRM_Quad_PRCT));
        return 0;
    }
    memset(m->name, 0, sizeof m->name);
    if (name)
        strncpy(m->name, name, MTL_NAME_SIZE - 1);
    m->batchType = batchType;
    m->next = nullptr;
    MTL_SetDefaults(m);
    m->Reset();
    m->definition = nullptr;
    m->order = order;
    return MTL_Register(m);
}

// The value word of a key, or null when the text has no such key or the key is last.
static const char* KeyValue(const char* text, const char* key)
{
    if (!TOK_FindKey(text, key))
        return nullptr;
    return TOK_ReadWord();
}

/*
=====================
MTL_Load_MEM

A key missing its value reads as an empty word: an order of that name is not in the table, and
a class word without a first letter is not a class.
=====================
*/
int MTL_Load_MEM(const char* id, char* text)
{
    int index = 0;
    if (text && s_count < MTL_MAX_MATERIALS)
    {
        int order = MTL_ORDER_OPAQUE;
        if (TOK_FindKey(text, "ORDER"))
        {
            const char* word = TOK_ReadWord();
            order = MTL_FindOrder(word ? word : "");
        }
        int batchType = 0;
        if (TOK_FindKey(text, "MRM"))
        {
            char word[TOK_WORD_SIZE];
            if (!TOK_ReadWord(word, sizeof word))
                word[0] = 0;
            if (word[0] == 'C')
                batchType = MTL_BATCH_CHUNK;
            else if (word[0] == 'Q' && strlen(word) >= 7)
                batchType = word[6] == 'C'   ? MTL_BATCH_PCT
                            : word[6] == 'N' ? MTL_BATCH_PNCT
                            : word[6] == 'R' ? MTL_BATCH_PRCT
                                             : 0;
            else if (word[0] != 'Q')
                APP_FatalError("MTL_Load_MEM : Unrecognised MRM Type (%s) : %s", word, id ? id : "");
        }
        TOK_End();
        if (batchType)
            index = MTL_Create(id, batchType, order);
        else
            LOG_Print("%s is malformed", id ? id : "");
    }
    if (index)
        MTL_Table[index]->definition = text;
    else if (text)
        MEM_Free(text, "MTL_Load_MEM");
    return index;
}

/*
=====================
MTL_ParseFlags
=====================
*/
void MTL_ParseFlags(Material* m, const char* text)
{
    if (!m || !text)
        return;
    if (TOK_FindKey(text, "TEX0"))
    {
        const char* word = TOK_ReadWord();
        m->texture = word ? TEX_Find(word) : 0;
    }
    if (const char* word = KeyValue(text, "BLEND"))
        m->blend = RS_ParseBlend(word);
    if (TOK_FindKey(text, "CLAMP"))
        m->clamp = TOK_ReadInt();
    if (TOK_FindKey(text, "UNLIT"))
        m->unlit = 1;
    if (TOK_FindKey(text, "NOFOG"))
        m->noFog = 1;
    if (TOK_FindKey(text, "NOCULL"))
        m->noCull = 1;
    if (TOK_FindKey(text, "NOZBUFFER"))
        m->noZBuffer = 1;
    TOK_End();
}

void MTL_ParseAll()
{
    for (Material* m = MTL_RenderList; m; m = m->next)
    {
        if (!m->definition)
            continue;
        MTL_ParseFlags(m, m->definition);
        m->Parse(m->definition);
    }
}

void MTL_LogCIDs()
{
    LOG_Print("Material CIDs ...");
    for (Material* m = MTL_RenderList; m; m = m->next)
        LOG_Print("%s", m->name);
}

int MTL_Find(const char* id)
{
    if (!id || !id[0])
        return 0;
    for (int i = 1; i < s_count; i++)
        if (MTL_Table[i] && strcmp(MTL_Table[i]->name, id) == 0)
            return i;
    return 0;
}

Material* MTL_Get(int index)
{
    if (index <= 0 || index >= MTL_MAX_MATERIALS)
        return nullptr;
    return MTL_Table[index];
}

/*
=====================
MTL_ForTexture

"TEX_X" gives the material "MTL_X". An existing material of that name is found before the
table's room is looked at, so a full table still answers for materials already made.
=====================
*/
int MTL_ForTexture(const char* textureId, int batchType)
{
    if (!textureId)
        return 0;
    char name[MTL_NAME_SIZE] = "MTL";
    size_t length = strlen(textureId);
    if (length > 3)
        strncpy(name + 3, textureId + 3, MTL_NAME_SIZE - 4);
    if (int found = MTL_Find(name))
        return found;
    if (s_count >= MTL_MAX_MATERIALS)
        return 0;
    int t = TEX_Find(textureId);
    bool alpha = t > 0 && t < TEX_MAX_SLOTS && TEX_Slots[t].hasAlpha;
    int index = MTL_Create(name, batchType, alpha ? MTL_ORDER_ALPHA : MTL_ORDER_OPAQUE);
    if (index)
    {
        MTL_Table[index]->blend = alpha ? -1 : 0;
        MTL_Table[index]->texture = t;
    }
    return index;
}

/*
=====================
MTL_Apply
=====================
*/
void MTL_Apply(const Material* m)
{
    TEX_Bind(m->texture, 0);
    RS_SetBlend(m->blend);
    RS_SetClamp(m->clamp);
    RS_SetCulling(!m->noCull);
    RS_SetZEnable(!m->noZBuffer);
    if (LIGHT_Lighting)
        RS_SetRenderState(GPU_RS_LIGHTING, m->unlit ? 0 : 1);
}

/*
=====================
MTL_RenderAll
=====================
*/
void MTL_RenderAll()
{
    for (Material* m = MTL_RenderList; m; m = m->next)
        m->Render();
    RS_SetClamp(0);
    RS_SetCulling(true);
    RS_SetRenderState(GPU_RS_LIGHTING, 0);
    RS_SetRenderState(GPU_RS_FOG_ENABLE, 0);
    RS_SetZEnable(true);
}

void MTL_DiscardAll()
{
    for (Material* m = MTL_RenderList; m; m = m->next)
        m->Discard();
}
