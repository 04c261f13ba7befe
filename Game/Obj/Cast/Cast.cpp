/*
 * Builds and tears down a cast, an object made of several model parts, and keeps the per-part
 * state that animation and drawing use. CreateCast lays out the part records first, then
 * CreateParts fills one record at a time by carving a single buffer into the blocks LayoutOf
 * sized. Each frame Update advances animation and culling, and Sync then flips the double-buffered
 * state and publishes the mesh masks that the draw passes read. Memory comes either from the
 * caller or from the allocator, and Exit frees only what came from the allocator. The setters and
 * getters at the end check the part index and fall back to a harmless result when it is invalid.
 */
#include "Game/Obj/Cast/Cast.h"

#include "Engine/Effect/EffectCtrl.h"
#include "Game/Global/GameWork.h"
#include "Source_Dx11/Graphic/Gex2/Gex2.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/System/MemoryTrack.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

namespace {

// Casts are created on several workers at once; ids stay unique and consecutive.
std::atomic<std::uint32_t> g_castCounter{0};
// Hands out 0, 1, 2 and so on between two calls of StartStageStreams; atomic, so concurrent
// callers each get a different number.
std::atomic<std::uint32_t> g_stageStreams{0};

// The per-part routine of the character classes (registered when they start).
CastPartsUpdateCallback g_partsUpdateRoutine = nullptr;

constexpr const char* kCastTag = "Game\\Obj\\CCast";

// Rounds up to a multiple of 16: 1 gives 16, 16 stays 16, 17 gives 32. Zero stays zero, which
// CreateParts relies on to recognise a block that was not asked for.
std::uint64_t R16(std::uint64_t x) {
    return (x + 15) & ~std::uint64_t{15};
}

// The block sizes of CalcPartsBufferSize, in carving order.
struct PartsLayout {
    std::int32_t joints = 0;      // J
    std::int32_t modelJoints = 0; // Jm
    std::int32_t meshes = 0;      // N (the model's objects)
    std::int32_t motions = 1;     // M
    std::int32_t textures = 0;    // T
    std::uint64_t instance = 0;
    std::uint64_t motion = 0;
    std::uint64_t fusion = 0;
    std::uint64_t rootMotion = 0;
    std::uint64_t masks = 0; // each of the four masks
    std::uint64_t meshDepth = 0;
    std::uint64_t jointScale = 0;
    std::uint64_t texSwaps = 0;
    std::uint64_t prevMatrix = 0;

    // The masks field holds the size of one mask, hence the factor of 4. CreateParts carves
    // exactly these blocks, so a block added there must be added here too, or the carving runs
    // past the buffer.
    std::uint64_t Total() const {
        return instance + motion + fusion + rootMotion + 4 * masks + meshDepth + jointScale + texSwaps +
               prevMatrix;
    }
};

// Both CalcPartsBufferSize and CreateParts go through here, so the size reported to a caller and
// the size carved agree as long as both get the same descriptor. A null model counts as zero
// joints and zero meshes.
PartsLayout LayoutOf(const stCreateParts& c) {
    PartsLayout l;
    const Vyxlib::CGex2* model = c.pModel;
    l.modelJoints = model != nullptr ? static_cast<std::int32_t>(model->GetJointCount()) : 0;
    l.meshes = model != nullptr ? static_cast<std::int32_t>(model->GetObjectCount()) : 0;
    // A negative request means the model's own joint count; otherwise the larger count wins. With
    // a 40-joint model, a request of 60 gives 60 and a request of 10 gives 40.
    l.joints = c.sJointNum < 0 ? l.modelJoints : std::max<std::int32_t>(l.modelJoints, c.sJointNum);
    l.motions = std::clamp<std::int32_t>(c.sMotionNum, 1, kRuvBlendListSize);
    l.textures = c.pTexture != nullptr ? std::max(0, c.pTexture->GetImageCount()) : 0;
    const auto j = static_cast<std::uint64_t>(l.joints);
    const auto jm = static_cast<std::uint64_t>(l.modelJoints);
    const auto n = static_cast<std::uint64_t>(l.meshes);
    l.instance = R16(CPhyGex2Instance::CalcBufferSize(model, l.joints, c.bUseJointSub != 0));
    l.motion = R16(CBlendRuvInstance::CalcBufferSize(l.joints, l.motions));
    l.fusion = sizeof(Vyxlib::CRuvFusion::Record) * j;
    l.rootMotion = c.sMovableJoint >= 0 ? 96 : 0;
    // One byte per mesh, rounded up: 20 meshes take 32 bytes per mask, so 128 bytes for the four.
    l.masks = c.bUseObjMask != 0 ? R16(n) : 0;
    l.meshDepth = c.bUseMeshDepth != 0 ? R16(4 * n) : 0;
    l.jointScale = c.bUseJointScale != 0 ? R16(sizeof(Matrix44) * jm) : 0;
    l.texSwaps = R16(sizeof(CastTexSwap) * static_cast<std::uint64_t>(l.textures));
    // The CastPrevMatrix header and its joint matrices share one block, the matrices directly
    // behind the header.
    l.prevMatrix = c.bUsePrevMatrix != 0 ? R16(sizeof(Matrix44) * jm + sizeof(CastPrevMatrix)) : 0;
    return l;
}

// The root motion block is a fixed 96 bytes, and the object is constructed in place inside it. If
// the class outgrows that, the build stops here instead of the object overrunning the next block.
static_assert(sizeof(CEVRuvMovable) <= 96);

} // namespace

CCast::CCast() {
    ZeroFields();
}

CCast::~CCast() {
    ZeroFields();
}

// Drops the pointers without freeing anything. Allocated blocks are released in Exit, which
// therefore has to run before the destructor or ResetData clears them.
void CCast::ZeroFields() {
    m_uCastId = 0;
    m_uStateFlags = 0;
    m_bActive = m_bVisible = m_bShadow = m_bStencil = m_bShaderFlag = m_bChara = 0;
    m_bHasPass1 = m_bHasPass2 = m_bExtraDraw = m_bAnimAlways = m_bUpdateMatrix = 0;
    m_iObjType = 0;
    m_uObjMaskMode = 0;
    m_iPartsNum = 0;
    m_pParts = nullptr;
    m_mtxWorld = m_mtxPrevWorld = m_mtxUser = Matrix44{};
    m_vPos = m_vRot = m_vScale = m_vUser = m_vPrevPos = m_vColor = Vector4{};
    m_fDrawParam = m_fDepthOffset = 0.0f;
    m_pOwnerLink = 0;
    m_iPrevMatrixCount = 0;
    m_uShadowShaderMode = 0;
    m_pPartsBlock = nullptr;
    m_ppPartsBuffer = nullptr;
    m_iOwnerId[0] = m_iOwnerId[1] = m_iOwnerId[2] = 0;
    m_bSyncMark = m_bVisibleLatch = 0;
    m_pPartsUpdateCallback = nullptr;
    m_pPartsUpdateArg = 0;
    m_uRotMode = 0;
}

// Sets the defaults that differ from zero: unit scale, white colour and owner ids of -1. The cast
// stays inactive until CreateCast raises m_bActive.
std::int32_t CCast::ResetData() {
    ZeroFields();
    m_vScale = {1.0f, 1.0f, 1.0f, 0.0f};
    m_vUser = {0.0f, 1.0f, 0.0f, 0.0f};
    m_vColor = {1.0f, 1.0f, 1.0f, 1.0f};
    m_fDrawParam = 1.0f;
    m_iOwnerId[0] = m_iOwnerId[1] = m_iOwnerId[2] = -1;
    m_bExtraDraw = 1;
    return 0;
}

// One record and one object set for each part. A caller that supplies its own block to CreateCast
// must make it at least this large.
std::int64_t CCast::CalcCastBufferSize(const CastCreate& create) {
    if (create.iPartsNum <= 0) {
        return 0;
    }
    return static_cast<std::int64_t>(create.iPartsNum) *
           static_cast<std::int64_t>(sizeof(CastParts) + sizeof(CastPartObjects));
}

// A buffer handed to CreateParts must hold this many bytes for the same descriptor, because
// CreateParts receives no size to check against.
std::int32_t CCast::CalcPartsBufferSize(const stCreateParts& create) {
    return static_cast<std::int32_t>(LayoutOf(create).Total());
}

// With a null block the cast allocates both the part block and a table of per-part buffers, and
// owns them. With a caller's block both of those members stay null, which is how CreateParts and
// Exit tell the two cases apart. Zero parts is valid: the cast becomes active with no records.
bool CCast::CreateCast(const CastCreate& create, void* block, std::int64_t) {
    const std::int32_t n = std::max(0, create.iPartsNum);
    const auto bytes = static_cast<std::uint64_t>(CalcCastBufferSize(create));
    if (n > 0) {
        if (block == nullptr) {
            block = Vyxlib::MemoryAllocAlign(kCastBlockAlign, bytes, kCastTag, "CCast::CreateCast", __LINE__);
            void* table =
                Vyxlib::MemoryAllocAlign(kCastBlockAlign, sizeof(void*) * static_cast<std::uint64_t>(n),
                                         kCastTag, "CCast::CreateCast", __LINE__);
            // Either allocation may have failed on its own, so both are released and the cast is
            // left with no parts and no new id.
            if (block == nullptr || table == nullptr) {
                Vyxlib::MemoryFree(block);
                Vyxlib::MemoryFree(table);
                m_iPartsNum = 0;
                m_pParts = nullptr;
                return false;
            }
            std::memset(table, 0, sizeof(void*) * static_cast<std::uint64_t>(n));
            m_pPartsBlock = block;
            m_ppPartsBuffer = static_cast<void**>(table);
        }
        std::memset(block, 0, bytes);
    }
    m_iPartsNum = n;
    m_bChara = create.bChara;
    m_bVisible = create.bVisible;
    m_bShadow = create.bShadow;
    m_bStencil = create.bStencil;
    m_bShaderFlag = create.bShaderFlag;
    m_bUpdateMatrix = create.bUpdateMatrix;
    m_bAnimAlways = create.bSkipHiddenAnim != 0 ? 0 : 1;
    m_uObjMaskMode = create.uObjMaskMode;
    m_pParts = n > 0 ? static_cast<CastParts*>(block) : nullptr;
    m_mtxWorld = kIdentityMatrix;
    m_mtxPrevWorld = kIdentityMatrix;
    m_iPrevMatrixCount = 0;
    m_uShadowShaderMode = 4;
    // The block holds all n records first and then all n object sets. Exit finds the object sets
    // with the same arithmetic, so the two must change together.
    auto* objects = reinterpret_cast<CastPartObjects*>(m_pParts + n);
    for (std::int32_t i = 0; i < n; ++i) {
        CastParts& p = *new (&m_pParts[i]) CastParts{};
        CastPartObjects* o = new (&objects[i]) CastPartObjects{};
        p.flags = 0;
        // The record only points at its objects; they live in the second half of the same block
        // and last as long as the cast, whereas the part buffers can be replaced.
        p.instance = &o->instance;
        p.motion = &o->motion;
        p.fusion = &o->fusion;
        p.visAnim = &o->visAnim;
        p.visAnim->m_Speed = 0.0f;
        p.world[0] = p.world[1] = kIdentityMatrix;
        // The mesh hooks get default routines already here, so they are not null in a part that
        // CreateParts has not filled yet.
        p.preMesh = &CCast::NoPreMesh;
        p.postMesh = &CCast::NoPostMesh;
    }
    m_bActive = 1;
    // fetch_add returns the value before the increment, so the first cast gets id 0. Relaxed order
    // is enough because only the uniqueness of the number matters.
    m_uCastId = g_castCounter.fetch_add(1, std::memory_order_relaxed);
    return true;
}

// Restarts the numbering at 0, so it has to run before the first TakeStageStream of the new round.
void CCast::StartStageStreams() {
    g_stageStreams.store(0, std::memory_order_relaxed);
}

std::uint32_t CCast::TakeStageStream() {
    return g_stageStreams.fetch_add(1, std::memory_order_relaxed);
}

// Fills one part from its descriptor, and may be called again to rebuild a part. A missing model
// or an invalid index is refused before anything is touched.
bool CCast::CreateParts(std::int32_t part, const stCreateParts& c, void* buffer) {
    if (c.pModel == nullptr || !ValidPart(part)) {
        return false;
    }
    const PartsLayout l = LayoutOf(c);
    if (buffer == nullptr) {
        // Without the table the cast lives in a caller's block, and then the caller has to supply
        // the part buffers as well.
        if (m_ppPartsBuffer == nullptr) {
            return false;
        }
        // The old buffer goes first, so a rebuild does not hold both at once. The slot is cleared
        // straight away, so that a failed allocation does not leave Exit a pointer that was
        // already freed.
        Vyxlib::MemoryFree(m_ppPartsBuffer[part]);
        m_ppPartsBuffer[part] = nullptr;
        buffer =
            Vyxlib::MemoryAllocAlign(kCastBlockAlign, l.Total(), kCastTag, "CCast::CreateParts", __LINE__);
        if (buffer == nullptr) {
            return false;
        }
        m_ppPartsBuffer[part] = buffer;
    }
    auto* at = static_cast<std::uint8_t*>(buffer);
    // Returns the current position and moves on by the given size. A size of zero yields null, and
    // the tests further down use that null to skip optional features such as masks, depth or joint
    // scale.
    auto carve = [&at](std::uint64_t bytes) {
        std::uint8_t* here = bytes != 0 ? at : nullptr;
        at += bytes;
        return here;
    };
    std::uint8_t* instanceBlock = carve(l.instance);
    std::uint8_t* motionBlock = carve(l.motion);
    std::uint8_t* fusionBlock = carve(l.fusion);
    std::uint8_t* rootBlock = carve(l.rootMotion);
    std::uint8_t* objMask = carve(l.masks);
    std::uint8_t* baseMask = carve(l.masks);
    std::uint8_t* cullMask = carve(l.masks);
    std::uint8_t* drawMask = carve(l.masks);
    auto* meshDepth = reinterpret_cast<float*>(carve(l.meshDepth));
    auto* jointScale = reinterpret_cast<Matrix44*>(carve(l.jointScale));
    auto* texSwaps = reinterpret_cast<CastTexSwap*>(carve(l.texSwaps));
    std::uint8_t* prevBlock = carve(l.prevMatrix);

    CastParts& p = m_pParts[part];
    // A plain assignment, so flags left from an earlier build of this part are dropped before the
    // descriptor's own are added.
    p.flags = kCastPartCreated;
    p.world[0] = p.world[1] = kIdentityMatrix;
    p.offset = Vector4{};
    p.rotation = Vector4{};
    p.scale = {1.0f, 1.0f, 1.0f, 0.0f};
    p.model = c.pModel;
    p.texture = c.pTexture;

    p.motion->Reset();
    p.instance->Construct(c.pModel, instanceBlock, l.joints);
    p.motion->BlendConstruct(l.joints, l.motions, motionBlock);
    p.fusion->Construct(l.joints, fusionBlock);
    *p.visAnim = CPylInstance{};
    p.visAnim->m_Speed = 0.0f;

    if (c.bVisible != 0) {
        p.flags |= kCastPartVisible;
    }
    if (c.bShadow != 0) {
        p.flags |= kCastPartShadow;
    }
    if (c.bUseJointScale != 0) {
        p.flags |= kCastPartJointScale;
    }
    if (c.bAnimAlways != 0) {
        p.flags |= kCastPartAnimAlways;
    }
    p.visAnimPending = 0;
    p.culled = 0;
    p.parentPart = c.sParentPart;
    p.parentJoint = c.sParentJoint;
    p.attach = c.sAttach;
    p.movableJoint = c.sMovableJoint;
    p.color = {1.0f, 1.0f, 1.0f, 1.0f};
    p.drawPass = c.iDrawPass;
    p.resFile = c.sResFile;
    p.resIndex = c.sResIndex;
    p.preMesh = &CCast::NoPreMesh;
    p.postMesh = &CCast::NoPostMesh;
    p.texSwapCount = static_cast<std::int16_t>(l.textures);
    p.hairColor = -1;
    p.colorVariant = -1;
    p.prevMatrix = nullptr;

    if (prevBlock != nullptr) {
        p.prevMatrix = reinterpret_cast<CastPrevMatrix*>(prevBlock);
        p.prevMatrix->m_World = kIdentityMatrix;
        p.prevMatrix->m_Joints = nullptr;
        // A model without joints keeps m_Joints null and only has the previous world matrix.
        if (l.modelJoints > 0) {
            p.prevMatrix->m_Joints = reinterpret_cast<Matrix44*>(prevBlock + sizeof(CastPrevMatrix));
            for (std::int32_t j = 0; j < l.modelJoints; ++j) {
                p.prevMatrix->m_Joints[j] = kIdentityMatrix;
            }
        }
    }
    if (c.bUseJointSub != 0) {
        // Uses the same block as Construct above; its size already allows for this because
        // LayoutOf passes bUseJointSub to CalcBufferSize.
        p.instance->ConstructPhysics(c.pModel, instanceBlock, l.joints);
    }
    // The block exists only when sMovableJoint is 0 or higher. The object is reset and bound to
    // the motion before the motion is told about it; otherwise the motion is explicitly given
    // none.
    if (rootBlock != nullptr) {
        p.rootMotion = new (rootBlock) CEVRuvMovable();
        p.rootMotion->Reset();
        p.rootMotion->Bind(*p.motion);
        p.motion->SetMovable(p.rootMotion);
    } else {
        p.rootMotion = nullptr;
        p.motion->SetMovable(nullptr);
    }
    p.objMask = objMask;
    p.baseMask = baseMask;
    p.cullMask = cullMask;
    p.drawMask = drawMask;
    if (objMask != nullptr) {
        // Clears all four masks with one call, which works because they are carved one after the
        // other. Zero means shown, so every mesh starts visible.
        std::memset(objMask, 0, 4 * l.masks);
    }
    p.meshDepth = meshDepth;
    for (std::int32_t m = 0; meshDepth != nullptr && m < l.meshes; ++m) {
        meshDepth[m] = 0.0f;
    }
    p.jointScale = jointScale;
    if (jointScale != nullptr) {
        for (std::int32_t j = 0; j < l.modelJoints; ++j) {
            // Identity leaves the joints unchanged until a scale is written.
            jointScale[j] = kIdentityMatrix;
        }
        p.instance->SetOverrideMatrices(jointScale);
    } else {
        p.instance->SetOverrideMatrices(nullptr);
    }
    p.motion->SetFusion(p.fusion);
    // The motion is given the instance's matrix array as its target, so this must come after both
    // have been constructed.
    p.motion->SetMatrices(p.instance->m_MotionMatrices);
    p.motion->SetOutputMode(true);
    p.instance->SetUserData(c.pTexture);
    p.texSwaps = texSwaps;
    for (std::int32_t i = 0; texSwaps != nullptr && i < l.textures; ++i) {
        // An entry of -1 and null stands for no swap on that texture.
        texSwaps[i] = {-1, -1, -1, nullptr};
    }
    p.attachOffset = Vector4{};
    // These flags cover the whole cast: one part in the pass is enough to raise them, and
    // ZeroFields lowers them again.
    if (c.iDrawPass == 1) {
        m_bHasPass1 = 1;
    } else if (c.iDrawPass == 2) {
        m_bHasPass2 = 1;
    }
    return true;
}

// Ends in ZeroFields, so a second call finds no parts and frees nothing twice.
void CCast::Exit() {
    // Effects that follow this cast forget it before it leaves its pool.
    if (CEffectCtrl* effects = CEffectCtrl::GetActive()) {
        effects->DetachOwner(this);
    }
    if (m_pParts != nullptr) {
        // The objects are destroyed while the record pointer, the part count and the buffers they
        // were constructed on are all still there.
        auto* objects = reinterpret_cast<CastPartObjects*>(m_pParts + m_iPartsNum);
        for (std::int32_t i = 0; i < m_iPartsNum; ++i) {
            objects[i].~CastPartObjects();
        }
    }
    // A null m_pPartsBlock means the memory belongs to the caller and is left alone. Otherwise the
    // part buffers go before the table that lists them.
    if (m_pPartsBlock != nullptr) {
        for (std::int32_t i = 0; m_ppPartsBuffer != nullptr && i < m_iPartsNum; ++i) {
            Vyxlib::MemoryFree(m_ppPartsBuffer[i]);
        }
        Vyxlib::MemoryFree(m_ppPartsBuffer);
        Vyxlib::MemoryFree(m_pPartsBlock);
    }
    ZeroFields();
}

// Animation runs with or without a camera; the mesh culling needs one and is skipped when it is
// null.
void CCast::Update(std::uint32_t, float dt, const Vyxlib::CCamera* camera) {
    UpdateAnim(dt);
    UpdateVisAnim(dt);
    if (camera != nullptr) {
        UpdateObjMask(camera);
    }
}

// Closes the frame: the current world matrix and position become the previous ones, and each
// part's buffers are flipped. It must not overlap an update of the same cast, since it rewrites
// the masks and flags that the update side works on.
void CCast::Sync() {
    m_mtxPrevWorld = m_mtxWorld;
    for (std::int32_t i = 0; i < m_iPartsNum; ++i) {
        CastParts& p = m_pParts[i];
        p.flags ^= kCastPartBuffer;
        p.instance->FlipMatrices();
        OnPartsSync(i, p.instance);
        // Parts without masks are still flipped and reported above; only the mask work is left out
        // for them.
        if (p.model == nullptr || p.objMask == nullptr) {
            continue;
        }
        const auto meshes = static_cast<std::int32_t>(p.model->GetObjectCount());
        // A pending request restores the base mask once and takes precedence over a playing
        // visibility animation, which is applied again from the next Sync.
        if (p.visAnim != nullptr && p.visAnimPending != 0) {
            std::memcpy(p.objMask, p.baseMask, static_cast<std::size_t>(meshes));
            p.visAnimPending = 0;
        } else if (p.visAnim != nullptr && p.visAnim->m_Playing != 0) {
            p.visAnim->Apply(p.objMask, meshes);
        }
        // The view culling of the update just ended replaces the visibility for the meshes it judged.
        if (p.culled != 0) {
            std::memcpy(p.objMask, p.cullMask, static_cast<std::size_t>(meshes));
            p.culled = 0;
        }
        // The update side writes objMask while the render worker draws: the passes read this copy.
        std::memcpy(p.drawMask, p.objMask, static_cast<std::size_t>(meshes));
    }
    m_vPrevPos = m_vPos;
    m_bSyncMark = 0;
    // The drawable state is sampled once here, so later changes to the visibility flags do not
    // alter the latch until the next Sync.
    m_bVisibleLatch = IsDrawable() ? 1 : 0;
}

// Option 0 turns the extra draw on and option 1 turns it off; any other value keeps the present
// setting.
void CCast::SetObjType(std::int32_t type) {
    m_iObjType = type;
    const std::uint32_t option = GetSystemWork().graphicsB;
    if (option == 0) {
        m_bExtraDraw = 1;
    } else if (option == 1) {
        m_bExtraDraw = 0;
    }
}

void CCast::SetPartsUpdateRoutine(CastPartsUpdateCallback routine) {
    g_partsUpdateRoutine = routine;
}

// Copies the routine registered at this moment, so registration has to come first, and a later
// registration does not reach casts already set up. The first argument is ignored.
void CCast::SetPartsUpdateCallback(std::uint32_t, std::uint64_t argument) {
    m_pPartsUpdateCallback = g_partsUpdateRoutine;
    m_pPartsUpdateArg = argument;
}

// Records exist for all parts once CreateCast has run; this bit tells whether CreateParts has
// filled the one asked for.
bool CCast::IsPartsCreated(std::int32_t part) const {
    return ValidPart(part) && (m_pParts[part].flags & kCastPartCreated) != 0;
}

bool CCast::IsVisAnimPlaying(std::int32_t part) const {
    return ValidPart(part) && m_pParts[part].visAnim != nullptr && m_pParts[part].visAnim->m_Playing != 0;
}

CastParts* CCast::GetPartsRecord(std::int32_t part) const {
    return ValidPart(part) ? &m_pParts[part] : nullptr;
}

const CastAnimPlay* CCast::GetPartsAnimPlay(std::int32_t part) const {
    return ValidPart(part) ? &m_pParts[part].animPlay : nullptr;
}

const CastVisAnimPlay* CCast::GetPartsVisAnimPlay(std::int32_t part) const {
    return ValidPart(part) ? &m_pParts[part].visAnimPlay : nullptr;
}

// Counts the model's joints, not the possibly larger number the buffers were sized for: a 40-joint
// model created with sJointNum 60 still reports 40.
std::int32_t CCast::GetPartsJointNum(std::int32_t part) const {
    if (!ValidPart(part) || m_pParts[part].model == nullptr) {
        return 0;
    }
    return static_cast<std::int32_t>(m_pParts[part].model->GetJointCount());
}

CPhyGex2Instance* CCast::GetPartsInstance(std::int32_t part) const {
    return ValidPart(part) ? m_pParts[part].instance : nullptr;
}

// Without the kCastUserMatrix flag the caller gets a default-constructed matrix, even if m_mtxUser
// holds something. Like the vector getters below, it writes through out and returns the same
// pointer.
Matrix44* CCast::GetUserMatrix(Matrix44* out) const {
    *out = (m_uStateFlags & kCastUserMatrix) != 0 ? m_mtxUser : Matrix44{};
    return out;
}

Vector4* CCast::GetPos(Vector4* out) const {
    *out = m_vPos;
    return out;
}

Vector4* CCast::GetRot(Vector4* out) const {
    *out = m_vRot;
    return out;
}

Vector4* CCast::GetScale(Vector4* out) const {
    *out = m_vScale;
    return out;
}

Vector4* CCast::GetPrevPos(Vector4* out) const {
    *out = m_vPrevPos;
    return out;
}

Vector4* CCast::GetColor(Vector4* out) const {
    *out = m_vColor;
    return out;
}

Vector4* CCast::GetUserVector(Vector4* out) const {
    *out = m_vUser;
    return out;
}

// The centre is taken as a fixed 0.5 above the position, regardless of scale: y of 2.0 gives 2.5.
Vector4* CCast::GetCenterPos(Vector4* out) const {
    *out = {m_vPos.x, m_vPos.y + 0.5f, m_vPos.z, m_vPos.w};
    return out;
}

// Forces w to 1 whatever the caller passes; the part setters below store w as given.
void CCast::SetPos(const Vector4& v) {
    m_vPos = {v.x, v.y, v.z, 1.0f};
}

void CCast::SetPartsPos(const Vector4& v, std::int32_t part) {
    if (ValidPart(part)) {
        m_pParts[part].offset = v;
    }
}

void CCast::SetPartsRot(const Vector4& v, std::int32_t part) {
    if (ValidPart(part)) {
        m_pParts[part].rotation = v;
    }
}

void CCast::SetPartsScale(const Vector4& v, std::int32_t part) {
    if (ValidPart(part)) {
        m_pParts[part].scale = v;
    }
}

// Overwrites the colour of every part, so individual part colours have to be set after this call.
void CCast::SetColor(const Vector4& rgba) {
    for (std::int32_t i = 0; i < m_iPartsNum; ++i) {
        SetPartsColor(i, rgba);
    }
    m_vColor = rgba;
}

void CCast::SetPartsColor(std::int32_t part, const Vector4& rgba) {
    if (ValidPart(part)) {
        m_pParts[part].color = rgba;
    }
}

void CCast::SetPartsAttach(std::int32_t part, std::int16_t attach, std::int16_t parentPart,
                           std::int16_t parentJoint) {
    if (ValidPart(part)) {
        m_pParts[part].attach = attach;
        m_pParts[part].parentPart = parentPart;
        m_pParts[part].parentJoint = parentJoint;
    }
}

bool CCast::IsPartsVisible(std::int32_t part) const {
    return ValidPart(part) && (m_pParts[part].flags & kCastPartVisible) != 0;
}

// A mask byte of 0 means shown. A part without masks reports every mesh as visible, before the
// mesh index is even checked. The answer comes from objMask, so between two Syncs it can differ
// from the drawMask copy being drawn.
bool CCast::IsMeshVisible(std::int32_t part, std::int32_t mesh) const {
    if (!ValidPart(part)) {
        return false;
    }
    const CastParts& p = m_pParts[part];
    if (p.objMask == nullptr) {
        return true;
    }
    if (p.model == nullptr || mesh < 0 || mesh >= static_cast<std::int32_t>(p.model->GetObjectCount())) {
        return false;
    }
    return p.objMask[mesh] == 0;
}

// Gives -1 when the part is invalid or has no model, so callers need to check the result before
// using it as an index.
std::int32_t CCast::GetJointIndex(std::int32_t part, std::uint32_t id) const {
    if (!ValidPart(part) || m_pParts[part].model == nullptr) {
        return -1;
    }
    return m_pParts[part].model->FindJointById(id);
}

std::int32_t CCast::GetJointIndexByName(std::int32_t part, const char* name) const {
    if (!ValidPart(part) || m_pParts[part].model == nullptr || name == nullptr) {
        return -1;
    }
    return m_pParts[part].model->FindJointByName(name);
}
