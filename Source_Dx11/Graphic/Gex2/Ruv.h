#pragma once
// RUV motions: per joint nine key-framed curves (translation, Euler rotation, scale on x, y, z) in one of
// three key formats. SetData checks the file data against its size, copies the compact motion and
// relocates its offsets into addresses in place; motion instances then evaluate joint local matrices at
// a frame through per-joint key cursors.

#include "Source_Dx11/System/Matrix44.h"

#include <cstddef>
#include <cstdint>

namespace Vyxlib {

inline constexpr std::uint32_t kRuvDescriptorOffset = 16;
inline constexpr std::uint32_t kRuvCompactHeader = 112; // header, descriptor and padding before the ids

struct RuvCurve {
    union {
        std::uint64_t m_FirstKeyIndex;
        const std::uint8_t* m_Keys;
    };
    std::uint16_t m_KeyCount;
    std::uint16_t m_Reserved10;
    std::uint16_t m_EndFrame; // at or after it the last key applies
    std::uint16_t m_Reserved14;
};
static_assert(sizeof(RuvCurve) == 16);
static_assert(offsetof(RuvCurve, m_EndFrame) == 12);

struct RuvGroup {
    std::uint16_t m_FrameCount;
    std::int16_t m_JointCount;
    std::uint32_t m_Reserved4;
    union {
        std::uint64_t m_FirstCurveIndex; // a u32 in the file
        const RuvCurve* m_Curves;
    };
};
static_assert(sizeof(RuvGroup) == 16);

struct RuvKey4 {
    std::uint16_t m_Frame;
    std::int16_t m_Value;
};
struct RuvKey8 {
    std::uint16_t m_Frame;
    std::uint16_t m_Reserved;
    float m_Value;
};
struct RuvKey16 {
    std::uint16_t m_Frame;
    std::uint16_t m_Mode; // low 4 bits 2 or 3: linear towards the next key
    float m_Value;
    std::uint8_t m_Reserved[8];
};
static_assert(sizeof(RuvKey4) == 4 && sizeof(RuvKey8) == 8 && sizeof(RuvKey16) == 16);

// One joint of a motion instance: the joint's translation, rotation and scale curves with a key cursor
// per axis, where its result goes, and whether it is evaluated.
struct RuvJointState {
    struct Channel {
        const RuvCurve* m_Curves; // three: x, y, z
        std::uint16_t m_Cursors[3];
        std::uint16_t m_Reserved;
    };
    Channel m_Channels[3]; // translation, rotation, scale
    std::int16_t m_Output;
    std::int16_t m_Enable; // the joint's index, -1: not evaluated
    std::int16_t m_Mirror; // -1: none
    std::uint16_t m_Reserved;
};
static_assert(sizeof(RuvJointState) == 56);
static_assert(offsetof(RuvJointState, m_Output) == 48);

enum RuvKeyFormat : std::int32_t { kRuvKey4 = 0, kRuvKey8 = 1, kRuvKey16 = 2 };

// Rotation units of 4-byte keys: 2 pi / 65535 radians.
inline constexpr float kRuvRotationUnit = 9.5875264e-5f;

// The interpolated Euler rotation between two triples, along the shorter arc.
Vector4 EulerSlerp(const Vector4& a, const Vector4& b, float t);
// diag(scale) x EulerToMatrix(rotation) x T(translation); the mirrored form negates the translation.
void ComposeJointMatrix(Matrix44* out, const Vector4& translation, const Vector4& rotation,
                        const Vector4& scale);
void ComposeMirroredJointMatrix(Matrix44* out, const Vector4& translation, const Vector4& rotation,
                                const Vector4& scale);

class CRuv {
public:
    CRuv() = default;
    virtual ~CRuv() = default;
    CRuv(const CRuv&) = delete;
    CRuv& operator=(const CRuv&) = delete;

    virtual std::int32_t Release();
    virtual std::int32_t ReleaseData() { return Release(); }
    // 0, or -1 for data that is not an unrelocated plain motion, whose blocks pass CalcDataSize or the
    // `size` bytes given, or whose indices leave their tables (the object is left as it was). `copy`
    // (CalcDataSize bytes, 16-aligned) receives the motion, which is then relocated there; without one
    // the data is relocated in place.
    virtual std::int32_t SetData(void* data, std::uint64_t size, void* copy = nullptr);
    virtual void Evaluate(RuvJointState* states, Matrix44* out, float frame, bool interpolate) const;
    virtual void EvaluateOrdered(RuvJointState* states, Matrix44* out, float frame, bool interpolate,
                                 bool byOutput) const;
    virtual void EvaluateAtFrame(RuvJointState* states, Matrix44* out, std::int32_t frame) const;
    virtual std::int32_t FindJoint(std::uint32_t id) const;
    virtual std::int32_t GetMaxKeyCount(std::int32_t joint) const;
    virtual void GetKeyFrameRange(std::int32_t joint, std::int32_t* first, std::int32_t* last,
                                  bool translationOnly) const;
    virtual std::int32_t CountHeldKeys(std::int32_t joint, std::int32_t* rotations,
                                       std::int32_t* translations) const;
    virtual void FindHeldSpan(std::int32_t joint, std::int32_t* start, std::int32_t* end,
                              bool translation) const;
    // The held spans (adjacent keys of equal value) of the joint's translation or rotation curves, in
    // curve order: start and end frames, at most `max` of them written; returns how many there are.
    std::int32_t CopyHeldSpans(std::int32_t joint, bool translation, std::int16_t* starts, std::int16_t* ends,
                               std::int32_t max) const;

    std::int32_t GetFrameCount() const;
    std::int32_t GetJointCount() const;
    const std::uint32_t* GetJointIds() const { return m_JointIds; }
    std::int32_t FindJointByName(const char* name) const;
    std::int32_t GetKeyFormat() const { return m_KeyFormat; }
    float GetTranslationScale() const { return m_TranslationScale; }
    const RuvCurve* GetJointCurves(std::int32_t joint) const;
    bool IsEmpty() const { return m_Data == nullptr; }

    // Bytes of the compact motion the data describes; 0 for data whose header, descriptor or first
    // group lie outside `size` bytes.
    static std::uint64_t CalcDataSize(const void* data, std::uint64_t size);
    static std::uint32_t KeySize(std::uint16_t formatFlags);

    // Every joint evaluated into its own slot, cursors at the first key.
    void InitJointStates(RuvJointState* states, std::int32_t count) const;

protected:
    // Checks every block of `dataSize` bytes against them, copies them into `copy` when given and
    // relocates the offsets into addresses; `markRelocated` writes the mark a second set-up refuses.
    std::int32_t Relocate(std::uint8_t* bytes, std::uint64_t size, void* copy, std::uint64_t dataSize,
                          bool markRelocated);
    const std::uint8_t* GetData() const { return m_Data; }

private:
    template <typename Key>
    void EvaluateJoints(RuvJointState* states, Matrix44* out, float frame, bool interpolate,
                        bool byOutput) const;

    std::uint8_t* m_Data = nullptr;
    std::uint8_t* m_Descriptor = nullptr;
    const RuvGroup* m_Groups = nullptr;
    const std::uint32_t* m_JointIds = nullptr;
    std::int32_t m_KeyFormat = kRuvKey4;
    float m_TranslationScale = 1.0f;
};

// Key search on a curve for frame f from cursor c: the index of the key in force, -1 for a curve
// without keys.
std::int32_t FindRuvKey(const RuvCurve& curve, std::uint32_t keySize, std::uint32_t frame,
                        std::uint32_t cursor);

} // namespace Vyxlib
