// Stand-ins for the content archives: the program runs without content until they are built.
#include "core/pending_archive.h"
#include "core/app.h"

// Waits for the archives: opens every archive of the current folder; with none the program
// runs without content, which is a success.
bool LMO_FindArchives()
{
    return true;
}

// Waits for the archives: a texture from the archives (0, none).
int LMO_LoadTexture(const char* id)
{
    (void)id;
    return 0;
}

// Waits for the archives: adds a row to the content-type table.
void LMO_AddFileType(const char* prefix, LMO_Loader loader, bool loadOnce)
{
    (void)prefix, (void)loader, (void)loadOnce;
}

// Waits for the archives: the bulk load; false only when the program was asked to quit.
bool LMO_LoadAll()
{
    return !APP_Quit;
}
