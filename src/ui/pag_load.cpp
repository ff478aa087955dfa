// Page files: the slots and their elements, the line reader of the page format, element look-up
// by name, the value bindings and the page-texture pool.
#include "ui/pag.h"

#include <cstdlib>
#include <initializer_list>
#include <cstring>
#include <strings.h>

#include "core/app.h"
#include "core/lmo.h"
#include "core/log.h"
#include "graphics/tex.h"
#include "ui/txt.h"

PAG_Slot PAG_Slots[PAG_MAX_SLOTS];
int PAG_CurrentSlot;

static int* pag_IntBindings[PAG_BINDINGS];
static float* pag_FloatBindings[PAG_BINDINGS];

// The element the last TXT, PIC or ANI line made current.
enum
{
    PAG_CURRENT_NONE,
    PAG_CURRENT_TEXT,
    PAG_CURRENT_PICTURE,
    PAG_CURRENT_MODEL
};
static int pag_CurrentKind;
static int pag_CurrentIndex;
static int pag_NextEffect; // the effect the next PFX line of the current picture fills

static PAG_Slot* pag_Slot()
{
    return &PAG_Slots[PAG_CurrentSlot];
}

// Copies a name, cut to its field.
static void pag_CopyName(char* out, int size, const char* in)
{
    int n = 0;
    if (in)
        for (; in[n] && n < size - 1; n++)
            out[n] = in[n];
    out[n] = 0;
}

/*
==================
Slots
==================
*/
void PAG_InitSlots()
{
    memset(PAG_Slots, 0, sizeof(PAG_Slots));
    PAG_CurrentSlot = 0;
    pag_CurrentKind = PAG_CURRENT_NONE;
}

void PAG_SelectSlot(int slot)
{
    if (slot >= 0 && slot < PAG_MAX_SLOTS)
        PAG_CurrentSlot = slot;
}

void PAG_ClearSlot(int slot)
{
    if (slot < 0 || slot >= PAG_MAX_SLOTS)
        return;
    PAG_Slot* s = &PAG_Slots[slot];
    s->name[0] = 0;
    s->textCount = s->pictureCount = s->modelCount = 0;
}

static bool pag_OtherSlotUses(int slot, int texture)
{
    for (int i = 0; i < PAG_MAX_SLOTS; i++)
    {
        if (i == slot)
            continue;
        const PAG_Slot* s = &PAG_Slots[i];
        for (int p = 0; p < s->pictureCount; p++)
            if (s->pictures[p].texture == texture)
                return true;
    }
    return false;
}

void PAG_UnloadSlot(int slot, bool freeTextures)
{
    if (slot < 0 || slot >= PAG_MAX_SLOTS)
        return;
    PAG_Slot* s = &PAG_Slots[slot];
    if (freeTextures)
        for (int p = 0; p < s->pictureCount; p++)
        {
            int t = s->pictures[p].texture;
            if (t < PAG_FIRST_POOL_TEXTURE || t > PAG_LAST_POOL_TEXTURE || pag_OtherSlotUses(slot, t))
                continue;
            // Another picture of this slot may name the same texture: release it once.
            TEX_Release(t);
            for (int q = p; q < s->pictureCount; q++)
                if (s->pictures[q].texture == t)
                    s->pictures[q].texture = 0;
        }
    PAG_ClearSlot(slot);
}

/*
==================
New elements with their defaults
==================
*/
PAG_TextElem* PAG_NewText()
{
    PAG_Slot* s = pag_Slot();
    if (s->textCount >= PAG_MAX_TEXTS)
        return nullptr;
    PAG_TextElem* t = &s->texts[s->textCount++];
    memset(t, 0, sizeof(*t));
    TXT_CopyWide(u"NEW TEXT", t->text);
    t->x = t->y = 0.5f;
    t->halfWidth = 0.2f;
    t->halfHeight = 0.1f;
    t->r = t->g = t->b = 0.5f;
    t->alpha = 1.0f;
    t->sizeX = t->sizeY = 1.0f;
    t->justify = 'C';
    t->blend = -1;
    t->charLimit = -1;
    return t;
}

static void pag_PictureDefaults(PAG_PicElem* p)
{
    memset(p, 0, sizeof(*p));
    p->texture = TEX_SLOT_WHITE;
    p->x = 0.5f;
    p->y = 0.45f;
    p->halfWidth = 0.1f;
    p->halfHeight = 0.1333333f;
    p->u2 = p->v2 = 1.0f;
    p->r = p->g = p->b = 0.5f;
    p->alpha = 1.0f;
}

PAG_PicElem* PAG_NewPicture()
{
    PAG_Slot* s = pag_Slot();
    if (s->pictureCount >= PAG_MAX_PICTURES)
        return nullptr;
    PAG_PicElem* p = &s->pictures[s->pictureCount++];
    pag_PictureDefaults(p);
    return p;
}

PAG_ModelElem* PAG_NewModel()
{
    PAG_Slot* s = pag_Slot();
    if (s->modelCount >= PAG_MAX_MODELS)
        return nullptr;
    PAG_ModelElem* m = &s->models[s->modelCount++];
    memset(m, 0, sizeof(*m));
    m->x = 0.5f;
    m->y = 0.45f;
    m->scale = 1.0f;
    m->r = m->g = m->b = 0.5f;
    m->alpha = 1.0f;
    return m;
}

/*
==================
The line reader

Words are separated by blanks; a line's values end at its line end, so a line with missing
values leaves the remaining fields as they are. A quoted string is read from the next double
quote (even on a later line) to the one after it.
==================
*/
static FILE* pag_Stream;

static int pag_Peek()
{
    int c = fgetc(pag_Stream);
    if (c != EOF)
        ungetc(c, pag_Stream);
    return c;
}

static bool pag_IsBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

static bool pag_IsLineEnd(int c)
{
    return c == '\n' || c == '\r' || c == EOF;
}

// The next word of the current line; false at the line's end. A longer word is cut.
static bool pag_Word(char* out)
{
    int c;
    while (pag_IsBlank(c = pag_Peek()))
        fgetc(pag_Stream);
    if (pag_IsLineEnd(c))
    {
        out[0] = 0;
        return false;
    }
    int n = 0;
    while (!pag_IsBlank(c = pag_Peek()) && !pag_IsLineEnd(c))
    {
        fgetc(pag_Stream);
        if (n < PAG_WORD_SIZE - 1)
            out[n++] = (char)c;
    }
    out[n] = 0;
    return true;
}

// The first word of a line, skipping empty lines; false at the end of the stream.
static bool pag_FirstWord(char* out)
{
    for (;;)
    {
        int c = pag_Peek();
        if (c == EOF)
            return false;
        if (c == '\n' || c == '\r' || pag_IsBlank(c))
        {
            fgetc(pag_Stream);
            continue;
        }
        return pag_Word(out);
    }
}

static void pag_SkipLine()
{
    int c;
    while (!pag_IsLineEnd(c = pag_Peek()))
        fgetc(pag_Stream);
}

static void pag_Quoted(char* out, int size)
{
    int c;
    while ((c = fgetc(pag_Stream)) != EOF && c != '"')
        ;
    int n = 0;
    if (c == '"')
        while ((c = fgetc(pag_Stream)) != EOF && c != '"')
            if (n < size - 1)
                out[n++] = (char)c;
    out[n] = 0;
}

static bool pag_Float(float* value)
{
    char word[PAG_WORD_SIZE];
    if (!pag_Word(word))
        return false;
    *value = strtof(word, nullptr);
    return true;
}

static bool pag_Int(int* value)
{
    char word[PAG_WORD_SIZE];
    if (!pag_Word(word))
        return false;
    long v = strtol(word, nullptr, 10);
    *value = v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (int)v;
    return true;
}

// A field of a keyword line: a real or an integer.
struct pag_Field
{
    float* real;
    int* integer;
};
static pag_Field F(float* f)
{
    return { f, nullptr };
}
static pag_Field I(int* i)
{
    return { nullptr, i };
}

// Reads values in order into the given fields until the line ends.
static void pag_Values(std::initializer_list<pag_Field> fields)
{
    for (const pag_Field& f : fields)
        if (f.real ? !pag_Float(f.real) : !pag_Int(f.integer))
            return;
}

static void pag_ReadText()
{
    PAG_Slot* s = pag_Slot();
    PAG_TextElem* t = PAG_NewText();
    if (!t)
        t = &s->texts[PAG_MAX_TEXTS - 1];
    pag_CurrentKind = PAG_CURRENT_TEXT;
    pag_CurrentIndex = (int)(t - s->texts);
    t->blend = -1;
    char text[PAG_TEXT_SIZE];
    pag_Quoted(text, sizeof(text));
    TXT_ToWide(text, t->text);
    pag_Values({ F(&t->x), F(&t->y), F(&t->halfWidth), F(&t->halfHeight), F(&t->angle), F(&t->r), F(&t->g),
                 F(&t->b), I(&t->style), F(&t->sizeX), F(&t->sizeY), I(&t->justify), I(&t->kind),
                 I(&t->font) });
}

static void pag_ReadPicture()
{
    PAG_Slot* s = pag_Slot();
    PAG_PicElem* p = PAG_NewPicture();
    if (!p)
        p = &s->pictures[PAG_MAX_PICTURES - 1];
    pag_CurrentKind = PAG_CURRENT_PICTURE;
    pag_CurrentIndex = (int)(p - s->pictures);
    pag_NextEffect = 0;
    char name[PAG_WORD_SIZE];
    pag_Quoted(name, sizeof(name));
    if (strcasecmp(name, "dialog") == 0)
    {
        p->texture = 0;
        p->textureName[0] = 0;
    }
    else if (strcasecmp(name, "simple") == 0)
    {
        p->texture = -1;
        p->textureName[0] = 0;
    }
    else
    {
        pag_CopyName(p->textureName, sizeof(p->textureName), name);
        p->texture = TEX_Find(p->textureName);
    }
    int effectType = 0;
    float effectSpeed = 0;
    pag_Values({ F(&p->x), F(&p->y), F(&p->halfWidth), F(&p->halfHeight), F(&p->u1), F(&p->v1), F(&p->u2),
                 F(&p->v2), F(&p->r), F(&p->g), F(&p->b), I(&p->blend), F(&p->angle), I(&p->layer),
                 I(&effectType), F(&effectSpeed), I(&p->action) });
    if (effectType != 0)
    {
        p->effects[0].type = effectType;
        p->effects[0].speed = effectSpeed;
    }
}

static void pag_ReadModel()
{
    PAG_Slot* s = pag_Slot();
    PAG_ModelElem* m = PAG_NewModel();
    if (!m)
        m = &s->models[PAG_MAX_MODELS - 1];
    pag_CurrentKind = PAG_CURRENT_MODEL;
    pag_CurrentIndex = (int)(m - s->models);
    char name[PAG_WORD_SIZE];
    pag_Quoted(name, sizeof(name));
    pag_CopyName(m->skeleton, sizeof(m->skeleton), name);
    pag_Quoted(name, sizeof(name));
    pag_CopyName(m->clip, sizeof(m->clip), name);
    pag_Values({ F(&m->x), F(&m->y), F(&m->r), F(&m->g), F(&m->b), F(&m->angle), F(&m->scale), I(&m->layer),
                 I(&m->flags), F(&m->speed) });
}

static PAG_TextElem* pag_CurrentText()
{
    return pag_CurrentKind == PAG_CURRENT_TEXT ? &pag_Slot()->texts[pag_CurrentIndex] : nullptr;
}

static PAG_PicElem* pag_CurrentPictureElem()
{
    return pag_CurrentKind == PAG_CURRENT_PICTURE ? &pag_Slot()->pictures[pag_CurrentIndex] : nullptr;
}

static PAG_ModelElem* pag_CurrentModel()
{
    return pag_CurrentKind == PAG_CURRENT_MODEL ? &pag_Slot()->models[pag_CurrentIndex] : nullptr;
}

// Reads one keyword line; false after "END".
static bool pag_ReadLine(const char* keyword)
{
    char word[PAG_WORD_SIZE];
    if (strncmp(keyword, "TXT", 3) == 0)
        pag_ReadText();
    else if (strncmp(keyword, "PIC", 3) == 0)
        pag_ReadPicture();
    else if (strncmp(keyword, "ANI", 3) == 0)
        pag_ReadModel();
    else if (strncmp(keyword, "ONA", 3) == 0)
    {
        if (!pag_Word(word))
            return true;
        if (PAG_TextElem* t = pag_CurrentText())
            pag_CopyName(t->name, sizeof(t->name), word);
        else if (PAG_PicElem* p = pag_CurrentPictureElem())
            pag_CopyName(p->name, sizeof(p->name), word);
        else if (PAG_ModelElem* m = pag_CurrentModel())
            pag_CopyName(m->name, sizeof(m->name), word);
    }
    else if (strncmp(keyword, "ALP", 3) == 0)
    {
        if (PAG_TextElem* t = pag_CurrentText())
            pag_Float(&t->alpha);
        else if (PAG_PicElem* p = pag_CurrentPictureElem())
            pag_Float(&p->alpha);
        else if (PAG_ModelElem* m = pag_CurrentModel())
            pag_Float(&m->alpha);
    }
    else if (strncmp(keyword, "BLE", 3) == 0)
    {
        if (PAG_TextElem* t = pag_CurrentText())
            pag_Int(&t->blend);
    }
    else if (strncmp(keyword, "VAL", 3) == 0)
    {
        if (PAG_TextElem* t = pag_CurrentText())
            pag_Int(&t->valueSlot);
    }
    else if (strncmp(keyword, "FUL", 3) == 0)
    {
        if (PAG_PicElem* p = pag_CurrentPictureElem())
            p->fullScreen = 1;
    }
    else if (strncmp(keyword, "PFX", 3) == 0)
    {
        if (PAG_PicElem* p = pag_CurrentPictureElem())
        {
            PAG_PicEffect* e = &p->effects[pag_NextEffect];
            if (pag_NextEffect < PAG_EFFECTS - 1)
                pag_NextEffect++;
            pag_Values({ I(&e->type), F(&e->speed), F(&e->params[0]), F(&e->params[1]), F(&e->params[2]),
                         F(&e->params[3]) });
        }
    }
    else if (strncmp(keyword, "END", 3) == 0)
        return false;
    // BGP's word and anything else up to the line end are passed over.
    pag_SkipLine();
    return true;
}

bool PAG_ReadStream(FILE* stream)
{
    if (!stream)
        return false;
    pag_Stream = stream;
    pag_CurrentKind = PAG_CURRENT_NONE;
    char keyword[PAG_WORD_SIZE];
    bool ended = false;
    while (pag_FirstWord(keyword))
        if (!pag_ReadLine(keyword))
        {
            ended = true;
            break;
        }
    pag_Stream = nullptr;
    return ended;
}

/*
==================
Name rules

A text name beginning "s:" (when style names apply) and a text or picture name beginning "t:"
keep only what follows their first "-".
==================
*/
static void pag_StripPrefix(char* name)
{
    const char* dash = strchr(name, '-');
    if (!dash)
    {
        name[0] = 0;
        return;
    }
    memmove(name, dash + 1, strlen(dash + 1) + 1);
}

static void pag_ApplyNameRules(bool styleNames)
{
    PAG_Slot* s = pag_Slot();
    bool styles = styleNames && strcmp(s->name, "PAG_STYLE") != 0;
    for (int i = 0; i < s->textCount; i++)
    {
        char* n = s->texts[i].name;
        if ((styles && (n[0] == 's' || n[0] == 'S') && n[1] == ':') || (n[0] == 't' && n[1] == ':'))
            pag_StripPrefix(n);
    }
    for (int i = 0; i < s->pictureCount; i++)
    {
        char* n = s->pictures[i].name;
        if (n[0] == 't' && n[1] == ':')
            pag_StripPrefix(n);
    }
}

/*
==================
PAG_Load

True when the page is in the slot afterwards. A page the slot already holds is not read again.
==================
*/
bool PAG_Load(const char* cid, int slot, bool styleNames, bool skipPostLoad, bool quiet)
{
    if (slot < 0 || slot >= PAG_MAX_SLOTS)
        return false;
    PAG_SelectSlot(slot);
    PAG_Slot* s = pag_Slot();
    if (!cid || !cid[0])
    {
        // The name goes too: a later load of the page the slot last held must read it again.
        PAG_ClearSlot(slot);
        return false;
    }
    if (strcasecmp(s->name, cid) == 0)
        return false;
    LOG_Print("Loading Page : %s", cid);
    PAG_ClearSlot(slot);
    pag_CopyName(s->name, sizeof(s->name), cid);
    FILE* stream = LMO_OpenCID("rb", cid);
    if (!stream)
    {
        if (quiet)
            return true;
        APP_FatalError("LMO : Can't read %s", cid);
        return false;
    }
    // A page cut short or not a page at all still shows what was read, but the log names it.
    if (!PAG_ReadStream(stream))
        LOG_Print("Page %s is malformed", cid);
    fclose(stream);
    if (!skipPostLoad)
    {
        for (int i = 0; i < s->pictureCount; i++)
        {
            PAG_PicElem* p = &s->pictures[i];
            if (p->texture == 0 && p->textureName[0])
                p->texture = PAG_LoadTexture(p->textureName);
        }
        pag_ApplyNameRules(styleNames);
    }
    return true;
}

/*
==================
Look-up by name
==================
*/
PAG_TextElem* PAG_FindText(const char* name, int slot)
{
    PAG_SelectSlot(slot);
    if (!name)
        return nullptr;
    PAG_Slot* s = pag_Slot();
    for (int i = 0; i < s->textCount; i++)
        if (s->texts[i].name[0] && strcasecmp(s->texts[i].name, name) == 0)
            return &s->texts[i];
    return nullptr;
}

PAG_PicElem* PAG_FindPicture(const char* name, int slot)
{
    PAG_SelectSlot(slot);
    if (!name)
        return nullptr;
    PAG_Slot* s = pag_Slot();
    for (int i = 0; i < s->pictureCount; i++)
        if (s->pictures[i].name[0] && strcasecmp(s->pictures[i].name, name) == 0)
            return &s->pictures[i];
    return nullptr;
}

/*
==================
Value bindings

A slot is bound to an int or a float of the screen that runs the page; binding one kind unbinds
the other. Page runs forget every binding when they end, so a page never reaches a variable of a
screen that has gone: a screen binds before each run.
==================
*/
void PAG_BindInt(int slot, int* variable)
{
    if (slot < 0 || slot >= PAG_BINDINGS)
        return;
    pag_IntBindings[slot] = variable;
    pag_FloatBindings[slot] = nullptr;
}

void PAG_BindFloat(int slot, float* variable)
{
    if (slot < 0 || slot >= PAG_BINDINGS)
        return;
    pag_FloatBindings[slot] = variable;
    pag_IntBindings[slot] = nullptr;
}

int* PAG_BoundInt(int slot)
{
    return slot >= 0 && slot < PAG_BINDINGS ? pag_IntBindings[slot] : nullptr;
}

float* PAG_BoundFloat(int slot)
{
    return slot >= 0 && slot < PAG_BINDINGS ? pag_FloatBindings[slot] : nullptr;
}

void PAG_ClearBindings()
{
    memset(pag_IntBindings, 0, sizeof(pag_IntBindings));
    memset(pag_FloatBindings, 0, sizeof(pag_FloatBindings));
}

/*
==================
PAG_LoadTexture

A texture the table knows already, else the first pool slot no page picture uses.
==================
*/
int PAG_LoadTexture(const char* cid)
{
    if (!cid || !cid[0])
        return 0;
    int index = TEX_Find(cid);
    if (index)
        return index;
    for (int t = PAG_FIRST_POOL_TEXTURE; t <= PAG_LAST_POOL_TEXTURE; t++)
    {
        if (pag_OtherSlotUses(-1, t))
            continue;
        return LMO_LoadTempTexture(t, cid) ? t : 0;
    }
    return 0;
}
