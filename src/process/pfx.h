// Particle effects: effect images ("PFX" entries) parsed into templates and kept in the effect
// registry, their keyed curves, and the runtime of live emitters, spawners and particles that
// the frame updates by real time and draws as camera-facing quads into material batches.
#pragma once
#include <cstdint>

#include "graphics/vec.h"

struct Process;

enum
{
    PFX_MAX_TEMPLATES = 20, // of each kind in one image
    PFX_MAX_SLOTS = 50,     // registry rows; slot 0 is never used, so 49 effects
    PFX_NAME_SIZE = 32,
    PFX_SPAWNER_PARTICLES = 10, // particle templates one spawner template may list
    PFX_PARTICLE_CHILDREN = 4,  // child spawners of one particle template

    PFX_MAX_EMITTERS = 49, // live records across all effects
    PFX_MAX_SPAWNERS = 100,
    PFX_MAX_PARTICLES = 2000,

    // The image layout: a header of 63 words, then the templates, then their arrays.
    PFX_HEADER_BYTES = 252,
    PFX_EMITTER_BYTES = 100,
    PFX_SPAWNER_BYTES = 256,
    PFX_PARTICLE_BYTES = 220,

    // Spawner offset shapes.
    PFX_SHAPE_SPHERE = 0, // a random direction
    PFX_SHAPE_BOX = 1,

    // Particle frame modes. Mode 0 keeps the random frame picked at birth; any other value not
    // listed shows frame 0.
    PFX_FRAME_FIXED = 0,
    PFX_FRAME_BY_AGE = 1,
    PFX_FRAME_CYCLE = 2,
    PFX_FRAME_RANDOM = 3,
};

// Keyed curves: count keys at rising times; each array holds count reals. A scalar curve's
// values2 (null when it has none) is a second curve: each evaluation picks at random between
// the two.
struct PFX_ScalarCurve
{
    int count;
    const float* times;
    const float* values;
    const float* values2;
};

struct PFX_VectorCurve
{
    int count;
    const float* times;
    const float* x;
    const float* y;
    const float* z;
};

struct PFX_ColourCurve
{
    int count;
    const float* times;
    const float* r;
    const float* g;
    const float* b;
    const float* a;
};

struct PFX_ImageHeader;

// When and where an effect starts a spawner.
struct EmitterTemplate
{
    PFX_ImageHeader* image;
    float startDelay; // seconds
    int spawner;      // spawner template index
    float interval;   // seconds between firings
    int repeats;      // firings after the first
    Vector offset;    // of the spawner, in the effect's frame
    Vector up;
    Vector forward;
    int red, green, blue; // the spawner's colour, 0..255
};

// How many particles to emit and how.
struct SpawnerTemplate
{
    PFX_ImageHeader* image;
    int offsetShape; // PFX_SHAPE_*; other values: no offset
    float life;      // seconds; 0 makes a one-update burst
    float extraLife; // random extra life, seconds
    int particleCount;
    int particles[PFX_SPAWNER_PARTICLES]; // particle template indices
    uint8_t radial;                       // particles fly outward along their offset
    uint8_t uniformScale;                 // one random factor scales the whole offset
    PFX_ScalarCurve rate;                 // particles per second (with values2, as the next four)
    PFX_ScalarCurve particleLife;
    PFX_ScalarCurve size;
    PFX_ScalarCurve spin;  // radians per second
    PFX_ScalarCurve blend; // 0..1 between the particle's two colour curves
    PFX_VectorCurve offsetSize;
    PFX_VectorCurve direction;
    PFX_VectorCurve jitter;
    PFX_ScalarCurve speed; // with values2
    const uint8_t* bytes;  // the template's byte block, null when empty
    int byteCount;
};

// How one particle moves, grows, turns, changes colour and animates.
struct ParticleTemplate
{
    PFX_ImageHeader* image;
    int childCount;
    int children[PFX_PARTICLE_CHILDREN];   // spawner template indices
    float triggers[PFX_PARTICLE_CHILDREN]; // 0 at birth, 1 at death, else the normalised age
    float gravity;                         // factor of PFX_Gravity
    float dragTime;                        // seconds, above 0
    uint8_t takeSpawnerColour;
    PFX_ScalarCurve size; // over the normalised age, no values2
    PFX_ScalarCurve spin;
    PFX_ColourCurve colour1;
    PFX_ColourCurve colour2;
    char texture[PFX_NAME_SIZE];
    int material;    // material index made for the texture
    float cellWidth; // fractions of the texture
    float cellHeight;
    int columns; // cells across the texture, from the cell width
    int firstFrame;
    int lastFrame;
    int frameMode;        // PFX_FRAME_*
    float frameInterval;  // seconds
    const uint8_t* bytes; // the template's byte block (a sound name), null when empty
    int byteCount;
};

// A parsed effect image: the header's template tables, in the header's order. The templates and
// their arrays live in the same tracked block as the header, for the whole run.
struct PFX_ImageHeader
{
    SpawnerTemplate* spawners[PFX_MAX_TEMPLATES];
    ParticleTemplate* particles[PFX_MAX_TEMPLATES];
    EmitterTemplate* emitters[PFX_MAX_TEMPLATES];
    int spawnerCount;
    int particleCount;
    int emitterCount;
};

struct PFX_RegistryRow
{
    char name[PFX_NAME_SIZE];
    PFX_ImageHeader* image;
};

// The effect registry: slot 0 is never used; a slot number is the handle an effect is started by.
extern PFX_RegistryRow PFX_Registry[PFX_MAX_SLOTS];
extern int PFX_NextId;     // the id of the next effect started
extern Vector PFX_Gravity; // the particles' gravity, set every frame by the world

// Live records. The lists hold pointers; a removal moves the last entry into the freed place.
struct Emitter
{
    int id;
    const EmitterTemplate* source;
    float timer; // seconds until it fires
    int fired;
    Vector position, up, forward;
    Process* process; // followed, or null
};

struct Particle;

struct Spawner
{
    int id;
    const SpawnerTemplate* source;
    float age, life, normalisedAge;
    float accumulator; // seconds
    uint32_t colour;   // ARGB
    Vector position, up, forward;
    Process* process;   // followed, or null
    Particle* particle; // followed, or null
};

struct Particle
{
    const ParticleTemplate* source;
    int id;
    Vector position, velocity;
    float angle; // the turn of its quad, radians
    float age, life, normalisedAge;
    float size, spin, blend;
    int frame;
    float frameTimer;
    uint32_t colour; // ARGB
};

extern Emitter* PFX_Emitters[PFX_MAX_EMITTERS];
extern int PFX_EmitterCount;
extern Spawner* PFX_Spawners[PFX_MAX_SPAWNERS];
extern int PFX_SpawnerCount;
extern Particle* PFX_Particles[PFX_MAX_PARTICLES];
extern int PFX_ParticleCount;

// --- Images and the registry ---------------------------------------------------------------
void PFX_Reset();
// The loader of the "PFX" type: data is a tracked block that the registry takes over (it is
// parsed and freed). Returns the slot, or 0 when the image is refused or the registry is full.
int PFX_Register(const char* name, void* data, int size);
int PFX_Find(const char* name);
// Registers a fresh copy of the source entry under a new name; the slot or 0.
int PFX_Load(const char* source, const char* name);
void PFX_ReplaceMaterial(int slot, int oldMaterial, int newMaterial);
// Parses an image into a new tracked block; null (nothing made) for an image that breaks the
// format. No materials are made: PFX_Register does that for the images it keeps.
PFX_ImageHeader* PFX_Relocate(const void* data, int size);

float PFX_Curve(float t, const PFX_ScalarCurve& curve);
Vector PFX_Curve(float t, const PFX_VectorCurve& curve);
float PFX_Rand01();
float PFX_SpawnerSpeed(const Spawner* spawner);

// --- The runtime -----------------------------------------------------------------------------
int PFX_StartIndex(int slot, const Vector& position, const Vector& up, const Vector& forward);
int PFX_AttachIndex(int slot, Process* process);
int PFX_StartAt(PFX_ImageHeader* image, const Vector& position, const Vector& up, const Vector& forward);
int PFX_StartOnProcess(PFX_ImageHeader* image, Process* process);
void PFX_StopForProcess(Process* process);
void PFX_Stop(int id);
void PFX_SetGravity(const Vector& gravity);
void PFX_Update(float seconds);
void PFX_Draw();
