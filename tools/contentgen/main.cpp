// contentgen OUTDIR [NAME...]: runs every registered generator (or the named ones).
#include "contentgen.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>
#include <png.h>

// Keeps a table of named generators, runs them against one output directory, and supplies the file
// and PNG writers for their results. Constructing a CG_Registrar adds an entry, which has to
// happen before main walks the table. Generators and writers both report failure by returning
// false; main counts the generators that failed and turns the count into the exit code.
struct CG_Entry
{
    const char* name;
    CG_Generator generator;
};

static std::vector<CG_Entry>& CG_Table()
{
    // Built on the first call, so a registrar that is a global in another source file can add to
    // it whatever the order of static initialisation.
    static std::vector<CG_Entry> table;
    return table;
}

CG_Registrar::CG_Registrar(const char* name, CG_Generator generator)
{
    CG_Table().push_back({ name, generator });
}

bool CG_WriteFile(const std::string& path, const void* data, size_t size)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = fwrite(data, 1, size, f) == size;
    // fclose comes first so that the file is closed even after a short write; its result counts
    // because buffered data may fail only when flushed.
    return fclose(f) == 0 && ok;
}

bool CG_WriteText(const std::string& path, const std::string& text)
{
    return CG_WriteFile(path, text.data(), text.size());
}

bool CG_WritePNG(const std::string& path, int width, int height, const uint8_t* rgba, bool alpha)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back here, so failed set-up and failed writes share one
    // clean-up.
    if (!png || !info || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        fclose(f);
        return false;
    }
    png_init_io(png, f);
    // Fixed settings so that the same pixels always give the same bytes.
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, width, height, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(width * 4);
    for (int y = 0; y < height; y++)
    {
        const uint8_t* src = rgba + (size_t)y * width * 4;
        if (alpha)
            png_write_row(png, src);
        else
        {
            // The source has four bytes per pixel even for opaque images; pixel 2 moves from bytes
            // 8..10 to 6..8 and its alpha is dropped.
            for (int x = 0; x < width; x++)
                memcpy(&row[x * 3], src + x * 4, 3);
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return fclose(f) == 0;
}

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        fprintf(stderr, "usage: contentgen OUTDIR [GENERATOR...]\n");
        return 2;
    }
    std::string outDir = argv[1];
    int failures = 0;
    for (const CG_Entry& e : CG_Table())
    {
        bool wanted = argc == 2;
        // Stops at the first match, so a name given twice runs its generator once.
        for (int i = 2; i < argc && !wanted; i++)
            wanted = strcmp(argv[i], e.name) == 0;
        if (!wanted)
            continue;
        if (!e.generator(outDir))
        {
            fprintf(stderr, "contentgen: %s failed\n", e.name);
            failures++;
        }
    }
    return failures ? 1 : 0;
}
