#pragma once
// The final battle boss's scripted special attack. A countdown runs while the boss's first form
// lives; when it runs out the boss performs its art, vanishes, speaks, a sun falls on the arena with
// a rain of blows and breaks, and the boss comes back. A finish request makes it speak under normal
// time and change into its second form. The production is a chain of small steps, each built in one
// storage over the one before; a step hands on what the next needs explicitly. Update worker only.

#include "Engine/Effect/EffectRequest.h"
#include "Game/Scene/FinalBattle/FinalBattleTable.h"
#include "Source_Dx11/System/Vector4.h"

#include <cstddef>
#include <cstdint>
#include <new>

class CActCharacter;
class CActPlayable;
struct AtkHitParam;

namespace final_battle {

class CStageDirector;

struct SunBlowEntry {
    float start;
    float end;
    float damage;
    std::int32_t reaction;
};
inline constexpr std::int32_t kSunBlowCount = 22;
extern const SunBlowEntry kSunBlows[kSunBlowCount];

struct ProductionLine {
    std::int32_t textId; // -1 none
    const char* voice;   // the first form's cue, null none
};
inline constexpr std::int32_t kProductionLineCount = 7;
extern const ProductionLine kProductionLines[kProductionLineCount];

enum class BalloonState : std::uint8_t { Closed, Opening, Waiting, Closing };

// What the production reaches outside itself; the scene's stage serves the running game.
class IFlowStage {
public:
    virtual ~IFlowStage() = default;
    virtual float FrameFactor() const = 0;
    // The cut-in field's running flag and id (-1 none); false without a cut-in field.
    virtual bool GetCutin(bool* running, std::int32_t* id) const = 0;
    virtual std::int32_t ListFighters(CActPlayable* out[kFighterMax]) = 0;
    virtual bool IsVoicePlaying() const = 0;
    virtual void PlayVoice(const char* cue) = 0;
    virtual BalloonState GetBalloon() const = 0;
    virtual void CloseBalloon() = 0;
    // A waiting balloon's text replaced; otherwise the in-battle narration.
    virtual void ReplaceBalloonText(std::int32_t textId) = 0;
    virtual void ShowInfoText(std::int32_t textId) = 0;
    // -1 when refused (no effect controller, or 192 effects live).
    virtual EffectHandle CreateEffect(const char* name, const Vector4& pos, const Vector4& colour,
                                      const Vector4& scale) = 0;
    virtual bool IsEffectLive(EffectHandle handle) = 0;
    virtual bool GetEffectPos(EffectHandle handle, Vector4* pos) = 0;
    virtual void SetEffectPos(EffectHandle handle, const Vector4& pos) = 0;
    virtual void StopEffect(EffectHandle handle) = 0;
    virtual void CreateHit(const AtkHitParam& param) = 0;
    virtual void SetGameSpeed(float speed) = 0;
    virtual void SetPlayerControl(bool on) = 0;
    // The stage being fought's party holds `id`.
    virtual bool IsInFoughtParty(std::int32_t id) const = 0;
    virtual void SwitchPlayer(std::int32_t id) = 0;
};

class CFlowProducer {
public:
    static constexpr float kLimit = 3600.0f;
    static constexpr std::int32_t kFirstForm = 27;
    static constexpr std::int32_t kSecondForm = 20;

    class flow_base;

    CFlowProducer();
    ~CFlowProducer();
    CFlowProducer(const CFlowProducer&) = delete;
    CFlowProducer& operator=(const CFlowProducer&) = delete;

    void SetStage(IFlowStage* stage) { m_stage = stage; }
    void Update();
    void Bind(CActCharacter* first, CActCharacter* second, CStageDirector* director);
    void Reset();
    bool IsRunning() const { return m_enabled != 0 && m_step != nullptr; }
    void Announce(std::int32_t index);

    void SetEnabled(bool on) { m_enabled = on ? 1 : 0; }
    bool IsEnabled() const { return m_enabled != 0; }
    void SetCounting(bool on) { m_counting = on ? 1 : 0; }
    void SetFinishing(bool on) { m_finishing = on ? 1 : 0; }
    bool IsExpired() const { return m_expired != 0; }
    bool IsCutinSeen() const { return m_cutinSeen != 0; }
    float GetTime() const { return m_time; }
    // The line the countdown or a step announced last, -1 before any.
    std::int32_t GetLastLine() const { return m_lastLine; }
    // The running step's name, null when none.
    const char* GetStepName() const;

    CActCharacter* First() const { return m_first; }
    CActCharacter* Second() const { return m_second; }
    // The first form while its cast is active, else the second.
    CActCharacter* Current() const;
    IFlowStage& Stage() const { return *m_stage; }

    // Builds step T in the storage over the current one; what T needs of the old step is passed by
    // value, never read from the storage.
    template <class T, class... Args>
    flow_base* Build(Args&&... args);

private:
    void WatchCutin();
    void Finish();

    CActCharacter* m_first = nullptr;
    CActCharacter* m_second = nullptr;
    CStageDirector* m_director = nullptr;
    IFlowStage* m_stage = nullptr;
    float m_time = kLimit;
    float m_limit = kLimit;
    std::uint8_t m_enabled = 0;
    std::uint8_t m_finishing = 0;
    std::uint8_t m_counting = 0;
    std::uint8_t m_expired = 0;
    std::uint8_t m_cutinSeen = 0;
    std::int32_t m_lastLine = -1;
    flow_base* m_step = nullptr;
    alignas(std::max_align_t) std::byte m_storage[64];
};

class CFlowProducer::flow_base {
public:
    explicit flow_base(CFlowProducer* producer) : m_producer(producer) {}
    virtual ~flow_base() = default;
    // The step that runs next frame: this one (stay), null (end) or a successor built over it.
    virtual flow_base* Update() = 0;
    virtual const char* Name() const = 0;
    CFlowProducer& Producer() const { return *m_producer; }

private:
    CFlowProducer* m_producer;
};

template <class T, class... Args>
CFlowProducer::flow_base* CFlowProducer::Build(Args&&... args) {
    static_assert(sizeof(T) <= sizeof(m_storage) && alignof(T) <= alignof(std::max_align_t));
    if (m_step != nullptr) {
        m_step->~flow_base();
        m_step = nullptr;
    }
    m_step = new (m_storage) T(this, static_cast<Args&&>(args)...);
    return m_step;
}

} // namespace final_battle
