#include "Game/Obj/Role/RoleAdvChara.h"

#include "Game/Obj/Cast/Cast.h"
#include "Game/Obj/Chara/CharaEffectStart.h"
#include "Source_Dx11/System/StrCrc.h"

#include <cstring>

namespace {

struct MosaicAnchor {
    const char* joint;
    float offset[3];
    float scale[3];
};

constexpr MosaicAnchor kAnchors[CRoleAdvChara::kMosaicAnchors] = {
    {"bust_L00", {0.015f, -0.03f, 0.02f}, {1.0f, 0.7f, 0.7f}},
    {"bust_R00", {-0.015f, -0.03f, 0.02f}, {1.0f, 0.7f, 0.7f}},
    {"hips", {0.0f, -0.1f, 0.0f}, {1.2f, 1.2f, 1.2f}},
};

constexpr std::int32_t kCostumeFullBreak = 4;

} // namespace

std::int32_t CRoleAdvChara::Reset() {
    const std::int32_t r = CRolePlayable::Reset();
    for (EffectHandle& h : m_mosaic) {
        h = -1;
    }
    return r;
}

bool CRoleAdvChara::HasCentredBustMosaic(std::int32_t chara, std::int32_t form) {
    if (chara < 0 || chara > 69 || chara == 8 || chara == 40) {
        return false;
    }
    return !(chara == 18 && form == 0);
}

void CRoleAdvChara::UpdateMosaic(bool applied) {
    const bool on = applied ? GetBreakState() == kCostumeFullBreak : GetPendingBreak() == kCostumeFullBreak;
    if (!on || m_pCast == nullptr || !m_pCast->IsDrawable()) {
        RemoveMosaic();
        return;
    }
    CEffectCtrl* effects = CEffectCtrl::GetActive();
    if (effects == nullptr) {
        return;
    }
    const std::int32_t body = GetBodyPart();
    for (std::int32_t a = 0; a < kMosaicAnchors; ++a) {
        if (m_mosaic[a] >= 0) {
            // A live effect is kept shown; the controller's lookup and show are locked.
            if (effects->IsEffectActive(m_mosaic[a])) {
                effects->SetEffectVisible(m_mosaic[a], true);
            }
            continue;
        }
        const MosaicAnchor& anchor = kAnchors[a];
        EffectRequest request;
        InitEffectParam(&request, 1);
        std::strncpy(request.name, "com_mosaic", sizeof(request.name) - 1);
        request.owner = m_pCast;
        request.part = body;
        const std::int32_t joint = m_pCast->GetJointIndex(body, CalcStrCrc(anchor.joint));
        request.joint = joint >= 0 ? joint : 0;
        request.follow = joint >= 0 ? 1 : 0;
        const bool centred = a < 2 && HasCentredBustMosaic(GetCharaId(), GetForm());
        for (int i = 0; i < 3; ++i) {
            request.position[i] = centred ? (i == 2 ? 0.1f : 0.0f) : anchor.offset[i];
            request.scale[i] = anchor.scale[i];
        }
        request.loop = 1;
        m_mosaic[a] = StartCharaEffect(request, -1, -1);
    }
}

void CRoleAdvChara::RemoveMosaic() {
    CEffectCtrl* effects = CEffectCtrl::GetActive();
    for (EffectHandle& h : m_mosaic) {
        if (h >= 0 && effects != nullptr && effects->IsEffectActive(h)) {
            effects->StopEffect(h, false);
        }
        h = -1;
    }
}

void CRoleAdvChara::RefreshMosaic() {
    RemoveMosaic();
    UpdateMosaic(true);
}
