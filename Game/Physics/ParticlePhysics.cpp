/*
 * Simulates a character's hair, clothes and accessories as particle chains, and its bust and hips
 * as spring points. Create builds the chains and collision shapes from resident files while the
 * cast stands at the origin. UpdateCollision poses the shapes, UpdateSpringPoints steps the
 * springs, and Simulate runs each active chain through anchors, preparation, integration and
 * relaxation before UpdatePose turns particles into joint matrices. Results go into the half of a
 * double buffer that is not on show; SwapBuffer flips the halves and ApplyToModel writes the
 * published one into the model. Form, space switches and refresh flags are shared by these steps.
 */
#include "Game/Physics/ParticlePhysics.h"

#include "Engine/File/ResManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/AnimInfo.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/Cast/Cast.h"
#include "Game/Obj/Role/RolePlayable.h"
#include "Game/Physics/PhysicsData.h"
#include "Game/Physics/PhysicsForce.h"
#include "Game/Physics/PhysicsMath.h"
#include "Game/Physics/PhysicsSolver.h"
#include "Game/Physics/SpringPoint.h"
#include "Game/Physics/StaticPhysicsData.h"
#include "Source_Dx11/System/Quaternion.h"
#include "Source_Dx11/System/StrCrc.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

using namespace phys;
using platform::os::DebugPrint;

namespace {

// IntegrateChain uses this fixed step for the motion itself. The step the caller passes down is
// used there just to age touch impulses, so a longer frame does not stretch the integration.
constexpr float kStep = 1.0f / 60.0f;
constexpr float kGravity = -3.92266f;
constexpr std::int32_t kCategoryCount = 5;
constexpr std::int32_t kHairIdCount = 150;

const std::uint32_t kThorax = StrCrc("thorax").Value();
const std::uint32_t kHips = StrCrc("hips").Value();
const std::uint32_t kHipsAS = StrCrc("hips_AS01").Value();
// Right comes first, left second. The side index used for springs, tracks and reset flags follows
// this order, so swapping the two would cross the sides everywhere.
const std::uint32_t kBustBone[2] = {StrCrc("bust_R00").Value(), StrCrc("bust_L00").Value()};

// Returns null both for a count of zero or less and when the region is full, so callers test the
// pointer and not just the count. The size is rounded up to a multiple of 16: three records of 20
// bytes take 64, not 60.
template <typename T> T* AllocArray(std::int32_t n) {
    if (n <= 0) {
        return nullptr;
    }
    const std::uint64_t bytes = (sizeof(T) * static_cast<std::uint64_t>(n) + 15) & ~std::uint64_t{15};
    void* block = MemoryCtrl::AllocAlign(MemoryRegion::kPhysicsMem, 16, bytes);
    if (block == nullptr) {
        DebugPrint("CParticlePhysics: no PHYSICS_MEM for %d records of %zu bytes\n", n, sizeof(T));
        return nullptr;
    }
    T* items = static_cast<T*>(block);
    for (std::int32_t i = 0; i < n; ++i) {
        new (&items[i]) T();
    }
    return items;
}

// Runs no destructors, so records kept in these arrays must not own anything. Taking the pointer
// by reference lets it be nulled, so a freed block cannot be handed back twice through the same
// member.
template <typename T> void FreeArray(T*& items) {
    MemoryCtrl::Free(MemoryRegion::kPhysicsMem, items);
    items = nullptr;
}

Vector4 Translation(const Matrix44& m) {
    return {m.m[3][0], m.m[3][1], m.m[3][2], 1.0f};
}

// Translation lives in row 3, so clearing that row leaves the upper 3x3 as it is, any scale
// included. The matrix comes in by value and the caller's copy stays untouched.
Matrix44 Rotation(Matrix44 m) {
    m.m[3][0] = m.m[3][1] = m.m[3][2] = 0.0f;
    m.m[3][3] = 1.0f;
    return m;
}

Matrix44 WithTranslation(Matrix44 m, const Vector4& t) {
    m.m[3][0] = t.x;
    m.m[3][1] = t.y;
    m.m[3][2] = t.z;
    m.m[3][3] = 1.0f;
    return m;
}

Matrix44 Mul(const Matrix44& a, const Matrix44& b) {
    Matrix44 r;
    MatrixMultiply(&r, a, b);
    return r;
}

// A zero length fails the first test, and so does NaN; an infinite one fails the second. Each
// gives a default vector instead of a division, so degenerate directions do not spread NaN into
// the chains.
Vector4 Unit(const Vector4& v) {
    const float l = Length3(v);
    return l > 0.0f && std::isfinite(l) ? Vector4{v.x / l, v.y / l, v.z / l, 0.0f} : Vector4{};
}

// The body table: 1 when the character shows bust springs in that form.
bool BustTable(std::int32_t id, std::int32_t form) {
    // Ids outside 0 to 69 count as having no springs. Id 18 has them in form 1 alone, so (18, 0)
    // gives false and (18, 1) gives true.
    if (id < 0 || id >= 70 || id == 8 || id == 40) {
        return false;
    }
    return !(id == 18 && form != 1);
}

// Writes the side on a match and leaves it alone otherwise, so callers set it beforehand if they
// read it either way.
bool IsBustBone(std::uint32_t hash, std::int32_t* side) {
    for (std::int32_t s = 0; s < 2; ++s) {
        if (hash == kBustBone[s]) {
            *side = s;
            return true;
        }
    }
    return false;
}

const std::uint8_t* ResidentData(std::int32_t id, std::uint64_t* size) {
    *size = 0;
    // A file that is not built yet gives null with size 0. Create then logs the pair of files and
    // leaves that slot without a chain.
    if (id < 0 || (CResManager::GetFlags(id) & kResBuilt) == 0) {
        return nullptr;
    }
    return static_cast<const std::uint8_t*>(CResManager::GetData(id, size));
}

} // namespace

// Maps a chain slot to its shake and collision files. Slots 0 and 1 are the two forms' costumes by
// category, 2 to 4 the hair, 5 and 6 the same costumes by their own number, and 7 upwards the
// accessories. Create skips a source whose shake id is negative.
PhysChainSource GetChainSource(std::int32_t slot, const CharaDressData& dress) {
    PhysChainSource s;
    if (slot == 0 || slot == 1) {
        const std::int32_t category = CStaticPhysicsData::GetCategory(dress.costume[slot]);
        if (category < 0 || category >= kCategoryCount) {
            DebugPrint("CParticlePhysics: costume %d has category %d outside 0..4: no chain\n",
                       dress.costume[slot], category);
            return s;
        }
        return {CStaticPhysicsData::kShakeFileBase + category, CStaticPhysicsData::kCollFileBase + category};
    }
    if (slot >= 2 && slot <= 4) {
        const std::int32_t hair = dress.hairstyle[slot - 2];
        if (hair == -1) {
            return s;
        }
        // The value -1 means no hair and passes silently above, while other ids out of range are
        // logged. Hair 5 gives shake file 10899 and collision file 12144.
        if (hair < 0 || hair >= kHairIdCount) {
            DebugPrint("CParticlePhysics: hair id %d outside 0..149: no chain\n", hair);
            return s;
        }
        return {10894 + hair, 12139 + hair};
    }
    if (slot == 5 || slot == 6) {
        const std::int32_t r = dress.costume[slot - 5] % CStaticPhysicsData::kCostumeKinds;
        if (r < 0) {
            return s;
        }
        // Shake files run on without a gap, but collision files jump at 40: a remainder of 39
        // gives 11083 and 12328, while 40 gives 11084 and 12340.
        return {11044 + r, r < 40 ? 12289 + r : 12300 + r};
    }
    if (slot >= 7 && slot < kPhysChainSlots) {
        const std::int32_t item = dress.slot[slot - 7].item;
        if (item < 0 || item >= 4500) {
            return s;
        }
        // Items below 4000 share files every 800 numbers: item 1650 leaves 50 and gives 11384 and
        // 12640. From 4000 on they repeat every 100: item 4123 leaves 23 and gives 16338 and
        // 16238.
        if (item < 4000) {
            return {11334 + item % 800, 12590 + item % 800};
        }
        return {16315 + (item - 4000) % 100, 16215 + (item - 4000) % 100};
    }
    return s;
}

CParticlePhysics::CParticlePhysics() {
    Clear();
}

CParticlePhysics::~CParticlePhysics() {
    m_pCast = nullptr;
    m_pChara = nullptr;
    FreeParticleAndCollisionMemory();
    for (std::uint8_t*& mask : m_pJointMask) {
        FreeArray(mask);
    }
}

// Drops pointers without freeing what they point to, so memory must be freed first, as Release
// does. The joint masks and the motion tables are not covered here; FreeMotionMaskMemory and
// FreeAnimInfoMemory handle those.
void CParticlePhysics::ResetMembers() {
    m_eCharaID = 0;
    for (PhysChain& c : m_aChain) {
        c = PhysChain{};
    }
    for (PhysCollSet& c : m_aCollSet) {
        c = PhysCollSet{};
    }
    for (auto& form : m_apGroupChain) {
        std::fill(std::begin(form), std::end(form), nullptr);
    }
    for (auto& form : m_apGroupColl) {
        std::fill(std::begin(form), std::end(form), nullptr);
    }
    for (PhysDataFileId& id : m_aDataFileId) {
        id = PhysDataFileId{};
    }
    m_uCategory[0] = m_uCategory[1] = 0;
    m_iPartsId[0] = m_iPartsId[1] = 0;
    m_pCurAnim[0] = m_pCurAnim[1] = nullptr;
    m_OverrideAnim[0] = m_OverrideAnim[1] = PhysOverrideAnim{};
    for (auto& form : m_aBust) {
        form[0] = form[1] = PhysSpringPoint{};
    }
    m_aBustParam[0] = m_aBustParam[1] = PhysSpringPoint{};
    m_HipsJoint = PhysSpringPoint{};
    m_iBustTrack[0] = m_iBustTrack[1] = -1;
    m_bBustLeftOn = m_bBustRightOn = m_bBustLeftOnNext = m_bBustRightOnNext = 0;
    m_vLastWind = {};
    m_bBustOff = 0;
    m_bFreeze = 0;
    m_Body = PhysBody{};
    m_bActive = 0;
    m_bActionMode = 0;
    m_bGroupAnimMode = 0;
    m_bGroupAnimated[0] = m_bGroupAnimated[1] = 0;
    m_uResetReq = 0;
    m_uSimFlags = 0;
    m_fSimParamA = m_fSimParamB = 0.0f;
    m_fOwnerParamA = m_fOwnerParamB = 0.0f;
    m_uOwnerFlags = 0;
    m_bMaskActive = 0;
    // The value -1 stands for no finished step yet. UpdateAnchors and UpdateCollision then look up
    // all their joints afresh whatever the refresh flags say.
    m_iLastForm = -1;
    m_iLastHair = 0;
    m_bLastFlag = 0;
    m_uStepCount = 0;
    m_iBoneHashNum = 0;
}

void CParticlePhysics::Clear() {
    m_pCast = nullptr;
    m_pChara = nullptr;
    ResetMembers();
    m_uMtxBuf = 0;
    m_bWorldPos = m_bWorldRot = m_bUpdatePartMatrix = 1;
    m_bWorldSpace = 1;
    m_bFrameReady = 0;
    m_bRefresh[0] = m_bRefresh[1] = 1;
    m_mtxCastRot = m_mtxCastRotInv = kIdentityMatrix;
}

void CParticlePhysics::SetOwner(CCast* cast, CRolePlayable* role) {
    m_pCast = cast;
    m_pChara = role;
    m_bUpdatePartMatrix = 1;
    m_bFrameReady = 0;
}

void CParticlePhysics::SetWorldPos(std::uint8_t on) {
    // The combined space flag follows this one switch for the moment; SyncWorldSpace later sets it
    // from both switches. The reset is requested, not run, because positions held in the old space
    // are replaced in the next step.
    const std::uint8_t before = m_bWorldSpace;
    m_bWorldPos = on;
    m_bWorldSpace = on;
    if (before != 0) {
        Update(true);
    }
}

void CParticlePhysics::SetWorldRot(std::uint8_t on) {
    const std::uint8_t before = m_bWorldSpace;
    m_bWorldRot = on;
    m_bWorldSpace = on;
    if (before != 0) {
        Update(true);
    }
}

// The group tables point into m_aChain and own nothing, so they are just emptied. The counts
// inside the chains and sets keep their values; Release wipes them right afterwards through
// ResetMembers, and any new caller that keeps the object in use has to do the same.
void CParticlePhysics::FreeParticleAndCollisionMemory() {
    for (std::int32_t s = 0; s < kPhysChainSlots; ++s) {
        PhysChain& c = m_aChain[s];
        FreeArray(c.m_pParticle);
        FreeArray(c.m_pLink);
        FreeArray(c.m_pParticleEx);
        PhysCollSet& set = m_aCollSet[s];
        FreeArray(set.m_pCapsule);
        FreeArray(set.m_pSphere);
        FreeArray(set.m_pPlane);
    }
    for (auto& form : m_apGroupChain) {
        std::fill(std::begin(form), std::end(form), nullptr);
    }
    for (auto& form : m_apGroupColl) {
        std::fill(std::begin(form), std::end(form), nullptr);
    }
}

// The order matters: ResetMembers overwrites the chain and collision records, so their arrays have
// to be freed before it runs.
void CParticlePhysics::Release() {
    m_bWorldPos = m_bWorldRot = m_bUpdatePartMatrix = 1;
    m_bFrameReady = 0;
    m_pCast = nullptr;
    m_pChara = nullptr;
    FreeParticleAndCollisionMemory();
    FreeAnimInfoMemory();
    FreeMotionMaskMemory();
    ResetMembers();
}

void CParticlePhysics::FreeMotionMaskMemory() {
    for (std::uint8_t*& mask : m_pJointMask) {
        FreeArray(mask);
    }
    m_iJointMaskNum = 0;
}

// There are two kinds of ownership. Without m_pAnimBlock the body table is on loan from
// CStaticPhysicsData and is handed back once, since the pointer is nulled first. With a block,
// both tables go away with that single block, so neither may be freed by itself.
void CParticlePhysics::FreeAnimInfoMemory() {
    if (m_pAnimBlock == nullptr) {
        if (m_pAnimInfo[0] != nullptr) {
            m_pAnimInfo[0] = nullptr;
            CStaticPhysicsData::Return();
        }
    } else {
        MemoryCtrl::Free(MemoryRegion::kPhysicsMem, m_pAnimBlock);
        m_pAnimBlock = nullptr;
        m_pAnimInfo[0] = m_pAnimInfo[1] = nullptr;
    }
    m_bAnimInfoReady = 0;
    m_pCurAnim[0] = m_pCurAnim[1] = nullptr;
    // A build left half way starts again from its sizing.
    m_uAnimStage = 0;
    m_uBuildStage = 0;
    m_iBuildIndex = 0;
    m_iBuildOffset = 0;
}

// Does nothing once the tables are ready; FreeAnimInfoMemory has to run before another set of
// motions can be taken. The table counts as ready even if none was lent, because the binding code
// copes with a null table and leaves the body to the physics.
bool CParticlePhysics::Setup(const std::int32_t* motionIndices, std::int32_t count, std::uint8_t variant) {
    if (m_bAnimInfoReady != 0) {
        return true;
    }
    m_bGroupAnimMode = variant;
    m_pAnimInfo[1] = nullptr;
    m_iAnimInfoNum[1] = 0;
    m_pAnimInfo[0] = CStaticPhysicsData::Lend(motionIndices, count, variant, &m_iAnimInfoNum[0], this);
    m_pAnimBlock = nullptr;
    m_bAnimInfoReady = 1;
    ClearAnimBindings();
    return true;
}

void CParticlePhysics::SetOverrideAnim(std::int32_t layer, const Vyxlib::CRuv* motion) {
    if (layer == 0 || layer == 1) {
        // The request is kept until the next SimulateStep, which binds it and clears both layers.
        // A second request for the same layer before then replaces the first. The layer number
        // doubles as the state that the binding code checks.
        m_OverrideAnim[layer] = {1, layer, motion};
    }
}

void CParticlePhysics::ClearCurAnim(std::int32_t layer) {
    if (layer == 0 || layer == 1) {
        m_pCurAnim[layer] = nullptr;
    }
}

// The flag selects which table must exist, while the tracks searched are those of the given entry.
// Hash 0 marks a missing bone and never matches, so particles without a bone get -1.
std::int32_t CParticlePhysics::FindAnimTrack(bool body, const PhysAnimInfo* entry, std::uint32_t hash) const {
    if (hash == 0 || m_pAnimInfo[body ? 0 : 1] == nullptr || entry == nullptr || entry->m_pTrack == nullptr) {
        return -1;
    }
    for (std::int32_t t = 0; t < entry->m_iTrackNum; ++t) {
        if (entry->m_pTrack[t].m_uBoneHash == hash) {
            return t;
        }
    }
    return -1;
}

const PhysAnimInfo* CParticlePhysics::FindAnimEntry(std::int32_t layer, const Vyxlib::CRuv* motion) const {
    // Entries without a motion never match.
    for (std::int32_t e = 0; motion != nullptr && e < m_iAnimInfoNum[layer]; ++e) {
        if (m_pAnimInfo[layer][e].m_pMotion == motion) {
            return &m_pAnimInfo[layer][e];
        }
    }
    return nullptr;
}

void CParticlePhysics::BindAnimTracks() {
    // A negative state on the body layer leaves everything as it is, the hair binding included,
    // because the return comes before BindHairTracks.
    if (m_OverrideAnim[0].m_iState < 0) {
        return;
    }
    m_bGroupAnimated[0] = m_bGroupAnimated[1] = 0;
    // Without a table, or with a state other than 0, the body motion is unbound. Track numbers
    // left in the particles do no harm then, because PrepareParticles reads them together with
    // m_pCurAnim.
    if (m_pAnimInfo[0] == nullptr || m_OverrideAnim[0].m_iState != 0) {
        m_pCurAnim[0] = nullptr;
        m_iBustTrack[0] = m_iBustTrack[1] = -1;
    } else {
        const PhysAnimInfo* entry = FindAnimEntry(0, m_OverrideAnim[0].m_pMotion);
        m_pCurAnim[0] = entry;
        if (entry != nullptr) {
            const std::int32_t form = Form() == 1 ? 1 : 0;
            for (std::int32_t f = 0; f < 2; ++f) {
                // Groups 0 and 2 hold the costume chains. They are bound for both forms here, so a
                // change of form can go on using the tracks without a new request.
                for (const std::int32_t g : {0, 2}) {
                    PhysChain* chain = m_apGroupChain[f][g];
                    if (chain == nullptr || chain->m_pParticle == nullptr) {
                        continue;
                    }
                    const std::int32_t n = std::min(chain->m_iParticleNum, chain->m_iParticleUsed);
                    bool animated = false;
                    for (std::int32_t i = 0; i < n; ++i) {
                        PhysParticle& p = chain->m_pParticle[i];
                        const std::int32_t track = FindAnimTrack(true, entry, p.m_uBoneHash);
                        animated = animated || track >= 0;
                        // In group mode no particle keeps a track of its own. One animated
                        // particle is enough to mark its whole group, and PrepareParticles then
                        // hands all of that group to the motion.
                        p.m_iAnimTrack = m_bGroupAnimMode != 0 ? -1 : track;
                    }
                    if (m_bGroupAnimMode != 0 && f == form && animated) {
                        m_bGroupAnimated[g == 0 ? 0 : 1] = 1;
                    }
                }
            }
            if (m_pChara != nullptr) {
                for (std::int32_t side = 0; side < 2; ++side) {
                    const std::uint32_t hash = m_aBust[form][side].m_uJointHashB;
                    // The bone must be in the motion and have keys as well as a track in the
                    // table. Otherwise the side gets -1 and its spring stays in charge.
                    const std::int32_t channel = entry->m_pMotion->FindJoint(hash);
                    m_iBustTrack[side] = channel >= 0 && entry->m_pMotion->GetMaxKeyCount(channel) > 0
                                             ? FindAnimTrack(true, entry, hash)
                                             : -1;
                }
            }
        }
    }
    BindHairTracks();
}

// Binds the hair chains when a usable request for layer 1 is waiting. Otherwise it decides whether
// the present binding may last. An entry that cannot be found unbinds the motion and leaves the
// particles' track numbers alone.
void CParticlePhysics::BindHairTracks() {
    // Hair motions come with the hair table, which only the action characters build.
    if (m_OverrideAnim[1].m_bOn != 0 && m_pAnimInfo[1] != nullptr && m_OverrideAnim[1].m_iState == 1) {
        const PhysAnimInfo* entry = FindAnimEntry(1, m_OverrideAnim[1].m_pMotion);
        m_pCurAnim[1] = entry;
        if (entry == nullptr) {
            return;
        }
        for (const std::int32_t slot : {2, 4, 3}) {
            PhysChain& chain = m_aChain[slot];
            const std::int32_t n = chain.m_pParticle != nullptr ? std::min(chain.m_iParticleNum, chain.m_iParticleUsed) : 0;
            for (std::int32_t i = 0; i < n; ++i) {
                chain.m_pParticle[i].m_iAnimTrack = FindAnimTrack(false, entry, chain.m_pParticle[i].m_uBoneHash);
            }
        }
        return;
    }
    // Without a new hair motion the bound one lasts while the hair part still plays it.
    if (m_OverrideAnim[1].m_bOn == 0 && m_pCast != nullptr && m_pChara != nullptr) {
        const CastParts* hair = m_pCast->GetPartsRecord(MapPart(2, kRoleBra));
        const CBlendRuvInstance* motion = hair != nullptr ? hair->motion : nullptr;
        if (motion != nullptr) {
            if (motion->GetMotion() == nullptr || (motion->GetFlags() & Vyxlib::CRuvInstance::kStopped) != 0) {
                m_pCurAnim[1] = nullptr;
            }
            return;
        }
    }
    // Reached without a hair record, a motion on it or an owner, and also when a request came in
    // that could not be used. In each case the hair goes back to the physics.
    m_pCurAnim[1] = nullptr;
}

bool CParticlePhysics::IsLastFrameAction() const {
    // The hold after the last frame belongs to the action characters' category-15 actions, which the
    // character reports through its role owner; without one nothing holds past the track.
    return false;
}

// Tells whether the motion, and not the physics, drives a bone at this frame. With a track from 10
// to 50 and still spans 20 to 30 in one key set and 25 to 40 in the other, frame 27 lies in both
// and gives false, while frame 22 lies in one and gives true. Past frame 50 the answer depends on
// lastFrameAction.
bool CParticlePhysics::MotionHolds(const PhysAnimTrack& track, float frame, bool lastFrameAction) const {
    if (track.m_iKeyMax == 0) {
        return false;
    }
    const auto f = static_cast<std::int32_t>(frame);
    if (track.m_iLastFrame == 0 || f < track.m_iFirstFrame || f > track.m_iLastFrame) {
        return track.m_iLastFrame != 0 && lastFrameAction && f >= track.m_iLastFrame;
    }
    // The first row of spans holds the starts and the second the ends, and both ends count as
    // inside. A set without spans is never inside, so one empty key set keeps the motion in charge
    // for the whole track.
    const auto inside = [f](const std::int16_t* const* spans, std::int32_t n) {
        for (std::int32_t i = 0; i < n; ++i) {
            if (spans[0] != nullptr && f >= spans[0][i] && f <= spans[1][i]) {
                return true;
            }
        }
        return false;
    };
    // Where both key sets hold still the physics takes over.
    return !(inside(track.m_pKey0, track.m_iKeyNum[0]) && inside(track.m_pKey1, track.m_iKeyNum[1]));
}

std::int32_t CParticlePhysics::Form() const {
    return m_pChara != nullptr ? m_pChara->GetForm() : 0;
}

// Works by pointer distance, so the chain must be an element of m_aChain. The group tables hold
// such pointers and nothing else.
std::int32_t CParticlePhysics::SlotOf(const PhysChain* chain) const {
    return static_cast<std::int32_t>(chain - m_aChain);
}

// Turns the part kind stored in the files into an index of a cast part, or -1. Kinds from
// kCastAttachPartFirst on are already indices and pass straight through. The others are first
// adjusted to the slot and then looked up in the role, so the same file can serve different bodies
// and hair parts.
std::int32_t CParticlePhysics::MapPart(std::int32_t slot, std::int32_t partKind) const {
    if (partKind >= kCastAttachPartFirst) {
        return partKind < kPhysCastParts ? partKind : -1;
    }
    if (m_pChara == nullptr || partKind < 0) {
        return -1;
    }
    std::int32_t kind = partKind;
    // One costume file serves both forms: its body kind is the form's own body.
    if (kind == kRoleBody0 && (slot == 1 || slot == 6)) {
        kind = kRoleBody1;
    }
    // Hair files name one common kind, and the slot decides which hair part is meant: slot 2 gives
    // kRoleHairA, slot 4 gives kRoleHairA + 2. Create relies on this when it passes kRoleBra for
    // the hair slots.
    if (kind == kRoleBra && slot >= 2 && slot <= 4) {
        kind = kRoleHairA + (slot - 2);
    }
    if (kind >= kRoleSetParts) {
        return -1;
    }
    return m_pChara->GetPartIndex(0, kind, m_pChara->GetMode());
}

// Reports the first missing bone and stays silent about later ones, whatever their hash. It is
// called from per-frame code, where a message each time would flood the log.
void CParticlePhysics::LogMissingBone(std::uint32_t hash) const {
    if (m_bMissingBoneLogged == 0) {
        m_bMissingBoneLogged = 1;
        DebugPrint(
            "CParticlePhysics: character %d model lacks bone 0x%08x: its primitive or point is skipped\n",
            m_eCharaID, hash);
    }
}

// Builds all chains, collision sets and group tables for one character. It expects chain memory
// from an earlier build to have been freed, because the records are overwritten with fresh ones.
// Slots whose part, files or data are unusable are skipped one by one, so a bad accessory does not
// cost the hair its physics.
void CParticlePhysics::Create(std::int32_t charaId, std::uint8_t actionMode, const CharaDressData* dress) {
    m_bWorldSpace = 1;
    m_bActive = 0;
    m_bActionMode = actionMode;
    m_bBustOff = 0;
    m_uResetReq = 0;
    m_iLastForm = -1;
    m_iLastHair = 0;
    m_bRefresh[0] = m_bRefresh[1] = 1;
    m_bMaskActive = 0;
    m_uStepCount = 0;
    m_bBustLeftOn = m_bBustRightOn = 1;
    m_pCurAnim[0] = m_pCurAnim[1] = nullptr;
    m_iBustTrack[0] = m_iBustTrack[1] = -1;
    m_bFreeze = 0;
    CharaDressData record{};
    // A dress handed in wins over the one in the game work. With neither a dress nor a valid id,
    // the default record is used.
    if (dress != nullptr) {
        record = *dress;
    } else if (charaId >= 0 && charaId < kCharaRecordCount) {
        record = GetGameWork().chara[charaId].dress;
    }
    // Without a cast there is nothing to build from, yet the object still counts as active. The
    // simulation functions test the owner for themselves.
    if (m_pCast == nullptr) {
        m_bActive = 1;
        return;
    }
    // The motion masks serve action mode alone. Both bodies are measured and the larger joint
    // count is used, so one pair of masks fits either form: 120 and 135 joints give 135 entries.
    if (actionMode != 0 && m_pChara != nullptr) {
        std::int32_t joints = 0;
        for (const std::int32_t kind : {kRoleBody0, kRoleBody1}) {
            const CastParts* parts =
                m_pCast->GetPartsRecord(m_pChara->GetPartIndex(0, kind, m_pChara->GetMode()));
            if (parts != nullptr && parts->model != nullptr) {
                joints = std::max(joints, static_cast<std::int32_t>(parts->model->GetJointCount()));
            }
        }
        for (std::uint8_t*& mask : m_pJointMask) {
            if (mask == nullptr) {
                mask = AllocArray<std::uint8_t>(joints);
            }
            if (mask != nullptr) {
                std::memset(mask, 0, static_cast<std::size_t>(joints));
            }
        }
        m_iJointMaskNum = joints;
    } else {
        m_pJointMask[0] = m_pJointMask[1] = nullptr;
    }
    Vector4 pos;
    Vector4 rot;
    m_pCast->GetPos(&pos);
    m_pCast->GetRot(&rot);
    // Rest offsets and start positions are read from the joints below, so the cast is moved to the
    // origin without rotation first. An early return between here and the restoring calls at the
    // end would leave the character standing there.
    m_pCast->SetPos({0.0f, 0.0f, 0.0f, 1.0f});
    m_pCast->SetRot({});
    m_pCast->UpdateMatrix();
    m_eCharaID = 0;
    for (std::int32_t s = 0; s < kPhysChainSlots; ++s) {
        m_aChain[s] = PhysChain{};
        m_aCollSet[s] = PhysCollSet{};
    }
    if (m_pChara != nullptr) {
        m_eCharaID = charaId;
        for (std::int32_t form = 0; form < 2; ++form) {
            const std::int32_t category = CStaticPhysicsData::GetCategory(record.costume[form]);
            m_uCategory[form] = static_cast<std::uint16_t>(category < 0 ? 0 : category);
            m_iPartsId[form] = record.costume[form] % CStaticPhysicsData::kCostumeKinds;
        }
        for (std::int32_t s = 0; s < kPhysChainSlots; ++s) {
            const PhysChainSource source = GetChainSource(s, record);
            if (source.m_iShkFileID < 0) {
                continue;
            }
            // The main part of the slot must exist with a model before its files are looked at,
            // because joints and bind offsets are read from that model.
            const std::int32_t mainKind = s >= 7 ? m_pChara->GetAccessoryPart(s - 7)
                                                 : (s == 2 || s == 3 || s == 4 ? kRoleBra : kRoleBody0);
            const CastParts* parts = m_pCast->GetPartsRecord(MapPart(s, mainKind));
            if (parts == nullptr || (parts->flags.load() & kCastPartCreated) == 0 ||
                parts->model == nullptr) {
                continue;
            }
            std::uint64_t shakeSize = 0;
            std::uint64_t collSize = 0;
            const std::uint8_t* shake = ResidentData(source.m_iShkFileID, &shakeSize);
            const std::uint8_t* coll = ResidentData(source.m_iCollFileID, &collSize);
            if (shake == nullptr || coll == nullptr) {
                DebugPrint("Not Register Or Not Load -> eCharaID : %d iShkFileID : %d iCollFileID : %d\n",
                           charaId, source.m_iShkFileID, source.m_iCollFileID);
                continue;
            }
            ShakeBlock shakeBlock;
            CollisionBlock collBlock;
            // Both files have to parse before either is used, so a slot never gets a chain from
            // one file while its collision file is broken.
            if (!ParseShakeData(shake, shakeSize, source.m_iShkFileID, &shakeBlock) ||
                !ParseCollisionData(coll, collSize, source.m_iCollFileID, &collBlock)) {
                continue; // logged with the file and field
            }
            CreateBinary(s, shakeBlock, actionMode, record);
            CreateCollision(s, collBlock);
            m_aDataFileId[s] = {source.m_iShkFileID, source.m_iCollFileID};
        }
    }
    // Each form gets its own list of groups: 0 is the costume by category, 1 the hair, 2 the
    // costume's own chain and 3 upwards the accessories. The lists point at slots, and several
    // entries may share one slot.
    for (std::int32_t f = 0; f < 2; ++f) {
        m_apGroupChain[f][0] = &m_aChain[f];
        m_apGroupColl[f][0] = &m_aCollSet[f];
        // Form 1 uses its own hair if a second hairstyle was chosen and its chain was built, and
        // otherwise shares slot 2. Slot 4 is in neither list; SimulateStep and ApplyToModel swap
        // it in on request.
        const std::int32_t hair = f == 1 && record.hairstyle[1] != -1 && m_aChain[3].m_bValid != 0 ? 3 : 2;
        m_apGroupChain[f][1] = &m_aChain[hair];
        m_apGroupColl[f][1] = &m_aCollSet[hair];
        m_apGroupChain[f][2] = &m_aChain[5 + f];
        m_apGroupColl[f][2] = &m_aCollSet[5 + f];
        // Accessories belong to both forms and start at slot 7, so group 3 points to slot 7 and
        // group 4 to slot 8.
        for (std::int32_t g = 3; g < kPhysChainGroups; ++g) {
            m_apGroupChain[f][g] = &m_aChain[g + 4];
            m_apGroupColl[f][g] = &m_aCollSet[g + 4];
        }
    }
    m_pCast->SetPos(pos);
    m_pCast->SetRot(rot);
    m_pCast->UpdateMatrix();
    m_bFrameReady = 0;
    m_bActive = 1;
}

// Reads the records twice: first to count each kind so that three arrays of the right size can be
// allocated, then to fill them. The filter on kind and part kind must stay the same in both
// passes, or the second could write past an array. The set's counters have to be zero on entry, as
// Create leaves them.
void CParticlePhysics::CreateCollision(std::int32_t slot, const CollisionBlock& block) {
    PhysCollSet& set = m_aCollSet[slot];
    std::int32_t counts[3] = {};
    for (std::int32_t i = 0; i < block.count; ++i) {
        const CollisionRecordView r = ReadCollisionRecord(block, i);
        if (r.kind <= 2 && r.partKind < kPhysCastParts) {
            ++counts[r.kind];
        }
    }
    set.m_pCapsule = AllocArray<PhysCapsule>(counts[0]);
    set.m_pSphere = AllocArray<PhysSphere>(counts[1]);
    set.m_pPlane = AllocArray<PhysPlane>(counts[2]);
    for (std::int32_t i = 0; i < block.count; ++i) {
        const CollisionRecordView r = ReadCollisionRecord(block, i);
        const auto index = static_cast<std::uint16_t>(i);
        if (r.partKind >= kPhysCastParts) {
            DebugPrint("CollisionData: file %d record %d part kind %u outside 0..43: skipped\n", block.fileId,
                       i, r.partKind);
            continue;
        }
        // If an array could not be allocated, its records fall through all the branches and the
        // counter stays 0. Later loops then find nothing to walk.
        if (r.kind == 0 && set.m_pCapsule != nullptr) {
            PhysCapsule& c = set.m_pCapsule[set.m_iCapsuleNum++];
            c.m_uIndex = index;
            c.m_uPartKind = r.partKind;
            // Bones are kept as hashes here and turned into joint numbers by BindCollisionJoints,
            // because the joint numbers depend on the part the character shows at the time.
            c.m_uBoneHashA = r.boneHashA;
            c.m_uBoneHashB = r.boneHashB;
            c.m_vLocalA = {r.offsetA[0], r.offsetA[1], r.offsetA[2], 1.0f};
            c.m_vLocalB = {r.offsetB[0], r.offsetB[1], r.offsetB[2], 1.0f};
            c.m_fRadius = c.m_fRadiusEff = r.radius;
            c.m_iGroup = r.group;
        } else if (r.kind == 1 && set.m_pSphere != nullptr) {
            PhysSphere& s = set.m_pSphere[set.m_iSphereNum++];
            s.m_uIndex = index;
            s.m_uPartKind = r.partKind;
            s.m_uBoneHash = r.boneHashA;
            s.m_vLocal = {r.offsetA[0], r.offsetA[1], r.offsetA[2], 1.0f};
            s.m_fRadius = s.m_fRadiusEff = r.radius;
            s.m_iGroup = r.group;
        } else if (r.kind == 2 && set.m_pPlane != nullptr) {
            PhysPlane& p = set.m_pPlane[set.m_iPlaneNum++];
            p.m_uIndex = index;
            p.m_uPartKind = r.partKind;
            p.m_uBoneHash = r.boneHashA;
            p.m_vLocal = {r.offsetA[0], r.offsetA[1], r.offsetA[2], 1.0f};
            std::copy(r.offsetB, r.offsetB + 3, p.m_vVector);
            p.m_iGroup = r.group;
        } else if (r.kind > 2) {
            DebugPrint("CollisionData: file %d record %d kind %u outside 0..2: skipped\n", block.fileId, i,
                       r.kind);
        }
    }
}

// Sets up the spring of the hips around the joint itself, with rest offsets of zero. CreateBinary
// calls it for each slot it builds and each call starts afresh, so the last one counts. Both the
// cast and the role must be set.
void CParticlePhysics::SetupHips() {
    Vector4 scale{1.0f, 1.0f, 1.0f, 0.0f};
    m_pCast->GetScale(&scale);
    const float s = std::max({scale.x, scale.y, scale.z});
    PhysSpringPoint& h = m_HipsJoint;
    h = PhysSpringPoint{};
    h.m_bFollow = 1;
    h.m_uJointHashB = kHipsAS;
    const std::int32_t body = m_pChara->GetBodyPart();
    const std::int32_t joint = m_pCast->GetJointIndex(body, kHipsAS);
    Matrix44 m = kIdentityMatrix;
    if (joint >= 0) {
        m_pCast->GetJointMatrix(&m, body, joint, false);
    }
    h.m_vPoint = h.m_vPrevTrans = Translation(m);
    h.m_vRestOfs[0] = h.m_vRestOfs[1] = {0.0f, 0.0f, 0.0f, 1.0f};
    h.m_fSpring = 0.85f;
    h.m_fDamping = 0.9f;
    h.m_fMinX = -0.5f;
    h.m_fMaxX = 0.5f;
    h.m_fMinY = -0.5f;
    h.m_fMaxY = 0.5f;
    h.m_fMinZ = -0.05f;
    // Of the six limits this one alone grows with the cast's largest scale: a scale of 1 gives
    // 0.009 and a scale of 2 gives 0.018.
    h.m_fMaxZ = s * 0.9f * 0.01f;
}

// Fills the two bust springs of one form from a record of 30 floats, 15 for each side. Slot 5
// stands for form 0 and slot 6 for form 1. The bone positions are read from the pose at the origin
// that Create has set up, so it cannot be called on its own later.
void CParticlePhysics::SetupBust(std::int32_t slot, std::uint8_t actionMode, const CharaDressData& dress) {
    const std::int32_t form = slot - 5;
    float record[30] = {};
    CStaticPhysicsData::GetCostumeParam(dress.costume[form], record);
    float defaults[30] = {};
    CStaticPhysicsData::GetDefaultCostumeParam(defaults);
    Vector4 scale{1.0f, 1.0f, 1.0f, 0.0f};
    m_pCast->GetScale(&scale);
    // File limits are scaled by 0.01 and by the largest axis of the cast's scale, so a limit of 3
    // becomes 0.03 at scale 1 and 0.06 at scale 2.
    const float s = std::max({scale.x, scale.y, scale.z}) * 0.01f;
    const std::int32_t body = m_pChara->GetBodyPart();
    Matrix44 thorax = kIdentityMatrix;
    const std::int32_t thoraxJoint = m_pCast->GetJointIndex(body, kThorax);
    if (thoraxJoint >= 0) {
        m_pCast->GetJointMatrix(&thorax, body, thoraxJoint, false);
    }
    const int mode = actionMode != 0 ? 0 : 4; // the story and dressing-room limits follow the action ones
    // Indexes damping and spring within a side's 15 values. Outside action mode the left side
    // reads its damping from record[15 + 12], which is 27, and its smallest X from record[15 + 4],
    // which is 19.
    const int pair = actionMode != 0 ? 10 : 12;
    for (std::int32_t side = 0; side < 2; ++side) {
        const float* half = record + 15 * side;
        PhysSpringPoint& p = m_aBust[form][side];
        p = PhysSpringPoint{};
        p.m_fDamping = half[pair];
        p.m_fSpring = half[pair + 1];
        p.m_fMinX = half[mode] * s;
        p.m_fMaxX = half[mode + 1] * s;
        p.m_fMinY = half[mode + 2] * s;
        p.m_fMaxY = half[mode + 3] * s;
        const float zScale = actionMode != 0 ? 0.5f : 1.0f;
        p.m_fMinZ = half[8] * s * zScale;
        p.m_fMaxZ = half[9] * s * zScale;
        p.m_uJointHashB = kBustBone[side];
        const std::int32_t joint = m_pCast->GetJointIndex(body, kBustBone[side]);
        Matrix44 m = kIdentityMatrix;
        if (joint >= 0) {
            m_pCast->GetJointMatrix(&m, body, joint, false);
        } else {
            LogMissingBone(kBustBone[side]);
        }
        p.m_vPoint = p.m_vPrevTrans = Translation(m);
        // The rest offset runs from the thorax to the bone in the unrotated pose. Later steps turn
        // it with the thorax, which is why it is stored as a difference and not as a place.
        p.m_vRestOfs[0] = p.m_vRestOfs[1] = WithW(Sub(Translation(m), Translation(thorax)), 1.0f);
        // The default set is filled along with slot 5 and serves both forms, since m_aBustParam is
        // indexed by side alone. UpdateSpringPoints passes it to the solver next to the form's own
        // values.
        if (slot == 5) {
            const float* d = defaults + 15 * side;
            PhysSpringPoint& q = m_aBustParam[side];
            q.m_fDamping = d[pair];
            q.m_fSpring = d[pair + 1];
            q.m_fMinX = d[mode] * s;
            q.m_fMaxX = d[mode + 1] * s;
            q.m_fMinY = d[mode + 2] * s;
            q.m_fMaxY = d[mode + 3] * s;
            q.m_fMinZ = actionMode != 0 ? 0.0f : d[8] * s * 0.5f;
            q.m_fMaxZ = actionMode != 0 ? 0.0f : d[9] * s * 0.5f;
        }
    }
}

// Builds one chain in four steps: memory, parameters, particles in strand order, then links.
// Particles and links point into the parameter arrays of this same chain, so a built chain must
// not be copied or moved to another place. Nodes and links that cannot be used are dropped while
// the rest of the chain is kept.
void CParticlePhysics::CreateBinary(std::int32_t slot, const ShakeBlock& block, std::uint8_t actionMode,
                                    const CharaDressData& dress) {
    m_vLastWind = {};
    PhysChain& chain = m_aChain[slot];
    const std::int32_t n = block.nodeNum;
    const std::int32_t l = block.linkNum;
    chain.m_pParticle = AllocArray<PhysParticle>(n);
    chain.m_pParticleEx = AllocArray<PhysParticleEx>(n);
    chain.m_pLink = AllocArray<PhysLink>(l);
    chain.m_iParticleNum = chain.m_iParticleExNum = n;
    chain.m_iLinkNum = l;
    chain.m_bValid = 1;
    // Bust and hips are set up before the allocation check below, so they work even when the chain
    // itself gets no memory.
    if (slot == 5 || slot == 6) {
        SetupBust(slot, actionMode, dress);
    }
    SetupHips();
    if (chain.m_pParticle == nullptr || chain.m_pParticleEx == nullptr ||
        (l > 0 && chain.m_pLink == nullptr)) {
        return;
    }
    // The Num counts are the file's sizes and the Used counts grow as entries are really built.
    // Skipped nodes make Used smaller, which is why the loops over particles stop at the lesser of
    // the two.
    chain.m_iParticleUsed = chain.m_iLinkUsed = chain.m_iParticleExUsed = 0;
    chain.m_bReplacesCostume = block.chainFlag;
    chain.m_bHasVariant3 = 0;
    const std::int32_t accessory = slot >= 7 ? m_pChara->GetAccessoryPart(slot - 7) : -1;
    for (std::int32_t t = 0; t < kPhysNodeTypes; ++t) {
        const ShakeNodeTypeView& type = block.types[t];
        for (std::int32_t v = 0; v < kPhysVariants; ++v) {
            PhysParticleParam& p = chain.m_aParam[t][v];
            const ShakeParamSetView& set = type.sets[v];
            p.m_iKind = type.kind;
            // Accessory files cannot know which cast part the item ended up in, so for slots from
            // 7 on the role's part replaces the kind in the file.
            p.m_iPartKind = accessory >= 0 ? accessory : type.partKind;
            p.m_iRefPartKind = type.refPartKind;
            p.m_uRefBoneHash = type.refBoneHash;
            p.m_fMass = set.mass;
            p.m_fGravity = set.gravity;
            p.m_fDamping = set.damping;
            p.m_fFollow = set.follow;
            p.m_bHalfGravity = set.halfGravity;
            p.m_bFollowOwnBone = set.followOwnBone;
            p.m_bFreeX = type.freeX;
            p.m_bFreeY = type.freeY;
            p.m_bFreeZ = type.freeZ;
            p.m_cCollGroup = type.collGroup;
            for (std::int32_t k = 0; k < kPhysLinkKinds; ++k) {
                const ShakeLinkParamView& link = set.links[k];
                chain.m_aLinkParam[t][v][k] = {link.kind,   link.stiffness, link.limitA,
                                               link.limitB, link.relative,  {}};
            }
        }
    }
    Vector4 scale{1.0f, 1.0f, 1.0f, 0.0f};
    m_pCast->GetScale(&scale);
    Vector4 castPos;
    m_pCast->GetPos(&castPos);
    // Links name their ends by strand and node as in the file, while particles are numbered
    // without gaps. This table translates between them, and -1 marks a node that got no particle.
    std::int32_t lookup[kShakeMaxStrands][kShakeMaxStrandNodes];
    std::uint8_t rootFlag[kShakeMaxStrands][kShakeMaxStrandNodes] = {};
    std::uint8_t flagC[kShakeMaxStrands][kShakeMaxStrandNodes] = {};
    std::uint8_t flagB[kShakeMaxStrands][kShakeMaxStrandNodes] = {};
    Vector4 buildPos[kShakeMaxStrands][kShakeMaxStrandNodes];
    std::int32_t record = 0;
    for (std::int32_t k = 0; k < block.strandNum; ++k) {
        bool rooted = false;
        std::uint8_t prevRoot = 0;
        std::uint32_t prevHash = 0;
        // The record number advances with the node in the loop header, so a skipped node still
        // uses up its record and the following nodes read the right ones.
        for (std::int32_t j = 0; j < block.strandCount[k]; ++j, ++record) {
            lookup[k][j] = -1;
            ShakeNodeView node;
            if (!ReadShakeNode(block, record, &node)) {
                continue;
            }
            const ShakeNodeTypeView& type = block.types[node.type];
            const std::int32_t part = MapPart(slot, accessory >= 0 ? accessory : type.partKind);
            const std::int32_t joint = m_pCast->GetJointIndex(part, node.boneHash);
            rootFlag[k][j] = node.root;
            flagB[k][j] = node.flagB;
            flagC[k][j] = node.flagC;
            // A bone the model lacks gets no particle, but its root flag and hash are remembered,
            // because the next node picks its variant and its parent hash from its predecessor in
            // the file.
            if (joint < 0) {
                prevRoot = node.root;
                prevHash = node.boneHash;
                continue;
            }
            // A node that is not a root takes the particle before it as its parent. Without a root
            // in this strand that would be the end of the previous strand, or index -1 for the
            // first one.
            if (node.root == 0 && !rooted) {
                DebugPrint("ShakeData: file %d strand %d node %d opens without a root: skipped\n",
                           block.fileId, k, j);
                continue;
            }
            // Selects the parameter set: 3 for flagC, 2 for flagB, 1 for a node whose predecessor
            // is not a root either, and 0 for the rest. A plain strand of root, first, second and
            // third therefore gets 0, 0, 1, 1.
            std::int32_t variant = 0;
            if (node.flagC != 0) {
                variant = 3;
                chain.m_bHasVariant3 = 1;
            } else if (node.flagB != 0) {
                variant = 2;
            } else if (node.root == 0 && prevRoot == 0) {
                variant = 1;
            }
            const PhysParticleParam& param = chain.m_aParam[node.type][variant];
            // The weight below is 1 divided by this mass. The negated comparison also rejects NaN.
            // Roots are let through because their weight is set to 0 without a division.
            if (node.root == 0 && !(param.m_fMass > 0.0f)) {
                DebugPrint("ShakeData: file %d strand %d node %d mass %g is not above 0: skipped\n",
                           block.fileId, k, j, static_cast<double>(param.m_fMass));
                prevRoot = node.root;
                prevHash = node.boneHash;
                continue;
            }
            const std::int32_t index = chain.m_iParticleUsed++;
            PhysParticle& p = chain.m_pParticle[index];
            PhysParticleEx& ex = chain.m_pParticleEx[chain.m_iParticleExUsed++];
            p.m_pParam = &param;
            p.m_pEx = &ex;
            p.m_bFixed = node.fixed;
            p.m_bGravity = 1;
            p.m_cTouchId = -1;
            p.m_uBoneHash = ex.m_uBoneHash = node.boneHash;
            Vector4 offset;
            if (node.root != 0) {
                Matrix44 m;
                m_pCast->GetJointMatrix(&m, part, joint, false);
                // A root may be tied to a bone of another part. Its own local joint matrix is then
                // placed in that bone's frame, so the strand starts where the other part carries
                // it. PrepareParticles forms its target in the same way.
                if (type.refBoneHash != 0 && type.refPartKind >= 0) {
                    const std::int32_t refPart = MapPart(slot, type.refPartKind);
                    const std::int32_t refJoint = m_pCast->GetJointIndex(refPart, type.refBoneHash);
                    const CastParts* rec = m_pCast->GetPartsRecord(part);
                    if (refJoint >= 0 && rec != nullptr && rec->instance != nullptr) {
                        Matrix44 local;
                        Matrix44 ref;
                        rec->instance->GetJointMatrix(&local, joint);
                        m_pCast->GetJointMatrix(&ref, refPart, refJoint, false);
                        m = Mul(local, ref);
                    }
                }
                p.m_vPos = p.m_vPrevPos = Translation(m);
                offset = p.m_vPos;
                // A root has no parent, and a weight of 0 keeps forces from moving it. The
                // kinematic flag makes PrepareParticles set it on its target in each step.
                p.m_iParent = ex.m_iParent = -1;
                p.m_fWeight = 0.0f;
                ex.m_bKinematic = 1;
                ex.m_vRestOffset = offset;
                rooted = true;
            } else {
                const Vyxlib::Gex2Joint& bind = m_pCast->GetPartsRecord(part)->model->GetJoints()[joint];
                // The distance to the parent comes from the model's bind offset times the cast's
                // scale. Adding it to the parent's position without a rotation builds the strand
                // in its bind shape, whatever pose the model has at the moment.
                offset = {bind.m_Offset[0] * scale.x, bind.m_Offset[1] * scale.y, bind.m_Offset[2] * scale.z,
                          0.0f};
                const PhysParticle& parent = chain.m_pParticle[index - 1];
                p.m_iParent = ex.m_iParent = index - 1;
                p.m_uParentHash = ex.m_uParentHash = prevHash;
                p.m_vPos = p.m_vPrevPos = WithW(Add(parent.m_vPos, offset), 1.0f);
                ex.m_vRestOffset = offset;
                ex.m_mRest = WithTranslation(kIdentityMatrix, offset);
                p.m_fWeight = 1.0f / param.m_fMass;
            }
            if (param.m_iKind == 1 || param.m_iKind == 2) {
                const float len = Length3(offset);
                // A node lying exactly on its parent has no direction, so the zero offset is
                // stored as it is instead of being divided by zero.
                p.m_vRestDirN = len != 0.0f ? Scale(WithW(offset, 0.0f), 1.0f / len) : WithW(offset, 0.0f);
            }
            // This choice differs from the variant above: a first node under a root uses set 0 for
            // its parameters but set 1 here. A node that rests more than 0.1 above its parent
            // loses gravity altogether if that set asks for half gravity, which keeps upright
            // pieces from sagging.
            const std::int32_t gravitySet =
                node.flagC != 0 ? 3 : (node.root != 0 ? 0 : (node.flagB != 0 ? 2 : 1));
            if (offset.y > 0.1f && block.types[node.type].sets[gravitySet].halfGravity != 0) {
                p.m_bGravity = 0;
            }
            // The horizontal direction away from the body's axis. Collision uses it as the
            // starting normal of kind-2 particles and ApplyTouch pushes along it. A particle right
            // on the axis gets a zero direction.
            Vector4 radial = Sub(p.m_vPos, castPos);
            radial.y = 0.0f;
            p.m_vRadialN = Unit(radial);
            buildPos[k][j] = p.m_vPos;
            lookup[k][j] = index;
            prevRoot = node.root;
            prevHash = node.boneHash;
        }
    }
    for (std::int32_t i = 0; i < block.linkNum; ++i) {
        ShakeLinkView rec;
        if (!ReadShakeLink(block, i, &rec)) {
            continue;
        }
        const std::int32_t a = lookup[rec.strandA][rec.nodeA];
        const std::int32_t b = lookup[rec.strandB][rec.nodeB];
        // If either end was skipped above, the link is dropped, since it would have nothing to
        // hold.
        if (a < 0 || b < 0) {
            continue;
        }
        // Selects the link set: 3 when the link yields or its first end has flagC, 0 when that end
        // is a root, 1 when neither end has flagB, and 2 for what is left. The tests run in that
        // order, so a yielding link on a root still gets 3.
        std::int32_t variant = 2;
        if (rec.yielding != 0 || flagC[rec.strandA][rec.nodeA] != 0) {
            variant = 3;
            chain.m_bHasVariant3 = 1;
        } else if (rootFlag[rec.strandA][rec.nodeA] != 0) {
            variant = 0;
        } else if (flagB[rec.strandA][rec.nodeA] == 0 && flagB[rec.strandB][rec.nodeB] == 0) {
            variant = 1;
        }
        const PhysLinkParam& param = chain.m_aLinkParam[rec.type][variant][rec.kind];
        // A negative kind means that the file defines no such link for this type and variant, so
        // no entry is used up.
        if (param.m_iKind < 0) {
            continue;
        }
        PhysLink& link = chain.m_pLink[chain.m_iLinkUsed++];
        link.m_pParam = &param;
        link.m_uType = static_cast<std::uint16_t>(rec.type);
        link.m_bYielding = variant == 3 ? 1 : 0;
        link.m_uA = static_cast<std::uint32_t>(a);
        link.m_uB = static_cast<std::uint32_t>(b);
        // Angle links reuse the length fields: the rest length holds limit B and the stiffness
        // holds limit A, both in radians, while the real stiffness moves to its own field. A limit
        // of 90 becomes about 1.571. Code that reads these fields has to check the kind first.
        if (param.m_iKind == 2) {
            link.m_fAngleStiffness = param.m_fStiffness;
            link.m_fRestLen = param.m_fLimitB * kPi / 180.0f;
            link.m_fStiffness = param.m_fLimitA * kPi / 180.0f;
        } else {
            link.m_fStiffness = param.m_fStiffness;
            // The rest length is the distance in the build pose, so a link is relaxed while the
            // strands hang as the files place them.
            link.m_fRestLen =
                Length3(Sub(buildPos[rec.strandA][rec.nodeA], buildPos[rec.strandB][rec.nodeB]));
            link.m_fMin = param.m_fLimitA;
            link.m_fMax = param.m_fLimitB;
        }
    }
}

// Turns the bone hashes of capsules and spheres into joint numbers for the parts now shown. It has
// to run again when the form changes, because MapPart may then give another body. Missing bones
// stay negative, and UpdateCollision gives their shapes no radius.
void CParticlePhysics::BindCollisionJoints() {
    for (std::int32_t s = 0; s < kPhysChainSlots; ++s) {
        PhysCollSet& set = m_aCollSet[s];
        for (std::int32_t i = 0; i < set.m_iCapsuleNum; ++i) {
            PhysCapsule& c = set.m_pCapsule[i];
            const std::int32_t part = MapPart(s, c.m_uPartKind);
            c.m_iJointA = static_cast<std::int16_t>(m_pCast->GetJointIndex(part, c.m_uBoneHashA));
            c.m_iJointB = static_cast<std::int16_t>(m_pCast->GetJointIndex(part, c.m_uBoneHashB));
        }
        for (std::int32_t i = 0; i < set.m_iSphereNum; ++i) {
            PhysSphere& sp = set.m_pSphere[i];
            sp.m_iJoint =
                static_cast<std::int16_t>(m_pCast->GetJointIndex(MapPart(s, sp.m_uPartKind), sp.m_uBoneHash));
        }
    }
}

bool CParticlePhysics::HasBust() const {
    const std::int32_t form = Form();
    return (form == 0 || form == 1) && BustTable(m_eCharaID, form);
}

// The factor for shapes that sit on a bust bone. A character without springs gets 0, which leaves
// those shapes with no radius, so they push nothing away.
float CParticlePhysics::BustRadiusScale() const {
    if (!HasBust()) {
        return 0.0f;
    }
    if (m_eCharaID >= 70) {
        return 1.0f;
    }
    float offset[4];
    float scale[4];
    GetCharaProportion(m_eCharaID, 12, offset, scale);
    return offset[2];
}

// Gives the frame of a body bone in the space the simulation is using, which depends on the two
// world switches. It returns false and leaves the output alone when the body lacks the bone, so
// callers have to test the result.
bool CParticlePhysics::BodyFrame(std::uint32_t hash, Matrix44* out) const {
    const std::int32_t body = m_pChara->GetBodyPart();
    const std::int32_t joint = m_pCast->GetJointIndex(body, hash);
    if (joint < 0) {
        LogMissingBone(hash);
        return false;
    }
    Matrix44 world;
    m_pCast->GetJointMatrix(&world, body, joint, false);
    if (m_bWorldSpace != 0) {
        *out = world;
        return true;
    }
    const CPhyGex2Instance* instance = m_pCast->GetPartsInstance(body);
    Matrix44 local = kIdentityMatrix;
    if (instance != nullptr) {
        instance->GetJointMatrix(&local, joint);
    }
    // With the position switch alone, the joint keeps its local rotation but stands at its world
    // place. The rotation switch then applies the cast's matrix on top.
    if (m_bWorldPos != 0) {
        local = WithTranslation(local, Translation(world));
    }
    if (m_bWorldRot != 0) {
        Matrix44 castWorld;
        m_pCast->GetWorldMatrix(&castWorld, nullptr);
        local = Mul(local, castWorld);
    }
    *out = local;
    return true;
}

// Puts the character's particles back on their joints and stops the bust springs. It serves as the
// answer to jumps, to changes of space and to NaN, where carrying on from the old positions would
// fling the strands about. The anchors are refreshed first, since the joints they hold are what
// the particles are set to.
void CParticlePhysics::ResetToPose() {
    if (m_pCast == nullptr) {
        return;
    }
    m_pCast->UpdateMatrix();
    for (PhysChain& chain : m_aChain) {
        if (chain.m_pParticle == nullptr) {
            continue;
        }
        UpdateAnchors(chain);
        const std::int32_t n = std::min(chain.m_iParticleNum, chain.m_iParticleUsed);
        for (std::int32_t i = 0; i < n; ++i) {
            PhysParticle& p = chain.m_pParticle[i];
            if (p.m_uParentHash == 0 || p.m_pEx != nullptr) {
                // Speed is not stored but follows from the difference between the two positions,
                // so setting both to the same place also brings the particle to rest.
                p.m_vPos = p.m_vPrevPos = p.m_vAnchor = Translation(p.m_mJointA);
            }
        }
    }
    Matrix44 frame;
    if (m_pChara != nullptr && BodyFrame(kThorax, &frame)) {
        for (auto& form : m_aBust) {
            for (PhysSpringPoint& s : form) {
                s.m_vOffset[0] = s.m_vOffset[1] = s.m_vImpulse = s.m_vVelocity = {};
                // Springs keep two halves, and the one opposite to m_iBuf belongs to the running
                // step. The published half is left alone until SwapBuffer.
                s.m_vPoint = WithW(TransformPoint(s.m_vRestOfs[(s.m_iBuf ^ 1) & 1], frame), 1.0f);
            }
        }
    }
    // Marks the pose as settled. As long as the step stays near zero, SimulateStep then keeps the
    // strands on the pose instead of simulating.
    m_bFrameReady = 1;
}

// Snaps to the pose and lets the strands settle for two steps, repeating the last parameters and
// flags. It calls SimulateStep directly, so the step counter and the step remembered for the owner
// stay unchanged.
void CParticlePhysics::SettleOnNewPose() {
    if (!IsActive()) {
        return;
    }
    ResetToPose();
    for (int pass = 0; pass < 2; ++pass) {
        const std::uint32_t flags = GetSimFlags();
        SimulateStep(GetSimParamA(), GetSimParamB(), flags & 1, (flags >> 1) & 1, (flags >> 2) & 1);
    }
}

void CParticlePhysics::FollowNewPose() {
    if (IsActive()) {
        Update(false);
    }
}

// Steps the bust and hip springs. The bust needs the thorax, a form of 0 or 1 and the bust table;
// the hips run without any of these. The sides' new on and off states go into the Next flags and
// take effect in SwapBuffer, so that the drawing never sees a state without its matching offsets.
void CParticlePhysics::UpdateSpringPoints(float time, float time2) {
    if (m_pChara == nullptr || m_pCast == nullptr || !(time2 > 1e-6f || time > 1e-6f)) {
        return;
    }
    // Saved before the table check further down can clear the current flags, because the reset
    // test compares the coming state with the one this step began with.
    const std::uint8_t leftBefore = m_bBustLeftOn;
    const std::uint8_t rightBefore = m_bBustRightOn;
    const std::int32_t form = Form();
    Matrix44 frame = kIdentityMatrix;
    const bool thorax = BodyFrame(kThorax, &frame);
    // The bust table switches the springs off whether or not the body has its thorax.
    m_bBustLeftOnNext = m_bBustRightOnNext = HasBust() ? 1 : 0;
    // A form outside 0 and 1 has no bust pair to step.
    if (thorax && (form == 0 || form == 1)) {
        PhysSpringPoint* pair = m_aBust[form];
        for (std::int32_t side = 0; side < 2; ++side) {
            pair[side].m_vOrigin = Translation(frame);
            pair[side].m_mtxJoint = frame;
        }
        // Where the current motion animates a bust bone, the motion drives that side next frame.
        const PhysAnimInfo* entry = m_pCurAnim[0];
        for (std::int32_t side = 0; side < 2 && entry != nullptr && entry->m_pTrack != nullptr; ++side) {
            const std::int32_t t = m_iBustTrack[side];
            // The track number was found when the motion was bound. The range test guards against
            // using it on an entry with fewer tracks.
            if (t < 0 || t >= entry->m_iTrackNum || entry->m_pTrack[t].m_iKeyMax == 0) {
                continue;
            }
            const PhysAnimTrack& track = entry->m_pTrack[t];
            const std::int32_t body = m_pChara->GetBodyPart();
            const float f = m_pCast->GetAnimFrame(body);
            const auto frameIndex = static_cast<std::int32_t>(f);
            const bool inRange =
                track.m_iLastFrame != 0 && frameIndex >= track.m_iFirstFrame && frameIndex <= track.m_iLastFrame;
            const bool holds = MotionHolds(track, f, IsLastFrameAction());
            if (!inRange && !holds) {
                continue;
            }
            std::uint8_t& next = side == 0 ? m_bBustRightOnNext : m_bBustLeftOnNext;
            // The motion takes the side over while it holds, and the spring gets it back in the
            // still spans. Setting the point to the animated bone lets the spring start from where
            // the motion left it, without a jump.
            next = holds ? 0 : 1;
            const std::int32_t joint = m_pCast->GetJointIndex(body, kBustBone[side]);
            if (joint >= 0) {
                Matrix44 bone;
                m_pCast->GetJointMatrix(&bone, body, joint, false);
                pair[side].m_vPoint = Translation(bone);
            }
        }
        if (!HasBust()) {
            m_bBustLeftOn = m_bBustRightOn = m_bBustLeftOnNext = m_bBustRightOnNext = 0;
        }
        bool reset[2] = {false, false};
        // Outside action mode a side that switches between motion and spring is put to rest at its
        // rest place, in both forms, so old speed does not show up as a jolt. In action mode the
        // spring carries on as it is.
        if (m_bActionMode == 0) {
            const std::uint8_t next[2] = {m_bBustRightOnNext, m_bBustLeftOnNext};
            const std::uint8_t before[2] = {rightBefore, leftBefore};
            for (std::int32_t side = 0; side < 2; ++side) {
                if (next[side] == before[side]) {
                    continue;
                }
                reset[side] = true;
                for (auto& f : m_aBust) {
                    PhysSpringPoint& s = f[side];
                    s.m_vOffset[0] = s.m_vOffset[1] = s.m_vImpulse = s.m_vVelocity = {};
                    s.m_vPoint =
                        WithW(TransformPoint(m_aBust[0][side].m_vRestOfs[(s.m_iBuf ^ 1) & 1], frame), 1.0f);
                }
            }
        }
        const bool broken = m_pChara->GetBreakState() >= 2;
        StepSpringPoint(pair[0], m_aBustParam[0], broken, reset[0], time2);
        StepSpringPoint(pair[1], m_aBustParam[1], broken, reset[1], time2);
        // Runs after both sides have moved, because it works on the pair. The left point is passed
        // first.
        SeparateBustPoints(pair[1], pair[0]);
        // Parts attached to a bust bone take over that side's spring offset and so move with it.
        // The offset is written for each created attached part, so one that hangs elsewhere, or
        // whose springs are off, gets zero and not a value from an earlier frame.
        for (std::int32_t part = kCastAttachPartFirst; part < kPhysCastParts; ++part) {
            CastParts* rec = m_pCast->GetPartsRecord(part);
            if (rec == nullptr || (rec->flags.load() & kCastPartCreated) == 0 || rec->model == nullptr ||
                rec->instance == nullptr) {
                continue;
            }
            Vector4 offset{};
            const std::int32_t body = m_pChara->GetBodyPart();
            if (m_bBustLeftOn != 0 && m_bBustRightOn != 0 && rec->parentPart == body) {
                for (std::int32_t side = 0; side < 2; ++side) {
                    if (rec->parentJoint == m_pCast->GetJointIndex(body, kBustBone[side])) {
                        offset = pair[side].m_vOffset[(pair[side].m_iBuf ^ 1) & 1];
                    }
                }
            }
            rec->attachOffset = offset;
        }
    }
    const std::int32_t body = m_pChara->GetBodyPart();
    const std::int32_t hips = m_pCast->GetJointIndex(body, kHipsAS);
    if (hips < 0) {
        LogMissingBone(kHipsAS);
        return;
    }
    Matrix44 world;
    m_pCast->GetJointMatrix(&world, body, hips, false);
    m_HipsJoint.m_vOrigin = Translation(world);
    m_HipsJoint.m_mtxJoint = world;
    // The hips serve as their own parameter set here, since no separate default exists for them as
    // it does for the bust.
    StepSpringPoint(m_HipsJoint, m_HipsJoint, false, false, time2);
}

// Moves each collision shape to the current pose and records how far it travelled since the last
// call. It should run before the chains are relaxed, because CollideParticle reads these places,
// movements and radii and looks up no joint itself.
void CParticlePhysics::UpdateCollision() {
    if (m_pCast == nullptr || m_pChara == nullptr) {
        return;
    }
    if (m_iLastForm == -1 || m_bRefresh[1] != 0) {
        BindCollisionJoints();
        m_bRefresh[1] = 0;
    }
    const std::int32_t form = Form();
    const bool pairForm = form == 0 || form == 1;
    const float k = BustRadiusScale();
    Vector4 c{};
    // In this mode kind-2 particles are held relative to the cast in X and Z but keep their world
    // height. With the cast at (10, 2, 5), a capsule end at (11, 3, 5) becomes (1, 3, 0). Clearing
    // y here is what keeps the height.
    if (m_bMaskActive != 0) {
        m_pCast->GetPos(&c);
        c.y = 0.0f;
        c.w = 0.0f;
    }
    Matrix44 castWorld;
    m_pCast->GetWorldMatrix(&castWorld, nullptr);
    // Stands in for the cast's world matrix when the simulation is not fully in world space: each
    // of the two switches contributes its share, rotation or position, or leaves it neutral.
    Matrix44 castFrame = m_bWorldRot != 0 ? Rotation(castWorld) : kIdentityMatrix;
    castFrame = WithTranslation(castFrame, m_bWorldPos != 0 ? Translation(castWorld) : Vector4{0, 0, 0, 1});
    // The frame of a primitive's joint; a bust bone takes its side's spring point.
    const auto frameOf = [&](std::int32_t part, std::int32_t joint, std::uint32_t hash, Matrix44* out) {
        std::int32_t side = 0;
        const bool bust = pairForm && IsBustBone(hash, &side);
        if (m_bWorldSpace != 0) {
            m_pCast->GetJointMatrix(out, part, joint, false);
            if (bust) {
                const PhysSpringPoint& s = m_aBust[form][side];
                const int h = (s.m_iBuf ^ 1) & 1;
                // The shape follows the simulated place of the bust and not the joint of the
                // model: spring origin, plus the rest offset turned by the thorax, plus the
                // current spring offset.
                const Vector4 rest = TransformDir(s.m_vRestOfs[h], s.m_mtxJoint);
                *out = WithTranslation(*out, Add(Add(s.m_vOrigin, rest), s.m_vOffset[h]));
            }
            return bust;
        }
        const CPhyGex2Instance* instance = m_pCast->GetPartsInstance(part);
        Matrix44 local = kIdentityMatrix;
        if (instance != nullptr) {
            instance->GetJointMatrix(&local, joint);
        }
        *out = Mul(local, castFrame);
        const std::uint8_t on = side == 0 ? m_bBustRightOn : m_bBustLeftOn;
        if (bust && on != 0) {
            const PhysSpringPoint& s = m_aBust[form][side];
            *out = WithTranslation(*out, Add(Translation(*out), s.m_vOffset[(s.m_iBuf ^ 1) & 1]));
        }
        return bust;
    };
    for (std::int32_t slot = 0; slot < kPhysChainSlots; ++slot) {
        PhysCollSet& set = m_aCollSet[slot];
        for (std::int32_t i = 0; i < set.m_iCapsuleNum; ++i) {
            PhysCapsule& cap = set.m_pCapsule[i];
            // The old ends are saved before the joint test, so a capsule without its joints
            // records no movement on the following frame. A radius of 0 takes it out of play while
            // the array keeps its layout.
            cap.m_vPrevA = cap.m_vA;
            cap.m_vPrevB = cap.m_vB;
            cap.m_fRadiusEff = cap.m_fRadius;
            if (cap.m_iJointA < 0 || cap.m_iJointB < 0) {
                LogMissingBone(cap.m_iJointA < 0 ? cap.m_uBoneHashA : cap.m_uBoneHashB);
                cap.m_fRadiusEff = 0.0f;
                continue;
            }
            const std::int32_t part = MapPart(slot, cap.m_uPartKind);
            Matrix44 fa;
            Matrix44 fb;
            const bool bustA = frameOf(part, cap.m_iJointA, cap.m_uBoneHashA, &fa);
            const bool bustB = frameOf(part, cap.m_iJointB, cap.m_uBoneHashB, &fb);
            // File offsets are scaled by 0.01 into the units of the joint matrices: an offset of
            // 25 becomes 0.25. Radii keep their file units here and get the same factor in
            // CollideParticle.
            cap.m_vA = TransformPoint(Scale(WithW(cap.m_vLocalA, 0.0f), 0.01f), fa);
            cap.m_mtxFrameA = fa;
            cap.m_vB = TransformPoint(Scale(WithW(cap.m_vLocalB, 0.0f), 0.01f), fb);
            cap.m_vMidA = Scale(Add(cap.m_vA, cap.m_vPrevA), 0.5f);
            cap.m_vMidB = Scale(Add(cap.m_vB, cap.m_vPrevB), 0.5f);
            const Vector4 d = WithW(Sub(cap.m_vB, cap.m_vPrevB), 0.0f);
            // The movement of end B stands for the whole capsule. CollideParticle uses its square
            // to decide whether the capsule moved far enough to be tested at its old place as
            // well.
            cap.m_fMoveSqB = Dot3(d, d);
            cap.m_vMoveDirB = Unit(d);
            cap.m_fMoveB = std::sqrt(cap.m_fMoveSqB);
            cap.m_vCentre = Scale(Add(cap.m_vA, cap.m_vB), 0.5f);
            // One bust bone at either end is enough to scale the radius, so a capsule that joins
            // the bust to another bone shrinks with it too.
            if (bustA || bustB) {
                cap.m_fRadiusEff = k * cap.m_fRadius;
            }
            cap.m_vRelPrevA = Sub(cap.m_vPrevA, c);
            cap.m_vRelPrevB = Sub(cap.m_vPrevB, c);
            cap.m_vRelA = Sub(cap.m_vA, c);
            cap.m_vRelB = Sub(cap.m_vB, c);
        }
        for (std::int32_t i = 0; i < set.m_iSphereNum; ++i) {
            PhysSphere& sp = set.m_pSphere[i];
            sp.m_vPrevCentre = sp.m_vCentre;
            sp.m_fRadiusEff = sp.m_fRadius;
            if (sp.m_iJoint < 0) {
                LogMissingBone(sp.m_uBoneHash);
                sp.m_fRadiusEff = 0.0f;
                continue;
            }
            Matrix44 f;
            if (frameOf(MapPart(slot, sp.m_uPartKind), sp.m_iJoint, sp.m_uBoneHash, &f)) {
                sp.m_fRadiusEff = k * sp.m_fRadius;
            }
            sp.m_vCentre = TransformPoint(Scale(WithW(sp.m_vLocal, 0.0f), 0.01f), f);
            sp.m_mtxFrame = WithTranslation(f, {0, 0, 0, 1});
            sp.m_vRelCentre = Sub(sp.m_vCentre, c);
        }
        for (std::int32_t i = 0; i < set.m_iPlaneNum; ++i) {
            PhysPlane& pl = set.m_pPlane[i];
            pl.m_vPrevPoint = pl.m_vPoint;
            const std::int32_t part = MapPart(slot, pl.m_uPartKind);
            const std::int32_t joint = m_pCast->GetJointIndex(part, pl.m_uBoneHash);
            if (joint < 0) {
                continue;
            }
            Matrix44 w;
            m_pCast->GetJointMatrix(&w, part, joint, false);
            pl.m_vPoint = TransformPoint(pl.m_vLocal, w);
        }
    }
}

// Restarts the simulation from the current pose and lifts a freeze. With requestOnly the work
// waits for the next SimulateStep, which suits callers that are still changing settings, such as
// the space switches.
void CParticlePhysics::Update(bool requestOnly) {
    if (m_bActive == 0) {
        return;
    }
    m_bFreeze = 0;
    m_bRefresh[0] = m_bRefresh[1] = 1;
    if (requestOnly) {
        m_uResetReq = 1;
        return;
    }
    ResetToPose();
    m_bRefresh[0] = m_bRefresh[1] = 1;
    // Settle twice from the owner's last regular step; a replay never feeds the next one, so a caller
    // that replays every frame does not double the step each time.
    for (int i = 0; i < 2; ++i) {
        // Each of the two passes gets double the owner's step, so an owner step of 1 settles the
        // strands over 4. The three flags are unpacked from the bits that Simulate packed.
        Simulate(m_fOwnerParamA, m_fOwnerParamB * 2.0f, m_uOwnerFlags & 1, (m_uOwnerFlags >> 1) & 1,
                 (m_uOwnerFlags >> 2) & 1, 1);
    }
}

// The regular entry for one frame. It remembers the owner's parameters so that Update can replay
// them, runs the step, and then notices changes of form, hair or the alternative hair flag.
void CParticlePhysics::Simulate(float time, float time2, std::uint8_t flagA, std::uint8_t flagB,
                                std::uint8_t flagC, std::uint8_t noCount) {
    if (m_pCast == nullptr) {
        return;
    }
    // A freeze holds in action mode until Update lifts it. In the other mode it lasts no longer
    // than the next call.
    if (m_bFreeze != 0) {
        if (m_bActionMode != 0) {
            return;
        }
        m_bFreeze = 0;
    }
    if (noCount == 0) {
        // The counter stops at 100, so it shows how far the start-up has got and cannot wrap.
        if (m_uStepCount < 100) {
            ++m_uStepCount;
        }
        m_fOwnerParamA = time;
        m_fOwnerParamB = time2;
        // The flags take bits 0, 1 and 2, so A and C together give 5. SimulateStep packs its own
        // flags in the same order.
        m_uOwnerFlags = (flagA != 0 ? 1u : 0u) | (flagB != 0 ? 2u : 0u) | (flagC != 0 ? 4u : 0u);
    }
    m_bMaskActive = m_bActionMode != 0 && m_bWorldPos != 0 ? 1 : 0;
    if (m_pChara == nullptr) {
        return;
    }
    SimulateStep(time, time2, flagA, flagB, flagC);
    const std::int32_t form = m_pChara->GetForm();
    const std::int32_t hair = m_pChara->GetHairValue();
    // Checked after the step, because SimulateStep clears the first refresh flag at its end and
    // would wipe a request made earlier. The joints are therefore looked up again in the step that
    // follows the change. This is also where the form leaves -1.
    if (m_iLastForm == -1 || form != m_iLastForm || hair != m_iLastHair || flagC != m_bLastFlag) {
        m_iLastForm = form;
        m_iLastHair = hair;
        m_bLastFlag = flagC;
        m_bRefresh[0] = m_bRefresh[1] = 1;
    }
}

// Full world space needs both switches on. When the combined state changes, the stored positions
// belong to the old space, so a reset is requested. SimulateStep calls this before it serves
// requests, so the reset falls into the same step.
void CParticlePhysics::SyncWorldSpace() {
    const std::uint8_t now = m_bWorldPos != 0 && m_bWorldRot != 0 ? 1 : 0;
    if (now != m_bWorldSpace) {
        m_bWorldSpace = now;
        Update(true);
    }
}

// Tells which particles of certain costumes stay on the physics while the motion drives the rest.
// It writes nothing for ids that are not listed, so the caller must start both flags at 0. For id
// 16, category 0 sets the first flag and category 1 sets both.
void CParticlePhysics::GetCostumeFlags(std::uint8_t* flagA, std::uint8_t* flagB) const {
    const std::int32_t form = Form();
    std::int32_t category = 4;
    std::int32_t part = -1;
    // A form outside 0 and 1 keeps category 4 and part -1. Cases that test for an equal category
    // then give 0, while those that exclude single parts give 1.
    if (form == 0 || form == 1) {
        category = m_uCategory[form];
        part = m_iPartsId[form];
    }
    switch (m_eCharaID) {
    case 8:
    case 18:
        *flagA = category == 0;
        break;
    case 11:
    case 35:
        *flagA = part != 54 && part != 55;
        break;
    case 12:
        *flagA = part != 56;
        break;
    case 13:
        *flagA = part != 58;
        break;
    case 14:
        *flagA = part != 60;
        break;
    case 15:
        *flagA = part != 61;
        break;
    case 17:
        *flagA = part != 65;
        break;
    case 19:
        *flagA = part != 69;
        break;
    case 16:
        *flagA = category == 0 || category == 1;
        *flagB = category == 1;
        break;
    case 21:
        *flagA = category == 0 || category == 1;
        break;
    case 34:
        *flagA = *flagB = category == 0 || category == 1;
        break;
    default:
        break;
    }
}

// Does one full step: binds waiting motions, selects the groups for the form, handles jumps and
// resets, samples the wind, runs each chain and writes the pose. The bust, the hips and the shapes
// have their own functions and are only read here. The second parameter is the step that decides
// whether the chains move at all.
void CParticlePhysics::SimulateStep(float a, float b, std::uint8_t keep, std::uint8_t teleportCheck,
                                    std::uint8_t altHair) {
    if (m_pCast == nullptr || m_pChara == nullptr) {
        return;
    }
    m_fSimParamA = a;
    m_fSimParamB = b;
    m_uSimFlags = (keep != 0 ? 1u : 0u) | (teleportCheck != 0 ? 2u : 0u) | (altHair != 0 ? 4u : 0u);
    std::uint8_t flagA = 0;
    std::uint8_t flagB = 0;
    if (m_bActionMode != 0) {
        GetCostumeFlags(&flagA, &flagB);
    }
    // A request on either layer binds both, and both are then cleared, so each request is used
    // once.
    if (m_OverrideAnim[0].m_bOn != 0 || m_OverrideAnim[1].m_bOn != 0) {
        BindAnimTracks();
        m_OverrideAnim[0] = m_OverrideAnim[1] = PhysOverrideAnim{};
    }
    const std::int32_t form = Form();
    PhysChain* groups[kPhysChainGroups];
    PhysCollSet* sets[kPhysChainGroups];
    const std::int32_t list = form == 1 ? 1 : 0;
    for (std::int32_t g = 0; g < kPhysChainGroups; ++g) {
        groups[g] = m_apGroupChain[list][g];
        sets[g] = m_apGroupColl[list][g];
    }
    // Other forms use the list of form 0 but without the two costume groups, which leaves the hair
    // and the accessories. ApplyToModel skips the same groups and has to stay in line with this.
    if (form != 0 && form != 1) {
        groups[0] = groups[2] = nullptr;
        sets[0] = sets[2] = nullptr;
    }
    if (altHair != 0 && m_aChain[4].m_bValid != 0) {
        groups[1] = &m_aChain[4];
        sets[1] = &m_aCollSet[4];
    }
    const std::int32_t body = m_pChara->GetBodyPart();
    const std::int32_t hipsJoint = m_pCast->GetJointIndex(body, kHips);
    Matrix44 hips = kIdentityMatrix;
    if (hipsJoint >= 0) {
        m_pCast->GetJointMatrix(&hips, body, hipsJoint, false);
    }
    // The limit applies to the squared distance the hips moved: with a step of 1 it is 0.75, a
    // jump of about 0.87 units. The first step has no earlier hips to compare with and is left
    // out.
    if (teleportCheck != 0 && m_Body.m_bHipsSeen != 0) {
        const Vector4 jump = Sub(Translation(hips), Translation(m_Body.m_mtxHips));
        if (Dot3(jump, jump) >= 0.75f * b) {
            ResetToPose();
        }
    }
    m_Body.m_mtxHips = hips;
    m_Body.m_bHipsSeen = 1;
    if (m_bUpdatePartMatrix != 0) {
        Vector4 castScale{1.0f, 1.0f, 1.0f, 0.0f};
        if (m_pChara->GetCast() != nullptr) {
            m_pChara->GetCast()->GetScale(&castScale);
        }
        m_pCast->GetWorldMatrix(&m_Body.m_mtxWorld, nullptr);
        m_mtxCastRot = Rotation(m_Body.m_mtxWorld);
        m_mtxCastRotInv = InverseAffine(m_mtxCastRot);
        SyncWorldSpace();
        Vector4 castPos;
        m_pCast->GetPos(&castPos);
        for (std::int32_t part = 0; part < kPhysCastParts; ++part) {
            const CastParts* rec = m_pCast->GetPartsRecord(part);
            if (rec == nullptr) {
                m_Body.m_amPart[part] = kIdentityMatrix;
                continue;
            }
            // Each part holds two world matrices, and a flag in its record says which to read. The
            // flags are loaded atomically, since another job may be changing them.
            Matrix44 m = rec->world[(rec->flags.load() & kCastPartBuffer) != 0 ? 1 : 0];
            // Outside full world space the cast's share is taken out again for the switch that is
            // off. With the position off and the cast at (10, 0, 0), a part at (10, 1, 0) becomes
            // (0, 1, 0).
            if (m_bWorldSpace == 0) {
                Vector4 t = Translation(m);
                if (m_bWorldRot == 0) {
                    m = Mul(Rotation(m), m_mtxCastRotInv);
                }
                if (m_bWorldPos == 0) {
                    t = WithW(Sub(t, castPos), 1.0f);
                }
                m = WithTranslation(m, t);
            }
            m_Body.m_amPart[part] = m;
        }
        if (m_uResetReq > 0) {
            // The pose is restored before any chain runs, and the request is then reduced by the
            // step, counted as at least 1. A request of 1 is therefore used up by a single step,
            // even a short one.
            ResetToPose();
            // Saturating: a step of two frames or more would wrap a request of 1 to 65,535.
            const std::uint16_t step = b < 1.0f ? 1 : static_cast<std::uint16_t>(std::min(b, 65535.0f));
            m_uResetReq = m_uResetReq > step ? static_cast<std::uint16_t>(m_uResetReq - step) : 0;
        }
        m_pCast->GetPos(&m_Body.m_vCastPos);
        m_pCast->GetCenterPos(&m_Body.m_vCastCentre);
        m_Body.m_uContact = 0;
        std::int32_t gust = -1;
        m_Body.m_bWindFlag =
            SamplePhysicsForce(m_Body.m_vCastPos, m_Body.m_vCastCentre, m_pCast->GetHitRadius(0) * 2.0f,
                               &m_Body.m_vWind, m_Body.m_vForce0, m_Body.m_vForce2,
                               reinterpret_cast<std::uintptr_t>(m_pCast), &m_Body.m_uContact, &gust)
                ? 1
                : 0;
        // A contact index of 0 makes every particle and link of this step count as touched, which
        // is what IntegrateChain and RelaxChain test for. The value -1 leaves it to the particles'
        // own touch ids.
        m_Body.m_iContact = gust == 1 ? 0 : -1;
        const std::uint16_t write = m_uMtxBuf ^ 1;
        // The mask of the coming half is emptied first, because PrepareParticles just sets entries
        // and never clears them.
        if (m_pJointMask[write] != nullptr) {
            std::memset(m_pJointMask[write], 0, static_cast<std::size_t>(m_iJointMaskNum));
        }
        const float scale = castScale.y;
        // A costume chain of its own may take the place of the one chosen by category. Running
        // both would move the same clothes twice.
        const bool replaced = groups[2] != nullptr && groups[2]->m_bReplacesCostume != 0;
        for (std::int32_t g = 0; g < kPhysChainGroups; ++g) {
            PhysChain* chain = groups[g];
            if (chain == nullptr || chain->m_pParticle == nullptr || (g == 0 && replaced)) {
                continue;
            }
            UpdateAnchors(*chain);
            const std::int32_t n = std::min(chain->m_iParticleNum, chain->m_iParticleUsed);
            // A real step always simulates. With a step near zero the chains run only while the
            // pose is not yet settled and the first parameter is positive; a settled pose is
            // simply restored, so a paused character follows its joints.
            if (b > 1e-6f || (m_bFrameReady != 1 && a > 1e-6f)) {
                m_bFrameReady = 0;
                // The reset inside already covered all the chains, so the remaining groups need no
                // step of their own in this frame. The pose is still written below.
                if (!PrepareParticles(*chain, n, g, flagA, flagB)) {
                    break; // a NaN reset the whole character
                }
                IntegrateChain(*chain, n, b, scale);
                RelaxChain(*chain, sets, n, scale);
            } else if (m_bFrameReady == 1) {
                ResetToPose();
            }
        }
        m_vLastWind = m_Body.m_vWind;
    }
    // Runs even when the part matrices are not being updated, so the half that SwapBuffer
    // publishes next always holds matrices from this step.
    UpdatePose(groups);
    m_bRefresh[0] = 0;
}

// Fetches for each particle the matrices of its own bone, its parent's bone and its reference
// bone. Part and joint numbers are cached in the particle and looked up anew after a refresh or
// while the record is unknown. The particles' positions are not touched here.
void CParticlePhysics::UpdateAnchors(PhysChain& chain) {
    if (m_pCast == nullptr || m_pChara == nullptr || chain.m_pParticle == nullptr) {
        return;
    }
    const std::int32_t slot = SlotOf(&chain);
    const std::int32_t n = std::min(chain.m_iParticleNum, chain.m_iParticleUsed);
    for (std::int32_t i = 0; i < n; ++i) {
        PhysParticle& p = chain.m_pParticle[i];
        if (p.m_pParam == nullptr) {
            continue;
        }
        if (m_iLastForm == -1 || m_bRefresh[0] != 0 || p.m_pPartRec == nullptr) {
            p.m_iPart = MapPart(slot, p.m_pParam->m_iPartKind);
            p.m_iJointA = m_pCast->GetJointIndex(p.m_iPart, p.m_uBoneHash);
            p.m_iJointB = p.m_uParentHash != 0 ? m_pCast->GetJointIndex(p.m_iPart, p.m_uParentHash) : -1;
            p.m_pPartRec = m_pCast->GetPartsRecord(p.m_iPart);
        }
        if (p.m_pPartRec == nullptr || p.m_iJointA < 0) {
            continue;
        }
        const CPhyGex2Instance* instance = p.m_pPartRec->instance;
        if (instance != nullptr) {
            instance->GetJointMatrix(&p.m_mLocalA, p.m_iJointA);
            instance->GetJointMatrix(&p.m_mLocalB, p.m_iJointB);
        }
        m_pCast->GetJointMatrix(&p.m_mJointA, p.m_iPart, p.m_iJointA, false);
        // A root has no parent joint and uses joint 0 of its part in its place.
        m_pCast->GetJointMatrix(&p.m_mJointB, p.m_iPart, std::max(p.m_iJointB, 0), false);
        const bool kind2 = p.m_pParam->m_iKind == 2;
        // Outside world space, and for kind-2 particles held relative to the cast, the joints are
        // rebuilt from the local matrices and the stored part matrix. Taking off X and Z matches
        // what UpdateCollision does to the shapes, so both meet in the same space.
        if (m_bWorldSpace == 0 || (m_bMaskActive != 0 && kind2)) {
            Matrix44 pm = m_Body.m_amPart[std::clamp(p.m_iPart, 0, kPhysCastParts - 1)];
            if (m_bMaskActive != 0 && kind2) {
                pm.m[3][0] -= m_Body.m_vCastPos.x;
                pm.m[3][2] -= m_Body.m_vCastPos.z;
            }
            p.m_mJointA = Mul(p.m_mLocalA, pm);
            p.m_mJointB = Mul(p.m_mLocalB, pm);
        }
        const PhysParticleParam& param = *p.m_pParam;
        // A reference bone lies in another part, so it keeps its own cached numbers, which follow
        // the same refresh rule.
        if (param.m_uRefBoneHash != 0 && param.m_iRefPartKind >= 0) {
            if (m_iLastForm == -1 || m_bRefresh[0] != 0 || p.m_pRefPartRec == nullptr) {
                p.m_iRefPart = MapPart(slot, param.m_iRefPartKind);
                p.m_iRefJoint = m_pCast->GetJointIndex(p.m_iRefPart, param.m_uRefBoneHash);
                p.m_pRefPartRec = m_pCast->GetPartsRecord(p.m_iRefPart);
            }
            if (p.m_pRefPartRec != nullptr && p.m_iRefJoint >= 0) {
                m_pCast->GetJointMatrix(&p.m_mRefJoint, p.m_iRefPart, p.m_iRefJoint, false);
                if (m_bWorldSpace == 0 && p.m_pRefPartRec->instance != nullptr) {
                    Matrix44 local;
                    p.m_pRefPartRec->instance->GetJointMatrix(&local, p.m_iRefJoint);
                    p.m_mRefJoint =
                        Mul(local, m_Body.m_amPart[std::clamp(p.m_iRefPart, 0, kPhysCastParts - 1)]);
                }
            }
        }
    }
}

// Decides for each particle whether the motion or the physics drives it in this step, and sets the
// target that the physics pulls towards. It returns false when a position was NaN, after resetting
// the whole character, and the caller must then stop working on the chains.
bool CParticlePhysics::PrepareParticles(PhysChain& chain, std::int32_t n, std::int32_t group, std::uint8_t flagA,
                                        std::uint8_t flagB) {
    for (std::int32_t i = 0; i < n; ++i) {
        PhysParticle& p = chain.m_pParticle[i];
        if (p.m_pParam == nullptr) {
            continue;
        }
        if (p.m_bFixed != 0) {
            p.m_vPrevPos = p.m_vPos;
            // Several particles can share one bone. A fixed one copies the first particle with its
            // hash, which comes earlier in the order and is already up to date. The search ends at
            // the particle itself at the latest.
            for (std::int32_t j = 0; j <= i; ++j) {
                if (chain.m_pParticle[j].m_uBoneHash == p.m_uBoneHash) {
                    p.m_vPos = chain.m_pParticle[j].m_vPos;
                    break;
                }
            }
            continue;
        }
        p.m_bMasked = 0;
        const bool bodyGroup = group == 0 || group == 2;
        bool masked = false;
        if (bodyGroup && m_bGroupAnimMode != 0) {
            masked = m_bGroupAnimated[group == 0 ? 0 : 1] != 0;
        } else {
            // Costume groups follow the body motion in action mode alone, hair follows its own
            // motion, and the accessory groups have no table and stay with the physics.
            const PhysAnimInfo* table =
                bodyGroup ? (m_bActionMode != 0 ? m_pCurAnim[0] : nullptr) : (group == 1 ? m_pCurAnim[1] : nullptr);
            if (table != nullptr && p.m_iAnimTrack >= 0 && p.m_iAnimTrack < table->m_iTrackNum) {
                const bool kinematic = p.m_pEx != nullptr && p.m_pEx->m_bKinematic != 0;
                const std::uint16_t write = m_uMtxBuf ^ 1;
                // Marks the joints that the physics keeps for itself, kinematic or not depending
                // on the two costume flags. SwapBuffer hands this mask to the body's instance.
                if (bodyGroup && m_pJointMask[write] != nullptr && p.m_iJointA >= 0 && p.m_iJointA < m_iJointMaskNum &&
                    ((flagA != 0 && !kinematic) || (flagB != 0 && kinematic))) {
                    m_pJointMask[write][p.m_iJointA] = 1;
                }
                const PhysAnimTrack& track = table->m_pTrack[p.m_iAnimTrack];
                const float frame = m_pCast->GetAnimFrame(m_pCast->GetBodyPart());
                const auto f = static_cast<std::int32_t>(frame);
                const bool inRange = track.m_iLastFrame != 0 && f >= track.m_iFirstFrame && f <= track.m_iLastFrame;
                masked = MotionHolds(track, frame, IsLastFrameAction());
                if (masked && bodyGroup) {
                    // The costume exceptions keep some particles on the physics while the motion holds.
                    masked = inRange ? !(flagA != 0 && !kinematic) : !(flagA != 0 && (!kinematic || flagB != 0));
                }
            }
        }
        if (masked) {
            // A particle driven by the motion still moves its old position along. When the physics
            // takes over again, the last movement of the motion becomes its starting speed.
            p.m_bMasked = 1;
            p.m_vPrevPos = p.m_vPos;
            p.m_vPos = Translation(p.m_mJointA);
            continue;
        }
        // Tested before the position is used, because one bad value would spread through the links
        // to the whole chain.
        if (HasNan(p.m_vPos)) {
            ResetToPose();
            return false;
        }
        if (p.m_pEx != nullptr) {
            Vector4 target = Translation(p.m_mJointA);
            // With a reference bone the target is the particle's local joint placed in that bone's
            // frame, the same rule that set its start position in CreateBinary.
            if (p.m_pParam->m_uRefBoneHash != 0 && p.m_pRefPartRec != nullptr) {
                target = Translation(Mul(p.m_mLocalA, p.m_mRefJoint));
            }
            if (p.m_pParam->m_bFollowOwnBone != 0 && p.m_uBoneHash != 0) {
                p.m_pEx->m_vStoredTarget = target;
            }
            p.m_vStepAnimPos = target;
            // Kinematic particles go straight to the target and act as the moving ends from which
            // the strands hang.
            if (p.m_pEx->m_bKinematic != 0) {
                p.m_vPos = target;
            }
        }
    }
    return true;
}

// Moves the free particles of one chain by wind, gravity, the pull to the pose and inertia, then
// adds touch impulses. Lengths are not kept here; RelaxChain restores them afterwards. Fixed and
// masked particles have their place from PrepareParticles and are left out.
void CParticlePhysics::IntegrateChain(PhysChain& chain, std::int32_t n, float b, float scale) {
    const bool wind = m_Body.m_bWindFlag != 0;
    for (std::int32_t i = 0; i < n; ++i) {
        PhysParticle& p = chain.m_pParticle[i];
        if (p.m_pParam == nullptr || p.m_bFixed != 0 || p.m_bMasked != 0) {
            continue;
        }
        const PhysParticleParam& param = *p.m_pParam;
        Vector4 force = m_Body.m_vWind;
        if (param.m_iKind == 0) {
            force = Add(force, m_Body.m_vForce0);
        } else if (param.m_iKind == 2) {
            force = Add(force, m_Body.m_vForce2);
        }
        force.w = 0.0f;
        const float g = scale * kGravity * param.m_fGravity;
        if (p.m_pEx != nullptr) {
            // Old and new position are made equal, so a root carries no speed of its own.
            if (p.m_uParentHash == 0 || p.m_iParent < 0) {
                p.m_vPrevPos = p.m_vPos;
            } else {
                PhysParticle& parent = chain.m_pParticle[p.m_iParent];
                parent.m_vAnchor = Translation(parent.m_mJointA);
                const Vector4 d = WithW(Sub(Translation(p.m_mJointA), parent.m_vAnchor), 0.0f);
                p.m_vAnchor = Translation(p.m_mJointA);
                // The vector to the child in the current pose is left in the parent, where the
                // angle links in RelaxChain read its length as their reference.
                parent.m_vToChild = d;
                parent.m_vToChildN = Unit(d);
                // The place the particle would have if the strand were rigid: its rest offset
                // carried by the parent's bone. Particles that follow their own bone use the
                // stored target instead.
                const Vector4 goal = Translation(Mul(p.m_pEx->m_mRest, p.m_mJointB));
                Vector4 diff = param.m_bFollowOwnBone != 0 ? Sub(p.m_pEx->m_vStoredTarget, p.m_vPos)
                                                           : Sub(goal, p.m_vPos);
                diff.w = 0.0f;
                float follow = std::min(param.m_fFollow, 1.0f);
                if (param.m_iKind == 0) {
                    const Vector4 spring = Scale(diff, param.m_fMass);
                    const Vector4 cur = p.m_vPos;
                    const Vector4 prev = p.m_vPrevPos;
                    p.m_vPrevPos = cur;
                    if (wind) {
                        // Wind loosens the pull to the pose. The factor is squared further down,
                        // so 0.7 leaves 0.49 of the pull.
                        follow *= 0.7f;
                    }
                    // Full gravity, half of it, or none for pieces that CreateBinary marked as
                    // standing upright.
                    const float g0 = p.m_bGravity == 0 ? 0.0f : (param.m_bHalfGravity != 0 ? g * 0.5f : g);
                    const Vector4 external = Scale(Add(force, {0.0f, g0, 0.0f, 0.0f}), param.m_fMass);
                    // Sums three shares: forces over the fixed step, the last movement times the
                    // damping factor, and the pull to the pose. With a damping of 0.9 a movement
                    // of 0.1 carries on as 0.09. The weight is 1 divided by the mass, so the mass
                    // cancels out of the first and third shares.
                    Vector4 move = Add(Add(Scale(external, p.m_fWeight * kStep * kStep),
                                           Scale(WithW(Sub(cur, prev), 0.0f), param.m_fDamping)),
                                       Scale(spring, p.m_fWeight * follow * follow));
                    // On a locked axis both the distance from the animated place and the new
                    // movement are taken away. The particle then stays level with the pose along
                    // that axis and swings along the others. The axes are those of its own joint.
                    if (param.m_bFreeX == 0 || param.m_bFreeY == 0 || param.m_bFreeZ == 0) {
                        Vector4 oParts[3];
                        Vector4 mParts[3];
                        ProjectOnAxes(p.m_mJointA, Sub(p.m_vPos, p.m_vStepAnimPos), &oParts[0], &oParts[1],
                                      &oParts[2]);
                        ProjectOnAxes(p.m_mJointA, move, &mParts[0], &mParts[1], &mParts[2]);
                        const std::uint8_t free[3] = {param.m_bFreeX, param.m_bFreeY, param.m_bFreeZ};
                        for (int k = 0; k < 3; ++k) {
                            if (free[k] == 0) {
                                p.m_vPos = Sub(p.m_vPos, oParts[k]);
                                move = Sub(move, mParts[k]);
                            }
                        }
                    }
                    p.m_vPos = WithW(Add(p.m_vPos, move), 1.0f);
                } else {
                    diff = Scale(diff, follow);
                    // Here gravity joins the pull before the product with the mass, and
                    // IntegrateParticle applies the fixed step and the damping.
                    diff.y += g;
                    const Vector4 v = Scale(Add(force, diff), param.m_fMass);
                    const bool contact = m_Body.m_iContact >= 0 || p.m_cTouchId >= 0;
                    Matrix44 scratch;
                    IntegrateParticle(&scratch, p, v, kStep, param.m_fDamping, contact);
                }
            }
        }
        // Touch impulse: held until it changes, and for at most ten frames.
        if (Dot3(p.m_vImpulse, p.m_vImpulse) <= 1e-12f) {
            p.m_bImpulse = 0;
            p.m_fImpulseTime = 0.0f;
        } else {
            Vector4 impulse = p.m_vImpulse;
            impulse.y *= param.m_fGravity;
            // After ten units of step time the impulse stops counting and the particle is put back
            // to its previous position. The time is kept at 10, so a touch that is held on does
            // not restart it.
            if (p.m_fImpulseTime >= 10.0f) {
                impulse = {};
                p.m_fImpulseTime = 10.0f;
                p.m_vPos = p.m_vPrevPos;
            }
            p.m_vPos = WithW(Add(p.m_vPos, Scale(WithW(impulse, 0.0f), p.m_fWeight)), 1.0f);
            const float rise = p.m_vPos.y - p.m_vPrevPos.y;
            // The height may change only in the direction of the impulse. If an upward push leaves
            // the particle no higher, or any other push makes it rise, the old height is restored.
            if ((impulse.y > 1e-6f && rise < 1e-6f) || (impulse.y < 1e-6f && rise > 1e-6f)) {
                p.m_vPos.y = p.m_vPrevPos.y;
            }
            const Vector4 change = Sub(p.m_vPrevImpulse, p.m_vImpulse);
            // The held time starts again whenever the impulse differs from that of the last step.
            // A drag that keeps changing therefore keeps acting, while a steady one runs out.
            p.m_fImpulseTime = Dot3(change, change) > 1e-12f ? 0.0f : p.m_fImpulseTime + b;
            p.m_vPrevImpulse = p.m_vImpulse;
        }
    }
}

// Restores the lengths and angles of a chain and pushes it out of the collision shapes. One link
// is solved after another and each solution disturbs its neighbours, so the pass is repeated to
// let the errors even out.
void CParticlePhysics::RelaxChain(PhysChain& chain, PhysCollSet* const* sets, std::int32_t n, float scale) {
    const auto inRange = [n](std::uint32_t i) { return static_cast<std::int32_t>(i) < n; };
    const auto linkPass = [&](int iteration, bool plain) {
        for (std::int32_t i = 0; i < chain.m_iLinkUsed; ++i) {
            PhysLink& link = chain.m_pLink[i];
            if (link.m_pParam == nullptr || !inRange(link.m_uA) || !inRange(link.m_uB)) {
                continue;
            }
            PhysParticle& a = chain.m_pParticle[link.m_uA];
            PhysParticle& b = chain.m_pParticle[link.m_uB];
            // If the motion drives both ends there is nothing left to solve. With one such end the
            // link still pulls at the other.
            if (a.m_bMasked != 0 && b.m_bMasked != 0) {
                continue;
            }
            const PhysLinkParam& param = *link.m_pParam;
            const bool contact = m_Body.m_iContact >= 0 || a.m_cTouchId >= 0 || b.m_cTouchId >= 0;
            // A yielding link changes its behaviour while it is touched: kind 0 gets its limits
            // narrowed to 0.001 either way, and kind 1 is left out so that its ends can part. The
            // plain pass ignores this.
            const bool yielding = !plain && link.m_bYielding != 0 && contact;
            if (param.m_iKind == 0) {
                // The solver gets a copy with the limits of this pass, so the link's stored values
                // stay as they were built.
                PhysLink solved = link;
                solved.m_fStiffness = param.m_fStiffness;
                solved.m_fMin = yielding ? -0.001f : param.m_fLimitA;
                solved.m_fMax = yielding ? 0.001f : param.m_fLimitB;
                SolveDistance(solved, a, b);
            } else if (param.m_iKind == 1) {
                PhysLink solved = link;
                // Kind 1 takes its length from the distance of the two joints in the current pose
                // and not from the build pose, so it follows the clothes as the body moves.
                solved.m_fRestLen = Length3(Sub(Translation(a.m_mJointA), Translation(b.m_mJointA)));
                float lower = param.m_fLimitA;
                float upper = param.m_fLimitB;
                // Relative limits are parts of that length: a limit of 0.1 on a length of 0.2
                // allows 0.02. Otherwise the limits are used as they stand.
                if (param.m_fRelative >= 1.0f) {
                    lower *= solved.m_fRestLen;
                    upper *= solved.m_fRestLen;
                }
                if (yielding) {
                    continue;
                }
                SolveSlack(solved, a, b, upper, lower);
            } else if (param.m_iKind == 2 && !plain) {
                if (iteration == 0) {
                    // Measured in the first pass and kept in the link, so the later passes of this
                    // step work with the same reference length.
                    link.m_fMax = Length3(a.m_vToChild);
                }
                PhysLink solved = link;
                solved.m_fAngleStiffness = param.m_fStiffness;
                solved.m_fRestLen = param.m_fLimitB * kPi / 180.0f;
                solved.m_fStiffness = param.m_fLimitA * kPi / 180.0f;
                SolveAngleLimit(solved, a, b);
            }
        }
    };
    // Collisions are tested once, in the fifth pass, when the links have mostly settled. They can
    // stretch the links again, so a plain pass follows; it leaves out the angle limits and the
    // special rule for touched links.
    for (int k = 0; k < 5; ++k) {
        linkPass(k, false);
        if (k == 4) {
            for (std::int32_t i = 0; i < n; ++i) {
                PhysParticle& p = chain.m_pParticle[i];
                // A weight of 0 marks a root, which must stay on its target even inside a shape.
                if (p.m_pParam != nullptr && p.m_bMasked == 0 && p.m_fWeight > 0.0f) {
                    CollideParticle(p, sets, scale);
                }
            }
            linkPass(k, true);
        }
    }
}

// Pushes one particle out of the capsules and spheres of all the active groups, so hair can meet
// shapes that belong to a costume or an accessory. The hit count and hit id start afresh, since
// they describe this pass alone.
void CParticlePhysics::CollideParticle(PhysParticle& p, PhysCollSet* const* sets, float scale) {
    p.m_iHitNum = 0;
    p.m_uHitId = 0;
    const std::int8_t group = p.m_pParam->m_cCollGroup;
    const bool kind2 = p.m_pParam->m_iKind == 2;
    const std::int32_t form = Form();
    // Limits how much a moving capsule is widened for kind-2 particles. Costumes of category 0 get
    // the smaller reach.
    const float reach = (form == 0 || form == 1) && m_uCategory[form] == 0 ? 0.03f : 0.07f;
    for (std::int32_t s = 0; s < kPhysChainGroups; ++s) {
        const PhysCollSet* set = sets[s];
        if (set == nullptr) {
            continue;
        }
        for (std::int32_t i = 0; i < set->m_iCapsuleNum; ++i) {
            const PhysCapsule& c = set->m_pCapsule[i];
            // Groups exclude each other only when both are above 0 and differ: 2 against 3 is
            // skipped, while 2 against 2 and 2 against 0 are tested.
            if (group > 0 && c.m_iGroup > 0 && group != c.m_iGroup) {
                continue;
            }
            const float r = c.m_fRadiusEff * 0.01f * scale;
            // Compares squares, so the threshold is a movement of about 0.1 within one step.
            const bool moved = c.m_fMoveSqB >= 0.009999999f;
            if (kind2) {
                Vector4 normal = p.m_vRadialN;
                const Matrix44* frame = &c.m_mtxFrameA;
                float extra = 0.0f;
                if (moved) {
                    // A fast capsule could pass a particle between two steps, so it is tested at
                    // its old place first and then, a little widened, at its new one. A movement
                    // of 0.2 would add 0.08, which the reach cuts to 0.07 or 0.03.
                    extra = std::min(c.m_fMoveB * 0.4f, reach);
                    if (CollideCapsule(p, c.m_vRelPrevA, c.m_vRelPrevB, c.m_vMoveDirB, 0.0f, r, 1.0f,
                                       c.m_uIndex, &normal, frame)) {
                        ++p.m_iHitNum;
                        // After a hit at the old place, the second test runs without the capsule's
                        // frame but keeps the normal the first one may have changed.
                        frame = nullptr;
                    }
                }
                if (CollideCapsule(p, c.m_vRelA, c.m_vRelB, c.m_vMoveDirB, extra, r, 1.0f, c.m_uIndex,
                                   &normal, frame)) {
                    ++p.m_iHitNum;
                }
            } else {
                // Only kind-2 particles are held relative to the cast; the others meet the ends as placed.
                if (moved) {
                    CollideCapsule(p, c.m_vPrevA, c.m_vPrevB, c.m_vMoveDirB, 0.0f, r, 1.0f, c.m_uIndex,
                                   nullptr, nullptr);
                }
                CollideCapsule(p, c.m_vA, c.m_vB, c.m_vMoveDirB, 0.0f, r, 1.0f, c.m_uIndex, nullptr, nullptr);
            }
        }
        for (std::int32_t i = 0; i < set->m_iSphereNum; ++i) {
            const PhysSphere& sp = set->m_pSphere[i];
            if (group > 0 && sp.m_iGroup > 0 && group != sp.m_iGroup) {
                continue;
            }
            const float r = sp.m_fRadiusEff * 0.01f * scale;
            if (kind2) {
                Vector4 normal = p.m_vRadialN;
                if (CollideSphere(p, sp.m_vRelCentre, r, 1.0f, &normal, &sp.m_mtxFrame)) {
                    ++p.m_iHitNum;
                }
            } else {
                const Vector4 d = WithW(Sub(p.m_vPos, sp.m_vCentre), 0.0f);
                const float q = Dot3(d, d);
                // The lower bound avoids a division by zero at the centre, and a shape with no
                // radius can never pass the upper one. With a radius of 0.1 and a distance of 0.08
                // the particle moves 0.02 outwards, right onto the surface.
                if (q > kPhysicsEpsilon && q < r * r) {
                    const float len = std::sqrt(q);
                    p.m_vPos = Add(p.m_vPos, Scale(d, (r - len) / len));
                }
            }
        }
    }
}

// Turns the particles into joint matrices in the half that is not on show. Each bone is swung from
// its rest direction to the line between parent and particle, and the result is expressed relative
// to the part or a reference bone, so that the model can still be placed by its own matrix.
void CParticlePhysics::UpdatePose(PhysChain* const* groups) {
    const std::uint16_t h = m_uMtxBuf ^ 1;
    const bool replaced = groups[2] != nullptr && groups[2]->m_bReplacesCostume != 0;
    const std::int32_t body = m_pChara->GetBodyPart();
    for (std::int32_t g = 0; g < kPhysChainGroups; ++g) {
        PhysChain* chain = groups[g];
        if (chain == nullptr || chain->m_pParticle == nullptr || (g == 0 && replaced)) {
            continue;
        }
        const std::int32_t n = std::min(chain->m_iParticleNum, chain->m_iParticleUsed);
        for (std::int32_t i = 0; i < n; ++i) {
            PhysParticle& x = chain->m_pParticle[i];
            // Stored before any particle is skipped, so ApplyToModel finds a valid mark for each
            // one and leaves the joints of the motion alone.
            x.m_bMaskedOut[h] = x.m_bMasked;
            if (x.m_bFixed != 0 || x.m_pEx == nullptr || x.m_pEx->m_bKinematic != 0 || x.m_uBoneHash == 0 ||
                x.m_iJointA < 0 || x.m_pPartRec == nullptr || x.m_iParent < 0 || x.m_pParam == nullptr) {
                continue;
            }
            PhysParticle& parent = chain->m_pParticle[x.m_iParent];
            const PhysParticleParam& param = *x.m_pParam;
            const bool kind2 = param.m_iKind == 2;
            const bool world = m_bWorldSpace != 0 && !(m_bMaskActive != 0 && kind2);
            // Has to build the same space as UpdateAnchors, because the particle positions read
            // below were simulated in it.
            Matrix44 pm = m_Body.m_amPart[std::clamp(x.m_iPart, 0, kPhysCastParts - 1)];
            if (m_bMaskActive != 0 && kind2) {
                pm.m[3][0] -= m_Body.m_vCastPos.x;
                pm.m[3][2] -= m_Body.m_vCastPos.z;
            }
            const Vyxlib::CGex2* model = x.m_pPartRec->model;
            if (model == nullptr || x.m_iJointA >= static_cast<std::int32_t>(model->GetJointCount())) {
                continue;
            }
            const Vyxlib::Gex2Joint& bone = model->GetJoints()[x.m_iJointA];
            Matrix44 q = kIdentityMatrix;
            // The bone's rest offset is given in its parent's frame, so that frame is needed to
            // turn it into a direction. A bone without a parent uses the identity.
            if (bone.m_Parent >= 0) {
                if (world) {
                    m_pCast->GetJointMatrix(&q, x.m_iPart, bone.m_Parent, false);
                } else if (x.m_pPartRec->instance != nullptr) {
                    Matrix44 local;
                    x.m_pPartRec->instance->GetJointMatrix(&local, bone.m_Parent);
                    q = Mul(local, pm);
                }
            }
            const Vector4 r =
                Unit(TransformDir({bone.m_Offset[0], bone.m_Offset[1], bone.m_Offset[2], 0.0f}, q));
            const Vector4 s = Unit(Sub(x.m_vPos, parent.m_vPos));
            Matrix44 rot = kIdentityMatrix;
            const float cosine = Dot3(r, s);
            const Vector4 axis = Cross(r, s);
            // Equal and opposite directions have no usable axis, and acos needs a value between -1
            // and 1. Rounding can push the cosine past these limits, in which case no rotation is
            // applied. A zero-length direction fails the axis test.
            if (cosine > -1.0f && cosine < 1.0f && Length3(axis) > 0.0f) {
                MakeAxisRotationMatrix(&rot, Unit(axis), std::acos(cosine));
                rot = MatrixFromQuaternion(MatrixToQuaternion(rot));
            }
            const bool hasRef = param.m_uRefBoneHash != 0 && x.m_pRefPartRec != nullptr;
            // Kind 0, and particles with a reference bone, get their position alone, without
            // rotation, relative to the reference bone or the root of the body.
            if (param.m_iKind == 0 || hasRef) {
                Matrix44 f = kIdentityMatrix;
                if (hasRef) {
                    f = x.m_mRefJoint;
                } else if (world) {
                    m_pCast->GetJointMatrix(&f, body, 0, false);
                } else {
                    f = m_Body.m_amPart[std::clamp(body, 0, kPhysCastParts - 1)];
                }
                const Matrix44 inv = InverseAffine(f);
                x.m_amOut[h] = WithTranslation(kIdentityMatrix, TransformPoint(x.m_vPos, inv));
                // The strand's root is skipped by the loop as it has no parent, so its first child
                // writes the matrix for it.
                if (parent.m_iJointB < 0) {
                    parent.m_amOut[h] = WithTranslation(kIdentityMatrix, TransformPoint(parent.m_vPos, inv));
                }
            } else {
                Matrix44 root = pm;
                if (world) {
                    m_pCast->GetJointMatrix(&root, x.m_iPart, 0, false);
                }
                const Matrix44 inv = InverseAffine(root);
                const Matrix44 o = Mul(Rotation(q), rot);
                x.m_amOut[h] = Mul(WithTranslation(o, x.m_vPos), inv);
                // The rotation found for the child is also the one its parent must have to point
                // at it. The parent comes earlier in the strand, so this replaces the matrix it
                // was given in its own turn, and just the last particle keeps its own.
                if (parent.m_bFixed == 0) {
                    parent.m_amOut[h] = Mul(WithTranslation(o, parent.m_vPos), inv);
                }
            }
        }
    }
}

// Publishes the finished step: it flips the halves of matrices and springs, takes over the spring
// states and captures the joint frames that ApplyToModel will need. It must run between the step
// and the drawing, and not while either of them is using the buffers.
void CParticlePhysics::SwapBuffer() {
    m_uMtxBuf ^= 1;
    for (auto& form : m_aBust) {
        for (PhysSpringPoint& s : form) {
            s.m_iBuf ^= 1;
        }
    }
    // The switches change together with the offsets they belong to. Taken over earlier, they would
    // combine a new state with the offsets of the old step.
    m_bBustLeftOn = m_bBustLeftOnNext;
    m_bBustRightOn = m_bBustRightOnNext;
    for (std::int32_t side = 0; side < 2; ++side) {
        CaptureJointFrame(m_aBust[0][side], m_pCast, kThorax);
        CaptureJointFrame(m_aBust[1][side], m_pCast, kThorax);
    }
    m_HipsJoint.m_iBuf ^= 1;
    CaptureJointFrame(m_HipsJoint, m_pCast, kHipsAS);
    if (m_pCast != nullptr) {
        CPhyGex2Instance* instance = m_pCast->GetPartsInstance(m_pCast->GetBodyPart());
        if (instance != nullptr) {
            // Sent after the flip, so the body gets the mask that belongs to the matrices now on
            // show. Outside action mode a null mask is set, and an old one does not linger.
            instance->SetMotionMask(m_bActionMode != 0 ? m_pJointMask[m_uMtxBuf] : nullptr);
        }
    }
    // While frozen the flip is taken back, so the drawing keeps reading the same half of the
    // matrices.
    if (m_bFreeze != 0) {
        m_uMtxBuf ^= 1;
    }
}

void CParticlePhysics::Draw(std::int32_t /*a*/, std::int32_t b) {
    if (m_pCast != nullptr && m_pChara != nullptr && m_bActive != 0) {
        ApplyToModel(static_cast<std::uint8_t>(b));
    }
}

// Writes the published half into the model: first the bust, then the hips, then the chains. Chains
// are selected by the same rules as in SimulateStep, because a group that was not stepped would
// still hold old matrices.
void CParticlePhysics::ApplyToModel(std::uint8_t altHair) {
    if (m_pCast == nullptr || m_pChara == nullptr) {
        return;
    }
    const std::int32_t form = Form();
    const std::int32_t body = m_pChara->GetBodyPart();
    CPhyGex2Instance* bodyInstance = m_pCast->GetPartsInstance(body);
    const CastParts* bodyRec = m_pCast->GetPartsRecord(body);
    const auto put = [](CPhyGex2Instance* instance, const Matrix44& m, std::int32_t joint) {
        if (instance != nullptr && joint >= 0) {
            instance->SetJointWorld(m, joint);
        }
    };
    if ((form == 0 || form == 1) && bodyRec != nullptr && bodyRec->model != nullptr) {
        const std::uint8_t on[2] = {m_bBustRightOn, m_bBustLeftOn};
        for (std::int32_t side = 0; side < 2; ++side) {
            const PhysSpringPoint& s = m_aBust[form][side];
            // Reads the half at m_iBuf itself, while the step writes to the opposite one.
            const int h = s.m_iBuf & 1;
            const std::int32_t joint = bodyRec->model->FindJointById(s.m_uJointHashB);
            if (joint < 0) {
                continue;
            }
            Vector4 o = s.m_vOffset[h];
            // With both world switches off the spring works in the character's own space, so its
            // offset has to be turned by the captured frame before it is added.
            if (m_bWorldPos == 0 && m_bWorldRot == 0) {
                o = TransformDir(o, s.m_mtxJointA);
            }
            Vector4 t = Translation(s.m_mtxJointB);
            // With the springs off, the bone keeps the translation of its own captured joint.
            // Otherwise the place is built from the thorax, the turned rest offset and the spring
            // offset.
            if (m_bBustOff == 0 && on[side] != 0) {
                t = WithW(
                    Add(Add(Translation(s.m_mtxJointA), TransformDir(s.m_vRestOfs[h], s.m_mtxJointA)), o),
                    1.0f);
            }
            put(bodyInstance, Mul(WithTranslation(Rotation(s.m_mtxJointB), t), s.m_mtxInvRoot), joint);
        }
    }
    // In action mode the hips are left to the motion. In the other mode a second part that carries
    // the same bone gets the same translation, so it does not separate from the body.
    if (m_bActionMode == 0 && bodyRec != nullptr && bodyRec->model != nullptr) {
        const PhysSpringPoint& hp = m_HipsJoint;
        const int h = hp.m_iBuf & 1;
        const Vector4 t =
            WithW(Add(Add(Translation(hp.m_mtxJointA), TransformDir(hp.m_vRestOfs[h], hp.m_mtxJointA)),
                      hp.m_vOffset[h]),
                  1.0f);
        put(bodyInstance, Mul(WithTranslation(Rotation(hp.m_mtxJointB), t), hp.m_mtxInvRoot),
            bodyRec->model->FindJointById(kHipsAS));
        const std::int32_t lingerie = MapPart(0, kRoleLingerie0);
        const CastParts* rec = m_pCast->GetPartsRecord(lingerie);
        if (rec != nullptr && (rec->flags.load() & kCastPartCreated) != 0 && rec->model != nullptr) {
            put(rec->instance, Mul(WithTranslation(Rotation(hp.m_mtxJointA), t), hp.m_mtxInvRoot),
                rec->model->FindJointById(kHipsAS));
        }
    }
    const std::int32_t list = form == 1 ? 1 : 0;
    const bool replaced =
        m_apGroupChain[list][2] != nullptr && m_apGroupChain[list][2]->m_bReplacesCostume != 0;
    for (std::int32_t g = 0; g < kPhysChainGroups; ++g) {
        PhysChain* chain = m_apGroupChain[list][g];
        if (g == 1 && altHair != 0 && m_aChain[4].m_bValid != 0) {
            chain = &m_aChain[4];
        }
        if ((form != 0 && form != 1 && (g == 0 || g == 2)) || chain == nullptr ||
            chain->m_pParticle == nullptr || (g == 0 && replaced)) {
            continue;
        }
        const std::int32_t slot = SlotOf(chain);
        const std::int32_t n = std::min(chain->m_iParticleNum, chain->m_iParticleUsed);
        for (std::int32_t i = 0; i < n; ++i) {
            const PhysParticle& p = chain->m_pParticle[i];
            // Skips joints that the motion drives, going by the mark from the same half, as well
            // as the kind-0 roots, whose joint stays where the model has it.
            if (p.m_bFixed != 0 || p.m_pParam == nullptr || p.m_bMaskedOut[m_uMtxBuf & 1] != 0 ||
                (p.m_iParent < 0 && p.m_pParam->m_iKind == 0)) {
                continue;
            }
            const std::int32_t part = MapPart(slot, p.m_pParam->m_iPartKind);
            put(m_pCast->GetPartsInstance(part), p.m_amOut[m_uMtxBuf & 1],
                m_pCast->GetJointIndex(part, p.m_uBoneHash));
        }
    }
}

// Sets the joints of each part to the identity. The lesser of the two joint counts is used,
// because model and instance could differ and neither may be overrun.
void CParticlePhysics::ResetJointMatrices() {
    if (m_pCast == nullptr) {
        return;
    }
    for (std::int32_t part = 0; part < kPhysCastParts; ++part) {
        CPhyGex2Instance* instance = m_pCast->GetPartsInstance(part);
        const CastParts* rec = m_pCast->GetPartsRecord(part);
        if (instance == nullptr || rec == nullptr || rec->model == nullptr) {
            continue;
        }
        const std::int32_t joints =
            static_cast<std::int32_t>(std::min(rec->model->GetJointCount(), instance->GetJointCount()));
        for (std::int32_t j = 0; j < joints; ++j) {
            instance->SetJointWorld(kIdentityMatrix, j);
        }
    }
}

// Replaces the impulse and does not add to it, so the last call before a step wins. A scale of 2
// gives the vector times 0.025. Calls for other forms or sides are ignored.
void CParticlePhysics::AddBustImpulse(std::int32_t side, const Vector4& v, float scale) {
    const std::int32_t form = Form();
    if (m_pChara == nullptr || (form != 0 && form != 1) || side < 0 || side > 1) {
        return;
    }
    m_aBust[form][side].m_vImpulse = Scale(v, scale * 0.0125f);
}

void CParticlePhysics::AddHipsImpulse(const Vector4& v, float scale) {
    // Half the factor of the bust, and also a replacement: a scale of 2 gives the vector times
    // 0.0125.
    m_HipsJoint.m_vImpulse = Scale(v, scale * 0.00625f);
}

// Touches go to the costume chain that is really simulated: the costume's own one if it replaces
// the category chain, and otherwise that of the form. Any form but 0 counts as form 1 here.
std::int32_t CParticlePhysics::TouchSlot() const {
    if (Form() == 0) {
        return m_aChain[5].m_bReplacesCostume != 0 ? 5 : 0;
    }
    return m_aChain[6].m_bReplacesCostume != 0 ? 6 : 1;
}

// Looks for the first yielding length link that leads to a bone or away from it. Such links join
// neighbouring strands, and ApplyTouch walks along them. Hashes are compared instead of indices,
// because several particles may share one bone. The result is -1 if there is none.
std::int32_t CParticlePhysics::FindYieldingLink(const PhysChain& chain, std::uint32_t bone,
                                                bool incoming) const {
    const std::int32_t n = std::min(chain.m_iParticleNum, chain.m_iParticleUsed);
    for (std::int32_t i = 0; i < chain.m_iLinkUsed; ++i) {
        const PhysLink& link = chain.m_pLink[i];
        if (link.m_bYielding == 0 || link.m_pParam == nullptr || link.m_pParam->m_iKind > 1 ||
            static_cast<std::int32_t>(link.m_uA) >= n || static_cast<std::int32_t>(link.m_uB) >= n) {
            continue;
        }
        const std::uint32_t a = chain.m_pParticle[link.m_uA].m_uBoneHash;
        const std::uint32_t b = chain.m_pParticle[link.m_uB].m_uBoneHash;
        if (incoming ? (b == bone && a != bone) : a == bone) {
            return i;
        }
    }
    return -1;
}

// Starts or continues a touch. With a negative particle it picks the one nearest to the position,
// and it returns the index so that the caller can go on dragging the same one. The position is
// replaced by that of the particle. An empty chain gives -1 and leaves the position alone.
std::int32_t CParticlePhysics::TouchAt(Vector4* position, const Vector4& drag, float strength,
                                       std::int32_t particle) {
    if (m_pChara == nullptr || position == nullptr) {
        return -1;
    }
    const std::int32_t slot = TouchSlot();
    const PhysChain& chain = m_aChain[slot];
    const std::int32_t n =
        chain.m_pParticle != nullptr ? std::min(chain.m_iParticleNum, chain.m_iParticleUsed) : 0;
    Vector4 castPos{};
    if (m_bWorldPos == 0 && m_pCast != nullptr) {
        m_pCast->GetPos(&castPos);
    }
    if (particle < 0) {
        // Particle positions leave out the cast's place when the position switch is off, so the
        // touch point is brought into the same space, and the result is moved back at the end.
        const Vector4 q = Sub(*position, castPos);
        float best = 0.0f;
        for (std::int32_t i = 0; i < n; ++i) {
            const Vector4 d = Sub(chain.m_pParticle[i].m_vPos, q);
            const float dist = Dot3(d, d);
            if (particle < 0 || dist < best) {
                particle = i;
                best = dist;
            }
        }
    }
    ApplyTouch(slot, particle, drag, strength, 1);
    if (particle >= 0 && particle < n) {
        *position = WithW(Add(chain.m_pParticle[particle].m_vPos, WithW(castPos, 0.0f)), 1.0f);
    }
    return particle;
}

// Spreads a touch over the touched particle, its ancestors and the neighbouring strands. It calls
// itself once for each neighbour with firstLevel 0, and that level does not call again, so the
// depth is limited to two.
void CParticlePhysics::ApplyTouch(std::int32_t slot, std::int32_t particle, const Vector4& drag,
                                  float strength, std::uint8_t firstLevel) {
    if (slot < 0 || slot >= kPhysChainSlots || particle < 0) {
        return;
    }
    PhysChain& chain = m_aChain[slot];
    const std::int32_t n =
        chain.m_pParticle != nullptr ? std::min(chain.m_iParticleNum, chain.m_iParticleUsed) : 0;
    if (particle >= n) {
        return;
    }
    const std::uint32_t bone = chain.m_pParticle[particle].m_uBoneHash;
    std::int32_t first = particle;
    // Among particles that share the bone the first is used, as it is the one the fixed copies
    // follow in PrepareParticles.
    for (std::int32_t i = 0; i < n; ++i) {
        if (chain.m_pParticle[i].m_uBoneHash == bone) {
            first = i;
            break;
        }
    }
    Vector4 rot{};
    if (m_pCast != nullptr) {
        m_pCast->GetRot(&rot);
    }
    const float c = std::cos(rot.y);
    const float sn = std::sin(rot.y);
    const auto impulse = [&](const PhysParticle& p, float scale) {
        const Vector4& r = p.m_vRadialN;
        // The outward direction was recorded while the cast stood unrotated, so it is turned by
        // the present yaw before use. Push and drag then get the same factor.
        const Vector4 turned{r.z * sn + r.x * c, r.y, -sn * r.x + r.z * c, 0.0f};
        return WithW(Add(Scale(turned, strength * scale), Scale(drag, strength * scale)), 0.0f);
    };
    // The touched strand is marked 2 and the neighbours 1. Any value above 0 tells the second
    // level that a particle already has its impulse.
    const auto level = static_cast<std::int8_t>(firstLevel + 1);
    const auto ancestors = [&](std::int32_t from, bool weighted, float scale) {
        std::int32_t chainOf[10];
        std::int32_t count = 0;
        // Collects at most ten ancestors, the nearest first, which also bounds the walk and fits
        // the array.
        for (std::int32_t a = chain.m_pParticle[from].m_iParent; a >= 0 && a < n && count < 10;
             a = chain.m_pParticle[a].m_iParent) {
            chainOf[count++] = a;
        }
        for (std::int32_t t = 0; t < count; ++t) {
            PhysParticle& p = chain.m_pParticle[chainOf[t]];
            // The push fades towards the root: three ancestors get 1, 2/3 and 1/3 of it.
            const float w = weighted ? static_cast<float>(count - t) / static_cast<float>(count) : 1.0f;
            p.m_vImpulse = impulse(p, w * scale);
            p.m_bImpulse = level;
        }
    };
    PhysParticle& touched = chain.m_pParticle[first];
    touched.m_bImpulse = level;
    touched.m_vImpulse = impulse(touched, 0.0035f);
    ancestors(first, true, 0.0035f);

    const std::int32_t in = FindYieldingLink(chain, bone, true);
    const std::int32_t out = FindYieldingLink(chain, bone, false);
    for (const std::int32_t l : {in, out}) {
        if (l < 0) {
            continue;
        }
        // The far end is the one that is not on the touched bone: the first end of an incoming
        // link, the second of an outgoing one.
        const std::int32_t far =
            static_cast<std::int32_t>(l == in ? chain.m_pLink[l].m_uA : chain.m_pLink[l].m_uB);
        if (firstLevel != 0) {
            // A neighbour gets 0.425 of the strength: with 100, the touched particle's factor is
            // 0.35 and the neighbour's 0.14875. On the second level the strand that was touched
            // first already has its mark, so it is not overwritten on the way back.
            ApplyTouch(slot, far, drag, strength * 0.425f, 0);
        } else if (chain.m_pParticle[far].m_bImpulse == 0) {
            chain.m_pParticle[far].m_vImpulse = impulse(chain.m_pParticle[far], 0.0025f);
        }
    }
    // A strand linked on one side alone lies at the edge of the cloth. The push then goes one
    // strand further on that side, so the edge does not fold by itself.
    if (in >= 0 && out < 0) {
        const std::uint32_t start = chain.m_pParticle[chain.m_pLink[in].m_uA].m_uBoneHash;
        const std::int32_t next = FindYieldingLink(chain, start, true);
        if (next >= 0) {
            PhysParticle& p = chain.m_pParticle[chain.m_pLink[next].m_uA];
            p.m_bImpulse = level;
            p.m_vImpulse = impulse(p, 0.0025f);
            ancestors(static_cast<std::int32_t>(chain.m_pLink[next].m_uA), false, 0.0025f);
        }
    } else if (out >= 0 && in < 0) {
        const std::uint32_t end = chain.m_pParticle[chain.m_pLink[out].m_uB].m_uBoneHash;
        const std::int32_t next = FindYieldingLink(chain, end, false);
        if (next >= 0) {
            PhysParticle& p = chain.m_pParticle[chain.m_pLink[next].m_uB];
            p.m_vImpulse = impulse(p, 0.0025f);
        }
    }
}

// Ends a touch. Clearing the impulse is enough, because IntegrateChain then sets the held time
// back to 0 in its next step. A negative particle clears all the chains, which also covers a touch
// that began in another form.
void CParticlePhysics::ReleaseTouch(std::int32_t particle, std::uint8_t /*firstLevel*/) {
    const auto clear = [](PhysParticle& p) {
        p.m_vImpulse = {};
        p.m_bImpulse = 0;
    };
    if (particle < 0) {
        for (PhysChain& chain : m_aChain) {
            const std::int32_t n =
                chain.m_pParticle != nullptr ? std::min(chain.m_iParticleNum, chain.m_iParticleUsed) : 0;
            for (std::int32_t i = 0; i < n; ++i) {
                clear(chain.m_pParticle[i]);
            }
        }
        return;
    }
    // The slot is found from the present form again and not from the start of the touch, so the
    // index must belong to the chain now in use.
    PhysChain& chain = m_aChain[TouchSlot()];
    const std::int32_t n =
        chain.m_pParticle != nullptr ? std::min(chain.m_iParticleNum, chain.m_iParticleUsed) : 0;
    if (particle >= n) {
        return;
    }
    clear(chain.m_pParticle[particle]);
    std::int32_t count = 0;
    // Follows the same limit of ten ancestors as ApplyTouch, so every ancestor that was pushed for
    // this particle is reached.
    for (std::int32_t a = chain.m_pParticle[particle].m_iParent; a >= 0 && a < n && count < 10;
         a = chain.m_pParticle[a].m_iParent, ++count) {
        clear(chain.m_pParticle[a]);
    }
    const std::uint32_t bone = chain.m_pParticle[particle].m_uBoneHash;
    const std::int32_t in = FindYieldingLink(chain, bone, true);
    const std::int32_t out = FindYieldingLink(chain, bone, false);
    // The direct neighbours on both sides were pushed along with the touched bone and are released
    // with it.
    if (in >= 0) {
        clear(chain.m_pParticle[chain.m_pLink[in].m_uA]);
    }
    if (out >= 0) {
        clear(chain.m_pParticle[chain.m_pLink[out].m_uB]);
    }
}
