#pragma once
// The field objects' static parameters: which object ids each stage may place, one 80-byte record per
// object id, the behaviour of every physics record, the effect and sound names the records point at,
// and the per-sound cool-down that keeps one sound from restarting while it plays. Filled once by the
// static-data load; read afterwards by the update worker and the object code on the cast jobs.

#include "Engine/File/FileNameInfo.h"

#include <cstdint>

struct GimmickParamRecord {
    std::int32_t kind; // 0..3 breakable, 4 blast, 6 vanishing, 5 and 7 up other physics
    float vitality;    // below 0: unbreakable
    float size[3];
    std::uint32_t reserved;
    std::int32_t breakStages;
    float blastRadius;
    float attackDamage;
    std::int32_t launchRise;
    std::int32_t launchPush;
    std::int32_t bounceClass;
    std::int32_t status;
    std::int32_t reaction;
    std::int32_t knockBack;
    std::int32_t breakEffect;
    std::int32_t breakSound;
    std::int32_t stageEffect;
    std::int32_t stageSound;
    std::int32_t hitSound;
};
static_assert(sizeof(GimmickParamRecord) == 80);

class CPhysicsObjectBehavior;
// Makes the behaviour of the physics record in pool slot `slot` (0..47); the physics objects register it.
using GimmickBehaviorFactory = CPhysicsObjectBehavior* (*)(std::int32_t slot, std::int32_t kind,
                                                           const GimmickParamRecord& record);

class CGimmickParameter {
public:
    static constexpr FileId kParamFile = 14089;
    static constexpr FileId kResourceFile = 9298;
    static constexpr std::int32_t kListCount = 89;
    static constexpr std::int32_t kListLength = 15;
    static constexpr std::int32_t kRecordMax = 256;
    static constexpr std::int32_t kBehaviorMax = 48;
    static constexpr std::int32_t kEffectNames = 22;
    static constexpr std::int32_t kSoundNames = 25;
    static constexpr float kSoundCoolDown = 10.0f;

    // Reads the built parameter file and lets it go; true. A second call overwrites the tables.
    static bool Init();
    // The same over a file image (tools and tests). Lists, counts and indices are checked against the
    // image; what does not fit is left out with a debug line.
    static bool Init(const void* data, std::uint64_t size);
    static void RequestFiles();
    // Empties every table (tests).
    static void Reset();
    static void RegisterBehaviorFactory(GimmickBehaviorFactory factory);

    static std::int32_t GetRecordNum();
    // Null for an id below 0 or not below the record count.
    static const GimmickParamRecord* GetRecord(std::int32_t id);
    static bool HasStageList(std::int32_t stage);
    // List s + 1 of stage s (-1: the common list): its count and ids.
    static std::int32_t GetListCount(std::int32_t stage);
    static std::int32_t GetListId(std::int32_t stage, std::int32_t index);
    static CPhysicsObjectBehavior* GetBehavior(std::int32_t id);

    static std::uint32_t GetBreakEffect(std::int32_t id);
    static std::uint32_t GetStageEffect(std::int32_t id);
    static const char* GetEffectName(std::int32_t index);
    // A cue name to play, or "" while that sound cools down (each call that answers a name starts the
    // 10-frame cool-down; two calls in one frame answer it once, from any thread).
    static const char* GetBreakSound(std::int32_t id);
    static const char* GetStageSound(std::int32_t id);
    static const char* GetHitSound(std::int32_t id);
    static void UpdateCoolDowns(float frames);
    static float GetCoolDown(std::int32_t index);

    // The gimmick controller's draws: MT19937, seed 5489 until reseeded. Update worker only.
    static void SeedRandom(std::uint32_t seed);
    static std::int32_t RandomInt(std::int32_t a, std::int32_t b);
    static float RandomFloat(float a, float b);
};

// Physics records of kind 4 and up before `id`, when `id` is one; -1 otherwise.
std::int32_t to_physics_index(std::int32_t id);
