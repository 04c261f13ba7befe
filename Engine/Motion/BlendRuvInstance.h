#pragma once
// The motion instance of every cast part: a main motion and up to fifteen further motions played at
// once, each further one with its own frame, loop range and end flags, mixed joint by joint by integer
// weights in list order. Update worker (the part's job) only.

#include "Source_Dx11/Graphic/Gex2/RuvInstance.h"

#include <cstddef>
#include <cstdint>

inline constexpr std::int32_t kRuvBlendListSize = 16;

struct RuvBlendList {
    const Vyxlib::CRuv* pRuvList[kRuvBlendListSize];
    std::int32_t weight[kRuvBlendListSize];
    float startFrame[kRuvBlendListSize];
    float endFrame[kRuvBlendListSize]; // negative: the motion's frame count
    std::uint8_t loop[kRuvBlendListSize];
    std::int32_t count;
};
static_assert(offsetof(RuvBlendList, weight) == 128);
static_assert(offsetof(RuvBlendList, startFrame) == 192);
static_assert(offsetof(RuvBlendList, endFrame) == 256);
static_assert(offsetof(RuvBlendList, loop) == 320);
static_assert(offsetof(RuvBlendList, count) == 336);

class CBlendRuvInstance : public Vyxlib::CRuvInstance {
public:
    CBlendRuvInstance() = default;
    ~CBlendRuvInstance() override;

    void Reset() override;
    void Construct(std::int32_t channels, void* block) override;
    void Update(float dt) override;
    void SetMotion(const Vyxlib::CRuv* motion, float blendTime, std::uint32_t hold) override;
    void SetMotionNoBlend(const Vyxlib::CRuv* motion) override;
    void BindModelJoints(const Vyxlib::CGex2& model) override;

    // `block` holds CalcBufferSize(channels, max) bytes (16-aligned) or is null for one of its own.
    virtual void BlendConstruct(std::int32_t channels, std::int32_t max, void* block);
    // False for a refused list (more entries than constructed for, a null motion): nothing changes. A
    // count of 0 or less leaves the blend count at 0, so the main motion plays alone.
    virtual bool SetRuvBlend(const RuvBlendList& list, float blendTime, std::uint32_t hold);
    virtual bool SetRuvBlend(const RuvBlendList& list) { return SetRuvBlend(list, 0.0f, 0); }
    virtual void DisableBlendChannels(std::int32_t e, const std::int32_t* channels, std::int32_t count);
    virtual bool IsBlendEnd(std::int32_t e) const;
    virtual void SetMainWeight(std::uint32_t w) { m_MainWeight = w; }
    virtual std::uint32_t GetMainWeight() const { return m_MainWeight; }
    virtual void SetBlendWeight(std::int32_t e, std::uint32_t w);
    virtual std::uint32_t GetBlendWeight(std::int32_t e) const;
    virtual void SetBlendFrame(std::int32_t entry, float frame);
    virtual float GetBlendFrame(std::int32_t entry) const;
    virtual float GetBlendFrameCount(std::int32_t entry) const;
    virtual float GetBlendEndFrame(std::int32_t entry) const;
    // Rotation spherically, translation and the diagonal's scale linearly; out may be a.
    virtual void BlendMatrix(Matrix44* out, const Matrix44& a, const Matrix44& b, float t) const;

    static std::uint64_t CalcBlendBufferSize(std::int32_t channels, std::int32_t max);
    static std::uint64_t CalcBufferSize(std::int32_t channels, std::int32_t max);
    std::int32_t GetMaxBlendCount() const { return m_MaxBlendCount; }
    std::int32_t GetBlendCount() const { return m_BlendCount; }

private:
    bool ValidEntry(std::int32_t entry) const {
        return entry >= 1 && entry < m_BlendCount && m_Frames != nullptr;
    }

    void* m_OwnBlock = nullptr;
    std::uint16_t m_MaxBlendCount = 0;
    std::uint16_t m_BlendCount = 0;
    const Vyxlib::CRuv** m_Motions = nullptr;
    Vyxlib::RuvJointState** m_ChannelStates = nullptr;
    Matrix44* m_Scratch = nullptr;
    std::uint32_t m_MainWeight = 0;
    std::uint32_t* m_Weights = nullptr;
    float* m_Frames = nullptr;
    float* m_LoopStarts = nullptr;
    float* m_EndFrames = nullptr;
    std::uint32_t* m_BlendFlags = nullptr;
};
