// Stand-ins for the meshes and puppets until they land; each is replaced by the function of the
// same name in src/graphics/.
#pragma once

void MESH_Reset();
void PUP_Reset();
void PUP_UpdateAll();
void MESH_ReleaseAllBuffers();
