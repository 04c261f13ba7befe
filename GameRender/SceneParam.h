#pragma once
// A scene's look as one record (tone map, corrections, glare, shadow and fog colours, display filter,
// depth of field, lens flare, light angles, rim light, screen overlay, colour grading), the game's
// fixed table of those records, the presets that map a stage to a record (and world boxes to others),
// the story and action lookups, the back-camera presets and the field-by-field blend of two records.

#include <array>
#include <cstdint>

inline constexpr std::int32_t kSceneParamCount = 157;
inline constexpr std::int32_t kScenePresetCount = 88;
inline constexpr std::int32_t kStorySceneParamCount = 79;
inline constexpr std::int32_t kActionSceneParamCount = 8;
inline constexpr std::int32_t kBackCameraPresetCount = 8;
inline constexpr std::int32_t kSceneLensFlareCount = 9;
inline constexpr std::int32_t kDisplayFilterColorCount = 4;

struct SceneLensFlare {
    float m_PositionRate;
    float m_Scale;
    float m_Alpha;
    std::int32_t m_TextureId;
};

struct SceneParam {
    float m_BaseLuma;
    float m_Brightness;
    float m_Contrast;
    std::int32_t m_CorrectColor[3]; // 0..255
    std::int32_t m_Hsv[3];          // 0..255
    float m_GlareThreshold;
    float m_GlareStrength;
    float m_GlareWidth;
    float m_GlareExposure;
    float m_GlareCharaRate;
    float m_ShadowColor[4];
    float m_ShadowDir[3];
    float m_FieldColorScale[3];
    float m_FogColor[4];
    float m_FogNearRate;
    float m_FogFar;
    float m_DisplayFilterColor[kDisplayFilterColorCount][4]; // A is the colour's strength
    float m_Dof[4];                                          // focus near, focus far, blur near, blur far
    SceneLensFlare m_LensFlare[kSceneLensFlareCount];
    std::int32_t m_LightYaw;   // whole degrees
    std::int32_t m_LightPitch; // whole degrees
    float m_RimLight[4];
    float m_OverlayVector[4];
    std::int32_t m_GradingTable; // -1: grading off
    std::int32_t m_DisplayFilterMode;
    std::int32_t m_OverlayNumber; // 0: none
    std::uint8_t m_FxaaEnable;
    std::uint8_t m_ToneMapEnable;
    std::uint8_t m_ColorCorrectEnable;
    std::uint8_t m_HsvCorrectEnable;
    std::uint8_t m_GlareEnable;
    std::uint8_t m_DisplayFilterEnable;
    std::uint8_t m_DofEnable;
    std::uint8_t m_Reserved;
};

struct PresetAreaBox {
    float m_Center[3];
    float m_Unused[3];
    float m_Size[3]; // full size along x, y, z
};

// Fade widths by face.
enum PresetAreaFace : std::int32_t {
    kAreaFaceMinusX,
    kAreaFacePlusX,
    kAreaFaceMinusZ,
    kAreaFacePlusZ,
    kAreaFaceTop,
    kAreaFaceBottom,
    kAreaFaceCount
};

struct PresetArea {
    std::int32_t m_BoxIndex;
    std::int32_t m_ParamSetId; // negative: never matches
    float m_Fade[kAreaFaceCount];
};

// The first and third lists of a preset are empty in every preset; their element kind is not used.
struct ScenePreset {
    std::uint32_t m_ParamSetId;
    std::uint32_t m_Reserved;
    const void* m_FirstList;
    std::int32_t m_FirstCount;
    const PresetAreaBox* m_AreaBoxes;
    std::int32_t m_AreaBoxCount;
    const void* m_ThirdList;
    std::int32_t m_ThirdCount;
    const PresetArea* m_Areas;
    std::int32_t m_AreaCount;
};

extern const std::array<ScenePreset, kScenePresetCount> GamePostEffectPresets;

// A scene's preset number; -1 means none.
struct ScenePresetRef {
    std::int32_t m_Preset = -1;

    void Reset() { m_Preset = -1; }
    // Out of range stores 0.
    void Set(std::int32_t n);

    const PresetAreaBox* GetAreaBoxes() const;
    std::int32_t GetAreaBoxCount() const;
    const PresetArea* GetAreas() const;
    std::int32_t GetAreaCount() const;
    const void* GetFirstList() const;
    std::int32_t GetFirstCount() const;
    const void* GetThirdList() const;
    std::int32_t GetThirdCount() const;
};

// Eleven values and a flag; as stored, words 2, 3 and 5 are degrees and 6, 7, 8 and 10 percent.
struct BackCameraPreset {
    float m_Value[11];
    std::int32_t m_Flag;
};

// An id outside 0..156 copies set 0.
void CopySceneParam(SceneParam* out, std::int32_t id);
std::int32_t GetSceneParamCount();
// 0 for a preset outside 0..87.
std::int32_t GetPresetParamSetId(std::int32_t preset);
// -1 outside the table.
std::int32_t GetStorySceneParamId(std::int32_t n);
std::int32_t GetActionSceneParamId(std::int32_t n);
// Copies preset n (outside 0..7: preset 0) with degrees as radians and percent as fractions; returns
// its flag.
std::int32_t GetBackCameraPreset(std::int32_t n, BackCameraPreset* out);
std::int32_t GetBackCameraPresetCount();

// t is the weight of `to`; out may be either input.
void BlendSceneParam(SceneParam* out, const SceneParam& to, const SceneParam& from, float t);
