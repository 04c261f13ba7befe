// The rule engine: which rule the brain follows next, and what starting it does.

#include "Game/Obj/Brain/BrainAI.h"

#include "Game/Obj/Boss/ActBossBase.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Event/EventCtrl.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Zako/ActZako.h"

#include <algorithm>
#include <cmath>
#include <array>

namespace {

// Condition codes come in families; a row names the family and its argument.
enum class Cond : std::uint8_t {
    kNever,
    kAlways,
    kSameHeight,
    kOtherHeight,
    kLifeAtLeast,
    kLifeBelow,
    kDamageCountAtLeast,
    kCarried,
    kNotCarried,
    kTargetCategory,         // argument: category
    kTargetHoldAttack,       // the target charges an attack
    kTargetAttackEarly,      // the target's attack has just started
    kTargetHoldEarly,        // the target's charge has just started
    kTargetReactRange,       // category 13, numbers (argument & 0xFF) .. (argument >> 8)
    kCanCounter,             // situation bit 18
    kSelfGuardOrCatch,
    kHeatStockIs0,
    kHeatStockAtLeast,
    kStyleAHeat5,
    kStyleA,                 // argument 1: holds, 0: fails
    kStyleB,
    kSelfCategory,
    kInCameraView,           // argument 1: holds, 0: fails
    kTransformed,            // argument 1: holds, 0: fails
    kTeamCountIs,
    kTeamCountAtLeast,
    kTeamCountBelow,
    kTeamHasChara,
    kTargetAction,           // category (argument >> 8), number (argument & 0xFF)
    kKachidoki,              // argument 1: holds, 0: fails
    kTargetKachidoki,
    kTargetStyle,            // argument: bit mask of styles
    kGuardCountIs,
    kGuardCountAtLeast,
    kLostSightAtLeast,
    kNearHome,               // argument: tenths of a metre
    kFarFromHome,
    kBossMode,
    kSequence,               // argument 1: holds, 0: fails
    kAreaSet,                // argument 1: set, 0: not set
    kTargetInArea,           // argument 1: inside, 0: outside
    kTargetableWord,         // argument 1: non-zero, 0: zero
};

// The defaults make a code without a row fail, because kNever holds for nobody.
struct CondRow {
    Cond family = Cond::kNever;
    std::int32_t arg = 0;
};

constexpr std::int32_t kLifeAtLeastSteps[12] = {10, 20, 25, 30, 40, 50, 60, 70, 75, 80, 90, 100};
constexpr std::int32_t kLifeBelowSteps[11] = {90, 80, 75, 70, 60, 50, 40, 30, 25, 20, 10};

// Maps a condition code from the rule data to its family and argument, so the codes are data and
// must keep their numbers. It is evaluated at compile time, where an index beyond
// kBrainConditionCount stops the build.
constexpr std::array<CondRow, kBrainConditionCount> MakeConditionTable() {
    std::array<CondRow, kBrainConditionCount> t{};
    t[0] = {Cond::kAlways, 0};
    t[1] = {Cond::kSameHeight, 0};
    t[2] = {Cond::kOtherHeight, 0};
    for (int i = 0; i < 12; ++i) {
        t[3 + i] = {Cond::kLifeAtLeast, kLifeAtLeastSteps[i]};
        // Codes 101 to 112 repeat 3 to 14, and 113 to 123 below repeat 15 to 25. Code 5 and code
        // 103 both mean at least 25 percent life.
        t[101 + i] = t[3 + i];
    }
    for (int i = 0; i < 11; ++i) {
        t[15 + i] = {Cond::kLifeBelow, kLifeBelowSteps[i]};
        t[113 + i] = t[15 + i];
    }
    t[26] = {Cond::kDamageCountAtLeast, 3};
    t[27] = {Cond::kDamageCountAtLeast, 5};
    t[28] = {Cond::kDamageCountAtLeast, 10};
    t[29] = {Cond::kCarried, 0};
    t[30] = {Cond::kTargetCategory, 4};
    t[31] = {Cond::kTargetAttackEarly, 0};
    // Packed as low number in the low byte and high number above it: this row accepts action
    // numbers 12 to 37, the next 54 to 59. The kTargetAction rows pack the other way, with the
    // category above the number.
    t[32] = {Cond::kTargetReactRange, 12 | 37 << 8};
    t[33] = {Cond::kTargetReactRange, 54 | 59 << 8};
    t[34] = {Cond::kTargetCategory, 16};
    t[35] = {Cond::kTargetCategory, 6};
    t[36] = {Cond::kTargetHoldAttack, 0};
    t[37] = {Cond::kTargetHoldEarly, 0};
    t[38] = {Cond::kCanCounter, 0};
    t[39] = {Cond::kSelfGuardOrCatch, 0};
    t[40] = {Cond::kCanCounter, 0};
    t[41] = {Cond::kHeatStockIs0, 0};
    t[42] = {Cond::kHeatStockAtLeast, 1};
    t[43] = {Cond::kHeatStockAtLeast, 2};
    t[44] = {Cond::kHeatStockAtLeast, 3};
    t[45] = {Cond::kStyleAHeat5, 0};
    t[46] = {Cond::kStyleA, 0};
    t[47] = {Cond::kStyleA, 1};
    t[48] = {Cond::kStyleB, 0};
    t[49] = {Cond::kStyleB, 1};
    t[50] = {Cond::kSelfCategory, 12};
    t[51] = {Cond::kInCameraView, 1};
    t[52] = {Cond::kInCameraView, 0};
    t[53] = {Cond::kNotCarried, 0};
    t[54] = {Cond::kTransformed, 1};
    t[55] = {Cond::kTransformed, 0};
    t[56] = {Cond::kTransformed, 0};
    t[57] = {Cond::kTransformed, 1};
    t[58] = {Cond::kTeamCountIs, 0};
    for (int i = 1; i <= 5; ++i) {
        t[58 + i] = {Cond::kTeamCountAtLeast, i};
    }
    for (int i = 0; i < 4; ++i) {
        // Counts down as the code goes up: 64 means fewer than 4 team mates, 67 fewer than 1.
        t[64 + i] = {Cond::kTeamCountBelow, 4 - i};
    }
    for (int i = 68; i <= 100; ++i) {
        // The character id is the code minus 68, so codes 68 to 100 ask for ids 0 to 32.
        t[i] = {Cond::kTeamHasChara, i - 68};
    }
    t[124] = {Cond::kTargetAction, 4 << 8 | 6};
    t[125] = {Cond::kTargetAction, 4 << 8 | 7};
    t[126] = {Cond::kTargetAction, 4 << 8 | 8};
    t[127] = {Cond::kTargetAction, 4 << 8 | 12};
    t[128] = {Cond::kTargetAction, 0 << 8 | 3};
    t[129] = {Cond::kKachidoki, 0};
    t[130] = {Cond::kKachidoki, 1};
    t[131] = {Cond::kTargetKachidoki, 0};
    t[132] = {Cond::kTargetKachidoki, 1};
    t[133] = {Cond::kTargetStyle, 1 << 0};
    t[134] = {Cond::kTargetStyle, 1 << 1 | 1 << 2};
    t[135] = {Cond::kTargetStyle, 1 << 3 | 1 << 4};
    for (int i = 1; i <= 9; ++i) {
        t[135 + i] = {Cond::kGuardCountIs, i};
    }
    t[145] = {Cond::kGuardCountAtLeast, 10};
    for (int i = 0; i < 4; ++i) {
        t[146 + i] = {Cond::kLostSightAtLeast, 300 * (i + 1)};
    }
    for (int i = 0; i < 6; ++i) {
        // Codes 150 to 155 stand for 0.5 to 3.0 metres in half-metre steps, and 156 to 161 use the
        // same distances for the far test.
        t[150 + i] = {Cond::kNearHome, 5 * (i + 1)};
        t[156 + i] = {Cond::kFarFromHome, 5 * (i + 1)};
    }
    for (int i = 0; i < 20; ++i) {
        t[162 + i] = {Cond::kBossMode, i};
    }
    t[182] = {Cond::kSequence, 0};
    t[183] = {Cond::kSequence, 1};
    t[184] = {Cond::kAreaSet, 1};
    t[185] = {Cond::kAreaSet, 0};
    t[186] = {Cond::kTargetInArea, 1};
    t[187] = {Cond::kTargetInArea, 0};
    t[188] = {Cond::kTargetableWord, 0};
    t[189] = {Cond::kTargetableWord, 1};
    return t;
}

constexpr std::array<CondRow, kBrainConditionCount> kConditions = MakeConditionTable();

// The 18 sequence numbers whose actions the category-18 test counts.
bool IsSequenceStep(std::int32_t number) {
    // Accepts 0 to 13 except each third number, 2, 5, 8 and 11; anything higher fails.
    switch (number) {
    case 0: case 1: case 3: case 4: case 6: case 7: case 9: case 10: case 12: case 13: return true;
    default: return false;
    }
}

} // namespace

// Besides pacing decisions, the result scales the early-attack and early-charge tests in
// CheckCondition. Bit 10 of the situation picks the down pair ahead of the distance class, and bit
// 9 picks the Alt column in both cases. Without a level record it is 0.
float CBrainAI::GetDecideInterval() const {
    const sAILevel* level = LevelRecord();
    if (level == nullptr) {
        return 0.0f;
    }
    const bool air = (m_Situation >> 9 & 1u) != 0;
    if ((m_Situation >> 10 & 1u) != 0) {
        return static_cast<float>(air ? level->m_IntervalDownAlt : level->m_IntervalDown);
    }
    const std::int32_t c = SituationClass();
    return static_cast<float>(air ? level->m_IntervalAlt[c] : level->m_Interval[c]);
}

// Finds the lowest set bit among 2 to 5 and returns its distance from bit 2, or 4 when none is
// set. The tables indexed with it therefore need five entries.
std::int32_t CBrainAI::SituationClass() const {
    for (std::int32_t c = 0; c < 4; ++c) {
        if ((m_Situation >> (2 + c) & 1u) != 0) {
            return c;
        }
    }
    return 4;
}

// Starts one bit higher than SituationClass, so its numbers are shifted: with bit 3 set this
// returns 0 where SituationClass returns 1. Bit 2 is ignored, and 3 means none of bits 3 to 5. Do
// not mix the two when reading m_DistEnable.
std::int32_t CBrainAI::AppearClass() const {
    for (std::int32_t c = 0; c < 3; ++c) {
        if ((m_Situation >> (3 + c) & 1u) != 0) {
            return c;
        }
    }
    return 3;
}

bool CBrainAI::RuleInLevel(const sAIRule& rule) const {
    // m_Level counts from 0 while the rule's limits count from 1 and include both ends: m_Level 2
    // matches a rule for levels 3 to 5.
    const std::int32_t level = m_Level + 1;
    return rule.m_LevelMin <= level && level <= rule.m_LevelMax;
}

bool CBrainAI::RuleForSide(const sAIRule& rule) const {
    if (rule.m_Side == 0) {
        return true;
    }
    return rule.m_Side == 1 ? m_CtrlKind == kBrainCtrlPlayer : m_CtrlKind == kBrainCtrlEnemy;
}

// Looks at the data alone, through level and side, and not at whether the condition holds now.
// Code 0 would also match unused slots.
bool CBrainAI::HasRuleUsingCondition(std::int32_t code) const {
    const std::int32_t count = RuleCount();
    for (std::int32_t i = 0; i < count; ++i) {
        const sAIRule& rule = m_pAIData->m_pRule[i];
        if (!RuleInLevel(rule) || !RuleForSide(rule)) {
            continue;
        }
        for (std::int32_t c : rule.m_Cond) {
            if (c == code) {
                return true;
            }
        }
    }
    return false;
}

bool CBrainAI::HasStock(std::int32_t index) const {
    const sAIRule* rule = Rule(index);
    if (rule == nullptr) {
        return false;
    }
    // Both fields have to be -1 for an unlimited rule; one alone still leaves the counter in
    // charge.
    if (rule->m_Stock == -1 && rule->m_StockKey == -1) {
        return true;
    }
    // StartRule subtracts 1 without testing for zero, so the unsigned counter can wrap from 0 to
    // 65535. Read as signed that is -1, which still counts as empty.
    return static_cast<std::int16_t>(m_RuleStock[index]) > 0;
}

// Decides whether a rule's situation code fits the body right now. While the character is in state
// 3 code 9 is the sole match, and outside state 3 code 9 fails. Code 8 fails here too, which keeps
// those rules out of SelectRule; StartAppearAttack looks for them itself.
bool CBrainAI::CheckSituation(std::int32_t code) const {
    if (m_pSelf != nullptr && m_pSelf->IsState(3)) {
        return code == 9;
    }
    const bool air = (m_Situation >> 9 & 1u) != 0;
    const bool react = (m_Situation >> 10 & 1u) != 0;
    switch (code) {
    case 0: return !air;
    case 1: return air;
    case 2: return !air && react;
    case 3: return air && react;
    case 4: return m_State == AI_STATE_GUARD;
    case 5: return !react && m_State != AI_STATE_GUARD;
    case 6: return react;
    case 10: return m_pSelf != nullptr && m_pSelf->IsDamageStagger();
    case 11: return m_pSelf != nullptr && m_pSelf->IsDamageDown();
    default: return false;
    }
}

namespace {

// The AI's areas are the stage's areas of type 45; the first whose group id is `id`. They are laid out
// as the stage loads, so the brains' jobs read them unlocked.
const CEventArea* FindBrainArea(std::int32_t id) {
    const CEventCtrl* events = CEventCtrl::GetInstance();
    const std::int32_t count = events != nullptr ? events->GetStageAreaCount() : 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const CEventArea* area = events->GetStageAreaAt(i);
        if (area != nullptr && area->GetType() == kBrainAreaType && area->GetGroupID() == id) {
            return area;
        }
    }
    return nullptr;
}

} // namespace

// Tests one condition code against the character, the target's view and the brain's own state.
// Code 0 marks an empty slot and passes even without a character; codes outside the table fail.
// Most target families fail without a target, so the opposite code is not automatically true.
bool CBrainAI::CheckCondition(std::int32_t code) const {
    if (code == 0) {
        return true;
    }
    if (code < 0 || code >= kBrainConditionCount || m_pSelf == nullptr) {
        return false;
    }
    const CActCharacter& self = *m_pSelf;
    const CondRow row = kConditions[static_cast<std::size_t>(code)];
    const BrainCastView* target = TargetCharaView();
    // Percent of the maximum. A maximum of 0 gives 0 percent, so the life-below codes hold and the
    // life-at-least codes fail.
    const float life = self.GetMaxVitality() > 0.0f ? self.GetVitality() * 100.0f / self.GetMaxVitality() : 0.0f;
    const std::int32_t a = row.arg;
    switch (row.family) {
    case Cond::kNever: return false;
    case Cond::kAlways: return true;
    case Cond::kSameHeight: return (m_Situation & (3u << 7)) == 0;
    case Cond::kOtherHeight: return (m_Situation & (3u << 7)) != 0;
    case Cond::kLifeAtLeast: return life >= static_cast<float>(a);
    case Cond::kLifeBelow: return life < static_cast<float>(a);
    case Cond::kDamageCountAtLeast: return static_cast<std::uint16_t>(self.m_damageCount) >= a;
    case Cond::kCarried: return false;
    case Cond::kNotCarried: return true;
    case Cond::kTargetCategory: return target != nullptr && target->actKind == a;
    case Cond::kTargetAttackEarly:
        // The allowed age of the attack shrinks as the decide interval grows: with an interval of
        // 20 the attack may be at most 60 - 33 = 27 old.
        return target != nullptr && target->actKind == 4 && target->actTime <= 60.0f - 1.65f * GetDecideInterval();
    case Cond::kTargetHoldAttack:
        return target != nullptr && target->actKind == 4 &&
               (target->holdTime[0] > 0.000001f || target->holdTime[1] > 0.000001f);
    case Cond::kTargetHoldEarly: {
        if (target == nullptr || target->actKind != 4) {
            return false;
        }
        const float limit = 1.65f * GetDecideInterval();
        for (float h : target->holdTime) {
            // The lower bound leaves out a button that is not being charged, since its time of
            // zero would otherwise pass as early. With an interval of 20 the charge may be up to
            // 33 old.
            if (h > 0.000001f && h <= limit) {
                return true;
            }
        }
        return false;
    }
    case Cond::kTargetReactRange:
        return target != nullptr && target->actKind == 13 && target->actNo >= (a & 0xFF) && target->actNo <= (a >> 8);
    case Cond::kCanCounter: return (m_Situation >> 18 & 1u) != 0;
    case Cond::kSelfGuardOrCatch: return self.IsAction(10, -1) || self.IsAction(4, 4) || self.IsAction(4, 5);
    case Cond::kHeatStockIs0: return self.m_heatStock == 0;
    case Cond::kHeatStockAtLeast: return self.m_heatStock >= a;
    case Cond::kStyleAHeat5: return IsStyleA() && self.m_heatStock >= 5;
    case Cond::kStyleA: return IsStyleA() == (a != 0);
    case Cond::kStyleB: return IsStyleB() == (a != 0);
    case Cond::kSelfCategory: return self.IsAction(a, -1);
    case Cond::kInCameraView: return IsInCameraView() == (a != 0);
    case Cond::kTransformed: return self.IsTransform() == (a != 0);
    case Cond::kTeamCountIs:
    case Cond::kTeamCountAtLeast:
    case Cond::kTeamCountBelow:
    case Cond::kTeamHasChara: {
        // Counts the active characters of the same team without the character itself, so a lone
        // fighter has 0 mates. One pass serves the four team families: has is meaningful for
        // kTeamHasChara, count for the rest.
        std::int32_t count = 0;
        bool has = false;
        if (m_pScene != nullptr) {
            for (std::int32_t i = 0; i < m_pScene->GetCount(); ++i) {
                const BrainCastView& v = m_pScene->Get(i);
                if (v.cast == m_pSelf || v.chara == nullptr || v.active == 0 || v.team != self.GetTeam()) {
                    continue;
                }
                ++count;
                has = has || v.charaId == a;
            }
        }
        if (row.family == Cond::kTeamCountIs) {
            return count == a;
        }
        if (row.family == Cond::kTeamCountAtLeast) {
            return count >= a;
        }
        return row.family == Cond::kTeamCountBelow ? count < a : has;
    }
    case Cond::kTargetAction: return target != nullptr && target->actKind == (a >> 8) && target->actNo == (a & 0xFF);
    case Cond::kKachidoki: return self.IsKachidokiMode() == (a != 0);
    case Cond::kTargetKachidoki: return target != nullptr && (target->kachidoki != 0) == (a != 0);
    case Cond::kTargetStyle:
        // The range test comes before the shift, so an unset or unknown style matches no mask. For
        // mask 6, styles 1 and 2 pass.
        return target != nullptr && target->style >= 0 && target->style < 5 && (a >> target->style & 1) != 0;
    case Cond::kGuardCountIs: return self.GetGuardCount() == a;
    case Cond::kGuardCountAtLeast: return self.GetGuardCount() >= a;
    case Cond::kLostSightAtLeast: return m_LostSightTime >= static_cast<float>(a);
    case Cond::kNearHome: return IsNearHome(static_cast<float>(a) * 0.1f);
    case Cond::kFarFromHome: return IsFarFromHome(static_cast<float>(a) * 0.1f);
    case Cond::kBossMode: {
        const auto* boss = self.GetObjType() == 4 ? dynamic_cast<const CActBossBase*>(&self) : nullptr;
        return boss != nullptr && boss->GetBossMode() == a;
    }
    case Cond::kSequence: return (self.IsAction(18, -1) && IsSequenceStep(self.GetActNo())) == (a != 0);
    case Cond::kAreaSet: return (m_AreaId != -1) == (a != 0);
    case Cond::kTargetInArea: {
        const BrainCastView* aimed = TargetView();
        const CEventArea* area = m_AreaId != -1 && aimed != nullptr ? FindBrainArea(m_AreaId) : nullptr;
        // With no area set, no target or no matching stage area, both the inside and the outside
        // code fail.
        return area != nullptr && area->IsInside(aimed->pos) == (a != 0);
    }
    case Cond::kTargetableWord: return (self.GetVitality() > 0.0f) == (a != 0);
    }
    return false;
}

// Answers whether a rule of this kind could begin at this moment: first the states that lock the
// brain to one kind, then the target and crowd limits, then the test of the kind itself.
// SelectRule asks it for the candidates and CheckChain for the last rule of a chain. The rule
// index matters just for kind 21, which looks at the rule behind it.
bool CBrainAI::CanStartKind(std::int32_t kind, std::int32_t rule) const {
    if (m_pSelf == nullptr) {
        return false;
    }
    const CActCharacter& self = *m_pSelf;
    if (m_State == AI_STATE_CHARGE_SEQUENCE && kind != 9) {
        return false;
    }
    if (m_State == AI_STATE_SEQUENCE) {
        if (kind != 44) {
            return false;
        }
        const std::int32_t n = self.GetActNo();
        // Inside action 18 the next sequence rule has to wait for one of these numbers; before
        // that action has begun it may start at once.
        if (self.IsAction(18, -1) && !(n == 1 || n == 4 || n == 7 || n == 10 || n == 13)) {
            return false;
        }
    }
    if (m_State == AI_STATE_MARKER && kind != 49) {
        return false;
    }
    const BrainCastView* target = TargetCharaView();
    if (kind >= 28 && kind <= 30 && target != nullptr &&
        (target->actKind == 5 || (target->actKind == 4 && target->actNo >= 6 && target->actNo <= 8))) {
        return false;
    }
    if (m_CtrlKind == kBrainCtrlEnemy && kind >= 9 && kind <= 12) {
        const sAILevel* level = LevelRecord();
        // Without a level record the limit is 0 and the test below refuses enemy kinds 9 to 12,
        // because zero attackers already reach it.
        const std::int32_t limit = level != nullptr ? level->m_GroupLimit : 0;
        const std::int32_t engaged = m_pCtrl != nullptr ? m_pCtrl->CountAttackers(m_CharaId, m_pTarget) : 0;
        if (engaged >= limit || (m_CharaId == 81 && (self.GetAttrFlags() >> 11 & 1u) != 0)) {
            return false;
        }
    }
    switch (kind) {
    case 9: return (m_Situation & ((1u << 22) | (1u << 23))) == 0;
    case 12: return self.IsEnableAction(9, 0);
    case 13: return !self.IsAction(13, -1) && self.IsEnableAction(6, 0);
    case 14: return self.IsAction(16, -1) || self.IsEnableAction(16, 0);
    case 15: return self.IsEnableAction(12, 0);
    case 16:
    case 17: return !self.IsAction(15, -1) && !(m_CtrlKind == kBrainCtrlPlayer && (IsStyleA() || IsStyleB()));
    case 20:
        return m_pCtrl == nullptr || m_pCtrl->CountKindInAction(m_CharaId, 2, 4) < 70;
    // The cheap form of the formation test, since this runs for each candidate rule. SelectRule
    // repeats it in full once such a rule is drawn.
    case 21: return self.GetAttack() == nullptr && CheckFormation(rule, false);
    case 26: return self.IsEnableAction(4, 0);
    case 28: return self.IsEnableAction(5, 0);
    case 29: return self.IsEnableAction(5, 1);
    case 30: return self.IsEnableAction(5, 2);
    case 34:
    // Kept out of the normal choice: kind 34 is picked by FindWakeUpRule and kind 38 by
    // StartFestivalAttack, and neither asks this method.
    case 38: return false;
    case 35:
        return (self.GetObjType() == 1 && self.IsEnableAction(0, 3)) || (self.IsAction(0, -1) && !self.IsAction(0, 3));
    case 36: return self.IsDamageDown();
    case 37: return self.IsDamageDown() && self.IsEnableAction(12, 0);
    case 39: return BoundPlayer() != nullptr && BoundPlayer()->IsHishouJoinable();
    default: return true;
    }
}

// Looks ahead so that a chain is not begun when the transformation or attack in it could not
// follow. A chain is a run of neighbouring rules: if rules 5 and 6 have m_bChain set and 7 has
// not, the chain from 5 is 5, 6, 7. A rule without the flag passes at once.
bool CBrainAI::CheckChain(const sAIRule& rule, std::int32_t index) const {
    if (rule.m_bChain == 0) {
        return true;
    }
    const std::int32_t count = RuleCount();
    bool transform = false;
    bool attack = false;
    std::int32_t last = index;
    for (std::int32_t i = index; i < count; ++i) {
        const std::int32_t kind = m_pAIData->m_pRule[i].m_Kind;
        transform = transform || kind == 16 || kind == 17;
        attack = attack || (kind >= 9 && kind <= 11);
        // Set before the break, so the first rule without the flag still belongs to the chain. If
        // the flags run to the end of the table, the last record closes it.
        last = i;
        if (m_pAIData->m_pRule[i].m_bChain == 0) {
            break;
        }
    }
    // When the last rule is itself a transformation or attack, its own start test decides and the
    // checks below are skipped. Those are for such a kind in the middle of the chain, with the
    // transformation tested ahead of the attack.
    const std::int32_t lastKind = m_pAIData->m_pRule[last].m_Kind;
    if (lastKind == 16 || lastKind == 17 || (lastKind >= 9 && lastKind <= 11)) {
        return CanStartKind(lastKind, last);
    }
    if (transform) {
        return !(m_State == 32 || m_State == 43 || m_State == 45) && !m_pSelf->IsAction(15, -1) &&
               !(m_CtrlKind == kBrainCtrlPlayer && (IsStyleA() || IsStyleB()));
    }
    if (attack) {
        if (m_State == 43 || m_State == 45) {
            return false;
        }
        if (m_CtrlKind == kBrainCtrlEnemy) {
            const sAILevel* level = LevelRecord();
            const std::int32_t limit = level != nullptr ? level->m_GroupLimit : 0;
            const std::int32_t engaged = m_pCtrl != nullptr ? m_pCtrl->CountAttackers(m_CharaId, m_pTarget) : 0;
            if (engaged >= limit || (m_CharaId == 81 && (m_pSelf->GetAttrFlags() >> 11 & 1u) != 0)) {
                return false;
            }
        }
        return (m_Situation & ((1u << 22) | (1u << 23))) == 0;
    }
    return true;
}

// Tests whether the formation in the rule after this one can be formed from here. The short form
// stops at member count, state and running formation acts. The full form also traces a place for
// the members and reports the usable ones as bits in mask, which is zeroed first and so stays 0 on
// an early exit.
bool CBrainAI::CheckFormation(std::int32_t index, bool full, std::uint32_t* mask) const {
    if (mask != nullptr) {
        *mask = 0;
    }
    const sAIRule* next = Rule(index + 1);
    if (next == nullptr || m_pSelf == nullptr) {
        return false;
    }
    std::int32_t minimum = 0;
    std::int32_t places = 0;
    switch (next->m_Kind) {
    case 22: minimum = 8; places = 25; break;
    case 23: minimum = 8; places = 24; break;
    case 24: minimum = 6; places = 12; break;
    case 25: minimum = 14; places = 22; break;
    default: return false;
    }
    const CActCharacter& self = *m_pSelf;
    const Vector4 pos = SelfPos();
    const std::int32_t members = m_pCtrl != nullptr ? m_pCtrl->CountFormationMembers(m_CharaId, pos, 32.0f) : 0;
    // More than the minimum is needed, not just the minimum: kind 22 with minimum 8 asks for at
    // least 9 members.
    if (members <= minimum || (m_State >= 11 && m_State <= 19)) {
        return false;
    }
    for (std::int32_t act = 0; m_pCtrl != nullptr && act < 4; ++act) {
        BrainGroupRequest request;
        // One formation act already requested with members in it blocks a new formation for this
        // character id.
        if (m_pCtrl->GetGroupRequest(m_CharaId, kBrainFormationActFirst + act, nullptr, &request) &&
            request.members > 0) {
            return false;
        }
    }
    if (!full) {
        return true;
    }
    if (!self.IsTransform() || m_pScene == nullptr) {
        return false;
    }
    // Each member's place must be clear of the field from here and stand on ground near its height.
    Vector4 rot;
    self.GetRot(&rot);
    // The smallest of the three bounds the traces. With 25 places, 12 members and 30 live enemies
    // 12 are walked. Since places is at most 25, the bit shift below stays inside the 32-bit mask.
    const std::int32_t walk = std::min({places, members, m_pScene->GetLiveEnemyCount()});
    std::int32_t usable = 0;
    std::uint32_t found = 0;
    for (std::int32_t i = 0; i < walk && usable < 32; ++i) {
        const CActCast* member = m_pScene->GetLiveEnemy(i);
        // The character itself is passed over through a null view, and its place bit stays clear.
        const BrainCastView* view = member != m_pSelf ? m_pScene->Find(member) : nullptr;
        if (view == nullptr) {
            continue;
        }
        Vector4 place = GetFormationPos(next->m_Kind - 22, i, pos, rot.y);
        // Lifts the place by half the body size, so the lines are traced at body height and not
        // along the floor.
        place.y += 0.5f * view->bodySize;
        Vector4 ground;
        if (self.CheckLineToPoint(place) || self.CheckLineHit(place, nullptr) ||
            !self.CheckLineDown(place, view->bodySize, &ground) ||
            std::fabs(ground.y - place.y) > self.GetHeightValue()) {
            continue;
        }
        found |= 1u << i;
        ++usable;
    }
    if (mask != nullptr) {
        *mask = found;
    }
    return usable >= minimum;
}

// Says whether the brain may leave its current rule now. The order of the tests is the priority:
// timed reactions first, then states that may not be broken, then a forced decision, then idle or
// hit bodies, and at the end the finish test of the running kind. Moving a test changes which one
// wins.
bool CBrainAI::CanDecide() const {
    if (m_pSelf == nullptr) {
        return false;
    }
    const CActCharacter& self = *m_pSelf;
    // Lets a waiting or strolling brain answer an attack before its time is up: codes 30 and 31
    // look for a target in action category 4.
    const bool timed = m_bHasTimedRules != 0 && (CheckCondition(30) || CheckCondition(31));
    if (m_State == AI_STATE_WAIT && self.IsAction(0, -1) && timed) {
        return true;
    }
    if (m_State == AI_STATE_STROLL) {
        if (self.IsAction(1, -1) && timed) {
            return true;
        }
        if (m_RuleTime > 0.0f) {
            return false;
        }
    }
    if (m_State >= 2 && m_State <= 9 && self.IsAction(6, -1)) {
        return false;
    }
    if (m_State == 28 || m_State == 29 || m_State == 30 || m_State == 38) {
        return false;
    }
    // A forced decision. It stands after the locked states above, so it cannot break those, and
    // StartRule sets the mode back to 0.
    if (m_DecideMode == 1) {
        return true;
    }
    if ((self.GetObjType() == 2 || self.GetObjType() == 3) && self.IsAction(0, 3)) {
        return false;
    }
    // An idle body has finished whatever it was told. Kind 7 is the exception, because idling is
    // what that rule does; it goes by its time further down.
    if (self.IsAction(0, -1) && m_CurKind != 7) {
        return true;
    }
    if ((m_Situation >> 10 & 1u) != 0) {
        return true;
    }
    if (self.IsAction(15, -1)) {
        return false;
    }
    if (m_CurKind < 0) {
        return true;
    }
    const bool chain = m_pCurRule != nullptr && m_pCurRule->m_bChain != 0;
    const std::int32_t kind = m_CurKind;
    if (kind >= 0 && kind <= 6) {
        // An open-ended move, started with a negative parameter, does not run out by time. It is
        // left through one of the earlier exits, such as a hit or a forced decision.
        return m_bRuleOpenEnd != 0 ? false : m_RuleTime <= 0.0f;
    }
    switch (kind) {
    case 7: return timed || m_RuleTime <= 0.0f;
    case 8: return !chain || self.IsInCancelWindow() || (self.GetAttrFlags() >> 3 & 1u) != 0;
    case 9:
    case 10:
    case 11:
        if ((m_Situation >> 18 & 1u) != 0) {
            return true;
        }
        if (self.IsAction(4, -1)) {
            // During the attack action the brain may go on inside the cancel window, and then just
            // for a combo or a chained rule. Once the action is over, an attack phase of -1 marks
            // the end.
            return (m_bCombo != 0 || chain) && self.IsInCancelWindow();
        }
        return self.GetAtkPhase() == -1;
    case 12: return (chain && self.IsInCancelWindow()) || !self.IsAction(9, -1);
    case 13:
        if (chain && self.IsInCancelWindow()) {
            return true;
        }
        return !(self.IsAction(6, 0) || self.IsAction(6, 1));
    case 14:
    case 35: return m_RuleTime <= 0.0f;
    case 15:
        if (chain && self.IsInCancelWindow()) {
            return true;
        }
        return !self.IsAction(12, -1) || chain;
    case 16:
    case 17:
    case 26:
    case 27:
    // These kinds do not end themselves here; the idle, hit and forced exits above are what
    // release the brain from them.
    case 34: return false;
    case 19: return (m_Situation & ((1u << 2) | (1u << 3))) != 0;
    case 37: return m_State != AI_STATE_AIR_ACTION_B;
    // SetCurRule stores a formation act's index as its kind, so the acts fall into this branch and
    // keep the brain from deciding.
    default: return kind < kBrainFormationActFirst;
    }
}

// Picks the next rule and starts it. A random air action gets the first try, then the next rule of
// a running chain, then a fresh choice by SelectRule. With no rule found the brain falls back to
// moving near or ending its state.
void CBrainAI::DecideRule() {
    if (m_pSelf == nullptr) {
        return;
    }
    CActCharacter& self = *m_pSelf;
    const sAILevel* level = LevelRecord();
    if (level != nullptr && self.IsEnableAction(12, 0) && m_AirActionTimer > 25.0f * m_FrameTime && m_Situation != 0) {
        // Reset before the draw, so a failed roll waits the whole time again instead of being
        // repeated on the next call. With a rate of 30, draws 0 to 29 start the action.
        m_AirActionTimer = 0.0f;
        if (static_cast<std::int32_t>(Draw() % 100u) < level->m_AirActionRate) {
            // The air action belongs to no rule. Clearing the current one breaks a chain that
            // would otherwise go on from it.
            m_pCurRule = nullptr;
            m_CurKind = -1;
            self.CommandJump(false);
            m_State = AI_STATE_AIR_ACTION;
            return;
        }
    }
    std::int32_t choice = -1;
    if (m_pCurRule != nullptr && m_pCurRule->m_bChain != 0 && !self.IsState(3) && Rule(m_CurRule + 1) != nullptr) {
        // Returns without dropping the chain: the next call tries the same step again until the
        // attack can be cancelled.
        if (self.GetAttack() != nullptr && !self.IsInCancelWindow() && !self.IsInCancelWindowEnd()) {
            return;
        }
        if (m_CharaId == 81 && !IsAttackCancelable()) {
            return;
        }
        if (Rule(m_CurRule + 1)->m_Kind == 16 && !self.IsMoveState(0)) {
            return;
        }
        // The next link skips SelectRule, so its conditions, weight and stock are not tested
        // again; CheckChain looked ahead when the chain was chosen.
        choice = m_CurRule + 1;
    } else {
        choice = SelectRule();
        if (choice < 0) {
            if (m_State == AI_STATE_SEQUENCE || m_State == AI_STATE_MARKER) {
                return;
            }
            if (self.IsAction(16, -1)) {
                EndState();
                return;
            }
            if ((m_Situation & ((1u << 22) | (1u << 23))) != 0) {
                StartMove(AI_STATE_MOVE_NEAR);
                return;
            }
            if (!(self.GetAttack() != nullptr && self.GetAtkPhase() != -1)) {
                EndState();
            }
            // Forgetting the last rule lets one marked m_bNoRepeat be picked again after a
            // decision that found nothing.
            m_LastRule = -1;
            return;
        }
    }
    if (m_pTarget == nullptr) {
        EndState();
        return;
    }
    // A forced target overrules the rule just chosen: the brain goes near it, and the rule is
    // neither started nor charged to its stock.
    if (self.GetForcedTargetTime() > 0.0f && self.GetForcedTarget() != nullptr) {
        StartMove(AI_STATE_MOVE_NEAR);
        return;
    }
    StartRule(choice, false);
}

// Filters the rules in table order and draws one by weight. Returns the rule index, or -1 when
// nothing fits. m_FormationMask is written when the drawn rule is of kind 21.
std::int32_t CBrainAI::SelectRule() {
    const std::int32_t count = RuleCount();
    if (count == 0 || m_pSelf == nullptr) {
        return -1;
    }
    const std::int32_t c = SituationClass();
    const sAILevel* level = LevelRecord();
    const std::int32_t limit = level->m_GroupLimit;
    const std::int32_t engaged = m_pCtrl != nullptr ? m_pCtrl->CountAttackers(m_CharaId, m_pTarget) : 0;
    std::int32_t candidates[kBrainCandidateMax];
    std::int32_t candidateCount = 0;
    std::uint32_t sum = 0;
    std::int32_t bestWeight = -1;
    std::int32_t bestRule = -1;
    for (std::int32_t i = 0; i < count; ++i) {
        const sAIRule& rule = m_pAIData->m_pRule[i];
        if (!RuleInLevel(rule)) {
            continue;
        }
        // A rule switched off for this distance can still enter through bits 24 and 25: m_EnableA
        // alone needs bit 24, m_EnableB alone needs bit 25, and with both set either bit will do.
        if (rule.m_DistEnable[c] == 0) {
            const bool a = rule.m_EnableA != 0;
            const bool b = rule.m_EnableB != 0;
            const bool bit24 = (m_Situation >> 24 & 1u) != 0;
            const bool bit25 = (m_Situation >> 25 & 1u) != 0;
            if (!((a && b && (bit24 || bit25)) || (a && !b && bit24) || (!a && b && bit25))) {
                continue;
            }
        }
        if (!CheckSituation(rule.m_Situation)) {
            continue;
        }
        bool conditions = true;
        for (std::int32_t code : rule.m_Cond) {
            if (!CheckCondition(code)) {
                conditions = false;
                break;
            }
        }
        // Weights below -1 would make the sum zero or negative: such rules never enter.
        if (!conditions || !HasStock(i) || rule.m_Weight == 0 || rule.m_Weight < -1 ||
            !CanStartKind(rule.m_Kind, i) || (rule.m_bNoRepeat != 0 && m_LastRule >= 0 && m_LastRule == i) ||
            !RuleForSide(rule) || !CheckChain(rule, i)) {
            continue;
        }
        // Weight -1 means take it now. The first such rule in table order wins over the weighted
        // candidates, including those collected before it.
        if (rule.m_Weight == -1) {
            return i;
        }
        // Goes on instead of stopping, because a later rule of weight -1 must still be found when
        // the list is full.
        if (candidateCount >= kBrainCandidateMax) {
            continue;
        }
        candidates[candidateCount++] = i;
        sum += static_cast<std::uint32_t>(rule.m_Weight);
        // Remembers the heaviest rule that is not a gathering, as the fallback for a formation
        // that does not fit. On equal weights the earlier rule stays.
        if (rule.m_Kind != 21 && rule.m_Weight > bestWeight) {
            bestWeight = rule.m_Weight;
            bestRule = i;
        }
    }
    if (candidateCount == 0 || sum == 0) {
        return -1;
    }
    // Walks the weights down from a draw below their sum. With weights 30, 50 and 20 and a draw of
    // 45 the first leaves 15, the second -35, so the second is chosen. As the draw is smaller than
    // the sum, one candidate takes it below zero.
    std::int64_t r = static_cast<std::int64_t>(Draw() % sum);
    std::int32_t chosen = -1;
    for (std::int32_t k = 0; k < candidateCount; ++k) {
        const sAIRule& rule = m_pAIData->m_pRule[candidates[k]];
        r -= rule.m_Weight;
        if (m_CharaId >= 70 && rule.m_Kind >= 9 && rule.m_Kind <= 11 && engaged < limit) {
            // Gives an attack rule 2.5 times its weight while the target has room for attackers,
            // at the cost of the rules after it. A rest of 45 meeting weight 20 drops to 25 and
            // then to -5, so it is chosen.
            r = static_cast<std::int64_t>(static_cast<double>(r) - 1.5 * static_cast<double>(rule.m_Weight));
        }
        if (r < 0) {
            chosen = candidates[k];
            break;
        }
    }
    if (chosen >= 0 && m_pAIData->m_pRule[chosen].m_Kind == 21) {
        const bool fits = CheckFormation(chosen, true, &m_FormationMask);
        if (!fits) {
            return bestRule;
        }
    }
    return chosen;
}

void CBrainAI::SetCurRule(std::int32_t index) {
    const sAIRule* rule = Rule(index);
    m_CurRule = index;
    m_pCurRule = rule;
    // A formation act has no record, so its index stands in as the kind and m_pCurRule stays null.
    // Other indices without a record give -1, which CanDecide reads as free to decide.
    m_CurKind = rule != nullptr ? rule->m_Kind : (index >= kBrainFormationActFirst ? index : -1);
}

// Starts the rule or formation act with this index. group tells a start on behalf of a group from
// the brain's own choice: kinds 10 and 11 then attack at once instead of posting a request, and
// gathering and formations are allowed to a character that is no leader.
void CBrainAI::StartRule(std::int32_t index, bool group) {
    if (m_pSelf == nullptr) {
        return;
    }
    CActCharacter& self = *m_pSelf;
    m_LastRule = index;
    m_DecideMode = 0;
    m_GroupValue = group && m_pCtrl != nullptr ? m_pCtrl->GetGroupRequestValue(index) : 0;
    if (index >= kBrainFormationActFirst) {
        // The formation acts have no record of their own.
        if (index < kBrainFormationActFirst + 4) {
            StartFormationAct(index - kBrainFormationActFirst);
        }
        SetCurRule(index);
        return;
    }
    const sAIRule* rule = Rule(index);
    if (rule == nullptr) {
        return;
    }
    const std::int32_t kind = rule->m_Kind;
    const std::int32_t p0 = rule->m_Param[0];
    const bool leader = m_CharaId == 82 && self.IsTransform();
    const sAILevel* level = LevelRecord();
    auto ruleTime = [&] {
        // The time is at least one decide interval. With an interval of 20, a parameter of 60
        // gives 60; -1 gives 20 and marks the rule open-ended, which makes CanDecide ignore the
        // time for the move kinds.
        m_RuleTime = std::max(m_DecideInterval, static_cast<float>(p0));
        m_bRuleOpenEnd = p0 < 0 ? 1 : 0;
    };
    if (kind >= 0 && kind <= 6) {
        ruleTime();
        // Kinds 0 to 6 become move states 3 to 9, so the order of the kinds and of the states has
        // to stay in step.
        StartMove(static_cast<std::uint32_t>(3 + kind));
    } else {
        switch (kind) {
        case 7: ruleTime(); EndState(); break;
        case 8: self.CommandStep(); m_State = AI_STATE_DODGE; break;
        case 9: StartAttack(p0, level); break;
        case 10:
        case 11:
            if (group) {
                // A group attack takes two steps. The brain's own choice just posts a request
                // around the target, or ends its state when one already covers it; the attack
                // itself begins on the call with group set.
                StartAttack(p0, level);
            } else if (m_pCtrl != nullptr && m_pCtrl->IsCoveredByGroupRequest(m_CharaId, index, SelfPos())) {
                EndState();
            } else if (m_pTargetChara != nullptr && m_pCtrl != nullptr) {
                BrainGroupRequest request;
                request.anchor = m_pTargetChara;
                request.charaId = m_CharaId;
                request.rule = index;
                request.time = 5.0f;
                request.radius = 0.7f * m_Dist[1];
                request.value = 2;
                m_pCtrl->AddGroupRequest(request);
                m_GroupValue = 2;
            }
            break;
        case 13:
            if (m_pCtrl == nullptr || m_pCtrl->CanStartAction(6)) {
                StartJumpDir(p0);
            }
            break;
        case 14: ruleTime(); m_State = AI_STATE_GUARD; break;
        case 15: self.CommandJump(false); m_State = AI_STATE_AIR_ACTION; break;
        case 19:
            // The state changes only when the command is accepted. Kind 32 below differs: it
            // enters its state whatever the command returns.
            if (self.CommandHishou()) {
                m_State = AI_STATE_HISHOU;
            }
            break;
        case 32:
            self.CommandHishou();
            m_State = AI_STATE_HISHOU_NOWAIT;
            m_StateParam = 150.0f;
            break;
        case 20: StartSurround(); break;
        case 21:
            if (leader || group) {
                StartGroupGather(index);
            }
            break;
        case 22:
        case 23:
        case 24:
        case 25:
            if (leader || group) {
                StartFormation(kind - 22, index);
            }
            break;
        case 26: StartChargeSequence(p0, rule->m_Param[1], rule->m_Param[2]); break;
        case 35:
            self.CommandAppeal();
            m_State = AI_STATE_POSE;
            m_RuleTime = 1.5f * m_DecideInterval;
            break;
        case 43:
            if (!self.IsAction(18, -1)) {
                self.CommandTaunt(p0);
            }
            m_State = AI_STATE_SEQUENCE;
            break;
        case 36: {
            m_State = AI_STATE_CHARGE_CHOICE;
            std::int32_t attack = 0;
            if (p0 == 0) {
                // Parameter 0 rolls for attack 1 by the level's rate and takes attack 0 without a
                // record; 2 forces attack 1, and other values keep attack 0.
                attack = level != nullptr && static_cast<std::int32_t>(Draw() % 100u) < level->m_AltAtkRate ? 1 : 0;
            } else if (p0 == 2) {
                attack = 1;
            }
            self.CommandAttack(attack);
            break;
        }
        case 37: m_State = AI_STATE_AIR_ACTION_B; self.CommandJump(false); break;
        case 42:
            ruleTime();
            m_MoveMode = 0;
            m_StateTime = 0.0f;
            m_BlockTime = 0.0f;
            m_State = AI_STATE_RETURN_HOME;
            break;
        case 40: self.OpenCounterWindow(static_cast<float>(p0)); break;
        case 41: self.RecoverGuard(); break;
        case 44: StartSequenceNext(); break;
        // Stores the area that conditions 184 to 187 test; kind 46 sets it back to -1, which means
        // none.
        case 45: m_AreaId = p0; break;
        case 46: m_AreaId = -1; break;
        case 27:
            // Entered once: choosing the rule again while the state lasts does not start a second
            // high jump.
            if (m_State != AI_STATE_ZAKO_OWN) {
                m_State = AI_STATE_ZAKO_OWN;
                if (auto* zako = dynamic_cast<CActZako*>(m_pZako)) {
                    zako->StartHighJump();
                }
            }
            break;
        case 33: StartGimmick(); break;
        case 47: self.CommandTeleport(p0, rule->m_Param[1]); break;
        case 48:
            if (self.StartMarker()) {
                m_State = AI_STATE_MARKER;
            }
            break;
        case 49:
            self.EndMarker();
            m_State = AI_STATE_MARKER_END;
            break;
        case 50: self.SetGuardKeepTime(p0 > 0 ? static_cast<float>(p0) : m_DecideInterval); break;
        default:
            // Kinds above 50 and those no handler runs yet start nothing.
            StartPlayerRule(kind);
            break;
        }
    }
    // Done after the start, so the rule just begun was set up with the old target and the new one
    // serves what follows.
    if (m_bRetarget != 0) {
        SelectTarget();
        m_bRetarget = 0;
    }
    // Charged for each rule with a record, even when its handler started nothing or the rule is
    // unlimited. HasStock copes with the wrap below zero.
    m_RuleStock[index] = static_cast<std::uint16_t>(m_RuleStock[index] - 1);
    SetCurRule(index);
}

// Starts the first fitting rule of situation code 8 and returns whether there was one. Table order
// decides; the weight merely has to differ from zero. It bypasses StartRule, so neither the stock
// nor m_LastRule changes.
bool CBrainAI::StartAppearAttack() {
    if (m_pSelf == nullptr) {
        return false;
    }
    SelectTarget();
    // The class and the conditions read the situation word, so target, target data and situation
    // are refreshed in this order before the search.
    UpdateTargetInfo(0.0f);
    UpdateSituation();
    const std::int32_t c = AppearClass();
    const std::int32_t count = RuleCount();
    for (std::int32_t i = 0; i < count; ++i) {
        const sAIRule& rule = m_pAIData->m_pRule[i];
        if (rule.m_Situation != 8 || !RuleInLevel(rule) || rule.m_DistEnable[c] == 0 ||
            !CheckCondition(rule.m_Cond[0]) || !CheckCondition(rule.m_Cond[1]) || !CheckCondition(rule.m_Cond[2]) ||
            rule.m_Weight == 0 || !CanStartKind(rule.m_Kind, i)) {
            continue;
        }
        SetCurRule(i);
        m_DecideMode = 0;
        StartAttack(rule.m_Param[0], LevelRecord());
        return true;
    }
    return false;
}

// Rolls for each rule of kind 34 in table order and returns the first that succeeds, or -1. The
// two parameters bound the count and may come in either order: below the lower one the rule is
// skipped, from the upper one on it is certain.
std::int32_t CBrainAI::FindWakeUpRule(std::int32_t count) {
    const std::int32_t c = AppearClass();
    const std::int32_t rules = RuleCount();
    for (std::int32_t i = 0; i < rules; ++i) {
        const sAIRule& rule = m_pAIData->m_pRule[i];
        if (rule.m_Kind != 34 || !RuleInLevel(rule) || rule.m_DistEnable[c] == 0) {
            continue;
        }
        const std::int32_t lo = std::min(rule.m_Param[0], rule.m_Param[1]);
        const std::int32_t hi = std::max(rule.m_Param[0], rule.m_Param[1]);
        if (lo > count) {
            continue;
        }
        // Rises in equal steps. With bounds 2 and 5 a step is 100 / 4 = 25, so count 3 gives 25 *
        // 2 = 50. Integer division rounds the step down, and the first branch still reaches 100 at
        // the upper bound.
        const std::int32_t chance = count >= hi ? 100 : (100 / (hi - lo + 1)) * (count - lo + 1);
        if (static_cast<std::int32_t>(Draw() % 100u) <= chance) {
            return i;
        }
    }
    return -1;
}

void CBrainAI::StartWakeUpRule(std::int32_t rule) {
    if (Rule(rule) == nullptr) {
        return;
    }
    SetCurRule(rule);
    m_DecideMode = 0;
    m_State = AI_STATE_RECOVER;
}

// Draws a rule of kind 38 by weight and starts its attack. Level, kind and a positive weight are
// the whole filter: distance, conditions and stock play no part. Without a target or a fitting
// rule nothing changes.
void CBrainAI::StartFestivalAttack() {
    if (m_pTarget == nullptr) {
        return;
    }
    UpdateTargetInfo(0.0f);
    UpdateSituation();
    const std::int32_t count = RuleCount();
    std::uint32_t sum = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const sAIRule& rule = m_pAIData->m_pRule[i];
        if (rule.m_Kind == 38 && RuleInLevel(rule) && rule.m_Weight > 0) {
            sum += static_cast<std::uint32_t>(rule.m_Weight);
        }
    }
    if (sum == 0) {
        return;
    }
    std::int64_t r = Draw() % sum;
    for (std::int32_t i = 0; i < count; ++i) {
        const sAIRule& rule = m_pAIData->m_pRule[i];
        // Must reject exactly the rules the summing loop left out. If the two filters differ, the
        // draw no longer matches the weights and may end without a choice.
        if (rule.m_Kind != 38 || !RuleInLevel(rule) || rule.m_Weight <= 0) {
            continue;
        }
        r -= rule.m_Weight;
        if (r < 0) {
            SetCurRule(i);
            m_DecideMode = 0;
            StartAttack(rule.m_Param[0], LevelRecord());
            return;
        }
    }
}

// Tells whether the running chain leads to a rule of kind 9 to 12. It checks at most five rules
// after the current one, so an attack further down is not seen.
bool CBrainAI::IsChainToAttack() const {
    if (m_pCurRule == nullptr || m_pCurRule->m_bChain == 0 || m_pSelf == nullptr || m_pSelf->IsState(3)) {
        return false;
    }
    std::int32_t i = m_CurRule + 1;
    for (std::int32_t n = 0; n < 5; ++n, ++i) {
        const sAIRule* rule = Rule(i);
        if (rule == nullptr) {
            return false;
        }
        if (rule->m_Kind >= 9 && rule->m_Kind <= 12) {
            return true;
        }
        // Tested after the kind, because the rule that closes the chain may itself be the attack.
        if (rule->m_bChain == 0) {
            return false;
        }
    }
    return false;
}
