/*
 * Turns a built model pack into a cast with one part slot per model. ModelPackCastSize and
 * BuildModelPackCast walk the models in the same way, the first to add up the bytes and the second
 * to hand them out from one buffer, so a change to one needs the same change in the other. Tags in
 * a part's name choose its draw pass, shadow and fixed slot, and the name also finds the motion it
 * loops.
 */
#include "Game/Obj/Cast/CastModelPack.h"

#include "Engine/File/ResManager.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cstring>

namespace {

// A part's name is tested for its classes over this many characters, and looked up for its motion over
// twice as many.
constexpr std::uint32_t kPartNameTest = 32;
constexpr std::uint32_t kPartNameMotion = 64;

// Rounds up to a multiple of 16: 17 becomes 32, while 16 stays. This keeps each block as aligned
// as the start of the buffer, up to 16 bytes.
std::uint64_t Round16(std::uint64_t bytes) {
    return (bytes + 15u) & ~std::uint64_t{15u};
}

// A failed lookup gives an empty name, which matches no tag and which LoopModelPackMotion takes as
// having no motion.
void PartName(char* name, std::uint32_t length, FileId file, std::int32_t i) {
    if (!CResManager::GetGex2Name(name, length, file, i)) {
        name[0] = '\0';
    }
}

} // namespace

// "_o" is tested first, so a name with both tags gives 1. ModelPackFixedSlot tests "_a" first and
// gives 2 for such a name if it also holds "_s".
std::int32_t ModelPackPartPass(const char* name) {
    if (std::strstr(name, "_o") != nullptr) {
        return 1;
    }
    return std::strstr(name, "_a") != nullptr ? 2 : 0;
}

stCreateParts ModelPackPart(FileId file, std::int32_t i, const char* name) {
    stCreateParts part;
    part.pModel = CResManager::GetGex2(file, i);
    part.pTexture = i < CResManager::GetTextureNum(file) ? CResManager::GetTexture(file, i) : nullptr;
    part.bVisible = 1;
    part.bUseObjMask = 1;
    part.iDrawPass = ModelPackPartPass(name);
    part.bShadow = part.iDrawPass == 2 ? 0 : 1;
    part.sResFile = static_cast<std::int16_t>(file);
    part.sResIndex = static_cast<std::int16_t>(i);
    return part;
}

bool LoopModelPackMotion(CCast& cast, std::int32_t part, FileId file, const char* name, float blend) {
    const std::int32_t motion = name[0] != '\0' ? CResManager::GetRuvIndex(file, name) : -1;
    const Vyxlib::CRuv* ruv = motion >= 0 ? CResManager::GetRuv(file, motion) : nullptr;
    if (ruv == nullptr) {
        return false;
    }
    CastAnimPlay play;
    play.pMotion = ruv;
    play.bLoop = 1;
    play.fStart = 0.0f;
    play.fEnd = -1.0f;
    play.fSpeed = 1.0f;
    play.fInterpolate = blend;
    cast.PlayAnim(part, play);
    return true;
}

std::int32_t ModelPackFixedSlot(const char* name) {
    if (std::strstr(name, "_s") == nullptr) {
        return -1;
    }
    if (std::strstr(name, "_a") != nullptr) {
        return 2;
    }
    return std::strstr(name, "_o") != nullptr ? 1 : 0;
}

std::int32_t ModelPackModelCount(FileId file) {
    return file >= 0 && CResManager::IsBuilt(file) ? std::max(0, CResManager::GetGex2Num(file)) : 0;
}

std::uint64_t ModelPackCastSize(FileId file, std::int32_t models) {
    if (models <= 0) {
        return 0;
    }
    CastCreate create;
    create.iPartsNum = models;
    std::uint64_t total = Round16(static_cast<std::uint64_t>(CCast::CalcCastBufferSize(create)));
    for (std::int32_t i = 0; i < models; ++i) {
        char name[kPartNameTest + 1];
        PartName(name, sizeof(name), file, i);
        const stCreateParts part = ModelPackPart(file, i, name);
        if (part.pModel != nullptr) {
            total += Round16(static_cast<std::uint64_t>(CCast::CalcPartsBufferSize(part)));
        }
    }
    return total;
}

bool BuildModelPackCast(CCast& cast, const CastCreate& create, FileId file, void* buffer, std::uint64_t size,
                        std::int32_t (&fixed)[3], const char* who) {
    // The slots are cleared before the first early return, so after a failure the caller finds -1
    // and no old part number.
    std::fill(std::begin(fixed), std::end(fixed), -1);
    const std::int32_t models = create.iPartsNum;
    if (models <= 0) {
        // A negative file means that no pack was asked for, so it fails without a message.
        if (file >= 0) {
            platform::os::DebugPrint("%s: model pack %d is not built or holds no model; it draws nothing\n",
                                     who, file);
        }
        return false;
    }
    const std::uint64_t need = ModelPackCastSize(file, models);
    if (buffer == nullptr || size < need) {
        platform::os::DebugPrint("%s: model pack %d needs %llu bytes, the load gave %llu\n", who, file,
                                 static_cast<unsigned long long>(need),
                                 static_cast<unsigned long long>(size));
        return false;
    }
    auto* at = static_cast<std::uint8_t*>(buffer);
    const std::uint64_t work = Round16(static_cast<std::uint64_t>(CCast::CalcCastBufferSize(create)));
    if (!cast.CreateCast(create, at, static_cast<std::int64_t>(work))) {
        return false;
    }
    at += work;
    for (std::int32_t i = 0; i < models; ++i) {
        char name[kPartNameTest + 1];
        PartName(name, sizeof(name), file, i);
        const stCreateParts part = ModelPackPart(file, i, name);
        if (part.pModel == nullptr) {
            platform::os::DebugPrint("%s: model pack %d part %d has no model\n", who, file, i);
            continue;
        }
        const bool created = cast.CreateParts(i, part, at);
        // The space is used up even when CreateParts fails, because ModelPackCastSize counted it.
        // A part without a model takes no space in either method.
        at += Round16(static_cast<std::uint64_t>(CCast::CalcPartsBufferSize(part)));
        if (!created) {
            platform::os::DebugPrint("%s: model pack %d part %d (%s) skipped\n", who, file, i, name);
            continue;
        }
        const std::int32_t slot = ModelPackFixedSlot(name);
        // When several parts claim the same slot, the last one created keeps it.
        if (slot >= 0) {
            fixed[slot] = i;
        }
        char motionName[kPartNameMotion + 1];
        PartName(motionName, sizeof(motionName), file, i);
        LoopModelPackMotion(cast, i, file, motionName, 5.0f);
    }
    // True means that the cast exists; single parts may still have been skipped.
    return true;
}
