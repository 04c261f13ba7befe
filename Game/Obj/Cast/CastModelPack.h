#pragma once
// Casts built from a model pack (one part per model, the texture entry of the same index, each part's
// motion under its own name): what the stage field and the hub's rooms share.

#include "Engine/File/FileNameInfo.h"
#include "Game/Obj/Cast/Cast.h"

#include <cstdint>

// The draw pass of a part by its name: "_o" anywhere 1, else "_a" anywhere 2, else 0.
std::int32_t ModelPackPartPass(const char* name);
// Model entry `i` of the built pack `file` with texture entry `i`, shown, in the pass of its name; the
// alpha pass casts no shadow. pModel is null when the pack has no such model.
stCreateParts ModelPackPart(FileId file, std::int32_t i, const char* name);
// Plays the pack's motion named `name` on `part` in a loop, blended over `blend` frames; false when the
// pack holds none of that name.
bool LoopModelPackMotion(CCast& cast, std::int32_t part, FileId file, const char* name, float blend);
