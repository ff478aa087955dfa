// Stand-ins for particle effects: no effect shows until the particle runtime is built.
#include "core/pending_process.h"

#include "process/proc.h"

// Waits for the particles: empties the effect registry and the live particles.
void PFX_Reset() {}
// Waits for the particles: advances the live particles.
void PFX_Update(float seconds)
{
    (void)seconds;
}
// The effects draw pass: every process's draw handler; the particles wait for their runtime.
void PFX_Draw()
{
    PROC_DrawAll();
}

// Waits for the effect registry: registers a copy of an effect under a new name (0, none).
int PFX_Load(const char* source, const char* name)
{
    (void)source, (void)name;
    return 0;
}

// Waits for the effect registry: the slot of an effect (0, none).
int PFX_Find(const char* name)
{
    (void)name;
    return 0;
}

// Waits for the effect registry: swaps a material in an effect.
void PFX_ReplaceMaterial(int effect, int oldMaterial, int newMaterial)
{
    (void)effect, (void)oldMaterial, (void)newMaterial;
}

// Waits for the effect registry: registers an effect image from the archive.
void PFX_Register(const char* id, void* data, int size)
{
    (void)id, (void)data, (void)size;
}
