#pragma once
// The base of every displayed object: a set of parts, each one GEX2 model with its own instance, a
// blending motion instance, a fusion, an optional root-motion tracker and a mesh-visibility animation,
// optionally hung on a joint of another part. The update worker runs Update (motions, matrices, culling)
// on the update side of the double buffers; Sync, on the main thread while both workers wait, swaps the
// sides; the render worker's passes read only the draw side.

#include "Engine/Motion/BlendRuvInstance.h"
#include "Engine/Motion/EVRuvMovable.h"
#include "Game/Obj/Pyl.h"
#include "Source_Dx11/Graphic/Gex2/PhyGex2Instance.h"
#include "Source_Dx11/System/Matrix44.h"

#include <cstddef>
#include <atomic>
#include <cstdint>

namespace Vyxlib {
class CCamera;
class CRenderDevice;
class CGex2;
class CRuv;
class CRuvFusion;
class CTextureBase;
} // namespace Vyxlib

class CCast;

// Member operations called around each mesh a part draws.
using CastPartsCallback = void (CCast::*)(Vyxlib::CGex2* model, std::int32_t mesh);
using CastPartsPostCallback = void (CCast::*)();
// Called after each part's motion step.
using CastPartsUpdateCallback = void (*)(CCast* cast, std::uint64_t argument);

// The play block of PlayAnim.
struct CastAnimPlay {
    const Vyxlib::CRuv* pMotion = nullptr;
    const Vyxlib::CRuv* pBlend1 = nullptr;
    const Vyxlib::CRuv* pBlend2 = nullptr;
    float fBlend1Rate = 0.0f;
    float fBlend2Rate = 0.0f;
    float fBlend1Start = -1.0f; // negative: fStart
    float fBlend2Start = -1.0f;
    float fBlend1End = -1.0f; // negative: fEnd
    float fBlend2End = -1.0f;
    std::uint8_t bBlend1Loop = 0;
    std::uint8_t bBlend2Loop = 0;
    std::uint8_t bLoop = 1;
    std::uint8_t bBindJoints = 0;
    float fStart = 0.0f;
    float fEnd = -1.0f; // negative: the motion's frame count
    float fSpeed = 1.0f;
    float fInterpolate = 0.0f;
};

// The play block of PlayVisAnim.
struct CastVisAnimPlay {
    const CPyl* pData = nullptr;
    float fStart = 0.0f;
    float fEnd = -1.0f; // negative: the data's last frame
    float fSpeed = 1.0f;
    std::uint8_t bFollowAnim = 0;
    std::uint8_t bLoop = 1;
};

// One texture swap: file id -1 = the part's own texture pack.
struct CastTexSwap {
    std::int32_t m_FileId;
    std::int32_t m_Index;
    std::int32_t m_Slot;
    Vyxlib::CTextureBase* m_Texture;
};
static_assert(sizeof(CastTexSwap) == 24);

// The previous-matrix store's head; the joint matrices follow it in the part buffer.
struct CastPrevMatrix {
    Matrix44 m_World;
    Matrix44* m_Joints;
    std::uint8_t m_Spare[96 - sizeof(Matrix44) - sizeof(Matrix44*)];
};
static_assert(sizeof(CastPrevMatrix) == 96);

// A box kept for a later culling test: its matrix, model-space centre and half extent, and the near
// and far distances of the test.
struct CastBoxRecord {
    Matrix44 m_Matrix;
    Vector4 m_Centre;
    Vector4 m_HalfExtent;
    float m_Near;
    float m_Far;
};

// An owner's transform record, as InitTransform leaves it.
struct CastTransform {
    std::uint32_t m_Word[2];
    Vector4 m_Vector;
    Matrix44 m_Matrix;
    Vector4 m_Extra[2];
};
static_assert(sizeof(CastTransform) == 128);
static_assert(offsetof(CastTransform, m_Vector) == 16 && offsetof(CastTransform, m_Matrix) == 32 &&
              offsetof(CastTransform, m_Extra) == 96);

// Part record flags.
inline constexpr std::uint8_t kCastPartCreated = 0x01;
inline constexpr std::uint8_t kCastPartVisible = 0x02;
inline constexpr std::uint8_t kCastPartShadow = 0x04;
inline constexpr std::uint8_t kCastPartJointScale = 0x08;
// Kept in CastParts::matrixDone, not in the flags: the render worker reads the flags while the update
// worker's sweeps mark their parts.
inline constexpr std::uint8_t kCastPartMatrixDone = 0x10;
inline constexpr std::uint8_t kCastPartBuffer = 0x20;
inline constexpr std::uint8_t kCastPartRootMotion = 0x40;
inline constexpr std::uint8_t kCastPartAnimAlways = 0x80;

// From this part index on, a part on a parent joint undoes the joint's scale and takes the attach
// offset (the accessory slots).
inline constexpr std::int32_t kCastAttachPartFirst = 34;

struct CastParts {
    // The render worker tests the created, visible and buffer bits while the update worker changes
    // others (the root-motion bit in PlayAnim).
    std::atomic<std::uint8_t> flags;
    std::uint8_t visAnimPending;
    // Set by UpdateObjMask when it wrote the cull mask this frame; Sync publishes it.
    std::uint8_t culled;
    // Update side: kCastPartMatrixDone once UpdateMatrix has built the part's matrix in this call.
    std::uint8_t matrixDone;
    Matrix44 world[2];
    Vector4 offset;
    Vector4 rotation;
    Vector4 scale;
    Vyxlib::CGex2* model;
    Vyxlib::CTextureBase* texture;
    CPhyGex2Instance* instance;
    CBlendRuvInstance* motion;
    Vyxlib::CRuvFusion* fusion;
    CEVRuvMovable* rootMotion;
    CPylInstance* visAnim;
    std::uint8_t* objMask;  // update side's working mask: 0 draws the mesh
    std::uint8_t* baseMask; // SetMeshVisible's mask
    std::uint8_t* cullMask; // update side of the view culling
    std::uint8_t* drawMask; // what the passes read: objMask as the last sync left it
    float* meshDepth;
    Matrix44* jointScale;
    CastPrevMatrix* prevMatrix;
    std::int16_t parentPart;
    std::int16_t parentJoint;
    std::int16_t attach;
    std::int16_t movableJoint;
    Vector4 color;
    CastAnimPlay animPlay;
    CastVisAnimPlay visAnimPlay;
    float keptFrame;
    float keptSpeed;
    std::int16_t resFile;
    std::int16_t resIndex;
    std::int32_t drawPass;
    CastPartsCallback preMesh;
    CastPartsPostCallback postMesh;
    CastTexSwap* texSwaps;
    std::int16_t texSwapCount;
    std::int16_t hairColor;
    std::int16_t colorVariant;
    Vector4 attachOffset;
};

// The objects every part record gets from CreateCast.
struct alignas(16) CastPartObjects {
    CPhyGex2Instance instance;
    CBlendRuvInstance motion;
    Vyxlib::CRuvFusion fusion;
    CPylInstance visAnim;
};

// The block of CreateCast.
struct CastCreate {
    std::int32_t iPartsNum = 0;
    std::uint8_t bChara = 0;
    std::uint8_t bVisible = 1;
    std::uint8_t bShadow = 0;
    std::uint8_t bStencil = 0;
    std::uint8_t bShaderFlag = 0;
    std::uint8_t bUpdateMatrix = 1;
    std::uint8_t bSkipHiddenAnim = 1;
    std::uint32_t uObjMaskMode = 0;
};

// The block of CreateParts and CalcPartsBufferSize.
struct stCreateParts {
    Vyxlib::CGex2* pModel = nullptr;
    Vyxlib::CTextureBase* pTexture = nullptr;
    std::uint8_t bVisible = 1;
    std::uint8_t bShadow = 0;
    std::uint8_t bUseObjMask = 0;
    std::uint8_t bUseMeshDepth = 0;
    std::int16_t sParentPart = -1;
    std::int16_t sParentJoint = 0;
    std::int16_t sAttach = 0;
    std::int16_t sJointNum = 0;
    std::int16_t sMotionNum = 1;
    std::int16_t sMovableJoint = -1;
    std::int16_t sResFile = -1;
    std::int16_t sResIndex = -1;
    std::int32_t iDrawPass = 0;
    std::uint8_t bUseJointScale = 0;
    std::uint8_t bUseJointSub = 0;
    std::uint8_t bUsePrevMatrix = 0;
    std::uint8_t bAnimAlways = 0;
};

// Cast state bits.
inline constexpr std::uint32_t kCastPaused = 0x2;
inline constexpr std::uint32_t kCastUserMatrix = 0x4;
inline constexpr std::uint32_t kCastOwnerFlag = 0x8;

// Alignment of the blocks a cast allocates itself.
inline constexpr std::uint64_t kCastBlockAlign = 16 * 1024;

class CCast {
public:
    CCast();
    CCast(const CCast&) = delete;
    CCast& operator=(const CCast&) = delete;

    // Frees nothing: owners call Exit first.
    virtual ~CCast();
    virtual const char* GetClassName() const { return "CCast"; }
    virtual std::int32_t ResetData();
    virtual void Exit();
    // `block` holds CalcCastBufferSize bytes (16-aligned) or is null for one of the cast's own. False
    // (part count 0) when the cast's own blocks cannot be had.
    virtual bool CreateCast(const CastCreate& create, void* block, std::int64_t blockSize);
    // `buffer` holds CalcPartsBufferSize bytes (16-aligned) or is null for one of the cast's own (only
    // for a cast that allocated its part block). False, and nothing changed, for a null model, a part
    // out of range or no buffer to be had.
    virtual bool CreateParts(std::int32_t part, const stCreateParts& create, void* buffer);
    virtual void Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera);
    virtual void Sync();
    virtual void UpdateAnim(float dt);
    virtual void UpdateVisAnim(float dt);
    virtual void UpdateMove() {}
    virtual void DrawPass0(const Vyxlib::CCamera* camera, const Vyxlib::CCamera* camera2,
                           const Vyxlib::CCamera* camera3);
    virtual void DrawPass1(const Vyxlib::CCamera* camera, const Vyxlib::CCamera* camera2,
                           const Vyxlib::CCamera* camera3);
    virtual void DrawPass2(const Vyxlib::CCamera* camera, const Vyxlib::CCamera* camera2,
                           const Vyxlib::CCamera* camera3);
    virtual void DrawExtra(const Vyxlib::CCamera* camera);
    virtual void DrawStencil(const Vyxlib::CCamera* camera);
    virtual void DrawPrePass(std::int32_t pass, const Vyxlib::CCamera* camera);
    virtual void DrawShadow(const Vyxlib::CCamera* camera, std::int32_t pass);
    virtual void DrawVelocity(const Vyxlib::CCamera* camera);
    virtual void DrawOverlay(const Vyxlib::CCamera*) {}
    virtual void DrawPass3(const Vyxlib::CCamera* camera, const Vyxlib::CCamera* camera2,
                           const Vyxlib::CCamera* camera3);
    virtual void DrawWater(const Vyxlib::CCamera* camera);
    virtual void PlayAnim(std::int32_t part, const CastAnimPlay& play);
    virtual void StopAnim(std::int32_t part);
    virtual void SetBlendFrame(std::int32_t part, std::int32_t index, float frame);
    virtual float GetBlendFrame(std::int32_t part, std::int32_t index) const;
    virtual void PlayVisAnim(std::int32_t part, const CastVisAnimPlay& play);
    virtual void StopVisAnim(std::int32_t part);
    virtual void SetPartsAttach(std::int32_t part, std::int16_t attach, std::int16_t parentPart,
                                std::int16_t parentJoint);
    virtual bool IsMainThreadUpdate() const { return false; }
    virtual bool IsActive() const { return m_bActive != 0; }
    virtual bool IsDrawable() const { return m_bVisible != 0; }
    virtual bool IsShadow() const { return m_bShadow != 0; }
    virtual bool IsStencil() const { return m_bStencil != 0; }
    virtual void SetupStencil();
    virtual void SetupStencilParam();
    virtual bool IsShaderFlag() const { return m_bShaderFlag != 0; }
    virtual bool IsPartsVisible(std::int32_t part) const;
    virtual bool IsMeshVisible(std::int32_t part, std::int32_t mesh) const;
    virtual bool IsPartsAnimSkipped(std::int32_t part) const;
    // Per-part hooks of UpdateAnim: whether the part's motion interpolates between frames (`byStep`:
    // its step this update is under one frame), and the part's motion pose just advanced, before its
    // model update reads it.
    virtual bool IsPartsSubFrame(std::int32_t, bool byStep) const { return byStep; }
    virtual void OnPartsMotionAdvanced(std::int32_t) {}
    virtual bool HasPass1Parts() const { return m_bHasPass1 != 0; }
    virtual bool HasPass2Parts() const { return m_bHasPass2 != 0; }
    virtual bool IsExtraDraw() const { return m_bExtraDraw != 0; }
    virtual Vector4* GetUserVector(Vector4* out) const;
    virtual std::int32_t GetBodyPart() const { return 0; }
    virtual std::int32_t GetSubPart() const { return 0; }
    virtual std::int32_t GetJointIndex(std::int32_t part, std::uint32_t id) const;
    virtual std::int32_t GetJointIndexByName(std::int32_t part, const char* name) const;
    virtual Matrix44* GetWorldMatrix(Matrix44* out, const Vector4* scale) const;
    virtual Matrix44* GetPrevWorldMatrix(Matrix44* out) const;
    virtual Matrix44* GetPartsMatrix(std::int32_t part);
    virtual Vector4* GetCenterPos(Vector4* out) const;
    virtual float GetHitRadius(std::int32_t) const { return 0.0f; }
    virtual float GetSizeValue() const { return 0.0f; }
    virtual bool GetBoundingBox(Vector4* boxMin, Vector4* boxMax) const;
    virtual bool OnPartsSync(std::int32_t, CPhyGex2Instance*) { return true; }
    virtual void SetAnimFrame(std::int32_t part, float frame);
    virtual void SetAnimSpeed(std::int32_t part, float speed);
    virtual void SetVisAnimFrame(std::int32_t part, float frame);
    virtual void SetAnimFrameAll(float frame);
    virtual void SetAnimSpeedAll(float speed);
    virtual void SetAnimLoopAll(bool loop);
    virtual void SetJointMatrix(std::int32_t part, std::int32_t joint, const Matrix44& matrix);
    virtual void SetJointMatrixTree(std::int32_t part, std::int32_t joint, const Matrix44& matrix);
    virtual void SetPos(const Vector4& v);
    virtual void SetRot(const Vector4& v) { m_vRot = v; }
    virtual void SetScale(const Vector4& v) { m_vScale = v; }
    virtual void SetPartsPos(const Vector4& v, std::int32_t part);
    virtual void SetPartsRot(const Vector4& v, std::int32_t part);
    virtual void SetPartsScale(const Vector4& v, std::int32_t part);
    virtual void SetUserMatrix(const Matrix44& m) { m_mtxUser = m; }
    virtual void SetUserVector(const Vector4& v) { m_vUser = v; }
    virtual void SetColor(const Vector4& rgba);
    virtual void SetPartsColor(std::int32_t part, const Vector4& rgba);
    virtual void SetWorldMatrix(const Matrix44& m) { m_mtxWorld = m; }
    virtual void SetPartsMatrix(std::int32_t part, const Matrix44& m, bool both);
    virtual void SetObjMaskMode(std::uint32_t mode) { m_uObjMaskMode = mode; }
    virtual std::uint32_t GetObjMaskMode() const { return m_uObjMaskMode; }
    virtual void RequestUpdateMatrix() { UpdateMatrix(); }
    virtual void DrawParts(std::int32_t pass, const Vyxlib::CCamera* camera, const Vyxlib::CCamera* camera2,
                           const Vyxlib::CCamera* camera3);
    virtual void UpdateMatrix();
    virtual bool StorePrevMatrix();

    // Creation.
    static std::int64_t CalcCastBufferSize(const CastCreate& create);
    static std::int32_t CalcPartsBufferSize(const stCreateParts& create);

    // Flags.
    void SetActive(std::uint8_t on) { m_bActive = on; }
    void SetPauseAnim(bool on) { SetStateBit(kCastPaused, on); }
    void SetUserMatrixValid() { m_uStateFlags |= kCastUserMatrix; }
    void SetOwnerFlag(bool on) { SetStateBit(kCastOwnerFlag, on); }
    bool IsOwnerFlag() const { return (m_uStateFlags & kCastOwnerFlag) != 0; }
    void ClearShadow() { m_bShadow = 0; }
    void ClearStencil() { m_bStencil = 0; }
    void SetShaderFlag(std::uint8_t on) { m_bShaderFlag = on; }
    void SetChara(std::uint8_t on) { m_bChara = on; }
    bool IsChara() const { return m_bChara != 0; }
    void SetDepthOffset(float value) { m_fDepthOffset = value; }
    void SetRotMode3() { m_uRotMode = 3; }
    std::uint32_t GetRotMode() const { return m_uRotMode; }
    // Also takes the cast's extra draw from the system option (0 on, 1 off, other values leave it).
    void SetObjType(std::int32_t type);
    std::int32_t GetObjType() const { return m_iObjType; }

    // Queries.
    bool HasParts() const { return m_iPartsNum > 0; }
    // What the passes test: IsDrawable as the last Sync left it, since the update worker may show or
    // hide the cast while the render worker draws the frame before.
    bool IsDrawSideVisible() const { return m_bVisibleLatch != 0; }
    std::int32_t GetPartsNum() const { return m_iPartsNum; }
    bool IsPartsCreated(std::int32_t part) const;
    bool IsVisAnimPlaying(std::int32_t part) const;
    bool HasOwnerLink() const { return m_pOwnerLink != 0; }
    CastParts* GetPartsRecord(std::int32_t part) const;
    const CastAnimPlay* GetPartsAnimPlay(std::int32_t part) const;
    const CastVisAnimPlay* GetPartsVisAnimPlay(std::int32_t part) const;
    std::int32_t GetPartsJointNum(std::int32_t part) const;
    CPhyGex2Instance* GetPartsInstance(std::int32_t part) const;
    Matrix44* GetUserMatrix(Matrix44* out) const;
    Vector4* GetPos(Vector4* out) const;
    Vector4* GetRot(Vector4* out) const;
    Vector4* GetScale(Vector4* out) const;
    Vector4* GetPrevPos(Vector4* out) const;
    Vector4* GetColor(Vector4* out) const;
    std::uint32_t GetCastId() const { return m_uCastId; }
    // The casts' own random streams are numbered from each stage's start, in the order they are set up,
    // so they are the same whatever ran before (ids and pooled casts carry over from earlier stages).
    static void StartStageStreams();
    static std::uint32_t TakeStageStream();
    // The routine the characters run after each part's motion step, with its argument.
    void SetPartsUpdateCallback(std::uint32_t unused, std::uint64_t argument);
    static void SetPartsUpdateRoutine(CastPartsUpdateCallback routine);

    // Motions.
    float GetAnimFrame(std::int32_t part) const;
    bool IsAnimEnd(std::int32_t part) const;
    void SetVisible(bool visible);
    void SetPartsVisible(std::int32_t part, bool visible);

    // Matrices and joints.
    Matrix44* CalcWorldMatrix(Matrix44* out, const Vector4* scale) const;
    Matrix44* GetJointMatrix(Matrix44* out, std::int32_t part, std::int32_t joint, bool other) const;
    Matrix44* GetJointMatrixRot(Matrix44* out, std::int32_t part, std::int32_t joint,
                                const Vector4* angles) const;
    Matrix44* GetJointModelMatrix(Matrix44* out, std::int32_t part, std::int32_t joint) const;
    Matrix44* GetJointScaleMatrix(Matrix44* out, std::int32_t part, std::int32_t joint) const;
    void SetPartsJointScale(std::int32_t part, std::int32_t joint, const Vector4& scale);
    // The instance's per-joint byte that makes it take the joint-scale matrix of that joint.
    void SetPartsJointScaleFlag(std::int32_t part, std::int32_t joint, std::uint8_t flag);
    // Joint `joint` of the part's published (draw-side) joint array; null without one or out of range.
    const Matrix44* GetPartsDrawJoint(std::int32_t part, std::int32_t joint) const;
    static Matrix44* CopyMatrix(Matrix44* out, const Matrix44& in) {
        *out = in;
        return out;
    }

    // Root motion of a part's tracker: the movement joint's translation and heading and their change
    // in the last update; zero for a part without a movable joint.
    Vector4* GetRootMotionPos(Vector4* out, std::int32_t part) const;
    Vector4* GetRootMotionRot(Vector4* out, std::int32_t part) const;
    Vector4* GetRootMotionPosDelta(Vector4* out, std::int32_t part) const;
    Vector4* GetRootMotionRotDelta(Vector4* out, std::int32_t part) const;

    // Object masks and texture swaps.
    void UpdateObjMask(const Vyxlib::CCamera* camera);
    // The culling test of UpdateObjMask on a kept box: true when the camera sees it.
    static bool IsBoxVisible(const CastBoxRecord& box, const Vyxlib::CCamera& camera);
    void SetMeshVisible(std::int32_t part, std::int32_t mesh, bool visible);
    void SetMeshDepthOffset(std::int32_t part, std::int32_t mesh, float value);
    void SetTexData(std::int32_t part, std::int32_t entry, std::int32_t fileId, std::int32_t index,
                    std::int32_t slot);
    void ResetTexData(std::int32_t part);
    void ResetTexDataAll();
    void ResetTexDataEntry(std::int32_t part, std::int32_t entry);
    void SetPartsTexture(std::int32_t part, Vyxlib::CTextureBase* texture);
    void SetPartsColorIndex(std::int32_t part, std::int16_t hairColor, std::int16_t variant);

    // Boxes.
    bool CalcBoundingBox(Vector4* boxMin, Vector4* boxMax) const;
    bool CalcPartsBoundingBox(Vector4* boxMin, Vector4* boxMax, std::int32_t part) const;
    bool CalcMeshBoundingBox(Vector4* boxMin, Vector4* boxMax, std::int32_t part, std::int32_t mesh) const;
    // GetBoundingBox's box (the shadow-material meshes under 1000 units of a visible caster) of one part.
    bool CalcPartsShadowBox(Vector4* boxMin, Vector4* boxMax, std::int32_t part) const;

    // Previous-matrix store (velocity pass).
    void StorePartsMatrix();
    void StorePartsMatrixOne(std::int32_t part);
    void ResetPrevMatrix() { m_iPrevMatrixCount = 0; }
    void DisablePrevMatrix() { m_iPrevMatrixCount = -1; }
    bool IsPrevMatrixEnabled() const { return m_iPrevMatrixCount >= 0; }
    bool RestartPrevMatrix();

    // Draw helpers.
    void ClearPartsDrawCallback();
    void SetPartsDrawCallback();
    bool IsShadowModel(std::int32_t part) const;
    static bool HasShadowMaterial(const Vyxlib::CGex2* model, std::int32_t mesh);
    static bool IsWaterMesh(const Vyxlib::CGex2* model, std::int32_t mesh);
    // The shader tag of the mesh's first material binding (0 without one). The setter writes the shared
    // model, so it is for a model no pass draws yet; false without such a material.
    static std::uint32_t GetMeshShaderTag(const Vyxlib::CGex2* model, std::int32_t mesh);
    static bool SetMeshShaderTag(Vyxlib::CGex2* model, std::int32_t mesh, std::uint32_t tag);
    std::uint32_t GetShadowShaderMode() const { return m_uShadowShaderMode; }
    // The debug figures' box over min..max with the camera's draw-side view-projection, in one colour;
    // builds the figures' meshes on first use.
    static void DrawDebugBox(const Vyxlib::CCamera& camera, const Vector4& boxMin, const Vector4& boxMax,
                             const Vector4& color);
    static bool IsDebugFigureCreated();
    // Two zero words, a zero vector, identity, two zero vectors.
    static CastTransform* InitTransform(CastTransform* record);
    void ApplyTextureAnime(std::int32_t part, std::int32_t mesh);
    void AddHairHighlightParam(std::int32_t part, std::int32_t mesh);

    // The empty draw hook and the sun-stencil pair.
    void NoPreMesh(Vyxlib::CGex2*, std::int32_t) {}
    void NoPostMesh() {}
    void SunStencilPreMesh(Vyxlib::CGex2* model, std::int32_t mesh);
    void SunStencilPostMesh();

protected:
    void SetStateBit(std::uint32_t bit, bool on) {
        m_uStateFlags = on ? m_uStateFlags | bit : m_uStateFlags & ~bit;
    }
    bool ValidPart(std::int32_t part) const { return m_pParts != nullptr && part >= 0 && part < m_iPartsNum; }
    bool CastsShadow(const CastParts& parts) const;
    // The union of the boxes `partBox` gives for each part; false when none gave one.
    using PartBox = bool (CCast::*)(Vector4*, Vector4*, std::int32_t) const;
    bool JoinPartBoxes(Vector4* boxMin, Vector4* boxMax, PartBox partBox) const;
    // One answer of the part's root-motion tracker; zero without a movable joint.
    Vector4* RootMotionQuery(Vector4* out, std::int32_t part,
                             void (Vyxlib::CRuvMovable::*query)(Vector4*) const) const;
    // The shadow-material meshes the part's mask lets through, depth only.
    static void DrawShadowMeshes(const CastParts& parts, const Vyxlib::CRenderDevice& device);
    // Hands the part's texture slots to its model for the next draw (after BeginDraw, which clears
    // them): a swapped picture where one is set, the part's own texture elsewhere.
    void AddPartTextures(const CastParts& parts) const;
    void ZeroFields();

public:
    std::uint32_t m_uCastId = 0;
    std::uint32_t m_uStateFlags = 0;
    std::uint8_t m_bActive = 0;
    std::uint8_t m_bVisible = 0;
    std::uint8_t m_bShadow = 0;
    std::uint8_t m_bStencil = 0;
    std::uint8_t m_bShaderFlag = 0;
    std::uint8_t m_bChara = 0;
    std::uint8_t m_bHasPass1 = 0;
    std::uint8_t m_bHasPass2 = 0;
    std::uint8_t m_bExtraDraw = 0;
    std::uint8_t m_bAnimAlways = 0;
    std::uint8_t m_bUpdateMatrix = 0;
    std::int32_t m_iObjType = 0;
    std::uint32_t m_uObjMaskMode = 0;
    std::int32_t m_iPartsNum = 0;
    CastParts* m_pParts = nullptr;
    Matrix44 m_mtxWorld;
    Matrix44 m_mtxPrevWorld;
    Matrix44 m_mtxUser;
    Vector4 m_vPos;
    Vector4 m_vRot;
    Vector4 m_vScale;
    Vector4 m_vUser;
    Vector4 m_vPrevPos;
    Vector4 m_vColor;
    float m_fDrawParam = 0.0f;
    float m_fDepthOffset = 0.0f;
    std::uint64_t m_pOwnerLink = 0;
    std::int32_t m_iPrevMatrixCount = 0;
    std::uint32_t m_uShadowShaderMode = 0;
    void* m_pPartsBlock = nullptr;
    void** m_ppPartsBuffer = nullptr;
    // Render worker only: the hair routine's last style, part and file.
    std::int32_t m_iOwnerId[3] = {};
    std::uint8_t m_bSyncMark = 0;
    std::uint8_t m_bVisibleLatch = 0;
    CastPartsUpdateCallback m_pPartsUpdateCallback = nullptr;
    std::uint64_t m_pPartsUpdateArg = 0;
    std::uint32_t m_uRotMode = 0;
};

// The rotation of a cast's world matrix for rotation mode `mode` (values above 3 as 0).
Matrix44* CastRotation(Matrix44* out, const Vector4& angles, std::uint32_t mode);
