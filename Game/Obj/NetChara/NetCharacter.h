#pragma once
// The bodies of online play: a player body and a common-enemy body, each with the network part that
// one of the network controller's ten slots needs. No remote state drives them yet: they run the
// ordinary brain and action machinery of their base classes, with the network steps after them.

#include "Engine/Effect/EffectRequest.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Zako/ActZako.h"

#include <cstdint>

class CNetCharacter {
public:
    static constexpr std::int32_t kEffectMax = 12;
    // Parts 34..43 keep their own motion speed.
    static constexpr std::int32_t kOwnSpeedFirst = 34;
    static constexpr std::int32_t kOwnSpeedLast = 43;

    CNetCharacter() = default;
    virtual ~CNetCharacter();
    CNetCharacter(const CNetCharacter&) = delete;
    CNetCharacter& operator=(const CNetCharacter&) = delete;

    // Slows or speeds the body to follow its remote owner.
    virtual void SetPlaySpeed(float speed) = 0;
    virtual void NetHook() {}

    // 1 player body, 2 common-enemy body.
    std::int32_t GetNetKind() const { return m_netKind; }
    void SetNetKind(std::int32_t kind) { m_netKind = kind; }
    // The slot number the controller handed over.
    std::int32_t GetNumber() const { return m_number; }
    void SetNumber(std::int32_t number) { m_number = number; }
    bool IsScapegoatBlocked() const { return m_scapegoatBlock != 0; }
    // A healing item asked for at the right hand, served once by the next sync.
    void RequestDrop(std::int32_t item) { m_pendingItem = item; }
    std::int32_t GetPendingDrop() const { return m_pendingItem; }
    // Effects the body owns; false once it holds kEffectMax.
    bool KeepEffect(EffectHandle handle);
    std::int32_t GetEffectCount() const { return m_netEffectCount; }

    // The scapegoat ball test: while the body is in status 10 the statue is spent. The body's update
    // (on a registry job) notes it; the controller's next update, alone on the update worker, spends it.
    static constexpr std::int32_t kScapegoatStatus = 10;
    static constexpr float kScapegoatBallChange = -99999.0f;
    bool TakeBallTest() {
        const bool due = m_ballTest != 0;
        m_ballTest = 0;
        return due;
    }

    // An art (an action of category 15) makes its attacks only with its own data: a body that plays an
    // art its action data does not hold (the remote asked for one this side has not loaded) makes none.
    static bool IsArtRefused(const CActCharacter& body);

protected:
    void ResetNetData();
    // The network step after the base pipeline of either body.
    void UpdateNetSteps(const CActCharacter& body) { m_ballTest = body.IsState(kScapegoatStatus) ? 1 : 0; }
    // A network body summons no scapegoat: the refusal is kept in the block byte.
    bool BlockScapegoat() {
        m_scapegoatBlock = 1;
        return false;
    }
    // Once per request: a healing item hops out of the body's right hand (its centre without one).
    void ServeDrop(CActCharacter& body);
    // Every part but the ones with their own speed plays at `speed`.
    static void PlayPartsAt(CCast& body, float speed);

    std::int32_t m_netKind = 0;
    std::int32_t m_number = -1;
    std::uint8_t m_scapegoatBlock = 0;
    std::uint8_t m_ballTest = 0;
    std::int32_t m_pendingItem = -1;
    EffectHandle m_netEffects[kEffectMax] = {};
    std::int32_t m_netEffectCount = 0;
};

class CNetPlayable : public CActPlayable, public CNetCharacter {
public:
    CNetPlayable() { m_netKind = 1; }
    const char* GetClassName() const override { return "CNetPlayable"; }
    std::int32_t ResetData() override;
    // A player body's motions start at their first frame, whatever start the caller gives.
    void PlayAnim(std::int32_t part, const CastAnimPlay& play) override;
    void Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) override;
    void Sync() override;
    bool TrySummonScapegoat(std::int32_t /*zako*/, std::int32_t /*number*/) override { return BlockScapegoat(); }
    void CreateAttackHit(std::int32_t record, float life, float rate) override;
    void CreateBlastHit() override;
    void CreateSpecialHit(bool last, std::int32_t index) override;
    void SetPlaySpeed(float speed) override;
    // Shows or hides the effects the body keeps.
    void SetEffectsVisible(bool shown);
    // An AI brain takes its current target again, with the cast's character part looked up afresh.
    void ResetBrainTarget();
};

class CNetZako : public CActZako, public CNetCharacter {
public:
    CNetZako() { m_netKind = 2; }
    const char* GetClassName() const override { return "CNetZako"; }
    std::int32_t ResetData() override;
    void Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) override;
    void Sync() override;
    bool TrySummonScapegoat(std::int32_t /*zako*/, std::int32_t /*number*/) override { return BlockScapegoat(); }
    void CreateAttackHit(std::int32_t record, float life, float rate) override;
    void CreateBlastHit() override;
    void CreateSpecialHit(bool last, std::int32_t index) override;
    void SetPlaySpeed(float speed) override;
};

// The cast pools 10 and 11 (the composition root calls it; repeated calls do nothing).
void RegisterNetCharaPoolKinds();
