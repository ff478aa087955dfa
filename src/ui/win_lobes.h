// The outline of the five interface panels around the play disc: for each lobe its rectangle
// (fractions of the back buffer), its polygons (unit coordinates of the rectangle, filled
// even-odd) and its ellipse. The window's shape and the panels' artwork both come from here, so
// what shows on screen and what the desktop sees through are one outline.
#pragma once

// Holds constant shape data that WIN_LobeRect and WIN_LobeRegion turn into pixels. A row of
// WIN_Lobes first gives a rectangle scaled by the back buffer; its point arrays and ellipse are
// then scaled by that rectangle, so one table serves different resolutions. Lobe numbers start at
// 1 while rows start at 0, hence the lobe - 1 in both functions. WIN_BuildShape joins the lobes
// with the disc, so a changed number here moves the edge of the window itself.
struct WIN_UnitPoint
{
    // Scaled by the lobe's width and height, added to its left and top, then truncated. Lobe 1 at
    // 1920 x 1080 without a centre offset is 345.6 x 270 at 151, 704, so its first point (0.88,
    // 0.585) becomes 455, 861.
    float u, v;
};

enum
{
    // Also the highest lobe number the range checks accept; raising it without adding a row leaves
    // a zeroed lobe with no outline.
    WIN_LOBE_COUNT = 5,
    WIN_LOBE_MAX_POLYGONS = 3
};
inline constexpr WIN_UnitPoint WIN_Lobe1_1[15] = {
    { 0.8800f, 0.5850f }, { 0.8548f, 0.8046f }, { 0.7790f, 0.9132f }, { 0.6465f, 0.9718f },
    { 0.3546f, 0.9835f }, { 0.1791f, 0.9484f }, { 0.0767f, 0.8657f }, { 0.0263f, 0.7254f },
    { 0.0263f, 0.4446f }, { 0.0767f, 0.3043f }, { 0.1791f, 0.2216f }, { 0.3546f, 0.1865f },
    { 0.6465f, 0.1982f }, { 0.7790f, 0.2568f }, { 0.8548f, 0.3654f }
};
// A slanting strip, seven points along one side and seven back along the other. The first two are
// identical: that edge has no length and leaves the fill unchanged, but both count towards the 14.
inline constexpr WIN_UnitPoint WIN_Lobe1_2[14] = {
    { 1.0000f, 1.0000f }, { 1.0000f, 1.0000f }, { 1.0000f, 0.9536f }, { 0.8917f, 0.8307f },
    { 0.7587f, 0.6953f }, { 0.6393f, 0.5487f }, { 0.5347f, 0.3920f }, { 0.7512f, 0.2720f },
    { 0.8433f, 0.4099f }, { 0.9483f, 0.5389f }, { 1.0000f, 0.6580f }, { 1.0000f, 0.7662f },
    { 1.0000f, 0.8625f }, { 1.0000f, 0.9460f }
};
inline constexpr WIN_UnitPoint WIN_Lobe2_1[15] = {
    { 0.8800f, 0.5000f }, { 0.8566f, 0.7196f }, { 0.7860f, 0.8282f }, { 0.6628f, 0.8868f },
    { 0.3912f, 0.8985f }, { 0.2280f, 0.8634f }, { 0.1327f, 0.7807f }, { 0.0858f, 0.6404f },
    { 0.0858f, 0.3596f }, { 0.1327f, 0.2193f }, { 0.2280f, 0.1366f }, { 0.3912f, 0.1015f },
    { 0.6628f, 0.1132f }, { 0.7860f, 0.1718f }, { 0.8566f, 0.2804f }
};
// An upright band, eight points down its right side and seven back up the left. It overlaps
// WIN_Lobe2_1, so joining the two in one array would let the even-odd rule cut holes where they
// cross.
inline constexpr WIN_UnitPoint WIN_Lobe2_2[15] = {
    { 0.2990f, 0.0000f }, { 0.3201f, 0.1062f }, { 0.3342f, 0.2299f }, { 0.3412f, 0.3543f },
    { 0.3412f, 0.4790f }, { 0.3342f, 0.6034f }, { 0.3201f, 0.7272f }, { 0.2990f, 0.8498f },
    { 0.0673f, 0.7978f }, { 0.0884f, 0.6718f }, { 0.1010f, 0.5446f }, { 0.1053f, 0.4167f },
    { 0.1010f, 0.2888f }, { 0.0884f, 0.1615f }, { 0.0673f, 0.0355f }
};
// A curved band: 15 points along the outer arc, then 15 back along the inner one. The order is the
// outline.
inline constexpr WIN_UnitPoint WIN_Lobe3_1[30] = {
    { 0.7610f, 0.0086f }, { 0.6863f, 0.0472f }, { 0.6149f, 0.0914f }, { 0.5473f, 0.1409f },
    { 0.4839f, 0.1953f }, { 0.4251f, 0.2544f }, { 0.3713f, 0.3178f }, { 0.3228f, 0.3851f },
    { 0.2798f, 0.4559f }, { 0.2428f, 0.5298f }, { 0.2118f, 0.6062f }, { 0.1871f, 0.6848f },
    { 0.1689f, 0.7650f }, { 0.1572f, 0.8463f }, { 0.1521f, 0.9283f }, { 0.3583f, 0.9324f },
    { 0.3624f, 0.8661f }, { 0.3719f, 0.8004f }, { 0.3866f, 0.7355f }, { 0.4066f, 0.6720f },
    { 0.4316f, 0.6102f }, { 0.4616f, 0.5504f }, { 0.4963f, 0.4932f }, { 0.5356f, 0.4388f },
    { 0.5791f, 0.3875f }, { 0.6266f, 0.3397f }, { 0.6779f, 0.2956f }, { 0.7326f, 0.2556f },
    { 0.7903f, 0.2199f }, { 0.8508f, 0.1887f }
};
// A nearly round cap over the band's upper end.
inline constexpr WIN_UnitPoint WIN_Lobe3_2[13] = {
    { 0.9009f, 0.1071f }, { 0.8880f, 0.1578f }, { 0.8523f, 0.1968f }, { 0.8020f, 0.2154f },
    { 0.7485f, 0.2091f }, { 0.7042f, 0.1794f }, { 0.6792f, 0.1332f }, { 0.6792f, 0.0810f },
    { 0.7042f, 0.0347f }, { 0.7485f, 0.0051f }, { 0.8020f, 0.0000f }, { 0.8523f, 0.0173f },
    { 0.8880f, 0.0564f }
};
// The cap over the lower end, flattened where v reaches the rectangle's bottom at 1.0.
inline constexpr WIN_UnitPoint WIN_Lobe3_3[11] = {
    { 0.3683f, 0.9114f }, { 0.3504f, 0.9704f }, { 0.3025f, 1.0000f }, { 0.2398f, 1.0000f },
    { 0.1821f, 0.9939f }, { 0.1478f, 0.9422f }, { 0.1478f, 0.8807f }, { 0.1821f, 0.8290f },
    { 0.2398f, 0.8035f }, { 0.3025f, 0.8122f }, { 0.3504f, 0.8525f }
};
inline constexpr WIN_UnitPoint WIN_Lobe4_1[14] = {
    { 0.8200f, 0.4700f }, { 0.7931f, 0.7107f }, { 0.7119f, 0.8264f }, { 0.5669f, 0.8830f },
    { 0.2731f, 0.8830f }, { 0.1281f, 0.8264f }, { 0.0469f, 0.7107f }, { 0.0200f, 0.4700f },
    { 0.0469f, 0.2293f }, { 0.1281f, 0.1136f }, { 0.2731f, 0.0570f }, { 0.5669f, 0.0570f },
    { 0.7119f, 0.1136f }, { 0.7931f, 0.2293f }
};
inline constexpr WIN_UnitPoint WIN_Lobe4_2[7] = { { 0.2293f, 0.3655f }, { 0.4334f, 0.4771f },
                                                  { 0.6262f, 0.6072f }, { 0.8062f, 0.7546f },
                                                  { 0.6054f, 0.9776f }, { 0.3636f, 0.7886f },
                                                  { 0.0977f, 0.6352f } };
// The band and both its ends in a single outline. WIN_LobeRegion copies the points into an array
// sized by RGN_MAX_POINTS, which must therefore be at least these 38, the longest list here.
inline constexpr WIN_UnitPoint WIN_Lobe5_1[38] = {
    { 1.0000f, 0.2789f }, { 0.9853f, 0.3459f }, { 0.9405f, 0.4114f }, { 0.8937f, 0.4753f },
    { 0.8450f, 0.5374f }, { 0.7945f, 0.5979f }, { 0.7422f, 0.6565f }, { 0.6882f, 0.7132f },
    { 0.6326f, 0.7680f }, { 0.5754f, 0.8208f }, { 0.5166f, 0.8715f }, { 0.4563f, 0.9201f },
    { 0.3947f, 0.9666f }, { 0.3317f, 1.0000f }, { 0.2674f, 1.0000f }, { 0.1414f, 1.0000f },
    { 0.0238f, 1.0000f }, { 0.0000f, 0.9034f }, { 0.0000f, 0.7637f }, { 0.0590f, 0.6593f },
    { 0.1117f, 0.6248f }, { 0.1634f, 0.5885f }, { 0.2140f, 0.5504f }, { 0.2633f, 0.5105f },
    { 0.3115f, 0.4690f }, { 0.3585f, 0.4257f }, { 0.4041f, 0.3808f }, { 0.4483f, 0.3342f },
    { 0.4912f, 0.2862f }, { 0.5326f, 0.2367f }, { 0.5725f, 0.1857f }, { 0.6108f, 0.1333f },
    { 0.6476f, 0.0797f }, { 0.6828f, 0.0247f }, { 0.7843f, 0.0000f }, { 0.9130f, 0.0000f },
    { 1.0000f, 0.0119f }, { 1.0000f, 0.1439f }
};

// Rows are filled by position, so reordering members means reordering the initialisers too.
struct WIN_Lobe
{
    // The corner may be negative: -0.0225 of a height of 1080 is -24.3, truncated to -24, so lobes
    // 3 and 4 begin above the picture. The size keeps its fraction.
    float left, top, width, height; // fractions of the back buffer's width and height
    int polygonCount;
    const WIN_UnitPoint* polygons[WIN_LOBE_MAX_POLYGONS];
    // Must match the length of the array at the same index in polygons, since the pointer carries
    // none: a smaller count cuts the outline short, a larger one reads past its end.
    int points[WIN_LOBE_MAX_POLYGONS];
    bool hasEllipse;
    // Each product is truncated before the lobe's corner is added, unlike polygon points. Lobe 4's
    // ellipse top at height 1080 is 0.278124 * 216 = 60.07, so 60 - 24 = 36.
    float ellipse[4]; // left, top, right, bottom in unit coordinates
};

// Lobes 1 to 5: the clock, menu, objectives, window and speed panels.
inline constexpr WIN_Lobe WIN_Lobes[WIN_LOBE_COUNT] = {
    { 0.079f,
      0.652f,
      0.18f,
      0.25f,
      2,
      { WIN_Lobe1_1, WIN_Lobe1_2 },
      { 15, 14 },
      true,
      { 0.111874f, 0.247047f, 0.787909f, 0.923713f } },
    { 0.81f,
      0.4f,
      0.19f,
      0.24f,
      2,
      { WIN_Lobe2_1, WIN_Lobe2_2 },
      { 15, 15 },
      true,
      { 0.198866f, 0.223383f, 0.766324f, 0.777794f } },
    { 0.008f,
      -0.0225f,
      0.4f,
      0.55f,
      3,
      { WIN_Lobe3_1, WIN_Lobe3_2, WIN_Lobe3_3 },
      { 30, 13, 11 },
      false,
      { 0.0f, 0.0f, 0.0f, 0.0f } },
    { 0.63f,
      -0.0225f,
      0.15f,
      0.2f,
      2,
      { WIN_Lobe4_1, WIN_Lobe4_2 },
      { 14, 7 },
      true,
      { 0.226785f, 0.278124f, 0.606548f, 0.654568f } },
    { 0.66f, 0.749f, 0.18f, 0.22f, 1, { WIN_Lobe5_1 }, { 38 }, false, { 0.0f, 0.0f, 0.0f, 0.0f } },
};
