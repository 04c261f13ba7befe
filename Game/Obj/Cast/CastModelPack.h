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

// The slot of a part whose name holds "_s" (a part that stays at the world origin): 2 with "_a", 1 with
// "_o", else 0; -1 without.
std::int32_t ModelPackFixedSlot(const char* name);
// The cast's work for `models` parts and each model part's buffer of `file`, each rounded up to 16; 0
// without models.
std::uint64_t ModelPackCastSize(FileId file, std::int32_t models);
// The model count of a built pack; 0 when it is not built.
std::int32_t ModelPackModelCount(FileId file);
// Builds `cast` with one part per model of `file` over `buffer` (ModelPackCastSize bytes), each part in
// the pass of its name with its looping motion; `fixed` gets the parts by ModelPackFixedSlot. False,
// logged under `who`, when the pack holds no model, the buffer is short or the cast cannot be made.
bool BuildModelPackCast(CCast& cast, const CastCreate& create, FileId file, void* buffer, std::uint64_t size,
                        std::int32_t (&fixed)[3], const char* who);
