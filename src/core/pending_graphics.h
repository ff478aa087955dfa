// Stand-ins for the graphics device until it lands; each is replaced by the function or value
// of the same name in src/graphics/ (the device, dev.h).
#pragma once
#include <cstdint>

enum { DEV_ADAPTER_NAME_SIZE = 512 };

// The graphics adapter's description, "No Card Found" until the device has read it.
extern char DEV_AdapterName[DEV_ADAPTER_NAME_SIZE];
// Set while the device is lost.
extern uint8_t DEV_Lost;

// Switches a full-screen device to a window before a box or the browser is shown, and shows
// the cursor.
void SetToWindowed();
