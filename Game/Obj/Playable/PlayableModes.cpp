// The player's control modes (costume record, break level and fighting style), its style statistics,
// score and levels, and its big moves: the transformation request, the secret-art starts and its own
// end of the kachidoki mode.
#include "Engine/Effect/EffectCtrl.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Global/Progress.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Playable/PlayerCutinField.h"
#include "Game/Scene/ActionHud.h"
#include "Game/Scene/FieldCtrl.h"
#include "Game/Sound/CriSound.h"
#include "Game/Sound/DefSound.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace {

// Ceiling of both style statistics; AddStyleGauge clamps to it after each gain.
constexpr std::uint32_t kStyleStatMax = 40000;
constexpr std::int32_t kScoreMax = 99999999;
// Levels count from 0, so the top level 49 is shown as 50 on the HUD.
constexpr std::int32_t kLevelTop = 49;
// Cue sheet 1, cue 8.
constexpr SoundId kLevelUpSound = 0x10008;
// The transformation request's two sounds and its voice.
constexpr SoundId kTransformSound = 23;
constexpr SoundId kTransformChime = 140;
constexpr std::int32_t kTransformVoice = 40;
constexpr std::uint32_t kMissionFlagRanked = 0x20000000u;
// Trigger groups of the attached effects.
constexpr std::int32_t kAuraStyle1 = 1;
constexpr std::int32_t kAuraTransformed = 2;
constexpr std::int32_t kAuraTransformEnd = 3;
constexpr std::int32_t kAuraStyle3 = 4;

// Atomic because cast jobs may reach StartHisyo at the same time; exchange lets exactly one of
// them print.
std::atomic<bool> g_noFieldArtLogged{false};

// Decides between the two styles of a pair: 1 becomes 2 by m_styleStat1, and 3 becomes 4 by
// m_styleStat2.
bool IsTopRank(std::uint32_t stat) {
    return CGameCom::GetRankFromPoint(stat) == 5;
}

// A screen effect at the middle of the 1920 x 1080 virtual screen.
void RequestScreenEffect(const char* name) {
    CEffectCtrl* effects = CEffectCtrl::GetActive();
    if (effects == nullptr) {
        return;
    }
    EffectRequest request;
    // Cuts a name that is too long and still terminates it, so the request never carries an open
    // string.
    std::snprintf(request.name, sizeof request.name, "%s", name);
    request.kind = 2;
    request.screen = 1;
    request.position[0] = 960.0f;
    request.position[1] = 540.0f;
    effects->RequestEffect(request);
}

} // namespace

// Mode 2 hides the form beneath it. A form other than 0 or 1 gives -1, which equals no mode that
// SetControlMode handles, so a request for 0, 1 or 2 is then carried out.
std::int32_t CActPlayable::GetControlMode() const {
    if (m_Role.IsMode2()) {
        return 2;
    }
    const std::int32_t form = m_Role.GetForm();
    return form == 0 ? 0 : form == 1 ? 1 : -1;
}

// Sets the costume's remaining strength to match the level: with a maximum of 300, level 1 leaves
// 198 and level 3 leaves 0. If the role refuses the level, nothing changes; if it accepts one
// outside 0 to 3, the strength stays as it was.
bool CActPlayable::SetCosBreak(std::int32_t level) {
    if (!m_Role.SetCosBreak(level, true)) {
        return false;
    }
    if (level >= 0 && level < 4) {
        constexpr float kRate[] = {1.0f, 0.66f, 0.33f, 0.0f};
        m_CostumeHp = kRate[level] * m_CostumeHpMax;
    }
    return true;
}

// Unlike SetControlMode(2), this keeps the costume set, starts no attached effects and leaves a
// transformation alone, but marks the play work as ranked.
void CActPlayable::EnterRankedMode() {
    // Style 3 and 4 never end a running kachidoki mode by themselves.
    StopKachidokiMode();
    SetCosBreak(3);
    m_Role.SetMode2(true);
    GetPlayWork().flagBits |= kMissionFlagRanked;
    SetBattleStyle(IsTopRank(m_styleStat2) ? 4 : 3);
}

void CActPlayable::SetControlMode(std::int32_t mode) {
    // Asking for the current mode does nothing at all: no refill of vitality and no end to a
    // transformation.
    if (mode == GetControlMode()) {
        return;
    }
    if (mode == 2) {
        // Comes before the new style is set, for the reason given in EnterRankedMode.
        StopKachidokiMode();
        m_Role.SetCostumeSet(0);
        SetCosBreak(3);
        m_Role.SetMode2(true);
        SetBattleStyle(IsTopRank(m_styleStat2) ? 4 : 3);
        StartAttachEffects(kAuraStyle3);
        StopAttachEffects(kAuraStyle1);
    } else if (mode == 0 || mode == 1) {
        m_Role.SetCostumeSet(mode);
        SetCosBreak(0);
        m_Role.SetMode2(false);
        // Going back to mode 0 or 1 restores full vitality along with the unbroken costume.
        SetVitality(GetMaxVitality());
        m_HeadActTime = 0.0f;
        SetHeadAct(0);
        SetBattleStyle(mode == 0 ? 0 : IsTopRank(m_styleStat1) ? 2 : 1);
        // A running kachidoki mode keeps the effects of group 4, so they are stopped only without
        // one.
        if (!IsKachidokiMode()) {
            StopAttachEffects(kAuraStyle3);
        }
        if (mode == 1) {
            StartAttachEffects(kAuraStyle1);
        } else {
            StopAttachEffects(kAuraStyle1);
        }
    }
    // Any real change of mode ends the transformation: its time is cleared, the running effects
    // give way to the ending ones, and its voice is cut. Handle 0 is a valid voice; -1 means none.
    if (IsTransform()) {
        m_transformTime = 0.0f;
        StopAttachEffects(kAuraTransformed);
        StartAttachEffects(kAuraTransformEnd);
        if (m_voiceHandle >= 0) {
            CDefSound::StopSound(m_voiceHandle);
            m_voiceHandle = -1;
        }
        SetTransform(false);
    }
}

void CActPlayable::UpdateStyleByForm() {
    const auto form = static_cast<std::uint32_t>(m_Role.GetForm());
    // Works only on a change of form, so a style set by other means stays until the form next
    // differs from the remembered one.
    if (form == m_ModeCheckedForm) {
        return;
    }
    const std::int32_t style = form == 1 ? (IsTopRank(m_styleStat1) ? 2 : 1) : 0;
    // In game mode 1 a character in mode 2 keeps its style, yet the form is still noted as checked
    // below, so the style is not caught up later for that same form.
    if (!(m_Role.IsMode2() && GetPlayWork().gameMode == 1)) {
        m_battleStyle = style;
    }
    m_ModeCheckedForm = form;
}

void CActPlayable::AddStyleGauge(std::int32_t n) {
    if (n < 0 || !IsPadBrain() || GetPlayWork().gameMode == 1 || CMissionCtrl::IsNormalRuleMission()) {
        return;
    }
    // One call adds at most 1000, and the total is clamped as well: 39500 plus a gain of 3000 ends
    // at 40000. The cast is sound because negative gains were turned away above.
    const auto gain = static_cast<std::uint32_t>(std::min(n, 1000));
    // Styles 1 and 2 share one statistic, 3 and 4 the other. Style 0 has none, so its gains are
    // dropped.
    std::uint32_t* stat = m_battleStyle == 1 || m_battleStyle == 2   ? &m_styleStat1
                          : m_battleStyle == 3 || m_battleStyle == 4 ? &m_styleStat2
                                                                     : nullptr;
    if (stat == nullptr) {
        return;
    }
    *stat = std::min(*stat + gain, kStyleStatMax);
    if (*stat >= kStyleStatMax) {
        SetBattleStyle(m_battleStyle);
    }
}

void CActPlayable::AddScore(std::int32_t n) {
    if (!IsPadBrain() || !(GetVitality() > 0.0f) || CMissionCtrl::IsNormalRuleMission()) {
        return;
    }
    const std::int32_t before = m_score;
    if (n >= 0 && GetPlayWork().gameMode != 1) {
        m_score = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{m_score} + n, kScoreMax));
    }
    // Experience follows the score really added, not n. At a score of 99999990 a gain of 50 adds
    // only 9 to both, and in game mode 1 or with a negative n it adds nothing. The 64-bit sums
    // keep the additions from overflowing before the clamp.
    const std::int64_t gained = std::int64_t{m_score} - before;
    m_TotalExp = static_cast<std::uint32_t>(std::min<std::int64_t>(std::int64_t{m_TotalExp} + gained, kScoreMax));
    // A loop because one gain can cross several levels. It relies on SetLevelParam raising
    // m_level, which also moves GetLevelExp on to the next threshold.
    while (m_level < kLevelTop && std::int64_t{m_TotalExp} >= GetLevelExp()) {
        SetLevelParam(m_level + 1, true);
        CriLib::CSound::Play(kLevelUpSound, 0.0f, 0.0f, 1.0f, 1, 0, 0);
        // Only the pad player gets here, so the HUD has one writer among the cast jobs.
        if (HasActionHud()) {
            // m_level is already the new one here. Going from 4 to 5 sends 5 and 6, the old and
            // new levels counted from 1.
            GetActionHud().SetLevelUpNumbers(m_level, m_level + 1);
        }
    }
}

// Art k costs k + 1 stocks, and a negative result means it cannot be paid. With 2 stocks, k = 1
// leaves 0 and may start, while k = 2 gives -1. Any other k costs nothing, and state 4 counts as
// having no stock at all.
std::int32_t CActPlayable::GetHeatStockLeft(std::int32_t k) const {
    const std::int32_t stock = IsState(4) ? -1 : GetHeatStock();
    return k >= 0 && k <= 2 ? stock - (k + 1) : stock;
}

bool CActPlayable::CanStartSecretArt(std::int32_t k) const {
    if (!IsMoveState(0) || m_battleStyle == 0 || IsTransform() || m_actKind == kActScript || GetHeatStockLeft(k) < 0) {
        return false;
    }
    // Here a missing field means no, whereas StartHisyo goes on without one.
    const IPlayerCutinField* field = GetPlayerCutinField();
    return field != nullptr && field->IsIdle();
}

std::int32_t CActPlayable::GetEndPoseKind() const {
    const std::int32_t mission = GetPlayWork().mission;
    // The && pairs bind before the ||, and both before the ?:, so 19 needs one of the two exact
    // character and mission pairs.
    return (m_charaId == 0 && mission == 38) || (m_charaId == 5 && mission == 79) ? 19 : 18;
}

void CActPlayable::RequestTenshin() {
    IPlayerCutinField* field = GetPlayerCutinField();
    const std::int32_t form = m_Role.GetForm();
    // Every refusal is decided before anything is played or paid, so a rejected request leaves no
    // trace. Form 1 is refused outright, form 0 only with costume set 1.
    if (m_actKind == kActScript || GetHeatStock() <= 0 || m_CutinDelayTime > 0.0f || form == 1 ||
        (form == 0 && m_Role.GetCostumeSet() == 1) || !IsMoveState(0) || IsDamageDown() || field == nullptr ||
        !field->IsIdle()) {
        return;
    }
    // While this is above zero it blocks a second request and makes IsHitImmune refuse every hit.
    m_CutinDelayTime = 60.0f;
    RequestScreenEffect(m_charaId == 34 ? "pl34_tenshin_font" : "com_tenshin_font");
    CriLib::CSound::Play(kTransformSound, 0.0f, 1.0f, 1.0f, 1, 0, 0);
    CriLib::CSound::Play(kTransformChime, 0.0f, 1.0f, 1.0f, 1, 0, 0);
    PlayVoiceId(kTransformVoice);
    m_GameSpeedResetReq = 1;
    AddHeatStock(-1, true);
    field->Reserve();
}

void CActPlayable::StartHisyo(std::int32_t kind) {
    if (kind < 0 || kind > 2) {
        return;
    }
    const std::int32_t left = GetHeatStockLeft(kind);
    // Only the third art needs an unlock, numbered 70 plus the character: character 5 asks for 75.
    // The range is tested first, so an id outside 0 to 69 counts as sealed and is never looked up.
    const bool sealedArt = kind == 2 && !(m_charaId >= 0 && m_charaId < 70 && CGameCom::IsUnlock(70 + m_charaId));
    if (!IsMoveState(0) || m_battleStyle == 0 || IsTransform() || m_actKind == kActScript || left < 0 ||
        CMissionCtrl::IsNormalRuleMission() || IsAction(kActAttack, 14) || IsAction(kActAttack, 15) ||
        m_actKind == kActKachidoki || sealedArt) {
        return;
    }
    if (!IsPadBrain()) {
        // Kinds 0 to 2 become scripted actions 8 to 10, the numbers IsLoopImmune reads as loop
        // steps, so the two mappings must change together.
        StartEventAction(kind + 8);
    } else {
        IPlayerCutinField* field = GetPlayerCutinField();
        // A busy field turns the art away before the stock is touched.
        if (field != nullptr && !field->IsIdle()) {
            return;
        }
        if (field != nullptr) {
            StartCutin(kind + 8, false);
        } else if (!g_noFieldArtLogged.exchange(true)) {
            // The stock is paid all the same; only the show is missing.
            platform::os::DebugPrint("CActPlayable: secret art %d without a cut-in field\n", kind);
        }
    }
    m_LoopCount = 0;
    // Uses the amount worked out before the start, so the cost is k + 1 whatever the start itself
    // did to the stock.
    SetHeatStock(left);
}

// Can be called at any time, as it does nothing outside the mode. The heat is emptied, and each
// handle is set to -1 so a second call cannot end the effect or sound again.
void CActPlayable::StopKachidokiMode() {
    if (!IsKachidokiMode()) {
        return;
    }
    SetHeat(0);
    m_bKachidoki = 0;
    if (m_kachidokiEffect >= 0) {
        // The running effect is not stopped through its handle; the handle is dropped and a
        // closing screen effect requested in its place.
        m_kachidokiEffect = -1;
        RequestScreenEffect("com_2d_katidoki00_out");
    }
    if (m_kachidokiSe >= 0) {
        CDefSound::StopSound(m_kachidokiSe);
        m_kachidokiSe = -1;
    }
}

void CActPlayable::TryPairFinish() {
    if (m_actKind == kActScript) {
        return;
    }
    CActCastThreadCtrl* registry = CActCastThreadCtrl::GetInstance();
    IPlayerCutinField* field = GetPlayerCutinField();
    // The last test keeps the finish from starting again while this character is already in cut-in
    // 40.
    if (registry == nullptr || CFieldCtrl::GetActive() == nullptr || field == nullptr || field->IsCutinCast(this, 40)) {
        return;
    }
    const std::int32_t slot = registry->SearchNonObjTeam(GetTeam());
    if (slot < 0) {
        return;
    }
    // The first opponent of this character's pair record, defeated in the record's partner action.
    for (std::uint32_t i = 0; i < registry->GetSearchNum(slot); ++i) {
        CActCast* cast = registry->GetSearchCast(slot, i);
        const std::int32_t type = cast != nullptr ? cast->GetObjType() : OBJ_TYPE_NONE;
        if (!((type >= OBJ_TYPE_PLAYER && type <= OBJ_TYPE_CHARA4) || type == OBJ_TYPE_COUNTED)) {
            continue;
        }
        // A cast of a character's type need not be a character (a stand or a prop of that team).
        auto* other = dynamic_cast<CActCharacter*>(cast);
        if (other == nullptr) {
            continue;
        }
        // Entries 4 and 5 of the pair record are the action kind and number the opponent must be
        // in; its vitality must also be used up.
        const std::int32_t* pair = CGameCom::GetCharaPairInfo(m_charaId, other->GetCharaId());
        if (pair == nullptr || !other->IsAction(pair[4], pair[5]) || other->GetVitality() > 0.0f) {
            continue;
        }
        // Puts this character on the opponent's spot before the cut-in starts.
        SetPos(other->m_vPos);
        CActCast* partners[] = {other};
        // Not held, as the kachidoki finishes are not.
        field->StartCutin(40, this, GetLocalPlayer(), partners, 1, false, false, true);
        // One finish per call: later opponents that would also match are not looked at.
        return;
    }
}

// The result tells whether the finishing attack started. The cast is well defined as long as the
// object itself was not created const.
bool CActPlayable::KeepKachidokiMode() const {
    // The drained mode ends through the finishing attack (4, 15), which the character's own update
    // starts here on itself.
    return const_cast<CActPlayable*>(this)->StartKachidokiAttack();
}
