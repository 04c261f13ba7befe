#pragma once
// One drawn use of a shared GEX2 model: its own joint matrices (motion input, world, skinning), the
// joint map that picks each joint's motion input, and the players of the model's object and material
// animation. The update worker updates it; the render worker draws it. The model is never owned.

#include "Source_Dx11/Graphic/Gex2/Gex2.h"
#include "Source_Dx11/Graphic/Gex2/Gex2Mtl.h"

#include <cstdint>

namespace Vyxlib {

class CRenderDevice;

class CGex2Instance {
public:
    static constexpr std::uint64_t kBytesPerJoint = 3 * sizeof(Matrix44) + sizeof(std::int32_t);

    CGex2Instance() = default;
    virtual ~CGex2Instance();
    CGex2Instance(const CGex2Instance&) = delete;
    CGex2Instance& operator=(const CGex2Instance&) = delete;

    virtual void SetModel(CGex2* model);
    // `buffer` (CalcBufferSize bytes, 16-aligned) or null for one of its own; a negative joint count
    // takes the model's. With fewer than one joint only the model is bound.
    virtual void Construct(CGex2* model, void* buffer, std::int32_t jointCount);
    virtual void SetUserData(void* value) { m_UserData = value; }
    // Listed joints are no longer driven: they stand at their rest offset.
    virtual void DisableJointsByHash(const std::uint32_t* hashes, std::int32_t count);
    // map[j] = the other model's joint of the same name, -1 when it has none.
    virtual void MapJointsByName(const CGex2& other);
    virtual void Update(std::int32_t a, std::int32_t b, std::int32_t c);
    virtual void BeginDraw(const CRenderDevice& device);
    virtual void DrawObject(std::uint32_t i, const CRenderDevice& device);
    virtual void DrawObjects(const CRenderDevice& device);
    virtual void DrawObjectFlipped(std::uint32_t i, const CRenderDevice& device);
    virtual void DrawObjectsFlipped(const CRenderDevice& device);
    virtual void DrawObjectDepth(std::uint32_t i, const CRenderDevice& device);
    virtual void DrawObjectsDepth(const CRenderDevice& device);
    virtual void DrawObjectThird(std::uint32_t i, const CRenderDevice& device);
    virtual void DrawObjectsThird(const CRenderDevice& device);
    virtual void EndDraw(const CRenderDevice& device);
    // The array the update writes and the one drawn (the same here; double-buffered in subclasses).
    virtual Matrix44* GetUpdateSkinMatrices(std::int32_t a, std::int32_t b, std::int32_t c);
    virtual const Matrix44* GetSkinMatrices(std::int32_t a, std::int32_t b, std::int32_t c) const;
    virtual CGex2* GetModel() const { return m_Model; }
    virtual void GetJointMatrix(Matrix44* out, std::int32_t n) const;
    virtual void SetJointMatrix(const Matrix44& matrix, std::int32_t n);
    virtual void SetObjAnimeFrame(float frame) { m_ObjPlayer.m_Frame = frame; }
    virtual float GetObjAnimeFrame() const { return m_ObjPlayer.m_Frame; }
    virtual void SetObjAnimeSpeed(float speed) { m_ObjPlayer.m_Speed = speed; }
    virtual float GetObjAnimeSpeed() const { return m_ObjPlayer.m_Speed; }
    virtual void SetMatAnimeFrame(float frame) { m_MatPlayer.m_Frame = frame; }
    virtual float GetMatAnimeFrame() const { return m_MatPlayer.m_Frame; }
    virtual void SetMatAnimeSpeed(float speed) { m_MatPlayer.m_Speed = speed; }
    virtual float GetMatAnimeSpeed() const { return m_MatPlayer.m_Speed; }
    // The material player's sample at its integer frame; nothing without material animation.
    virtual void GetMaterialParam(float* out, std::uint32_t param, std::uint32_t material) const;

    void ClearMotionOverride() { m_MotionOverride = nullptr; }
    static std::uint64_t CalcBufferSize(std::int32_t jointCount);
    std::uint32_t GetJointCount() const { return m_JointCount; }

    void* m_OwnedBuffer = nullptr;
    CGex2* m_Model = nullptr;
    void* m_UserData = nullptr;
    Matrix44* m_SkinMatrices = nullptr;
    Matrix44* m_PrevSkinMatrices = nullptr;
    Matrix44* m_WorldMatrices = nullptr;
    Matrix44* m_MotionMatrices = nullptr;
    const Matrix44* m_MotionOverride = nullptr;
    std::int32_t* m_JointMap = nullptr;
    CGex2ObjAnimePlayer m_ObjPlayer;
    CGex2MatAnimePlayer m_MatPlayer;
    // The players the draw reads: these same ones here; a double-buffered subclass points them at the
    // copies its sync hand-over takes, so the render worker never reads a frame the update is advancing.
    const CGex2ObjAnimePlayer* m_DrawnObjPlayer = &m_ObjPlayer;
    const CGex2MatAnimePlayer* m_DrawnMatPlayer = &m_MatPlayer;

protected:
    // Joint evaluation and frame advance, with the skinning written into `skin`.
    void UpdateInto(Matrix44* skin);
    // Both animation frames by their speeds, back to 0 past their frame counts.
    void AdvancePlayers();
    template <typename Draw> void DrawWithTransforms(std::uint32_t first, std::uint32_t end, Draw draw);

    std::uint32_t m_JointCount = 0;
};

} // namespace Vyxlib
