// Stand-ins for the content loaders that the archives' content-type table calls, until the
// animations and meshes exist.
// Each is replaced by the real function of its module, and this file goes away with the last.
#pragma once

// Animation images and meshes: waiting for meshes and puppets.
int PAN_Register(const char* cid, void* image);
int MESH_Load(const char* cid, void* image, int size);
