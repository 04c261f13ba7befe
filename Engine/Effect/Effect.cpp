/*
 * Plays one effect in a pool slot. Start takes a request and builds a node whose emitters and
 * particles live in blocks from the effect heap. Each frame Update works out the world matrix,
 * then Sync steps the node, handles timers and stops, releases a finished effect and copies the
 * state that drawing filters on into the m_draw fields. Stop only sets marks; the memory goes back
 * in SyncRelease. Owners are reached only through the global hooks.
 */
#include "Engine/Effect/Effect.h"

#include "Engine/Effect/EffectHeap.h"
#include "Engine/Effect/EffectOwner.h"
#include "Engine/Effect/EffectRequest.h"
#include "Source_Dx11/System/StrCrc.h"
#include "platform/os/DebugLog.h"

#include <cmath>
#include <cstring>
#include <new>

using platform::os::DebugPrint;

namespace {

EffectOwnerHooks g_ownerHooks; // set once by the composition root

constexpr std::uint32_t kRound16 = 15;

std::uint32_t RequestId(const EffectRequest& request) {
    if (request.id != 0) {
        return request.id;
    }
    return CalcCrc(request.name, static_cast<std::uint32_t>(strnlen(request.name, sizeof request.name)));
}

Matrix44 Mul(const Matrix44& a, const Matrix44& b) {
    Matrix44 r;
    MatrixMultiply(&r, a, b);
    return r;
}

void ScaleRows(Matrix44& m, const Vector4& s) {
    for (int c = 0; c < 4; ++c) {
        m.m[0][c] *= s.x;
        m.m[1][c] *= s.y;
        m.m[2][c] *= s.z;
    }
}

void SetRotationPart(Matrix44& w, const Matrix44& rotation) {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            w.m[r][c] = rotation.m[r][c];
        }
    }
}

Vector4 RowLengths(const Matrix44& m) {
    return {Fx::RowLength3(m, 0), Fx::RowLength3(m, 1), Fx::RowLength3(m, 2), 1.0f};
}

} // namespace

void SetEffectOwnerHooks(const EffectOwnerHooks& hooks) { g_ownerHooks = hooks; }
const EffectOwnerHooks& GetEffectOwnerHooks() { return g_ownerHooks; }

CEffect::~CEffect() { m_node.Destroy(); }

void CEffect::Init(const Vyxlib::CCamera* camera) {
    m_node.Init(); // ends the emitters before their blocks go back
    ReturnBlocks();
    const std::int32_t pool = m_poolIndex;
    m_active = m_inUse = m_loop = m_kill = m_timerOn = m_timerKills = 0;
    m_timer = 0.0f;
    m_kind = 0;
    m_speed = 1.0f;
    m_frameStep = 1.0f;
    m_colour = {1.0f, 1.0f, 1.0f, 1.0f};
    m_id = 0;
    m_group = 0;
    m_nodeEffect = m_updateRequest = m_startPending = m_stopRequest = m_matrixReady = 0;
    m_screenFlag = 0;
    m_position = m_rotation = {};
    m_scale = {1.0f, 1.0f, 1.0f, 0.0f};
    m_world = m_scaleMatrix = m_drawMatrix = m_jointMatrix = kIdentityMatrix;
    m_owner = nullptr;
    m_attached = m_follow = m_yawOnly = m_positionOnly = m_rootJoint = 0;
    m_lock[0] = m_lock[1] = m_lock[2] = 0;
    m_part = m_joint = 0;
    m_hasJointRotation = 0;
    m_firstFrame = 1;
    m_unbindRest = m_ending = 0;
    m_layerMask = 0;
    m_swaps[0] = m_swaps[1] = fxTextureSwap{};
    m_axisOn = 0;
    m_dataSet = nullptr;
    m_drawShow = m_drawKill = m_drawOwnerHidden = 0;
    m_drawLayerMask = 0;
    m_drawSwaps[0] = m_drawSwaps[1] = fxTextureSwap{};
    m_show = 1;
    m_camera = camera;
    m_poolIndex = pool;
}

// Needs a data set and a heap, else nothing changes. Whatever the slot was playing is ended first,
// and m_active is set last, so a build that fails leaves the slot inactive.
bool CEffect::Start(const EffectRequest& request, const fxTextureSwap* swaps, std::int32_t swapCount) {
    if (m_dataSet == nullptr || m_heap == nullptr) {
        return false;
    }
    m_node.Init();
    ReturnBlocks();
    m_id = RequestId(request);
    m_active = 0;
    m_show = 1;
    m_owner = nullptr;
    m_attached = m_follow = m_kill = 0;
    m_yawOnly = m_positionOnly = m_rootJoint = m_unbindRest = 0;
    m_lock[0] = m_lock[1] = m_lock[2] = 0;
    m_timerOn = 0;
    m_colour = {request.colour[0], request.colour[1], request.colour[2], request.colour[3]};
    m_loop = request.loop != 0 ? 1 : 0;
    m_kind = request.kind;
    m_speed = request.speed;
    m_group = request.group;
    m_layerMask = request.layerMask;
    m_updateRequest = 0;
    m_startPending = 1;
    m_placed = 0;
    m_hasJointRotation = 0;
    m_firstFrame = 1;
    m_axisOn = 0;
    m_stopRequest = 0;
    m_matrixReady = 0;
    m_swaps[0] = m_swaps[1] = fxTextureSwap{};
    for (std::int32_t i = 0; swaps != nullptr && i < swapCount && i < 2; ++i) {
        m_swaps[i] = swaps[i];
    }
    const Vector4 position{request.position[0], request.position[1], request.position[2], 0.0f};
    m_rotation = {request.rotation[0], request.rotation[1], request.rotation[2], 0.0f};
    m_scale = {request.scale[0], request.scale[1], request.scale[2], 0.0f};
    m_position = position;
    m_screenFlag = 0;
    // Kind 0 stands free and may keep an owner, which SyncRelease watches while the effect loops.
    // Kind 1 hangs on an owner's joint, or stands free when the request has no owner. Kind 2 has
    // its y flipped in CalcMatrix and its scale raised a hundredfold, 0.5 becoming 50.
    if (request.kind == 0) {
        if (request.keepOwner != 0) {
            m_owner = request.owner;
        }
    } else if (request.kind == 1) {
        if (request.owner != nullptr) {
            m_owner = request.owner;
            m_attached = 1;
            m_follow = request.follow != 0 ? 1 : 0;
            m_part = request.part;
            m_joint = request.joint;
            if (request.jointRotation != nullptr) {
                m_hasJointRotation = 1;
                m_jointRotation = {request.jointRotation[0], request.jointRotation[1], request.jointRotation[2], 0.0f};
            }
            m_yawOnly = request.yawOnly != 0 ? 1 : 0;
            m_positionOnly = request.positionOnly != 0 ? 1 : 0;
            m_rootJoint = request.rootJoint != 0 ? 1 : 0;
            for (int i = 0; i < 3; ++i) {
                m_lock[i] = request.lock[i] != 0 ? 1 : 0;
            }
            m_unbindRest = request.unbindRest != 0 ? 1 : 0;
        }
    } else if (request.kind == 2) {
        m_screenFlag = request.screen != 0 ? 1u : 0u;
        m_position.w = 1.0f;
        m_scale = {m_scale.x * 100.0f, m_scale.y * 100.0f, m_scale.z * 100.0f, 0.0f};
    }
    if (!BuildNode()) {
        return false;
    }
    // Set after the build, because BuildNode initialises the node again.
    m_node.loop = m_loop;
    m_node.life = request.life;
    m_active = 1;
    m_ending = 0;
    return true;
}

// Looks the id up, loads the effect into the node and gives it one block for emitters and, if
// needed, one for particles. A failure after an allocation hands the block back before returning
// false.
bool CEffect::BuildNode() {
    const Fx::fxSetupData& tables = m_dataSet->set.tables;
    const std::int32_t index = Fx::FindEffect(tables, m_id);
    m_nodeEffect = index >= 0 ? 1 : 0;
    if (index < 0) {
        return false;
    }
    m_node.Init();
    m_node.emit = 1;
    if (!m_node.SetEffect(m_dataSet, index)) {
        return false;
    }
    const std::int32_t placements = fxAppSystem::GetPlacementNum(tables, index);
    const std::int32_t emitters = fxAppSystem::GetEmitterNum(tables, index);
    // The placement entries come first, rounded up so that the emitters behind them start on a
    // multiple of 16 within the block: 40 bytes of entries would put them at offset 48.
    const std::uint32_t placementBytes =
        (static_cast<std::uint32_t>(placements) * sizeof(Fx::fxNodeEntry) + kRound16) & ~kRound16;
    const std::uint32_t emitterBytes = placementBytes + static_cast<std::uint32_t>(emitters) * sizeof(fxAppEmitter);
    void* block = m_heap->Alloc(emitterBytes);
    if (block == nullptr) {
        DebugPrint("------------------------ERROR-EFFECT_EMITBUFFER Over\n");
        m_node.Init();
        return false;
    }
    std::memset(block, 0, emitterBytes);
    auto* bytes = static_cast<std::uint8_t*>(block);
    for (std::int32_t i = 0; i < placements; ++i) {
        std::memcpy(bytes + static_cast<std::size_t>(i) * sizeof(Fx::fxNodeEntry), &m_node.Placement(i).entry,
                    sizeof(Fx::fxNodeEntry));
    }
    auto* objects = reinterpret_cast<fxAppEmitter*>(bytes + placementBytes);
    for (std::int32_t i = 0; i < emitters; ++i) {
        new (objects + i) fxAppEmitter();
    }
    if (!m_node.BindPlacements(objects, emitters)) {
        for (std::int32_t i = 0; i < emitters; ++i) {
            objects[i].~fxAppEmitter();
        }
        m_heap->Free(block);
        m_node.Init();
        return false;
    }
    // The block becomes the slot's own only once the node is bound to it. The particle failure
    // below clears the pointer again, so that ReturnBlocks cannot free it twice.
    m_emitterBlock = block;
    const std::size_t need = m_node.GetParticleMemory();
    const auto particleBytes = static_cast<std::uint32_t>((need + kRound16) & ~std::size_t{kRound16});
    void* particles = particleBytes > 0 ? m_heap->Alloc(particleBytes) : nullptr;
    if (particleBytes > 0 && particles == nullptr) {
        m_node.Init();
        m_heap->Free(block);
        m_emitterBlock = nullptr;
        DebugPrint("------------------------ERROR-EFFECT_COREBUFFER Over\n");
        return false;
    }
    if (particles != nullptr) {
        std::memset(particles, 0, particleBytes);
        m_particleBlock = particles;
        (void)m_node.BindParticles(static_cast<std::uint8_t*>(particles), particleBytes);
    }
    return true;
}

// Call it only after the node has let go of its emitters, which live in the first block; Init,
// Start and Release do so. The pointers are cleared, so a second call does nothing.
void CEffect::ReturnBlocks() {
    if (m_heap == nullptr) {
        m_emitterBlock = m_particleBlock = nullptr;
        return;
    }
    if (m_emitterBlock != nullptr) {
        m_heap->Free(m_emitterBlock);
        m_emitterBlock = nullptr;
    }
    if (m_particleBlock != nullptr) {
        m_heap->Free(m_particleBlock);
        m_particleBlock = nullptr;
    }
}

// Recalculates only for a new start, a followed joint or an explicit request; other effects keep
// their last matrix. The frame step is stored for the next sync, where the node moves.
void CEffect::Update(float frameStep) {
    if (m_startPending != 0 || (m_attached != 0 && m_follow != 0) || m_updateRequest != 0) {
        CalcMatrix();
        m_matrixReady = 1;
    }
    m_frameStep = frameStep;
}

void CEffect::Sync(const Fx::fxStepContext& context) {
    SyncStep(context);
    SyncRelease();
}

void CEffect::SyncStep(const Fx::fxStepContext& context) {
    if (m_startPending != 0 && m_placed == 0) {
        // Created after this frame's update (in the sync walk or between frames): place it now rather
        // than start its node at the origin.
        CalcMatrix();
        m_matrixReady = 1;
    }
    if (m_matrixReady != 0) {
        m_drawMatrix = m_world;
        m_matrixReady = 0;
    }
    // The speed scales the node's step alone: speed 0.5 with frame step 2 moves it by 1. The timer
    // below counts plain frame steps, whatever the speed.
    const Fx::fxStepContext step{m_speed * m_frameStep, context.random};
    if (m_node.IsAlive()) {
        m_node.Step(step, m_world);
        if (m_node.loop == 0 && m_loop != 0) {
            // The node's life ran out: the effect ends with its last particle instead of holding a
            // live position with nothing left to emit.
            m_loop = 0;
        }
    }
    if (m_timerOn != 0) {
        m_timer -= m_frameStep;
        if (m_timer <= 0.0f) {
            m_timerOn = 0;
            if (m_timerKills != 0) {
                Stop(true);
            } else {
                RequestStop();
            }
        }
    }
    if (m_ending != 0 && m_node.AllStarted(step.frameStep)) {
        m_node.loop = 0;
        m_node.StopLooping();
        m_node.FadeOut();
        m_ending = 0;
    }
    if (m_startPending != 0) {
        m_node.Start(step, m_world, nullptr);
        m_startPending = 0;
        m_node.colour = m_colour;
    } else if ((m_attached != 0 && m_follow != 0) || m_updateRequest != 0) {
        m_updateRequest = 0;
    }
}

// Decides when the effect ends. A loop whose owner went inactive and a requested stop both end
// softly: Stop(false) clears m_loop and sets m_ending, which makes Release wait. A later SyncStep
// fades the node, and once the node is dead the last branch kills and releases it. A loop that is
// still running is freed only by a kill.
void CEffect::SyncRelease() {
    const EffectOwnerHooks& hooks = g_ownerHooks;
    if (m_owner != nullptr && m_loop != 0 && hooks.isActive != nullptr && !hooks.isActive(m_owner)) {
        Stop(false);
        Release();
    } else if (m_stopRequest != 0) {
        Stop(false);
        m_stopRequest = 0;
        Release();
    } else if (m_loop != 0) {
        Release();
    } else {
        if (!m_node.IsAlive()) {
            Stop(true);
        }
        Release();
    }
    // What the render worker reads until the next sync.
    m_drawShow = m_show;
    m_drawKill = m_kill;
    m_drawLayerMask = m_layerMask;
    m_drawSwaps[0] = m_swaps[0];
    m_drawSwaps[1] = m_swaps[1];
    m_drawOwnerHidden = m_attached != 0 && m_follow != 0 && m_owner != nullptr && hooks.isHidden != nullptr &&
                                hooks.isHidden(m_owner)
                            ? 1
                            : 0;
}

// Mask 0 lets every layer through; otherwise one shared bit is enough: mask 6 draws an effect with
// layer mask 4 and skips one with 1.
bool CEffect::DrawFilter(std::uint32_t layerMask) const {
    if (m_active == 0 || !IsDrawShown()) {
        return false;
    }
    return layerMask == 0 || (m_drawLayerMask & layerMask) != 0;
}

// The matrix and the swaps are state shared by all effects, so each draw sets its own and first
// clears the swaps of the one before. A negative texture marks an unused swap.
void CEffect::DrawPrologue() const {
    fxAppSystem::SetEffectMatrix(m_drawMatrix);
    fxAppSystem::ClearTextureSwaps();
    for (const fxTextureSwap& swap : m_drawSwaps) {
        if (swap.texture >= 0) {
            fxAppSystem::AddTextureSwap(swap);
        }
    }
}

void CEffect::DrawMosaic(std::uint32_t layerMask) {
    if (!DrawFilter(layerMask) || m_drawOwnerHidden != 0) {
        return;
    }
    DrawPrologue();
    m_node.DrawEarly();
}

void CEffect::Draw(std::uint32_t layerMask) {
    if (!DrawFilter(layerMask) || m_drawOwnerHidden != 0) {
        return;
    }
    DrawPrologue();
    m_node.DrawLate();
}

void CEffect::DrawScreen(std::int32_t screenFlag, std::uint32_t layerMask) {
    if (!DrawFilter(layerMask)) {
        return;
    }
    if (screenFlag != -1 && static_cast<std::uint32_t>(screenFlag) != m_screenFlag) {
        return;
    }
    DrawPrologue();
    m_node.DrawAll(m_node.colour);
}

void CEffect::SetPosition(const Vector4& position) {
    m_owner = nullptr;
    m_attached = 0;
    m_position = position;
    CalcMatrix();
    m_matrixReady = 1;
}

// Frees nothing itself. An immediate stop marks the effect for the next SyncRelease; a soft one
// ends the loop and lets the node finish. An inactive slot ignores both.
void CEffect::Stop(bool immediate) {
    if (m_active == 0) {
        return;
    }
    if (immediate) {
        m_kill = 1;
        return;
    }
    m_loop = 0;
    if (m_nodeEffect != 0) {
        m_ending = 1;
    }
}

// SyncStep counts the timer down by the frame step: 3 frames at step 1 go 2, 1, 0 and fire in the
// third sync.
void CEffect::SetTimer(bool kills, float frames) {
    m_timerOn = 1;
    m_timerKills = kills ? 1 : 0;
    m_timer = frames;
}

// Acts only on a kill, and not while a soft stop is still waiting in m_ending. The node is
// destroyed before the blocks that hold its emitters and particles go back.
void CEffect::Release() {
    if (m_kill == 0 || m_ending != 0) {
        return;
    }
    m_active = 0;
    m_node.Stop();
    m_node.Destroy();
    ReturnBlocks();
    m_stopRequest = 0;
}

// Has to run before the owner goes away, because the hooks are given its pointer. A loop is
// stopped softly; a one-shot effect already placed plays on at its last matrix.
void CEffect::DetachOwner() {
    if (m_owner == nullptr) {
        return;
    }
    m_owner = nullptr;
    m_attached = 0;
    m_follow = 0;
    if (m_loop != 0) {
        Stop(false);
    }
}

// Builds the local matrix, multiplies it by the owner's joint, lets one mode replace the rotation
// rows, then applies the axis locks and the extra turns. Root joint beats position only, which
// beats yaw only. No mode touches row 3, so the position still comes from the joint product.
void CEffect::CalcMatrix() {
    Matrix44 local = Fx::RotationMatrix(m_rotation);
    ScaleRows(local, m_scale);
    local.m[3][0] = m_position.x;
    // Kind 2 counts y from the other end: 80 becomes 1000.
    local.m[3][1] = m_kind == 2 ? 1080.0f - m_position.y : m_position.y;
    local.m[3][2] = m_position.z;
    local.m[3][3] = 1.0f;
    Matrix44 w = local;
    const EffectOwnerHooks& hooks = g_ownerHooks;
    bool attached = m_attached != 0 && m_owner != nullptr && hooks.jointMatrix != nullptr;
    const Vector4* jointRotation = m_hasJointRotation != 0 ? &m_jointRotation : nullptr;
    Matrix44 joint = kIdentityMatrix;
    if (attached) {
        attached = hooks.jointMatrix(m_owner, m_part, m_joint, jointRotation, &joint);
    }
    if (attached) {
        // Takes the joint's rest pose out, so that only its movement away from rest is left.
        // Without a rest matrix the identity is used and the joint stays as it is.
        if (m_unbindRest != 0) {
            Matrix44 rest = kIdentityMatrix;
            if (hooks.restMatrix == nullptr || !hooks.restMatrix(m_owner, m_part, m_joint, &rest)) {
                rest = kIdentityMatrix;
            }
            if (rest.m[3][3] == 0.0f) {
                rest.m[3][3] = 1.0f;
            }
            float sum = 0.0f;
            for (int r = 0; r < 3; ++r) {
                sum += rest.m[r][0] * rest.m[r][0] + rest.m[r][1] * rest.m[r][1] + rest.m[r][2] * rest.m[r][2];
            }
            // A rest basis close to zero has no usable inverse, so only the joint's position is
            // kept. The sum is 3 for an unscaled rotation and 0.000075 for one scaled to 0.005,
            // which falls under the limit.
            if (sum <= 0.0001f) {
                SetRotationPart(joint, kIdentityMatrix);
            } else {
                Matrix44 inverse;
                Vector4 determinant{};
                MatrixInverse(&inverse, determinant, rest);
                joint = Mul(inverse, joint);
            }
        }
        m_jointMatrix = joint;
        w = Mul(local, joint);
        const Vector4 lengths = RowLengths(w);
        const std::int32_t ido = m_rootJoint != 0 && hooks.jointByName != nullptr
                                     ? hooks.jointByName(m_owner, m_part, "ido")
                                     : -1;
        Matrix44 ground = kIdentityMatrix;
        // The lengths were measured before the rows are replaced, so the new orientation keeps the
        // combined scale. When "ido" is not found, the attached joint's orientation stays and the
        // other modes are not tried.
        if (m_rootJoint != 0) {
            if (ido >= 0 && hooks.jointMatrix(m_owner, m_part, ido, jointRotation, &ground)) {
                Matrix44 rows = Mul(ground, Fx::RotationMatrix(m_rotation));
                ScaleRows(rows, lengths);
                SetRotationPart(w, rows);
            }
        } else if (m_positionOnly != 0) {
            Matrix44 rows = Fx::RotationMatrix(m_rotation);
            ScaleRows(rows, m_scale);
            SetRotationPart(w, rows);
        } else if (m_yawOnly != 0 && hooks.yaw != nullptr) {
            const float a = hooks.yaw(m_owner);
            Matrix44 rows = kIdentityMatrix;
            rows.m[0][0] = std::cos(a);
            rows.m[0][2] = -std::sin(a);
            rows.m[2][0] = std::sin(a);
            rows.m[2][2] = std::cos(a);
            ScaleRows(rows, m_scale);
            SetRotationPart(w, rows);
        }
        // The first attached calculation records the position, and locked axes hold it afterwards:
        // with only y locked at 10, a joint that rises to 25 moves the effect in x and z alone.
        if (m_firstFrame != 0) {
            m_firstPosition = {w.m[3][0], w.m[3][1], w.m[3][2], 1.0f};
            m_firstFrame = 0;
        } else {
            const float first[3] = {m_firstPosition.x, m_firstPosition.y, m_firstPosition.z};
            for (int i = 0; i < 3; ++i) {
                if (m_lock[i] != 0) {
                    w.m[3][i] = first[i];
                }
            }
        }
    }
    const Vector4 before = RowLengths(w);
    if (m_axisOn != 0) {
        Matrix44 m = kIdentityMatrix;
        const float angles[3] = {m_axisAngles.x, m_axisAngles.y, m_axisAngles.z};
        for (int i = 0; i < 3; ++i) {
            Matrix44 next;
            MakeAxisAngleMatrix(&next, m, m_axis[i], angles[i]);
            m = next;
        }
        // The turns would also swing the position about the origin, so row 3 is saved and put
        // back, and the effect turns in place.
        const Vector4 t{w.m[3][0], w.m[3][1], w.m[3][2], w.m[3][3]};
        w = Mul(w, m);
        w.m[3][0] = t.x;
        w.m[3][1] = t.y;
        w.m[3][2] = t.z;
        w.m[3][3] = t.w;
    }
    Vector4 s{m_scale.x, m_scale.y, m_scale.z, 1.0f};
    if (attached) {
        s = {s.x * before.x, s.y * before.y, s.z * before.z, 1.0f};
    }
    m_scaleMatrix = Fx::ScaleMatrix(s);
    m_scaleMatrix.m[3][0] = w.m[3][0];
    m_scaleMatrix.m[3][1] = w.m[3][1];
    m_scaleMatrix.m[3][2] = w.m[3][2];
    m_scaleMatrix.m[3][3] = 1.0f;
    m_world = w;
    m_placed = 1;
}

// Only stores the turns: they show at the next CalcMatrix, which a placed effect that follows
// nothing does not run by itself. They stay on until Start or Init.
void CEffect::SetAxisRotation(const Vector4& axis0, const Vector4& axis1, const Vector4& axis2,
                              const Vector4& angles) {
    m_axis[0] = axis0;
    m_axis[1] = axis1;
    m_axis[2] = axis2;
    m_axisAngles = angles;
    m_axisOn = 1;
}

// Only the first placement is asked; an effect without placements counts as not early.
bool CEffect::IsFirstSlotEarly() const {
    const auto& node = m_node;
    return !node.placements.empty() && fxAppNode::IsEarly(node.placements.front());
}
