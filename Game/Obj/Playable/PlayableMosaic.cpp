// The censor mosaics of a costume broken to its last stage, and the body motion's range events that
// switch faces and lift single mosaics while the motion covers that spot itself. Run on the character's
// cast update job (the effect controller's calls take its lock).
#include "Engine/Effect/EffectCtrl.h"
#include "Game/Global/AnimInfo.h"
#include "Game/Obj/Chara/CharaEffectStart.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Role/MosaicAnchors.h"

#include <cstring>

namespace {

constexpr std::int32_t kFullBreak = 4;
constexpr float kMosaicScale[kMosaicAnchorCount] = {0.7f, 0.7f, 1.2f};
constexpr std::uint32_t kAttrHideAccessories = 1u << 17;

constexpr std::int32_t kRangeFace = 0;
constexpr std::int32_t kRangeFaceVis = 1;
constexpr std::int32_t kRangeMosaicLift = 2;

struct RangeEvent {
    float start = 0.0f;
    float end = 0.0f;
    std::int32_t kind = -1;
    std::int32_t value = 0;
};

bool ReadRangeEvent(const sAnimVarRecord& record, std::uint32_t i, RangeEvent* out) {
    const CountedArray& list = record.array[kMotListRange];
    if (list.data == nullptr || i >= list.count) {
        return false;
    }
    const std::uint8_t* at = list.data + static_cast<std::size_t>(i) * kAnimVarElementSize[kMotListRange];
    std::memcpy(&out->start, at + 4, 4);
    std::memcpy(&out->end, at + 8, 4);
    std::memcpy(&out->kind, at + 12, 4);
    std::memcpy(&out->value, at + 16, 4);
    return true;
}

// The mosaics a lift value covers, by anchor bit; none for an unknown value.
std::uint32_t LiftedMosaics(std::int32_t value) {
    switch (value) {
    case 0:
        return 1u << 1; // the right bust
    case 1:
        return 1u << 0; // the left bust
    case 2:
        return 1u << 2;
    case 3:
        return (1u << 0) | (1u << 1);
    case 4:
        return (1u << kMosaicAnchorCount) - 1;
    default:
        return 0;
    }
}

} // namespace

void CActPlayable::ShowMosaics(std::uint32_t which, bool shown) {
    CEffectCtrl* effects = CEffectCtrl::GetActive();
    for (std::int32_t a = 0; a < kMosaicAnchorCount; ++a) {
        const EffectHandle h = m_MosaicHandle[a];
        if ((which & (1u << a)) != 0 && h >= 0 && effects != nullptr && effects->IsEffectActive(h)) {
            effects->SetEffectVisible(h, shown);
        }
    }
}

void CActPlayable::HideMosaic() {
    ShowMosaics((1u << kMosaicAnchorCount) - 1, false);
}

void CActPlayable::StopMosaics() {
    CEffectCtrl* effects = CEffectCtrl::GetActive();
    for (EffectHandle& h : m_MosaicHandle) {
        if (h >= 0 && effects != nullptr && effects->IsEffectActive(h)) {
            effects->SetEffectLoop(h, false);
            effects->StopEffect(h, false);
        }
        h = -1;
    }
}

void CActPlayable::UpdateBustJoint() {
    // Out of play none hang on, whatever the stage: the cast may still be stepped.
    if (!IsActive()) {
        StopMosaics();
        return;
    }
    if (m_MosaicOffByMotion != 0) {
        return;
    }
    // The cast has no second draw flag, so a character not shown never keeps them.
    const bool wanted = !(m_actKind == kActScript && m_actNo == 7) && (IsDrawEnable() || IsDrawLatched()) && IsShown() &&
                        !(m_charaId == 34 && m_actKind == kActDead && (m_attrFlags & kAttrHideAccessories) != 0);
    if (!wanted) {
        HideMosaic();
        return;
    }
    if (GetCosBreakStage() != kFullBreak) {
        StopMosaics();
        return;
    }
    const std::int32_t body = GetBodyPart();
    for (std::int32_t a = 0; a < kMosaicAnchorCount; ++a) {
        if (m_MosaicHandle[a] >= 0) {
            ShowMosaics(1u << a, true);
            continue;
        }
        EffectRequest request;
        InitEffectParam(&request, 1);
        std::strncpy(request.name, "com_mosaic", sizeof(request.name) - 1);
        const std::int32_t joint = IsPartsCreated(body) ? GetJointIndexByName(body, MosaicJoint(a)) : -1;
        if (joint >= 0) {
            request.owner = this;
            request.part = body;
            request.joint = joint;
            request.follow = 1;
            // Turned by the character's look-at, as its motion effects are.
            request.jointRotation = &m_lookAtPos.x;
            MosaicOffset(a, m_charaId, m_Role.GetForm(), request.position);
        } else {
            InitEffectParam(&request, 0);
            std::strncpy(request.name, "com_mosaic", sizeof(request.name) - 1);
            const Vector4 at = m_vPos;
            request.position[0] = at.x;
            request.position[1] = at.y;
            request.position[2] = at.z;
        }
        for (float& s : request.scale) {
            s = kMosaicScale[a];
        }
        request.loop = 1;
        request.layerMask = 1;
        m_MosaicHandle[a] = StartCharaEffect(request, -1, -1);
    }
}

void CActPlayable::UpdateMotionRangeEvent() {
    const sAnimVarRecord* record = m_pMotionAction;
    if (record == nullptr) {
        return;
    }
    RangeEvent event;
    for (std::uint32_t i = 0; ReadRangeEvent(*record, i, &event); ++i) {
        if (ReachedFrame(event.start)) {
            if (event.kind == kRangeFace) {
                SetFace(event.value);
            } else if (event.kind == kRangeFaceVis) {
                SetFaceVis(event.value);
            } else if (event.kind == kRangeMosaicLift && LiftedMosaics(event.value) != 0) {
                ShowMosaics(LiftedMosaics(event.value), false);
                m_MosaicOffByMotion = 1;
            }
        }
        if (event.kind == kRangeMosaicLift && LiftedMosaics(event.value) != 0 && ReachedFrame(event.end)) {
            ShowMosaics(LiftedMosaics(event.value), true);
            m_MosaicOffByMotion = 0;
        }
    }
}

void CActPlayable::SetDrawEnable(bool on) {
    CActCharacter::SetDrawEnable(on);
    UpdateBustJoint();
}
