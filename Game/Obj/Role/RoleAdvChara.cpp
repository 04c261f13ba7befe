/*
 * Starts, keeps and removes the three mosaic effects of a story character. The handle array is the
 * shared state: -1 means no effect is held for that anchor, so UpdateMosaic can be called
 * repeatedly and starts only what is missing. RemoveMosaic returns every handle to -1, which
 * RefreshMosaic relies on to start them anew.
 */
#include "Game/Obj/Role/RoleAdvChara.h"

#include "Game/Obj/Cast/Cast.h"
#include "Game/Obj/Chara/CharaEffectStart.h"
#include "Game/Obj/Role/MosaicAnchors.h"
#include "Source_Dx11/System/StrCrc.h"

#include <cstring>

namespace {

constexpr float kAnchorScale[CRoleAdvChara::kMosaicAnchors][3] = {
    {1.0f, 0.7f, 0.7f}, {1.0f, 0.7f, 0.7f}, {1.2f, 1.2f, 1.2f}};

constexpr std::int32_t kCostumeFullBreak = 4;

} // namespace

std::int32_t CRoleAdvChara::Reset() {
    const std::int32_t r = CRolePlayable::Reset();
    // Only forgets the handles; stopping the effects is RemoveMosaic's work.
    for (EffectHandle& h : m_mosaic) {
        h = -1;
    }
    return r;
}

bool CRoleAdvChara::HasCentredBustMosaic(std::int32_t chara, std::int32_t form) {
    return IsCentredBustMosaic(chara, form);
}

void CRoleAdvChara::UpdateMosaic(bool applied) {
    const bool on = applied ? GetBreakState() == kCostumeFullBreak : GetPendingBreak() == kCostumeFullBreak;
    if (!on || m_pCast == nullptr || !m_pCast->IsDrawable()) {
        RemoveMosaic();
        return;
    }
    // Without an active controller the handles are left alone, so a later call can carry on.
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
        EffectRequest request;
        InitEffectParam(&request, 1);
        std::strncpy(request.name, "com_mosaic", sizeof(request.name) - 1);
        request.owner = m_pCast;
        request.part = body;
        const std::int32_t joint = m_pCast->GetJointIndex(body, CalcStrCrc(MosaicJoint(a)));
        // A joint the body lacks falls back to joint 0, with following switched off.
        request.joint = joint >= 0 ? joint : 0;
        request.follow = joint >= 0 ? 1 : 0;
        // Character 18 gets the side offset (0.015, -0.03, 0.02) on anchor 0 in form 0, but (0, 0,
        // 0.1) in form 1.
        MosaicOffset(a, GetCharaId(), GetForm(), request.position);
        for (int i = 0; i < 3; ++i) {
            request.scale[i] = kAnchorScale[a][i];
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

// Removal must come first: UpdateMosaic passes over anchors that hold a handle, so a changed
// character or form would keep its old offsets.
void CRoleAdvChara::RefreshMosaic() {
    RemoveMosaic();
    UpdateMosaic(true);
}
