/*
 * Runs an on-screen editor that changes render settings and shader constants with the pad and
 * prints their values as text. UpdateRenderSettingsEditor moves between a section list (level 0)
 * and a section's items (level 1), and EditSection passes the pad input to that section's edit
 * function. SyncRenderSettingsEditor copies the editor state for the draw side.
 * DrawRenderSettingsEditor then lets SectionLines build the text from the drawn settings. The item
 * numbers are the link between both halves: an edit function and its line function have to use the
 * same ones.
 */
#include "GameRender/RenderSettingsEditor.h"

#include "Source_Dx11/Graphic/RenderSettings.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/SettingTextPrinter.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "Source_Dx11/Io/Pad.h"
#include "Source_Dx11/Io/PadWork.h"
#include "Source_Dx11/System/Matrix44.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>

// Availability gates the update only. Visibility is tested by the update and reaches the draw side
// through the sync.
std::uint8_t RenderSettingsEditorAvailable = 1;
std::uint8_t RenderSettingsEditorVisible = 0;
// Index of the lens-flare element being edited; any value may be stored here, as it is wrapped
// before use.
std::int32_t SelectCtrlImage = 0;

namespace {

using namespace Vyxlib;

// The values index kSectionNames and kItemCounts and are the order of the list on screen. A new
// section needs an entry at the same place in both tables, a case in EditSection and one in
// SectionLines.
enum Section : std::int32_t {
    kFxaa,
    kDepthOfField,
    kTonemap,
    kColorCorrect,
    kHsvCorrect,
    kBloom,
    kEffectBloom,
    kShadowColor,
    kToonShadowDir,
    kFieldColorScale,
    kFog,
    kShadow,
    kVelocityBlur,
    kLensFlare,
    kWaterBend,
    kDisplayFilter,
    kToonLightDir,
};

// Too few initialisers still compile: a missing name would be a null pointer and a missing count
// 0, so the tables have to grow together with the section count.
constexpr std::array<const char*, kRenderSettingsEditorSectionCount> kSectionNames{
    "Fxaa",         "DepthOfField", "Tonemap",       "ColorCorrect",    "HSVCorrect",  "Bloom",
    "EffectBloom",  "ShadowColor",  "ToonShadowDir", "FieldColorScale", "Fog",         "Shadow",
    "VelocityBlur", "LensFlare",    "WaterBend",     "DisplayFilter",   "ToonLightDir"};
// LensFlare's last item is its switch: nothing else turns the flare on.
constexpr std::array<std::int32_t, kRenderSettingsEditorSectionCount> kItemCounts{1, 6, 5,  4, 4, 6, 6,  4, 1,
                                                                                  4, 8, 23, 5, 6, 2, 18, 2};

constexpr const char* kSwitchLabels[2] = {"off", "on"};
constexpr const char* kColorLetters[4] = {"R", "G", "B", "A"};
constexpr const char* kAxes[4] = {"x", "y", "z", "w"};
// Shift-JIS: "通常(乗算)", "加算", "減算", "半加算", "アルファブレンドなし", "カラー出力なし",
// "加算 + アルファは無し".
constexpr std::array<const char*, 7> kDisplayFilterModeNames{
    "\x92\xCA\x8F\xED(\x8F\xE6\x8EZ)",
    "\x89\xC1\x8EZ",
    "\x8C\xB8\x8EZ",
    "\x94\xBC\x89\xC1\x8EZ",
    "\x83"
    "A\x83\x8B\x83t\x83@\x83u\x83\x8C\x83\x93\x83h\x82\xC8\x82\xB5",
    "\x83J\x83\x89\x81[\x8Fo\x97\xCD\x82\xC8\x82\xB5",
    "\x89\xC1\x8EZ + \x83"
    "A\x83\x8B\x83t\x83@\x82\xCD\x96\xB3\x82\xB5"};

// One step of an 8-bit colour, matching the 0..255 scale on which RateLines prints these values.
constexpr float kColorStep = 1.0f / 255.0f;
constexpr float kFogFarLimit = 1000000.0f;
// Both limits are inclusive.
constexpr std::int32_t kVelocityBlurSamplingMin = 1;
constexpr std::int32_t kVelocityBlurSamplingMax = 20;

// The draw side's copies, taken in the sync walk.
std::uint8_t g_drawVisible = 0;
std::int32_t g_drawSelectCtrlImage = 0;

// Direction input comes from the repeat word, while the speed buttons in PadDelta are read from
// the held word.
bool Left(const CPad& pad) {
    return (pad.m_repeat & kPadLeft) != 0;
}
bool Right(const CPad& pad) {
    return (pad.m_repeat & kPadRight) != 0;
}
bool LeftOrRight(const CPad& pad) {
    return Left(pad) || Right(pad);
}

// Signed step for this frame, 0 without a direction. The factors multiply: a step of 0.01 with
// factors 5 and 10 gives 0.05 with R1, 0.1 with L1 and 0.5 with both. A factor below 1 makes the
// step finer instead. When Left and Right arrive together, `rightWins` decides which one counts.
template <typename T> T PadDelta(const CPad& pad, T step, T rbFactor, T lbFactor, bool rightWins) {
    T d{};
    if (rightWins && Right(pad)) {
        d = step;
    } else if (Left(pad)) {
        d = -step;
    } else if (Right(pad)) {
        d = step;
    }
    if ((pad.m_held & kPadR1) != 0) {
        d *= rbFactor;
    }
    if ((pad.m_held & kPadL1) != 0) {
        d *= lbFactor;
    }
    return d;
}

// Lower bound first: when the bounds cross, the upper one wins.
float Clamp(float value, float low, float high) {
    // With crossed bounds of 10 and 3, the value 5 first rises to 10 and then drops to 3. NaN
    // fails both comparisons and passes through unchanged.
    if (value < low) {
        value = low;
    }
    if (value > high) {
        value = high;
    }
    return value;
}

// The clamp also runs without pad input, so merely selecting an item pulls a value that was out of
// range back to the nearest limit.
void AdjustClamped(const CPad& pad, float& value, float step, float rbFactor, float lbFactor, float low,
                   float high) {
    AdjustFloatByPad(pad, value, step, rbFactor, lbFactor);
    value = Clamp(value, low, high);
}

// 0 becomes 1, anything else 0.
template <typename T> void Toggle(const CPad& pad, T& value) {
    // Left and Right do the same here; the direction does not choose on or off.
    if (LeftOrRight(pad)) {
        value = value == 0 ? 1 : 0;
    }
}

// The remainder takes the sign of the value in C++, so negative results are lifted by `count`:
// Wrap(-1, 9) gives -1 and then 8, Wrap(19, 9) gives 1. `count` has to be positive.
std::int32_t Wrap(std::int32_t value, std::int32_t count) {
    const std::int32_t r = value % count;
    return r < 0 ? r + count : r;
}

// Settings may hold any float; a value outside the int range (or NaN) must not reach a conversion.
std::int32_t Truncate(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    // Both limits are powers of two that a float holds exactly. The largest int has no exact
    // float, so the upper test compares with 2147483648 and includes it.
    if (value <= -2147483648.0f) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (value >= 2147483648.0f) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(value);
}

// (x, y, z, 0) x R, divided by its length over x, y and z (a zero result stays zero).
Vector4 Rotated(const Vector4& v, const Vector4& angles) {
    // The w of the input is ignored and the returned w comes out of the product, so a caller that
    // stores something in w has to put it back, as EditToonLightDir does.
    Matrix44 r;
    MatrixRotationEuler(&r, angles);
    float c[4];
    matrix_detail::CombineRows(c, v.x, v.y, v.z, 0.0f, r);
    const float length = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    // A zero vector would divide by 0 and turn the direction into NaN, which later turns could not
    // repair.
    if (length > 0.0f) {
        for (float& component : c) {
            component /= length;
        }
    }
    return {c[0], c[1], c[2], c[3]};
}

bool StickTurns(float leftX, float leftY) {
    // Dead zone on the sum of both axes: 0.06 and 0.05 together already turn, 0.1 on a single axis
    // does not.
    return std::fabs(leftX) + std::fabs(leftY) > 0.1f;
}

// Component `component` (0..3) of a vector constant, stepped and clamped into [low, high].
template <typename Group>
void AdjustConstant(const CPad& pad, Vector4 Group::*field, int component, float step, float rbFactor,
                    float lbFactor, float low, float high) {
    // The vector is edited as a copy and stored only when the component changed, so an idle frame
    // writes nothing. A change made by the clamp alone counts too.
    CShaderParamSet& shader = GetUpdateShaderParams();
    Vector4 v = shader.Get(field);
    float& value = CShaderParamSet::ComponentOf(v, component);
    const float before = value;
    AdjustClamped(pad, value, step, rbFactor, lbFactor, low, high);
    if (value != before) {
        shader.Set(field, v);
    }
}

// Left stick deflection, copied from the pad work at the start of the update.
struct Stick {
    float x = 0.0f;
    float y = 0.0f;
};

// Each distance is limited by its neighbours, which keeps focus near <= focus far <= blur near <=
// blur far. With focus near at 99 and focus far at 100, Right with R1 asks for 104 and stops at
// 100. To move the whole range outwards, start with the farthest value.
void EditDepthOfField(const CPad& pad, std::int32_t item) {
    RenderSettings& s = GetRenderSettings();
    DofDistances& d = s.m_Dof;
    switch (item) {
    case 0:
        Toggle(pad, s.m_Switch.m_DofEnable);
        break;
    case 1:
        AdjustClamped(pad, d.m_FocusNear, 1.0f, 5.0f, 10.0f, kDofMinDistance, d.m_FocusFar);
        break;
    case 2:
        AdjustClamped(pad, d.m_FocusFar, 1.0f, 5.0f, 10.0f, d.m_FocusNear, d.m_BlurNear);
        break;
    case 3:
        AdjustClamped(pad, d.m_BlurNear, 1.0f, 5.0f, 10.0f, d.m_FocusFar, d.m_BlurFar);
        break;
    case 4:
        AdjustClamped(pad, d.m_BlurFar, 1.0f, 5.0f, 10.0f, d.m_BlurNear, kDofMaxDistance);
        break;
    case 5:
        Toggle(pad, s.m_Switch.m_DofMaskEnable);
        break;
    default:
        break;
    }
}

void EditTonemap(const CPad& pad, std::int32_t item) {
    RenderSettings& s = GetRenderSettings();
    ToneMapValues& t = s.m_ToneMap;
    // Infinity as the upper bound leaves only the lower bound of 0 in force.
    constexpr float kNoLimit = std::numeric_limits<float>::infinity();
    switch (item) {
    case 0:
        Toggle(pad, s.m_Switch.m_ToneMapEnable);
        break;
    case 1:
        AdjustClamped(pad, t.m_BaseLuma, 0.01f, 5.0f, 10.0f, 0.0f, kNoLimit);
        break;
    case 2:
        AdjustClamped(pad, t.m_Brightness, 0.01f, 5.0f, 10.0f, 0.0f, kNoLimit);
        break;
    case 3:
        AdjustClamped(pad, t.m_Contrast, 0.01f, 5.0f, 10.0f, 0.0f, kNoLimit);
        break;
    case 4:
        AdjustClamped(pad, t.m_AverageLuma, 0.01f, 5.0f, 10.0f, 0.0f, 1.0f);
        break;
    default:
        break;
    }
}

// Items 1..3 edit the first three of four byte-rate colour values.
void EditRates(const CPad& pad, std::int32_t item, std::int32_t& enable, std::array<float, 4>& values) {
    // Item 0 is the switch, so item n edits values[n - 1]. The fourth value is never reached from
    // here.
    if (item == 0) {
        Toggle(pad, enable);
    } else if (item >= 1 && item <= 3) {
        AdjustClamped(pad, values[static_cast<std::size_t>(item - 1)], kColorStep, 2.0f, 5.0f, 0.0f, 1.0f);
    }
}

// Entry 0 serves the Bloom section and entry 1 EffectBloom. Items 1 to 4 belong to the entry, but
// the switch and the character rate of item 5 are shared: changing either in one section changes
// it in the other.
void EditGlare(const CPad& pad, std::int32_t item, std::size_t entry) {
    RenderSettings& s = GetRenderSettings();
    GlareEntry& g = s.m_Glare[entry];
    switch (item) {
    case 0:
        Toggle(pad, s.m_Switch.m_GlareEnable);
        break;
    case 1:
        AdjustClamped(pad, g.m_Threshold, 0.01f, 5.0f, 10.0f, 0.0f, 1.0f);
        break;
    case 2:
        AdjustClamped(pad, g.m_Strength, 0.01f, 5.0f, 10.0f, 0.0f, 2.0f);
        break;
    case 3:
        AdjustClamped(pad, g.m_Width, 0.01f, 5.0f, 10.0f, 0.0f, 50.0f);
        break;
    case 4:
        AdjustClamped(pad, g.m_Exposure, 0.01f, 5.0f, 10.0f, 0.0f, 10.0f);
        break;
    case 5:
        AdjustClamped(pad, s.m_Glare[0].m_CharaRate, 0.01f, 5.0f, 10.0f, 0.0f, 1.0f);
        break;
    default:
        break;
    }
}

// Four colour components of a "Color" constant in [0, 1]; the group is marked every frame.
void EditColorConstant(const CPad& pad, std::int32_t item, Vector4 ShaderGroupColor::*field) {
    // Items past 3 are allowed and change no colour; EditFog relies on that when it passes its own
    // items 4 and up. R1 is the faster button here, with a factor of 10 against 5 for L1.
    if (item >= 0 && item <= 3) {
        AdjustConstant(pad, field, item, 0.01f, 10.0f, 5.0f, 0.0f, 1.0f);
    }
    GetUpdateShaderParams().SetShaderDirty(kShaderGroupColor);
}

void EditFog(const CPad& pad, std::int32_t item) {
    // Items 0 to 3 are the fog colour and are handled entirely by this call; the distances follow
    // from item 4.
    EditColorConstant(pad, item, &ShaderGroupColor::m_NearFogColor);
    CShaderParamSet& shader = GetUpdateShaderParams();
    const Vector4 fog = shader.Get(&ShaderGroupColor::m_FogParameter);
    float nearValue = fog.x;
    float farValue = fog.y;
    if (item == 4) {
        AdjustClamped(pad, nearValue, 100.0f, 10.0f, 20.0f, 0.0f, farValue);
    } else if (item == 5) {
        AdjustClamped(pad, farValue, 100.0f, 10.0f, 20.0f, 0.0f, kFogFarLimit);
    }
    // Near never ends above far. With near at 500 and far at 600, two plain Left steps on far
    // bring it to 400 and take near down to 400 as well.
    if (nearValue > farValue) {
        nearValue = farValue;
    }
    // Written on each call, whichever item is selected, with z and w set to 0.
    shader.Set(&ShaderGroupColor::m_FogParameter, Vector4{nearValue, farValue, 0.0f, 0.0f});
}

void EditShadow(const CPad& pad, std::int32_t item, Stick stick) {
    ShadowValues& v = GetRenderSettings().m_Shadow;
    CShaderParamSet& shader = GetUpdateShaderParams();
    // The first 16 items are four groups of four: the quotient picks the field and the remainder
    // the index. Item 9 gives 9 / 4 = 2 and 9 % 4 = 1, which is m_Power[1]. ShadowLines numbers
    // its lines by the same layout. These values have no limits.
    if (item >= 0 && item < 16) {
        const std::size_t i = static_cast<std::size_t>(item % 4);
        switch (item / 4) {
        case 0:
            AdjustFloatByPad(pad, v.m_Bias[i], 0.000001f, 10.0f, 100.0f);
            break;
        case 1:
            AdjustFloatByPad(pad, v.m_Blur[i], 1.0f, 0.1f, 10.0f);
            break;
        case 2:
            AdjustFloatByPad(pad, v.m_Power[i], 0.1f, 10.0f, 100.0f);
            break;
        default:
            AdjustFloatByPad(pad, v.m_CamDivide[i], 0.01f, 10.0f, 100.0f);
            break;
        }
        return;
    }
    switch (item) {
    case 16:
        // Both buttons make this step finer: 0.1 becomes 0.01 with R1 and 0.0001 with L1.
        AdjustFloatByPad(pad, v.m_CamNear, 0.1f, 0.1f, 0.001f);
        break;
    case 17:
        AdjustFloatByPad(pad, v.m_CamFar, 0.1f, 10.0f, 100.0f);
        break;
    case 18:
        if (Left(pad)) {
            v.m_CamAutoDivide = v.m_CamAutoDivide == 1 ? 0 : 1;
        } else if (Right(pad)) {
            v.m_CamAutoDivide = 1;
        }
        break;
    case 19:
        AdjustFloatByPad(pad, v.m_ShadeBrightness, 0.1f, 10.0f, 100.0f);
        break;
    case 20:
    case 21: {
        // The whole vector is read, one component changed and the vector stored again, so x and w
        // keep their values.
        Vector4 ex = shader.Groups().m_Shadow.m_ExShadowParam[1];
        AdjustFloatByPad(pad, item == 20 ? ex.y : ex.z, 0.1f, 10.0f, 100.0f);
        shader.SetAt(&ShaderGroupShadow::m_ExShadowParam, 1, ex);
        shader.SetShaderDirty(kShaderGroupShadow);
        break;
    }
    case 22:
        if (StickTurns(stick.x, stick.y)) {
            // The stick's y drives the first angle and its x the second, at most 0.01 per update
            // for a full deflection of 1. Rotated returns a unit vector, so repeated small turns
            // do not change its length.
            v.m_Dir = Rotated(v.m_Dir, Vector4{0.01f * stick.y, 0.01f * stick.x, 0.0f, 0.0f});
        }
        break;
    default:
        break;
    }
}

void EditVelocityBlur(const CPad& pad, std::int32_t item) {
    RenderSettings& s = GetRenderSettings();
    PostEffectSwitches& on = s.m_Switch;
    switch (item) {
    case 0:
        Toggle(pad, on.m_VelocityBlurEnable);
        break;
    case 1:
        Toggle(pad, on.m_VelocityBlurEnemyEnable);
        break;
    case 2:
        Toggle(pad, on.m_VelocityBlurBackgroundEnable);
        break;
    case 3: {
        // Limited before the truncation so any stored float converts; values that reach the clamp
        // come out as they would unlimited.
        std::int32_t count = Truncate(Clamp(s.m_VelocityBlur.m_Sampling, 0.0f, 21.0f));
        // Factors of 1 leave the speed buttons without effect: the count moves by one at a time.
        AdjustIntByPad(pad, count, 1, 1);
        count = std::max(kVelocityBlurSamplingMin, std::min(count, kVelocityBlurSamplingMax));
        // Stored as a whole number even without input: 3.7 is read as 3 and written back as 3. NaN
        // is read as 0 and ends at the minimum of 1.
        s.m_VelocityBlur.m_Sampling = static_cast<float>(count);
        break;
    }
    case 4:
        AdjustClamped(pad, s.m_VelocityBlur.m_Scale, 0.01f, 5.0f, 10.0f, 0.01f, 20.0f);
        break;
    default:
        break;
    }
}

void EditLensFlare(const CPad& pad, std::int32_t item) {
    if (item == 0) {
        // With both speed buttons one press moves 50 places, and the wrap below brings any result
        // back into the element range.
        AdjustIntByPad(pad, SelectCtrlImage, 5, 10);
    }
    // Anyone may store the global; it indexes the elements only once wrapped.
    SelectCtrlImage = Wrap(SelectCtrlImage, kLensFlareCount);
    // Taken after the wrap, so items 1 to 4 edit the newly selected element; item 5 is the switch
    // for the whole flare.
    LensFlareElement& e = GetRenderSettings().m_LensFlare[static_cast<std::size_t>(SelectCtrlImage)];
    switch (item) {
    case 1:
        AdjustFloatByPad(pad, e.m_PositionRate, 0.01f, 5.0f, 10.0f);
        break;
    case 2:
        AdjustFloatByPad(pad, e.m_Scale, 0.01f, 5.0f, 10.0f);
        break;
    case 3:
        AdjustClamped(pad, e.m_Color.w, 0.01f, 5.0f, 10.0f, 0.0f, 1.0f);
        break;
    case 4:
        // The id has no limits here. MakeLensFlareSprite skips an element whose id is negative or
        // not below the image count, so such a value hides that sprite.
        AdjustIntByPad(pad, e.m_TextureId, 5, 10);
        break;
    case 5:
        Toggle(pad, GetRenderSettings().m_Switch.m_LensFlareEnable);
        break;
    default:
        break;
    }
}

void EditDisplayFilter(const CPad& pad, std::int32_t item) {
    RenderSettings& s = GetRenderSettings();
    DisplayFilterValues& f = s.m_DisplayFilter;
    if (item == 0) {
        Toggle(pad, s.m_Switch.m_DisplayFilterEnable);
    } else if (item == 1) {
        if (Left(pad)) {
            // Adding 2 modulo 3 is one step back: 0 becomes 2, 2 becomes 1. The pad reaches modes
            // 0 to 2 only, and a higher mode set elsewhere falls into that range with the first
            // press: mode 5 with Right gives 6 % 3 = 0.
            f.m_Mode = Wrap(f.m_Mode + 2, 3);
        }
        if (Right(pad)) {
            f.m_Mode = Wrap(f.m_Mode + 1, 3);
        }
    } else if (item >= 2 && item <= 17) {
        // Four colours of four components follow the two leading items. Item 11 gives 9 / 4 = 2
        // and 9 % 4 = 1, the green of colour 2, as DisplayFilterLines numbers it.
        Vector4& colour = f.m_Color[static_cast<std::size_t>((item - 2) / 4)];
        float& value = CShaderParamSet::ComponentOf(colour, (item - 2) % 4);
        value = Clamp(value + PadDelta(pad, 0.01f, 10.0f, 5.0f, true), 0.0f, 1.0f);
    }
}

// x, y and z hold the direction and w an on/off value, so the two items edit different parts of
// one constant. Item 0 switches by direction: Left stores 0 and Right stores 1. Item 1 turns the
// direction with the stick.
void EditToonLightDir(const CPad& pad, std::int32_t item, Stick stick) {
    CShaderParamSet& shader = GetUpdateShaderParams();
    Vector4 dir = shader.Get(&ShaderGroupOutline::m_ToonLightDir);
    if (item == 0) {
        const float before = dir.w;
        if (Left(pad)) {
            dir.w = 0.0f;
        } else if (Right(pad)) {
            dir.w = 1.0f;
        }
        if (dir.w != before) {
            shader.Set(&ShaderGroupOutline::m_ToonLightDir, dir);
        }
    } else if (item == 1) {
        if (StickTurns(stick.x, stick.y)) {
            // Rotated replaces w, which would lose the on/off value, so it is saved and put back.
            const float w = dir.w;
            dir = Rotated(dir, Vector4{0.01f * stick.y, 0.01f * stick.x, 0.0f, 0.0f});
            dir.w = w;
            shader.Set(&ShaderGroupOutline::m_ToonLightDir, dir);
        }
        shader.SetShaderDirty(kShaderGroupOutline);
    }
}

// Runs once per update while a section is open, with or without pad input, so the clamps and dirty
// marks of the selected item act continuously. An unknown section or item leaves the values alone.
void EditSection(std::int32_t section, std::int32_t item, const CPad& pad, Stick stick) {
    RenderSettings& s = GetRenderSettings();
    switch (section) {
    case kFxaa:
        if (item == 0) {
            Toggle(pad, s.m_Switch.m_FxaaEnable);
        }
        break;
    case kDepthOfField:
        EditDepthOfField(pad, item);
        break;
    case kTonemap:
        EditTonemap(pad, item);
        break;
    case kColorCorrect:
        EditRates(pad, item, s.m_Switch.m_ColorCorrectEnable, s.m_ColorCorrect.m_Color);
        // The editor offers only three of the four colour values, so the fourth is pinned to 1
        // while this section is open.
        s.m_ColorCorrect.m_Color[3] = 1.0f;
        break;
    case kHsvCorrect:
        EditRates(pad, item, s.m_Switch.m_HsvCorrectEnable, s.m_Hsv.m_Hsv);
        break;
    case kBloom:
        EditGlare(pad, item, 0);
        break;
    case kEffectBloom:
        EditGlare(pad, item, 1);
        break;
    case kShadowColor:
        EditColorConstant(pad, item, &ShaderGroupColor::m_FieldShadowColor);
        break;
    case kToonShadowDir:
        if (2.0f * std::fabs(stick.x) > 0.1f) {
            s.m_Shadow.m_ToonDir =
                Rotated(s.m_Shadow.m_ToonDir, Vector4{0.1f * stick.x, 0.1f * stick.x, 0.0f, 0.0f});
        }
        break;
    case kFieldColorScale:
        EditColorConstant(pad, item, &ShaderGroupColor::m_FieldColorScale);
        break;
    case kFog:
        EditFog(pad, item);
        break;
    case kShadow:
        EditShadow(pad, item, stick);
        break;
    case kVelocityBlur:
        EditVelocityBlur(pad, item);
        break;
    case kLensFlare:
        EditLensFlare(pad, item);
        break;
    case kWaterBend:
        if (item == 0 || item == 1) {
            // Items 0 and 1 are components 1 and 2 of the vector, the y and z that SectionLines
            // prints as NormalLevel and Noise Level.
            AdjustConstant(pad, &ShaderGroupOutline::m_BendPower, item + 1, 0.01f, 10.0f, 5.0f, 0.0f, 10.0f);
        }
        GetUpdateShaderParams().SetShaderDirty(kShaderGroupOutline);
        break;
    case kDisplayFilter:
        EditDisplayFilter(pad, item);
        break;
    case kToonLightDir:
        EditToonLightDir(pad, item, stick);
        break;
    default:
        break;
    }
}

// Steps an index up or down by the repeat word, wrapping over 0..count-1.
void Navigate(const CPad& pad, std::int32_t& index, std::int32_t count) {
    // An unknown section has a count of 0; stepping there would set the index to -1. Otherwise,
    // with 6 items, Down at 5 goes to 0 and Up at 0 goes to 5. Up wins when both arrive.
    if (count <= 0) {
        return;
    }
    if ((pad.m_repeat & kPadUp) != 0) {
        index = index - 1 < 0 ? count - 1 : index - 1;
    } else if ((pad.m_repeat & kPadDown) != 0) {
        index = index + 1 > count - 1 ? 0 : index + 1;
    }
}

// ---- Draw -------------------------------------------------------------------------------------

constexpr std::size_t kLineBytes = 32;
// Exactly the length of the longest list: ShadowLines adds 23 item lines and two more for the
// direction. A longer list needs a larger value, because Add drops what does not fit.
constexpr std::size_t kMaxLines = 25;

// One line of text with what the draw needs to place and colour it. The draw compares `item` with
// the selected item of the editor state.
struct Line {
    char text[kLineBytes] = {};
    std::int32_t item = -1; // -1: never the selected line
    // Selects the text printer, so it has to be true for text that holds Shift-JIS bytes.
    bool sjis = false;
    bool accent = false; // always in the accent colour
};

// Fixed storage for one section's text, rebuilt on each draw; the order of the Add calls is the
// order on screen.
struct Lines {
    std::array<Line, kMaxLines> line{};
    std::size_t count = 0;

    // Formatted into 32 bytes; longer text is cut (the unbounded settings can print wide numbers).
    __attribute__((format(printf, 4, 5))) void Add(std::int32_t item, bool sjis, const char* format, ...) {
        // A full list ignores further lines instead of writing past the array.
        if (count == kMaxLines) {
            return;
        }
        Line& l = line[count++];
        l.item = item;
        l.sjis = sjis;
        va_list args;
        va_start(args, format);
        // Writes at most 31 characters and the terminating zero, so the text is terminated even
        // when cut.
        std::vsnprintf(l.text, sizeof(l.text), format, args);
        va_end(args);
    }
    void AddSwitch(std::int32_t item, bool on) { Add(item, false, "%s", kSwitchLabels[on ? 1 : 0]); }
};

double D(float value) {
    // A float passed through `...` becomes a double in any case; this spells the conversion out.
    return static_cast<double>(value);
}

// The numbers given to Add are the case numbers of EditDepthOfField; a changed order there has to
// be followed here, or the wrong line lights up.
void DepthOfFieldLines(Lines& out, const RenderSettings& s) {
    out.AddSwitch(0, s.m_Switch.m_DofEnable != 0);
    out.Add(1, false, "FN:%.1f", D(s.m_Dof.m_FocusNear));
    out.Add(2, false, "FX:%.1f", D(s.m_Dof.m_FocusFar));
    out.Add(3, false, "BN:%.1f", D(s.m_Dof.m_BlurNear));
    out.Add(4, false, "BX:%.1f", D(s.m_Dof.m_BlurFar));
    out.Add(5, false, "Mask:%s", kSwitchLabels[s.m_Switch.m_DofMaskEnable != 0 ? 1 : 0]);
}

void TonemapLines(Lines& out, const RenderSettings& s) {
    const ToneMapValues& t = s.m_ToneMap;
    out.AddSwitch(0, s.m_Switch.m_ToneMapEnable != 0);
    out.Add(1, false, "BaseLuma  :%02.2f", D(t.m_BaseLuma));
    out.Add(2, false, "Brightness:%02.2f", D(t.m_Brightness));
    out.Add(3, false, "Constract :%02.2f", D(t.m_Contrast));
    out.Add(4, false, "AverageLuma:%02.2f", D(t.m_AverageLuma));
}

void RateLines(Lines& out, bool on, const std::array<float, 4>& v, const char* const letters[3]) {
    out.AddSwitch(0, on);
    for (std::int32_t i = 0; i < 3; ++i) {
        // Shows 0..1 as 0..255 without rounding, so 0.5 gives 127.5 and prints as 127. Truncate
        // keeps stored values that fit no int out of the conversion.
        out.Add(i + 1, false, "%s:%d", letters[i], Truncate(v[static_cast<std::size_t>(i)] * 255.0f));
    }
}

void GlareLines(Lines& out, const RenderSettings& s, std::size_t entry) {
    const GlareEntry& g = s.m_Glare[entry];
    out.AddSwitch(0, s.m_Switch.m_GlareEnable != 0);
    // A hex escape runs on while hex digits follow. The letter l is none and can stand directly
    // behind it; a letter from A to F has to start a new literal, as in kDisplayFilterModeNames.
    out.Add(1, true, "\xE8\x87\x92l    :%.2f", D(g.m_Threshold));                      // 閾値
    out.Add(2, true, "\x8B\xAD\x82\xB3    :%.2f", D(g.m_Strength));                    // 強さ
    out.Add(3, true, "\x95\x9D    :%.2f", D(g.m_Width));                               // 幅
    out.Add(4, true, "\x98I\x8Fo    :%.2f", D(g.m_Exposure));                          // 露出
    // Read from entry 0 for both bloom sections, because that is the value EditGlare changes.
    out.Add(5, true, "\x83L\x83\x83\x83\x89Rate  :%.2f", D(s.m_Glare[0].m_CharaRate)); // キャラ
}

// The first `shown` components, one line each, named by `letters`.
void VectorLines(Lines& out, const Vector4& v, int shown, const char* const letters[4]) {
    // The line index is both the item and the component number, which is how EditColorConstant
    // picks its component. `shown` can be at most 4.
    const float c[4] = {v.x, v.y, v.z, v.w};
    for (int i = 0; i < shown; ++i) {
        out.Add(i, false, "%s:%.3f", letters[i], D(c[i]));
    }
}

// The item numbers reverse the division in EditShadow: CamDivide2 is 12 + 2 = 14, which there
// gives field 3 and index 2.
void ShadowLines(Lines& out, const RenderSettings& s, const ShaderGroupShadow& shadow) {
    const ShadowValues& v = s.m_Shadow;
    for (int i = 0; i < 4; ++i) {
        out.Add(i, false, "Bias%d:%f", i, D(v.m_Bias[static_cast<std::size_t>(i)]));
    }
    for (int i = 0; i < 4; ++i) {
        out.Add(4 + i, false, "Blur%d:%f", i, D(v.m_Blur[static_cast<std::size_t>(i)]));
    }
    for (int i = 0; i < 4; ++i) {
        out.Add(8 + i, false, "Power%d:%f", i, D(v.m_Power[static_cast<std::size_t>(i)]));
    }
    for (int i = 0; i < 4; ++i) {
        out.Add(12 + i, false, "CamDivide%d:%f", i, D(v.m_CamDivide[static_cast<std::size_t>(i)]));
    }
    out.Add(16, false, "CamNear:%f", D(v.m_CamNear));
    out.Add(17, false, "CamFar:%f", D(v.m_CamFar));
    out.Add(18, false, "CamAutoDivide:%d", static_cast<int>(v.m_CamAutoDivide));
    out.Add(19, false, "ShadeBrightness:%f", D(v.m_ShadeBrightness));
    out.Add(20, false, "DepthShadowPower:%f", D(shadow.m_ExShadowParam[1].y));
    out.Add(21, false, "EsmConstant:%f", D(shadow.m_ExShadowParam[1].z));
    // Item 22 turns the whole direction, but only its first line is highlighted; the other two
    // carry -1.
    out.Add(22, false, "DirX:%f", D(v.m_Dir.x));
    out.Add(-1, false, "DirY:%f", D(v.m_Dir.y));
    out.Add(-1, false, "DirZ:%f", D(v.m_Dir.z));
}

void VelocityBlurLines(Lines& out, const RenderSettings& s) {
    const PostEffectSwitches& on = s.m_Switch;
    out.AddSwitch(0, on.m_VelocityBlurEnable != 0);
    // 敵　オフ / 敵　オン, 背景　オフ / 背景　オン
    out.Add(1, true, "%s",
            on.m_VelocityBlurEnemyEnable != 0 ? "\x93G\x81@\x83I\x83\x93" : "\x93G\x81@\x83I\x83t");
    out.Add(2, true, "%s",
            on.m_VelocityBlurBackgroundEnable != 0 ? "\x94w\x8Ci\x81@\x83I\x83\x93"
                                                   : "\x94w\x8Ci\x81@\x83I\x83t");
    out.Add(3, false, "Sampling :%d", Truncate(s.m_VelocityBlur.m_Sampling));
    out.Add(4, false, "Scale :%.2f", D(s.m_VelocityBlur.m_Scale));
}

void LensFlareLines(Lines& out, const RenderSettings& s) {
    // The synced number is printed as stored, but wrapped for the lookup, since the global may
    // hold a value outside the element range when it is copied.
    const std::int32_t selected = g_drawSelectCtrlImage;
    const LensFlareElement& e = s.m_LensFlare[static_cast<std::size_t>(Wrap(selected, kLensFlareCount))];
    out.Add(0, false, "SelectCtrlImage :%d", selected);
    out.Add(1, false, "pos_rate :%f", D(e.m_PositionRate));
    out.Add(2, false, "scale :%f", D(e.m_Scale));
    out.Add(3, false, "alpha :%f", D(e.m_Color.w));
    out.Add(4, false, "tex_id :%d", e.m_TextureId);
    out.AddSwitch(5, s.m_Switch.m_LensFlareEnable != 0);
}

void DisplayFilterLines(Lines& out, const RenderSettings& s) {
    const DisplayFilterValues& f = s.m_DisplayFilter;
    out.AddSwitch(0, s.m_Switch.m_DisplayFilterEnable != 0);
    // Scene presets may set modes past the named ones; those show their number.
    if (f.m_Mode >= 0 && f.m_Mode < static_cast<std::int32_t>(kDisplayFilterModeNames.size())) {
        out.Add(1, true, "%s", kDisplayFilterModeNames[static_cast<std::size_t>(f.m_Mode)]);
    } else {
        // The lookup in the name table is bounds-checked above, so a mode beyond it never reads
        // past the array.
        out.Add(1, true, "%d", f.m_Mode);
    }
    for (int k = 0; k < 4; ++k) {
        out.Add(-1, false, "=================");
        // Marks the separator that was just added. The index is valid because this section adds 22
        // lines in all, fewer than the list holds, so Add did not drop it.
        out.line[out.count - 1].accent = true;
        const Vector4& colour = f.m_Color[static_cast<std::size_t>(k)];
        const float c[4] = {colour.x, colour.y, colour.z, colour.w};
        for (int i = 0; i < 4; ++i) {
            out.Add(2 + 4 * k + i, true, "\x83J\x83\x89\x81[%d %s : %.2f", k, kColorLetters[i],
                    D(c[i])); // カラー
        }
    }
}

// Reads the drawn settings and drawn shader constants, not the ones the edit functions change, so
// a change appears on screen once those copies have been renewed.
void SectionLines(Lines& out, std::int32_t section) {
    const RenderSettings& s = GetDrawRenderSettings();
    const ShaderGroups& shader = GetDrawShaderParams().Groups();
    static constexpr const char* kRgb[3] = {"R", "G", "B"};
    static constexpr const char* kHsv[3] = {"H", "S", "V"};
    switch (section) {
    case kFxaa:
        out.AddSwitch(-1, s.m_Switch.m_FxaaEnable != 0);
        break;
    case kDepthOfField:
        DepthOfFieldLines(out, s);
        break;
    case kTonemap:
        TonemapLines(out, s);
        break;
    case kColorCorrect:
        RateLines(out, s.m_Switch.m_ColorCorrectEnable != 0, s.m_ColorCorrect.m_Color, kRgb);
        break;
    case kHsvCorrect:
        RateLines(out, s.m_Switch.m_HsvCorrectEnable != 0, s.m_Hsv.m_Hsv, kHsv);
        break;
    case kBloom:
        GlareLines(out, s, 0);
        break;
    case kEffectBloom:
        GlareLines(out, s, 1);
        break;
    case kShadowColor:
        VectorLines(out, shader.m_Color.m_FieldShadowColor, 4, kColorLetters);
        break;
    case kToonShadowDir:
        VectorLines(out, s.m_Shadow.m_ToonDir, 3, kAxes);
        break;
    case kFieldColorScale:
        VectorLines(out, shader.m_Color.m_FieldColorScale, 3, kAxes);
        break;
    case kFog: {
        const Vector4& c = shader.m_Color.m_NearFogColor;
        const Vector4& fog = shader.m_Color.m_FogParameter;
        out.Add(0, false, "Fog R:%.3f", D(c.x));
        out.Add(1, false, "Fog G:%.3f", D(c.y));
        out.Add(2, false, "Fog B:%.3f", D(c.z));
        out.Add(3, false, "Fog A:%.3f", D(c.w));
        // Near is shown as a share of far: 500 of 2000 prints 0.250. The lower bound of 1 keeps a
        // far value of 0 from dividing by zero.
        out.Add(4, false, "Fog NearRate:%.3f", D(fog.x / std::max(fog.y, 1.0f)));
        out.Add(5, false, "Fog Far:%.3f", D(fog.y));
        break;
    }
    case kShadow:
        ShadowLines(out, s, shader.m_Shadow);
        break;
    case kVelocityBlur:
        VelocityBlurLines(out, s);
        break;
    case kLensFlare:
        LensFlareLines(out, s);
        break;
    case kWaterBend:
        out.Add(0, false, "NormalLevel : %.3f", D(shader.m_Outline.m_BendPower.y));
        out.Add(1, false, "Noise Level : %.3f", D(shader.m_Outline.m_BendPower.z));
        break;
    case kDisplayFilter:
        DisplayFilterLines(out, s);
        break;
    case kToonLightDir: {
        const Vector4& dir = shader.m_Outline.m_ToonLightDir;
        // The w component is the on/off value that EditToonLightDir stores as 0 or 1; the test at
        // 0.5 sorts other values to the nearer side.
        out.AddSwitch(0, dir.w > 0.5f);
        // The three lines share item 1 and light up together, because the stick turns the
        // direction as a whole.
        out.Add(1, false, "dir X : %.3f", D(dir.x));
        out.Add(1, false, "dir Y : %.3f", D(dir.y));
        out.Add(1, false, "dir Z : %.3f", D(dir.z));
        break;
    }
    default:
        break;
    }
}

struct Colour {
    float r, g, b;
};
constexpr Colour kWhite{1.0f, 1.0f, 1.0f};
constexpr Colour kAccent{1.0f, 0.3f, 0.3f};
constexpr Colour kStrong{1.0f, 0.0f, 0.0f};
// Distance between rows, and also the indent of the item lines below the section name.
constexpr float kLineHeight = 32.0f;

void Print(const CRenderDevice* device, const char* text, bool sjis, float x, float y, Colour c) {
    if (sjis) {
        PrintSettingTextSjis(device, text, x, y, c.r, c.g, c.b, 1.0f);
    } else {
        PrintSettingText(device, text, x, y, c.r, c.g, c.b, 1.0f);
    }
}

} // namespace

// Null for a section outside the table; the draw tests for it before printing.
const char* GetRenderSettingsEditorSectionName(std::int32_t section) {
    if (section < 0 || section >= kRenderSettingsEditorSectionCount) {
        return nullptr;
    }
    return kSectionNames[static_cast<std::size_t>(section)];
}

// 0 for an unknown section, which makes Navigate leave the item alone.
std::int32_t GetRenderSettingsEditorItemCount(std::int32_t section) {
    if (section < 0 || section >= kRenderSettingsEditorSectionCount) {
        return 0;
    }
    return kItemCounts[static_cast<std::size_t>(section)];
}

// Returns to the section list and hides the editor. The draw side keeps its earlier copy until the
// next sync, and neither the settings nor SelectCtrlImage are reset.
RenderSettingsEditorState& InitRenderSettingsEditorState(RenderSettingsEditorState& state) {
    state = RenderSettingsEditorState{};
    RenderSettingsEditorAvailable = 1;
    RenderSettingsEditorVisible = 0;
    return state;
}

void ToggleRenderSettingsEditor() {
    RenderSettingsEditorVisible = RenderSettingsEditorVisible == 0 ? 1 : 0;
}

void SetRenderSettingsEditorVisible(std::uint8_t value) {
    RenderSettingsEditorVisible = value;
}

std::uint8_t IsRenderSettingsEditorVisible() {
    return RenderSettingsEditorVisible;
}

// Adds the step without limits; AdjustClamped is the bounded form. Left wins when both directions
// arrive.
void AdjustFloatByPad(const Vyxlib::CPad& pad, float& value, float step, float rbFactor, float lbFactor) {
    value += PadDelta(pad, step, rbFactor, lbFactor, false);
}

// The step is always 1 before the factors. With factors of 5 and 10 a press moves by 1, 5, 10 or
// 50.
void AdjustIntByPad(const Vyxlib::CPad& pad, std::int32_t& value, std::int32_t rbFactor,
                    std::int32_t lbFactor) {
    value += PadDelta(pad, 1, rbFactor, lbFactor, false);
}

// Does nothing while hidden, so the pad input then stays available to others. Editing comes before
// navigation: input in one update changes the item that was selected when it began, and a newly
// chosen item is edited from the next update on.
void UpdateRenderSettingsEditor(RenderSettingsEditorState& state) {
    if (RenderSettingsEditorAvailable == 0 || RenderSettingsEditorVisible == 0) {
        return;
    }
    const CPad pad;
    const PadWork& work = GetPadWork();
    // Copied by value, because ClearPadWork below empties the source.
    const Stick stick{work.leftX, work.leftY};
    if (state.level == 1) {
        EditSection(state.section, state.item, pad, stick);
        Navigate(pad, state.item, GetRenderSettingsEditorItemCount(state.section));
    } else if (state.level == 0) {
        Navigate(pad, state.section, kRenderSettingsEditorSectionCount);
    }
    bool closed = false;
    // Circle opens the selected section at its first item; pressed inside a section, it jumps back
    // to that item. It takes precedence over Cross in the same update.
    if ((pad.m_pressed & kPadCircle) != 0) {
        state.level = 1;
        state.item = 0;
    } else if ((pad.m_pressed & kPadCross) != 0) {
        // Cross goes back one level. From a section that is the list; from the list the level
        // would become -1, so it is held at 0 and the editor closes. The section index is kept,
        // and reopening lands on the same entry.
        state.level -= 1;
        if (state.level < 0) {
            state.level = 0;
            closed = true;
        }
    }
    // Nothing behind the editor sees this frame's pad input.
    ClearPadWork();
    // Only Cross in the section list hides the editor, and Select pressed in the same update keeps
    // it open.
    RenderSettingsEditorVisible = ((pad.m_pressed & kPadSelect) != 0 || !closed) ? 1 : 0;
}

// Takes the editor state, the visibility and the selected flare element together, so the draw does
// not mix values from two updates.
void SyncRenderSettingsEditor(const RenderSettingsEditorState& state, RenderSettingsEditorState& drawState) {
    drawState = state;
    g_drawVisible = RenderSettingsEditorVisible;
    g_drawSelectCtrlImage = SelectCtrlImage;
}

void DrawRenderSettingsEditor(const RenderSettingsEditorState& state, float x, float y,
                              const Vyxlib::CRenderDevice* device) {
    if (g_drawVisible == 0) {
        return;
    }
    // These states are set for the text and not restored afterwards; later draws have to set their
    // own.
    SetCullMode(1);
    SetFrontFace(0);
    SetBlendEnable(true);
    SetBlendMode(0);
    SetDepthEnable(false);
    // Without a printer object only the font choice is skipped; the print calls below still run.
    if (CSettingTextPrinter* printer = GetSettingTextPrinter()) {
        printer->SelectFont0();
    }
    // The section list puts entry k at y + 32 * k, so the last one, 16, starts 512 units below the
    // top.
    if (state.level == 0) {
        for (std::int32_t k = 0; k < kRenderSettingsEditorSectionCount; ++k) {
            Print(device, kSectionNames[static_cast<std::size_t>(k)], false, x,
                  y + kLineHeight * static_cast<float>(k), k == state.section ? kAccent : kWhite);
        }
        return;
    }
    const char* name = GetRenderSettingsEditorSectionName(state.section);
    if (name == nullptr) {
        return;
    }
    Print(device, name, false, x, y, kWhite);
    Lines lines;
    SectionLines(lines, state.section);
    // These three sections print their ordinary lines in the accent colour, which would hide a
    // selection in the same colour, so their selected line takes full red.
    const bool strong =
        state.section == kBloom || state.section == kEffectBloom || state.section == kDisplayFilter;
    const Colour selectedColour = strong ? kStrong : kAccent;
    const Colour otherColour = strong ? kAccent : kWhite;
    for (std::size_t k = 0; k < lines.count; ++k) {
        const Line& line = lines.line[k];
        // An accent line keeps its colour whatever is selected. The item -1 of separators and
        // extra lines matches no selection, because the item index stays at 0 or above.
        const Colour c = line.accent ? kAccent : (line.item == state.item ? selectedColour : otherColour);
        // The section name occupies row 0, so line k is placed on row k + 1.
        Print(device, line.text, line.sjis, x + kLineHeight, y + kLineHeight * static_cast<float>(k + 1), c);
    }
}
