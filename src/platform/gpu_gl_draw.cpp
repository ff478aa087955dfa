// The OpenGL device's drawing side: render and stage states on the fixed-function pipeline,
// transforms and the light, textures, buffers in system memory, and the draw calls.
#include "platform/gpu_gl.h"
#include <cstring>

// Turns device state and draw calls into OpenGL fixed-function calls, keeping a shadow copy of
// that state. Blending, depth, fog, the combiner and the texture binding reach GL as they are set.
// Matrices, light parameters, the lighting switch, material colours and texture sampling are only
// stored or marked dirty until PrepareDraw settles them. A draw checks its arguments, runs
// PrepareDraw, points GL at the vertices with BindArrays and then issues the GL call. The dirty
// flags, matrixKind, glTexture and glLighting record what GL holds, so code that changes those
// parts of GL directly must update them too.
static GLenum CompareGL(uint32_t value)
{
    switch (value)
    {
    case GPU_CMP_NEVER:
        return GL_NEVER;
    case GPU_CMP_LESS:
        return GL_LESS;
    case GPU_CMP_EQUAL:
        return GL_EQUAL;
    case GPU_CMP_LESS_EQUAL:
        return GL_LEQUAL;
    case GPU_CMP_GREATER:
        return GL_GREATER;
    case GPU_CMP_NOT_EQUAL:
        return GL_NOTEQUAL;
    case GPU_CMP_GREATER_EQUAL:
        return GL_GEQUAL;
    }
    // A value not listed above passes every fragment, so an unknown comparison draws everything
    // instead of nothing.
    return GL_ALWAYS;
}

// Maps a blend factor to GL's. A value without a case becomes GL_ONE, so it leaves its side of the
// blend unscaled.
static GLenum BlendGL(uint32_t value)
{
    switch (value)
    {
    case GPU_BLEND_ZERO:
        return GL_ZERO;
    case GPU_BLEND_SRC_COLOUR:
        return GL_SRC_COLOR;
    case GPU_BLEND_INV_SRC_COLOUR:
        return GL_ONE_MINUS_SRC_COLOR;
    case GPU_BLEND_SRC_ALPHA:
        return GL_SRC_ALPHA;
    case GPU_BLEND_INV_SRC_ALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case GPU_BLEND_DEST_ALPHA:
        return GL_DST_ALPHA;
    case GPU_BLEND_INV_DEST_ALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case GPU_BLEND_DEST_COLOUR:
        return GL_DST_COLOR;
    case GPU_BLEND_INV_DEST_COLOUR:
        return GL_ONE_MINUS_DST_COLOR;
    }
    return GL_ONE;
}

static void Enable(GLenum cap, bool on)
{
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
}

// Reinterprets the 32 bits as a float without converting the number: 0x3F800000 gives 1.0, not
// 1065353216.0. Render states are stored as uint32_t, so the fog distances and density travel this
// way. memcpy does it without breaking the aliasing rules.
static float Float(uint32_t bits)
{
    float f;
    memcpy(&f, &bits, sizeof f);
    return f;
}

// Unpacks an ARGB word into the R, G, B, A order GL takes, each scaled to 0..1. 0x80FF0000 gives
// 1, 0, 0 and about 0.502.
static void ColourFloats(uint32_t argb, float* out)
{
    out[0] = ((argb >> 16) & 255) / 255.0f;
    out[1] = ((argb >> 8) & 255) / 255.0f;
    out[2] = (argb & 255) / 255.0f;
    out[3] = ((argb >> 24) & 255) / 255.0f;
}

static void IdentityMatrix(float* m)
{
    memset(m, 0, sizeof(float) * 16);
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

/*
=====================
GLDevice::ApplyRenderState

Puts one shadowed render state on the pipeline. Lighting and the colour sources wait for the
next draw (they depend on its vertex format).
=====================
*/
void GLDevice::ApplyRenderState(GPU_RenderState state)
{
    // The value is read back from the shadow array, so rs[state] must be stored before this is
    // called. SetRenderState and RestoreDefaults both do so.
    uint32_t v = rs[state];
    switch (state)
    {
    case GPU_RS_DEPTH_TEST:
        Enable(GL_DEPTH_TEST, v != 0);
        break;
    case GPU_RS_DEPTH_WRITE:
        glDepthMask(v ? GL_TRUE : GL_FALSE);
        break;
    case GPU_RS_DEPTH_FUNC:
        glDepthFunc(CompareGL(v));
        break;
    case GPU_RS_DEPTH_BIAS:
        Enable(GL_POLYGON_OFFSET_FILL, v != 0);
        // The stored word is read as signed, and the minus sign makes a positive bias pull the
        // surface nearer: 3 gives an offset of -3 units, while 0xFFFFFFFF (-1) gives +1. The
        // factor of 0 keeps the offset independent of the polygon's slope.
        glPolygonOffset(0.0f, -(float)(int32_t)v);
        break;
    case GPU_RS_FILL_MODE:
        glPolygonMode(GL_FRONT_AND_BACK, v == GPU_FILL_POINT       ? GL_POINT
                                         : v == GPU_FILL_WIREFRAME ? GL_LINE
                                                                   : GL_FILL);
        break;
    case GPU_RS_SHADE_MODE:
        glShadeModel(v == GPU_SHADE_FLAT ? GL_FLAT : GL_SMOOTH);
        break;
    case GPU_RS_CULL_MODE:
        // The projections keep the picture unmirrored, so on-screen winding means the same here.
        Enable(GL_CULL_FACE, v == GPU_CULL_CW || v == GPU_CULL_CCW);
        glCullFace(GL_BACK);
        // GL culls back faces here, so the winding to be dropped is made the back one: for
        // GPU_CULL_CW counter-clockwise becomes the front and clockwise triangles vanish. With
        // culling off the front face set here drops nothing.
        glFrontFace(v == GPU_CULL_CW ? GL_CCW : GL_CW);
        break;
    case GPU_RS_ALPHA_BLEND:
        Enable(GL_BLEND, v != 0);
        break;
    case GPU_RS_SRC_BLEND:
    case GPU_RS_DEST_BLEND:
        // GL takes both factors in one call, so a change to either state sends the pair, with the
        // other one taken from the shadow.
        glBlendFunc(BlendGL(rs[GPU_RS_SRC_BLEND]), BlendGL(rs[GPU_RS_DEST_BLEND]));
        break;
    case GPU_RS_ALPHA_TEST:
        Enable(GL_ALPHA_TEST, v != 0);
        break;
    case GPU_RS_ALPHA_REF:
    case GPU_RS_ALPHA_FUNC:
        // Function and reference also go to GL together. Only the low 8 bits of the reference
        // count, scaled to GL's 0..1 range: 128 becomes about 0.502.
        glAlphaFunc(CompareGL(rs[GPU_RS_ALPHA_FUNC]), (rs[GPU_RS_ALPHA_REF] & 255) / 255.0f);
        break;
    case GPU_RS_AMBIENT:
    {
        float colour[4];
        ColourFloats(v, colour);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, colour);
        break;
    }
    case GPU_RS_NORMALIZE_NORMALS:
        Enable(GL_NORMALIZE, v != 0);
        break;
    case GPU_RS_FOG_ENABLE:
        Enable(GL_FOG, v != 0);
        break;
    case GPU_RS_FOG_COLOUR:
    {
        float colour[4];
        ColourFloats(v, colour);
        glFogfv(GL_FOG_COLOR, colour);
        break;
    }
    case GPU_RS_FOG_MODE:
        glFogi(GL_FOG_MODE, v == GPU_FOG_EXP ? GL_EXP : v == GPU_FOG_EXP2 ? GL_EXP2 : GL_LINEAR);
        break;
    case GPU_RS_FOG_START:
        glFogf(GL_FOG_START, Float(v));
        break;
    case GPU_RS_FOG_END:
        glFogf(GL_FOG_END, Float(v));
        break;
    case GPU_RS_FOG_DENSITY:
        glFogf(GL_FOG_DENSITY, Float(v));
        break;
    case GPU_RS_LIGHTING:
    case GPU_RS_COLOUR_VERTEX:
    case GPU_RS_DIFFUSE_SOURCE:
    case GPU_RS_AMBIENT_SOURCE:
        // Only marks the material. PrepareDraw rebuilds it from the shadowed states, and compares
        // the lighting switch itself because that also depends on whether the vertices are
        // pre-transformed.
        materialDirty = true;
        break;
    default:
        break; // specular stays off: the material has no specular colour
    }
}

/*
=====================
GLDevice::ApplyCombine

Stage 0's colour and alpha operations as a combiner: "current" and "diffuse" both read the
vertex colour at the first stage.
=====================
*/
static void CombineOne(bool alpha, uint32_t op, uint32_t arg1, uint32_t arg2)
{
    GLenum combine = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
    GLenum source0 = alpha ? GL_SOURCE0_ALPHA : GL_SOURCE0_RGB;
    GLenum source1 = alpha ? GL_SOURCE1_ALPHA : GL_SOURCE1_RGB;
    GLenum operand0 = alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB;
    GLenum operand1 = alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB;
    GLenum operand = alpha ? GL_SRC_ALPHA : GL_SRC_COLOR;
    GLenum scale = alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE;
    // Every argument other than the texture reads the vertex colour, which with a single stage is
    // also the "current" colour.
    auto source = [](uint32_t arg) {
        return arg == GPU_TA_TEXTURE ? (GLint)GL_TEXTURE : (GLint)GL_PRIMARY_COLOR;
    };

    // Plain modulation is the starting point: the 2X and 4X operations change only the scale, and
    // an operation without a case below is drawn as a modulate.
    GLint mode = GL_MODULATE, s0 = source(arg1), s1 = source(arg2);
    GLfloat factor = 1.0f;
    switch (op)
    {
    case GPU_TOP_DISABLE:
        mode = GL_REPLACE;
        // A disabled stage passes the vertex colour through, whatever its arguments say.
        s0 = GL_PRIMARY_COLOR;
        break;
    case GPU_TOP_SELECT_ARG1:
        mode = GL_REPLACE;
        break;
    case GPU_TOP_SELECT_ARG2:
        mode = GL_REPLACE;
        // GL_REPLACE reads source 0 alone, so the second argument has to be moved there.
        s0 = s1;
        break;
    case GPU_TOP_MODULATE_2X:
        factor = 2.0f;
        break;
    case GPU_TOP_MODULATE_4X:
        factor = 4.0f;
        break;
    case GPU_TOP_ADD:
        mode = GL_ADD;
        break;
    default:
        break;
    }
    glTexEnvi(GL_TEXTURE_ENV, combine, mode);
    glTexEnvi(GL_TEXTURE_ENV, source0, s0);
    glTexEnvi(GL_TEXTURE_ENV, source1, s1);
    glTexEnvi(GL_TEXTURE_ENV, operand0, operand);
    glTexEnvi(GL_TEXTURE_ENV, operand1, operand);
    // Sent on every call, even as 1, because GL keeps the scale: otherwise a modulate after
    // MODULATE_2X would stay twice as bright.
    glTexEnvf(GL_TEXTURE_ENV, scale, factor);
}

void GLDevice::ApplyCombine()
{
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    CombineOne(false, tss[GPU_TSS_COLOUR_OP], tss[GPU_TSS_COLOUR_ARG1], tss[GPU_TSS_COLOUR_ARG2]);
    CombineOne(true, tss[GPU_TSS_ALPHA_OP], tss[GPU_TSS_ALPHA_ARG1], tss[GPU_TSS_ALPHA_ARG2]);
}

/*
=====================
GLDevice::RestoreDefaults

The device defaults on every part of the pipeline (creation and every reset).
=====================
*/
void GLDevice::RestoreDefaults()
{
    // The whole shadow is filled before the loop, since the blend and alpha-test cases read two
    // states at once and must not pick up an old partner.
    GPU_DefaultStates(rs, tss);
    for (int s = 1; s < GPU_RS_COUNT; s++)
        ApplyRenderState((GPU_RenderState)s);
    ApplyCombine();

    static const float zero[4] = { 0, 0, 0, 0 };
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, zero);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, zero);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_FALSE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    GLint lightCount = 8;
    // The count comes from GL because it may have more lights than GPU_MAX_LIGHTS, and the loop
    // turns off every one of them.
    glGetIntegerv(GL_MAX_LIGHTS, &lightCount);
    for (int i = 0; i < lightCount; i++)
        glDisable(GL_LIGHT0 + i);
    memset(lights, 0, sizeof lights);
    memset(lightOn, 0, sizeof lightOn);
    for (int i = 0; i < GPU_TS_COUNT; i++)
        IdentityMatrix(transforms[i]);

    glEnable(GL_TEXTURE_2D);
    texture = nullptr;
    // Binding and shadow are set together, without going through SetTexture, whose comparison with
    // glTexture could skip the bind. The white texture must already exist.
    glBindTexture(GL_TEXTURE_2D, white.name);
    glTexture = white.name;
    // Format 0 makes PrepareDraw refuse every draw until SetVertexFormat is called.
    vertexFormat = 0;
    stream = nullptr;
    indices = nullptr;
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnableClientState(GL_VERTEX_ARRAY);

    // Takes the whole back buffer, so backWidth and backHeight must hold the new size before the
    // defaults are restored.
    viewport = { 0, 0, backWidth, backHeight, 0.0f, 1.0f };
    glViewport(0, 0, backWidth, backHeight);
    glDepthRange(0.0, 1.0);
    // Marks everything that PrepareDraw caches as unknown, so the next draw loads it again
    // whatever the context held. -1 matches neither lighting value (0 or 1) and so forces the
    // switch to be sent.
    matrixKind = MATRICES_NONE;
    projectionDirty = modelviewDirty = lightsDirty = materialDirty = true;
    glLighting = -1;
    // Empties GL's error flags, so that a later glGetError does not report something raised in
    // here.
    while (glGetError() != GL_NO_ERROR)
    {
    }
}

GPU_Result GLDevice::SetRenderState(GPU_RenderState state, uint32_t value)
{
    // The unsigned cast also turns away negative values. A state from GPU_RS_COUNT up to
    // GPU_RS_LIMIT is stored and accepted but never sent to GL, and the same goes for state 0.
    if ((unsigned)state >= GPU_RS_LIMIT)
        return GPU_ERR_INVALID_CALL;
    rs[state] = value;
    if (state > 0 && state < GPU_RS_COUNT)
        ApplyRenderState(state);
    return GPU_OK;
}

GPU_Result GLDevice::SetStageState(int stage, GPU_StageState state, uint32_t value)
{
    if (stage < 0 || stage >= GPU_MAX_STAGES || (unsigned)state >= GPU_TSS_LIMIT)
        return GPU_ERR_INVALID_CALL;
    if (stage != 0)
        return GPU_OK; // the device draws with one stage
    tss[state] = value;
    // Only the combiner states act at once. Filters and address modes belong to the texture object
    // in GL, so they wait in tss until PrepareDraw knows which texture is drawn.
    if (state >= GPU_TSS_COLOUR_OP && state <= GPU_TSS_ALPHA_ARG2)
        ApplyCombine();
    return GPU_OK;
}

GPU_Result GLDevice::SetTexture(int stage, GPU_Texture* t)
{
    if (stage < 0 || stage >= GPU_MAX_STAGES)
        return GPU_ERR_INVALID_CALL;
    if (stage != 0)
        return GPU_OK;
    // Only the pointer is kept, so the texture must stay alive while it is set; ReleaseTexture
    // unsets it. Null selects the white texture, which leaves the vertex colour unchanged under a
    // modulate.
    texture = t;
    GLuint name = t ? t->name : white.name;
    if (name != glTexture)
    {
        glBindTexture(GL_TEXTURE_2D, name);
        glTexture = name;
    }
    return GPU_OK;
}

GPU_Result GLDevice::SetVertexFormat(uint32_t format)
{
    if (GPU_VertexSize(format) == 0)
        return GPU_ERR_INVALID_CALL;
    vertexFormat = format;
    return GPU_OK;
}

GPU_Result GLDevice::SetLight(int index, const GPU_Light& light)
{
    if (index < 0 || index >= GPU_MAX_LIGHTS || light.type != GPU_LIGHT_DIRECTIONAL)
        return GPU_ERR_INVALID_CALL;
    lights[index] = light;
    // The parameters are sent by PrepareDraw, since GL transforms a light's position by the
    // modelview matrix in force at the moment of the call.
    lightsDirty = true;
    return GPU_OK;
}

GPU_Result GLDevice::EnableLight(int index, bool on)
{
    if (index < 0 || index >= GPU_MAX_LIGHTS)
        return GPU_ERR_INVALID_CALL;
    lightOn[index] = on;
    // The on/off switch depends on no matrix, so it can go to GL straight away.
    Enable(GL_LIGHT0 + index, on);
    return GPU_OK;
}

GPU_Result GLDevice::SetTransform(GPU_TransformType type, const float* matrix16)
{
    if ((unsigned)type >= GPU_TS_COUNT || !matrix16)
        return GPU_ERR_INVALID_CALL;
    memcpy(transforms[type], matrix16, sizeof(float) * 16);
    // World and view share GL's single modelview matrix, so a change to either one marks it for
    // rebuilding.
    if (type == GPU_TS_PROJECTION)
        projectionDirty = true;
    else
        modelviewDirty = true;
    if (type == GPU_TS_VIEW)
        lightsDirty = true; // lights are given in world space
    return GPU_OK;
}

// --- Textures ------------------------------------------------------------------------------

GPU_Result GLDevice::CreateTexture(int width, int height, GPU_Format format, const uint8_t* rgba,
                                   GPU_Texture** out)
{
    if (!out)
        return GPU_ERR_INVALID_CALL;
    *out = nullptr;
    if (!rgba || width <= 0 || height <= 0 || width > maxTextureSize || height > maxTextureSize ||
        (format != GPU_FORMAT_ARGB8 && format != GPU_FORMAT_XRGB8))
        return GPU_ERR_INVALID_CALL;
    GPU_Texture* t = new GPU_Texture();
    t->width = width;
    t->height = height;
    t->format = format;
    // Older errors are cleared first, so that the check after the upload speaks for this texture
    // alone.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    glGenTextures(1, &t->name);
    glBindTexture(GL_TEXTURE_2D, t->name);
    // One level only, so the minification filter must never ask for mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Records the sampling just given to GL. PrepareDraw compares against these fields, so they
    // must match the texture object from the start.
    t->minFilter = t->magFilter = GPU_FILTER_POINT;
    t->addressU = t->addressV = GPU_ADDRESS_WRAP;
    // The source is four bytes per pixel, R, G, B, A, for both formats. XRGB8 is stored without
    // alpha, so its fourth byte is ignored and sampling gives an alpha of 1.
    glTexImage2D(GL_TEXTURE_2D, 0, format == GPU_FORMAT_ARGB8 ? GL_RGBA8 : GL_RGB8, width, height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, rgba);
    GLenum error = glGetError();
    // Puts back the binding that glTexture records. Without this, SetTexture could skip a bind it
    // needs and draws would use the new texture. It follows glGetError so that the error read
    // belongs to the creation.
    glBindTexture(GL_TEXTURE_2D, glTexture);
    if (error != GL_NO_ERROR)
    {
        glDeleteTextures(1, &t->name);
        delete t;
        return error == GL_OUT_OF_MEMORY ? GPU_ERR_OUT_OF_MEMORY : GPU_ERR_DRIVER;
    }
    *out = t;
    return GPU_OK;
}

void GLDevice::ReleaseTexture(GPU_Texture* t)
{
    // The white texture is a member of the device, not a heap object, so it must not reach the
    // delete below.
    if (!t || t == &white)
        return;
    // Unsetting it first binds white and updates glTexture. GL may hand a deleted name out again,
    // and a stale glTexture would then make SetTexture take the new texture for the bound one.
    if (texture == t)
        SetTexture(0, nullptr);
    glDeleteTextures(1, &t->name);
    delete t;
}

// --- Buffers -------------------------------------------------------------------------------------

GPU_Result GLDevice::CreateVertexBuffer(int bytes, uint32_t format, GPU_VertexBuffer** out)
{
    return GPU_NewVertexBuffer(bytes, format, out);
}

GPU_Result GLDevice::LockVertexBuffer(GPU_VertexBuffer* buffer, void** data)
{
    return GPU_LockBuffer(buffer, data);
}

GPU_Result GLDevice::UnlockVertexBuffer(GPU_VertexBuffer* buffer)
{
    return GPU_UnlockBuffer(buffer);
}

void GLDevice::ReleaseVertexBuffer(GPU_VertexBuffer* buffer)
{
    // The device must not keep a pointer to a freed buffer. With stream null, the buffer draws
    // return GPU_ERR_INVALID_CALL until another is set.
    if (stream == buffer)
        stream = nullptr;
    GPU_DeleteVertexBuffer(buffer);
}

GPU_Result GLDevice::CreateIndexBuffer(int bytes, GPU_IndexBuffer** out)
{
    return GPU_NewIndexBuffer(bytes, out);
}

GPU_Result GLDevice::LockIndexBuffer(GPU_IndexBuffer* buffer, void** data)
{
    return GPU_LockBuffer(buffer, data);
}

GPU_Result GLDevice::UnlockIndexBuffer(GPU_IndexBuffer* buffer)
{
    return GPU_UnlockBuffer(buffer);
}

void GLDevice::ReleaseIndexBuffer(GPU_IndexBuffer* buffer)
{
    if (indices == buffer)
        indices = nullptr;
    GPU_DeleteIndexBuffer(buffer);
}

GPU_Result GLDevice::SetStreamSource(GPU_VertexBuffer* buffer, int stride)
{
    // The stride matters only with a buffer; null unsets the stream whatever stride comes with it.
    if (buffer && stride <= 0)
        return GPU_ERR_INVALID_CALL;
    stream = buffer;
    streamStride = stride;
    return GPU_OK;
}

GPU_Result GLDevice::SetIndices(GPU_IndexBuffer* buffer, int base)
{
    if (base < 0)
        return GPU_ERR_INVALID_CALL;
    indices = buffer;
    baseVertex = base;
    return GPU_OK;
}

// --- Drawing ------------------------------------------------------------------------------

/*
=====================
GLDevice::PrepareDraw

Transforms, lighting and the bound texture's sampling for a draw in the current vertex format.
Pre-transformed vertices are drawn through an orthographic projection of the viewport whose
pixel centres lie on whole numbers, never lit. Other vertices go through world, view and a
projection whose 0..1 depth is remapped to GL's -1..1.
=====================
*/
bool GLDevice::PrepareDraw(int stride)
{
    // Refuses a draw outside a scene, without a format, or with vertices closer together than the
    // format's size, where fields would overlap the next vertex. This comes before any GL call, so
    // a refused draw changes nothing.
    if (!inScene || vertexFormat == 0 || stride < GPU_VertexSize(vertexFormat))
        return false;
    bool screen = (vertexFormat & GPU_VF_XYZRHW) != 0;

    if (!screen && lightsDirty)
    {
        // GL keeps light positions in eye space: give them under the view matrix alone.
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(transforms[GPU_TS_VIEW]);
        for (int i = 0; i < GPU_MAX_LIGHTS; i++)
        {
            const GPU_Light& l = lights[i];
            // The device gives the direction the light travels, GL wants the direction towards it:
            // light going down, (0, -1, 0), becomes (0, 1, 0). The w of 0 makes it directional, so
            // the view's translation has no effect on it.
            float towards[4] = { -l.direction[0], -l.direction[1], -l.direction[2], 0.0f };
            glLightfv(GL_LIGHT0 + i, GL_POSITION, towards);
            glLightfv(GL_LIGHT0 + i, GL_DIFFUSE, l.diffuse);
            glLightfv(GL_LIGHT0 + i, GL_AMBIENT, l.ambient);
            glLightfv(GL_LIGHT0 + i, GL_SPECULAR, l.specular);
        }
        lightsDirty = false;
        // The modelview matrix now holds the view alone, so world must be multiplied in again
        // before drawing.
        modelviewDirty = true;
    }
    if (screen)
    {
        if (matrixKind != MATRICES_SCREEN || projectionDirty)
        {
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            // Whole pixel coordinates land a sixteenth of a pixel above and left of the pixel
            // centres, so that edges through centres never meet the rasteriser's tie rule:
            // left and top edges take their pixels, right and bottom edges do not.
            const double c = 0.5 - 1.0 / 16.0;
            // With c = 0.4375, an edge at x = 10 lands at 10.4375, just left of the centre at
            // 10.5, so a quad from 0 to 10 fills pixels 0 to 9. Bottom is passed before top with
            // the larger y, which makes y run downwards. Near 0 and far -1 turn z into 2z - 1, so
            // 0..1 covers GL's whole depth range.
            glOrtho(viewport.x - c, viewport.x + viewport.width - c, viewport.y + viewport.height - c,
                    viewport.y - c, 0.0, -1.0);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            // Clearing projectionDirty loses no pending SetTransform: the next world draw sees a
            // different matrixKind and reloads both matrices.
            matrixKind = MATRICES_SCREEN;
            projectionDirty = false;
            modelviewDirty = true;
        }
    }
    else
    {
        if (matrixKind != MATRICES_WORLD || projectionDirty)
        {
            // P x R with R taking z to 2z - w: row-major P read as GL's column-major form.
            const float* p = transforms[GPU_TS_PROJECTION];
            // Worked on clip coordinates with w = 5: z = 0 becomes -5 and z = 5 becomes 5, which
            // after the divide are GL's near and far limits of -1 and 1. The stored transform is
            // left as the caller gave it.
            float m[16];
            for (int row = 0; row < 4; row++)
            {
                m[row * 4 + 0] = p[row * 4 + 0];
                m[row * 4 + 1] = p[row * 4 + 1];
                m[row * 4 + 2] = 2.0f * p[row * 4 + 2] - p[row * 4 + 3];
                m[row * 4 + 3] = p[row * 4 + 3];
            }
            glMatrixMode(GL_PROJECTION);
            glLoadMatrixf(m);
            projectionDirty = false;
        }
        if (matrixKind != MATRICES_WORLD || modelviewDirty)
        {
            glMatrixMode(GL_MODELVIEW);
            // The row-major matrices are read by GL as their transposes, which reverses the
            // product: loading view and then multiplying by world applies world to the vertex
            // first.
            glLoadMatrixf(transforms[GPU_TS_VIEW]);
            glMultMatrixf(transforms[GPU_TS_WORLD]);
            modelviewDirty = false;
        }
        matrixKind = MATRICES_WORLD;
    }

    int lit = !screen && rs[GPU_RS_LIGHTING] ? 1 : 0;
    if (lit != glLighting)
    {
        Enable(GL_LIGHTING, lit != 0);
        glLighting = lit;
    }
    if (materialDirty)
    {
        // Which material colours the vertex colour feeds; the others are black.
        bool vertex = rs[GPU_RS_COLOUR_VERTEX] != 0;
        bool diffuse = vertex && rs[GPU_RS_DIFFUSE_SOURCE] == GPU_MS_COLOUR1;
        bool ambient = vertex && rs[GPU_RS_AMBIENT_SOURCE] == GPU_MS_COLOUR1;
        static const float black[4] = { 0, 0, 0, 0 };
        // Tracking is switched off first because GL ignores glMaterial for a colour that follows
        // the vertex colour, and the black would not arrive. It is enabled again only after
        // glColorMaterial has chosen the target, since enabling copies the current colour into the
        // material at once.
        glDisable(GL_COLOR_MATERIAL);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, black);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, black);
        if (diffuse || ambient)
        {
            glColorMaterial(GL_FRONT_AND_BACK, diffuse && ambient ? GL_AMBIENT_AND_DIFFUSE
                                               : diffuse          ? GL_DIFFUSE
                                                                  : GL_AMBIENT);
            glEnable(GL_COLOR_MATERIAL);
        }
        materialDirty = false;
    }

    GPU_Texture* t = texture ? texture : &white;
    // GL keeps sampling in the texture object while the device keeps it per stage, so the stage's
    // values are copied to the bound texture. Each texture remembers what it was last given, so
    // only differences are sent.
    uint32_t minFilter = tss[GPU_TSS_MIN_FILTER], magFilter = tss[GPU_TSS_MAG_FILTER];
    uint32_t addressU = tss[GPU_TSS_ADDRESS_U], addressV = tss[GPU_TSS_ADDRESS_V];
    if (t->minFilter != minFilter)
    {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        minFilter == GPU_FILTER_LINEAR ? GL_LINEAR : GL_NEAREST);
        t->minFilter = minFilter;
    }
    if (t->magFilter != magFilter)
    {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                        magFilter == GPU_FILTER_LINEAR ? GL_LINEAR : GL_NEAREST);
        t->magFilter = magFilter;
    }
    if (t->addressU != addressU)
    {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S,
                        addressU == GPU_ADDRESS_CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT);
        t->addressU = addressU;
    }
    if (t->addressV != addressV)
    {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T,
                        addressV == GPU_ADDRESS_CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT);
        t->addressV = addressV;
    }
    return true;
}

/*
=====================
GLDevice::BindArrays

Client arrays over vertexCount vertices in the current format. Colours are ARGB words (bytes
B, G, R, A); without BGRA arrays the vertices are copied with red and blue swapped.
=====================
*/
bool GLDevice::BindArrays(const uint8_t* vertices, int stride, int vertexCount)
{
    uint32_t f = vertexFormat;
    // Fields are packed in a fixed order: position, normal, colour, texture coordinates. A
    // position with normal, diffuse and TEX1 puts them at 0, 12, 24 and 28; a pre-transformed one
    // with diffuse and TEX1 has colour at 16 and coordinates at 20.
    int offset = (f & GPU_VF_XYZRHW) ? 16 : 12;
    int normalOffset = offset;
    if (f & GPU_VF_NORMAL)
        offset += 12;
    int colourOffset = offset;
    if (f & GPU_VF_DIFFUSE)
        offset += 4;
    int uvOffset = offset;

    if ((f & GPU_VF_DIFFUSE) && !bgraColours)
    {
        size_t bytes = (size_t)vertexCount * stride;
        // GL reads client arrays only when the draw is issued, so the copy lives in a member that
        // outlasts this method. The next swapped draw overwrites it. The caller's vertices are
        // left untouched.
        scratch.resize(bytes);
        memcpy(scratch.data(), vertices, bytes);
        for (int i = 0; i < vertexCount; i++)
        {
            uint8_t* c = scratch.data() + (size_t)i * stride + colourOffset;
            uint8_t b = c[0];
            c[0] = c[2];
            c[2] = b;
        }
        vertices = scratch.data();
    }

    // Three floats are read even for pre-transformed vertices; their fourth is skipped and w is
    // taken as 1.
    glVertexPointer(3, GL_FLOAT, stride, vertices);
    if (f & GPU_VF_NORMAL)
    {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, stride, vertices + normalOffset);
    }
    else
    {
        glDisableClientState(GL_NORMAL_ARRAY);
        glNormal3f(0.0f, 0.0f, 0.0f); // lit without a normal: ambient only
    }
    if (f & GPU_VF_DIFFUSE)
    {
        glEnableClientState(GL_COLOR_ARRAY);
        if (bgraColours)
            glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, vertices + colourOffset);
        else
            glColorPointer(4, GL_UNSIGNED_BYTE, stride, vertices + colourOffset);
    }
    else
    {
        glDisableClientState(GL_COLOR_ARRAY);
        // Set on every such draw, because the current colour is undefined after a draw that used a
        // colour array. White leaves the texture unchanged under a modulate.
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    if (f & GPU_VF_TEX1)
    {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, stride, vertices + uvOffset);
    }
    else
    {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoord2f(0.0f, 0.0f);
    }
    return true;
}

// Types without a case are drawn as a triangle list. The counts passed with this come from
// GPU_PrimitiveVertices, so a new type needs both to agree.
static GLenum PrimitiveGL(GPU_Primitive type)
{
    switch (type)
    {
    case GPU_PT_TRIANGLE_STRIP:
        return GL_TRIANGLE_STRIP;
    case GPU_PT_TRIANGLE_FAN:
        return GL_TRIANGLE_FAN;
    case GPU_PT_LINE_LIST:
        return GL_LINES;
    default:
        return GL_TRIANGLES;
    }
}

GPU_Result GLDevice::DrawPrimitive(GPU_Primitive type, int startVertex, int primitiveCount)
{
    if (GPU_CheckPrimitive(type, primitiveCount) != GPU_OK || !stream || stream->locked || startVertex < 0)
        return GPU_ERR_INVALID_CALL;
    int count = GPU_PrimitiveVertices(type, primitiveCount);
    // The sum and product are done in 64 bits so that large arguments cannot wrap past the check.
    // Start 10 with 6 vertices of 24 bytes needs 384 bytes in the buffer. PrepareDraw comes last,
    // so GL state changes only for a draw whose range fits.
    if (((long long)startVertex + count) * streamStride > stream->bytes || !PrepareDraw(streamStride))
        return GPU_ERR_INVALID_CALL;
    BindArrays(stream->data + (size_t)startVertex * streamStride, streamStride, count);
    glDrawArrays(PrimitiveGL(type), 0, count);
    return GPU_OK;
}

GPU_Result GLDevice::DrawIndexedPrimitive(GPU_Primitive type, int minIndex, int vertexCount, int startIndex,
                                          int primitiveCount)
{
    if (GPU_CheckPrimitive(type, primitiveCount) != GPU_OK || !stream || !indices || stream->locked ||
        indices->locked || startIndex < 0)
        return GPU_ERR_INVALID_CALL;
    int count = GPU_PrimitiveVertices(type, primitiveCount);
    // The stride test also protects the division in the next check, which turns the buffer's size
    // into a number of whole vertices.
    if ((long long)startIndex + count > indices->Count() || streamStride <= 0)
        return GPU_ERR_INVALID_CALL;
    const uint16_t* first = indices->Indices() + startIndex;
    if (GPU_CheckIndices(first, count, baseVertex, minIndex, vertexCount, stream->bytes / streamStride) !=
            GPU_OK ||
        !PrepareDraw(streamStride))
        return GPU_ERR_INVALID_CALL;
    // The arrays start at the base vertex, so the indices are used as they are.
    BindArrays(stream->data + (size_t)baseVertex * streamStride, streamStride,
               minIndex + vertexCount - baseVertex);
    // GL adds no base itself: with a base vertex of 100, index 3 reads vertex 103 because the
    // arrays already begin at vertex 100.
    glDrawElements(PrimitiveGL(type), count, GL_UNSIGNED_SHORT, first);
    return GPU_OK;
}

GPU_Result GLDevice::DrawPrimitiveUP(GPU_Primitive type, int primitiveCount, const void* vertices, int stride)
{
    // There is no buffer size to check against here: the caller must supply as many vertices as
    // the primitive count needs. They are read during the call, so the memory may be reused
    // afterwards.
    if (GPU_CheckPrimitive(type, primitiveCount) != GPU_OK || !vertices || !PrepareDraw(stride))
        return GPU_ERR_INVALID_CALL;
    int count = GPU_PrimitiveVertices(type, primitiveCount);
    BindArrays((const uint8_t*)vertices, stride, count);
    glDrawArrays(PrimitiveGL(type), 0, count);
    return GPU_OK;
}

GPU_Result GLDevice::DrawIndexedPrimitiveUP(GPU_Primitive type, int minIndex, int vertexCount,
                                            int primitiveCount, const uint16_t* indexData,
                                            const void* vertices, int stride)
{
    if (GPU_CheckPrimitive(type, primitiveCount) != GPU_OK || !vertices)
        return GPU_ERR_INVALID_CALL;
    int count = GPU_PrimitiveVertices(type, primitiveCount);
    if (GPU_CheckIndices(indexData, count, 0, minIndex, vertexCount, minIndex + vertexCount) != GPU_OK ||
        !PrepareDraw(stride))
        return GPU_ERR_INVALID_CALL;
    // The indices count from the start of the caller's array, so the range bound also covers the
    // vertices below minIndex: minIndex 4 with 8 vertices binds 12.
    BindArrays((const uint8_t*)vertices, stride, minIndex + vertexCount);
    glDrawElements(PrimitiveGL(type), count, GL_UNSIGNED_SHORT, indexData);
    return GPU_OK;
}
