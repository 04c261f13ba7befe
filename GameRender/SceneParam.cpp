/*
 * Builds the scene look records, the scene presets that refer to them by number and a few small
 * lookup tables at compile time, then hands out copies and blends of the records at run time. A
 * preset, story or action number is first turned into a set number, CopySceneParam turns that into
 * a record, and BlendSceneParam mixes two records by a weight. ScenePresetRef keeps a preset
 * number and reads the areas and boxes of that preset from the shared table. The tables are
 * constant and need no setup call. A number out of range gives entry 0 or -1, depending on the
 * function.
 */
#include "GameRender/SceneParam.h"

#include "Source_Dx11/Graphic/RenderSettings.h"

#include <array>
#include <cstddef>

namespace {

// Starts from a value-initialised record, so a field not set below is zero. Every set begins as a
// copy of this one, so a change here reaches all sets except where a look, a row or a hand-made
// entry writes the same field.
constexpr SceneParam MakeBaseSet() {
    SceneParam p{};
    p.m_BaseLuma = 0.5f;
    p.m_Brightness = 0.0f;
    p.m_Contrast = 1.0f;
    // 255 is the neutral correction value: BlendSceneParam puts the same number in for a side
    // whose colour correction is off.
    for (int i = 0; i < 3; ++i) {
        p.m_CorrectColor[i] = 255;
        p.m_Hsv[i] = 255;
        p.m_FieldColorScale[i] = 1.0f;
    }
    p.m_GlareThreshold = 0.2f;
    p.m_GlareStrength = 2.0f;
    p.m_GlareWidth = 25.0f;
    p.m_GlareExposure = 0.7f;
    p.m_GlareCharaRate = 0.3f;
    p.m_ShadowColor[0] = 0.6f;
    p.m_ShadowColor[1] = 0.65f;
    p.m_ShadowColor[2] = 0.78f;
    p.m_ShadowColor[3] = 0.7f;
    p.m_ShadowDir[0] = 0.16f;
    p.m_ShadowDir[1] = -0.76f;
    p.m_ShadowDir[2] = -0.63f;
    p.m_FogColor[0] = 0.2f;
    p.m_FogColor[1] = 0.54f;
    p.m_FogColor[2] = 0.72f;
    p.m_FogColor[3] = 0.7f;
    p.m_FogNearRate = 0.08f;
    p.m_FogFar = 50000.0f;
    const float filter0[4] = {0.3f, 0.5f, 0.4f, 0.15f};
    const float filter1[4] = {0.3f, 0.5f, 0.4f, 0.1f};
    for (int i = 0; i < 4; ++i) {
        p.m_DisplayFilterColor[0][i] = filter0[i];
        p.m_DisplayFilterColor[1][i] = filter1[i];
    }
    // Four distances in ascending order. When the other side of a blend has depth of field off,
    // the first two move to or from the nearest distance and the last two to or from the farthest.
    p.m_Dof[0] = 1.0f;
    p.m_Dof[1] = 30.0f;
    p.m_Dof[2] = 80.0f;
    p.m_Dof[3] = 7000.0f;
    const SceneLensFlare flare[kSceneLensFlareCount] = {
        {0.0f, 1.2f, 0.66f, 0},   {0.05f, 0.64f, 0.9f, 1}, {0.19f, 0.74f, 0.7f, 3},
        {0.35f, 0.6f, 0.7f, 3},   {0.53f, 0.35f, 0.9f, 2}, {0.65f, 0.4f, 0.53f, 3},
        {0.87f, 0.97f, 0.55f, 3}, {1.33f, 1.0f, 0.47f, 4}, {1.9f, 1.26f, 0.4f, 5}};
    for (int i = 0; i < kSceneLensFlareCount; ++i) {
        p.m_LensFlare[i] = flare[i];
    }
    p.m_LightYaw = 346;
    p.m_LightPitch = 33;
    p.m_RimLight[0] = 0.3f;
    p.m_RimLight[1] = 0.25f;
    p.m_RimLight[2] = 0.25f;
    p.m_RimLight[3] = 2.5f;
    for (float& v : p.m_OverlayVector) {
        v = 1.0f;
    }
    p.m_GradingTable = 0;
    p.m_DisplayFilterMode = 1;
    p.m_OverlayNumber = 0;
    p.m_FxaaEnable = 1;
    p.m_ToneMapEnable = 0;
    p.m_ColorCorrectEnable = 0;
    p.m_HsvCorrectEnable = 0;
    p.m_GlareEnable = 1;
    p.m_DisplayFilterEnable = 1;
    p.m_DofEnable = 1;
    return p;
}

// Tuning looks the other sets are made of: each a small change of the base set.
struct SceneLook {
    float m_Brightness;
    float m_Contrast;
    std::int32_t m_Correct[3]; // 255, 255, 255: correction stays off
    // Goes into the second HSV value; anything but 255 also switches HSV correction on.
    std::int32_t m_Saturation;
    // A factor on the first three shadow values, not a replacement; the fourth keeps the base
    // set's 0.7.
    float m_ShadowScale;
    float m_FogScale[3];
    float m_FogFar;
    std::int32_t m_LightYaw;
    std::int32_t m_LightPitch;
    std::int32_t m_GradingTable;
};

// A set takes the row given by its number modulo the row count, so adding, removing or moving a
// row changes sets all over the table. The first row repeats the base values, so sets 6, 12 and so
// on start out equal to set 0.
constexpr SceneLook kLooks[] = {
    {0.0f, 1.0f, {255, 255, 255}, 255, 1.0f, {1.0f, 1.0f, 1.0f}, 50000.0f, 346, 33, 0},   // daylight
    {0.05f, 1.05f, {255, 235, 215}, 240, 0.9f, {1.2f, 0.9f, 0.7f}, 20000.0f, 300, 18, 1}, // dusk
    {-0.1f, 0.95f, {200, 210, 255}, 200, 0.7f, {0.5f, 0.6f, 0.9f}, 8000.0f, 20, 50, 2},   // night
    {0.0f, 1.1f, {245, 240, 230}, 255, 1.1f, {1.0f, 1.0f, 1.0f}, 3000.0f, 346, 60, 3},    // indoor
    {0.1f, 0.9f, {235, 245, 255}, 230, 0.85f, {1.1f, 1.1f, 1.1f}, 12000.0f, 10, 40, 4},   // overcast
    {0.0f, 1.0f, {210, 240, 255}, 220, 0.8f, {0.4f, 1.0f, 1.2f}, 1500.0f, 346, 70, 6},    // underwater
};
constexpr std::size_t kLookCount = sizeof(kLooks) / sizeof(kLooks[0]);

// Expects a fresh base record: shadow and fog colours are multiplied in place, so a second call
// would scale them twice. With the dusk row the base shadow red 0.6 becomes 0.54 and the fog red
// 0.2 becomes 0.24.
constexpr void ApplyLook(SceneParam& p, const SceneLook& look) {
    p.m_Brightness = look.m_Brightness;
    p.m_Contrast = look.m_Contrast;
    bool tinted = false;
    for (int i = 0; i < 3; ++i) {
        p.m_CorrectColor[i] = look.m_Correct[i];
        // One channel away from 255 is enough to switch correction on: 255, 255, 255 leaves it
        // off, 200, 210, 255 turns it on.
        tinted = tinted || look.m_Correct[i] != 255;
        p.m_ShadowColor[i] *= look.m_ShadowScale;
        p.m_FogColor[i] *= look.m_FogScale[i];
    }
    p.m_ColorCorrectEnable = tinted ? 1 : 0;
    p.m_Hsv[1] = look.m_Saturation;
    p.m_HsvCorrectEnable = look.m_Saturation != 255 ? 1 : 0;
    p.m_FogFar = look.m_FogFar;
    p.m_LightYaw = look.m_LightYaw;
    p.m_LightPitch = look.m_LightPitch;
    p.m_GradingTable = look.m_GradingTable;
}

// Replaces the base set's filter mode 1 for one set; a set without a row keeps 1.
struct FilterModeRow {
    std::int32_t m_Set;
    std::int32_t m_Mode;
};
// The sets whose display filter does not add.
constexpr FilterModeRow kFilterModeRows[] = {
    {9, 0},  {19, 0}, {23, 2},  {44, 0},  {46, 0},  {53, 0},  {56, 2},  {60, 2},  {70, 0},  {84, 0},
    {90, 2}, {97, 0}, {103, 0}, {111, 2}, {118, 0}, {125, 0}, {131, 2}, {139, 0}, {145, 0}, {150, 2}};

// Gives one set an overlay; a set without a row keeps number 0, which BlendOverlay takes as no
// overlay.
struct OverlayRow {
    std::int32_t m_Set;
    std::int32_t m_Overlay;
};
constexpr OverlayRow kOverlayRows[] = {{57, 3},  {58, 6},  {59, 7},  {61, 8}, {99, 3},
                                       {112, 6}, {128, 7}, {140, 8}, {149, 3}};

// The order matters: base and look first, then the rows, then the hand-made sets, each step
// overwriting the one before. Running a look later would undo the hand-made values.
constexpr std::array<SceneParam, kSceneParamCount> BuildSceneParamTable() {
    std::array<SceneParam, kSceneParamCount> table{};
    for (std::size_t id = 0; id < table.size(); ++id) {
        table[id] = MakeBaseSet();
        if (id != 0) {
            // Set 0 skips this and stays the plain base set, which CopySceneParam also returns for
            // a bad number.
            ApplyLook(table[id], kLooks[id % kLookCount]);
        }
    }
    for (const FilterModeRow& row : kFilterModeRows) {
        // The table is built in a constant expression, so a set number past its end stops the
        // build instead of writing outside the array.
        table[static_cast<std::size_t>(row.m_Set)].m_DisplayFilterMode = row.m_Mode;
    }
    for (const OverlayRow& row : kOverlayRows) {
        table[static_cast<std::size_t>(row.m_Set)].m_OverlayNumber = row.m_Overlay;
    }

    // Fields not named here keep what the earlier steps gave. Since 53 modulo 6 is 5, this set
    // still has the underwater fog colour and grading table 6, and its filter mode 0 comes from
    // its row above.
    SceneParam& special = table[53]; // the action stage's first special phase
    special.m_Brightness = 0.2f;
    special.m_Contrast = 0.5f;
    special.m_ColorCorrectEnable = 1;
    special.m_HsvCorrectEnable = 1;
    const std::int32_t correct[3] = {200, 80, 180};
    const std::int32_t hsv[3] = {255, 200, 180};
    for (int i = 0; i < 3; ++i) {
        special.m_CorrectColor[i] = correct[i];
        special.m_Hsv[i] = hsv[i];
        special.m_ShadowColor[i] = 0.0f;
    }
    special.m_ShadowColor[3] = 0.5f;
    special.m_FogFar = 3000.0f;
    special.m_Dof[0] = 1.0f;
    special.m_Dof[1] = 1.0f;
    special.m_Dof[2] = 1.0f;
    special.m_Dof[3] = 950.0f;
    special.m_LightYaw = 284;
    special.m_LightPitch = 346;
    special.m_OverlayVector[3] = 0.3f;

    // Set 38 has the night look (38 modulo 6 is 2) and keeps its brightness of -0.1 and contrast
    // of 0.95 under these warmer correction colours.
    SceneParam& warm = table[38];
    warm.m_CorrectColor[0] = 230;
    warm.m_CorrectColor[1] = 220;
    warm.m_CorrectColor[2] = 220;
    warm.m_ColorCorrectEnable = 1;
    warm.m_GradingTable = -1;

    table[71].m_GradingTable = 13;
    table[71].m_DisplayFilterEnable = 0;
    table[156].m_GradingTable = 5;
    table[156].m_DofEnable = 0;
    return table;
}

constexpr std::array<SceneParam, kSceneParamCount> kSceneParamTable = BuildSceneParamTable();

constexpr PresetAreaBox kBoxes7[] = {{{112.0f, 20.0f, 21.0f}, {}, {100.0f, 50.0f, 65.0f}},
                                     {{-53.0f, 0.0f, 0.0f}, {}, {100.0f, 100.0f, 100.0f}},
                                     {{16.0f, 0.0f, -58.0f}, {}, {30.0f, 100.0f, 100.0f}}};
constexpr PresetArea kAreas7[] = {{0, 68, {30.0f, 30.0f, 30.0f, 30.0f, 30.0f, 0.0f}},
                                  {1, 69, {10.0f, 10.0f, 10.0f, 10.0f, 10.0f, 0.0f}},
                                  {2, 69, {10.0f, 10.0f, 10.0f, 10.0f, 10.0f, 0.0f}}};
constexpr PresetAreaBox kBoxes11[] = {{{7.0f, 0.0f, 20.0f}, {}, {50.0f, 50.0f, 50.0f}}};
constexpr PresetArea kAreas11[] = {{0, 70, {5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 0.0f}}};
constexpr PresetAreaBox kBoxes14[] = {{{-16.5f, 0.0f, 21.5f}, {}, {50.0f, 50.0f, 50.0f}},
                                      {{13.5f, 0.0f, -57.5f}, {}, {14.0f, 50.0f, 20.0f}},
                                      {{0.2f, 0.0f, -78.0f}, {}, {14.0f, 50.0f, 25.0f}}};
constexpr PresetArea kAreas14[] = {{0, 75, {5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 0.0f}},
                                   {1, 75, {5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 0.0f}},
                                   {2, 75, {5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 0.0f}}};
constexpr PresetAreaBox kBoxes62[] = {{{0.0f, 10.0f, 60.0f}, {}, {55.0f, 55.0f, 200.0f}}};
constexpr PresetAreaBox kBoxes68[] = {{{0.0f, 10.0f, 40.0f}, {}, {55.0f, 55.0f, 250.0f}}};
// Shared by presets 62 and 68, which differ in their box; a change here affects both.
constexpr PresetArea kAreasTunnel[] = {{0, 71, {5.0f, 5.0f, 10.0f, 10.0f, 5.0f, 0.0f}}};
constexpr PresetAreaBox kBoxes70[] = {{{45.0f, 0.0f, 0.0f}, {}, {350.0f, 20.0f, 250.0f}}};
constexpr PresetArea kAreas70[] = {{0, 46, {5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 0.0f}}};

// Indexed by preset number. Many presets share a set, so editing set 72 changes all of those at
// once. Too few entries would fill the tail with set 0 without an error, while too many do not
// compile.
constexpr std::uint32_t kPresetSetIds[kScenePresetCount] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 54, 17, 18, 54, 54, 21,
    22, 23, 54, 54, 26, 72, 72, 72, 72, 72, 72, 72, 72, 72, 72, 72, 72, 72, 72, 72, 72, 72,
    72, 72, 72, 72, 72, 72, 72, 27, 28, 29, 30, 31, 32, 33, 33, 33, 33, 37, 38, 71, 40, 41,
    42, 43, 38, 45, 67, 74, 72, 72, 73, 73, 48, 49, 5,  32, 76, 38, 77, 48, 49, 5,  48, 0};

// Both counts are deduced from the array types, so they follow the tables when rows are added. The
// preset stores plain pointers and owns nothing; the arrays passed in must have static storage, as
// those above do.
template <std::size_t B, std::size_t A>
constexpr ScenePreset WithAreas(std::uint32_t setId, const PresetAreaBox (&boxes)[B],
                                const PresetArea (&areas)[A]) {
    return {setId,   0,
            nullptr, 0,
            boxes,   static_cast<std::int32_t>(B),
            nullptr, 0,
            areas,   static_cast<std::int32_t>(A)};
}

constexpr std::array<ScenePreset, kScenePresetCount> BuildPresets() {
    std::array<ScenePreset, kScenePresetCount> presets{};
    for (std::size_t i = 0; i < presets.size(); ++i) {
        presets[i] = {kPresetSetIds[i], 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};
    }
    // Assigning replaces the whole entry from the loop above, so the set number has to be passed
    // again along with the lists.
    presets[7] = WithAreas(kPresetSetIds[7], kBoxes7, kAreas7);
    presets[11] = WithAreas(kPresetSetIds[11], kBoxes11, kAreas11);
    presets[14] = WithAreas(kPresetSetIds[14], kBoxes14, kAreas14);
    presets[62] = WithAreas(kPresetSetIds[62], kBoxes62, kAreasTunnel);
    presets[68] = WithAreas(kPresetSetIds[68], kBoxes68, kAreasTunnel);
    presets[70] = WithAreas(kPresetSetIds[70], kBoxes70, kAreas70);
    return presets;
}

constexpr std::int32_t kActionSceneParamTable[kActionSceneParamCount] = {53, 56, 57, 61, 66, 58, 59, 60};

constexpr std::int32_t kStoryExceptionEntry = 47;
constexpr std::int32_t kStoryExceptionSet = 152;
constexpr std::int32_t kStoryFirstSet = 78;

constexpr BackCameraPreset kBackCameraPresets[kBackCameraPresetCount] = {
    {{1.0f, 1.26f, -6.36f, 0.0f, 9.75f, 21.44f, 97.0f, 80.0f, 8.36f, 50.0f, 100.0f}, 0},
    {{1.0f, 1.66f, -6.36f, 0.0f, 9.75f, 28.56f, 90.0f, 64.0f, 31.0f, 50.0f, 100.0f}, 0},
    {{1.0f, 3.16f, -9.94f, 0.0f, 18.35f, 28.56f, 70.0f, 0.0f, 0.0f, 50.0f, 100.0f}, 1},
    {{1.0f, 1.26f, -2.63f, 0.0f, 11.55f, 21.44f, 97.0f, 80.0f, 58.5f, 50.0f, 100.0f}, 0},
    {{-2.2f, 2.02f, -2.63f, 30.0f, 15.95f, 21.44f, 97.0f, 80.0f, 58.5f, 50.0f, 100.0f}, 0},
    {{2.2f, 2.02f, -2.63f, -30.0f, 15.95f, 21.44f, 97.0f, 80.0f, 58.5f, 50.0f, 100.0f}, 0},
    {{0.0f, 0.93f, -9.36f, -1.08f, 5.79f, 24.44f, 97.0f, 80.0f, 97.0f, 50.0f, 100.0f}, 0},
    {{0.0f, 2.75f, -9.06f, 0.0f, 21.08f, 21.44f, 97.0f, 80.0f, 58.5f, 50.0f, 100.0f}, 0}};
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kPercentToFraction = 0.01f;

constexpr bool InRange(std::int32_t n, std::int32_t count) {
    return n >= 0 && n < count;
}

// A field of the held preset, or its empty value when none is held. No upper bound here: Set keeps
// the number in range.
template <typename T> T FieldOfPreset(std::int32_t n, T ScenePreset::*field) {
    // The empty value is a null pointer for a list and 0 for a count, so a loop bounded by the
    // count does not run.
    return n < 0 ? T{} : GamePostEffectPresets[static_cast<std::size_t>(n)].*field;
}

// The weight is not clamped: 0 gives from, and a value below 0 goes past it on the far side.
float Lerp(float from, float to, float t) {
    return from + (to - from) * t;
}
// The cast drops the fraction towards zero: 255 to 200 at 0.5 is 227.5 and gives 227.
std::int32_t LerpTruncated(float from, float to, float t) {
    return static_cast<std::int32_t>(Lerp(from, to, t));
}

// Takes the target before the source, the reverse of Lerp. Swapping them still compiles and runs
// the blend backwards.
template <std::size_t N>
void LerpArray(float (&out)[N], const float (&to)[N], const float (&from)[N], float t) {
    for (std::size_t i = 0; i < N; ++i) {
        out[i] = Lerp(from[i], to[i], t);
    }
}

// A switch that is on in only one record fades that record's value in (or out).
float SwitchedLerp(bool toOn, bool fromOn, float to, float from, float t) {
    // Fading from zero makes an effect grow in rather than jump: a strength of 2.0 switched on
    // only in the target gives 0.5 at weight 0.25. With both switches off the target's value is
    // returned as it is.
    if (toOn && fromOn) {
        return Lerp(from, to, t);
    }
    if (toOn) {
        return to * t;
    }
    if (fromOn) {
        return from * (1.0f - t);
    }
    return to;
}

// One record holds a single overlay number, so two different overlays cannot be mixed directly.
// This picks which one to show and scales its fourth vector value. Equal numbers, including 0 and
// 0, need no fade and are simply interpolated.
void BlendOverlay(SceneParam& out, const SceneParam& to, const SceneParam& from, float t) {
    const SceneParam* shown = &to;
    float fade = 1.0f;
    if (to.m_OverlayNumber == from.m_OverlayNumber) {
        LerpArray(out.m_OverlayVector, to.m_OverlayVector, from.m_OverlayVector, t);
        out.m_OverlayNumber = to.m_OverlayNumber;
        return;
    }
    if (to.m_OverlayNumber != 0 && from.m_OverlayNumber != 0) {
        // Cross-fade through nothing: the old one fades out by half-way, then the new one fades in.
        if (t < 0.5f) {
            // From overlay 3 to overlay 6, weight 0.25 shows 3 at half strength and 0.75 shows 6
            // at half strength. At 0.5 the factor is 0, so the number changes while nothing is
            // visible.
            shown = &from;
            fade = 1.0f - 2.0f * t;
        } else {
            fade = 2.0f * t - 1.0f;
        }
    } else if (to.m_OverlayNumber != 0) {
        fade = t;
    } else {
        // The old number has to stay while it fades out; it gives way to 0 when BlendSceneParam
        // copies the target at weight 1.
        shown = &from;
        fade = 1.0f - t;
    }
    out.m_OverlayNumber = shown->m_OverlayNumber;
    for (int i = 0; i < 4; ++i) {
        out.m_OverlayVector[i] = shown->m_OverlayVector[i];
    }
    out.m_OverlayVector[3] *= fade;
}

} // namespace

// Constant initialisation puts the table in place before any dynamic initialiser runs, so static
// objects elsewhere can read it.
constinit const std::array<ScenePreset, kScenePresetCount> GamePostEffectPresets = BuildPresets();

void ScenePresetRef::Set(std::int32_t n) {
    // A negative number also becomes preset 0, so Set cannot bring a holder back to the state
    // without a preset.
    m_Preset = InRange(n, kScenePresetCount) ? n : 0;
}

const PresetAreaBox* ScenePresetRef::GetAreaBoxes() const {
    return FieldOfPreset(m_Preset, &ScenePreset::m_AreaBoxes);
}
std::int32_t ScenePresetRef::GetAreaBoxCount() const {
    return FieldOfPreset(m_Preset, &ScenePreset::m_AreaBoxCount);
}
const PresetArea* ScenePresetRef::GetAreas() const {
    return FieldOfPreset(m_Preset, &ScenePreset::m_Areas);
}
std::int32_t ScenePresetRef::GetAreaCount() const {
    return FieldOfPreset(m_Preset, &ScenePreset::m_AreaCount);
}
const void* ScenePresetRef::GetFirstList() const {
    return FieldOfPreset(m_Preset, &ScenePreset::m_FirstList);
}
std::int32_t ScenePresetRef::GetFirstCount() const {
    return FieldOfPreset(m_Preset, &ScenePreset::m_FirstCount);
}
const void* ScenePresetRef::GetThirdList() const {
    return FieldOfPreset(m_Preset, &ScenePreset::m_ThirdList);
}
std::int32_t ScenePresetRef::GetThirdCount() const {
    return FieldOfPreset(m_Preset, &ScenePreset::m_ThirdCount);
}

// The caller gets its own copy and may edit it without touching the table. The -1 that the story
// and action lookups return for a bad number ends up as set 0 here.
void CopySceneParam(SceneParam* out, std::int32_t id) {
    *out = kSceneParamTable[static_cast<std::size_t>(InRange(id, kSceneParamCount) ? id : 0)];
}

std::int32_t GetSceneParamCount() {
    return kSceneParamCount;
}

// A bad preset gives 0, which is also a real set, so the caller cannot tell the two apart; the
// story and action lookups below return -1 instead.
std::int32_t GetPresetParamSetId(std::int32_t preset) {
    if (!InRange(preset, kScenePresetCount)) {
        return 0;
    }
    return static_cast<std::int32_t>(GamePostEffectPresets[static_cast<std::size_t>(preset)].m_ParamSetId);
}

std::int32_t GetStorySceneParamId(std::int32_t n) {
    if (!InRange(n, kStorySceneParamCount)) {
        return -1;
    }
    // Sets run on from 78 except for one entry: 46 gives 124, but 47 gives 152 instead of 125.
    return n == kStoryExceptionEntry ? kStoryExceptionSet : kStoryFirstSet + n;
}

std::int32_t GetActionSceneParamId(std::int32_t n) {
    return InRange(n, kActionSceneParamCount) ? kActionSceneParamTable[n] : -1;
}

// A bad number gives the first camera. The conversions work on the caller's copy, so the table
// keeps its raw values and repeated calls do not convert twice. The pointer must not be null.
std::int32_t GetBackCameraPreset(std::int32_t n, BackCameraPreset* out) {
    *out = kBackCameraPresets[InRange(n, kBackCameraPresetCount) ? n : 0];
    for (int word : {2, 3, 5}) {
        out->m_Value[word] *= kDegreesToRadians;
    }
    // Turns percent into a fraction: 97.0 becomes 0.97. Words not listed in either loop are passed
    // on unchanged.
    for (int word : {6, 7, 8, 10}) {
        out->m_Value[word] *= kPercentToFraction;
    }
    return out->m_Flag;
}

std::int32_t GetBackCameraPresetCount() {
    return kBackCameraPresetCount;
}

void BlendSceneParam(SceneParam* out, const SceneParam& to, const SceneParam& from, float t) {
    // Needed for more than speed: below 1 the switches of both sides stay on and an old overlay
    // may still be shown, so this exact copy is what ends the change.
    if (t >= 1.0f) {
        *out = to;
        return;
    }
    // Built apart from out, which may be one of the inputs. Lens flare and grading stay those of to.
    SceneParam r = to;

    r.m_BaseLuma = Lerp(from.m_BaseLuma, to.m_BaseLuma, t);
    r.m_Brightness = Lerp(from.m_Brightness, to.m_Brightness, t);
    r.m_Contrast = Lerp(from.m_Contrast, to.m_Contrast, t);
    LerpArray(r.m_ShadowColor, to.m_ShadowColor, from.m_ShadowColor, t);
    LerpArray(r.m_ShadowDir, to.m_ShadowDir, from.m_ShadowDir, t);
    LerpArray(r.m_FieldColorScale, to.m_FieldColorScale, from.m_FieldColorScale, t);
    LerpArray(r.m_FogColor, to.m_FogColor, from.m_FogColor, t);
    r.m_FogNearRate = Lerp(from.m_FogNearRate, to.m_FogNearRate, t);
    r.m_FogFar = Lerp(from.m_FogFar, to.m_FogFar, t);
    LerpArray(r.m_RimLight, to.m_RimLight, from.m_RimLight, t);
    // Plain numbers: 346 to 10 turns the long way round.
    r.m_LightYaw = LerpTruncated(static_cast<float>(from.m_LightYaw), static_cast<float>(to.m_LightYaw), t);
    r.m_LightPitch =
        LerpTruncated(static_cast<float>(from.m_LightPitch), static_cast<float>(to.m_LightPitch), t);

    // An effect stays on while either side uses it, because its fade needs it running; the code
    // below brings the side without it to a neutral value or zero strength.
    r.m_ColorCorrectEnable = to.m_ColorCorrectEnable | from.m_ColorCorrectEnable;
    r.m_HsvCorrectEnable = to.m_HsvCorrectEnable | from.m_HsvCorrectEnable;
    r.m_GlareEnable = to.m_GlareEnable | from.m_GlareEnable;
    r.m_DisplayFilterEnable = to.m_DisplayFilterEnable | from.m_DisplayFilterEnable;
    r.m_DofEnable = to.m_DofEnable | from.m_DofEnable;

    // A side without correction counts as no change.
    for (int i = 0; i < 3; ++i) {
        const float toValue =
            to.m_ColorCorrectEnable != 0 ? static_cast<float>(to.m_CorrectColor[i]) : 255.0f;
        const float fromValue =
            from.m_ColorCorrectEnable != 0 ? static_cast<float>(from.m_CorrectColor[i]) : 255.0f;
        // From no correction to a red of 200, weight 0.5 gives 227, so the tint comes in gradually
        // although the switch is already on.
        r.m_CorrectColor[i] = LerpTruncated(fromValue, toValue, t);
    }

    // A side without HSV correction takes the end of the hue circle nearer the other side's hue, so
    // the hue does not sweep across the circle.
    float toHsv[3] = {static_cast<float>(to.m_Hsv[0]), static_cast<float>(to.m_Hsv[1]),
                      static_cast<float>(to.m_Hsv[2])};
    float fromHsv[3] = {static_cast<float>(from.m_Hsv[0]), static_cast<float>(from.m_Hsv[1]),
                        static_cast<float>(from.m_Hsv[2])};
    // Uses the stored hue of the other side: from hue 200 the target becomes 255, and from hue 40
    // it becomes 0. Saturation and value go to 255, the neutral end.
    if (to.m_HsvCorrectEnable == 0) {
        toHsv[0] = from.m_Hsv[0] < 128 ? 0.0f : 255.0f;
        toHsv[1] = toHsv[2] = 255.0f;
    }
    if (from.m_HsvCorrectEnable == 0) {
        fromHsv[0] = to.m_Hsv[0] < 128 ? 0.0f : 255.0f;
        fromHsv[1] = fromHsv[2] = 255.0f;
    }
    for (int i = 0; i < 3; ++i) {
        r.m_Hsv[i] = LerpTruncated(fromHsv[i], toHsv[i], t);
    }

    const bool glareTo = to.m_GlareEnable != 0;
    const bool glareFrom = from.m_GlareEnable != 0;
    // With glare on in one record only, its shape comes whole from that record and just the
    // strength fades. Mixing in the settings of the side without glare would change the shape
    // during the fade.
    const SceneParam& glareSource = !glareTo && glareFrom ? from : to;
    r.m_GlareThreshold = glareSource.m_GlareThreshold;
    r.m_GlareWidth = glareSource.m_GlareWidth;
    r.m_GlareExposure = glareSource.m_GlareExposure;
    r.m_GlareCharaRate = glareSource.m_GlareCharaRate;
    if (glareTo && glareFrom) {
        r.m_GlareThreshold = Lerp(from.m_GlareThreshold, to.m_GlareThreshold, t);
        r.m_GlareWidth = Lerp(from.m_GlareWidth, to.m_GlareWidth, t);
        r.m_GlareExposure = Lerp(from.m_GlareExposure, to.m_GlareExposure, t);
        r.m_GlareCharaRate = Lerp(from.m_GlareCharaRate, to.m_GlareCharaRate, t);
    }
    r.m_GlareStrength = SwitchedLerp(glareTo, glareFrom, to.m_GlareStrength, from.m_GlareStrength, t);

    const bool filterTo = to.m_DisplayFilterEnable != 0;
    const bool filterFrom = from.m_DisplayFilterEnable != 0;
    // The mode cannot be interpolated. With the filter on in both records it switches to the
    // target's at once; when only the source has it on, the source's mode stays for the fade-out.
    r.m_DisplayFilterMode = !filterTo && filterFrom ? from.m_DisplayFilterMode : to.m_DisplayFilterMode;
    for (int k = 0; k < kDisplayFilterColorCount; ++k) {
        for (int i = 0; i < 3; ++i) {
            r.m_DisplayFilterColor[k][i] =
                Lerp(from.m_DisplayFilterColor[k][i], to.m_DisplayFilterColor[k][i], t);
        }
        // The fourth value carries the fade, while the three colour values are interpolated
        // whatever the switches say. A filter with 0.15 here that is on only in the target has
        // 0.075 at weight 0.5.
        r.m_DisplayFilterColor[k][3] = SwitchedLerp(filterTo, filterFrom, to.m_DisplayFilterColor[k][3],
                                                    from.m_DisplayFilterColor[k][3], t);
    }

    if (to.m_DofEnable != 0 || from.m_DofEnable != 0) {
        // A side without depth of field counts as sharp everywhere in range.
        const float nearest = GetDofMinDistance();
        const float farthest = GetDofMaxDistance();
        // Pushes the near pair and the far pair to the ends of the range, so the blur moves in
        // from both ends as the weight grows. If both sides are off this block is skipped and the
        // target's distances stay.
        const float off[4] = {nearest, nearest, farthest, farthest};
        for (int i = 0; i < 4; ++i) {
            const float toValue = to.m_DofEnable != 0 ? to.m_Dof[i] : off[i];
            const float fromValue = from.m_DofEnable != 0 ? from.m_Dof[i] : off[i];
            r.m_Dof[i] = Lerp(fromValue, toValue, t);
        }
    }

    // Writes into the local record, so both inputs are still intact here even when the caller's
    // output is one of them.
    BlendOverlay(r, to, from, t);
    *out = r;
}
