// Stand-ins for the meshes and puppets until they land.
#include "core/pending_graphics.h"

// Waits for the meshes: empties the mesh table.
void MESH_Reset() {}
// Waits for the puppets: empties the puppet and animation tables.
void PUP_Reset() {}
// Waits for the puppets: advances their animations.
void PUP_UpdateAll() {}
// Waits for the meshes: releases every mesh's vertex and index buffers before a device reset.
void MESH_ReleaseAllBuffers() {}
