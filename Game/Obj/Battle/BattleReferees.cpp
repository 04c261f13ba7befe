/*
 * Turns hits, downs, pickups and the per-update tick into points, character factors and end
 * decisions, with one set of rules for each versus battle. On a hit or a down, the handler runs on
 * the referee of the struck character, so m_entry is that side and the attacker comes in as an
 * argument. Points change only through the clamp, on sums formed in 64 bits so that they cannot
 * overflow before it. The OnDown and Update overrides finish in the base class, while the
 * AddScoreA overrides replace it.
 */
#include "Game/Obj/Battle/BattleReferees.h"

#include "Game/Obj/ActCast/ActCast.h"
#include "Game/Obj/CObj/GimmickCtrl.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Sound/DefSound.h"
#include "Source_Dx11/System/GameClock.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

bool IsCharacterType(const CActCast* cast) {
    const std::int32_t type = cast == nullptr ? 0 : cast->GetObjType();
    return (type >= OBJ_TYPE_PLAYER && type <= OBJ_TYPE_CHARA4) || type == OBJ_TYPE_COUNTED;
}

// Shared by all pants referees, so the next drop, whoever makes it, carries on from where the last
// throw left the direction.
std::atomic<std::int32_t> g_pantsDirection{0};

} // namespace

bool CDeathMatchReferee::IsEnd() {
    if (m_observer == nullptr || m_observer->IsVersusEnd()) {
        return false;
    }
    std::int32_t standing = 0;
    for (std::int32_t i = 0; i < CBattleObserver::kEntryCount; ++i) {
        const BattleParticipant* e = m_observer->GetEntry(i);
        // A joined entry stands with any points but 0, the initial -1 included.
        standing += e->character != nullptr && e->points != 0 ? 1 : 0;
    }
    if (standing >= 2) {
        m_timer = 0.0f;
        return false;
    }
    // With one left, each call adds a frame factor, so extra calls within one update would shorten
    // the delay. With nobody left the timer jumps to the full delay and the battle ends on this
    // call.
    m_timer = standing == 0 ? kEndDelay : m_timer + Vyxlib::GetGameTime().frameFactorCopy;
    return m_timer >= kEndDelay;
}

// ---- flag ----

void CGetFlagReferee::AddScoreA(BattleParticipant* attacker, std::int32_t /*attribute*/) {
    if (attacker == nullptr) {
        return;
    }
    ++attacker->scoreA;
    // A participant at 0 gets the hit counted but no point, since a point would make it a flag
    // holder.
    if (attacker->points != 0 && m_observer != nullptr) {
        m_observer->ClampPoints(*attacker, static_cast<std::int64_t>(attacker->points) + 1);
    }
}

void CGetFlagReferee::OnDown(CActCharacter* attacker) {
    if (m_entry != nullptr && m_entry->points != 0 && m_observer != nullptr) {
        if (IsCharacterType(attacker)) {
            // The winner is paid before the points below are cut, because the amount is read from
            // the entry: a holder with 7 downed by one with 2 asks the clamp for 9.
            if (BattleParticipant* winner = m_observer->EntryOf(attacker)) {
                m_observer->ClampPoints(*winner, static_cast<std::int64_t>(winner->points) + m_entry->points);
            }
        }
        Clamp(static_cast<std::int64_t>(m_entry->points) - 5000);
        Clamp(static_cast<std::int64_t>(m_entry->points) - 5000);
    }
    CBattleReferee::OnDown(attacker);
}

void CGetFlagReferee::OnPickup(std::int32_t /*value*/) {
    const CGimmickCtrl* gimmicks = CGimmickCtrl::GetInstance();
    if (m_entry != nullptr && gimmicks != nullptr) {
        // The larger value wins, so a pickup never asks for fewer points: 12 against a flag value
        // of 5 stays 12, while 0 becomes 5.
        Clamp(std::max<std::int64_t>(m_entry->points, gimmicks->GetFlagActive()));
    }
}

void CGetFlagReferee::Update() {
    CActCharacter* self = Character();
    if (self != nullptr && m_entry != nullptr) {
        const std::int32_t p = m_entry->points;
        const float max = self->GetMaxVitality();
        // The drain takes about 1/18000 of the maximum per unit of scaled time and stops once
        // vitality is 2 or less.
        if (p != 0 && self->GetVitality() > 2.0f) {
            self->SetVitality(self->GetVitality() - max * 0.000055556f * Vyxlib::GetGameTime().scaledFactor);
        }
        // Any change from a non-zero value restores 15 percent, a fall as well as a rise: 3 to 4
        // heals, 0 to 5 does not. m_lastPoints must be stored after this test.
        if (p != m_lastPoints && m_lastPoints != 0) {
            self->AddVitality(0.15f * max);
        }
        m_lastPoints = p;
        if (p > 0) {
            const float fp = static_cast<float>(p);
            const std::int32_t rank = self->GetRank();
            const float second = rank == 3 || rank == 4 ? 0.25f : 0.05f;
            // At 10 points the factors are 2.0, 1.5 (at rank 3 or 4 the cap of 2.0) and 0.65. The
            // first reaches its cap at 20 points, the third its floor at 14.
            self->SetVersusFactor(0, std::min(1.0f + 0.1f * fp, 3.0f));
            self->SetVersusFactor(1, std::min(1.0f + second * fp, 2.0f));
            self->SetVersusFactor(2, std::max(1.0f - 0.015f * fp - 0.2f, 0.6f));
        } else {
            // Without this reset the last boost would stay on a character that no longer has
            // points.
            for (std::int32_t i = 0; i < 3; ++i) {
                self->SetVersusFactor(i, 1.0f);
            }
        }
    }
    CBattleReferee::Update();
}

// ---- counted once ----

bool CNinpoOnceHit::IsCountedAction(const BattleParticipant* entry, std::int32_t kind) {
    if (!CBattleReferee::IsCountedAction(entry, kind) || m_observer == nullptr) {
        return false;
    }
    const std::int32_t i = m_observer->IndexOf(entry->character);
    if (i < 0) {
        return true;
    }
    // Asking has a side effect: a yes marks the participant, so a second query during the same
    // action gives no. The marks belong to this referee, so one action can still count once with
    // each of several referees.
    if (m_counted[i] != 0) {
        return false;
    }
    m_counted[i] = 1;
    return true;
}

void CNinpoOnceHit::ReleaseCounted() {
    if (m_observer == nullptr) {
        return;
    }
    for (std::int32_t i = 0; i < CBattleObserver::kEntryCount; ++i) {
        const CActCharacter* c = m_observer->GetEntry(i)->character;
        // Empty entries are cleared too, so a character joining in that place does not inherit a
        // mark.
        if (c == nullptr || CountedKindOf(*c) == 0) {
            m_counted[i] = 0;
        }
    }
}

void CNinpoOnceHit::Update() {
    ReleaseCounted();
    CBattleReferee::Update();
}

// ---- pants ----

CGetPantsReferee::CGetPantsReferee() : m_directions(MakeDropDirections()) {}

void CGetPantsReferee::Drop(std::int32_t amount) {
    const CActCharacter* self = Character();
    if (m_entry == nullptr || self == nullptr || amount <= 0) {
        return;
    }
    if (amount >= 10 && amount <= 99) {
        (void)CDefSound::PlayVoice27(147);
    }
    // A drop cannot exceed the points owned: asked for 25 with 8 left, it throws 8. The initial -1
    // throws nothing.
    const std::int32_t thrown = std::min(amount, std::max(m_entry->points, 0));
    Clamp(static_cast<std::int64_t>(m_entry->points) - thrown);
    Vector4 at;
    self->GetPos(&at);
    std::int32_t index = g_pantsDirection.load(std::memory_order_relaxed);
    ThrowPointItems(at, thrown, m_directions, &index);
    g_pantsDirection.store(index, std::memory_order_relaxed);
}

void CGetPantsReferee::OnCountedHitKind1(BattleParticipant* /*entry*/) {
    Drop(15);
}

void CGetPantsReferee::OnCountedHitKind2(BattleParticipant* /*entry*/) {
    Drop(25);
}

void CGetPantsReferee::OnEventE(CActCharacter* /*character*/) {
    Drop(5);
}

void CGetPantsReferee::OnEventF(CActCharacter* /*character*/) {
    Drop(30);
}

void CGetPantsReferee::OnDown(CActCharacter* attacker) {
    if (m_entry != nullptr) {
        // Integer halves: 7 points drop 3, and a single point gives 0, which Drop turns away.
        Drop(m_entry->points / 2);
    }
    CBattleReferee::OnDown(attacker);
}

void CGetPantsReferee::OnPickup(std::int32_t value) {
    if (m_entry != nullptr) {
        Clamp(static_cast<std::int64_t>(m_entry->points) + value);
    }
}

void CGetPantsReferee::Update() {
    // Needed here because the base call below bypasses CNinpoOnceHit::Update; without it the marks
    // would never clear.
    ReleaseCounted();
    if (CActCharacter* self = Character()) {
        // Only full tens count: 37 points give q = 3, hence 1.3 and 0.955. Both limits are reached
        // at 200 points.
        const float q = std::floor(static_cast<float>(std::max(m_entry->points, 0)) * 0.1f);
        self->SetVersusFactor(0, std::min(1.0f + 0.1f * q, 3.0f));
        self->SetVersusFactor(2, std::max(1.0f - 0.015f * q, 0.7f));
    }
    CBattleReferee::Update();
}

// ---- points ----

void CPointReferee::AwardPoints(BattleParticipant* entry, std::int32_t n) {
    if (entry == nullptr || m_observer == nullptr) {
        return;
    }
    if (const CActCharacter* c = entry->character) {
        const CBattleReferee* referee = c->GetReferee();
        // The window is read from the receiver's own referee, not this one. A missing referee
        // gives -1 and an idle timer lies far above 600, so neither earns the bonus.
        const float t = referee == nullptr ? -1.0f : referee->GetTimer();
        if (t >= 0.0f && t <= 600.0f) {
            n = static_cast<std::int32_t>(static_cast<float>(n) * 1.2f);
        }
        const std::int32_t rank = c->GetRank();
        if (rank == 3 || rank == 4) {
            // The bonuses multiply, each cut to a whole number: 1500 becomes 1800, then 2700.
            n = static_cast<std::int32_t>(static_cast<float>(n) * 1.5f);
        }
    }
    m_observer->ClampPoints(*entry, static_cast<std::int64_t>(entry->points) + n);
}

void CPointReferee::AddScoreA(BattleParticipant* attacker, std::int32_t attribute) {
    if (attacker == nullptr || m_entry == nullptr || m_observer == nullptr) {
        return;
    }
    ++attacker->scoreA;
    const std::int32_t a = m_observer->TeamRankOf(*attacker);
    const std::int32_t v = m_observer->TeamRankOf(*m_entry);
    const bool strong = attribute == 15;
    const std::int32_t base = strong ? 2250 : 1500;
    const std::int64_t struck = std::max(m_entry->points, 0);
    std::int64_t award = base;
    // Rank 0 is best, so a > v means the attacker's team is behind. With 20000 points on the
    // struck side, a strong hit from behind on the leading team gives 4750 + 2000 = 6750, and a
    // plain hit from ahead 1500 + 1000 = 2500. Equal ranks give the base alone.
    if (a > v) {
        award = (v == 0 ? (strong ? 4750 : 4000) : base) + struck / 10;
    } else if (a < v) {
        award = base + struck / 20;
    }
    AwardPoints(attacker, static_cast<std::int32_t>(std::min<std::int64_t>(award, INT32_MAX)));
}

void CPointReferee::OnEventE(CActCharacter* character) {
    if (m_observer != nullptr) {
        AwardPoints(m_observer->EntryOf(character), 250);
    }
}

void CPointReferee::OnEventF(CActCharacter* character) {
    if (m_observer != nullptr) {
        AwardPoints(m_observer->EntryOf(character), 500);
    }
}

// ---- survival ----

bool CSurvivalReferee::IsEnd() {
    if (const CGimmickCtrl* gimmicks = CGimmickCtrl::GetInstance()) {
        std::int64_t sum = 0;
        for (std::int32_t t = 0; t < 3; ++t) {
            sum += gimmicks->GetTeamScore(t);
        }
        // This ends the battle even with characters still alive. Without a gimmick controller only
        // the test below decides.
        if (sum <= 0) {
            return true;
        }
    }
    if (m_observer == nullptr) {
        return false;
    }
    for (std::int32_t i = 0; i < CBattleObserver::kEntryCount; ++i) {
        const BattleParticipant* e = m_observer->GetEntry(i);
        // One joined character that is not out and has vitality keeps the battle going; with
        // nobody joined the loop falls through and the battle ends.
        if (e->character != nullptr && e->out == 0 && e->character->GetVitality() > 0.0f) {
            return false;
        }
    }
    return true;
}
