#pragma once
// The characters of online play: ten network slots, each with a player body and a common-enemy body
// lent from the cast pools 10 and 11, a brain per slot and the local player's slot. It publishes
// itself while it lives (between Init and Exit); the local-player lookups ask it first. Nothing in the
// present flows initialises it: online play would, with the transport beneath it. Update worker.

#include "Game/Obj/Brain/BrainAI.h"
#include "Game/Obj/Brain/BrainPad.h"
#include "Game/Obj/CastCtrlBase.h"
#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

class CActCastThreadCtrl;
class CNetPlayable;
class CNetZako;
struct CharaDressData;

// What RequestAppear copies whole and Appear reads.
struct NetAppearRecord {
    std::uint32_t charaId = 0; // below 70 a player body, 70..94 a common enemy, 95 and up refused
    Vector4 pos;
    Vector4 rot;
    std::int32_t level = 0;   // Appear sets 98 (player body) or 44 (common enemy)
    std::int32_t aiLevel = 0; // 0..4: the AI brain's level is 45 + this
    std::uint8_t dress = 0;                    // a player body's costume set (0 or 1)
    const CharaDressData* dressData = nullptr; // null: the default dress
};

// What the online set-up writes for each slot before its first appearance: six words, one setter each.
// Nothing here reads them yet; the online mode that fills them gives them their use.
struct NetStartRecord {
    static constexpr std::int32_t kFieldNum = 6;
    std::int32_t field[kFieldNum] = {};
};
const NetStartRecord& GetNetStartRecord(std::int32_t slot);
// False (and nothing written) for a slot outside the ten.
bool SetNetStartValue0(std::int32_t slot, std::int32_t value);
bool SetNetStartValue1(std::int32_t slot, std::int32_t value);
bool SetNetStartValue2(std::int32_t slot, std::int32_t value);
bool SetNetStartValue3(std::int32_t slot, std::int32_t value);
bool SetNetStartValue4(std::int32_t slot, std::int32_t value);
bool SetNetStartValue5(std::int32_t slot, std::int32_t value);
void ClearNetStartRecords();

class CNetCharaCtrl : public CActCastCtrlBase {
public:
    static constexpr std::int32_t kSlotNum = 10;
    static constexpr std::uint64_t kAreaBytes = 4ull << 20;
    static constexpr std::uint64_t kWorkBytes = kAreaBytes * kSlotNum;
    static constexpr std::int32_t kPlayerLevel = 98;
    static constexpr std::int32_t kZakoLevel = 44;
    static constexpr std::int32_t kAiLevelBase = 45;
    // Whole heat gauges a body appears with, as every appearing player body does.
    static constexpr std::int32_t kHeatLevel = 5;

    CNetCharaCtrl() = default;
    ~CNetCharaCtrl() override;

    // The published controller, null outside Init .. Exit.
    static CNetCharaCtrl* GetInstance();

    void Init();
    void Exit();

    std::int32_t* GetCastPoolRequest(std::int32_t out[kCastPoolCount]) const override;
    void SetCastPool(void* const pools[kCastPoolCount]) override;
    // The scene's pools go: the bodies leave and the slots keep none.
    void ReleaseCastPool();
    std::int32_t GetNum() const override { return static_cast<std::int32_t>(m_live); }
    std::int32_t GetMaxNum() const override { return kSlotNum; }
    CActCharacter* GetActor(std::int32_t index) const override { return GetChara(index); }

    void SetLocalSlot(std::int32_t slot, std::int32_t number);
    // Mode 2 or 3: the slot's AI brain.
    void SetAISlot(std::int32_t slot, std::int32_t number, std::uint32_t mode);
    // Stored when the slot has no appearance pending; false otherwise.
    bool RequestAppear(std::int32_t slot, const NetAppearRecord& record, std::int8_t delay);
    // The delays count down; a slot whose delay reaches 0 appears. A new player body's physics anim
    // info is built one stage a frame.
    void Update();
    bool IsPhysicsPending(std::int32_t slot) const { return m_physicsPending[slot]; }
    // The next Update resets the current camera (the back, lock-on or horizontal one, as requested).
    void RequestCameraSnap() { m_cameraSnap = 1; }
    // Each live body shown by its draw flag and, alive, updating and not about to appear, registered.
    void RegisterCasts(CActCastThreadCtrl& registry);

    // The body in use in slot i, null for none (and for i past the slots).
    CActCharacter* GetChara(std::int32_t i) const;
    CActCharacter* GetLocalChara() const { return m_localIndex >= 0 ? GetChara(m_localIndex) : nullptr; }
    std::int32_t GetLocalIndex() const { return m_localIndex; }
    std::uint32_t GetBrainMode(std::int32_t slot) const { return m_brainMode[slot]; }
    std::int8_t GetDelay(std::int32_t slot) const { return m_delay[slot]; }
    // Suspension puts the pad brain in state 6; a resume restores the state before.
    void SuspendPad(bool resume);
    void SetPadState(std::int32_t state) { m_pad.SetState(state); }
    CBrainPad& GetPadBrain() { return m_pad; }
    CBrainAI& GetSlotBrain(std::int32_t slot) { return m_brains[slot]; }

protected:
    // Builds the character on the slot's work area; false leaves the slot without a body.
    virtual bool CreateBody(CActCharacter& body, const NetAppearRecord& record, std::int32_t slot);
    void Appear(std::int32_t slot, const NetAppearRecord& record);
    // Both bodies of the slot keep the number it was given (a negative one is none).
    void GiveNumber(std::int32_t slot, std::int32_t number);

    CBrainPad m_pad;
    CBrainAI m_brains[kSlotNum];
    CNetPlayable* m_playables[kSlotNum] = {};
    CNetZako* m_zakos[kSlotNum] = {};
    CActCharacter* m_charas[kSlotNum] = {};
    std::uint32_t m_brainMode[kSlotNum] = {};
    std::uint32_t m_live = 0;
    std::int32_t m_spare = -1;
    std::int32_t m_localIndex = -1;
    void* m_block = nullptr;
    void* m_areas[kSlotNum] = {};
    NetAppearRecord m_records[kSlotNum];
    std::int8_t m_delay[kSlotNum] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // A player body's physics anim info is built one stage a frame; false once it is done.
    bool m_physicsPending[kSlotNum] = {};
    std::uint8_t m_cameraSnap = 0;
    std::int32_t m_padStateBefore = 0;
};
