// Stand-ins for the process scheduler and the particle effects, which start-up and the frame
// call until that subsystem is built.
#pragma once

void PROC_InitLists();
void PROC_RunAll();
void PFX_Reset();
void PFX_Update(float seconds);
void PFX_Draw();
int PFX_Load(const char* source, const char* name);
int PFX_Find(const char* name);
void PFX_ReplaceMaterial(int effect, int oldMaterial, int newMaterial);
void PFX_Register(const char* id, void* data, int size);
