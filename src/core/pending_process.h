// Stand-ins for the particle effects, which start-up and the frame call until they are built.
#pragma once

void PFX_Reset();
void PFX_Update(float seconds);
void PFX_Draw();
int PFX_Load(const char* source, const char* name);
int PFX_Find(const char* name);
void PFX_ReplaceMaterial(int effect, int oldMaterial, int newMaterial);
void PFX_Register(const char* id, void* data, int size);
