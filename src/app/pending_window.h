// Stand-ins for the shaped window (the disc and its panels) that start-up, the frame and the
// splash call until the shaped window is built.
#pragma once
#include <cstdint>

extern int WIN_CentreOffset[2];
extern uint8_t WIN_InDisc;

void WIN_MouseInDisc();
void WIN_ResetRegion(int force);
