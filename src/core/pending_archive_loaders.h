// Stand-ins for the content loaders that the archives' content-type table and texture helpers
// call, until the sounds, Ogg streams, animations and meshes exist.
// Each is replaced by the real function of its module, and this file goes away with the last.
#pragma once

// Sound samples and Ogg data: waiting for the sound manager and the stream voices.
int SND_LoadSample(const char* cid, const void* bytes, int length);
void OGG_AddData(const char* cid, void* bytes, int length);

// Animation images and meshes: waiting for meshes and puppets.
int PAN_Register(const char* cid, void* image);
int MESH_Load(const char* cid, void* image, int size);
