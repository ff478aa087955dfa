// The run flags of the program and the table of hooks through which the foundation reaches the
// layers above it.
#include "core/app.h"

volatile uint8_t APP_Quit;
uint8_t APP_Active;
uint8_t APP_Ready;
uint8_t APP_HasFocus;
WND_Handle APP_Window;
int APP_WindowX, APP_WindowY;
uint8_t APP_ContentLoaded;
uint8_t APP_FirstFrameDrawn;

static APP_Hook s_hooks[APP_HOOK_COUNT];
static const char* (*s_adapterName)();

/*
=====================
APP_SetHook
=====================
*/
void APP_SetHook(int id, APP_Hook hook)
{
    if (id < 0 || id >= APP_HOOK_COUNT)
        return;
    s_hooks[id] = hook;
}

/*
=====================
APP_CallHook

Runs the function in the slot with its argument; an empty slot or an unknown id does nothing.
=====================
*/
void APP_CallHook(int id, int argument)
{
    if (id < 0 || id >= APP_HOOK_COUNT || !s_hooks[id])
        return;
    s_hooks[id](argument);
}

void APP_SetAdapterNameSource(const char* (*source)())
{
    s_adapterName = source;
}

const char* APP_AdapterName()
{
    const char* name = s_adapterName ? s_adapterName() : nullptr;
    return name ? name : "";
}
