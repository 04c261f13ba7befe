/*
 * Samples animation tracks and turns the results into object matrices, visibility flags and
 * material constants. A track is a constant, a run of per-frame values or a run of keys; the free
 * samplers read one track at one frame, and the lerp and angle variants blend two neighbouring
 * whole frames. The object and material animations hold borrowed tables and pick the track for an
 * object or parameter, while the players hold frame, speed and flags and pass the sample on to the
 * shader constants. Stand-alone material data passes FindBlocks before Construct copies it, and
 * tables must be bound before anything can be sampled.
 */
#include "Source_Dx11/Graphic/Gex2/Gex2Mtl.h"

#include "Source_Dx11/Graphic/ShaderParams.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace Vyxlib {
namespace {

// BlendAngles takes two samples as lying across the pi seam when one is above this and the other
// below its negative. Samples such as 1.0 and -1.0 therefore blend straight through zero.
constexpr float kHalfPiAbove = 1.5707964f;
constexpr float kTwoPiTurn = 6.2831855f;
constexpr float kPiBound = 3.1415927f;

// Rounds up to a multiple of 16: 0 stays 0, 60 becomes 64 and 64 stays 64.
std::uint64_t Round16(std::uint64_t value) {
    return (value + 15) / 16 * 16;
}

// At t = 0 the result is a, so a frame without a fraction gives the plain sample.
float Lerp(float a, float b, float t) {
    return b * t + a * (1.0f - t);
}

// Back into (-pi, pi] after a blend across the seam.
float Rewrap(float r) {
    if (r > kPiBound) {
        return r - kTwoPiTurn;
    }
    if (r <= -kPiBound) {
        return r + kTwoPiTurn;
    }
    return r;
}

// Lifts the negative angle by a full turn so that the blend crosses pi instead of running back
// through zero. With a = 3.0, b = -3.0 and t = 0.75, b becomes 3.283, the blend 3.212, and Rewrap
// returns -3.071.
float BlendAngles(float a, float b, float t) {
    if (a > kHalfPiAbove && b < -kHalfPiAbove) {
        return Rewrap((b + kTwoPiTurn) * t + a * (1.0f - t));
    }
    if (b > kHalfPiAbove && a < -kHalfPiAbove) {
        return Rewrap((a + kTwoPiTurn) * (1.0f - t) + b * t);
    }
    return a * (1.0f - t) + b * t;
}

// Blends the samples at floor(x) and the next frame by the fraction of x. The sampler wraps each
// of the two frames itself, so a looping track blends its end into its start: four values at x =
// 3.5 mix value 3 with value 0.
template <typename Data, typename Sampler>
float SampleLerp(const Gex2Track& track, const Data* data, float x, Sampler sample) {
    const float whole = std::floor(x);
    // The step through int32 keeps a small negative frame well defined, since converting a
    // negative float straight to an unsigned type is undefined; -1 becomes 65535.
    const auto f = static_cast<std::uint16_t>(static_cast<std::int32_t>(whole));
    return Lerp(sample(track, data, f), sample(track, data, static_cast<std::uint16_t>(f + 1)), x - whole);
}

// Same frame split as SampleLerp, but the blend treats the samples as radians, so it suits
// rotation tracks only.
template <typename Data, typename Sampler>
float SampleAngle(const Gex2Track& track, const Data* data, float x, Sampler sample) {
    const float whole = std::floor(x);
    const auto f = static_cast<std::uint16_t>(static_cast<std::int32_t>(whole));
    return BlendAngles(sample(track, data, f), sample(track, data, static_cast<std::uint16_t>(f + 1)),
                       x - whole);
}

// Copies the bytes out instead of casting the pointer, so the source data needs no particular
// alignment.
template <typename T> T ReadAt(const std::uint8_t* bytes, std::uint64_t offset) {
    T value;
    std::memcpy(&value, bytes + offset, sizeof(T));
    return value;
}

// Always returns false, so a failed check can log and leave in one return statement.
bool Refuse(const char* what, std::uint64_t value) {
    platform::os::DebugPrint("CGex2MatAnime::Construct: %s (%llu)\n", what,
                             static_cast<unsigned long long>(value));
    return false;
}

// The three blocks of stand-alone material-animation data, checked against its size.
struct MatAnimeBlocks {
    // The pointers lead into the caller's data, not to copies. A block whose count is zero keeps a
    // null pointer.
    const std::uint8_t* materials = nullptr;
    const std::uint8_t* tracks = nullptr;
    const std::uint8_t* keys = nullptr;
    std::uint32_t materialCount = 0;
    std::uint32_t trackCount = 0;
    std::uint32_t keyCount = 0;
};

// Checks run from the outside in: header size, block ranges, overlap, then the indices inside the
// records. The record loops read through the block pointers, so they may run only after the ranges
// have passed. `out` is written only on success.
bool FindBlocks(const void* data, std::uint64_t size, MatAnimeBlocks* out) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (bytes == nullptr || size < 88) {
        return Refuse("the data is shorter than its header", size);
    }
    MatAnimeBlocks blocks;
    blocks.materialCount = ReadAt<std::uint32_t>(bytes, 64);
    blocks.trackCount = ReadAt<std::uint32_t>(bytes, 80);
    blocks.keyCount = ReadAt<std::uint32_t>(bytes, 84);
    // The lengths are computed in 64 bits, so a large 32-bit count cannot wrap to a small length
    // and slip past the range check.
    const struct {
        std::uint64_t offset;
        std::uint64_t length;
        const std::uint8_t** at;
    } parts[] = {{ReadAt<std::uint64_t>(bytes, 8), 20ull * blocks.materialCount, &blocks.materials},
                 {ReadAt<std::uint64_t>(bytes, 40), 8ull * blocks.trackCount, &blocks.tracks},
                 {ReadAt<std::uint64_t>(bytes, 48), 8ull * blocks.keyCount, &blocks.keys}};
    for (const auto& part : parts) {
        // An empty block is skipped before its offset is looked at, so that offset may hold
        // anything.
        if (part.length == 0) {
            continue;
        }
        // The order matters: size - offset is computed only once offset <= size is known,
        // otherwise the unsigned difference would wrap to a huge number. The lower bound keeps
        // blocks out of the 88-byte header.
        if (part.offset < 88 || part.offset > size || part.length > size - part.offset) {
            return Refuse("a block lies outside the data", part.offset);
        }
        *part.at = bytes + part.offset;
    }
    for (std::size_t i = 0; i < std::size(parts); ++i) {
        for (std::size_t j = i + 1; j < std::size(parts); ++j) {
            const auto& a = parts[i];
            const auto& b = parts[j];
            // Ranges are half-open, so blocks may touch: 88 to 148 and 148 to 188 pass, while a
            // second block starting at 140 is refused.
            if (a.length > 0 && b.length > 0 && a.offset < b.offset + b.length &&
                b.offset < a.offset + a.length) {
                return Refuse("two blocks overlap", b.offset);
            }
        }
    }
    for (std::uint32_t i = 0; i < blocks.materialCount; ++i) {
        const auto first = ReadAt<std::uint16_t>(blocks.materials, 20ull * i + 12);
        const auto count = ReadAt<std::uint16_t>(blocks.materials, 20ull * i + 14);
        // ParamTrack relies on this: once the whole range fits the track block, comparing a
        // parameter with the material's own count is enough.
        if (first + std::uint32_t{count} > blocks.trackCount) {
            return Refuse("a material's tracks pass the track block", i);
        }
    }
    for (std::uint32_t i = 0; i < blocks.trackCount; ++i) {
        const auto track = ReadAt<Gex2Track>(blocks.tracks, 8ull * i);
        // A track with count 0 stores a float constant in the same field, so its bits must not be
        // checked as a key index.
        if (track.m_Count != 0 && track.First() + std::uint64_t{track.m_Count} > blocks.keyCount) {
            return Refuse("a track's keys pass the key block", i);
        }
    }
    *out = blocks;
    return true;
}

// Keys or per-frame values, whichever the animation holds (`keysFirst` when it could hold both);
// constants need neither.
template <typename Frame>
float SampleEither(bool keysFirst, const Gex2Track& track, const Gex2Key* keys, const float* values,
                   Frame frame, float (*byKeys)(const Gex2Track&, const Gex2Key*, Frame),
                   float (*byFrames)(const Gex2Track&, const float*, Frame)) {
    if (keys != nullptr && (keysFirst || values == nullptr)) {
        return byKeys(track, keys, frame);
    }
    // A constant track is read through the frame sampler even with null values, because that
    // sampler returns the constant before touching the array. A track that needs data when neither
    // array is bound gives 0.
    if (values != nullptr || track.m_Count == 0) {
        return byFrames(track, values, frame);
    }
    return 0.0f;
}

} // namespace

float SampleFrameTrack(const Gex2Track& track, const float* values, std::uint16_t frame) {
    if (track.m_Count == 0) {
        return track.Constant();
    }
    if (track.m_Count == 1) {
        return values[track.First()];
    }
    // The frame wraps at the track's own length, so short tracks repeat within a longer animation:
    // with first index 10 and count 4, frame 6 reads values[12].
    return values[track.First() + frame % track.m_Count];
}

float SampleKeyTrack(const Gex2Track& track, const Gex2Key* keys, std::uint16_t frame) {
    if (track.m_Count == 0) {
        return track.Constant();
    }
    const Gex2Key* first = keys + track.First();
    if (track.m_Count == 1) {
        return first->m_Value;
    }
    // The last key's frame is the loop length. With keys 0: 0.0, 10: 5.0 and 30: 1.0, frame 35
    // wraps to 5 and gives 2.5, and frame 30 already reads as frame 0.
    const std::uint16_t last = first[track.m_Count - 1].m_Frame;
    // Avoids a modulo by zero when the last key stands at frame 0.
    if (last == 0) {
        return first->m_Value;
    }
    const std::uint32_t g = frame % last;
    for (std::uint32_t k = 0; k < track.m_Count; ++k) {
        // The first key beyond g ends the search, so the key before it is at or below g. The frame
        // difference used as divisor is therefore above zero, even where two keys share a frame.
        // Ahead of the first key its value is held.
        if (g < first[k].m_Frame) {
            if (k == 0) {
                return first[0].m_Value;
            }
            const Gex2Key& a = first[k - 1];
            const Gex2Key& b = first[k];
            return a.m_Value + static_cast<float>(g - a.m_Frame) / static_cast<float>(b.m_Frame - a.m_Frame) *
                                   (b.m_Value - a.m_Value);
        }
    }
    // Not reached: g is below the last key's frame, so the loop returns at that key at the latest.
    return 0.0f;
}

float SampleFrameTrackLerp(const Gex2Track& track, const float* values, float frame) {
    return SampleLerp(track, values, frame, SampleFrameTrack);
}

float SampleKeyTrackLerp(const Gex2Track& track, const Gex2Key* keys, float frame) {
    return SampleLerp(track, keys, frame, SampleKeyTrack);
}

float SampleFrameTrackAngle(const Gex2Track& track, const float* values, float frame) {
    return SampleAngle(track, values, frame, SampleFrameTrack);
}

float SampleKeyTrackAngle(const Gex2Track& track, const Gex2Key* keys, float frame) {
    return SampleAngle(track, keys, frame, SampleKeyTrack);
}

// Takes a bare key array and does not wrap the frame. Keys 10: 2.0 and 20: 4.0 give 2.0 at frame 5
// and 3.0 at frame 15.
float SampleKeysClamped(const Gex2Key* keys, std::uint16_t frame, std::uint32_t count) {
    for (std::uint32_t k = 0; k < count; ++k) {
        if (keys[k].m_Frame > frame) {
            if (k == 0) {
                return keys[0].m_Value;
            }
            const Gex2Key& a = keys[k - 1];
            const Gex2Key& b = keys[k];
            return a.m_Value + static_cast<float>(frame - a.m_Frame) /
                                   static_cast<float>(b.m_Frame - a.m_Frame) * (b.m_Value - a.m_Value);
        }
    }
    return 0.0f;
}

void CGex2ObjAnime::Bind(const Gex2StaticTransform* statics, std::uint32_t staticCount,
                         const Gex2AnimTransform* animated, std::uint32_t animatedCount,
                         const Gex2Track* tracks, const float* values, const Gex2Key* keys,
                         std::uint16_t frameCount) {
    // Only the pointers are kept, so the arrays must outlive this binding.
    m_Statics = statics;
    m_StaticCount = staticCount;
    m_Animated = animated;
    m_AnimatedCount = animatedCount;
    m_Tracks = tracks;
    m_Values = values;
    m_Keys = keys;
    m_FrameCount = frameCount;
}

void CGex2ObjAnime::Reset() {
    Bind(nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr, 0);
}

float CGex2ObjAnime::Sample(const Gex2Track& track, std::uint16_t frame) const {
    // Per-frame values win here if both arrays are bound; the material animation prefers keys.
    return SampleEither(false, track, m_Keys, m_Values, frame, SampleKeyTrack, SampleFrameTrack);
}

const Gex2AnimTransform* CGex2ObjAnime::AnimatedOf(const Gex2Object& object) const {
    // Transform kind 2 selects the animated table and kind 1 the static one. An index past the
    // table counts as no animated transform.
    if (object.m_TransformKind != 2 || m_Animated == nullptr || object.m_TransformIndex >= m_AnimatedCount) {
        return nullptr;
    }
    return &m_Animated[object.m_TransformIndex];
}

bool CGex2ObjAnime::IsObjectVisible(const Gex2Object& object, std::uint16_t frame) const {
    const Gex2AnimTransform* animated = AnimatedOf(object);
    // Objects without an animated transform have no visibility track and are always shown.
    if (animated == nullptr) {
        return true;
    }
    return Sample(animated->m_Tracks[9], frame) != 0.0f;
}

namespace {

// S x R x T from translation, rotation and scale triples.
void ComposeObjectMatrix(Matrix44* out, const float (&v)[9]) {
    Matrix44 rotation;
    EulerToMatrix(&rotation, {v[3], v[4], v[5], 0.0f});
    Matrix44 scaled;
    MatrixScale(&scaled, kIdentityMatrix, {v[6], v[7], v[8], 1.0f});
    MatrixMultiply(out, scaled, rotation);
    // The translation goes straight into the fourth row, after the product has filled the matrix;
    // this equals a final multiplication by a translation matrix.
    out->m[3][0] = v[0];
    out->m[3][1] = v[1];
    out->m[3][2] = v[2];
}

} // namespace

bool CGex2ObjAnime::CalcObjectMatrix(Matrix44* out, const Gex2Object& object, std::uint16_t frame) const {
    *out = kIdentityMatrix;
    float v[9];
    if (object.m_TransformKind == 1 && m_Statics != nullptr && object.m_TransformIndex < m_StaticCount) {
        std::memcpy(v, m_Statics[object.m_TransformIndex].m_Values, sizeof(v));
    } else if (const Gex2AnimTransform* animated = AnimatedOf(object)) {
        for (int k = 0; k < 9; ++k) {
            v[k] = Sample(animated->m_Tracks[k], frame);
        }
    } else {
        return false;
    }
    ComposeObjectMatrix(out, v);
    return true;
}

bool CGex2ObjAnime::CalcObjectMatrixLerp(Matrix44* out, const Gex2Object& object, float frame) const {
    // Only animated transforms change between frames, so the other kinds take the whole-frame
    // path.
    if (object.m_TransformKind != 2) {
        return CalcObjectMatrix(out, object, static_cast<std::uint16_t>(static_cast<std::int32_t>(frame)));
    }
    *out = kIdentityMatrix;
    const Gex2AnimTransform* animated = AnimatedOf(object);
    if (animated == nullptr) {
        return false;
    }
    float v[9];
    for (int k = 0; k < 9; ++k) {
        const Gex2Track& track = animated->m_Tracks[k];
        // Tracks 3 to 5 are rotations and need the blend across the pi seam; translation and scale
        // blend linearly.
        v[k] = k >= 3 && k < 6 ? SampleEither(false, track, m_Keys, m_Values, frame, SampleKeyTrackAngle,
                                              SampleFrameTrackAngle)
                               : SampleEither(false, track, m_Keys, m_Values, frame, SampleKeyTrackLerp,
                                              SampleFrameTrackLerp);
    }
    ComposeObjectMatrix(out, v);
    return true;
}

CGex2MatAnime::~CGex2MatAnime() {
    Reset();
}

void CGex2MatAnime::Bind(const Gex2Material* materials, std::uint32_t materialCount, const Gex2Track* tracks,
                         const float* values, const Gex2Key* keys, std::uint16_t frameCount) {
    m_Materials = materials;
    // A null table forces the count to 0, so the range test in GetMaterial also keeps null from
    // being indexed.
    m_MaterialCount = materials == nullptr ? 0 : materialCount;
    m_Tracks = tracks;
    m_Values = values;
    m_Keys = keys;
    m_FrameCount = frameCount;
}

void CGex2MatAnime::Reset() {
    MemoryRelease(m_Owned);
    // Cleared so that a later Reset or the destructor does not release the same block twice.
    m_Owned = nullptr;
    Bind(nullptr, 0, nullptr, nullptr, nullptr, 0);
}

std::uint64_t CGex2MatAnime::CalcBufferSize(const void* data, std::uint64_t size) {
    MatAnimeBlocks blocks;
    // Runs the full check, so bad data is logged here too. Valid data whose three counts are all
    // zero also gives 0.
    if (!FindBlocks(data, size, &blocks)) {
        return 0;
    }
    // Must match the layout written by Construct. Three materials, five tracks and seven keys take
    // 64 + 48 + 64 = 176 bytes.
    return Round16(20ull * blocks.materialCount) + Round16(8ull * blocks.trackCount) +
           Round16(8ull * blocks.keyCount);
}

bool CGex2MatAnime::Construct(const void* data, std::uint64_t size, void* buffer) {
    MatAnimeBlocks blocks;
    // Checked before Reset, so refused data leaves the current animation bound.
    if (!FindBlocks(data, size, &blocks)) {
        return false;
    }
    const std::uint64_t bytes = CalcBufferSize(data, size);
    Reset();
    // A buffer passed in is never stored in m_Owned; the caller keeps ownership and must keep it
    // alive while the animation is bound. If the allocation fails, the old data is already gone
    // and the animation stays empty.
    if (buffer == nullptr && bytes > 0) {
        buffer = m_Owned =
            MemoryAllocAlign(16, bytes, __FILE__, "Vyxlib::CGex2MatAnime::Construct", __LINE__);
        if (buffer == nullptr) {
            return Refuse("no memory for the copy", bytes);
        }
    }
    auto* at = static_cast<std::uint8_t*>(buffer);
    // Places one block and moves on by its rounded length, so the next block starts 16-aligned
    // again. An empty block takes no room and yields null.
    const auto copy = [&at](const std::uint8_t* from, std::uint64_t length) -> const std::uint8_t* {
        if (length == 0) {
            return nullptr;
        }
        std::uint8_t* place = at;
        std::memcpy(place, from, length);
        at += Round16(length);
        return place;
    };
    const auto* materials =
        reinterpret_cast<const Gex2Material*>(copy(blocks.materials, 20ull * blocks.materialCount));
    const auto* tracks = reinterpret_cast<const Gex2Track*>(copy(blocks.tracks, 8ull * blocks.trackCount));
    const auto* keys = reinterpret_cast<const Gex2Key*>(copy(blocks.keys, 8ull * blocks.keyCount));
    // Stand-alone data carries keys only, so the values stay null. Without materials the call
    // still succeeds, but HasData is false.
    Bind(materials, blocks.materialCount, tracks, nullptr, keys, 0xFFFF);
    return true;
}

const Gex2Material* CGex2MatAnime::GetMaterial(std::uint32_t material) const {
    return material < m_MaterialCount ? &m_Materials[material] : nullptr;
}

std::uint32_t CGex2MatAnime::GetParamCount(std::uint32_t material) const {
    const Gex2Material* record = GetMaterial(material);
    return record == nullptr ? 0 : record->m_ParamCount;
}

const Gex2Track* CGex2MatAnime::ParamTrack(std::uint32_t material, std::uint32_t param) const {
    const Gex2Material* record = GetMaterial(material);
    if (record == nullptr || param >= record->m_ParamCount || m_Tracks == nullptr) {
        return nullptr;
    }
    // m_FirstParam is an index into the track table shared by all materials, and param counts from
    // there.
    return &m_Tracks[record->m_FirstParam + param];
}

bool CGex2MatAnime::SampleParam(float* out, std::uint32_t material, std::uint32_t param,
                                std::uint16_t frame) const {
    const Gex2Track* track = ParamTrack(material, param);
    if (track == nullptr) {
        return false;
    }
    *out = SampleEither(true, *track, m_Keys, m_Values, frame, SampleKeyTrack, SampleFrameTrack);
    return true;
}

bool CGex2MatAnime::SampleParamLerp(float* out, std::uint32_t material, std::uint32_t param,
                                    float frame) const {
    const Gex2Track* track = ParamTrack(material, param);
    if (track == nullptr) {
        return false;
    }
    *out = SampleEither(true, *track, m_Keys, m_Values, frame, SampleKeyTrackLerp, SampleFrameTrackLerp);
    return true;
}

bool CGex2ObjAnimePlayer::IsVisible(const Gex2Object& object) const {
    // A player without an animation answers false, whereas a bound animation answers true for an
    // object it does not animate.
    if (m_Anime == nullptr) {
        return false;
    }
    return m_Anime->IsObjectVisible(object, static_cast<std::uint16_t>(static_cast<std::int32_t>(m_Frame)));
}

bool CGex2ObjAnimePlayer::GetMatrix(const Gex2Object& object, const Matrix44& base) const {
    if (m_Anime == nullptr) {
        return false;
    }
    Matrix44 local;
    const bool has =
        (m_Flags & kGex2PlayLerp) != 0
            ? m_Anime->CalcObjectMatrixLerp(&local, object, m_Frame)
            : m_Anime->CalcObjectMatrix(&local, object,
                                        static_cast<std::uint16_t>(static_cast<std::int32_t>(m_Frame)));
    if (!has) {
        return false;
    }
    Matrix44 world;
    // The object's own transform applies first, then the base.
    MatrixMultiply(&world, local, base);
    SetShaderWorldMatrix(world); // compared first: written and marked only on change
    return true;
}

void CGex2ObjAnimePlayer::Advance() {
    m_Frame += m_Speed;
    // The test is strictly greater and drops the overshoot: with 60 frames, 59.5 + 1 restarts at
    // 0, while exactly 60 stays for one step. A 60-value track reads frame 60 as frame 0.
    if (m_Anime != nullptr && m_Frame > static_cast<float>(m_Anime->GetFrameCount())) {
        m_Frame = 0.0f;
    }
}

void CGex2MatAnimePlayer::Apply(std::uint32_t material) const {
    if (m_Anime == nullptr || !m_Anime->HasData()) {
        return;
    }
    // Must come before the writes below, since it may clear the block they fill.
    ResetMaterialParams(); // zeroes the block only when it holds another material's values
    // Parameters beyond the limit of 32 are ignored.
    const std::uint32_t count = std::min(m_Anime->GetParamCount(material), kGex2MaxMaterialParams);
    for (std::uint32_t p = 0; p < count; ++p) {
        float value = 0.0f;
        const bool sampled =
            (m_Flags & kGex2PlayLerp) != 0
                ? m_Anime->SampleParamLerp(&value, material, p, m_Frame)
                : m_Anime->SampleParam(&value, material, p,
                                       static_cast<std::uint16_t>(static_cast<std::int32_t>(m_Frame)));
        if (sampled) {
            SetMaterialParam(p, value);
        }
    }
}

const Gex2Material* CGex2MatAnimePlayer::MaterialHook(std::uint32_t material, void* player) {
    const auto* self = static_cast<const CGex2MatAnimePlayer*>(player);
    if (self == nullptr) {
        return nullptr;
    }
    // Apply runs before the flag is tested, so the animated parameters are written even when null
    // is returned and no record of the animation is used.
    self->Apply(material);
    if ((self->m_Flags & kGex2PlayOwnMaterials) == 0 || self->m_Anime == nullptr) {
        return nullptr;
    }
    return self->m_Anime->GetMaterial(material);
}

} // namespace Vyxlib
