#pragma once
// Object and material animation of a model: tracks of per-frame values or keys that move, turn, scale
// and hide objects and drive up to 32 float parameters of each material. The animation objects live in
// the model and are bound at its set-up; each model instance plays them with its own players on the
// render worker.

#include "Source_Dx11/System/Matrix44.h"

#include <bit>
#include <cstddef>
#include <cstdint>

namespace Vyxlib {

// A track: count 0 holds a constant, else the index of its first value or key.
struct Gex2Track {
    std::uint16_t m_Count;
    std::uint16_t m_Reserved;
    std::uint32_t m_Value; // f32 constant (count 0) or u16 first index in the low half

    float Constant() const { return std::bit_cast<float>(m_Value); }
    std::uint32_t First() const { return m_Value & 0xFFFFu; }
};
static_assert(sizeof(Gex2Track) == 8);

struct Gex2Key {
    std::uint16_t m_Frame;
    std::uint16_t m_Reserved;
    float m_Value;
};
static_assert(sizeof(Gex2Key) == 8);

// Translation x, y, z; rotation x, y, z (radians); scale x, y, z.
struct Gex2StaticTransform {
    float m_Values[9];
};
static_assert(sizeof(Gex2StaticTransform) == 36);

// The nine transform tracks in the static order, then visibility.
struct Gex2AnimTransform {
    Gex2Track m_Tracks[10];
};
static_assert(sizeof(Gex2AnimTransform) == 80);

// Object bytes 0-23 hold its model-space box and +28 its name hash: the cast culls objects by the box
// and finds them by the hash.
struct Gex2Object {
    float m_BoxMin[3];
    float m_BoxMax[3];
    std::uint16_t m_BindingCount;
    std::uint8_t m_Flags; // bit 0: back faces culled
    std::uint8_t m_TransformKind;
    std::uint32_t m_NameHash;
    std::uint64_t m_FirstBinding;
    std::uint8_t m_Reserved40[8];
    std::uint32_t m_TransformIndex;
    std::uint8_t m_Reserved52[4];
};
static_assert(sizeof(Gex2Object) == 56);
static_assert(offsetof(Gex2Object, m_BindingCount) == 24);
static_assert(offsetof(Gex2Object, m_TransformKind) == 27);
static_assert(offsetof(Gex2Object, m_NameHash) == 28);
static_assert(offsetof(Gex2Object, m_FirstBinding) == 32);
static_assert(offsetof(Gex2Object, m_TransformIndex) == 48);

struct Gex2Material {
    std::uint32_t m_Reserved0;
    std::uint32_t m_ShaderTag; // first character in the low byte
    std::uint16_t m_FirstTexture;
    std::uint16_t m_TextureCount;
    std::uint16_t m_FirstParam;
    std::uint16_t m_ParamCount;
    std::uint8_t m_Reserved16[4];
};
static_assert(sizeof(Gex2Material) == 20);
static_assert(offsetof(Gex2Material, m_FirstTexture) == 8);
static_assert(offsetof(Gex2Material, m_FirstParam) == 12);

float SampleFrameTrack(const Gex2Track& track, const float* values, std::uint16_t frame);
float SampleKeyTrack(const Gex2Track& track, const Gex2Key* keys, std::uint16_t frame);
float SampleFrameTrackLerp(const Gex2Track& track, const float* values, float frame);
float SampleKeyTrackLerp(const Gex2Track& track, const Gex2Key* keys, float frame);
// Two samples on either side of the pi seam blend the short way round.
float SampleFrameTrackAngle(const Gex2Track& track, const float* values, float frame);
float SampleKeyTrackAngle(const Gex2Track& track, const Gex2Key* keys, float frame);
float SampleKeysClamped(const Gex2Key* keys, std::uint16_t frame, std::uint32_t count);

class CGex2ObjAnime {
public:
    CGex2ObjAnime() = default;
    virtual ~CGex2ObjAnime() = default;
    CGex2ObjAnime(const CGex2ObjAnime&) = delete;
    CGex2ObjAnime& operator=(const CGex2ObjAnime&) = delete;

    // Plain binding done by the model's set-up; `values` or `keys` is null.
    void Bind(const Gex2StaticTransform* statics, std::uint32_t staticCount,
              const Gex2AnimTransform* animated, std::uint32_t animatedCount, const Gex2Track* tracks,
              const float* values, const Gex2Key* keys, std::uint16_t frameCount);
    void Reset();

    bool IsObjectVisible(const Gex2Object& object, std::uint16_t frame) const;
    // S x R x T of the object at the frame; false with the identity for objects without a transform.
    bool CalcObjectMatrix(Matrix44* out, const Gex2Object& object, std::uint16_t frame) const;
    bool CalcObjectMatrixLerp(Matrix44* out, const Gex2Object& object, float frame) const;

    bool HasData() const { return m_Statics != nullptr || m_Animated != nullptr; }
    std::uint16_t GetFrameCount() const { return m_FrameCount; }

private:
    float Sample(const Gex2Track& track, std::uint16_t frame) const;
    const Gex2AnimTransform* AnimatedOf(const Gex2Object& object) const;

    const Gex2StaticTransform* m_Statics = nullptr;
    std::uint32_t m_StaticCount = 0;
    const Gex2AnimTransform* m_Animated = nullptr;
    std::uint32_t m_AnimatedCount = 0;
    const Gex2Track* m_Tracks = nullptr;
    const float* m_Values = nullptr;
    const Gex2Key* m_Keys = nullptr;
    std::uint16_t m_FrameCount = 0;
};

class CGex2MatAnime {
public:
    CGex2MatAnime() = default;
    virtual ~CGex2MatAnime();
    CGex2MatAnime(const CGex2MatAnime&) = delete;
    CGex2MatAnime& operator=(const CGex2MatAnime&) = delete;

    // Plain binding done by the model's set-up (frame count 0xFFFF).
    void Bind(const Gex2Material* materials, std::uint32_t materialCount, const Gex2Track* tracks,
              const float* values, const Gex2Key* keys, std::uint16_t frameCount);
    // Releases the owned buffer and forgets the data.
    void Reset();

    // Bytes a stand-alone animation needs for its copy: materials, tracks and keys, each block rounded
    // to 16; 0 for data that does not hold together.
    static std::uint64_t CalcBufferSize(const void* data, std::uint64_t size);
    // A stand-alone material animation, copied into `buffer` (CalcBufferSize bytes, 16-aligned) or into
    // a block of its own. False, with a log line, for data whose offsets, counts or track ranges do not
    // fit `size` bytes.
    [[nodiscard]] bool Construct(const void* data, std::uint64_t size, void* buffer = nullptr);

    std::uint32_t GetParamCount(std::uint32_t material) const;
    bool SampleParam(float* out, std::uint32_t material, std::uint32_t param, std::uint16_t frame) const;
    bool SampleParamLerp(float* out, std::uint32_t material, std::uint32_t param, float frame) const;

    bool HasData() const { return m_Materials != nullptr; }
    const Gex2Material* GetMaterial(std::uint32_t material) const;
    std::uint32_t GetMaterialCount() const { return m_MaterialCount; }
    std::uint16_t GetFrameCount() const { return m_FrameCount; }

private:
    const Gex2Track* ParamTrack(std::uint32_t material, std::uint32_t param) const;

    void* m_Owned = nullptr;
    const Gex2Material* m_Materials = nullptr;
    std::uint32_t m_MaterialCount = 0;
    const Gex2Track* m_Tracks = nullptr;
    const float* m_Values = nullptr;
    const Gex2Key* m_Keys = nullptr;
    std::uint16_t m_FrameCount = 0;
};

inline constexpr std::uint32_t kGex2PlayLerp = 0x2;
inline constexpr std::uint32_t kGex2PlayOwnMaterials = 0x1;
inline constexpr std::uint32_t kGex2MaxMaterialParams = 32;

class CGex2ObjAnimePlayer {
public:
    CGex2ObjAnimePlayer() = default;
    virtual ~CGex2ObjAnimePlayer() = default;

    void Bind(const CGex2ObjAnime* anime) { m_Anime = anime; }
    bool IsVisible(const Gex2Object& object) const;
    // Render worker: the object's matrix x base becomes the world constant, written (and marked) only
    // when it changed. False without data or for an object without a transform.
    bool GetMatrix(const Gex2Object& object, const Matrix44& base) const;
    void Advance();

    const CGex2ObjAnime* m_Anime = nullptr;
    float m_Frame = 0.0f;
    float m_Speed = 1.0f;
    std::uint32_t m_Flags = 0;
};

class CGex2MatAnimePlayer {
public:
    CGex2MatAnimePlayer() = default;
    virtual ~CGex2MatAnimePlayer() = default;

    void Bind(const CGex2MatAnime* anime) { m_Anime = anime; }
    // Render worker: writes material i's animated parameters into the material constants; the first
    // call after another material zeroes them so no value of that one remains.
    void Apply(std::uint32_t material) const;
    // The model's material hook: Apply, then the animation's own record when asked to draw with it.
    static const Gex2Material* MaterialHook(std::uint32_t material, void* player);

    const CGex2MatAnime* m_Anime = nullptr;
    float m_Frame = 0.0f;
    float m_Speed = 1.0f;
    std::uint32_t m_Flags = 0;
};

} // namespace Vyxlib
