// Floor details: textured, tinted, optionally turning and animated rectangles painted on the floor,
// drawn at once in table order.
#pragma once

enum
{
    DTL_MAX_DETAILS = 50,
    DTL_NAME_SIZE = 32 // 31 characters and the terminator
};

// Animation types.
enum
{
    DTL_ANIM_LOOP = 0,
    DTL_ANIM_PING = 1,
    DTL_ANIM_RAND = 2
};

struct Detail
{
    char textureName[DTL_NAME_SIZE];
    int texture; // texture index
    float x, z;
    float rot, speed;    // radians, radians per game second
    float width, height; // half-extents along x and z before turning
    float colour[3];     // tint r, g, b; 0.5 leaves the texture as it is
    float clock;         // animation clock, game seconds
    float animSpeed;     // seconds per frame
    int animType;        // DTL_ANIM_*
    int frames;          // texture height / width
    int randomFrame;     // current frame of a random animation
};

extern Detail DTL_Details[DTL_MAX_DETAILS];
extern int DTL_Count;
extern Detail* DTL_LastAdded;

// Null when the table is full. A name over 31 characters is cut; an unknown texture gives
// "TEX_D_ERROR".
Detail* DTL_Add(const char* textureName, float x, float z, float width, float height, float rot, float speed);
void DTL_SetColour(float r, float g, float b);
void DTL_SetAnim(int type, float speed);
void DTL_InitAnim(Detail* detail);
void DTL_ResetAnims();
void DTL_LoadTextures();
void DTL_Reload(const char* folder);
void DTL_Delete(int index);
int DTL_ToBottom(int index);
int DTL_ToTop(int index);
void DTL_Clear();
void DTL_Draw();
