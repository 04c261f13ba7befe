#pragma once
// CActionCtrl: binds each character's action data (animation information, action table, AI rules) from
// its loaded files before the character is created, and keeps the characters' parameter tables.
// Update worker only.

#include "Game/Global/AnimInfo.h"
#include "Game/Obj/Brain/AIData.h"

#include <cstdint>

inline constexpr int kActionScriptCount = 104;
inline constexpr int kPlayerParamSize = 2904;
inline constexpr int kCommonParamSize = 2508;
inline constexpr int kParamLevelCount = 99;
inline constexpr std::int32_t kParamTrailerChara = 89;
// Parameter record files: + character id.
inline constexpr std::int32_t kPlayerParamFileBase = 13848;
inline constexpr std::int32_t kCommonParamFileBase = 13918;

// One character's bound set; all null while unbound. `main` (holding animInfo, actionTable and aiData)
// marks the set bound; animRecords, actionData and aiRules are blocks of their own.
struct sActionScript {
    sAnimVarRecord* animRecords = nullptr;
    std::uint8_t* actionData = nullptr;
    sAIRule* aiRules = nullptr;
    CAnimInfo* animInfo = nullptr;
    sActionTable* actionTable = nullptr;
    CAIData* aiData = nullptr;
    void* main = nullptr;
};

namespace CActionCtrl {

// index = eCharaID + 2; 0 and 1 bind the animation information only. True when bound (or already
// bound); false, with a log line, for indices 99..103 (their file ranges overlap), a file not built or
// a file its builder refuses: the entry then stays unbound.
bool SetScript(std::int32_t index);
bool SetScriptSpecial(std::int32_t index);
void FreeScript(std::int32_t index);
// Copies character k's parameter records from their files into the tables.
void SetCmnDate(std::int32_t k);
void ClearAll();
const sActionScript* GetScript(std::int32_t index);

// The animation-info, action-table and AI files of an index; -1 where it has none.
struct ScriptFiles {
    std::int32_t anim;
    std::int32_t action;
    std::int32_t ai;
};
ScriptFiles GetScriptFiles(std::int32_t index);

// The parameter records (ids from 70 read the common table); null outside the tables.
const std::uint8_t* GetParamSet(std::int32_t id, bool transformed);
// Level row 0..98 of an id; null for any other row.
const std::uint8_t* GetParamRow(std::int32_t id, std::int32_t level);
float GetParamHead(std::int32_t id);
// Binds the bytes of a parameter record (the layout of its file) for id 0..101; false, and nothing
// bound, for a short record or an id outside.
bool BindParamRecord(std::int32_t id, const std::uint8_t* data, std::uint64_t size);
// The three values after the record of character 89's common file.
std::uint64_t GetParamTrailer(std::int32_t n);

// The ride's parameters: the 24-byte block after character 89's common record (i16 hover and ride
// seconds, five i16 weapon cool-downs in frames, one further i16, f32 hover thrust, f32 highest rising
// speed). Negative seconds and cool-downs count as 0; a file without the block leaves every value 0
// (a ride of 0 seconds cannot be ridden).
inline constexpr std::uint32_t kRideParamSize = 24;
struct RideParam {
    std::int32_t hoverSeconds = 0;
    std::int32_t rideSeconds = 0;
    std::int32_t coolDown[5] = {};
    std::int32_t extra = 0;
    float hoverThrust = 0.0f;
    float riseSpeedMax = 0.0f;
};
const RideParam& GetRideParam();

} // namespace CActionCtrl

struct sCharaParamSub;
struct sLevelRow;
// Parameter sets and level rows of CActionCtrl's tables, decoded; false when the id or level has none.
bool ReadCharaParamSub(std::int32_t id, bool transformed, sCharaParamSub* out);
bool ReadLevelRow(std::int32_t id, std::int32_t level, sLevelRow* out);

// A character production: a scripted pause of the battle in which enemies freeze and defeated enemies
// are collected. The work is a member of the action scene's work.
class CActCharacter;

inline constexpr int kProductionListSize = 256;

struct ProductionWork {
    float timer = 0.0f;
    std::uint8_t timerEnded = 0;
    CActCharacter* list[kProductionListSize]{};
    std::int32_t count = 0;
};

// What the production asks of the characters and their controllers; unset hooks do nothing (and find
// no character). The character and controller subsystems bind them.
struct ProductionServices {
    // The local player's character (slot 0) and player slot 1's, null when absent or without parts.
    CActCharacter* (*playerChara)(std::int32_t slot) = nullptr;
    // Operations 279 (u32) and 278 (f32) of a character.
    void (*setValue279)(CActCharacter* chara, std::uint32_t value) = nullptr;
    void (*setValue278)(CActCharacter* chara, float value) = nullptr;
    // Every live enemy (at most `capacity`); its count.
    std::int32_t (*liveEnemies)(CActCharacter** out, std::int32_t capacity) = nullptr;
    // Pause bit 5 of an enemy (its own operations 25 and 26), and character flag bit n (operation 112).
    void (*setEnemyPause)(CActCharacter* enemy, bool on) = nullptr;
    bool (*testFlag)(CActCharacter* chara, std::int32_t bit) = nullptr;
    float (*vitalityPercent)(CActCharacter* chara) = nullptr;
    // The character's first own operation (a common enemy's defeat start).
    void (*defeatStart)(CActCharacter* chara) = nullptr;
};

namespace CharaProduction {

void SetServices(const ProductionServices& services);
void SetWork(ProductionWork* work); // the action scene publishes its work (null when it exits)
ProductionWork* GetWork();
bool IsActive();
void SetActive(bool on);
float GetFactorA();
float GetFactorB();
void SetFactors(float a, float b);

void Start(ProductionWork& work);
void PauseEnemies();
void FlushList(ProductionWork& work);
void End(ProductionWork& work);
void AddChara(ProductionWork& work, CActCharacter* chara);
void StartTimer(ProductionWork& work, float time);
// Subtracts the frame time while the timer runs; at 0 or less it stops and raises the ended flag.
void StepTimer(ProductionWork& work, float frameTime);
void ResetTimer(ProductionWork& work);

} // namespace CharaProduction
