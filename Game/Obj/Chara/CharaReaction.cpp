// The helpers the damage reaction and the AI call: item drops, the counter window, the guard refill
// and the fighting-style statistics; and the hit parts from the character's file.
#include "Game/Global/GameWork.h"
#include "Game/Global/Progress.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Obj/Item/ItemCtrl.h"
#include "Game/Placement/PlacementData.h"

#include <algorithm>
#include <iterator>

namespace {

// Kinds from 20 up are the mission's lottery draws, which only a plain drop gives.
constexpr std::int32_t kLotteryDropKind = 20;
// The common enemies' character ids.
constexpr std::int32_t kFirstZakoId = 70;
constexpr std::int32_t kLastZakoId = 94;

} // namespace

// A kind of -1 means there is nothing to drop, and a successful drop sets it, so one character
// drops once. With along set the item is sent in the direction of m_vVel[3]. A lottery kind is
// refused in that case but stays stored, so a later plain drop can still give it.
void CActCharacter::DropItemAt(bool along) {
    if (m_dropItemKind == -1 || (along && m_dropItemKind >= kLotteryDropKind)) {
        return;
    }
    const Vector4 v = m_vVel[3];
    // A zero velocity has no direction to normalise, so it gives a zero vector.
    const Vector4 along3 = along && actvec::LengthSq3(v) > 0.0f ? actvec::Unit3(v) : Vector4{};
    CItemCtrl::Drop(m_vPos, along3, m_dropItemKind, along ? 2 : 0, m_dropItemValue);
    m_dropItemKind = -1;
}

void CActCharacter::Disappear(bool /*flag*/) {
    StopEffects();
    StopSounds();
    if (m_charaId >= kFirstZakoId && m_charaId <= kLastZakoId) {
        DropItem();
    }
    // The record has to be marked done before SetPlacement below clears the link to it.
    if (m_pPlacement != nullptr && m_placementRecord != -1) {
        m_pPlacement->SetEnemyRecordDone(m_placementBlock, m_placementRecord);
    }
    SetPlacement(nullptr, 0, -1);
    SetActive(0);
}

void CActCharacter::OpenCounterWindow(float time) {
    // When the guard action is not allowed, a window that is already open keeps its remaining
    // time. Otherwise a second call restarts the time.
    if (IsEnableAction(kActGuard, 2)) {
        m_bCounterWindow = 1;
        m_counterWindowTime = time;
    }
}

void CActCharacter::UpdateCounterWindow(float dt) {
    if (m_bCounterWindow == 0) {
        return;
    }
    m_counterWindowTime -= dt;
    if (m_counterWindowTime <= 0.0f) {
        CloseCounterWindow();
    }
}

void CActCharacter::CloseCounterWindow() {
    m_bCounterWindow = 0;
    m_counterWindowTime = 0.0f;
}

void CActCharacter::RecoverGuard() {
    m_guardGauge = std::max(m_guardGaugeMax, 0.0f);
    SetAction(kActStand, 0);
}

// The value is stored for the three families, but the battle style changes just when the family is
// the one in use. With a rank of 5, family 2 moves style 3 to 4, while a character in style 1
// merely keeps the value for later.
void CActCharacter::SetStyleStat(std::int32_t family, std::uint32_t value) {
    if (family < 0 || family > 2) {
        return;
    }
    std::uint32_t* stats[3] = {&m_styleStat0, &m_styleStat1, &m_styleStat2};
    *stats[family] = value;
    // Rank 5 selects the upper style of a pair; a lower rank puts the character back to the lower
    // one.
    const bool top = CGameCom::GetRankFromPoint(value) == 5;
    if (family == 0 && m_battleStyle == 0) {
        SetBattleStyle(0);
    } else if (family == 1 && (m_battleStyle == 1 || m_battleStyle == 2)) {
        SetBattleStyle(top ? 2 : 1);
    } else if (family == 2 && (m_battleStyle == 3 || m_battleStyle == 4)) {
        SetBattleStyle(top ? 4 : 3);
    }
}

std::uint32_t CActCharacter::GetStyleStat(std::int32_t family) const {
    return family == 0 ? m_styleStat0 : family == 1 ? m_styleStat1 : family == 2 ? m_styleStat2 : 0;
}

void CActCharacter::MarkZakoKindHit(std::int32_t id, bool flag) {
    // The kinds the word marks, from bit 4 up.
    constexpr std::int32_t kMarkedKinds[] = {70, 71, 72, 73, 74, 75, 76, 78, 80, 81};
    if (!flag) {
        return;
    }
    for (std::uint32_t i = 0; i < std::size(kMarkedKinds); ++i) {
        if (kMarkedKinds[i] == id) {
            // The bit comes from the position in the table, not from the id: 70 sets 16, and 78,
            // at index 7, sets 16 << 7 = 2048. Reordering the table would change the meaning of
            // stored words.
            GetPlayWork().zakoKindHits |= 16u << i;
            return;
        }
    }
}

void CActCharacter::SetupHitParts() {
    // Switched off first, so a character without a resident file ends up with no hit parts in use.
    SetUseHitParts(false);
    CHitPartFile file;
    if (file.BindResident(m_charaId)) {
        SetupHitPartsFrom(file);
    }
}

void CActCharacter::SetupHitPartsFrom(const CHitPartFile& file) {
    SetUseHitParts(false);
    // The whole array is reset, since a file with fewer parts than the last one would otherwise
    // leave old parts active behind its own.
    for (std::int32_t i = 0; i < kActHitPartCount; ++i) {
        m_HitParts[i] = ActHitPart{};
        m_fHitPartScale[i] = 1.0f;
    }
    for (std::int32_t i = 0; i < file.Count(); ++i) {
        const HitPartRecord r = file.Record(i);
        ActHitPart& p = m_HitParts[i];
        p.inUse = 1;
        // Just the file's main part starts out selectable.
        p.selectable = i == file.MainIndex() ? 1 : 0;
        p.part = r.part;
        p.jointA = GetJointIndexByName(r.part, r.jointA);
        p.jointB = GetJointIndexByName(r.part, r.jointB);
        p.scaleJoint = GetJointIndexByName(r.part, r.jointC);
        // The file stores hundredths: 45 becomes 0.45.
        p.radius = static_cast<float>(r.radius) * 0.01f;
        p.blend = static_cast<float>(r.valueC) * 0.01f;
    }
    if (file.Count() > 0) {
        SetUseHitParts(true);
        // The old index belongs to the previous set of parts, so it is dropped before the main
        // part is selected.
        m_iCurHitPart = -1;
        CActCast::SetCurHitPart(file.MainIndex());
    }
}
