// Mesh generator: the ball models (spheres, a gem, a die, a saucer in two lightings) as BFM
// images without bones, and their textures. Models are authored at unit radius about the origin,
// +y up and +z forward; texture names start "TEX_MESH_" so that their chunk materials
// ("MTL_MESH_...") never meet a quad material's name.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "bfm_writer.h"
#include "contentgen.h"

namespace {

// Builds each ball model in code and writes it with the textures it names. A Make function fills a
// BfmModel, either by turning a profile round the y axis or from separate flat faces, and then
// paints the texture with a shader called once per pixel. Mesh and picture meet only in the
// texture name and the u, v layout, so a v range in a profile and the matching limits in its
// shader have to change together. The generator runs the models in turn and stops at the first
// failure.
const float PI = 3.14159265f;
const int TEX = 128;
// Lit chunk materials double the vertex colour: 0xAA gives about full brightness on top faces.
const uint32_t COLOUR = 0xFFAAAAAAu;

typedef std::function<void(float u, float v, float rgb[3])> Shader;

// Calls shade at pixel centres, with u and v strictly between 0 and 1, so a shader that derives a
// cell index from them cannot step past the last cell. The colour starts black and is clamped
// afterwards, so shaders may overshoot.
bool WriteTexture(const std::string& outDir, const char* id, int width, int height, const Shader& shade)
{
    std::vector<uint8_t> rgba((size_t)width * height * 4);
    for (int y = 0; y < height; y++)
    {
        for (int x = 0; x < width; x++)
        {
            float rgb[3] = { 0, 0, 0 };
            shade(((float)x + 0.5f) / (float)width, ((float)y + 0.5f) / (float)height, rgb);
            uint8_t* p = &rgba[((size_t)y * width + x) * 4];
            for (int c = 0; c < 3; c++)
            {
                float v = rgb[c] < 0.0f ? 0.0f : (rgb[c] > 1.0f ? 1.0f : rgb[c]);
                p[c] = (uint8_t)lroundf(v * 255.0f);
            }
            p[3] = 255;
        }
    }
    return CG_WritePNG(outDir + "/TEX/" + id + ".png", width, height, rgba.data(), false);
}

bool WriteMesh(const std::string& outDir, const char* id, const BfmModel& m)
{
    std::vector<uint8_t> image = BFM_Write(m);
    return CG_WriteFile(outDir + "/BFM/" + id + ".bfm", image.data(), image.size());
}

// Turns the vertices from first on so that +y goes to +z (a quarter turn about x).
void TurnUpToForward(BfmModel& m, size_t first)
{
    // Maps (y, z) to (-z, y), so (0, 1, 0) becomes (0, 0, 1). This is a rotation and not a
    // mirroring, so the triangles keep their winding. Vertices before first stay as they are,
    // which lets a model turn one part at a time.
    for (size_t i = first; i < m.vertices.size(); i++)
    {
        PNCT_Vect& v = m.vertices[i];
        // Copies are needed because y and ny are overwritten before z and nz are computed from
        // them.
        float y = v.y, z = v.z, ny = v.ny, nz = v.nz;
        v.y = -z;
        v.z = y;
        v.ny = -nz;
        v.nz = ny;
    }
}

// Blends towards the given colour in place: k 0 leaves rgb alone, k 1 replaces it. k is not
// clamped.
void Mix(float rgb[3], float r, float g, float b, float k)
{
    rgb[0] += (r - rgb[0]) * k;
    rgb[1] += (g - rgb[1]) * k;
    rgb[2] += (b - rgb[2]) * k;
}

// Eases from 0 to 1 with no slope at either end; the two edges must differ, as their distance is a
// divisor.
float Smooth(float edge0, float edge1, float x)
{
    float t = (x - edge0) / (edge1 - edge0);
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return t * t * (3 - 2 * t);
}

// The Move ball: a green sphere with swirling light bands.
bool MakeMove(const std::string& outDir)
{
    BfmModel m;
    m.materials[0] = "TEX_MESH_MOVE";
    m.BeginSubMesh(0);
    BFM_Lathe(m, BFM_SphereProfile(1.0f, 16), 24, COLOUR);
    bool ok = WriteMesh(outDir, "BFM_MOVE", m);
    return ok && WriteTexture(outDir, "TEX_MESH_MOVE", TEX, TEX, [](float u, float v, float rgb[3]) {
               // Three bands per turn, slanted by v into a spiral. The factor of u must be whole
               // so that the pattern meets itself where u wraps from 1 to 0.
               float band = 0.5f + 0.5f * sinf(2 * PI * (3 * u + 2 * v));
               // The sixth power keeps the glow to the crest of a band: a band of 0.5 leaves only
               // 0.016.
               float glow = powf(band, 6.0f);
               rgb[0] = 0.05f + 0.5f * glow;
               rgb[1] = 0.35f + 0.45f * band + 0.2f * glow;
               rgb[2] = 0.08f + 0.4f * glow;
           });
}

// The bomb: a dark sphere with a metal cap and a fuse stub toward +z.
bool MakeBomb(const std::string& outDir)
{
    BfmModel m;
    m.materials[0] = "TEX_MESH_BOMB";
    m.materials[1] = "TEX_MESH_FUSE";
    m.BeginSubMesh(0);
    size_t first = m.vertices.size();
    BFM_Lathe(m, BFM_SphereProfile(1.0f, 16), 24, COLOUR);
    TurnUpToForward(m, first);

    m.BeginSubMesh(1);
    // Taken afresh so that the sphere, already turned, is not turned a second time with the fuse.
    first = m.vertices.size();
    const float r = 0.16f;
    // Each point holds radius, height, the normal's outward and upward parts, and v. The rim at
    // 1.12 appears twice with different normals to give a hard edge. The stub ends at 0.85, below
    // the sphere's surface at about 0.99 for this radius, so no gap shows.
    std::vector<BfmProfilePoint> fuse = {
        { 0.0f, 1.12f, 0, 1, 0.0f },
        { r, 1.12f, 0, 1, 0.15f },
        { r, 1.12f, 1, 0, 0.15f },
        { r, 0.85f, 1, 0, 1.0f },
    };
    BFM_Lathe(m, fuse, 12, COLOUR);
    TurnUpToForward(m, first);
    bool ok = WriteMesh(outDir, "BFM_BOMB", m);
    ok = ok && WriteTexture(outDir, "TEX_MESH_BOMB", TEX, TEX, [](float u, float v, float rgb[3]) {
             // v runs from the fuse end (0) to the back (1).
             float shade = 0.12f + 0.1f * sinf(PI * v) + 0.04f * sinf(2 * PI * 8 * u);
             rgb[0] = rgb[1] = shade;
             rgb[2] = shade * 1.1f;
             // Full metal up to v 0.16, none from 0.2 on.
             float cap = 1.0f - Smooth(0.16f, 0.2f, v);
             Mix(rgb, 0.6f, 0.58f, 0.5f, cap);
             // Painted last, this dark line covers the soft edge where the cap ends.
             if (fabsf(v - 0.2f) < 0.012f)
                 Mix(rgb, 0.3f, 0.28f, 0.2f, 1.0f);
         });
    return ok && WriteTexture(outDir, "TEX_MESH_FUSE", 32, 32, [](float u, float v, float rgb[3]) {
               float twist = 0.5f + 0.5f * sinf(2 * PI * (4 * u + 3 * v));
               rgb[0] = 0.45f + 0.25f * twist;
               rgb[1] = 0.3f + 0.18f * twist;
               rgb[2] = 0.12f + 0.08f * twist;
           });
}

// The magnet: a sphere whose pole toward +z is red and the back steel blue, with a bright band.
bool MakeMagnet(const std::string& outDir)
{
    BfmModel m;
    m.materials[0] = "TEX_MESH_MAGNET";
    m.BeginSubMesh(0);
    size_t first = m.vertices.size();
    BFM_Lathe(m, BFM_SphereProfile(1.0f, 16), 24, COLOUR);
    TurnUpToForward(m, first);
    bool ok = WriteMesh(outDir, "BFM_MAGNET", m);
    return ok && WriteTexture(outDir, "TEX_MESH_MAGNET", TEX, TEX, [](float u, float v, float rgb[3]) {
               // Six ribs per turn, between 0.8 and 1.0 of full brightness; the pale band in the
               // middle is left without them.
               float ribs = 0.9f + 0.1f * cosf(2 * PI * 6 * u);
               // v is 0 at the pole that TurnUpToForward moved to +z, so the low half is the
               // front.
               if (v < 0.47f)
               {
                   rgb[0] = 0.75f * ribs;
                   rgb[1] = 0.08f * ribs;
                   rgb[2] = 0.06f * ribs;
               }
               else if (v > 0.53f)
               {
                   rgb[0] = 0.25f * ribs;
                   rgb[1] = 0.35f * ribs;
                   rgb[2] = 0.6f * ribs;
               }
               else
                   rgb[0] = rgb[1] = rgb[2] = 0.85f;
           });
}

// The crystal: an eight-sided gem with a flat table, each facet shaded on its own.
bool MakeGem(const std::string& outDir)
{
    BfmModel m;
    m.materials[0] = "TEX_MESH_GEM";
    m.BeginSubMesh(0);
    const int sides = 8;
    const float tableY = 0.55f, tableR = 0.45f, girdleY = 0.15f, girdleR = 1.0f, tipY = -1.0f;
    // Corner 0 lies toward +z and the following ones step 45 degrees toward +x.
    auto ring = [&](float r, float y, int i) {
        float a = 2 * PI * (float)i / (float)sides;
        return Vector{ r * sinf(a), y, r * cosf(a) };
    };
    // Adds one flat polygon with vertices of its own, so neighbouring facets share no normals and
    // the edges stay sharp. Corners must go round a convex outline in order, and the first three
    // must not lie on one line, or the normal's length is 0 and the division fails.
    auto facet = [&](std::vector<Vector> corners, float u0, float v0) {
        Vector n = VEC_Cross(VEC_Sub(corners[1], corners[0]), VEC_Sub(corners[2], corners[0]));
        Vector centre{ 0, 0, 0 };
        for (const Vector& c : corners)
            centre = VEC_Add(centre, c);
        // The origin lies inside the gem, so an outward normal points the same way as the sum of
        // the corners; one that does not is flipped. This spares the callers from minding the
        // corner order for the normal.
        if (VEC_Dot(n, centre) < 0)
            n = VEC_Scale(n, -1.0f);
        float len = sqrtf(VEC_Dot(n, n));
        n = VEC_Scale(n, 1.0f / len);
        int first = -1;
        for (size_t k = 0; k < corners.size(); k++)
        {
            // Corners are laid out two to a row in steps of 0.2. The table's eight fill four rows,
            // from v 0.4 to exactly 1.0.
            int idx =
                m.AddVertex(corners[k], n, COLOUR, u0 + 0.2f * (float)(k % 2), v0 + 0.2f * (float)(k / 2));
            if (first < 0)
                first = idx;
        }
        // A fan from the first corner: 8 corners give 6 triangles, 4 give 2 and 3 give 1.
        for (size_t k = 1; k + 1 < corners.size(); k++)
            m.AddTriangle(first, first + (int)k, first + (int)k + 1, n);
    };
    std::vector<Vector> table;
    for (int i = 0; i < sides; i++)
        table.push_back(ring(tableR, tableY, i));
    facet(table, 0.4f, 0.4f);
    // Each side gets a sloping quad above the girdle and a triangle down to the tip. The modulo
    // joins the last side to the first, and i % 4 shifts the texture so that adjacent facets show
    // different parts of it.
    for (int i = 0; i < sides; i++)
    {
        int j = (i + 1) % sides;
        facet({ ring(tableR, tableY, i), ring(tableR, tableY, j), ring(girdleR, girdleY, j),
                ring(girdleR, girdleY, i) },
              0.1f * (float)(i % 4), 0.05f);
        facet({ ring(girdleR, girdleY, i), ring(girdleR, girdleY, j), Vector{ 0, tipY, 0 } },
              0.1f * (float)(i % 4), 0.7f);
    }
    bool ok = WriteMesh(outDir, "BFM_GEM", m);
    return ok && WriteTexture(outDir, "TEX_MESH_GEM", 64, 64, [](float u, float v, float rgb[3]) {
               float sheen = 0.5f + 0.5f * sinf(2 * PI * (2 * u - v));
               rgb[0] = 0.35f + 0.35f * sheen;
               rgb[1] = 0.6f + 0.3f * sheen;
               rgb[2] = 0.85f + 0.15f * sheen;
               // A white spot at (0.3, 0.25) that falls to 0.14 at a distance of 0.1. It lies
               // within the texture area used by the upper facets.
               float sparkle = expf(-((u - 0.3f) * (u - 0.3f) + (v - 0.25f) * (v - 0.25f)) * 200.0f);
               Mix(rgb, 1, 1, 1, sparkle);
           });
}

// The die: a cube with pips, each face its own cell of a 4 x 2 atlas; opposite faces add to 7.
bool MakeDice(const std::string& outDir)
{
    BfmModel m;
    m.materials[0] = "TEX_MESH_DICE";
    m.BeginSubMesh(0);
    // Half the edge length: faces lie 0.78 from the centre, while the corners reach 0.78 * 1.732 =
    // 1.35, beyond the unit radius.
    const float h = 0.78f;
    // In all six entries right cross up is the opposite of n. A changed face has to keep this,
    // because the loop below uses one corner order for all of them.
    struct Face
    {
        Vector n, right, up;
        int pips;
    };
    const Face faces[6] = {
        { { 0, 1, 0 }, { 1, 0, 0 }, { 0, 0, 1 }, 1 },  { { 0, -1, 0 }, { 1, 0, 0 }, { 0, 0, -1 }, 6 },
        { { 0, 0, 1 }, { -1, 0, 0 }, { 0, 1, 0 }, 2 }, { { 0, 0, -1 }, { 1, 0, 0 }, { 0, 1, 0 }, 5 },
        { { 1, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 }, 3 },  { { -1, 0, 0 }, { 0, 0, -1 }, { 0, 1, 0 }, 4 },
    };
    for (const Face& f : faces)
    {
        // The cell follows from the pips: 6 gives cell 5, which is column 1 of row 1, so u0 is
        // 0.25 and v0 is 0.5. The shader reverses this to know what to draw.
        int cell = f.pips - 1;
        float u0 = 0.25f * (float)(cell % 4), v0 = 0.5f * (float)(cell / 4);
        int base = -1;
        for (int k = 0; k < 4; k++)
        {
            // Bit 0 of k chooses left or right and bit 1 top or bottom, so the corners come as top
            // left, top right, bottom left, bottom right.
            float sx = (k & 1) ? 1.0f : -1.0f, sy = (k & 2) ? -1.0f : 1.0f;
            Vector p =
                VEC_Add(VEC_Scale(f.n, h), VEC_Add(VEC_Scale(f.right, sx * h), VEC_Scale(f.up, sy * h)));
            int idx =
                m.AddVertex(p, f.n, COLOUR, u0 + ((k & 1) ? 0.25f : 0.0f), v0 + ((k & 2) ? 0.5f : 0.0f));
            if (base < 0)
                base = idx;
        }
        m.AddTriangle(base, base + 1, base + 2, f.n);
        // Starts at base + 2 so that both halves of the square run round in the same direction.
        m.AddTriangle(base + 2, base + 1, base + 3, f.n);
    }
    bool ok = WriteMesh(outDir, "BFM_DICE", m);
    return ok && WriteTexture(outDir, "TEX_MESH_DICE", 256, 128, [](float u, float v, float rgb[3]) {
               // At u 0.3 and v 0.6 the cell is 1 + 4 * 1 = 5, the six, and the place within it is
               // (0.2, 0.2). The 256 x 128 picture makes each cell 64 pixels square, so the pips
               // come out round.
               int cell = (int)(u * 4) + 4 * (int)(v * 2);
               float x = u * 4 - floorf(u * 4), y = v * 2 - floorf(v * 2);
               rgb[0] = rgb[1] = rgb[2] = 0.92f;
               float edge = fminf(fminf(x, 1 - x), fminf(y, 1 - y));
               if (edge < 0.04f)
                   rgb[0] = rgb[1] = rgb[2] = 0.7f;
               // Two of the eight cells belong to no face, and layout has only six entries to
               // index.
               if (cell > 5)
                   return;
               // Pip places on a 3 x 3 grid, per face value.
               static const char* const layout[6] = { "....x....", "x.......x", "x...x...x",
                                                      "x.x...x.x", "x.x.x.x.x", "x.xx.xx.x" };
               for (int g = 0; g < 9; g++)
               {
                   if (layout[cell][g] != 'x')
                       continue;
                   // Grid places lie at 0.25, 0.5 and 0.75, so g 4 is the centre of the face.
                   float cx = 0.25f + 0.25f * (float)(g % 3), cy = 0.25f + 0.25f * (float)(g / 3);
                   float d = sqrtf((x - cx) * (x - cx) + (y - cy) * (y - cy));
                   if (d < 0.09f)
                   {
                       // The single pip of the one is red, the others are nearly black.
                       rgb[0] = cell == 0 ? 0.75f : 0.08f;
                       rgb[1] = rgb[2] = 0.08f;
                   }
               }
           });
}

// The saucer: a glass dome on a metal disc with a ring of lights. The two variants differ in
// which lights shine, so that switching between them makes the lights run round.
BfmModel SaucerModel(const char* texture)
{
    BfmModel m;
    m.materials[0] = texture;
    m.BeginSubMesh(0);
    std::vector<BfmProfilePoint> profile;
    // Dome: a quarter circle from the top down to the disc, v 0..0.35.
    for (int i = 0; i <= 6; i++)
    {
        // From radius 0 at height 0.54 down to radius 0.42 at height 0.12, where the hull begins.
        // On a circle the sine and cosine also serve as the normal.
        float t = 0.5f * PI * (float)i / 6.0f;
        profile.push_back(
            { 0.42f * sinf(t), 0.12f + 0.42f * cosf(t), sinf(t), cosf(t), 0.35f * (float)i / 6.0f });
    }
    // Adds a straight piece with its own two points, so its joints with the neighbours stay sharp.
    // The normal is the direction turned by a quarter, which points outward only if the profile
    // runs from the top over the rim to the bottom. The upper hull gets about (0.20, 0.98), up and
    // slightly out.
    auto flat = [&](float r0, float y0, float r1, float y1, float v0, float v1) {
        float dr = r1 - r0, dy = y1 - y0, len = sqrtf(dr * dr + dy * dy);
        float nr = -dy / len, ny = dr / len;
        profile.push_back({ r0, y0, nr, ny, v0 });
        profile.push_back({ r1, y1, nr, ny, v1 });
    };
    flat(0.42f, 0.12f, 1.0f, 0.0f, 0.4f, 0.7f);     // upper hull
    // SaucerTexture draws the lights between these same v limits.
    flat(1.0f, 0.0f, 0.95f, -0.09f, 0.7f, 0.8f);    // rim with the lights
    flat(0.95f, -0.09f, 0.3f, -0.22f, 0.8f, 0.95f); // underside
    flat(0.3f, -0.22f, 0.0f, -0.25f, 0.95f, 1.0f);
    BFM_Lathe(m, profile, 32, COLOUR);
    return m;
}

void SaucerTexture(float u, float v, float rgb[3], bool oddLights)
{
    // Slightly above the dome's last v of 0.35, so its lower edge is still glass.
    if (v < 0.36f)
    {
        // One highlight per turn, brightest at u 0.15. Negative values are cut to 0 first, since
        // the even power would turn them into a second highlight on the far side.
        float glint = powf(fmaxf(0.0f, sinf(2 * PI * (u + 0.1f))), 8.0f);
        rgb[0] = 0.25f + 0.5f * glint;
        rgb[1] = 0.6f + 0.3f * glint;
        rgb[2] = 0.75f + 0.25f * glint;
        return;
    }
    float metal = 0.55f + 0.15f * v + 0.05f * sinf(2 * PI * 16 * u);
    rgb[0] = rgb[1] = metal;
    rgb[2] = metal * 1.05f;
    if (v > 0.7f && v < 0.8f)
    {
        const int lights = 8;
        // Sixteen slots round the rim, lit and unlit in turn. At u 0.1 this is 1.6, so slot 1 at x
        // 0.6, which shines when oddLights is true.
        float at = u * (float)lights * 2.0f;
        int n = (int)floorf(at);
        float x = at - (float)n, y = (v - 0.7f) / 0.1f;
        bool lit = (n % 2 == 1) == oddLights;
        // Measured in fractions of a slot, whose width and height both count as 1.
        float d = sqrtf((x - 0.5f) * (x - 0.5f) + (y - 0.5f) * (y - 0.5f));
        if (d < 0.35f)
        {
            if (lit)
                Mix(rgb, 1.0f, 0.85f, 0.2f, 1.0f);
            else
                Mix(rgb, 0.3f, 0.25f, 0.1f, 1.0f);
        }
    }
}

bool MakeSaucers(const std::string& outDir)
{
    // Both variants have the same shape and differ just in the texture name their material
    // carries.
    bool ok = WriteMesh(outDir, "BFM_UFO", SaucerModel("TEX_MESH_UFO"));
    ok = ok && WriteMesh(outDir, "BFM_UFOB", SaucerModel("TEX_MESH_UFOB"));
    ok = ok && WriteTexture(outDir, "TEX_MESH_UFO", TEX, TEX,
                            [](float u, float v, float rgb[3]) { SaucerTexture(u, v, rgb, false); });
    return ok && WriteTexture(outDir, "TEX_MESH_UFOB", TEX, TEX,
                              [](float u, float v, float rgb[3]) { SaucerTexture(u, v, rgb, true); });
}

} // namespace

CG_GENERATOR(meshes)
{
    return MakeMove(outDir) && MakeBomb(outDir) && MakeMagnet(outDir) && MakeGem(outDir) &&
           MakeDice(outDir) && MakeSaucers(outDir);
}
