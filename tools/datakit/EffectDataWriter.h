#pragma once
// Writes "fx00" effect data blocks from named fields: effects with their emitter placements, emitter
// records, motion and look definitions whose curves are given as key lists (the writer pools the keys).
// Every count and index can be overridden, so tests can write blocks the reader must refuse.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace datakit {

using Bytes = std::vector<std::uint8_t>;
using FxVec3 = std::array<float, 3>;

struct FxCurveDesc {
    std::vector<std::array<float, 2>> keys; // (time, value)
    std::optional<std::int32_t> count;      // written instead of keys.size()
    std::optional<std::uint64_t> first;     // written instead of the pooled index

    static FxCurveDesc Constant(float value) { return {{{0.0f, value}}, {}, {}}; }
    static FxCurveDesc Line(float from, float to) { return {{{0.0f, from}, {1.0f, to}}, {}, {}}; }
};

struct FxPlacementDesc {
    FxVec3 position{};
    FxVec3 rotation{};
    FxVec3 scale{1.0f, 1.0f, 1.0f};
    FxVec3 color{1.0f, 1.0f, 1.0f};
    std::int16_t emitter = 0;
    std::int16_t startFrame = 0;
    std::uint8_t flags = 0;
    std::uint8_t drawKind = 0;
    std::uint8_t drawFlags = 1;
};

struct FxEffectDesc {
    std::uint32_t id = 0; // the name's StrCrc (EffectIdOf)
    FxVec3 position{};
    FxVec3 rotation{};
    FxVec3 scale{1.0f, 1.0f, 1.0f};
    std::uint16_t word2e = 0;
    std::vector<FxPlacementDesc> placements;
    std::optional<std::int16_t> placementCount;
    std::optional<std::uint64_t> firstPlacement;
};

struct FxEmitterDesc {
    std::int16_t particleCount = 16;
    std::uint16_t interval = 0;
    std::uint16_t perEmission = 1;
    std::int16_t endFrame = -1;
    std::int16_t fadeLength = -1;
    std::uint8_t shape = 0; // 0 box, 1 sphere, 2 ring
    FxVec3 positionMin{};
    FxVec3 positionMax{};
    FxVec3 velocityMin{};
    FxVec3 velocityMax{};
    std::uint64_t motion = 0;
    std::uint64_t look = 0;
};

struct FxMotionDesc {
    FxVec3 orbitOffsetMin{}, orbitOffsetMax{}, orbitAmplitudeMin{}, orbitAmplitudeMax{};
    std::array<FxCurveDesc, 3> orbit{};
    FxVec3 rotationMin{}, rotationMax{}, angularMin{}, angularMax{};
    std::array<FxCurveDesc, 3> rotationCurve{FxCurveDesc::Constant(1.0f), FxCurveDesc::Constant(1.0f),
                                             FxCurveDesc::Constant(1.0f)};
    float uniformScaleMin = 1.0f, uniformScaleMax = 1.0f;
    FxVec3 axisScaleMin{1.0f, 1.0f, 1.0f}, axisScaleMax{1.0f, 1.0f, 1.0f};
    std::array<FxCurveDesc, 3> scaleCurve{FxCurveDesc::Constant(1.0f), FxCurveDesc::Constant(1.0f),
                                          FxCurveDesc::Constant(1.0f)};
    float turbulenceMax = 0.0f;
    FxCurveDesc turbulenceCurve{};
    float lifeMin = 1.0f, lifeMax = 1.0f; // seconds
    std::int32_t spawnPercent = 100;
    std::uint8_t lifeMode = 0, motionMode = 0, rotationMode = 0;
    float gravity = 0.0f, wind = 0.0f;
    float dragMin = 1.0f, dragMax = 1.0f;
    FxCurveDesc dragCurve = FxCurveDesc::Constant(1.0f);
    float accelMin = 0.0f, accelMax = 0.0f;
    FxCurveDesc accelCurve{};
    float childStart = 0.0f, childEnd = 0.0f, childVelocity = 0.0f;
    std::int64_t child = -1;
};

struct FxLookDesc {
    std::int32_t next = -1;
    std::int16_t texture = 0, corner = 0, objectCount = 0, texture2 = -1, maskTexture = -1;
    std::uint8_t shading = 0, kind = 1, blend = 0, blendVariant = 0, randomColor = 0, sort = 0;
    std::uint8_t orientation = 0, soft = 0, depthFlags = 0, frameMode = 0, uvOrientation = 0, addressModes = 0;
    FxVec3 size{1.0f, 1.0f, 1.0f};
    float depthOffset = 0.0f;
    float cellU = 1.0f, cellV = 1.0f, scrollU = 0.0f, scrollV = 0.0f, window2U = 1.0f, window2V = 1.0f;
    FxVec3 colorMin{1.0f, 1.0f, 1.0f}, colorMax{1.0f, 1.0f, 1.0f};
    FxCurveDesc red = FxCurveDesc::Constant(1.0f), green = FxCurveDesc::Constant(1.0f),
                blue = FxCurveDesc::Constant(1.0f), alpha = FxCurveDesc::Constant(1.0f),
                alphaFactor = FxCurveDesc::Constant(1.0f);
    FxCurveDesc uScroll{}, vScroll{}, u2Scroll{}, v2Scroll{}, outerRadius{}, outerHeight{};
};

// Header fields a test may overwrite after the tables are laid out.
struct FxHeaderOverrides {
    std::optional<std::array<char, 4>> magic;
    std::optional<std::int32_t> effectCount, emitterCount, motionCount, lookCount, keyCount;
    std::optional<std::uint32_t> placementCount;
    std::optional<std::uint64_t> effectOffset, placementOffset, emitterOffset, motionOffset, lookOffset, keyOffset;
};

class EffectDataWriter {
public:
    // Each returns the new record's index.
    std::int32_t AddEffect(FxEffectDesc effect);
    std::int32_t AddEmitter(FxEmitterDesc emitter);
    std::int32_t AddMotion(FxMotionDesc motion);
    std::int32_t AddLook(FxLookDesc look);
    // Keys written to the pool beyond the curves' own (a test's stray keys).
    void AddRawKey(float time, float value) { m_rawKeys.push_back({time, value}); }
    void SetWord08(std::uint16_t value) { m_word08 = value; }
    FxHeaderOverrides& Overrides() { return m_overrides; }

    // Header, then effects, placements, emitters, motions, looks and keys, each on a 16-byte boundary.
    Bytes Build() const;

private:
    std::vector<FxEffectDesc> m_effects;
    std::vector<FxEmitterDesc> m_emitters;
    std::vector<FxMotionDesc> m_motions;
    std::vector<FxLookDesc> m_looks;
    std::vector<std::array<float, 2>> m_rawKeys;
    std::uint16_t m_word08 = 0;
    FxHeaderOverrides m_overrides;
};

// The effect id of a name ("com_hit_slash_small").
std::uint32_t EffectIdOf(std::string_view name);
// A model-id list of an effect file's package (i32 count, then the ids).
Bytes BuildModelIdList(const std::vector<std::uint32_t>& ids);

} // namespace datakit
