// The frame timer: when a frame is due, and the real and game seconds of each frame.
#pragma once

extern float TIME_FrameSeconds;
extern float TIME_GameSeconds;
extern float TIME_Scale;
extern float TIME_GameTime;
extern float TIME_RealTime;

void TIME_Reset();
void TIME_Resync();
bool TIME_Update();
