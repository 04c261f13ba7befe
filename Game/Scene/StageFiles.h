#pragma once
// The file ids the action scene's load forms from a stage number, a cut-in set number or a sound bank.
// A negative number names no file (-1).

#include "Engine/File/FileNameInfo.h"

#include <cstdint>

// The stage's model pack, its touch table and its stage file (field effects and paths).
FileId StageFileA(std::int32_t stageNumber);
FileId StageFileB(std::int32_t stageNumber);
FileId StageFileC(std::int32_t stageNumber);
// The file of cut-in set n: the cut-in casts' table (GetCutinCastFileId).
FileId CutinSetFileId(std::int32_t set);
FileId SoundBankFileId(std::int32_t bank);
// The route graph of a stage whose resource file id is `resourceId` (none without one).
FileId RouteGraphFileId(std::int32_t resourceId);

