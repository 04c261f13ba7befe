#pragma once
// The records a character's soft parts are simulated on: chains of particles with their links and
// parameter variants, the collision primitives placed on the body, and the spring points of the bust
// and hips. Built once per Create from the shake and collision data; stepped on the update side.

#include "Source_Dx11/System/Matrix44.h"

#include <cstdint>

struct CastParts;

namespace Vyxlib {
class CRuv;
}

// One motion channel's track: where its frames belong to the motion rather than the physics. Key set 0
// holds the rotation's held spans, key set 1 the translation's.
struct PhysAnimTrack {
    std::uint32_t m_uBoneHash = 0;
    std::int16_t m_iKeyMax = 0;
    std::int16_t m_iFirstFrame = 0;
    std::int16_t m_iLastFrame = 0;
    std::int16_t m_iKeyNum[2] = {};
    std::int16_t* m_pKey0[2] = {};
    std::int16_t* m_pKey1[2] = {};
};

// One motion of a motion list and its tracks.
struct PhysAnimInfo {
    const Vyxlib::CRuv* m_pMotion = nullptr;
    std::int32_t m_iTrackNum = 0;
    PhysAnimTrack* m_pTrack = nullptr;
};

struct PhysParticleParam {
    std::int32_t m_iKind = 0; // 0 spring, 1 and 2 solver-integrated; 2 also collides as a segment
    std::int32_t m_iPartKind = 0;
    std::int32_t m_iRefPartKind = -1;
    std::uint32_t m_uRefBoneHash = 0;
    float m_fMass = 0.0f;
    float m_fGravity = 0.0f;
    float m_fDamping = 0.0f;
    float m_fFollow = 0.0f;
    std::uint8_t m_bHalfGravity = 0;
    std::uint8_t m_bFollowOwnBone = 0;
    std::uint8_t m_bFreeX = 1;
    std::uint8_t m_bFreeY = 1;
    std::uint8_t m_bFreeZ = 1;
    std::int8_t m_cCollGroup = 0;
};

struct PhysLinkParam {
    std::int32_t m_iKind = 0; // 0 distance band, 1 length band, 2 angle band
    float m_fStiffness = 0.0f;
    float m_fLimitA = 0.0f;
    float m_fLimitB = 0.0f;
    float m_fRelative = 0.0f; // >= 1: the limits are shares of the rest length
    std::uint32_t m_uSpare[2] = {};
};

struct alignas(16) PhysParticleEx {
    std::uint32_t m_uBoneHash = 0;
    std::uint32_t m_uParentHash = 0;
    std::int32_t m_iParent = -1;
    std::uint8_t m_bKinematic = 0;
    Vector4 m_vStoredTarget;
    Vector4 m_vRestOffset;
    Matrix44 m_mRest;
};

struct alignas(16) PhysParticle {
    float m_fWeight = 0.0f;
    PhysParticleEx* m_pEx = nullptr;
    Vector4 m_vPos;
    Vector4 m_vPrevPos;
    Vector4 m_vStepAnimPos;
    Vector4 m_vAnchor;
    Vector4 m_vToChild;
    Vector4 m_vToChildN;
    Vector4 m_vImpulse;
    Vector4 m_vPrevImpulse;
    std::uint8_t m_bGravity = 0;
    std::uint8_t m_bFixed = 0;
    std::uint8_t m_bMasked = 0;
    std::int8_t m_bImpulse = 0; // compared signed: above 0 the particle is held by a touch
    std::uint32_t m_uBoneHash = 0;
    std::int32_t m_iParent = -1;
    std::uint32_t m_uParentHash = 0;
    Vector4 m_vRadialN;
    Vector4 m_vRestDirN;
    const PhysParticleParam* m_pParam = nullptr;
    std::int32_t m_iHitNum = 0;
    std::int8_t m_cTouchId = -1;
    float m_fImpulseTime = 0.0f;
    Matrix44 m_amOut[2];
    // The masked flag the draw side reads beside m_amOut, published with it.
    std::uint8_t m_bMaskedOut[2] = {};
    std::int32_t m_iPart = -1;
    std::int32_t m_iJointA = -1;
    std::int32_t m_iJointB = -1;
    std::int32_t m_iRefPart = -1;
    std::int32_t m_iRefJoint = -1;
    Matrix44 m_mLocalA;
    Matrix44 m_mJointA;
    Matrix44 m_mLocalB;
    Matrix44 m_mJointB;
    CastParts* m_pPartRec = nullptr;
    CastParts* m_pRefPartRec = nullptr;
    Matrix44 m_mRefJoint;
    std::uint32_t m_uHitId = 0;
    std::int32_t m_iAnimTrack = -1;
};

// The seven values a link solver is handed start at m_uA.
struct PhysLink {
    const PhysLinkParam* m_pParam = nullptr;
    std::uint16_t m_uType = 0;
    std::uint8_t m_bYielding = 0;
    std::uint32_t m_uA = 0;
    std::uint32_t m_uB = 0;
    float m_fRestLen = 0.0f;   // kind 2: upper angle (radians)
    float m_fStiffness = 0.0f; // kind 2: lower angle (radians)
    float m_fMax = 0.0f;       // kind 2: the link's length
    float m_fMin = 0.0f;
    float m_fAngleStiffness = 0.0f;
};

inline constexpr std::int32_t kPhysNodeTypes = 4;
inline constexpr std::int32_t kPhysVariants = 4;
inline constexpr std::int32_t kPhysLinkKinds = 3;

struct PhysChain {
    std::uint8_t m_bReplacesCostume = 0;
    std::uint8_t m_bHasVariant3 = 0;
    std::uint8_t m_bValid = 0;
    PhysParticle* m_pParticle = nullptr;
    PhysLink* m_pLink = nullptr;
    PhysParticleEx* m_pParticleEx = nullptr;
    PhysParticleParam m_aParam[kPhysNodeTypes][kPhysVariants];
    PhysLinkParam m_aLinkParam[kPhysNodeTypes][kPhysVariants][kPhysLinkKinds];
    std::int32_t m_iParticleNum = 0;
    std::int32_t m_iLinkNum = 0;
    std::int32_t m_iParticleExNum = 0;
    std::int32_t m_iParticleUsed = 0;
    std::int32_t m_iLinkUsed = 0;
    std::int32_t m_iParticleExUsed = 0;
};

struct alignas(16) PhysCapsule {
    std::uint16_t m_uIndex = 0;
    std::uint16_t m_uPartKind = 0;
    std::uint32_t m_uBoneHashA = 0;
    std::uint32_t m_uBoneHashB = 0;
    Vector4 m_vLocalA;
    Vector4 m_vLocalB;
    Vector4 m_vPrevA;
    Vector4 m_vPrevB;
    Vector4 m_vA;
    Vector4 m_vB;
    Vector4 m_vMidA;
    Vector4 m_vMidB;
    Vector4 m_vMoveDirB;
    Vector4 m_vCentre;
    Vector4 m_vRelPrevA;
    Vector4 m_vRelPrevB;
    Vector4 m_vRelA;
    Vector4 m_vRelB;
    float m_fRadius = 0.0f;
    float m_fRadiusEff = 0.0f;
    float m_fMoveSqB = 0.0f;
    float m_fMoveB = 0.0f;
    std::int32_t m_iGroup = 0;
    std::int16_t m_iJointA = 0;
    std::int16_t m_iJointB = 0;
    Matrix44 m_mtxFrameA;
};

struct alignas(16) PhysSphere {
    std::uint16_t m_uIndex = 0;
    std::uint16_t m_uPartKind = 0;
    std::uint32_t m_uBoneHash = 0;
    Vector4 m_vLocal;
    Vector4 m_vPrevCentre;
    Vector4 m_vCentre;
    Vector4 m_vRelCentre;
    float m_fRadius = 0.0f;
    float m_fRadiusEff = 0.0f;
    std::int32_t m_iGroup = 0;
    std::int16_t m_iJoint = 0;
    Matrix44 m_mtxFrame;
};

struct alignas(16) PhysPlane {
    std::uint16_t m_uIndex = 0;
    std::uint16_t m_uPartKind = 0;
    std::uint32_t m_uBoneHash = 0;
    Vector4 m_vLocal;
    Vector4 m_vPrevPoint;
    Vector4 m_vPoint;
    float m_vVector[3] = {};
    std::int32_t m_iGroup = 0;
};

struct PhysCollSet {
    PhysCapsule* m_pCapsule = nullptr;
    PhysSphere* m_pSphere = nullptr;
    PhysPlane* m_pPlane = nullptr;
    std::int32_t m_iCapsuleNum = 0;
    std::int32_t m_iSphereNum = 0;
    std::int32_t m_iPlaneNum = 0;
};

// One simulated point hanging on a joint (each bust side, the hips).
struct alignas(16) PhysSpringPoint {
    std::int16_t m_iBuf = 0; // the step writes half m_iBuf ^ 1
    Vector4 m_vOrigin;
    Vector4 m_vPrevOrigin;
    Vector4 m_vPrevTrans;
    Vector4 m_vRestOfs[2];
    Vector4 m_vOffset[2];
    Matrix44 m_mtxJoint;
    Matrix44 m_mtxInvRoot;
    Matrix44 m_mtxJointA;
    Matrix44 m_mtxJointB;
    std::uint8_t m_bFollow = 0;
    Vector4 m_vImpulse;
    Vector4 m_vImpulseOut;
    float m_fSpring = 0.0f;
    float m_fDamping = 0.0f;
    float m_fMinX = 0.0f;
    float m_fMaxX = 0.0f;
    float m_fMinY = 0.0f;
    float m_fMaxY = 0.0f;
    float m_fMinZ = 0.0f;
    float m_fMaxZ = 0.0f;
    Vector4 m_vPoint;
    Vector4 m_vVelocity;
    std::uint32_t m_uJointHashB = 0;
};
