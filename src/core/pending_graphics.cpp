// Stand-ins for the graphics device until it lands.
#include "core/pending_graphics.h"

#include "core/cursor.h"

// Waiting for the device (src/graphics/), which reads the adapter's description into it.
char DEV_AdapterName[DEV_ADAPTER_NAME_SIZE] = "No Card Found";

// Waiting for the device's lost-device test; until then no device exists to be lost.
uint8_t DEV_Lost = 0;

/*
=====================
SetToWindowed

Waiting for the device (src/graphics/), which replaces this. Until it exists the program never
runs full screen, so only the cursor is shown, as the real switch always does.
=====================
*/
void SetToWindowed()
{
    CURSOR_Show(true);
}
