// The settings overlay: display mode, screen size, volumes and tips over the title or pause page,
// applied in the frame they change, stored when the overlay closes.
#pragma once

extern int SET_Requested;

void SET_Clear();
bool SET_IsOpen();
void SET_Request(bool open);
void SET_StoreVolumes();
bool SET_Frame(); // true when the overlay closed itself in this frame
void SET_Run();
