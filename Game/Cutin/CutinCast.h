#pragma once
// The cut-in casts: 115 prop casts, one per generic cut-in id 46..160 (cast i plays beside id 46 + i),
// each built once per stage from its own cut-in file; casts 12 to 14 are the torn clothes and skirt
// whose textures follow the performer's costume damage. The rules they are built and started by.

#include "Engine/File/FileNameInfo.h"

#include <cstdint>

class CCast;

inline constexpr std::int32_t kCutinCastCount = 115;
inline constexpr std::int32_t kCutinCastFirstRun = 23;
inline constexpr std::int32_t kCutinCastSecondRun = 60;
// Casts at or past this index stay shown after their character's cut-in action.
inline constexpr std::int32_t kCutinCastKeptFrom = 60;
inline constexpr std::int32_t kCostumeBreakStages = 5;
inline constexpr std::int32_t kCostumeDamagePerStage = 290;
inline constexpr std::int32_t kCutinTintCharas = 70;

// The file of cut-in cast i (-1 outside 0..114): the load requests, builds and frees through it.
FileId GetCutinCastFileId(std::int32_t i);

// The damage stage of a costume damage, 0..4 (damage past the fifth stage shows the last).
std::int32_t CostumeBreakStage(std::int32_t damage);
enum CostumeTexture : std::int32_t { kCostumeClothes = 0, kCostumeSkirt = 1 };
const char* CostumeTextureName(CostumeTexture texture, std::int32_t stage);
// The textures cast i swaps, in order (cast 12 clothes then skirt, 13 skirt, 14 clothes); the count.
std::int32_t CostumeTexturesOf(std::int32_t i, CostumeTexture out[2]);
// The body-table record whose bust scales fit a character's figure.
std::int32_t BustRecordOf(std::int32_t chara);

struct CutinTint {
    std::uint8_t a[3];
    std::uint8_t b[3];
};
// The background's two colours for a character (zero past the table).
CutinTint GetCutinTint(std::int32_t chara);

// A cast of `parts` parts, part j of model j and texture set j of the built file (its draw pass by the
// part's name); false when the cast gets no part block.
bool CreateCastOfFile(CCast& cast, FileId file, std::int32_t parts, bool jointScale);
