#pragma once
// The soft-body physics of one character: up to 17 chains of particles (costume, hair, bust, the ten
// accessory slots) with the collision primitives their parts carry, two pairs of bust spring points and a
// hips spring point. The owner's cast update steps it and writes only the write halves of its double
// buffers; SwapBuffer (main thread, sync walk) publishes them; ApplyToModel puts the published half
// onto the model.

#include "Game/Obj/Role/RoleChains.h"
#include "Game/Physics/PhysicsRecords.h"

#include <cstdint>

class CAnimInfo;
class CCast;
class CRolePlayable;
struct CharaDressData;
struct ShakeBlock;
struct CollisionBlock;

inline constexpr std::int32_t kPhysChainSlots = 17;
inline constexpr std::int32_t kPhysChainGroups = 13;
inline constexpr std::int32_t kPhysCastParts = 44;
inline constexpr std::int32_t kPhysBoneHashMax = 256;
inline constexpr std::int32_t kPhysLayerMapMax = 32;

// The last particle of every strand of a costume chain and the body joint it hangs from.
struct PhysLayerMap {
    std::int32_t m_aiJoint[kPhysLayerMapMax] = {};
    std::int32_t m_aiParticle[kPhysLayerMapMax] = {};
    std::int32_t m_iCount = 0;
};

struct PhysOverrideAnim {
    std::uint8_t m_bOn = 0;
    std::int32_t m_iState = -1;
    const Vyxlib::CRuv* m_pMotion = nullptr;
};

struct PhysDataFileId {
    std::int32_t m_iShkFileID = -1;
    std::int32_t m_iCollFileID = -1;
};

// The files and role parts of one chain slot for a dress (a slot without files has shake file -1).
struct PhysChainSource {
    std::int32_t m_iShkFileID = -1;
    std::int32_t m_iCollFileID = -1;
};
PhysChainSource GetChainSource(std::int32_t slot, const CharaDressData& dress);

// Body block of the step: frames taken from the cast each step.
struct alignas(16) PhysBody {
    Matrix44 m_mtxWorld;
    Matrix44 m_amPart[kPhysCastParts];
    Matrix44 m_mtxHips;
    Vector4 m_vCastPos;
    Vector4 m_vCastCentre;
    Vector4 m_vWind;
    Vector4 m_vForce0;
    Vector4 m_vForce2;
    std::uint64_t m_uContact = 0;
    std::int32_t m_iContact = -1;
    std::uint8_t m_bWindFlag = 0;
    std::uint8_t m_bHipsSeen = 0;
};

class CParticlePhysics : public IRoleChains {
public:
    CParticlePhysics();
    virtual ~CParticlePhysics();
    CParticlePhysics(const CParticlePhysics&) = delete;
    CParticlePhysics& operator=(const CParticlePhysics&) = delete;

    void Clear();
    void SetOwner(CCast* cast, CRolePlayable* role);
    void SetWorldPos(std::uint8_t on);
    void SetWorldRot(std::uint8_t on);
    // Owner's set-up, no cast update of the character running: builds the chains from the static data.
    void Create(std::int32_t charaId, std::uint8_t actionMode, const CharaDressData* dress);
    void Release();
    // The action character's own anim info: which bones each of its actions' body and hair motions
    // animate, with their held key spans, in one block sized by CreateBegin. Spread, one stage a call
    // (0 until done, then 1); all at once, done in the first call. Any one thread at a time.
    std::uint8_t CreateAnimInfo(std::uint32_t ownArchive, std::uint32_t commonArchive, const CAnimInfo* own,
                                const CAnimInfo* common, const void* unused, std::uint8_t allAtOnce);
    bool CreateBegin(std::uint32_t ownArchive, std::uint32_t commonArchive, const CAnimInfo* own,
                     const CAnimInfo* common, const void* unused, std::uint8_t allAtOnce);
    // The same sizing over motion indices of the shared archive of the variant (0 story, 1 dress).
    bool CreateBeginList(const std::int32_t* motionIndices, std::int32_t count, std::uint8_t variant);
    bool IsAnimInfoReady() const { return m_bAnimInfoReady != 0; }
    std::int32_t GetAnimInfoNum(std::int32_t layer) const { return m_iAnimInfoNum[layer]; }
    const PhysAnimInfo* GetAnimInfo(std::int32_t layer) const { return m_pAnimInfo[layer]; }
    std::int32_t GetAnimBlockSize() const { return m_iAnimBlockSize; }
    std::int32_t GetAnimStage() const { return m_uAnimStage; }
    void FreeAllMemory();

    // The bone-hash list: the body (costume and bust) or hair chains' bones; ResolveHashList stores each
    // listed bone's channel in the motion and returns how many have one.
    void SetHashList(bool body);
    void AddHash(std::uint32_t hash);
    std::int32_t ResolveHashList(const Vyxlib::CRuv& motion);
    std::int32_t GetHashNum() const { return m_iBoneHashNum; }
    std::uint32_t GetHash(std::int32_t i) const { return m_auBoneHash[i]; }
    std::int32_t GetHashIndex(std::int32_t i) const { return m_aiBoneJoint[i]; }

    // Dressing room, after Create: the joint maps of both forms' costume chains.
    void UpdateLayerMotion();
    std::int32_t BuildLayerMap(const PhysChain& chain, PhysLayerMap* map, std::int32_t part) const;
    // The particle mapped beside joint `key` in the current form's map, -1 when absent.
    std::int32_t FindLayerValue(std::int32_t key) const;
    const PhysLayerMap& GetLayerMap(std::int32_t form) const { return m_LayerMap[form]; }

    // Cast update (update worker or a cast job): reset request only, or reset and settle twice with the
    // owner's last regular step values.
    void Update(bool requestOnly);
    void Simulate(float time, float time2, std::uint8_t flagA, std::uint8_t flagB, std::uint8_t flagC,
                  std::uint8_t noCount);
    void SimulateStep(float a, float b, std::uint8_t keep, std::uint8_t teleportCheck, std::uint8_t altHair);
    void UpdateSpringPoints(float time, float time2);
    void UpdateCollision();
    void ResetToPose();
    // The owner role's model changed (IRoleChains).
    void SettleOnNewPose() override;
    void FollowNewPose() override;

    // Main thread, sync walk, both workers waiting: the write halves become the published ones.
    void SwapBuffer();
    // Reads only the published halves: the sync walk (action characters, after the cast's flip) or the
    // first draw pass (story and dressing room).
    void Draw(std::int32_t a, std::int32_t b);
    void ApplyToModel(std::uint8_t altHair);
    void ResetJointMatrices();

    // Dressing room: a poke at `position` (world; written back with the touched particle's position)
    // dragged along `drag`. The touched particle's index, -1 without a role.
    std::int32_t TouchAt(Vector4* position, const Vector4& drag, float strength, std::int32_t particle);
    // Impulses on the particle's first bone twin, its ancestors (at most 10) and the strands beside it.
    void ApplyTouch(std::int32_t slot, std::int32_t particle, const Vector4& drag, float strength,
                    std::uint8_t firstLevel);
    // Clears what a touch of that particle gave (every particle of every chain for -1).
    void ReleaseTouch(std::int32_t particle, std::uint8_t firstLevel);

    // Story and dressing room, at set-up: borrows the shared anim-info table (variant 1 marks whole
    // groups instead of binding particles). Always true.
    bool Setup(const std::int32_t* motionIndices, std::int32_t count, std::uint8_t variant);
    void FreeAnimInfoMemory();
    void FreeMotionMaskMemory();
    // The owner's current motion of layer 0 (body) or 1 (hair); bound at the start of the next step.
    void SetOverrideAnim(std::int32_t layer, const Vyxlib::CRuv* motion);
    void ClearCurAnim(std::int32_t layer);
    void BindAnimTracks();
    // The index of the track of `hash` in entry `entry` of the body (or hair) table, -1 for none.
    std::int32_t FindAnimTrack(bool body, const PhysAnimInfo* entry, std::uint32_t hash) const;
    const PhysAnimInfo* GetCurAnim(std::int32_t layer) const { return m_pCurAnim[layer]; }
    std::int32_t GetBustTrack(std::int32_t side) const { return m_iBustTrack[side]; }
    std::uint8_t GetBustOnNext(std::int32_t side) const { return side == 0 ? m_bBustRightOnNext : m_bBustLeftOnNext; }

    void AddBustImpulse(std::int32_t side, const Vector4& v, float scale);
    // The impulse of a bust side of the role's current form; zero (and no write) for any other form.
    Vector4 GetBustImpulse(std::int32_t side) const;
    void SetBustImpulse(std::int32_t side, const Vector4& v);
    void AddHipsImpulse(const Vector4& v, float scale);

    bool IsActive() const { return m_bActive != 0; }
    void SetFreeze(std::uint8_t on) { m_bFreeze = on; }
    void SetBustOff(std::uint8_t on) { m_bBustOff = on; }
    // Set by the owner for the length of a table event action (update side).
    void SetEventFlag(std::uint8_t on) { m_bEventFlag = on; }
    bool IsEventFlag() const { return m_bEventFlag != 0; }
    float GetSimParamA() const { return m_fSimParamA; }
    float GetSimParamB() const { return m_fSimParamB; }
    std::uint32_t GetSimFlags() const { return m_uSimFlags; }
    std::uint16_t GetStepCount() const { return m_uStepCount; }
    std::uint16_t GetResetRequest() const { return m_uResetReq; }
    std::uint16_t GetBufferIndex() const { return m_uMtxBuf; }
    const PhysChain& GetChain(std::int32_t slot) const { return m_aChain[slot]; }
    const PhysCollSet& GetCollSet(std::int32_t slot) const { return m_aCollSet[slot]; }
    const PhysChain* GetGroupChain(std::int32_t form, std::int32_t group) const {
        return m_apGroupChain[form][group];
    }
    const PhysDataFileId& GetDataFileId(std::int32_t slot) const { return m_aDataFileId[slot]; }
    const PhysSpringPoint& GetBust(std::int32_t form, std::int32_t side) const { return m_aBust[form][side]; }
    const PhysSpringPoint& GetHips() const { return m_HipsJoint; }
    std::uint16_t GetCategory(std::int32_t form) const { return m_uCategory[form]; }

    void CreateCollision(std::int32_t slot, const CollisionBlock& block);
    void CreateBinary(std::int32_t slot, const ShakeBlock& block, std::uint8_t actionMode,
                      const CharaDressData& dress);
    void BindCollisionJoints();
    // Part index of a stored part kind in a chain slot: kinds of 34 and above are part indices.
    std::int32_t MapPart(std::int32_t slot, std::int32_t partKind) const;

private:
    void FreeParticleAndCollisionMemory();
    // The motion of slot 0 (body) or 1 (hair) of an action: the own record's name in the own archive,
    // else the common record's in the common archive; `named` tells whether either had a name.
    const Vyxlib::CRuv* ActionMotion(std::int32_t action, std::int32_t slot, bool* named) const;
    std::int32_t SizeMotionTracks(const Vyxlib::CRuv& motion, bool body);
    bool RunAnimStage(std::int32_t stage, std::int32_t budget);
    void ClearAnimBindings();
    void BindHairTracks();
    const PhysAnimInfo* FindAnimEntry(std::int32_t layer, const Vyxlib::CRuv* motion) const;
    void ResetMembers();
    std::int32_t Form() const;
    std::int32_t SlotOf(const PhysChain* chain) const;
    void UpdateAnchors(PhysChain& chain);
    bool PrepareParticles(PhysChain& chain, std::int32_t n, std::int32_t group, std::uint8_t flagA,
                          std::uint8_t flagB);
    void IntegrateChain(PhysChain& chain, std::int32_t n, float b, float scale);
    void RelaxChain(PhysChain& chain, PhysCollSet* const* sets, std::int32_t n, float scale);
    void CollideParticle(PhysParticle& p, PhysCollSet* const* sets, float scale);
    void UpdatePose(PhysChain* const* groups);
    void SyncWorldSpace();
    void GetCostumeFlags(std::uint8_t* flagA, std::uint8_t* flagB) const;
    bool BodyFrame(std::uint32_t hash, Matrix44* out) const;
    // Whether frame f of the track belongs to the motion (the motion, not the physics, drives it).
    bool MotionHolds(const PhysAnimTrack& track, float frame, bool lastFrameAction) const;
    bool IsLastFrameAction() const;
    void SetupBust(std::int32_t slot, std::uint8_t actionMode, const CharaDressData& dress);
    void SetupHips();
    float BustRadiusScale() const;
    bool HasBust() const;
    void LogMissingBone(std::uint32_t hash) const;
    std::int32_t TouchSlot() const;
    // The first yielding distance or length link of the chain whose end bone is `end` and start bone is
    // not `end` (incoming), or whose start bone is `start` (outgoing); -1 when none.
    std::int32_t FindYieldingLink(const PhysChain& chain, std::uint32_t bone, bool incoming) const;

    PhysDataFileId m_aDataFileId[kPhysChainSlots];
    Matrix44 m_mtxCastRot;
    Matrix44 m_mtxCastRotInv;
    std::int32_t m_eCharaID = 0;
    PhysChain m_aChain[kPhysChainSlots];
    PhysCollSet m_aCollSet[kPhysChainSlots];
    PhysChain* m_apGroupChain[2][kPhysChainGroups] = {};
    PhysCollSet* m_apGroupColl[2][kPhysChainGroups] = {};
    std::uint16_t m_uCategory[2] = {};
    std::int32_t m_iPartsId[2] = {};
    PhysAnimInfo* m_pAnimInfo[2] = {};
    const PhysAnimInfo* m_pCurAnim[2] = {};
    std::int32_t m_iAnimInfoNum[2] = {};
    PhysOverrideAnim m_OverrideAnim[2];
    CRolePlayable* m_pChara = nullptr;
    CCast* m_pCast = nullptr;
    PhysSpringPoint m_aBust[2][2];
    PhysSpringPoint m_aBustParam[2];
    PhysSpringPoint m_HipsJoint;
    std::int32_t m_iBustTrack[2] = {-1, -1};
    std::uint8_t m_bEventFlag = 0;
    std::uint8_t m_bBustLeftOn = 1;
    std::uint8_t m_bBustRightOn = 1;
    std::uint8_t m_bBustLeftOnNext = 1;
    std::uint8_t m_bBustRightOnNext = 1;
    Vector4 m_vLastWind;
    std::uint8_t m_bBustOff = 0;
    std::uint8_t m_bFreeze = 0;
    std::uint16_t m_uMtxBuf = 0;
    std::uint8_t m_bWorldPos = 1;
    std::uint8_t m_bWorldRot = 1;
    std::uint8_t m_bUpdatePartMatrix = 1;
    std::uint8_t m_bFrameReady = 0;
    PhysBody m_Body;
    std::uint8_t m_bWorldSpace = 1;
    std::uint8_t m_bActive = 0;
    std::uint8_t m_bActionMode = 0;
    std::uint8_t m_bGroupAnimMode = 0;
    void* m_pAnimBlock = nullptr;
    std::uint8_t m_bAnimInfoReady = 0;
    std::uint8_t m_bGroupAnimated[2] = {};
    std::uint16_t m_uResetReq = 0;
    std::uint32_t m_uSimFlags = 0;
    float m_fSimParamA = 0.0f;
    float m_fSimParamB = 0.0f;
    // The owner's last regular step, which Update replays (its own replays never change it).
    float m_fOwnerParamA = 0.0f;
    float m_fOwnerParamB = 0.0f;
    std::uint32_t m_uOwnerFlags = 0;
    std::uint8_t m_bMaskActive = 0;
    std::uint8_t* m_pJointMask[2] = {};
    std::int32_t m_iJointMaskNum = 0;
    std::int32_t m_iLastForm = -1;
    std::int32_t m_iLastHair = 0;
    std::uint8_t m_bLastFlag = 0;
    std::uint8_t m_bRefresh[2] = {1, 1};
    std::uint16_t m_uStepCount = 0;
    // The archives and tables of the build in progress.
    std::uint32_t m_uBuildArchive[2] = {};
    const CAnimInfo* m_pBuildTable[2] = {};
    std::uint32_t m_auBoneHash[kPhysBoneHashMax] = {};
    std::int32_t m_aiBoneJoint[kPhysBoneHashMax] = {};
    std::int32_t m_iBoneHashNum = 0;
    PhysLayerMap m_LayerMap[2];
    std::int16_t m_uAnimStage = 0;
    std::uint16_t m_uBuildStage = 0;
    std::int32_t m_iBuildIndex = 0;
    std::int32_t m_iAnimBlockSize = 0;
    // Where the stages of the spread build carve next, in bytes from the block's start.
    std::int32_t m_iBuildOffset = 0;
    std::int32_t m_iBuildEntry[2] = {};
    mutable std::uint8_t m_bMissingBoneLogged = 0;
};
