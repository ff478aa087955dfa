// Window regions: our own rasteriser for the window's shape (ellipses, even-odd polygons, union).
#include "platform/rgn.h"
#include <algorithm>
#include <cmath>

static int ClampSize(int size)
{
    return size < 0 ? 0 : (size > RGN_MAX_SIZE ? RGN_MAX_SIZE : size);
}

void RGN_Init(RGN_Region* region, int width, int height)
{
    if (!region)
        return;
    region->width = ClampSize(width);
    region->height = ClampSize(height);
    region->mask.assign((size_t)region->width * (size_t)region->height, 0);
}

void RGN_Fill(RGN_Region* region)
{
    if (region)
        std::fill(region->mask.begin(), region->mask.end(), (uint8_t)1);
}

/*
=====================
FillSpan

Marks the pixels of row y whose centres lie within x0..x1.
=====================
*/
static void FillSpan(RGN_Region* region, int y, double x0, double x1)
{
    if (y < 0 || y >= region->height || x1 < x0)
        return;
    // Pixel x has its centre at x + 0.5.
    double first = std::ceil(x0 - 0.5);
    double last = std::floor(x1 - 0.5);
    if (first < 0)
        first = 0;
    if (last > region->width - 1)
        last = region->width - 1;
    if (last < first)
        return;
    uint8_t* row = region->mask.data() + (size_t)y * (size_t)region->width;
    std::fill(row + (int)first, row + (int)last + 1, (uint8_t)1);
}

/*
=====================
RGN_AddEllipse
=====================
*/
void RGN_AddEllipse(RGN_Region* region, int left, int top, int right, int bottom)
{
    if (!region || right <= left || bottom <= top)
        return;
    double cx = (left + (double)right) * 0.5, cy = (top + (double)bottom) * 0.5;
    double rx = (right - (double)left) * 0.5, ry = (bottom - (double)top) * 0.5;
    int y0 = std::max(top, 0), y1 = std::min(bottom, region->height);
    for (int y = y0; y < y1; y++)
    {
        double dy = (y + 0.5 - cy) / ry;
        double k = 1.0 - dy * dy;
        if (k < 0)
            continue;
        double half = rx * std::sqrt(k);
        FillSpan(region, y, cx - half, cx + half);
    }
}

/*
=====================
RGN_AddPolygon

A scan line through each row's pixel centres: the crossings with the edges, sorted, pair up into
the spans that lie inside by the even-odd rule. An edge counts where it starts and not where it
ends, so a vertex on the line is crossed once.
=====================
*/
void RGN_AddPolygon(RGN_Region* region, const int* xy, int count)
{
    if (!region || !xy || count < 3 || count > RGN_MAX_POINTS)
        return;
    int minY = xy[1], maxY = xy[1];
    for (int i = 1; i < count; i++)
    {
        minY = std::min(minY, xy[2 * i + 1]);
        maxY = std::max(maxY, xy[2 * i + 1]);
    }
    minY = std::max(minY, 0);
    maxY = std::min(maxY, region->height);
    double crossings[RGN_MAX_POINTS];
    for (int y = minY; y < maxY; y++)
    {
        double sy = y + 0.5;
        int n = 0;
        for (int i = 0; i < count; i++)
        {
            int j = (i + 1) % count;
            double ax = xy[2 * i], ay = xy[2 * i + 1], bx = xy[2 * j], by = xy[2 * j + 1];
            if ((ay <= sy && by > sy) || (by <= sy && ay > sy))
                crossings[n++] = ax + (sy - ay) * (bx - ax) / (by - ay);
        }
        std::sort(crossings, crossings + n);
        for (int k = 0; k + 1 < n; k += 2)
            FillSpan(region, y, crossings[k], crossings[k + 1]);
    }
}

void RGN_Union(RGN_Region* region, const RGN_Region& src)
{
    if (!region)
        return;
    int w = std::min(region->width, src.width), h = std::min(region->height, src.height);
    for (int y = 0; y < h; y++)
    {
        uint8_t* to = region->mask.data() + (size_t)y * (size_t)region->width;
        const uint8_t* from = src.mask.data() + (size_t)y * (size_t)src.width;
        for (int x = 0; x < w; x++)
            to[x] |= from[x];
    }
}

bool RGN_Contains(const RGN_Region& region, int x, int y)
{
    if (x < 0 || y < 0 || x >= region.width || y >= region.height)
        return false;
    return region.mask[(size_t)y * (size_t)region.width + (size_t)x] != 0;
}
