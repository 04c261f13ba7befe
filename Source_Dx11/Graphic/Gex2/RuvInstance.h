#pragma once
// Playback of one RUV motion into a matrix array (normally a model instance's motion input), with two
// optional helpers: a fusion that captures the pose when a new motion starts and cross-fades from it,
// and a movable that follows the movement joint "ido" (root motion). Update worker only; no locks.

#include "Source_Dx11/Graphic/Gex2/Ruv.h"
#include "Source_Dx11/System/Matrix44.h"

#include <cstdint>

namespace Vyxlib {

class CGex2;
class CRuvFusion;
class CRuvMovable;

// Rotation by spherical interpolation of the two rotations' quaternions, translation linear, w 1;
// scale is not carried. out may be a or b.
void MatrixBlend(Matrix44* out, const Matrix44& a, const Matrix44& b, float t);

class CRuvInstance;
// out's matrix j = MatrixBlend(a's j, b's j or, by id, b's joint of a's joint id j, t) for each joint j of
// a's motion; joints past any of the three instances' states, and ids b's motion lacks, are left.
void BlendInstanceMatrices(CRuvInstance& out, const CRuvInstance& a, const CRuvInstance& b, float t,
                           bool byId);

class CRuvInstance {
public:
    static constexpr std::uint32_t kEndPassed = 0x1;
    static constexpr std::uint32_t kStopped = 0x2;
    static constexpr std::uint32_t kLoop = 0x10;
    static constexpr std::uint32_t kSubFrame = 0x80;
    static constexpr std::uint32_t kMotionOrder = 0x100;

    CRuvInstance() = default;
    virtual ~CRuvInstance();
    CRuvInstance(const CRuvInstance&) = delete;
    CRuvInstance& operator=(const CRuvInstance&) = delete;

    // Everything forgotten (nothing released), speed 1, loop on.
    virtual void Reset();
    virtual void Destruct();
    // `buffer` (CalcBufferSize bytes, 16-aligned) or null for one of its own.
    virtual void Construct(std::int32_t joints, void* buffer);
    virtual void Update(float dt);
    // With a motion playing, a fusion and a blend time above 0 the pose is captured and faded from.
    virtual void SetMotion(const CRuv* motion, float blendTime, std::uint32_t hold);
    virtual void SetMotionNoBlend(const CRuv* motion);
    virtual void SetMatrices(Matrix44* matrices) { m_Matrices = matrices; }
    virtual Matrix44* GetMatrices() const { return m_Matrices; }
    virtual void Unbind();
    virtual void BindModelJoints(const CGex2& model);
    virtual void DisableJoints(const std::int32_t* joints, std::int32_t count);
    virtual void EnableAllJoints();
    virtual void SetMirrorPairs(const std::int32_t* pairs, std::int32_t count);
    virtual void SetFusion(CRuvFusion* fusion) { m_Fusion = fusion; }
    virtual void SetMovable(CRuvMovable* movable) { m_Movable = movable; }
    virtual void SetFrame(float frame);
    virtual float GetFrame() const { return m_Frame; }
    virtual void SetSpeed(float speed) { m_Speed = speed; }
    virtual float GetSpeed() const { return m_Speed; }
    virtual void SetLoopStart(float frame);
    virtual float GetLoopStart() const { return m_LoopStart; }
    // Negative: the motion's frame count.
    virtual void SetEndFrame(float frame);
    virtual float GetEndFrame() const { return m_EndFrame; }
    virtual bool IsPlaying() const { return m_Motion != nullptr; }
    virtual void SetLoop(bool on) { SetFlag(kLoop, on); }
    virtual void SetSubFrame(bool on) { SetFlag(kSubFrame, on); }
    virtual void SetOutputMode(bool motionOrder) { SetFlag(kMotionOrder, motionOrder); }
    virtual bool IsLoop() const { return (m_Flags & kLoop) != 0; }
    virtual bool IsEndPassed() const { return (m_Flags & kEndPassed) != 0; }
    virtual bool IsStopped() const { return (m_Flags & kStopped) != 0; }

    static std::uint64_t CalcBufferSize(std::int32_t joints);
    const CRuv* GetMotion() const { return m_Motion; }
    RuvJointState* GetJointStates() const { return m_States; }
    std::int32_t GetJointStateCount() const { return m_StateCount; }
    std::uint32_t GetFlags() const { return m_Flags; }
    CRuvFusion* GetFusion() const { return m_Fusion; }

protected:
    void SetFlag(std::uint32_t bit, bool on) { m_Flags = on ? m_Flags | bit : m_Flags & ~bit; }
    // The motion evaluates one state per joint it has: a motion of more joints than states is not
    // evaluated (it would run past them).
    bool Fits(const CRuv& motion) const {
        return m_States != nullptr && motion.GetJointCount() <= m_StateCount;
    }
    // Each state j writes slot j, is evaluated and has no mirror.
    static void ClearStates(RuvJointState* states, std::int32_t count);
    void AttachStates(RuvJointState* states, std::int32_t count);
    // `buffer` when given, else a new owned one of `size` bytes (the old one released); null when the
    // allocation fails.
    void* BufferOrOwn(void* buffer, std::uint64_t alignment, std::uint64_t size);
    // Frame, loop start and end flags back to the start of `motion`, the states on its curves.
    void BindMotion(const CRuv* motion);
    void BindStates(RuvJointState* states, std::int32_t count, const CRuv& motion) const;
    // frame += step under the end rule of `flags` (passed, stopped, loop).
    static void Advance(float& frame, float step, float end, float loopStart, std::uint32_t& flags);

    void* m_OwnedBuffer = nullptr;
    RuvJointState* m_States = nullptr;
    std::int32_t m_StateCount = 0;
    float m_Frame = 0.0f;
    float m_Speed = 1.0f;
    const CRuv* m_Motion = nullptr;
    Matrix44* m_Matrices = nullptr;
    CRuvFusion* m_Fusion = nullptr;
    CRuvMovable* m_Movable = nullptr;
    std::uint32_t m_Flags = kLoop;
    float m_LoopStart = 0.0f;
    float m_EndFrame = 0.0f;
};

class CRuvFusion {
public:
    struct Record {
        Matrix44 m_Matrix;
        std::uint32_t m_JointId;
        std::int32_t m_Index;
        std::uint32_t m_Flags; // bit 0: look the index up again; bit 1: excluded
        std::uint32_t m_Reserved;
    };
    static_assert(sizeof(Record) == 80);

    CRuvFusion() = default;
    virtual ~CRuvFusion();
    CRuvFusion(const CRuvFusion&) = delete;
    CRuvFusion& operator=(const CRuvFusion&) = delete;

    virtual void Reset();
    virtual void Destruct();
    virtual void Construct(std::int32_t capacity, void* buffer);
    virtual void Update(CRuvInstance& instance, float step);
    // A duration of 0 (or less) finishes at once: nothing is faded.
    virtual void Start(const CRuvInstance& instance, float duration, std::uint32_t hold);
    virtual void SetJointExcluded(std::int32_t record, bool exclude);

    bool IsFading() const { return m_State != 0; }
    bool Holds() const { return (m_Hold & 1) != 0; }
    std::int32_t GetActiveCount() const { return m_Active; }

private:
    void* m_OwnedBuffer = nullptr;
    Record* m_Records = nullptr;
    std::int32_t m_Capacity = 0;
    std::int32_t m_Active = 0;
    std::uint32_t m_State = 0;
    float m_Elapsed = 0.0f;
    float m_Duration = 0.0f;
    std::uint32_t m_Hold = 0;
};

// Follows the joint "ido": position, heading (0, yaw, 0, 1) and their change per update.
class CRuvMovable {
public:
    CRuvMovable() = default;
    virtual ~CRuvMovable() = default;

    virtual void Reset();
    virtual void Update(const CRuvInstance& instance);
    virtual void Bind(const CRuvInstance& instance);
    virtual void GetPosition(Vector4* out) const { *out = m_Position; }
    virtual void GetHeading(Vector4* out) const { *out = m_Heading; }
    virtual void GetPositionDelta(Vector4* out) const { *out = m_PositionDelta; }
    virtual void GetHeadingDelta(Vector4* out) const { *out = m_HeadingDelta; }

    std::int32_t GetJoint() const { return m_Joint; }

protected:
    std::int32_t m_Joint = -1;
    Vector4 m_Position{0, 0, 0, 1};
    Vector4 m_Heading{0, 0, 0, 1};
    Vector4 m_PositionDelta{0, 0, 0, 1};
    Vector4 m_HeadingDelta{0, 0, 0, 1};
};

} // namespace Vyxlib
