#pragma once
// The base of the two controllers that own fighting characters on the action stage (the enemy and the
// player controller): the contract by which the cast manager lends a controller its pools, the
// enumeration others walk (GetNum, GetMaxNum, GetActor), and the services written once over it.
//
// Threads: the enumeration and the services run on the update worker; the cast jobs call only the
// derived controllers' locked queries.

#include "Game/Obj/ActCast/ActCastManager.h"
#include "Game/Obj/Chara/DefeatTally.h"

#include <atomic>
#include <cstdint>

class CActCast;
class CActCharacter;
class CPolyTouch;

class CActCastCtrlBase {
public:
    CActCastCtrlBase() = default;
    virtual ~CActCastCtrlBase();
    CActCastCtrlBase(const CActCastCtrlBase&) = delete;
    CActCastCtrlBase& operator=(const CActCastCtrlBase&) = delete;

    // The counts of each CAST_POOL kind the controller wants; the base wants none. Returns `out`.
    virtual std::int32_t* GetCastPoolRequest(std::int32_t out[kCastPoolCount]) const;
    // The pools the manager carved for this controller's own request; the base keeps nothing.
    virtual void SetCastPool(void* const pools[kCastPoolCount]);
    // The characters the controller manages now, and the number of indices GetActor answers for.
    virtual std::int32_t GetNum() const { return 0; }
    virtual std::int32_t GetMaxNum() const { return 0; }
    // A factor for how welcome another attacker of `charaId` on `target` is; neutral in the base.
    virtual float GetAttackWeight(const CActCharacter* chara, std::int32_t charaId, const CActCast* target) const;
    // The character at an index, null for an empty one.
    virtual CActCharacter* GetActor(std::int32_t index) const;
    // The active managed character nearest to `chara` (never `chara` itself), of another team only
    // and drawable only when asked; of equal distances the lower index. Null when none.
    virtual CActCharacter* SearchNearest(const CActCharacter* chara, bool bActiveOnly, bool bOtherTeamOnly) const;
    // Managed characters, active or not, whose team differs from `chara`'s; 0 for null.
    virtual std::int32_t GetOtherTeamNum(const CActCharacter* chara) const;
    // Every managed character takes the field's collision blocks (the third left out).
    virtual void BroadcastA(const CPolyTouch* a, const CPolyTouch* b);
    // Every managed character stops its looping sounds and voice.
    virtual void BroadcastB();

    bool IsEnable() const { return m_bEnable != 0; }
    void SetEnable(bool on) { m_bEnable = on ? 1 : 0; }

    // The defeats of this controller's characters this mission (its bodies count themselves in).
    CDefeatTally& GetDefeatTally() { return m_Defeats; }
    const CDefeatTally& GetDefeatTally() const { return m_Defeats; }

protected:
    std::uint8_t m_bEnable = 1;
    CDefeatTally m_Defeats;
};

// The global switch that lets the brains and pads control the characters (1 on). The stage sets it when
// play starts; an event's camera turns it off while it holds the stream. Set from the characters' jobs.
void SetCharaControlEnable(std::uint8_t on);
bool IsCharaControlEnable();
