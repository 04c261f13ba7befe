// Parameters, levels, gauges and the combo counter of the fighting character.

#include "Game/Obj/Chara/ActCharacter.h"

#include "Game/Global/ActionCtrl.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Global/Progress.h"
#include "Game/Obj/Brain/BrainBase.h"
#include "Game/Obj/Chara/CharaCombat.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <atomic>

using platform::os::DebugPrint;

namespace {

// Levels count from zero, so this is the highest row SetLevelParam and SetLevelParamNoBrain will
// ask for.
constexpr std::int32_t kLevelLast = kParamLevelCount - 1;
// Time a combo survives without another hit, in the units of m_fFrameTime and before
// GetComboTimeRate scales it.
constexpr std::int32_t kComboTimeFull = 120;
constexpr std::int32_t kScoreLimit = 99999999;

// The attack bonus of a running combo once the combo skill is unlocked.
float ComboBonus(std::int32_t count) {
    // Ordered from the highest threshold down because the loop returns the first row that is
    // reached: a count of 50 fails 75 and 60 and takes 1.3. In ascending order 50 would stop at 15
    // and get 1.1.
    constexpr struct {
        std::int32_t count;
        float rate;
    } kBonus[] = {{75, 1.5f}, {60, 1.4f}, {45, 1.3f}, {30, 1.2f}, {15, 1.1f}};
    for (const auto& b : kBonus) {
        if (count >= b.count) {
            return b.rate;
        }
    }
    return 1.0f;
}

// Shared by the characters, so a bad defence value is logged once per run and not on each damage
// calculation.
std::atomic<bool> g_defenceZeroLogged{false};
// Relaxed order is enough for this flag: it stands alone and does not announce other data to the
// reading thread.
std::atomic<bool> g_autoSpecial{false};

} // namespace

void SetAutoSpecial(bool on) {
    g_autoSpecial.store(on, std::memory_order_relaxed);
}

bool IsAutoSpecial() {
    return g_autoSpecial.load(std::memory_order_relaxed);
}

bool IsHeatMission() {
    // The heat gauge works outside the story missions whose heat rule is 0 or 1.
    return !CMissionCtrl::IsNormalRuleMission();
}

// The flag changes even when the parameter read fails; the previous block then stays in force. On
// success the data is copied into the character's own m_charaParam, so m_pCharaParam points at
// storage that lives as long as the character, and the stun gauge restarts from word 2 of the new
// block.
void CActCharacter::SetTransform(bool on) {
    m_bTransform = on ? 1 : 0;
    sCharaParamSub sub;
    if (ReadCharaParamSub(m_charaId, on, &sub)) {
        m_charaParam = sub;
        m_pCharaParam = &m_charaParam;
        m_stunGauge = static_cast<float>(sub.word[2]);
    }
}

// A negative level asks for the default, 25 for the player type and 0 for the others. The row is
// copied into m_levelRow and the vitality, guard, stun and heat values are derived from it, so a
// call restarts those gauges. If the row can't be read, m_level has already changed but the gauges
// keep their old values.
void CActCharacter::SetLevelParam(std::int32_t level, bool full) {
    if (level < 0) {
        level = m_iObjType == OBJ_TYPE_PLAYER ? 25 : 0;
    } else if (level > kLevelLast) {
        DebugPrint("CActCharacter: level %d of character %d is past the table, %d taken\n", level, m_charaId,
                   kLevelLast);
        level = kLevelLast;
    }
    sCharaParamSub sub;
    // Read here just when no block is loaded yet, so one chosen by SetTransform survives a level
    // change.
    if (m_pCharaParam == nullptr && ReadCharaParamSub(m_charaId, IsTransform(), &sub)) {
        m_charaParam = sub;
        m_pCharaParam = &m_charaParam;
    }
    m_level = level;
    sLevelRow row;
    if (!ReadLevelRow(m_charaId, level, &row)) {
        // With a null row the rate getters fall back: GetDefenceRate and GetSpecialSpeedRate give
        // 1.0 and GetAttackRate gives its style base.
        m_pLevelParam = nullptr;
        return;
    }
    m_levelRow = row;
    m_pLevelParam = &m_levelRow;
    // Ids from 70 up start with an empty score; lower ids keep their score and take the experience
    // word of the row instead.
    if (m_charaId >= 70) {
        m_score = 0;
    } else {
        m_levelExp = static_cast<std::int32_t>(row.playerWord);
    }
    const float head = CActionCtrl::GetParamHead(m_charaId);
    if (head > 0.0f) {
        SetHeightValue(head);
    }
    const float vitalityFactor = m_pCharaParam != nullptr ? m_pCharaParam->Float(10) : 1.0f;
    // Word 0 of the row times the character's own factor: 200 with a factor of 1.5 gives 300.
    // Without a character block the factor is 1.0.
    const float vitality = static_cast<float>(row.word[0]) * vitalityFactor;
    SetMaxVitality(vitality);
    SetVitality(vitality);
    m_lifeRegenMax = 0.0f;
    m_heatGauge = 0.0f;
    m_heatStockMax = row.word[4];
    m_guardGauge = m_guardGaugeMax = static_cast<float>(row.word[3]);
    m_stunGauge = m_pCharaParam != nullptr ? static_cast<float>(m_pCharaParam->word[2]) : 0.0f;
    // The full start sets the gauge just below 1.0 beside a filled stock. Without it m_heatStock
    // is not touched here and carries over from before.
    if (full) {
        m_heatGauge = 0.999f;
        m_heatStock = row.word[4];
    }
    // The brain picks its data by level, so it has to be told after the level is settled.
    if (m_pBrain != nullptr && m_pAIData != nullptr) {
        m_pBrain->SetAIData(m_pAIData, level, m_pActData);
    }
}

// Reduced form of SetLevelParam: the level is clamped without a log line, the score is cleared for
// any id, and of the gauges only vitality is set. Heat, guard, stun and height stay as they are,
// and the brain is not told of the new level.
void CActCharacter::SetLevelParamNoBrain(std::int32_t level) {
    if (level < 0) {
        level = m_iObjType == OBJ_TYPE_PLAYER ? 25 : 0;
    }
    level = std::min(level, kLevelLast);
    sCharaParamSub sub;
    if (m_pCharaParam == nullptr && ReadCharaParamSub(m_charaId, IsTransform(), &sub)) {
        m_charaParam = sub;
        m_pCharaParam = &m_charaParam;
    }
    m_level = level;
    m_score = 0;
    sLevelRow row;
    // Always the enemies' rows, whatever the id.
    if (!ReadLevelRow(std::max(m_charaId, 70), level, &row)) {
        m_pLevelParam = nullptr;
        return;
    }
    m_levelRow = row;
    m_pLevelParam = &m_levelRow;
    const float vitalityFactor = m_pCharaParam != nullptr ? m_pCharaParam->Float(10) : 1.0f;
    const float vitality = static_cast<float>(row.word[0]) * vitalityFactor;
    SetMaxVitality(vitality);
    SetVitality(vitality);
    m_lifeRegenMax = 0.0f;
}

// The table holds a percentage: 120 becomes 1.2.
float CActCharacter::GetSpecialSpeedRate() const {
    return m_pLevelParam != nullptr ? static_cast<float>(m_pLevelParam->word[7]) * 0.01f : 1.0f;
}

float CActCharacter::GetAttackRate() const {
    float base = 1.0f;
    // Styles 3 and 4 take precedence, so the kachidoki rate does not stack with the special rate.
    if (m_battleStyle == 3 || m_battleStyle == 4) {
        base = GetSpecialSpeedRate();
    } else if (IsKachidokiMode()) {
        base = GetKachidokiRate();
    }
    if (m_pLevelParam == nullptr || m_pCharaParam == nullptr) {
        return base;
    }
    // The level word is a percentage and the character value a factor: 150 with 1.2 and a base of
    // 1.0 gives 1.8.
    float rate = base * static_cast<float>(m_pLevelParam->word[1]) * m_pCharaParam->Float(6) / 100.0f;
    if (IsPadBrain() && CGameCom::IsSkillUnlocked(4)) {
        rate *= ComboBonus(m_comboCount);
    }
    return rate;
}

float CActCharacter::GetDefenceRate() const {
    if (m_pLevelParam == nullptr || m_pCharaParam == nullptr) {
        return 1.0f;
    }
    float rate = static_cast<float>(m_pLevelParam->word[2]) * m_pCharaParam->Float(7) / 100.0f;
    if (m_battleStyle == 3 || m_battleStyle == 4) {
        rate *= GetGuardRecover();
    }
    return rate;
}

float CActCharacter::GetDefence() {
    const float rate = GetDefenceRate();
    // The negated comparison also catches NaN, which fails every ordered comparison; infinity
    // would pass it and needs the second test.
    if (!(rate > 0.0f) || !std::isfinite(rate)) {
        // A zero (or broken) defence from the data would divide the damage by it.
        if (!g_defenceZeroLogged.exchange(true)) {
            DebugPrint("CActCharacter: character %d has defence rate %g, 1.0 taken\n", m_charaId,
                       static_cast<double>(rate));
        }
        return 1.0f;
    }
    return rate;
}

// The gauge runs from 0 to 1 and a full one turns into one stock. The surplus is dropped, not
// carried over: 0.8 plus 0.5 gives one more stock and a gauge of 0, not 0.3.
void CActCharacter::AddHeatGauge(float amount, bool voice) {
    if (!IsHeatMission()) {
        return;
    }
    m_heatGauge += amount;
    if (m_heatGauge < 0.0f) {
        m_heatGauge = 0.0f;
        return;
    }
    if (m_heatGauge < 1.0f) {
        return;
    }
    // With the stock at its limit the gauge rests at 1.0, and no cue or voice is played.
    if (m_heatStock >= m_heatStockMax) {
        m_heatStock = m_heatStockMax;
        m_heatGauge = 1.0f;
        return;
    }
    ++m_heatStock;
    if (IsPadBrain()) {
        PlayCueAtPos("act_heat_gauge_max");
        if (voice) {
            PlayVoice(30);
        }
    }
    m_heatGauge = 0.0f;
}

void CActCharacter::AddHeatStock(std::int32_t count, bool voice) {
    if (!IsHeatMission()) {
        return;
    }
    m_heatStock += count;
    // The cue needs a positive count, so spending stock with a negative one is silent. Going past
    // the limit is silent too and pins the gauge at 1.0, as AddHeatGauge does.
    if (m_heatStock <= m_heatStockMax) {
        if (count > 0 && IsPadBrain()) {
            PlayCueAtPos("act_heat_gauge_max");
            if (voice) {
                PlayVoice(30);
            }
        }
        return;
    }
    m_heatStock = m_heatStockMax;
    m_heatGauge = 1.0f;
}

void CActCharacter::AddGuardGauge(float amount) {
    // The guard-keep time blocks losses; the refill delay is the timer step's.
    if (amount < 0.0f && m_guardKeepTime > 0.0f) {
        return;
    }
    // The inner max keeps the upper bound from dropping below zero, since std::clamp is undefined
    // when its bounds are crossed.
    m_guardGauge = std::clamp(m_guardGauge + amount, 0.0f, std::max(m_guardGaugeMax, 0.0f));
}

void CActCharacter::AddComboCount() {
    ++m_comboCount;
    if (m_comboCount > m_comboBest) {
        // The record is capped at 9999, which also keeps it inside its 16 bits.
        m_comboBest = static_cast<std::uint16_t>(std::min<std::int32_t>(m_comboCount, 9999));
        if (IsPadBrain()) {
            CGameCom::SetBestValueA(m_comboBest);
        }
    }
    m_comboTime = GetComboTimeRate() * static_cast<float>(kComboTimeFull);
    // The first hit scores nothing, so a chain of five hits passes 10 four times to each score.
    if (m_comboCount >= 2) {
        AddScore(10);
        AddScore2(10);
    }
    // Falls back to 9999 and not to 0, so a very long combo stays above the top step of
    // ComboBonus.
    if (m_comboCount > 32768) {
        m_comboCount = 9999;
    }
}

void CActCharacter::UpdateCombo() {
    // A negative time means that no combo is running. The timeout below leaves the time negative,
    // so the count is cleared once and later calls stop here.
    if (m_comboTime < 0.0f) {
        return;
    }
    // This action holds the timer at full, so the combo can't run out during it.
    if (IsAction(kActStand, 3)) {
        m_comboTime = GetComboTimeRate() * static_cast<float>(kComboTimeFull);
        return;
    }
    m_comboTime -= m_fFrameTime;
    if (m_comboTime < 0.0f) {
        m_comboCount = 0;
    }
}

// The trailing value follows the real vitality late. It waits out m_trailHold after a loss, then
// falls by a share of the maximum per unit of frame time until it meets the real value. More
// damage during the fall does not restart the wait; healing up to the trail does.
void CActCharacter::UpdateTrailVitality() {
    const float vitality = GetVitality();
    if (vitality >= m_trailVitality) {
        m_trailVitality = vitality;
        m_trailHold = kTrailHold;
        return;
    }
    if (m_trailHold > 0.0f) {
        m_trailHold -= m_fFrameTime;
        return;
    }
    m_trailVitality = std::max(vitality, m_trailVitality - GetMaxVitality() * kTrailRate * m_fFrameTime);
}

void CActCharacter::AddScore(std::int32_t v) {
    if (v < 0 || GetPlayWork().gameMode == 1) {
        return;
    }
    // The sum is made in 64 bits so that it can't overflow before the limit is applied.
    m_score = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{m_score} + v, kScoreLimit));
}

void CActCharacter::AddScore2(std::int32_t v) {
    if (v < 0 || GetPlayWork().gameMode == 1) {
        return;
    }
    m_score2 += v;
}
