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
// The three values after the record of character 89's common file.
std::uint64_t GetParamTrailer(std::int32_t n);

} // namespace CActionCtrl
