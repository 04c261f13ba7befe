/*
 * Checks a motion's bytes, turns their offsets into addresses and samples the curves into one
 * matrix per joint. SetData must succeed first; InitJointStates then points each joint state at
 * its curves, and the evaluate methods read through those states and move their key cursors. The
 * states belong to the motion that filled them and go stale when its bytes do. Evaluation leaves
 * the motion itself unchanged, so several players can share one as long as each has its own
 * states. The key queries at the end read the same curves without any state.
 */
#include "Source_Dx11/Graphic/Gex2/Ruv.h"

#include "Source_Dx11/System/Quaternion.h"
#include "Source_Dx11/System/StrCrc.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace Vyxlib {
namespace {

// The last field read is 8 bytes wide and starts at 80.
constexpr std::uint64_t kDescriptorBytes = 88;
// Three axes for each of translation, rotation and scale, in that order: curves 0 to 2, 3 to 5 and
// 6 to 8 of a joint.
constexpr std::uint32_t kCurvesPerJoint = 9;

// Copying the bytes allows any alignment. Nothing is bounds-checked here, so callers test the
// range first.
template <typename T> T Read(const std::uint8_t* bytes, std::uint64_t offset) {
    T value;
    std::memcpy(&value, bytes + offset, sizeof(T));
    return value;
}

// Returns -1 so that a failed check can log and leave in one statement.
std::int32_t Refuse(const char* what, std::uint64_t value) {
    platform::os::DebugPrint("CRuv::SetData: %s (%llu)\n", what, static_cast<unsigned long long>(value));
    return -1;
}

std::uint64_t Round16(std::uint64_t value) {
    return (value + 15) / 16 * 16;
}

// Keys of every size begin with their 16-bit frame number, which lets the searches work on any
// format.
std::uint16_t KeyFrame(const std::uint8_t* keys, std::uint32_t keySize, std::uint32_t i) {
    return Read<std::uint16_t>(keys, std::uint64_t{i} * keySize);
}

// The descriptor's counts and offsets as the file gives them.
struct Descriptor {
    std::uint32_t groupCount;
    std::uint64_t groups;
    std::uint64_t jointIds;
    std::uint32_t curveCount;
    std::uint64_t curves;
    std::uint32_t keyCount;
    std::uint64_t keys;
    // Just its start is checked against the motion's size, and it is relocated along with the
    // others; no method here reads what it points to.
    std::uint64_t eighth;
};

// The caller must already know that 88 bytes can be read at d.
Descriptor ReadDescriptor(const std::uint8_t* d) {
    return {Read<std::uint32_t>(d, 0),  Read<std::uint64_t>(d, 8),  Read<std::uint64_t>(d, 40),
            Read<std::uint32_t>(d, 48), Read<std::uint64_t>(d, 56), Read<std::uint32_t>(d, 64),
            Read<std::uint64_t>(d, 72), Read<std::uint64_t>(d, 80)};
}

// A block of `count` records of `record` bytes at `offset`, aligned to `align`, inside `size` bytes.
bool Inside(std::uint64_t offset, std::uint64_t count, std::uint64_t record, std::uint64_t align,
            std::uint64_t size) {
    // The offset is compared first so that size - offset cannot wrap. The product cannot overflow
    // either, since counts are 32-bit and records at most 16 bytes.
    return offset % align == 0 && offset <= size && count * record <= size - offset;
}

// With the descriptor at 16 this is 104: the header and descriptor together form the first
// protected span.
constexpr std::uint64_t kDescriptorOffsetEnd = kRuvDescriptorOffset + kDescriptorBytes;

struct Span {
    std::uint64_t begin;
    std::uint64_t end;
};

// True when two non-empty spans share a byte.
bool Overlap(const Span* spans, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = i + 1; j < count; ++j) {
            const Span& a = spans[i];
            const Span& b = spans[j];
            // Spans are half open, so blocks that merely touch, such as 0 to 104 and 104 to 120,
            // do not overlap. Empty spans are passed over because a block without records may
            // carry any offset.
            if (a.begin < a.end && b.begin < b.end && a.begin < b.end && b.begin < a.end) {
                return true;
            }
        }
    }
    return false;
}

// Key values in the motion's units: 4-byte keys carry fixed-point values.
struct Channel4 {
    static float Value(const std::uint8_t* key, std::int32_t channel, float scale) {
        const float v = static_cast<float>(Read<std::int16_t>(key, 2));
        // The channel decides the unit: a raw 250 is a translation of 2.5 at scale 100, while a
        // raw 150 is a scale factor of 1.5.
        switch (channel) {
        case 0:
            return v / scale;
        case 1:
            return v * kRuvRotationUnit;
        default:
            return v * 0.01f;
        }
    }
};
struct ChannelFloat {
    // Float keys already hold final values, so channel and scale are ignored.
    static float Value(const std::uint8_t* key, std::int32_t, float) { return Read<float>(key, 4); }
};

// What a curve without keys yields, by channel: translation 0, rotation 0, scale 1. A joint with
// no keys at all becomes the identity.
constexpr float kDefaults[3] = {0.0f, 0.0f, 1.0f};

// FindRuvKey, answered here when the frame lies on the cursor's key or before the next one (a motion
// that plays forward finds its key so nearly every time).
std::int32_t KeyNearCursor(const RuvCurve& curve, std::uint32_t keySize, std::uint32_t frame,
                           std::uint32_t cursor) {
    const std::uint32_t n = curve.m_KeyCount;
    if (n == 0) {
        return -1; // most curves of a motion have no keys
    }
    // From the end frame on, FindRuvKey answers the last key whatever the key frames say, so this
    // shortcut must leave those frames to it. The cursor + 1 test makes sure there is a next key
    // to read.
    if (cursor + 1 < n && frame < curve.m_EndFrame) {
        const std::uint8_t* key = curve.m_Keys + std::uint64_t{cursor} * keySize;
        if (Read<std::uint16_t>(key, 0) <= frame && frame < Read<std::uint16_t>(key, keySize)) {
            return static_cast<std::int32_t>(cursor);
        }
    }
    return FindRuvKey(curve, keySize, frame, cursor);
}

// One axis of a channel at an integer frame, moving its cursor.
template <typename Reader>
float AxisAt(RuvJointState::Channel& channel, int axis, std::int32_t kind, std::uint32_t keySize,
             std::uint32_t frame, float scale) {
    const RuvCurve& curve = channel.m_Curves[axis];
    const std::int32_t k = KeyNearCursor(curve, keySize, frame, channel.m_Cursors[axis]);
    // Key counts are 16-bit, so the index fits. A curve without keys parks its cursor at 0.
    channel.m_Cursors[axis] = static_cast<std::uint16_t>(k < 0 ? 0 : k);
    return k < 0 ? kDefaults[kind] : Reader::Value(curve.m_Keys + std::uint64_t(k) * keySize, kind, scale);
}

// The three axis values of one channel at an integer frame, moving the cursors. Each axis goes
// straight into its lane: gathering them in a small array first stalls the load that packs them.
template <typename Reader>
Vector4 ChannelAt(RuvJointState::Channel& channel, std::int32_t kind, std::uint32_t keySize,
                  std::uint32_t frame, float scale) {
    const float x = AxisAt<Reader>(channel, 0, kind, keySize, frame, scale);
    const float y = AxisAt<Reader>(channel, 1, kind, keySize, frame, scale);
    const float z = AxisAt<Reader>(channel, 2, kind, keySize, frame, scale);
    return {x, y, z, 0.0f};
}

// 16-byte keys at a fractional frame: a linear key blends towards the next one, any other holds.
Vector4 ChannelModal(RuvJointState::Channel& channel, std::int32_t kind, float frame) {
    constexpr std::uint32_t kSize = sizeof(RuvKey16);
    // Clamped before the conversion, because converting a negative float to unsigned is undefined.
    const auto whole = static_cast<std::uint32_t>(frame < 0.0f ? 0.0f : frame);
    float v[3];
    for (int axis = 0; axis < 3; ++axis) {
        const RuvCurve& curve = channel.m_Curves[axis];
        const std::int32_t k = FindRuvKey(curve, kSize, whole, channel.m_Cursors[axis]);
        channel.m_Cursors[axis] = static_cast<std::uint16_t>(k < 0 ? 0 : k);
        if (k < 0) {
            v[axis] = kDefaults[kind];
            continue;
        }
        const std::uint8_t* key = curve.m_Keys + std::uint64_t(k) * kSize;
        const float value = Read<float>(key, 4);
        // The low four bits select the mode; 2 and 3 are the blending ones.
        const std::uint16_t mode = Read<std::uint16_t>(key, 2) & 0xF;
        v[axis] = value;
        if (k + 1 < curve.m_KeyCount && (mode == 2 || mode == 3)) {
            const std::uint8_t* next = key + kSize;
            const float f0 = Read<std::uint16_t>(key, 0);
            const float f1 = Read<std::uint16_t>(next, 0);
            // Two keys on the same frame would divide by zero, so the first value stands.
            // Otherwise, with value 2 at frame 10 and 6 at frame 20, frame 12.5 gives 2 + 0.25 x 4
            // = 3.
            if (f1 > f0) {
                v[axis] = value + (frame - f0) / (f1 - f0) * (Read<float>(next, 4) - value);
            }
        }
    }
    return {v[0], v[1], v[2], 0.0f};
}

Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, 0.0f};
}

// 16-byte keys need no entry, because EvaluateJoints discards the branch that would look one up.
template <typename Key> struct KeyTraits;
template <> struct KeyTraits<RuvKey4> { using Reader = Channel4; };
template <> struct KeyTraits<RuvKey8> { using Reader = ChannelFloat; };

} // namespace

std::int32_t FindRuvKey(const RuvCurve& curve, std::uint32_t keySize, std::uint32_t frame,
                        std::uint32_t cursor) {
    // Finds the key in force at a frame, meaning the last one at or before it, by walking from the
    // cursor. Key frames must ascend. An empty curve gives -1.
    const std::uint32_t n = curve.m_KeyCount;
    if (n == 0) {
        return -1;
    }
    if (frame >= curve.m_EndFrame || cursor >= n) {
        return frame >= curve.m_EndFrame ? static_cast<std::int32_t>(n - 1) : 0;
    }
    const std::uint8_t* keys = curve.m_Keys;
    // Forward walk. With keys at 0, 10 and 20, cursor 0 and frame 15, the key at 20 is the first
    // one later, so the answer is 1. The cursor's own key is not later than the frame, so i - 1
    // never falls below the cursor.
    if (frame >= KeyFrame(keys, keySize, cursor)) {
        for (std::uint32_t i = cursor; i < n; ++i) {
            const std::uint16_t at = KeyFrame(keys, keySize, i);
            if (at == frame) {
                return static_cast<std::int32_t>(i);
            }
            if (at > frame) {
                return static_cast<std::int32_t>(i - 1);
            }
        }
        // Past the last key but before the end frame: the last key is still in force.
        return static_cast<std::int32_t>(n - 1);
    }
    // Backward walk, for a player that looped or runs in reverse. It begins one before the cursor,
    // whose key is already known to be too late.
    for (std::uint32_t i = cursor; i-- > 0;) {
        if (KeyFrame(keys, keySize, i) <= frame) {
            return static_cast<std::int32_t>(i);
        }
    }
    // The frame lies before the first key, so that key's value is used.
    return 0;
}

Vector4 EulerSlerp(const Vector4& a, const Vector4& b, float t) {
    if (t == 0.0f || (a.x == b.x && a.y == b.y && a.z == b.z)) {
        return {a.x, a.y, a.z, 0.0f}; // nothing to blend (a held key, or a whole frame)
    }
    Matrix44 ma;
    Matrix44 mb;
    EulerToMatrix(&ma, a);
    EulerToMatrix(&mb, b);
    const Matrix44 m =
        MatrixFromQuaternion(QuaternionSlerp(MatrixToQuaternion(ma), MatrixToQuaternion(mb), t));
    // Element [0][2] holds minus the sine of y, as in ComposeJointMatrix. Rounding can push it
    // slightly past 1, where asin would return NaN, so the extremes are handled apart.
    const float s = -m.m[0][2];
    if (s <= -1.0f) {
        return {std::atan2(m.m[1][0], m.m[2][0]), -1.5707964f, 0.0f, 0.0f};
    }
    // Here the cosine of y is 0 and x and z turn about the same axis, so only x - z can be
    // recovered. It is all given to x, and z becomes 0.
    if (s >= 1.0f) {
        return {std::atan2(m.m[1][0], m.m[2][0]), 1.5707964f, 0.0f, 0.0f};
    }
    // asin keeps y within a quarter turn either way, so the cosine of y is positive and cancels
    // out of both atan2 calls.
    return {std::atan2(m.m[1][2], m.m[2][2]), std::asin(s), std::atan2(m.m[0][1], m.m[0][0]), 0.0f};
}

void ComposeJointMatrix(Matrix44* out, const Vector4& translation, const Vector4& rotation,
                        const Vector4& scale) {
    // Rx x Ry x Rz written out (EulerToMatrix's product), each row scaled: the joint loop's hot step.
    const float sx = std::sin(rotation.x);
    const float cx = std::cos(rotation.x);
    const float sy = std::sin(rotation.y);
    const float cy = std::cos(rotation.y);
    const float sz = std::sin(rotation.z);
    const float cz = std::cos(rotation.z);
    const float r[3][3] = {{cy * cz, cy * sz, -sy},
                           {sx * sy * cz - cx * sz, sx * sy * sz + cx * cz, sx * cy},
                           {cx * sy * cz + sx * sz, cx * sy * sz - sx * cz, cx * cy}};
    const float s[3] = {scale.x, scale.y, scale.z};
    // Vectors are rows: scaling each row applies the scale before the rotation, and the
    // translation sits in row 3. With no rotation and scale (2, 1, 1) the first row is (2, 0, 0).
    for (int row = 0; row < 3; ++row) {
        for (int c = 0; c < 3; ++c) {
            out->m[row][c] = r[row][c] * s[row];
        }
        out->m[row][3] = 0.0f;
    }
    out->m[3][0] = translation.x;
    out->m[3][1] = translation.y;
    out->m[3][2] = translation.z;
    out->m[3][3] = 1.0f;
}

void ComposeMirroredJointMatrix(Matrix44* out, const Vector4& translation, const Vector4& rotation,
                                const Vector4& scale) {
    ComposeJointMatrix(out, {-translation.x, -translation.y, -translation.z, 0.0f}, rotation, scale);
}

std::uint32_t CRuv::KeySize(std::uint16_t formatFlags) {
    // Bit 1 wins over bit 0, so flags 2 and 3 both mean 16 bytes. Relocate picks m_KeyFormat by
    // the same precedence, and the two must agree or keys would be read at the wrong stride.
    if ((formatFlags & 2) != 0) {
        return 16;
    }
    return (formatFlags & 1) != 0 ? 8 : 4;
}

std::uint64_t CRuv::CalcDataSize(const void* data, std::uint64_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (bytes == nullptr || size < 16) {
        return 0;
    }
    const std::uint64_t at = Read<std::uint32_t>(bytes, 4);
    // Written as a subtraction after the first test so that a huge offset cannot wrap round and
    // pass.
    if (at > size || kDescriptorBytes > size - at) {
        return 0;
    }
    const Descriptor d = ReadDescriptor(bytes + at);
    if (d.groupCount == 0 || d.groups > size || 16 > size - d.groups) {
        return 0;
    }
    // The joint count comes from the first group, which is why that group's 16 bytes were checked
    // just above.
    const std::int16_t joints = Read<std::int16_t>(bytes, d.groups + 2);
    if (joints < 0) {
        return 0;
    }
    // Adds up the blocks as if packed: 2 joints, 1 group, 18 curves and 40 four-byte keys come to
    // 16 + 288 + 160 = 464 bytes on top of the rounded header and id table. The sum may exceed the
    // given size; Relocate compares the two.
    return Round16(kRuvCompactHeader + 4ull * static_cast<std::uint64_t>(joints)) + 16ull * d.groupCount +
           16ull * d.curveCount + std::uint64_t{d.keyCount} * KeySize(Read<std::uint16_t>(bytes, 8));
}

// Frees nothing, as the bytes belong to whoever passed them in. Afterwards the counts read 0 and
// evaluation returns at once.
std::int32_t CRuv::Release() {
    m_Data = nullptr;
    m_Descriptor = nullptr;
    m_Groups = nullptr;
    m_JointIds = nullptr;
    return 0;
}

std::int32_t CRuv::SetData(void* data, std::uint64_t size, void* copy) {
    auto* bytes = static_cast<std::uint8_t*>(data);
    if (bytes == nullptr || size < 16 || std::memcmp(bytes, "ruv1", 4) != 0) {
        return Refuse("not a motion", size);
    }
    // Relocate sets this halfword to 1, so bytes already relocated in place are refused here,
    // before their addresses could be taken for offsets. Set-up into a copy leaves the source
    // unmarked and reusable.
    if (Read<std::uint16_t>(bytes, 10) != 0) {
        return Refuse("already relocated, or a camera motion", Read<std::uint16_t>(bytes, 10));
    }
    if (Read<std::uint32_t>(bytes, 4) != kRuvDescriptorOffset) {
        return Refuse("the descriptor is not at 16", Read<std::uint32_t>(bytes, 4));
    }
    return Relocate(bytes, size, copy, CalcDataSize(bytes, size), true);
}

std::int32_t CRuv::Relocate(std::uint8_t* bytes, std::uint64_t size, void* copy, std::uint64_t dataSize,
                            bool markRelocated) {
    if (dataSize == 0 || dataSize > size) {
        return Refuse("the motion is larger than its section", dataSize);
    }
    // The size was measured from the descriptor the header names; it is read here at its fixed place.
    if (Read<std::uint32_t>(bytes, 4) != kRuvDescriptorOffset) {
        return Refuse("the descriptor is not at 16", Read<std::uint32_t>(bytes, 4));
    }
    const Descriptor d = ReadDescriptor(bytes + kRuvDescriptorOffset);
    const std::uint32_t keySize = KeySize(Read<std::uint16_t>(bytes, 8));
    // Only the copied bytes stay: every block must lie inside them.
    if (d.groupCount == 0 || !Inside(d.groups, d.groupCount, 16, 8, dataSize)) {
        return Refuse("the groups lie outside the motion's bytes", dataSize);
    }
    // A negative count would turn into a huge unsigned one and fail the id table's bounds check.
    const auto joints = static_cast<std::uint32_t>(Read<std::int16_t>(bytes, d.groups + 2));
    if (!Inside(d.jointIds, joints, 4, 4, dataSize) || !Inside(d.curves, d.curveCount, 16, 8, dataSize) ||
        !Inside(d.keys, d.keyCount, keySize, 4, dataSize) || d.eighth > dataSize) {
        return Refuse("a block lies outside the motion's bytes", dataSize);
    }
    // Relocation writes into the descriptor, the groups and the curves: no block may share bytes with
    // another, or one's new addresses would become another's counts.
    const Span spans[] = {{0, kDescriptorOffsetEnd},
                          {d.groups, d.groups + 16ull * d.groupCount},
                          {d.jointIds, d.jointIds + 4ull * joints},
                          {d.curves, d.curves + 16ull * d.curveCount},
                          {d.keys, d.keys + std::uint64_t{keySize} * d.keyCount}};
    // This runs before any write, since the patching below relies on the blocks being separate.
    if (Overlap(spans, std::size(spans))) {
        return Refuse("two blocks of the motion overlap", dataSize);
    }
    for (std::uint32_t g = 0; g < d.groupCount; ++g) {
        const std::uint64_t first = Read<std::uint32_t>(bytes, d.groups + 16ull * g + 8);
        const std::int16_t count = Read<std::int16_t>(bytes, d.groups + 16ull * g + 2);
        // Ensures that GetJointCurves stays inside the table for every joint: a group with 2
        // joints starting at curve 0 needs at least 18 curves.
        if (count < 0 || first + kCurvesPerJoint * static_cast<std::uint64_t>(count) > d.curveCount) {
            return Refuse("a group's curves pass the curve table", g);
        }
    }
    for (std::uint32_t c = 0; c < d.curveCount; ++c) {
        const std::uint64_t first = Read<std::uint64_t>(bytes, d.curves + 16ull * c);
        const std::uint16_t count = Read<std::uint16_t>(bytes, d.curves + 16ull * c + 8);
        // The first key is tested alone beforehand, so the subtraction cannot wrap. Evaluation
        // reads keys without further bounds checks and depends on this one.
        if (first > d.keyCount || count > d.keyCount - first) {
            return Refuse("a curve's keys pass the key pool", c);
        }
    }
    // All content checks are over, so refused data has not been changed. A copy must hold dataSize
    // bytes and be 8-byte aligned, which is up to the caller; it must also live as long as the
    // motion is used.
    std::uint8_t* base = bytes;
    if (copy != nullptr) {
        base = static_cast<std::uint8_t*>(copy);
        std::memcpy(base, bytes, dataSize);
    } else if (reinterpret_cast<std::uintptr_t>(bytes) % 8 != 0) {
        return Refuse("data relocated in place must be 8-byte aligned",
                      reinterpret_cast<std::uintptr_t>(bytes));
    }
    std::uint8_t* descriptor = base + kRuvDescriptorOffset;
    const auto address = [base](std::uint64_t offset) {
        return reinterpret_cast<std::uint64_t>(base + offset);
    };
    const std::uint64_t curveTable = address(d.curves);
    const std::uint64_t keyPool = address(d.keys);
    const std::uint64_t relocated[] = {address(d.groups), address(d.jointIds), curveTable, keyPool,
                                       address(d.eighth)};
    // Descriptor positions in the same order as relocated[]. The offsets were read into d
    // beforehand, so overwriting them here loses nothing needed below.
    const std::uint64_t fields[] = {8, 40, 56, 72, 80};
    for (int i = 0; i < 5; ++i) {
        std::memcpy(descriptor + fields[i], &relocated[i], 8);
    }
    auto* groups = reinterpret_cast<RuvGroup*>(base + d.groups);
    for (std::uint32_t g = 0; g < d.groupCount; ++g) {
        // The index of the group's first curve is read before the address is stored in the group;
        // relocating the same group again would misread it.
        const std::uint64_t first = Read<std::uint32_t>(base, d.groups + 16ull * g + 8);
        groups[g].m_Curves = reinterpret_cast<const RuvCurve*>(curveTable + 16 * first);
    }
    auto* curves = reinterpret_cast<RuvCurve*>(base + d.curves);
    for (std::uint32_t c = 0; c < d.curveCount; ++c) {
        // An index becomes an address: first key 5 with 8-byte keys is 40 bytes into the pool.
        curves[c].m_Keys =
            reinterpret_cast<const std::uint8_t*>(keyPool + curves[c].m_FirstKeyIndex * keySize);
    }
    if (markRelocated) {
        const std::uint16_t relocatedMark = 1;
        std::memcpy(base + 10, &relocatedMark, 2);
    }
    // Members change only now, so a refused set-up leaves an earlier motion in place.
    m_Data = base;
    m_Descriptor = descriptor;
    m_Groups = groups;
    m_JointIds = reinterpret_cast<const std::uint32_t*>(base + d.jointIds);
    const std::uint16_t format = Read<std::uint16_t>(base, 8);
    m_KeyFormat = (format & 2) != 0 ? kRuvKey16 : (format & 1) != 0 ? kRuvKey8 : kRuvKey4;
    m_TranslationScale = Read<float>(base, 12);
    if (!(m_TranslationScale != 0.0f)) {
        m_TranslationScale = 1.0f; // a zero or NaN scale would make every 4-byte translation infinite
    }
    return 0;
}

std::int32_t CRuv::GetFrameCount() const {
    return m_Groups == nullptr ? 0 : m_Groups[0].m_FrameCount;
}

std::int32_t CRuv::GetJointCount() const {
    return m_Groups == nullptr ? 0 : m_Groups[0].m_JointCount;
}

const RuvCurve* CRuv::GetJointCurves(std::int32_t joint) const {
    if (joint < 0 || joint >= GetJointCount()) {
        return nullptr;
    }
    // Joint 2 starts at curve 18.
    return m_Groups[0].m_Curves + kCurvesPerJoint * static_cast<std::uint32_t>(joint);
}

std::int32_t CRuv::FindJoint(std::uint32_t id) const {
    // A linear search; if an id occurs twice, the first joint wins.
    for (std::int32_t j = 0; j < GetJointCount(); ++j) {
        if (m_JointIds[j] == id) {
            return j;
        }
    }
    return -1;
}

std::int32_t CRuv::FindJointByName(const char* name) const {
    // A null name searches for id 0 rather than failing.
    return FindJoint(name == nullptr ? 0u : CalcStrCrc(name));
}

void CRuv::InitJointStates(RuvJointState* states, std::int32_t count) const {
    // The evaluate methods walk as many states as the motion has joints, so the array needs at
    // least that many. Entries beyond the motion's joints get no curves and m_Enable -1, and are
    // skipped.
    for (std::int32_t j = 0; j < count; ++j) {
        RuvJointState& state = states[j];
        state = {};
        const RuvCurve* curves = GetJointCurves(j);
        for (int c = 0; c < 3; ++c) {
            state.m_Channels[c].m_Curves = curves == nullptr ? nullptr : curves + 3 * c;
        }
        // Each joint writes to its own slot at first. A caller may redirect m_Output to another
        // slot, or make it negative to leave the joint out.
        state.m_Output = static_cast<std::int16_t>(j);
        state.m_Enable = static_cast<std::int16_t>(curves == nullptr ? -1 : j);
        state.m_Mirror = -1;
    }
}

template <typename Key>
void CRuv::EvaluateJoints(RuvJointState* states, Matrix44* out, float frame, bool interpolate,
                          bool byOutput) const {
    const std::int32_t joints = GetJointCount();
    for (std::int32_t j = 0; j < joints; ++j) {
        RuvJointState& state = states[j];
        // A skipped joint leaves its output matrix as it was, so the caller must have put
        // something sensible there.
        if (state.m_Output < 0 || state.m_Enable < 0 || state.m_Channels[0].m_Curves == nullptr) {
            continue;
        }
        Vector4 t;
        Vector4 r;
        Vector4 s;
        // 16-byte keys carry their own blending mode, so the interpolate flag has no effect on
        // them, and their rotations blend angle by angle instead of through quaternions.
        if constexpr (sizeof(Key) == sizeof(RuvKey16)) {
            t = ChannelModal(state.m_Channels[0], 0, frame);
            r = ChannelModal(state.m_Channels[1], 1, frame);
            s = ChannelModal(state.m_Channels[2], 2, frame);
        } else {
            using Reader = typename KeyTraits<Key>::Reader;
            const float whole = std::floor(frame < 0.0f ? 0.0f : frame);
            const auto f = static_cast<std::uint32_t>(whole);
            t = ChannelAt<Reader>(state.m_Channels[0], 0, sizeof(Key), f, m_TranslationScale);
            r = ChannelAt<Reader>(state.m_Channels[1], 1, sizeof(Key), f, m_TranslationScale);
            s = ChannelAt<Reader>(state.m_Channels[2], 2, sizeof(Key), f, m_TranslationScale);
            // On a whole frame the next frame's keys would blend in with weight 0: the same values
            // (up to the sign of a zero), so they are not looked up.
            if (interpolate && frame != whole) {
                const float u = frame - whole;
                // The next frame's keys from the cursors just found; the cursors stay at this frame.
                RuvJointState::Channel next[3] = {state.m_Channels[0], state.m_Channels[1],
                                                  state.m_Channels[2]};
                // Frame 12.25 takes three quarters of frame 12 and one quarter of frame 13. Past
                // the end of a curve the next frame finds the last key again, so the value holds.
                t = Lerp(t, ChannelAt<Reader>(next[0], 0, sizeof(Key), f + 1, m_TranslationScale), u);
                r = EulerSlerp(r, ChannelAt<Reader>(next[1], 1, sizeof(Key), f + 1, m_TranslationScale), u);
                s = Lerp(s, ChannelAt<Reader>(next[2], 2, sizeof(Key), f + 1, m_TranslationScale), u);
            }
        }
        // A mirror slot takes precedence over both m_Output and byOutput. The output array must
        // reach the highest slot the states name.
        if (state.m_Mirror >= 0) {
            ComposeMirroredJointMatrix(&out[state.m_Mirror], t, r, s);
        } else {
            // Without byOutput the matrices follow the motion's own joint order, though a negative
            // m_Output still excludes the joint.
            const std::int32_t slot = byOutput ? state.m_Output : j;
            ComposeJointMatrix(&out[slot], t, r, s);
        }
    }
}

void CRuv::Evaluate(RuvJointState* states, Matrix44* out, float frame, bool interpolate) const {
    EvaluateOrdered(states, out, frame, interpolate, true);
}

void CRuv::EvaluateOrdered(RuvJointState* states, Matrix44* out, float frame, bool interpolate,
                           bool byOutput) const {
    // Before a successful set-up this does nothing, and the output stays untouched.
    if (m_Groups == nullptr || states == nullptr || out == nullptr) {
        return;
    }
    switch (m_KeyFormat) {
    case kRuvKey4:
        EvaluateJoints<RuvKey4>(states, out, frame, interpolate, byOutput);
        break;
    case kRuvKey8:
        EvaluateJoints<RuvKey8>(states, out, frame, interpolate, byOutput);
        break;
    default:
        EvaluateJoints<RuvKey16>(states, out, frame, interpolate, byOutput);
        break;
    }
}

void CRuv::EvaluateAtFrame(RuvJointState* states, Matrix44* out, std::int32_t frame) const {
    // Negative frames count as 0. With whole frames and no interpolation, 4- and 8-byte keys are
    // held until the next key.
    Evaluate(states, out, static_cast<float>(frame < 0 ? 0 : frame), false);
}

namespace {

// Visits adjacent key pairs of equal value on a curve: equal 16-bit values for 4-byte keys, floats
// within 1e-5 otherwise.
template <typename F> void ForHeldPairs(const RuvCurve& curve, std::uint32_t keySize, F visit) {
    // Pairs are visited, not runs: three equal keys in a row give two visits. Curves with fewer
    // than two keys give none.
    for (std::uint32_t k = 1; k < curve.m_KeyCount; ++k) {
        const std::uint8_t* a = curve.m_Keys + std::uint64_t(k - 1) * keySize;
        const std::uint8_t* b = a + keySize;
        // 4-byte keys compare their stored integers, so no unit or scale is involved.
        const bool equal = keySize == 4 ? Read<std::int16_t>(a, 2) == Read<std::int16_t>(b, 2)
                                        : std::fabs(Read<float>(a, 4) - Read<float>(b, 4)) <= 1e-5f;
        if (equal) {
            visit(Read<std::uint16_t>(a, 0), Read<std::uint16_t>(b, 0));
        }
    }
}

} // namespace

std::int32_t CRuv::GetMaxKeyCount(std::int32_t joint) const {
    const RuvCurve* curves = GetJointCurves(joint);
    std::int32_t most = 0;
    // Just translation and rotation are counted; the three scale curves are left out.
    for (int c = 0; curves != nullptr && c < 6; ++c) {
        most = std::max<std::int32_t>(most, curves[c].m_KeyCount);
    }
    return most;
}

void CRuv::GetKeyFrameRange(std::int32_t joint, std::int32_t* first, std::int32_t* last,
                            bool translationOnly) const {
    const RuvCurve* curves = GetJointCurves(joint);
    if (curves == nullptr || first == nullptr || last == nullptr) {
        return;
    }
    const std::uint32_t keySize = KeySize(Read<std::uint16_t>(m_Data, 8));
    // hi stays -1 when no curve has a key, and both results then become 0. Otherwise the range
    // spans all the curves visited.
    std::int32_t lo = 0x7FFFFFFF;
    std::int32_t hi = -1;
    for (int c = 0; c < (translationOnly ? 3 : 6); ++c) {
        for (std::uint32_t k = 0; k < curves[c].m_KeyCount; ++k) {
            const std::int32_t frame = KeyFrame(curves[c].m_Keys, keySize, k);
            lo = std::min(lo, frame);
            hi = std::max(hi, frame);
        }
    }
    *first = hi < 0 ? 0 : lo;
    *last = hi < 0 ? 0 : hi;
}

std::int32_t CRuv::CountHeldKeys(std::int32_t joint, std::int32_t* rotations,
                                 std::int32_t* translations) const {
    const RuvCurve* curves = GetJointCurves(joint);
    if (curves == nullptr) {
        return 0;
    }
    const std::uint32_t keySize = KeySize(Read<std::uint16_t>(m_Data, 8));
    std::int32_t counts[2] = {0, 0};
    for (int c = 0; c < 6; ++c) {
        // c / 3 is 0 for the translation curves and 1 for the rotation curves.
        ForHeldPairs(curves[c], keySize, [&counts, c](std::uint16_t, std::uint16_t) { ++counts[c / 3]; });
    }
    if (rotations != nullptr) {
        *rotations = counts[1];
    }
    if (translations != nullptr) {
        *translations = counts[0];
    }
    // The return value counts translations alone; the rotation count is available only through its
    // pointer.
    return counts[0];
}

std::int32_t CRuv::CopyHeldSpans(std::int32_t joint, bool translation, std::int16_t* starts, std::int16_t* ends,
                                 std::int32_t max) const {
    const RuvCurve* curves = GetJointCurves(joint);
    if (curves == nullptr) {
        return 0;
    }
    const std::uint32_t keySize = KeySize(Read<std::uint16_t>(m_Data, 8));
    std::int32_t count = 0;
    for (int c = translation ? 0 : 3; c < (translation ? 3 : 6); ++c) {
        ForHeldPairs(curves[c], keySize, [&](std::uint16_t a, std::uint16_t b) {
            // Counting goes on after the arrays are full, so the result can exceed max. A first
            // call with null arrays gives the size needed.
            if (count < max && starts != nullptr && ends != nullptr) {
                starts[count] = static_cast<std::int16_t>(a);
                ends[count] = static_cast<std::int16_t>(b);
            }
            ++count;
        });
    }
    return count;
}

void CRuv::FindHeldSpan(std::int32_t joint, std::int32_t* start, std::int32_t* end, bool translation) const {
    const RuvCurve* curves = GetJointCurves(joint);
    if (curves == nullptr || start == nullptr || end == nullptr) {
        return;
    }
    const std::uint32_t keySize = KeySize(Read<std::uint16_t>(m_Data, 8));
    // Each visit overwrites the one before, so the result is the last pair of the last curve that
    // has any, not necessarily the latest in time. With no held pair the outputs stay as the
    // caller set them.
    for (int c = translation ? 0 : 3; c < (translation ? 3 : 6); ++c) {
        ForHeldPairs(curves[c], keySize, [start, end](std::uint16_t a, std::uint16_t b) {
            *start = a;
            *end = b;
        });
    }
}

} // namespace Vyxlib
