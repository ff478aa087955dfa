// Environments: the per-level look (ground texture and the materials of walls, doors, containers
// and shape plates) found by a two-digit number in the content ids, the ground disc and the music.
#pragma once
#include <cstdint>

class Material;

enum
{
    ENV_COUNT = 100,       // environments 0..99
    ENV_STRIP_PIXELS = 32, // wall textures are stacks of strips this many pixels high
    ENV_ID_SIZE = 64,
    ENV_GROUND_WEDGES = 12
};

// Slots of ENV_Materials, in the order of ENV_MaterialNames.
enum
{
    ENV_CONTAINER = 0,
    ENV_CROSS3BY3 = 1,
    ENV_LSHAPE5 = 2,
    ENV_TSHAPE5 = 3,
    ENV_LINE5 = 4,
    ENV_WALLJOINT = 5,
    ENV_WALL = 6,
    ENV_WALLCAP = 7,
    ENV_SWITCH = 8,
    ENV_DOOR = 9,
    ENV_DOOREND = 10,
    ENV_DOORENDON = 11,
    ENV_DOORRAILS = 12,
    ENV_MATERIALS = 13
};

constexpr float ENV_GROUND_RADIUS = 96.9f;
constexpr float ENV_GROUND_HEIGHT = -90.0f;

extern const char* const ENV_MaterialNames[ENV_MATERIALS];
extern uint8_t ENV_Exists[ENV_COUNT]; // the environment's ground texture is present
extern int ENV_Loaded;                // the environment whose materials are in use, -1 at start
extern uint8_t ENV_Missing;           // the last requested environment did not exist
extern int ENV_GroundTexture;
extern Material* ENV_Materials[ENV_MATERIALS];
extern int ENV_WallJointFrames; // strips in the WALLJOINT texture
extern int ENV_WallFrames;      // strips in the WALL texture

void ENV_DetectEnvironments();
// "TEX_E<n>_<name>", else "TEX_E00_<name>"; 0 and a fatal log entry when neither exists.
int ENV_FindTexture(const char* name, int environment);
// "MTL_E<n>_<name>", else "MTL_E00_<name>"; null and a fatal log entry when neither is a world-quad
// batch with normals. With frames given it receives the texture's height / divisor, truncated.
Material* ENV_FindMaterial(const char* name, int environment, int* frames, int divisor);
// A material by id when it exists and is a world-quad batch with normals, else null.
Material* ENV_QuadMaterial(const char* id);
void ENV_Load(int environment);
void ENV_PlayMusic();
void ENV_DrawGround();
