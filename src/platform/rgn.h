// Window regions: a mask of the window's size, one byte per pixel (1 inside, 0 outside), built
// from ellipses and even-odd polygons by union, as the window's shape needs them.
#pragma once
#include <cstdint>
#include <vector>

enum
{
    RGN_MAX_SIZE = 16384, // widest and tallest mask; larger sizes are clamped
    RGN_MAX_POINTS = 64   // points of one polygon
};

struct RGN_Region
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> mask; // row by row, width x height
};

// An empty region (every pixel outside) of the given size; negative sizes count as 0.
void RGN_Init(RGN_Region* region, int width, int height);
// Every pixel inside.
void RGN_Fill(RGN_Region* region);
// Adds the ellipse inscribed in the rectangle left, top to right, bottom (right and bottom
// exclusive): a pixel is inside when its centre is. An empty rectangle adds nothing.
void RGN_AddEllipse(RGN_Region* region, int left, int top, int right, int bottom);
// Adds a closed polygon of count points (x, y pairs) filled by the even-odd rule: a pixel is
// inside when a ray from its centre crosses the outline an odd number of times. Fewer than three
// points or more than RGN_MAX_POINTS add nothing.
void RGN_AddPolygon(RGN_Region* region, const int* xy, int count);
// Adds every pixel of src (regions of the same size; a different size adds the common part).
void RGN_Union(RGN_Region* region, const RGN_Region& src);
// False outside the mask.
bool RGN_Contains(const RGN_Region& region, int x, int y);
