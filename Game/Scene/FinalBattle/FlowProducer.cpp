/*
 * Drives the boss's production: a call of CFlowProducer::Update runs the current step or, when
 * there is none, the countdown and the finish request. The countdown leads through ninpo_wait,
 * invisible_chara, speak_chara, fall_sunrise, sunrise_vorne and wait_flow_check; the finish
 * request leads through wait_production, wait_ui, change_chara and wait_flow_check. Steps share
 * the producer, its stage and one block of storage, and a step builds its successor over itself. A
 * Build call must therefore be the last thing a step does, with no member touched after it.
 */
#include "Game/Scene/FinalBattle/FlowProducer.h"

#include "Game/Global/ActionData.h"
#include "Game/Obj/ActCast/AtkHitObj.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Source_Dx11/System/StrCrc.h"

#include <cstdio>

namespace final_battle {

// Start and end count in frame factors from the beginning of the sun's fall. The last entry is the
// finishing blow, which sunrise_vorne takes by index; its start of 99999 lies far beyond the 210
// at which the rain ends.
const SunBlowEntry kSunBlows[kSunBlowCount] = {
    {10, 12, 20, 4},    {20, 22, 25, 4},    {30, 32, 30, 4},    {40, 42, 35, 4},    {50, 52, 40, 4},
    {60, 62, 45, 4},    {70, 72, 50, 4},    {80, 82, 60, 4},    {90, 92, 70, 4},    {100, 102, 75, 4},
    {110, 112, 80, 4},  {120, 122, 85, 4},  {130, 132, 90, 4},  {140, 142, 100, 4}, {150, 152, 100, 4},
    {160, 162, 110, 4}, {170, 172, 110, 4}, {180, 182, 120, 4}, {190, 192, 120, 4}, {200, 202, 130, 4},
    {210, 212, 130, 4}, {99999, 99999, 150, 15},
};

// Announce looks these up by index. The countdown uses 0 and 1, which carry neither text nor voice
// and so only change the last line; speak_chara uses 3, wait_production 4 and then 5.
const ProductionLine kProductionLines[kProductionLineCount] = {
    {-1, nullptr},
    {-1, nullptr},
    {37, "pl27_sys_10018"},
    {38, "pl27_sys_10019"},
    {39, "pl27_act_y_01007"},
    {40, "pl27_act_c_04015"},
    {-1, "pl27_act_y_01007"},
};

namespace {

using flow_base = CFlowProducer::flow_base;

constexpr Vector4 kOrigin{0.0f, 0.0f, 0.0f, 0.0f};
constexpr Vector4 kOne{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Vector4 kSunColour{0.3f, 0.4f, 1.5f, 1.0f};
constexpr Vector4 kSunScale{2.75f, 2.75f, 2.75f, 0.0f};
constexpr Vector4 kFlatScale{2.75f, 1.0f, 2.75f, 0.0f};
constexpr Vector4 kChangeColour{0.5f, 1.5f, 1.5f, 1.0f};
constexpr float kSunHeight = 20.0f;
constexpr float kSunLowest = 6.875f;
constexpr float kSunGravity = 0.001f;
constexpr float kBlowEnd = 210.0f;
constexpr std::int32_t kFinishBlow = 21;
constexpr float kHitRadius = 13.5f;

Vector4 PosOf(const CActCharacter* c) {
    Vector4 p;
    c->GetPos(&p);
    return p;
}

bool IsInCategory(const CActCharacter* c, std::int32_t kind) { return c->GetActKind() == kind; }

// ListFighters must not return more than kFighterMax, the size of the array here. Filtering by
// life, party or brain is left to the callback.
template <class F>
void ForEachFighter(IFlowStage& stage, F&& f) {
    CActPlayable* fighters[kFighterMax] = {};
    const std::int32_t n = stage.ListFighters(fighters);
    for (std::int32_t i = 0; i < n; ++i) {
        f(*fighters[i]);
    }
}

// A balloon that is closed or already closing is left alone, so steps may call this without
// knowing its state.
void CloseOpenBalloon(IFlowStage& stage) {
    const BalloonState b = stage.GetBalloon();
    if (b == BalloonState::Opening || b == BalloonState::Waiting) {
        stage.CloseBalloon();
    }
}

// One blow of the sun's rain (or its finishing blow) from the field's centre.
AtkHitParam SunBlow(const CActCharacter* owner, const SunBlowEntry& entry) {
    AtkHitParam p;
    InitAtkHitParam(&p);
    p.m_pOwner = const_cast<CActCharacter*>(owner);
    p.m_team = static_cast<std::uint32_t>(owner->GetTeam());
    p.m_pos = kOrigin;
    p.m_rot = kOrigin;
    p.m_life = entry.end - entry.start;
    p.m_damage = p.m_baseDamage = entry.damage;
    p.m_guardDamage = p.m_stunDamage = 100000.0f;
    p.m_reaction = entry.reaction;
    p.m_decay = 0.0f;
    p.m_hitStop = 180.0f;
    p.m_effectId = CalcStrCrc("com_hit_blow_large");
    std::snprintf(p.m_seName, sizeof(p.m_seName), "%s", "attack_3");
    p.m_ownerShake = p.m_targetShake = 12.0f;
    p.m_reactClass = 1;
    p.m_blowGravity = 0.98f;
    p.m_shape.kind = HIT_SHAPE_SPHERE;
    p.m_shape.d[0] = kHitRadius;
    p.m_bNonLethal = 1;
    p.m_hitKind = 18;
    return p;
}

// Build<T> needs the size of T, so a declaration is not enough where a step builds its successor.
// The classes below therefore stand in reverse order of play, the last step of a chain first.
class ninpo_wait;
class invisible_chara;
class speak_chara;
class fall_sunrise;
class sunrise_vorne;
class wait_flow_check;
class wait_production;
class wait_ui;
class change_chara;

// The steps that stand the boss by while it performs, with the effect controller of their start.
class speciality_attack : public flow_base {
public:
    using flow_base::flow_base;
};

// Both chains end here. While this step lives, Update returns before the countdown and the finish
// request, which gives a pause of 31 calls at a frame factor of 1, since the timer must exceed 30.
// Null then ends the chain.
class wait_flow_check : public flow_base {
public:
    explicit wait_flow_check(CFlowProducer* p) : flow_base(p) {}
    const char* Name() const override { return "wait_flow_check"; }
    flow_base* Update() override {
        m_timer += Producer().Stage().FrameFactor();
        return m_timer > 30.0f ? nullptr : this;
    }

private:
    float m_timer = 0.0f;
};

class sunrise_vorne : public speciality_attack {
public:
    // The handles come by value because this object is built in the very storage where
    // fall_sunrise kept them.
    sunrise_vorne(CFlowProducer* p, EffectHandle ground, EffectHandle sun)
        : speciality_attack(p), m_ground(ground), m_sun(sun) {
        Producer().Stage().CreateEffect("pl27_art03_impact", kOrigin, kSunColour, kFlatScale);
    }
    const char* Name() const override { return "sunrise_vorne"; }
    flow_base* Update() override {
        CFlowProducer& fp = Producer();
        IFlowStage& stage = fp.Stage();
        m_timer -= stage.FrameFactor();
        // Zero still waits: at a frame factor of 1 ten calls bring the timer to 0 and the eleventh
        // goes on.
        if (m_timer >= 0.0f) {
            return this;
        }
        CActCharacter* boss = fp.Current();
        // Undoes what the earlier steps did to the boss: stand-by from ninpo_wait and
        // invisible_chara, drawing off from invisible_chara, updates off from fall_sunrise.
        if (boss != nullptr) {
            boss->SetUpdateEnable(true);
            boss->SetDrawEnable(true);
            boss->SetStandBy(false);
            stage.CreateEffect("pl27_move_out", PosOf(boss), kOne, kOne);
        }
        stage.CreateEffect("pl27_art03_sun_break", kOrigin, kSunColour, kFlatScale);
        stage.CreateEffect("pl27_art03_finishwave", kOrigin, kSunColour, kFlatScale);
        stage.StopEffect(m_ground);
        stage.StopEffect(m_sun);
        if (boss != nullptr) {
            const SunBlowEntry& e = kSunBlows[kFinishBlow];
            // Starts from the settings of the rain and replaces what differs: this blow has the
            // non-lethal mark cleared, its own knock-back and decay, and the damage of 150 and
            // reaction 15 from the table.
            AtkHitParam p = SunBlow(boss, e);
            p.m_life = e.end - e.start;
            p.m_guardDamage = p.m_stunDamage = 99999.0f;
            p.m_knockBack = {0.0f, 0.5f, 1.0f, 0.0f};
            p.m_decay = 0.98f;
            p.m_hitKind = 7;
            p.m_bNonLethal = 0;
            stage.CreateHit(p);
        }
        // Only the party now fighting gets its brains back here, and the boss just below. Any
        // other listed fighter that invisible_chara switched off stays as it is.
        ForEachFighter(stage, [&stage](CActPlayable& f) {
            if (stage.IsInFoughtParty(f.GetCharaId()) && !f.IsPadBrain()) {
                f.SetBrainEnable(true);
            }
        });
        if (boss != nullptr) {
            boss->SetBrainEnable(true);
        }
        return fp.Build<wait_flow_check>();
    }

private:
    EffectHandle m_ground;
    EffectHandle m_sun;
    float m_timer = 10.0f;
};

// Moves the sun by reading its effect's position back, lowering it and writing it again, while the
// rain's timer runs beside it. The effect itself holds the height; this step keeps only the speed.
class fall_sunrise : public speciality_attack {
public:
    explicit fall_sunrise(CFlowProducer* p) : speciality_attack(p) {
        IFlowStage& stage = Producer().Stage();
        m_ground = stage.CreateEffect("pl27_art03_groundwave", kOrigin, kSunColour, kSunScale);
        m_sun = stage.CreateEffect("pl27_art03_sun_fall", {0.0f, kSunHeight, 0.0f, 0.0f}, kSunColour, kSunScale);
    }
    const char* Name() const override { return "fall_sunrise"; }
    flow_base* Update() override {
        CFlowProducer& fp = Producer();
        IFlowStage& stage = fp.Stage();
        Vector4 sun;
        if (!stage.IsEffectLive(m_sun) || !stage.GetEffectPos(m_sun, &sun)) {
            return fp.Build<wait_flow_check>();
        }
        RunTimeline();
        // Repeated on each call because WatchCutin, which runs before the step, turns updates back
        // on for fighters when a cut-in ends.
        if (CActCharacter* boss = fp.Current()) {
            boss->SetUpdateEnable(false);
        }
        // At a frame factor of 1 the speed grows by 0.001 a call, so n calls drop the sun by 0.001
        // * n * (n + 1) / 2. The 13.125 from 20 down to 6.875 is passed at n = 162, with a drop of
        // 13.203; the next call sees the sun below the limit.
        if (sun.y >= kSunLowest) {
            m_fallSpeed += stage.FrameFactor() * kSunGravity;
            sun.y -= m_fallSpeed;
            stage.SetEffectPos(m_sun, sun);
            return this;
        }
        // Sets the timer to the start of the last rain entry, so the second call makes that blow
        // however long the fall took. Entries the timer had not reached by then are passed over.
        m_blowTimer = kBlowEnd;
        RunTimeline();
        // The next step owns the two effects from here: handed over, not left in the storage.
        const EffectHandle ground = m_ground;
        const EffectHandle falling = m_sun;
        return fp.Build<sunrise_vorne>(ground, falling);
    }

private:
    // The first blow whose start the timer crossed this frame.
    void RunTimeline() {
        CFlowProducer& fp = Producer();
        const float previous = m_blowTimer;
        m_blowTimer += fp.Stage().FrameFactor();
        CActCharacter* boss = fp.Current();
        if (boss == nullptr) {
            return;
        }
        // The table is sorted by start and the search stops at the first match, so one call makes
        // at most one hit.
        for (const SunBlowEntry& e : kSunBlows) {
            if (e.start >= previous && e.start <= m_blowTimer) {
                fp.Stage().CreateHit(SunBlow(boss, e));
                return;
            }
        }
    }

    EffectHandle m_ground = -1;
    EffectHandle m_sun = -1;
    float m_fallSpeed = 0.0f;
    float m_blowTimer = 0.0f;
};

// The line is announced while the step is being built, and the voice alone sets the length: once
// none is playing, the balloon closes and the sun appears.
class speak_chara : public speciality_attack {
public:
    explicit speak_chara(CFlowProducer* p) : speciality_attack(p) { Producer().Announce(3); }
    const char* Name() const override { return "speak_chara"; }
    flow_base* Update() override {
        IFlowStage& stage = Producer().Stage();
        if (stage.IsVoicePlaying()) {
            return this;
        }
        CloseOpenBalloon(stage);
        return Producer().Build<fall_sunrise>();
    }
};

// The move-in effect starts at once, but the boss stays drawn until the timer falls below zero, so
// the effect has time to cover its vanishing.
class invisible_chara : public speciality_attack {
public:
    explicit invisible_chara(CFlowProducer* p) : speciality_attack(p) {
        if (CActCharacter* boss = Producer().Current()) {
            boss->SetStandBy(true);
            Producer().Stage().CreateEffect("pl27_move_in", PosOf(boss), kOne, kOne);
        }
    }
    const char* Name() const override { return "invisible_chara"; }
    flow_base* Update() override {
        CFlowProducer& fp = Producer();
        IFlowStage& stage = fp.Stage();
        m_timer -= stage.FrameFactor();
        if (m_timer >= 0.0f) {
            return this;
        }
        if (CActCharacter* boss = fp.Current()) {
            boss->SetDrawEnable(false);
        }
        // Living fighters stop acting while the sun falls; one on the pad brain is left out, here
        // as in sunrise_vorne, which turns the party's brains on again.
        ForEachFighter(stage, [](CActPlayable& f) {
            if (!IsInCategory(&f, kActDead) && f.GetVitality() > 0.0f && !f.IsPadBrain()) {
                f.SetBrainEnable(false);
            }
        });
        return fp.Build<speak_chara>();
    }

private:
    float m_timer = 10.0f;
};

// Holds the chain until the boss's scripted action is over, so that it vanishes only after its
// performance. Without a boss it goes on at once.
class ninpo_wait : public flow_base {
public:
    explicit ninpo_wait(CFlowProducer* p) : flow_base(p) {
        if (CActCharacter* boss = Producer().Current()) {
            boss->SetStandBy(true);
        }
    }
    const char* Name() const override { return "ninpo_wait"; }
    flow_base* Update() override {
        const CActCharacter* boss = Producer().Current();
        if (boss != nullptr && IsInCategory(boss, kActScript)) {
            return this;
        }
        return Producer().Build<invisible_chara>();
    }
};

// The whole exchange happens in the constructor, within one frame; Update only waits and gives
// control back. If either form is missing nothing is exchanged, but the wait and the return of
// control still take place.
class change_chara : public flow_base {
public:
    explicit change_chara(CFlowProducer* p) : flow_base(p) {
        CFlowProducer& fp = Producer();
        IFlowStage& stage = fp.Stage();
        CActCharacter* from = fp.Current();
        // Swaps in either direction: from the first form to the second, otherwise back to the
        // first. Both pointers are fetched before any change, because Current() depends on whether
        // the first form is active.
        CActCharacter* to = from == fp.First() ? fp.Second() : fp.First();
        if (from == nullptr || to == nullptr) {
            return;
        }
        const Vector4 at = PosOf(from);
        to->SetPos(at);
        to->SetVitality(to->GetMaxVitality());
        from->SetActive(0);
        // Finish left the outgoing form in its death action, so it is put back to standing as it
        // is retired.
        from->SetAction(kActStand, 0);
        from->SetFlags(18);
        to->SetActive(1);
        to->SetFlags(1);
        to->SetTeam(from->GetTeam());
        to->SetStandBy(false);
        // If the outgoing form was on the pad, the player moves over to the new one; otherwise the
        // new form gets its own brain running.
        if (from->IsPadBrain()) {
            stage.SwitchPlayer(to->GetCharaId());
        } else {
            to->SetBrainEnable(true);
        }
        stage.CreateEffect("pl27_move_out", at, kOne, kOne);
        const Vector4 low{at.x, at.y + 0.5f, at.z, 0.0f};
        stage.CreateEffect("pl27_art03_groundwave", low, kSunColour, {0.25f, 1.0f, 0.25f, 0.0f});
        stage.CreateEffect("pl27_art03_groundwave", low, kChangeColour, {0.5f, 1.0f, 0.5f, 0.0f});
        stage.CreateEffect("pl27_art03_finishwave", at, kChangeColour, {0.6f, 0.6f, 0.6f, 0.0f});
        stage.CreateEffect("pl27_art03_sun_break", at, kChangeColour, {0.6f, 0.6f, 0.6f, 0.0f});
        from->SetDrawEnable(true);
        to->SetAction(kActDamage, 55);
        to->SetSpecialTimer(10.0f);
    }
    const char* Name() const override { return "change_chara"; }
    flow_base* Update() override {
        m_timer -= Producer().Stage().FrameFactor();
        // The small margin lets a rounding remainder count as zero. At a frame factor of 1 the
        // thirtieth call goes on.
        if (m_timer > 0.000001f) {
            return this;
        }
        // Counterpart of the SetPlayerControl(false) in wait_production; until this point the
        // finish chain runs without player control.
        Producer().Stage().SetPlayerControl(true);
        return Producer().Build<wait_flow_check>();
    }

private:
    float m_timer = 30.0f;
};

// Lasts a single call: the start effect made on building is stopped at the next Update, which also
// builds change_chara and so performs the exchange.
class wait_ui : public flow_base {
public:
    explicit wait_ui(CFlowProducer* p) : flow_base(p) {
        if (CActCharacter* boss = Producer().Current()) {
            m_start = Producer().Stage().CreateEffect("pl00_art03_start", PosOf(boss), kOne, kOne);
        }
        Producer().Stage().SetGameSpeed(1.0f);
    }
    const char* Name() const override { return "wait_ui"; }
    flow_base* Update() override {
        IFlowStage& stage = Producer().Stage();
        if (CActCharacter* boss = Producer().Current()) {
            stage.CreateEffect("pl00_art03_out", PosOf(boss), {1.35f, 0.55f, 0.35f, 1.0f}, kOne);
        }
        stage.StopEffect(m_start);
        stage.SetGameSpeed(1.0f);
        return Producer().Build<change_chara>();
    }

private:
    EffectHandle m_start = -1;
};

// Speaks two lines one after the other, each lasting as long as its voice, with the fighters
// brought to rest and player control off.
class wait_production : public flow_base {
public:
    explicit wait_production(CFlowProducer* p) : flow_base(p) {
        IFlowStage& stage = Producer().Stage();
        ForEachFighter(stage, [](CActPlayable& f) {
            const std::int32_t id = f.GetCharaId();
            // Brings the living to a stand but leaves out both boss forms, so the death action
            // Finish has just given the first form is not replaced.
            if (f.GetVitality() > 0.0f && !IsInCategory(&f, kActStand) && !IsInCategory(&f, kActDead) &&
                id != CFlowProducer::kFirstForm && id != CFlowProducer::kSecondForm) {
                f.SetAction(kActStand, 0);
            }
        });
        stage.SetPlayerControl(false);
        Producer().Announce(m_line);
    }
    const char* Name() const override { return "wait_production"; }
    flow_base* Update() override {
        IFlowStage& stage = Producer().Stage();
        if (m_left < 1) {
            stage.SetGameSpeed(1.0f);
            return Producer().Build<wait_ui>();
        }
        if (!stage.IsVoicePlaying()) {
            if (m_left < 2) {
                CloseOpenBalloon(stage);
            }
            --m_left;
            ++m_line;
            if (m_left > 0) {
                Producer().Announce(m_line);
            }
        }
        return this;
    }

private:
    std::int32_t m_line = 4;
    std::int32_t m_left = 2;
};

} // namespace

CFlowProducer::CFlowProducer() = default;

// The step lives in m_storage by placement new, so its destructor is called directly and it must
// not be deleted.
CFlowProducer::~CFlowProducer() {
    if (m_step != nullptr) {
        m_step->~flow_base();
    }
}

// Changes the fighters and forgets a seen cut-in, but leaves the countdown and a running step
// alone; Reset is what restores the time.
void CFlowProducer::Bind(CActCharacter* first, CActCharacter* second, CStageDirector* director) {
    m_first = first;
    m_second = second;
    m_director = director;
    m_cutinSeen = 0;
}

// Clearing the expiry lets the countdown start the sun attack once more. The enabled, counting and
// finishing switches keep their values.
void CFlowProducer::Reset() {
    m_time = m_limit = kLimit;
    m_expired = 0;
}

// The second form comes back even when it is null or inactive, which is why the steps test the
// result.
CActCharacter* CFlowProducer::Current() const {
    return m_first != nullptr && m_first->IsActive() ? m_first : m_second;
}

const char* CFlowProducer::GetStepName() const { return m_step != nullptr ? m_step->Name() : nullptr; }

void CFlowProducer::Announce(std::int32_t index) {
    if (m_stage == nullptr || index < 0 || index >= kProductionLineCount) {
        return;
    }
    m_lastLine = index;
    const ProductionLine& line = kProductionLines[index];
    // A waiting balloon gets its text replaced, and a closed or closing one leads to the
    // narration. While a balloon is opening the text is dropped, though the voice below still
    // plays.
    if (line.textId >= 0) {
        const BalloonState b = m_stage->GetBalloon();
        if (b == BalloonState::Waiting) {
            m_stage->ReplaceBalloonText(line.textId);
        } else if (b != BalloonState::Opening) {
            m_stage->ShowInfoText(line.textId);
        }
    }
    if (line.voice != nullptr) {
        m_stage->PlayVoice(line.voice);
    }
}

// Remembers that a cut-in with id 17 or from 46 up was seen, and tidies the fighters once when the
// field later reports not running and id -1. Update checks the stage pointer before calling this.
void CFlowProducer::WatchCutin() {
    bool running = false;
    std::int32_t id = -1;
    if (!m_stage->GetCutin(&running, &id)) {
        return;
    }
    if (!running && id == -1 && m_cutinSeen != 0) {
        ForEachFighter(*m_stage, [](CActPlayable& f) {
            // The second form is left untouched unless it is on the pad brain.
            if (f.GetCharaId() == kSecondForm && !f.IsPadBrain()) {
                return;
            }
            if (!IsInCategory(&f, kActDead) && !IsInCategory(&f, kActStand) && !f.IsInSpecialProduction()) {
                f.SetAction(kActStand, 0);
            }
            f.SetUpdateEnable(true);
            f.SetDrawEnable(true);
            f.SetBrainEnable(false);
        });
        m_cutinSeen = 0;
    }
    if (id == 17 || id >= 46) {
        m_cutinSeen = 1;
    }
}

// Acts only once the active first form is down to a vitality of 2 or less; until then a standing
// request has no effect here. The request is not cleared afterwards: change_chara makes the first
// form inactive, and that test stops a second run.
void CFlowProducer::Finish() {
    CActCharacter* first = m_first;
    if (first == nullptr || first->GetVitality() > 2.0f || !first->IsActive()) {
        return;
    }
    first->SetAction(kActDead, 1);
    Build<wait_production>();
    m_counting = 0;
}

void CFlowProducer::Update() {
    if (m_stage == nullptr) {
        return;
    }
    // Comes before the enabled test, so the tidying after a cut-in also happens while the
    // production is switched off.
    WatchCutin();
    if (m_enabled == 0) {
        return;
    }
    if (m_step != nullptr) {
        flow_base* next = m_step->Update();
        // When a step built its successor, Build has already destroyed the old one and next equals
        // m_step. Only a null result leaves the finished step in the storage, to be destroyed
        // here.
        if (next == nullptr && m_step != nullptr) {
            m_step->~flow_base();
        }
        m_step = next;
        // A running step keeps the countdown still and makes a finish request wait until the chain
        // has ended.
        return;
    }
    if (m_counting != 0 && m_expired == 0 && m_first != nullptr) {
        const float previous = m_time;
        // The time stands still while the first form is dead or without vitality.
        if (m_first->GetVitality() > 0.0f && !IsInCategory(m_first, kActDead)) {
            m_time -= m_stage->FrameFactor();
        }
        if (m_time < 0.0f) {
            Build<ninpo_wait>();
            m_expired = 1;
        } else if (!m_stage->IsVoicePlaying()) {
            CloseOpenBalloon(*m_stage);
            const float half = m_limit * 0.5f;
            if (m_time <= half && half < previous) {
                Announce(0);
            } else if (m_time <= m_limit && m_limit < previous) {
                Announce(1);
            }
        }
    }
    // Checked after the countdown, so if both fall in the same frame, Finish can replace the
    // freshly built ninpo_wait with its own chain.
    if (m_finishing != 0) {
        if (m_first != nullptr) {
            m_first->SetFinalFinished();
        }
        Finish();
    }
}

} // namespace final_battle
