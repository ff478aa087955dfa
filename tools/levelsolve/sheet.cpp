// The level-shots sheet: the pictures of a folder, in name order, shrunk to a quarter and laid out
// ten to a row on one picture.
#include "sheet.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gpu_backend.h"
#include "platform/image.h"

// Builds a contact sheet in memory from the .png files of one folder. The paths are sorted first,
// since a directory is listed in no set order, and all pictures are decoded before any is drawn,
// because the largest one sets the cell size. Each is then averaged down into its cell, and the
// sheet goes to a temporary file that is renamed to the final name.
static constexpr int SHEET_COLUMNS = 10;
static constexpr int SHEET_SHRINK = 4;

bool SHEET_Write(const std::string& folder, const std::string& out)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // With the error code passed in, an unreadable folder gives an empty loop, not an exception.
    // The extension must match in case, so .PNG is passed over.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".png")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    if (error || files.empty())
    {
        fprintf(stderr, "levelsolve: no pictures in \"%s\"\n", folder.c_str());
        return false;
    }
    int cellW = 0, cellH = 0;
    std::vector<IMG_Image> images;
    for (const auto& file : files)
    {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        IMG_Image image{};
        if (bytes.empty() || !IMG_Decode(bytes.data(), (int)bytes.size(), &image))
        {
            fprintf(stderr, "levelsolve: \"%s\" is no picture, left out\n", file.c_str());
            continue;
        }
        // Width and height are maximised separately, so a smaller picture sits at the top left of
        // its cell. A 640 x 480 picture needs 160 x 120.
        cellW = std::max(cellW, image.width / SHEET_SHRINK);
        cellH = std::max(cellH, image.height / SHEET_SHRINK);
        images.push_back(image);
    }
    if (images.empty())
        return false;
    const int columns = std::min(SHEET_COLUMNS, (int)images.size());
    // Rounds up: 23 pictures give (23 + 9) / 10 = 3 rows.
    const int rows = ((int)images.size() + SHEET_COLUMNS - 1) / SHEET_COLUMNS;
    const int width = columns * cellW, height = rows * cellH;
    // Zero bytes leave unused cells and margins transparent black.
    std::vector<uint8_t> sheet((size_t)width * height * 4, 0);
    for (size_t i = 0; i < images.size(); i++)
    {
        const IMG_Image& image = images[i];
        // Picture 23, counted from 0, lands in column 3 of row 2.
        const int ox = (int)(i % SHEET_COLUMNS) * cellW, oy = (int)(i / SHEET_COLUMNS) * cellH;
        // Each cell pixel is the mean of the block of pixels it stands for.
        for (int y = 0; y < image.height / SHEET_SHRINK; y++)
            for (int x = 0; x < image.width / SHEET_SHRINK; x++)
                for (int c = 0; c < 4; c++)
                {
                    // Sixteen bytes add up to 4080 at most, and the division drops the fraction.
                    int sum = 0;
                    for (int by = 0; by < SHEET_SHRINK; by++)
                        for (int bx = 0; bx < SHEET_SHRINK; bx++)
                            sum += image.rgba[(((size_t)(y * SHEET_SHRINK + by) * image.width) +
                                               (size_t)(x * SHEET_SHRINK + bx)) *
                                                  4 +
                                              c];
                    sheet[(((size_t)(oy + y) * width) + (size_t)(ox + x)) * 4 + c] =
                        (uint8_t)(sum / (SHEET_SHRINK * SHEET_SHRINK));
                }
    }
    // The decoded pixels are released only after the last cell is drawn; the vector keeps its size
    // for the closing message.
    for (IMG_Image& image : images)
        IMG_Free(&image);
    // A failed write leaves an earlier sheet in place, since only a finished file takes its name.
    const std::string temp = out + ".tmp";
    if (!GPU_WritePNG(temp.c_str(), sheet.data(), width, height))
    {
        std::filesystem::remove(temp, error);
        fprintf(stderr, "levelsolve: cannot write \"%s\"\n", out.c_str());
        return false;
    }
    std::filesystem::rename(temp, out, error);
    if (error)
    {
        std::filesystem::remove(temp, error);
        fprintf(stderr, "levelsolve: cannot write \"%s\"\n", out.c_str());
        return false;
    }
    printf("%zu pictures on %s\n", images.size(), out.c_str());
    return true;
}
