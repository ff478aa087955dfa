// Shapes: rigid bodies made of member balls laid on a grid (a cross, an L, a line or a T), with
// bars between their arms and a plate drawn over them.
#pragma once
#include <cstdint>

struct Ball;

enum
{
    SHA_TYPE_ROWS = 5, // row 0 "Null" is empty
    SHA_MAX_SHAPES = 5,
    SHA_MAX_MEMBERS = 10, // 9 members and the end of the list
    SHA_MAX_BARS = 3,     // 2 bars and the end of the list
    SHA_MAX_LINKS = 10
};

enum
{
    SHA_TYPE_NULL = 0,
    SHA_TYPE_CROSS = 1,
    SHA_TYPE_LSHAPE = 2,
    SHA_TYPE_LINE = 3,
    SHA_TYPE_TSHAPE = 4
};

struct ShapeMember
{
    int32_t ballType; // 0 ends the list
    float size;       // radius in grid units
    float gx, gz;     // grid position
};

struct ShapeLink
{
    int32_t first, second; // member indices
};

struct ShapeType
{
    const char* name;
    int plateMaterial;     // slot of ENV_Materials, -1 none
    float plateHalfLength; // along the table's z axis, grid units
    float plateHalfWidth;  // along the table's x axis
    float plateOffsetZ;    // the plate's centre relative to member 0, grid units
    float plateOffsetX;
    ShapeMember members[SHA_MAX_MEMBERS];
    ShapeLink bars[SHA_MAX_BARS]; // ended by a first member of -1
    // Filled by SHA_BuildLinks.
    int32_t xLinkCount;
    ShapeLink xLinks[SHA_MAX_LINKS]; // members with the same grid x, smaller grid z first
    int32_t zLinkCount;
    ShapeLink zLinks[SHA_MAX_LINKS]; // members with the same grid z, smaller grid x first
    float centroidX, centroidZ;      // mean grid position of the members
};

struct ShapeBody
{
    int32_t type;
    float x, z; // centroid on the floor
    float size; // world units per grid unit
    int32_t memberCount;
    int32_t members[SHA_MAX_MEMBERS]; // ball indices, in the type's member order
    float angle;                      // radians
    float colour[3];                  // plate colour r, g, b
    float speed;                      // radians per game second; 0 turns freely
    uint8_t fixed;                    // the centre keeps its place
};

extern ShapeType SHA_Types[SHA_TYPE_ROWS];
extern ShapeBody SHA_Shapes[SHA_MAX_SHAPES];
extern int SHA_Count;
extern ShapeBody* SHA_Last;

void SHA_BuildLinks();
int SHA_TypeByName(const char* name); // 1..4 without regard to case, else 0
// Null when the shape table is full or the ball table cannot take every member (then no member
// is left behind).
ShapeBody* SHA_Add(int type, float x, float z, float size, float angle, float speed);
void SHA_SetColour(float r, float g, float b);
void SHA_Delete(int index);
void SHA_Collide(Ball* ball);
void SHA_Update();
