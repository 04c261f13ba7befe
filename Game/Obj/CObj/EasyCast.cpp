/*
 * Builds a one-part cast from the first model of a resource file, inside a block the caller
 * supplies, then animates, updates and draws it. CalcBufferSize gives the block size and Create
 * lays the block out in the same order, so the two must change together. One flag records Init and
 * another a finished Create; Exit clears both, and the destructor uses the second to release a
 * cast that never had Exit called.
 */
#include "Game/Obj/CObj/EasyCast.h"

#include "Engine/File/ResManager.h"
#include "Game/Obj/CObj/FieldObjCtrl.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "platform/os/DebugLog.h"

namespace ev_util {

namespace {

// Rounds up to a multiple of 16: 33 gives 48, and 48 stays 48.
constexpr std::uint64_t Align16(std::uint64_t v) {
    return (v + 15) & ~std::uint64_t{15};
}

stCreateParts PartsOf(FileId file, char (&name)[65]) {
    stCreateParts parts;
    // A file that is not built or holds no model leaves pModel null, which both callers test for.
    if (CResManager::IsBuilt(file) && CResManager::GetGex2Num(file) > 0) {
        parts.pModel = CResManager::GetGex2(file, 0);
        parts.pTexture = CResManager::GetTexture(file, 0);
        CResManager::GetGex2Name(name, sizeof(name), file, 0);
        parts.iDrawPass = CFieldObjCtrl::TransparencyOf(name);
    }
    return parts;
}

} // namespace

CEasyCast::~CEasyCast() {
    if (m_created != 0) {
        platform::os::DebugPrint("Not call Exit(), but arrive destructor.\n");
        CCast::Exit();
    }
}

void CEasyCast::Init() {
    if (m_created == 0) {
        ResetData();
    } else {
        platform::os::DebugPrint("%s After Create.\n", "ev_util::CEasyCast::Init");
    }
    m_initialised = 1;
    // The registry takes action casts only: a prop updates itself.
    m_threaded = 0;
}

std::uint64_t CEasyCast::CalcBufferSize(FileId file) {
    CastCreate create;
    create.iPartsNum = 1;
    char name[65] = {};
    const stCreateParts parts = PartsOf(file, name);
    const std::uint64_t partsBytes =
        parts.pModel != nullptr ? static_cast<std::uint64_t>(CCast::CalcPartsBufferSize(parts)) : 0;
    return Align16(static_cast<std::uint64_t>(CCast::CalcCastBufferSize(create))) + partsBytes;
}

bool CEasyCast::Create(FileId file, void* block, std::uint64_t size) {
    if (block == nullptr || size < CalcBufferSize(file)) {
        return false;
    }
    auto* at = static_cast<std::uint8_t*>(block);
    CastCreate create;
    create.iPartsNum = 1;
    // When parts already exist the cast records are kept and just the part is built again.
    if (!HasParts()) {
        if (!CreateCast(create, at, CCast::CalcCastBufferSize(create))) {
            return false;
        }
    }
    // Same rounding as in CalcBufferSize, so the part starts where that sum placed it.
    at += Align16(static_cast<std::uint64_t>(CCast::CalcCastBufferSize(create)));
    char name[65] = {};
    const stCreateParts parts = PartsOf(file, name);
    if (parts.pModel == nullptr || !CreateParts(0, parts, at)) {
        return false;
    }
    // The motion is looked up by the model's name; a negative index means there is none, and
    // Create still succeeds.
    const std::int32_t motion = CResManager::GetRuvIndex(file, name);
    if (motion >= 0) {
        PlayAnim(CResManager::GetRuv(file, motion), true);
    }
    m_created = 1;
    return true;
}

void CEasyCast::PlayAnim(const Vyxlib::CRuv* motion, bool loop) {
    if (!HasParts()) {
        return;
    }
    CastAnimPlay play;
    play.pMotion = motion;
    play.fInterpolate = 5.0f;
    play.bLoop = loop ? 1 : 0;
    CCast::PlayAnim(0, play);
}

void CEasyCast::Update(const Vyxlib::CCamera* camera, float dt) {
    CCast::Update(0, dt, camera);
}

void CEasyCast::Sync() {
    CCast::Sync();
}

void CEasyCast::Draw(const Vyxlib::CCamera* camera) {
    // There is just one part, so one pass is drawn and the first match ends the search.
    if (HasPass1Parts()) {
        DrawPass1(camera, nullptr, nullptr);
    } else if (HasPass2Parts()) {
        DrawPass2(camera, nullptr, nullptr);
    } else {
        DrawPass0(camera, nullptr, nullptr);
    }
}

void CEasyCast::Exit() {
    // Either flag is enough to release the cast; with both cleared, a second Exit skips the base
    // call.
    if (m_initialised != 0 || m_created != 0) {
        CCast::Exit();
    }
    m_initialised = 0;
    m_created = 0;
}

} // namespace ev_util
