#pragma once
// The scene's cast pools: thirteen typed pools carved from one block of the game heap, every object
// constructed at creation, lent in order and destroyed with the block at Exit. Each kind's class is
// known only through its entry in the factory table (size, construct in place, destroy, the address
// of its CActCast part), which that class's own unit registers. One manager at a time publishes itself.

#include "Source_Dx11/System/Mutex.h"

#include <cstdint>

class CActCast;
class CActPlayable;
class CActZako;
class CActGimicZako;
class CActZKSaru;
class CActFlyZako;
class CActFestivalZako;
class CActGrpZako;
class CActTentacleZako;
class CActRide;
class CNetPlayable;
class CNetZako;
class CActBossZudize;

enum CAST_POOL : std::int32_t {
    kCastPoolCast = 0,
    kCastPoolPlayable = 1,
    kCastPoolZako = 2,
    kCastPoolGimicZako = 3,
    kCastPoolZakoSaru = 4,
    kCastPoolFlyZako = 5,
    kCastPoolFesZako = 6,
    kCastPoolGrpZako = 7,
    kCastPoolTentacleZako = 8,
    kCastPoolRide = 9,
    kCastPoolNetPlayable = 10,
    kCastPoolNetZako = 11,
    kCastPoolZudize = 12,
};
inline constexpr std::int32_t kCastPoolCount = 13;
// Counts are kept in 16 bits.
inline constexpr std::int32_t kCastPoolMaxCount = 65535;

// One kind's class, as the pools see it.
struct CastPoolKind {
    std::uint64_t size = 0; // sizeof the class; alignment at most 16
    void (*construct)(void* place) = nullptr;
    void (*destroy)(void* object) = nullptr;
    CActCast* (*castPart)(void* object) = nullptr;
};

// The factory table. A kind's unit registers its entry before any scene creates pools; null removes
// it. Returns the entry it replaces.
const CastPoolKind* SetCastPoolKind(CAST_POOL kind, const CastPoolKind* entry);
const CastPoolKind* GetCastPoolKind(CAST_POOL kind);

// The shared work of the character code: always used under `lock`.
struct CastSubList {
    struct Record {
        CActCast* cast = nullptr;
        std::uint8_t data[16] = {};
    };
    std::uint32_t countA = 0;
    CActCast* listA[10] = {};
    std::uint32_t countB = 0;
    Record listB[5] = {};
    Vyxlib::CMutex lock;
};

class CActCharacter;

// What the manager's searches and broadcasts ask of a character, which the character classes answer;
// an entry left null answers false or does nothing.
struct CastPoolCharaServices {
    // A playable that has gone down and waits to be revived (its character state 3).
    bool (*isDownAndWaiting)(CActCast* cast) = nullptr;
    // A gimmick enemy neither flag of which is set and whose use word is 0.
    bool (*isGimicFree)(CActCast* cast) = nullptr;
    // A character in its exempt state keeps its sounds through "stop all".
    bool (*isSoundExempt)(CActCast* cast) = nullptr;
    void (*pauseSounds)(CActCast* cast) = nullptr;
    void (*resumeSounds)(CActCast* cast) = nullptr;
    void (*stopSounds)(CActCast* cast) = nullptr;
    void (*stopEffects)(CActCast* cast) = nullptr;
    // The CActPlayable part of a network playable of pool 10.
    CActPlayable* (*netPlayablePart)(void* object) = nullptr;
};
// The table the character classes bind (null clears it); returns the table it replaces.
const CastPoolCharaServices* SetCastPoolCharaServices(const CastPoolCharaServices* services);

class CActCastManager {
public:
    CActCastManager() = default;
    ~CActCastManager();
    CActCastManager(const CActCastManager&) = delete;
    CActCastManager& operator=(const CActCastManager&) = delete;

    // Scene initialisation: an empty manager, published as the instance.
    void Init();
    // Scene exit, after every pooled cast is out of use: each object destroyed, the block freed, the
    // instance cleared.
    void Exit();

    // Bytes of the block for these counts: each pool rounded to 32 bytes, then the two cast lists.
    // 0 (with a debug line) for a negative count, a count above 65,535 or a kind without a class.
    static std::uint64_t CalcSize(const std::int32_t counts[kCastPoolCount]);
    // Takes the block and constructs every object. False (with a debug line) for a second creation,
    // counts CalcSize refuses, or a block the heap cannot give; the pools then stay empty.
    [[nodiscard]] bool Create(const std::int32_t counts[kCastPoolCount]);

    // Entry k gets the next counts[k] objects of pool k, or null for a count below 1 or a lend past
    // the pool. Returns `out`.
    void** LendCastAll(void* out[kCastPoolCount], const std::int32_t counts[kCastPoolCount]);
    // The next unlent object of the kind for n of them, or null for n < 1 (n < 0 for the playables,
    // which lend one for n = 0 without counting it) or past the pool ("Error %s CastLendNum Over").
    void* Lend(CAST_POOL kind, std::int32_t n);
    CActCast* LendCast(std::int32_t n) { return static_cast<CActCast*>(Lend(kCastPoolCast, n)); }
    CActPlayable* LendPlayable(std::int32_t n) {
        return static_cast<CActPlayable*>(Lend(kCastPoolPlayable, n));
    }
    CActZako* LendZako(std::int32_t n) { return static_cast<CActZako*>(Lend(kCastPoolZako, n)); }
    CActGimicZako* LendGimicZako(std::int32_t n) {
        return static_cast<CActGimicZako*>(Lend(kCastPoolGimicZako, n));
    }
    CActZKSaru* LendZakoSaru(std::int32_t n) { return static_cast<CActZKSaru*>(Lend(kCastPoolZakoSaru, n)); }
    CActFlyZako* LendFlyZako(std::int32_t n) { return static_cast<CActFlyZako*>(Lend(kCastPoolFlyZako, n)); }
    CActFestivalZako* LendFesZako(std::int32_t n) {
        return static_cast<CActFestivalZako*>(Lend(kCastPoolFesZako, n));
    }
    CActGrpZako* LendGrpZako(std::int32_t n) { return static_cast<CActGrpZako*>(Lend(kCastPoolGrpZako, n)); }
    CActTentacleZako* LendTentacleZako(std::int32_t n) {
        return static_cast<CActTentacleZako*>(Lend(kCastPoolTentacleZako, n));
    }
    CActRide* LendRide(std::int32_t n) { return static_cast<CActRide*>(Lend(kCastPoolRide, n)); }
    CNetPlayable* LendNetPlayable(std::int32_t n) {
        return static_cast<CNetPlayable*>(Lend(kCastPoolNetPlayable, n));
    }
    CNetZako* LendNetZako(std::int32_t n) { return static_cast<CNetZako*>(Lend(kCastPoolNetZako, n)); }
    CActBossZudize* LendZudize(std::int32_t n) {
        return static_cast<CActBossZudize*>(Lend(kCastPoolZudize, n));
    }

    // Every constructed cast that is active and neither `excepted` nor one of the non-null entries of
    // `keep` (16 of them, or null) takes the update and draw flags: the cut-ins stop the stage with it.
    void SetActiveAll(const CActCast* excepted, bool update, bool draw, CActCast* const* keep);
    // The first character (kinds 1 to 12) whose cast id is `id`, or null.
    CActCast* GetCharaById(std::uint32_t id) const;
    // The gimmick enemy whose CActCast part is `cast`, or null.
    CActGimicZako* SearchGimicZako(const CActCast* cast) const;
    // A player character's cast: the playable (then the network playable) of the same cast id; null
    // for another object type or when none matches.
    CActPlayable* SearchPlayable(const CActCast* cast) const;
    // The first active playable that is down and waiting, within `radius` of `cast`; null when none.
    CActPlayable* SearchPlayableInRange(const CActCast* cast, float radius) const;
    // The nearest free gimmick enemy of `cast`'s team (of equal distances the lower index); null.
    CActGimicZako* SearchNearGimicZako(const CActCast* cast) const;
    // Playable i, or with net play the network playable i's player part; null past the pool.
    CActPlayable* GetPlayable(std::int32_t i) const;
    // Every active character's sounds: paused, resumed, stopped with its effects unless exempt, or
    // stopped (paused when exempt).
    void PauseCharaSoundAll() const;
    void ResumeCharaSoundAll() const;
    void StopCharaSoundAll() const;
    void StopOrPauseCharaSoundAll() const;
    std::int32_t GetPlayableNum() const { return m_lent[kCastPoolPlayable]; }
    // Object i of the pool, or null past it.
    void* GetPoolObject(CAST_POOL kind, std::int32_t i) const;

    std::uint16_t GetCapacity(CAST_POOL kind) const { return m_capacity[kind]; }
    std::uint16_t GetLent(CAST_POOL kind) const { return m_lent[kind]; }
    void* GetPool(CAST_POOL kind) const { return m_pool[kind]; }
    CActCast* const* GetAllCasts() const { return m_allCasts; }
    std::uint32_t GetAllCount() const { return m_allCount; }
    CActCast* const* GetCharaCasts() const { return m_charaCasts; }
    std::uint32_t GetCharaCount() const { return m_charaCount; }
    const void* GetBlock() const { return m_block; }

    // The published manager, null outside Init .. Exit.
    static CActCastManager* GetInstance();
    // The instance's shared work, null when no manager exists.
    static CastSubList* GetSubList();
    // The characters that launched the flying special (list A of the shared work; the bodies are the
    // character code's). Add refuses a full list and a character already listed; invalid entries are
    // dropped first.
    static bool AddHishouChara(CActCharacter* chara);
    static bool RemoveHishouChara(CActCharacter* chara);
    static std::int32_t CountHishouChara();

private:
    void ClearPools();

    void* m_block = nullptr;
    std::uint16_t m_capacity[kCastPoolCount] = {};
    std::uint16_t m_lent[kCastPoolCount] = {};
    void* m_pool[kCastPoolCount] = {};
    const CastPoolKind* m_kinds[kCastPoolCount] = {}; // the entries the objects were built by
    CActCast** m_allCasts = nullptr;
    std::uint32_t m_allCount = 0;
    CActCast** m_charaCasts = nullptr;
    std::uint32_t m_charaCount = 0;
    CastSubList m_subList;
};
