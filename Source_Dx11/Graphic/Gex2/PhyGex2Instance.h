#pragma once
// The instance every cast part draws with: double-buffered skinning matrices (the update worker writes
// one side while the render worker draws the other; the sync walk flips them), joints driven by the
// character physics, per-joint adjustment rotations with angle limits, cast override matrices, and a
// joint-to-channel map that lets a motion of another joint order drive the model.

#include "Source_Dx11/Graphic/Gex2/Gex2Instance.h"

#include <cstdint>

namespace Vyxlib {
class CRuv;
}

class CPhyGex2Instance : public Vyxlib::CGex2Instance {
public:
    static constexpr float kDefaultAngleLimit = 0.7853982f;

    CPhyGex2Instance() = default;
    ~CPhyGex2Instance() override = default;

    void Construct(Vyxlib::CGex2* model, void* buffer, std::int32_t jointCount) override;
    void Update(std::int32_t a, std::int32_t b, std::int32_t c) override;
    Matrix44* GetUpdateSkinMatrices(std::int32_t a, std::int32_t b, std::int32_t c) override;
    const Matrix44* GetSkinMatrices(std::int32_t a, std::int32_t b, std::int32_t c) const override;
    // After Construct, for parts the physics drives: animated world, adjust, limits and flags.
    virtual void ConstructPhysics(Vyxlib::CGex2* model, void* buffer, std::int32_t jointCount);
    // BeginDraw and EndDraw on the immediate render device (EndImmediateDraw first clears the texture
    // slots and zeroes the material parameters with the alpha reference).
    virtual void BeginImmediateDraw();
    virtual void EndImmediateDraw();

    // Caller reserve: 196 x n rounded to 16, + 96 x n, + 160 x n with physics (n < 0: the model's).
    static std::uint64_t CalcBufferSize(const Vyxlib::CGex2* model, std::int32_t joints, bool physics);

    // The solver's result into the draw side's skinning matrix of the joint.
    void SetJointWorld(const Matrix44& world, std::int32_t joint);
    // Accumulates the rotation onto the joint's adjustment, each axis limited; true when one was.
    bool SetJointAdjustAngle(float x, float y, float z, std::int32_t joint);
    bool SetJointAdjustAngleSmooth(float x, float y, float z, float* curX, float* curY, float* curZ,
                                   float rate, std::int32_t joint);
    void SetJointAdjustMatrix(const Matrix44& matrix, std::int32_t joint);
    void SetJointAngleLimit(float x, float y, float z, std::int32_t joint);
    void SetJointPhysics(std::uint8_t flag, std::int32_t joint);
    void ClearJointAdjust();
    // Sync walk: the draw side takes what the last update wrote (the skinning and the animation
    // players' frames).
    void FlipMatrices();
    void GetJointAnimWorld(Matrix44* out, std::int32_t joint) const;
    void SetJointLocal(std::int32_t joint, const Vector4* scale, const Vector4* angles,
                       const Vector4* translation);
    void ResetJointLocal(std::int32_t joint);
    void BindMotionJoints(const Vyxlib::CRuv& motion);
    std::int32_t ResetMotionJoints();
    void SetOverrideMatrices(const Matrix44* matrices) { m_OverrideMatrices = matrices; }
    void SetOverrideFlag(std::int32_t joint, std::uint8_t flag);
    void SetMotionMask(const std::uint8_t* mask) { m_MotionMask = mask; }

    const Matrix44* GetDrawMatrices() const { return m_DrawMatrices; }
    std::int32_t GetUpdateIndex() const { return m_UpdateIndex; }

private:
    bool ValidJoint(std::int32_t joint) const { return joint >= 0 && joint < m_PhyJointCount; }
    bool LimitAngles(float* angles, std::int32_t joint) const;
    void Evaluate(Matrix44* skin);

    Matrix44* m_SecondSkin = nullptr;
    Matrix44* m_UpdateBuffers[2] = {};
    Matrix44* m_DrawMatrices = nullptr;
    Matrix44* m_AnimWorld = nullptr;
    Matrix44* m_AdjustMatrices = nullptr;
    const Matrix44* m_OverrideMatrices = nullptr;
    float* m_AngleLimits = nullptr;
    std::uint8_t* m_PhysicsFlags = nullptr;
    std::uint8_t* m_OverrideFlags = nullptr;
    std::uint16_t* m_ChannelMap = nullptr;
    std::int32_t m_LastEditedJoint = -1;
    std::int32_t m_PhyJointCount = 0;
    std::int32_t m_UpdateIndex = 0;
    const std::uint8_t* m_MotionMask = nullptr;
    // The players as the last sync handed them to the draw side.
    Vyxlib::CGex2ObjAnimePlayer m_ObjPlayerDrawn;
    Vyxlib::CGex2MatAnimePlayer m_MatPlayerDrawn;
};
