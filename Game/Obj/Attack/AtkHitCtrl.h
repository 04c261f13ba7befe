#pragma once
// The stage's pool of attack hit objects. Characters, bullets, bombs, breakables and gimmicks make
// their attacks here from any thread (the registry's jobs, bullet updates, the gimmicks' Sync); the
// scene's update worker registers the live ones with the cast registry and ends the spent ones. The
// render worker may still draw a spent object from the previous frame's lists, so it is cleared only
// in the sync walk after the update that ended it.
//
// Lock order: a bullet or bomb creates its hit while holding the bullet pool's lock, so this pool's
// lock is always taken inside that one, never the reverse.

#include "Game/Obj/ActCast/AtkHitObj.h"
#include "Game/Obj/AtkHitSink.h"
#include "Source_Dx11/System/Mutex.h"

#include <array>
#include <cstdint>

class CActCastThreadCtrl;

// An attack a creator keeps to act on later: the index alone may by then name another attacker's
// object, so every use checks the serial the object was started with.
struct AtkHitHandle {
    std::int32_t index = -1;
    std::uint32_t serial = 0;

    bool IsValid() const { return index >= 0; }
};

class CAtkHitCtrl : public IAtkHitSink {
public:
    static constexpr std::int32_t kObjNum = 128;

    CAtkHitCtrl() = default;
    ~CAtkHitCtrl() override;
    CAtkHitCtrl(const CAtkHitCtrl&) = delete;
    CAtkHitCtrl& operator=(const CAtkHitCtrl&) = delete;

    // Update worker. Init publishes the pool as the running stage's (GetAtkHitSink, GetActive); the
    // registry (null in tests that only watch the lifetimes) gets the live objects each Update.
    void Init(CActCastThreadCtrl* registry);
    void Exit();
    // Once a frame, before the registry's round: ends spent objects, registers the others by owner
    // serial and then their own, so the pair step meets them in one order whichever creator's job
    // took a slot first.
    void Update();
    // Main thread, in the sync walk: clears the objects the update just ended; until then they are
    // out of the count, the registry and Resolve, but keep their slot and their fields.
    void Sync();

    // Any thread: starts a free object from the block; its index, -1 when all are in use.
    std::int32_t Create(const AtkHitParam& param) override;
    // The same, as a handle that carries the new object's serial.
    AtkHitHandle CreateHandle(const AtkHitParam& param);
    // Starts `obj` again from the block: a new serial, not counted again.
    void Restart(CAtkHitObj* obj, const AtkHitParam& param);
    // The object's next Update ends it, unless its block made it immortal (negative lifetime).
    void Remove(std::int32_t index);
    // As Remove, only while the handle's object is still the one it was given.
    void Remove(const AtkHitHandle& handle);
    // The handle's object while it is still that attack, else null. An object is freed only in the
    // sync walk, so the pointer holds for the rest of the registry's round.
    CAtkHitObj* Resolve(const AtkHitHandle& handle);

    CAtkHitObj* Get(std::int32_t index) override;
    bool IsLive(std::int32_t index, std::uint32_t serial) override { return Resolve({index, serial}) != nullptr; }
    CAtkHitObj* GetObj(std::int32_t index) { return &m_Objs[static_cast<std::size_t>(index)]; }
    float GetLifeTime(std::int32_t index) const { return m_Objs[static_cast<std::size_t>(index)].GetLife(); }
    void SetLifeTime(std::int32_t index, float life) { m_Objs[static_cast<std::size_t>(index)].SetLife(life); }
    std::int32_t GetLiveCount() const { return m_LiveCount; }

    // The pool of the running stage, null outside one.
    static CAtkHitCtrl* GetActive();

private:
    std::int32_t CreateLocked(const AtkHitParam& param);

    std::array<CAtkHitObj, kObjNum> m_Objs;
    std::array<std::uint8_t, kObjNum> m_Ending{}; // ended by Update, cleared by the next Sync
    std::array<std::int16_t, kObjNum> m_Order{};  // Update's registration order
    Vyxlib::CMutex m_Lock;
    std::int32_t m_LiveCount = 0;
    CActCastThreadCtrl* m_pRegistry = nullptr;
};
