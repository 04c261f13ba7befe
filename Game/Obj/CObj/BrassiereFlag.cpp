/*
 * Ties a flag model to whoever carries it and moves its cloth. SetHolder checks the model, records
 * the carrier and joint, and loads the chain with the model's rest offsets; Update then poses the
 * model, places its root on the carrier and runs one chain step from there. Holder, joint and
 * chain change under one lock, which Update keeps for its whole length. Attach relies on that lock
 * being held already.
 */
#include "Game/Obj/CObj/BrassiereFlag.h"

#include "Game/Obj/ActCast/ActCast.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/NetChara/LocalPlayer.h"
#include "Game/Sound/DefSound.h"
#include "Source_Dx11/Graphic/Gex2/Gex2.h"
#include "platform/os/DebugLog.h"

#include <algorithm>

namespace {

bool IsCharacter(const CActCast* cast) {
    const std::int32_t type = cast->GetObjType();
    return (type >= OBJ_TYPE_PLAYER && type <= OBJ_TYPE_CHARA4) || type == OBJ_TYPE_COUNTED;
}

} // namespace

CBrassiereFlag::~CBrassiereFlag() {
    // With no parts left there is nothing to give back, so a flag whose Exit has already run isn't
    // taken down twice.
    if (HasParts()) {
        CCast::Exit();
    }
}

bool CBrassiereFlag::CreateParts(std::int32_t part, const stCreateParts& create, void* buffer) {
    const bool made = CCast::CreateParts(part, create, buffer);
    const CastParts* parts = GetPartsRecord(part);
    if (made && parts != nullptr && parts->model != nullptr) {
        // Mesh 0 is left out of the count, matching Update, which starts masking at entry 1.
        m_meshCount = static_cast<std::int32_t>(parts->model->GetMeshCount()) - 1;
    }
    return made;
}

bool CBrassiereFlag::SetHolder(CActCast* holder, const char* jointName) {
    if (holder == nullptr) {
        return false;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    // Asking again with the same holder succeeds without touching anything: the joint stays as
    // first chosen, even under another name, and the cloth keeps its swing.
    if (holder == m_holder) {
        return true;
    }
    const CastParts* parts = GetPartsRecord(0);
    const Vyxlib::CGex2* model = parts == nullptr ? nullptr : parts->model;
    const std::int32_t joints = model == nullptr ? 0 : static_cast<std::int32_t>(model->GetJointCount());
    // The model is checked before any member is written, so a refusal leaves the earlier holder
    // and chain as they were.
    if (joints < FlagChain::kJointsNeeded) {
        platform::os::DebugPrint("CBrassiereFlag: a flag model of %d joints has no cloth (%d needed)\n",
                                 joints, FlagChain::kJointsNeeded);
        return false;
    }
    m_holder = holder;
    m_holderJoint = jointName == nullptr ? -1 : holder->GetJointIndexByName(holder->GetBodyPart(), jointName);
    if (jointName != nullptr) {
        SetJointMatrix(0, 0, kIdentityMatrix);
        // The voice depends on the side of the local player: 148 when the new holder is on the
        // same team, 150 when not. Without a local player nothing is played.
        if (IsCharacter(holder)) {
            if (const CActCharacter* local = GetLocalPlayerChara()) {
                (void)CDefSound::PlayVoice27(local->GetTeam() == holder->GetTeam() ? 148 : 150);
            }
        }
    }
    // The model's offsets run from parent to child; the chain takes them the other way.
    Vector4 offsets[FlagChain::kPoints];
    const Vyxlib::Gex2Joint* records = model->GetJoints() + FlagChain::kRootJoint;
    for (std::int32_t i = 0; i < FlagChain::kPoints; ++i) {
        offsets[i] = Vector4{-records[i].m_Offset[0], -records[i].m_Offset[1], -records[i].m_Offset[2], 0.0f};
    }
    m_chain.Setup(offsets);
    return true;
}

// A release from anyone but the current holder is ignored, so a late call by the previous carrier
// can't take the flag from the new one.
void CBrassiereFlag::ClearHolder(const CActCast* character) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (character == nullptr || character != m_holder) {
        return;
    }
    m_holder = nullptr;
    m_holderJoint = -1;
}

// The lock covers just the read. The flag may change hands as soon as this returns.
CActCast* CBrassiereFlag::GetHolder() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_holder;
}

void CBrassiereFlag::AddWind(const Vector4& v) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_chain.AddWind(v);
}

FlagChain CBrassiereFlag::GetChain() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_chain;
}

// Takes no lock itself. The mutex isn't recursive, so locking here would block against Update,
// which calls this with it held.
void CBrassiereFlag::Attach() {
    if (m_holder == nullptr) {
        return;
    }
    Matrix44 m;
    if (m_holderJoint >= 0) {
        m_holder->GetJointMatrix(&m, m_holder->GetBodyPart(), m_holderJoint, false);
    } else {
        // Without a joint the flag stands at the holder's place, enlarged by half. Scaling stops
        // at the upper 3x3 part, so the position isn't moved.
        m_holder->GetWorldMatrix(&m, nullptr);
        for (int row = 0; row < 3; ++row) {
            for (int c = 0; c < 3; ++c) {
                m.m[row][c] *= 1.5f;
            }
        }
    }
    // The pole and cloth hang from the root: they go with it.
    SetJointMatrixTree(0, 0, m);
}

void CBrassiereFlag::Update(std::uint32_t /*flags*/, float dt, const Vyxlib::CCamera* camera) {
    std::lock_guard<std::mutex> guard(m_lock);
    SetVisible(m_holder != nullptr);
    CastParts* parts = GetPartsRecord(0);
    if (IsDrawable() && parts != nullptr && parts->objMask != nullptr) {
        // With a counter of 3 and 10 meshes, entries 1 to 3 get 0 and entries 4 to 10 get 1. The
        // limit is the smaller of the mesh count and kMaskedMeshMax.
        const std::int32_t masked = std::min(m_meshCount, kMaskedMeshMax);
        for (std::int32_t i = 0; i < masked; ++i) {
            parts->objMask[i + 1] = i >= m_counter ? 1 : 0;
        }
    }
    // The motion step lays the joints out from the rest pose: the root is placed after it.
    UpdateAnim(dt);
    UpdateVisAnim(dt);
    Attach();
    if (camera != nullptr) {
        UpdateObjMask(camera);
    }
    // A free flag has no root to follow, so its cloth isn't stepped.
    if (m_holder == nullptr || parts == nullptr || parts->model == nullptr) {
        return;
    }
    m_chain.AddGravity();
    Matrix44 bones[FlagChain::kPoints];
    for (std::int32_t i = 0; i < FlagChain::kPoints; ++i) {
        // These matrices are read after Attach, so bone 0 already stands where the holder has
        // moved it this frame.
        GetJointMatrix(&bones[i], 0, FlagChain::kRootJoint + i, false);
    }
    m_chain.Step(bones[0]);
    m_chain.WriteBack(bones);
    // Bone 0 is skipped because it belongs to the pole's placement; the chain writes back just the
    // bones hanging from it.
    for (std::int32_t i = 1; i < FlagChain::kPoints; ++i) {
        SetJointMatrix(0, FlagChain::kRootJoint + i, bones[i]);
    }
}
