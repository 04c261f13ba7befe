#pragma once
// The flag of the flag battle: a pole with a cloth of eight bones, carried by whoever holds it. While
// held it follows its holder (at one of the holder's joints, or at the holder's place) and its cloth
// swings once a frame; a counter raised per capture shows that many of its meshes. The holder, the
// attachment and the chain are kept under the flag's lock: pick-ups and the referee release it from
// the cast jobs while the flag updates.

#include "Game/Obj/CObj/FlagChain.h"
#include "Game/Obj/Cast/Cast.h"

#include <cstdint>
#include <mutex>

class CActCast;

class CBrassiereFlag : public CCast {
public:
    static constexpr std::int32_t kMaskedMeshMax = 30;

    CBrassiereFlag() = default;
    // A flag made in its own memory gives it back even when its owner's Exit never ran.
    ~CBrassiereFlag() override;
    const char* GetClassName() const override { return "CBrassiereFlag"; }

    bool CreateParts(std::int32_t part, const stCreateParts& create, void* buffer) override;
    void Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) override;

    // A new holder: the flag goes to its joint `jointName` (null: the holder's place); false when the
    // model is not a flag's (fewer than 12 joints; logged) and the flag stays free.
    bool SetHolder(CActCast* holder, const char* jointName);
    // Only the holder releases the flag.
    void ClearHolder(const CActCast* character);
    CActCast* GetHolder();
    void ResetCounter() { m_counter = 1; }
    void AddCounter() { ++m_counter; }
    std::int32_t GetCounter() const { return m_counter; }
    std::int32_t GetMeshCount() const { return m_meshCount; }
    void AddWind(const Vector4& v);
    // The chain as the last update left it (a copy, under the lock).
    FlagChain GetChain();

private:
    void Attach();

    std::int32_t m_counter = 0;
    std::int32_t m_meshCount = 0;
    std::mutex m_lock;
    CActCast* m_holder = nullptr;    // under m_lock
    std::int32_t m_holderJoint = -1; // under m_lock; -1: the holder's place
    FlagChain m_chain;               // under m_lock
};
