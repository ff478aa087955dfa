// Stand-ins for the content archives that start-up calls until the archives are built.
#pragma once

typedef void (*LMO_Loader)(const char* id, void* data, int size);

bool LMO_FindArchives();
int LMO_LoadTexture(const char* id);
void LMO_AddFileType(const char* prefix, LMO_Loader loader, bool loadOnce);
bool LMO_LoadAll();
