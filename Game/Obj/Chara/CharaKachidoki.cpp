// Kachidoki mode and the heat gauge of the fighting character: the heat value, the mode's start,
// drain and end, the forced mode, the attack rate and the colour its draw passes take.

#include "Game/Obj/Chara/ActCharacter.h"

#include "Engine/Effect/EffectCtrl.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Global/Progress.h"
#include "Game/Obj/Chara/CharaCombat.h"
#include "Game/Sound/DefSound.h"
#include "GameRender/GamePostEffect.h"
#include "Source_Dx11/Graphic/ShaderParams.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// A 2-D effect at the centre of the 1920 x 1080 screen.
bool RequestScreenEffect(const char* name, bool loop, const CCast* owner) {
    CEffectCtrl* effects = CEffectCtrl::GetActive();
    if (effects == nullptr) {
        return false;
    }
    EffectRequest request;
    InitEffectParam(&request, 2);
    std::snprintf(request.name, sizeof(request.name), "%s", name);
    request.loop = loop ? 1 : 0;
    request.screen = 1;
    request.position[0] = 960.0f;
    request.position[1] = 540.0f;
    request.owner = owner;
    return effects->RequestEffect(request);
}

constexpr std::int32_t kKachidokiColorFloat = 11; // four floats at byte 44 of the parameter set
// The trigger of the attached effects the mode carries.
constexpr std::int32_t kKachidokiTrigger = 4;

} // namespace

void KachidokiLoopEffectName(std::int32_t charaId, bool player, char* out, std::size_t size) {
    // The school emblem, which a mission event may override (never for character 21).
    const std::int32_t emblem = charaId == 21 ? 5 : CGameCom::GetCharaSubGroup(charaId, true, player ? 1 : 0);
    // The number is padded to two digits: emblem 5 gives com_2d_katidoki00_lp_05.
    std::snprintf(out, size, "com_2d_katidoki00_lp_%02d", emblem);
}

bool CActCharacter::StartKachidokiMode() {
    // Refusing while the mode is on keeps a second loop effect and sound from starting over the
    // first.
    if (m_battleStyle == 3 || m_battleStyle == 4 || m_pLevelParam == nullptr || m_bKachidoki != 0) {
        return false;
    }
    if (IsPadBrain()) {
        char name[32];
        KachidokiLoopEffectName(m_charaId, true, name, sizeof(name));
        // Holds 0 or -1 as a mark, not an effect handle: EndKachidokiMode plays the closing effect
        // only if the loop was accepted.
        m_kachidokiEffect = RequestScreenEffect(name, true, this) ? 0 : -1;
        Vector4 centre;
        GetCenterPos(&centre);
        const CriLib::SoundVector at{centre.x, centre.y, centre.z};
        m_kachidokiSe = CriLib::CSound::Play3DByName("kachidoki_mode_loop", &at, 1.0f);
    }
    StartAttachEffects(kKachidokiTrigger);
    m_bKachidoki = 1;
    // Stored negative so the update can add it: a word of 300 drains 300 heat per unit of dt.
    m_kachidokiDrain = -static_cast<float>(m_pLevelParam->word[10]);
    return true;
}

void CActCharacter::UpdateKachidokiMode(float dt) {
    // While one of these holds, neither the drain nor the end test runs, so the mode cannot run
    // out during an event action.
    if (m_bKachidoki == 0 || IsKachidokiForced() == 1 || m_actKind == kActScript || IsAction(kActAttack, 14) ||
        IsAction(kActAttack, 15)) {
        return;
    }
    const CCameraCtrl* camera = CCameraCtrl::GetActive();
    if (camera != nullptr && camera->m_iMode == 3) {
        return;
    }
    // Truncated towards zero with the rest dropped: -3.3 takes 3 heat.
    const auto d = static_cast<std::int32_t>(m_kachidokiDrain * dt);
    m_heat = std::clamp(m_heat + d, 0, GetHeatMax());
    // With heat left, only state 5 or lost vitality ends the mode. At 0 heat it ends unless
    // KeepKachidokiMode holds it.
    if ((m_heat > 0 || !KeepKachidokiMode()) && (IsState(5) || GetVitality() <= 0.0f || m_heat < 1)) {
        SetHeat(0);
        EndKachidokiMode();
    }
}

float CActCharacter::GetKachidokiRate() const {
    if (m_pLevelParam == nullptr || !IsKachidokiMode()) {
        return 1.0f;
    }
    // The word is a percentage: 150 gives 1.5. The 1 returned outside the mode leaves a product
    // unchanged.
    return static_cast<float>(m_pLevelParam->word[7]) * 0.01f;
}

void CActCharacter::EndKachidokiMode() {
    // This empties the gauge even when the mode was not on.
    SetHeat(0);
    // Every style leaves the mode whole: a flag, effect or sound left behind would run for ever.
    m_bKachidoki = 0;
    if (m_kachidokiEffect >= 0) {
        m_kachidokiEffect = -1;
        RequestScreenEffect("com_2d_katidoki00_out", false, this);
    }
    StopAttachEffects(kKachidokiTrigger);
    if (m_kachidokiSe >= 0) {
        CDefSound::StopSound(m_kachidokiSe);
        m_kachidokiSe = -1;
    }
}

void CActCharacter::SetKachidokiForced(bool on) {
    if (m_battleStyle == 3 || m_battleStyle == 4) {
        return;
    }
    if (on) {
        // The result is ignored because the mode may already be running; the forced flag is set
        // either way.
        StartKachidokiMode();
        m_bKachidokiForced = 1;
    } else {
        EndKachidokiMode();
        m_bKachidokiForced = 0;
    }
}

void CActCharacter::AddHeat(std::int32_t delta) {
    // Changes made through here are ignored during the mode, which leaves the gauge to the drain.
    if (!IsHeatMission() || m_bKachidoki != 0) {
        return;
    }
    SetHeat(m_heat + delta);
}

void CActCharacter::SetHeat(std::int32_t value) {
    const std::int32_t max = GetHeatMax();
    const std::int32_t old = m_heat;
    m_heat = std::clamp(value, 0, max);
    // The cue marks the crossing only: going from 9990 to a maximum of 10000 plays it, staying at
    // 10000 does not.
    if (old < max && m_heat >= max && IsPadBrain()) {
        PlayCueAtPos("act_heat_gauge_max");
    }
}

float CActCharacter::GetHeatRate() const {
    const std::int32_t max = GetHeatMax();
    // A maximum of 0 gives a rate of 0 instead of a division by zero.
    return max > 0 ? static_cast<float>(m_heat) / static_cast<float>(max) : 0.0f;
}

std::int32_t CActCharacter::GetHeatMax() const {
    return m_pLevelParam != nullptr ? m_pLevelParam->word[8] : 10000;
}

std::int32_t CActCharacter::GetKachidokiThreshold() const {
    // Without level parameters this equals the default maximum, so the threshold is a full gauge.
    return m_pLevelParam != nullptr ? m_pLevelParam->word[9] : 10000;
}

void CActCharacter::SyncKachidokiColor() {
    // The draw passes read these copies, never the update state.
    m_bKachidokiColorDraw = m_bKachidoki != 0 && m_pCharaParam != nullptr ? 1 : 0;
    // Without parameters the old colour stays, but the flag above is then 0, so it is not applied.
    if (m_pCharaParam != nullptr) {
        for (int k = 0; k < 4; ++k) {
            m_kachidokiColorDraw[k] = m_pCharaParam->Float(kKachidokiColorFloat + k);
        }
    }
}

void CActCharacter::DrawPass0(const Vyxlib::CCamera* a, const Vyxlib::CCamera* b, const Vyxlib::CCamera* light) {
    // Zero skips the character's whole pass, the base draw included.
    if (m_drawEffectDraw == 0) {
        return;
    }
    // The rim colour has to be set before the base draw and put back after it, or later draws with
    // the same parameters would take it.
    ApplyKachidokiColor();
    CActCast::DrawPass0(a, b, light);
    RestoreSceneColor();
}

void CActCharacter::ApplyKachidokiColor() {
    if (m_bKachidokiColorDraw == 0 || CGamePostEffect::GetCurrent() == nullptr) {
        return;
    }
    CShaderParamSet& params = GetDrawShaderParams();
    m_sceneRimSaved = params.Get(&ShaderGroupColor::m_RimParam);
    // Set only once a value is saved. After the early return above it stays 0, and the restore
    // then writes nothing.
    m_bSceneRimSaved = 1;
    params.Set(&ShaderGroupColor::m_RimParam, Vector4{m_kachidokiColorDraw[0], m_kachidokiColorDraw[1],
                                                      m_kachidokiColorDraw[2], m_kachidokiColorDraw[3]});
}

void CActCharacter::RestoreSceneColor() {
    if (m_bSceneRimSaved == 0) {
        return;
    }
    GetDrawShaderParams().Set(&ShaderGroupColor::m_RimParam, m_sceneRimSaved);
    m_bSceneRimSaved = 0;
}
