// The frame timer's published times, read by every subsystem (the timer itself lives in time.cpp).
#include "core/time.h"

float TIME_FrameSeconds = 0.0f;
float TIME_GameSeconds = 0.0f;
float TIME_Scale = 1.0f;
float TIME_GameTime = 0.0f;
float TIME_RealTime = 0.0f;
