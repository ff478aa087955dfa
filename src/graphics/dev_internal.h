// What the device module's source files share.
#pragma once
#include "platform/gpu.h"

// The presentation parameters of creation (a 640 x 480 window) or of a reset for CFG_Windowed,
// CFG_Width and CFG_Height.
GPU_PresentParams DEV_PresentParams(bool creation);
