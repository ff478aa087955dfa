// Stand-ins for the content loaders that the archives' content-type table and texture helpers
// call, until the texture table, materials, sounds, Ogg streams, animations and meshes exist.
// Each is replaced by the real function of its module, and this file goes away with the last.
#pragma once

// Texture table: waiting for the graphics engine's texture slots.
int TEX_Load_MEM(const char* cid, const void* data, int size);
int TEX_CreateFromMemory(int index, const void* data, int size);
void TEX_Release(int index);
const char* TEX_SlotName(int index);
bool TEX_HasTexture(int index);
void TEX_SetSlotName(int index, const char* name);

// Materials: waiting for the material definitions and render batches.
int MTL_Load_MEM(const char* cid, char* text);
void MTL_ParseAll();
void MTL_LogCIDs();

// Sound samples and Ogg data: waiting for the sound manager and the stream voices.
int SND_LoadSample(const char* cid, const void* bytes, int length);
void OGG_AddData(const char* cid, void* bytes, int length);

// Animation images and meshes: waiting for meshes and puppets.
int PAN_Register(const char* cid, void* image);
int MESH_Load(const char* cid, void* image, int size);
