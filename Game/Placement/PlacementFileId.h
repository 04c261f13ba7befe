#pragma once
// The placement file of a stage id: four runs of stage ids map onto the placement files, two more share
// one common file, and the rest have none.

#include "Engine/File/FileNameInfo.h"

#include <cstdint>

// -1 when the stage id has no placement file (its stage then loads an empty placement).
FileId PlacementFileId(std::int32_t stageId);
