// Content generators: each writes files of one kind into the generated-content folder, which
// the packer then puts into the archive beside the hand-written content.
#pragma once
#include <cstdint>
#include <string>

// A generator writes its files under outDir (e.g. outDir + "/TEX/TEX_FX_WHITE.png") and
// returns false on failure.
typedef bool (*CG_Generator)(const std::string& outDir);

struct CG_Registrar
{
    CG_Registrar(const char* name, CG_Generator generator);
};
// In a generator's source file: CG_GENERATOR(textures_widgets) { ... return true; }
#define CG_GENERATOR(name)                                                                                   \
    static bool cg_##name(const std::string& outDir);                                                        \
    static CG_Registrar cg_reg_##name(#name, cg_##name);                                                     \
    static bool cg_##name(const std::string& outDir)

// Shared writers.
bool CG_WriteFile(const std::string& path, const void* data, size_t size);
bool CG_WriteText(const std::string& path, const std::string& text);
// RGBA8 pixels, rows top to bottom; alpha false writes an RGB image.
bool CG_WritePNG(const std::string& path, int width, int height, const uint8_t* rgba, bool alpha);
