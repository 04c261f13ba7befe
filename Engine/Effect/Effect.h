#pragma once
// One live effect of the controller's pool: where it stands (a world point, a cast's joint or a screen
// point), its node, its matrix handed from the update side to the draw side, its stop timer and its
// two effect-heap blocks.
//
// Update side (the update worker, the cast jobs under the controller's lock, the effect jobs): the
// placement, the flags and the world matrix. Sync walk (main thread, both workers waiting): the node
// step and the copy of what the draws read. Render worker: the draw copies and the node only.

#include "Engine/Effect/FxApp.h"
#include "fx/EffectMath.h"
#include "Source_Dx11/System/Matrix44.h"
#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

class CCast;
class CEffectHeap;
struct EffectRequest;

namespace Vyxlib {
class CCamera;
}

class CEffect {
public:
    CEffect() = default;
    virtual ~CEffect();
    CEffect(const CEffect&) = delete;
    CEffect& operator=(const CEffect&) = delete;

    virtual void Init(const Vyxlib::CCamera* camera);
    // Effect job: the matrix when it is due.
    virtual void Update(float frameStep);
    // Sync walk: the step, then the release.
    virtual void Sync(const Fx::fxStepContext& step);
    // The particle step, which touches only this effect's node (an effect job of the sync walk), and
    // the release and draw copies that follow it in the walk's order.
    void SyncStep(const Fx::fxStepContext& step);
    void SyncRelease();
    // The draws this effect's steps take, seeded as it starts so that steps on parallel jobs never
    // share a stream.
    Fx::CFxRandom& Random() { return m_random; }
    // Render worker; `layerMask` 0 draws every layer.
    virtual void DrawMosaic(std::uint32_t layerMask);
    virtual void Draw(std::uint32_t layerMask);
    virtual void DrawScreen(std::int32_t screenFlag, std::uint32_t layerMask);
    // Under the controller's lock, with the data set set.
    virtual bool Start(const EffectRequest& request, const fxTextureSwap* swaps, std::int32_t swapCount);
    // Drops the owner and places the effect at `position` at once.
    virtual void SetPosition(const Vector4& position);
    virtual void Stop(bool immediate);
    virtual void SetTimer(bool kills, float frames);
    virtual void RequestStop() { m_stopRequest = 1; }
    virtual void Release();
    virtual void CalcMatrix();
    virtual void SetAxisRotation(const Vector4& axis0, const Vector4& axis1, const Vector4& axis2,
                                 const Vector4& angles);
    virtual void ClearAxisRotation() { m_axisOn = 0; }
    virtual bool IsFirstSlotEarly() const;
    virtual void ClearLayer(std::uint32_t mask) { m_layerMask &= ~mask; }

    // Update side: callers that moved the effect raise the matrix request.
    void SetLocalPosition(const Vector4& position) { m_position = position; }
    const Vector4& GetLocalPosition() const { return m_position; }
    void SetRotation(const Vector4& rotation) { m_rotation = rotation; }
    void SetScale(const Vector4& scale) { m_scale = scale; }
    void RequestUpdate() { m_updateRequest = 1; }
    // Hidden effects keep running; the draw side sees the change at the next sync.
    void SetShow(bool show) { m_show = show ? 1 : 0; }
    // The hold (loop) flag: cleared, the effect ends when its particles are gone.
    void SetLoop(bool loop) { m_loop = loop ? 1 : 0; }
    // Sync walk: forgets an owner that leaves its pool; a looping effect winds down.
    void DetachOwner();

    void SetDataSet(const fxAppDataSet* data, CEffectHeap* heap) {
        m_dataSet = data;
        m_heap = heap;
    }
    void SetPoolIndex(std::int32_t index) { m_poolIndex = index; }

    bool IsActive() const { return m_active != 0; }
    bool IsInUse() const { return m_inUse != 0; }
    void SetInUse(bool on) { m_inUse = on ? 1 : 0; }
    bool IsShow() const { return m_show != 0; }
    bool IsLoop() const { return m_loop != 0; }
    bool IsKilled() const { return m_kill != 0; }
    std::uint32_t GetKind() const { return m_kind; }
    std::uint32_t GetId() const { return m_id; }
    std::int32_t GetGroup() const { return m_group; }
    void SetGroup(std::int32_t group) { m_group = group; }
    std::uint32_t GetLayerMask() const { return m_layerMask; }
    std::int32_t GetPoolIndex() const { return m_poolIndex; }
    const CCast* GetOwner() const { return m_owner; }
    // The extra rotation in the joint's frame the request carried; null when none.
    const Vector4* GetJointRotation() const { return m_hasJointRotation != 0 ? &m_jointRotation : nullptr; }
    const fxAppDataSet* GetDataSet() const { return m_dataSet; }
    const Matrix44& GetWorldMatrix() const { return m_world; }
    // Draw side (written in the sync walk).
    const Matrix44& GetDrawMatrix() const { return m_drawMatrix; }
    bool IsDrawShown() const { return m_drawShow != 0 && m_drawKill == 0; }
    const fxAppNode& GetNode() const { return m_node; }
    fxAppNode& GetNode() { return m_node; }
    std::uint32_t GetScreenFlag() const { return m_screenFlag; }
    Vector4 GetPosition() const { return m_position; }
    void SetColour(const Vector4& colour) { m_colour = colour; }

private:
    bool BuildNode();
    void ReturnBlocks();
    void DrawPrologue() const;
    bool DrawFilter(std::uint32_t layerMask) const;

    // Update side.
    std::uint8_t m_active = 0;
    std::uint8_t m_inUse = 0;
    std::uint8_t m_show = 1;
    std::uint8_t m_loop = 0;
    std::uint8_t m_kill = 0;
    std::uint8_t m_timerOn = 0;
    std::uint8_t m_timerKills = 0;
    float m_timer = 0.0f;
    std::uint32_t m_kind = 0;
    std::int32_t m_poolIndex = -1;
    float m_speed = 1.0f;
    float m_frameStep = 1.0f;
    Fx::CFxRandom m_random;
    Vector4 m_colour{1.0f, 1.0f, 1.0f, 1.0f};
    std::uint32_t m_id = 0;
    std::int32_t m_group = 0;
    const Vyxlib::CCamera* m_camera = nullptr;
    std::uint8_t m_nodeEffect = 0;
    std::uint8_t m_updateRequest = 0;
    std::uint8_t m_startPending = 0;
    std::uint8_t m_placed = 0; // CalcMatrix ran since Start
    std::uint8_t m_stopRequest = 0;
    std::uint8_t m_matrixReady = 0;
    std::uint32_t m_screenFlag = 0;
    Vector4 m_position{0.0f, 0.0f, 0.0f, 0.0f};
    Vector4 m_rotation{0.0f, 0.0f, 0.0f, 0.0f};
    Vector4 m_scale{1.0f, 1.0f, 1.0f, 0.0f};
    Matrix44 m_world = kIdentityMatrix;
    Matrix44 m_scaleMatrix = kIdentityMatrix;
    const CCast* m_owner = nullptr;
    std::uint8_t m_attached = 0;
    std::uint8_t m_follow = 0;
    std::uint8_t m_yawOnly = 0;
    std::uint8_t m_positionOnly = 0;
    std::uint8_t m_rootJoint = 0;
    std::uint8_t m_lock[3] = {};
    Matrix44 m_jointMatrix = kIdentityMatrix;
    std::int32_t m_part = 0;
    std::int32_t m_joint = 0;
    std::uint8_t m_hasJointRotation = 0;
    Vector4 m_jointRotation{};
    Vector4 m_firstPosition{};
    std::uint8_t m_firstFrame = 1;
    std::uint8_t m_unbindRest = 0;
    std::uint8_t m_ending = 0;
    std::uint32_t m_layerMask = 0;
    fxTextureSwap m_swaps[2];
    std::uint8_t m_axisOn = 0;
    Vector4 m_axis[3]{};
    Vector4 m_axisAngles{};
    void* m_emitterBlock = nullptr;
    void* m_particleBlock = nullptr;
    const fxAppDataSet* m_dataSet = nullptr;
    CEffectHeap* m_heap = nullptr;

    // Draw side: copied in the sync walk.
    Matrix44 m_drawMatrix = kIdentityMatrix;
    std::uint8_t m_drawShow = 0;
    std::uint8_t m_drawKill = 0;
    std::uint8_t m_drawOwnerHidden = 0;
    std::uint32_t m_drawLayerMask = 0;
    fxTextureSwap m_drawSwaps[2];
    Vector4 m_drawColour{1.0f, 1.0f, 1.0f, 1.0f};

    fxAppNode m_node;
};
