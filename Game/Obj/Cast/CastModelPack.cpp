#include "Game/Obj/Cast/CastModelPack.h"

#include "Engine/File/ResManager.h"
#include "Source_Dx11/Graphic/Texture.h"

#include <cstring>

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
