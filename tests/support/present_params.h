// The present parameters the device tests open with: one windowed XRGB back buffer of the given
// size beside a 24-bit depth buffer, copied to the window at the display's refresh.
#pragma once
#include "platform/gpu.h"

inline GPU_PresentParams TestPresentParams(int width, int height, WND_Handle window = nullptr)
{
    GPU_PresentParams p = {};
    p.backBufferWidth = width;
    p.backBufferHeight = height;
    p.backBufferFormat = GPU_FORMAT_XRGB8;
    p.backBufferCount = 1;
    p.swapEffect = GPU_SWAP_COPY_VSYNC;
    p.window = window;
    p.windowed = true;
    p.depthBits = 24;
    return p;
}
