// Pages: page files read into the page slots, their text, picture and model elements, look-ups
// by name, value bindings and the page-texture pool; drawing and running a page.
#pragma once
#include <cstdint>
#include <cstdio>

enum
{
    PAG_MAX_SLOTS = 50,
    PAG_MAX_TEXTS = 100,
    PAG_MAX_PICTURES = 100,
    PAG_MAX_MODELS = 20,
    PAG_SLOT_NAME_SIZE = 32,
    PAG_TEXT_NAME_SIZE = 32,
    PAG_TEXT_SIZE = 256,
    PAG_PICTURE_NAME_SIZE = 16,
    PAG_MODEL_NAME_SIZE = 16,
    PAG_TEXTURE_NAME_SIZE = 32,
    PAG_ANIM_NAME_SIZE = 32,
    PAG_EFFECTS = 5,
    PAG_BINDINGS = 10,
    PAG_WORD_SIZE = 132,         // a word of a page file: 131 characters and the end
    PAG_FIRST_POOL_TEXTURE = 22, // "TEX_T_PAGE00" .. "TEX_T_PAGE34"
    PAG_LAST_POOL_TEXTURE = 56,
    PAG_EDIT_DEFAULT_LENGTH = 16, // an edit box whose value slot is 0
};

// Text element kinds and picture effect types.
enum
{
    PAG_KIND_TEXT = 0,
    PAG_KIND_SLIDER = -1,
    PAG_KIND_EDIT = -2,
    PAG_KIND_CHECK = -3
};
enum
{
    PAG_FX_NONE = 0,
    PAG_FX_ROTATION = 1,
    PAG_FX_UVSCROLL = 2,
    PAG_FX_WOBBLE = 3,
    PAG_FX_BREEZE = 4
};
enum
{
    PAG_ACTION_INVISIBLE = -7
};

struct PAG_TextElem
{
    char name[PAG_TEXT_NAME_SIZE];
    char16_t text[PAG_TEXT_SIZE]; // a language id or plain text
    float x, y, halfWidth, halfHeight, angle;
    float r, g, b, alpha;
    int style; // text effect, button style or edit style
    float sizeX, sizeY;
    int blend;
    int justify;   // the character code of a justification letter
    int valueSlot; // binding 0..9, or an edit box's maximum length
    int kind;      // above 0 a button's value; PAG_KIND_*
    int font;
    uint8_t hidden, disabled, clickableWhenDisabled;
    int hoverHelp;
    int caseMode;
    int charLimit;
};

struct PAG_PicEffect
{
    int type; // PAG_FX_*
    float speed;
    float params[4];
    float phase[4]; // the running state
};

struct PAG_PicElem
{
    char name[PAG_PICTURE_NAME_SIZE];
    int texture; // texture index; 0 the dialog panel, -1 the plain panel
    float x, y, halfWidth, halfHeight;
    float u1, v1, u2, v2;
    float r, g, b, alpha;
    int blend;
    float angle;
    int layer; // 0 under the texts, 1 over them
    uint8_t fullScreen;
    int action; // the id a press returns; 0 none
    uint8_t hidden;
    int hoverHelp;
    PAG_PicEffect effects[PAG_EFFECTS];
    char textureName[PAG_TEXTURE_NAME_SIZE];
};

struct PAG_ModelElem
{
    char name[PAG_MODEL_NAME_SIZE];
    float x, y, scale, angle;
    float r, g, b, alpha;
    int layer;
    uint8_t hidden;
    int flags;                         // bit 0 mirror in x, bit 1 mirror in y (kept, not drawn)
    char skeleton[PAG_ANIM_NAME_SIZE]; // kept, not drawn
    char clip[PAG_ANIM_NAME_SIZE];     // kept, not drawn
    float speed;                       // kept, not drawn
};

struct PAG_Slot
{
    char name[PAG_SLOT_NAME_SIZE];
    PAG_TextElem texts[PAG_MAX_TEXTS];
    int textCount;
    PAG_PicElem pictures[PAG_MAX_PICTURES];
    int pictureCount;
    PAG_ModelElem models[PAG_MAX_MODELS];
    int modelCount;
};

extern PAG_Slot PAG_Slots[PAG_MAX_SLOTS];
extern int PAG_CurrentSlot;
extern int PAG_Result;
extern PAG_PicElem* PAG_CurrentPicture;

// ---- Page files and slots -------------------------------------------------------------------
void PAG_InitSlots();
void PAG_SelectSlot(int slot);
bool PAG_Load(const char* cid, int slot, bool styleNames, bool skipPostLoad, bool quiet);
// Reads page lines into the current slot; false when the stream ends before "END".
bool PAG_ReadStream(FILE* stream);
void PAG_ClearSlot(int slot);
void PAG_UnloadSlot(int slot, bool freeTextures);
PAG_TextElem* PAG_NewText();
PAG_PicElem* PAG_NewPicture();
PAG_ModelElem* PAG_NewModel();
PAG_TextElem* PAG_FindText(const char* name, int slot);
PAG_PicElem* PAG_FindPicture(const char* name, int slot);
void PAG_BindInt(int slot, int* variable);
void PAG_BindFloat(int slot, float* variable);
int* PAG_BoundInt(int slot);
float* PAG_BoundFloat(int slot);
void PAG_ClearBindings();
int PAG_LoadTexture(const char* cid);

// ---- Drawing and running --------------------------------------------------------------------
int PAG_Run(int slot);
int PAG_Show(const char* name, bool resetWidgets);
void PAG_SetAlpha(float alpha);
void PAG_SetTransform(float offsetX, float offsetY, float scale, float angle1, float angle2, bool flag);
void PAG_DoAction(int id);
void PAG_DrawPictures(int layer);
void PAG_DrawPicture(PAG_PicElem* picture);
void PAG_ApplyPicEffect(PAG_PicElem* picture, PAG_PicEffect* effect, bool advance);
void PAG_DrawModels(int layer);
void PAG_DrawModel(PAG_ModelElem* model);
void PAG_DrawTexts();
void PAG_DrawText(PAG_TextElem* text);
