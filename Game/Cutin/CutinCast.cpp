/*
 * Keeps the props of the cut-ins, one cast per index, and the tables that pick their files,
 * costume textures and tints. CreateCutinCasts fills the entries from the built resource files,
 * and SetupCostumeBreak then places one prop at a character and makes it current. From there
 * UpdateCutinCast copies the character's animation frame to the prop, and SyncCutinCast publishes
 * it for drawing and lets go of it when the action is over. All of them share one static work
 * record, where a single prop is current at a time.
 */
#include "Game/Cutin/CutinCast.h"

#include "Engine/File/ResManager.h"
#include "Game/Cutin/CutinField.h"
#include "Game/Obj/ActCast/ActCast.h"
#include "Game/Obj/Cast/Cast.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Source_Dx11/Graphic/Gex2/Gex2.h"
#include "Source_Dx11/Graphic/Gex2/Kaz.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>

namespace {

// Indexed by break stage. Entry 0 names the texture that a swap replaces and the others name its
// replacements, so the strings must match the names in the resource files.
constexpr const char* kClothesNames[kCostumeBreakStages] = {
    "clothes00_ct_die_EE", "clothes00_ct_die_01_EE", "clothes00_ct_die_02_EE", "clothes00_ct_die_03_EE",
    "clothes00_ct_die_04_EE"};
constexpr const char* kSkirtNames[kCostumeBreakStages] = {"skirt00_ct_die_EE", "skirt00_ct_die_01_EE",
                                                          "skirt00_ct_die_02_EE", "skirt00_ct_die_03_EE",
                                                          "skirt00_ct_die_04_EE"};

constexpr CutinTint kRed = {{250, 162, 142}, {200, 62, 31}};
constexpr CutinTint kGreen = {{176, 255, 176}, {41, 171, 21}};
constexpr CutinTint kBlue = {{180, 233, 255}, {0, 159, 255}};
constexpr CutinTint kGrey = {{220, 220, 220}, {135, 135, 135}};
constexpr CutinTint kViolet = {{218, 90, 255}, {255, 0, 0}};
constexpr CutinTint kNone = {{0, 0, 0}, {0, 0, 0}};

// Characters 0 to 19 take four tints in blocks of five: 7 falls in 5 to 9 and is green. Later ones
// are set singly, and an index not named here keeps kNone. It is evaluated at compile time, so an
// index past the table does not build.
constexpr std::array<CutinTint, kCutinTintCharas> MakeTints() {
    std::array<CutinTint, kCutinTintCharas> t{};
    for (std::size_t i = 0; i < t.size(); ++i) {
        t[i] = kNone;
    }
    for (std::size_t i = 0; i < 5; ++i) {
        t[i] = kRed;
        t[5 + i] = kGreen;
        t[10 + i] = kBlue;
        t[15 + i] = kGrey;
    }
    t[33] = kGrey;
    for (const std::size_t i : {20, 27, 29, 30, 31, 32}) {
        t[i] = kViolet;
    }
    t[21] = {{176, 176, 255}, {107, 112, 167}};
    t[22] = {{164, 98, 255}, {174, 97, 174}};
    t[23] = {{255, 188, 26}, {203, 137, 53}};
    t[24] = {{98, 145, 193}, {68, 166, 184}};
    t[25] = {{255, 250, 145}, {170, 163, 20}};
    t[26] = {{75, 162, 131}, {60, 85, 76}};
    t[28] = {{240, 146, 188}, {175, 41, 94}};
    t[34] = {{200, 50, 30}, {200, 20, 0}};
    return t;
}
constexpr std::array<CutinTint, kCutinTintCharas> kTints = MakeTints();

} // namespace

// Each run adds its base to the whole index i, not to the place within the run. An index out of
// range gives -1.
FileId GetCutinCastFileId(std::int32_t i) {
    if (i < 0 || i >= kCutinCastCount) {
        return -1;
    }
    if (i < kCutinCastFirstRun) {
        return 10395 + i;
    }
    return i < kCutinCastSecondRun ? 15587 + i : 15495 + i;
}

// Integer division drops the remainder: damage of two and a half times kCostumeDamagePerStage is
// stage 2. Negative damage gives stage 0 and large damage stays at the last stage.
std::int32_t CostumeBreakStage(std::int32_t damage) {
    return std::clamp(damage / kCostumeDamagePerStage, 0, kCostumeBreakStages - 1);
}

const char* CostumeTextureName(CostumeTexture texture, std::int32_t stage) {
    const std::int32_t s = std::clamp(stage, 0, kCostumeBreakStages - 1);
    return texture == kCostumeSkirt ? kSkirtNames[s] : kClothesNames[s];
}

// Only as many elements of out are written as the returned count says; the rest stay as they were.
std::int32_t CostumeTexturesOf(std::int32_t i, CostumeTexture out[2]) {
    switch (i) {
    case 12:
        out[0] = kCostumeClothes;
        out[1] = kCostumeSkirt;
        return 2;
    case 13:
        out[0] = kCostumeSkirt;
        return 1;
    case 14:
        out[0] = kCostumeClothes;
        return 1;
    default:
        return 0;
    }
}

// Character 35 shares record 11, and higher numbers fall back to record 0. A negative number is
// returned unchanged.
std::int32_t BustRecordOf(std::int32_t chara) {
    if (chara == 35) {
        return 11;
    }
    return chara > 35 ? 0 : chara;
}

CutinTint GetCutinTint(std::int32_t chara) {
    return chara >= 0 && chara < kCutinTintCharas ? kTints[static_cast<std::size_t>(chara)] : kNone;
}

// The casts themselves.

namespace {

using platform::os::DebugPrint;

// The pointers refer to data of the resource manager and are only cleared here, not freed. A null
// model marks an entry without a usable cast, though its charaMotion and subMotion may still be
// set.
struct CutinCastEntry {
    CCast cast;
    const Vyxlib::CRuv* charaMotion = nullptr;
    const Vyxlib::CKaz* subMotion = nullptr;
    const Vyxlib::CRuv* castMotion = nullptr;
    Vyxlib::CGex2* model = nullptr;
    CPyl* visAnim = nullptr;
};

// Set by the first started prop and cleared only by ResetEntries. A prop disappears because
// currentCast becomes null, not because this bit falls.
constexpr std::uint32_t kCastShown = 0x1;
constexpr std::uint32_t kCastsCreated = 0x2;
constexpr std::int32_t kNameBytes = 64;

// The casts are started from the performers' updates on the cast jobs: one lock over them.
struct CutinCastWork {
    std::mutex lock;
    CutinCastEntry entries[kCutinCastCount];
    std::uint32_t status = 0;
    std::int32_t current = -1;
    CCast* currentCast = nullptr;
    const CActCast* currentChara = nullptr;
    // The draw side, taken in SyncCutinCast.
    CCast* drawCast = nullptr;
    std::int32_t drawIndex = -1;
};

CutinCastWork& Work() {
    static CutinCastWork work;
    return work;
}

// The caller must hold the lock. Casts that own parts need Exit first, as ReleaseCasts does, since
// this calls only ResetData.
void ResetEntries(CutinCastWork& w) {
    for (CutinCastEntry& entry : w.entries) {
        entry.cast.ResetData();
        entry.charaMotion = nullptr;
        entry.subMotion = nullptr;
        entry.castMotion = nullptr;
        entry.model = nullptr;
        entry.visAnim = nullptr;
    }
    w.status = 0;
    w.current = -1;
    w.currentCast = nullptr;
    w.currentChara = nullptr;
    w.drawCast = nullptr;
    w.drawIndex = -1;
}

// The draw pass of a part by its name: "obj_o" opaque after the others, "obj_a" alpha.
std::int32_t DrawClassOf(FileId file, std::int32_t part) {
    char name[kNameBytes] = {};
    if (!CResManager::GetGex2Name(name, sizeof(name), file, part)) {
        return 0;
    }
    // Tested first, so a name holding both marks counts as opaque. A part whose name cannot be
    // read is class 0.
    if (std::strstr(name, "obj_o") != nullptr) {
        return 1;
    }
    return std::strstr(name, "obj_a") != nullptr ? 2 : 0;
}

} // namespace

// False means only that the cast itself was refused; the result of each part is ignored. The file
// id is stored in 16 signed bits, so it must not exceed 32767.
bool CreateCastOfFile(CCast& cast, FileId file, std::int32_t parts, bool jointScale) {
    CastCreate create;
    create.iPartsNum = parts;
    if (!cast.CreateCast(create, nullptr, 0)) {
        return false;
    }
    const std::int32_t textures = CResManager::GetTextureNum(file);
    for (std::int32_t j = 0; j < parts; ++j) {
        stCreateParts part;
        part.pModel = CResManager::GetGex2(file, j);
        // Model and texture are paired by index: with three models and two textures, part 2 gets
        // none.
        part.pTexture = j < textures ? CResManager::GetTexture(file, j) : nullptr;
        part.sResFile = static_cast<std::int16_t>(file);
        part.sResIndex = static_cast<std::int16_t>(j);
        part.bUseJointScale = jointScale ? 1 : 0;
        part.iDrawPass = DrawClassOf(file, j);
        (void)cast.CreateParts(j, part, nullptr);
    }
    return true;
}

namespace {

// Both names must be found in the file, otherwise the cast keeps the texture it has.
void SwapCostumeTexture(CCast& cast, FileId file, CostumeTexture texture, std::int32_t stage) {
    ResNameHit from{};
    ResNameHit to{};
    if (CResManager::FindName(&from, file, CostumeTextureName(texture, 0)) &&
        CResManager::FindName(&to, file, CostumeTextureName(texture, stage))) {
        cast.SetTexData(0, from.m_entry, file, to.m_table, to.m_entry);
    }
}

} // namespace

void CutinField::InitCasts() {
    CutinCastWork& w = Work();
    const std::lock_guard<std::mutex> guard(w.lock);
    ResetEntries(w);
}

void CutinField::ReleaseCasts() {
    CutinCastWork& w = Work();
    const std::lock_guard<std::mutex> guard(w.lock);
    for (CutinCastEntry& entry : w.entries) {
        entry.cast.Exit();
    }
    ResetEntries(w);
}

// Entries that are skipped are not cleared, so InitCasts or ReleaseCasts should have reset them
// before. The created bit is set at the end even when files were missing.
void CutinField::CreateCutinCasts() {
    CutinCastWork& w = Work();
    const std::lock_guard<std::mutex> guard(w.lock);
    for (std::int32_t i = 0; i < kCutinCastCount; ++i) {
        CutinCastEntry& entry = w.entries[i];
        const FileId file = GetCutinCastFileId(i);
        if (!CResManager::IsBuilt(file)) {
            continue;
        }
        const std::int32_t motions = CResManager::GetRuvNum(file);
        if (motions <= 0) {
            DebugPrint("CutinField::CreateCutinCasts: %d holds no motion; cast %d is left out\n", file, i);
            continue;
        }
        entry.charaMotion = CResManager::GetRuv(file, 0);
        entry.subMotion = CResManager::GetKazNum(file) >= 1 ? CResManager::GetKaz(file, 0) : nullptr;
        const std::int32_t models = CResManager::GetGex2Num(file);
        // A file with motions but no model is valid: its motions stay available through the
        // getters, without a prop.
        if (models <= 0) {
            continue;
        }
        entry.model = CResManager::GetGex2(file, 0);
        entry.castMotion = motions >= 2 ? CResManager::GetRuv(file, 1) : nullptr;
        if (CResManager::GetPylNum(file) >= 1) {
            entry.visAnim = CResManager::GetPyl(file, 0);
        }
        if (!CreateCastOfFile(entry.cast, file, models, i == 12 || i == 13)) {
            DebugPrint("CutinField::CreateCutinCasts: cast %d of %d gets no parts\n", i, file);
            // Clearing the model makes SetupCostumeBreak turn this entry down.
            entry.model = nullptr;
        }
    }
    w.status |= kCastsCreated;
    w.current = -1;
}

// Position and rotation are copied once, so the prop stays where the character stood at the start.
// The character is kept as a plain pointer and must outlive its time as currentChara, because
// update and sync read it.
void CutinField::SetupCostumeBreak(std::int32_t index, CActCast* chara, std::int32_t damage) {
    if (index < 0 || index >= kCutinCastCount || chara == nullptr) {
        return;
    }
    CutinCastWork& w = Work();
    const std::lock_guard<std::mutex> guard(w.lock);
    CutinCastEntry& entry = w.entries[index];
    if (entry.model == nullptr || !entry.cast.HasParts()) {
        return;
    }
    CCast& cast = entry.cast;
    w.currentChara = chara;
    w.currentCast = &cast;
    Vector4 v;
    cast.SetPos(*chara->GetPos(&v));
    cast.SetRot(*chara->GetRot(&v));
    cast.SetScale(Vector4{1.0f, 1.0f, 1.0f, 1.0f});
    cast.SetVisible(true);
    // A cast started before keeps the last break's textures: every start begins from the pack's own.
    cast.ResetTexData(0);
    const std::int32_t stage = CostumeBreakStage(damage);
    if (stage >= 1) {
        CostumeTexture textures[2];
        const std::int32_t count = CostumeTexturesOf(index, textures);
        const FileId file = GetCutinCastFileId(index);
        for (std::int32_t k = 0; k < count; ++k) {
            SwapCostumeTexture(cast, file, textures[k], stage);
        }
    }
    w.status |= kCastShown;
    if (entry.castMotion != nullptr) {
        CastAnimPlay play;
        play.pMotion = entry.castMotion;
        play.bLoop = 0;
        for (std::int32_t part = 0; part < cast.GetPartsNum(); ++part) {
            cast.PlayAnim(part, play);
        }
        // Reached only with a cast motion, so a visibility animation alone is not played.
        if (entry.visAnim != nullptr) {
            CastVisAnimPlay vis;
            vis.pData = entry.visAnim;
            for (std::int32_t part = 0; part < cast.GetPartsNum(); ++part) {
                cast.PlayVisAnim(part, vis);
            }
        }
    }
    cast.Update(0, 0.0f, nullptr);
    w.current = index;
}

void CutinField::UpdateCutinCast() {
    CutinCastWork& w = Work();
    const std::lock_guard<std::mutex> guard(w.lock);
    if ((w.status & kCastsCreated) == 0 || w.currentCast == nullptr || w.currentChara == nullptr) {
        return;
    }
    // The prop shows the character's frame; it has no clock of its own.
    const float frame = w.currentChara->GetAnimFrame(w.currentChara->GetBodyPart());
    // Every part gets the frame of the character's body part, so at frame 37 the whole prop stands
    // at 37.
    for (std::int32_t part = 0; part < w.currentCast->GetPartsNum(); ++part) {
        w.currentCast->SetAnimFrame(part, frame);
    }
    w.currentCast->Update(0, 0.0f, nullptr);
}

void CutinField::SyncCutinCast() {
    CutinCastWork& w = Work();
    const std::lock_guard<std::mutex> guard(w.lock);
    if ((w.status & kCastsCreated) != 0 && w.currentCast != nullptr) {
        w.currentCast->Sync();
        const CActCast* chara = w.currentChara;
        const std::int32_t type = chara != nullptr ? chara->GetObjType() : 0;
        // The type has to be checked before the cast to CActCharacter below. An object of another
        // type counts as not playing.
        const bool isChara = (type >= OBJ_TYPE_PLAYER && type <= OBJ_TYPE_CHARA4) || type == OBJ_TYPE_COUNTED;
        const bool playing = isChara && static_cast<const CActCharacter*>(chara)->IsAction(kCutinActionKind, -1) &&
                             !chara->IsAnimEnd(chara->GetBodyPart());
        // Once the action or its animation is over, the three current fields are cleared together.
        // Props from kCutinCastKeptFrom on are exempt and stay until another start or a reset
        // replaces them.
        if (chara != nullptr && !playing && w.current < kCutinCastKeptFrom) {
            w.current = -1;
            w.currentCast = nullptr;
            w.currentChara = nullptr;
        }
    }
    // Taken after the release above, so a prop let go in this call is no longer drawn.
    w.drawCast = (w.status & kCastShown) != 0 ? w.currentCast : nullptr;
    w.drawIndex = w.drawCast != nullptr ? w.current : -1;
}

void CutinField::DrawCutinCast(const Vyxlib::CCamera* camera) {
    CCast* cast = Work().drawCast;
    if (cast != nullptr) {
        // The passes follow the classes of DrawClassOf, with the alpha parts last.
        cast->DrawPass0(camera, nullptr, nullptr);
        cast->DrawPass1(camera, nullptr, nullptr);
        cast->DrawPass2(camera, nullptr, nullptr);
    }
}

const Vyxlib::CRuv* CutinField::GetCutinCharaMotion(std::int32_t index) {
    return index >= 0 && index < kCutinCastCount ? Work().entries[index].charaMotion : nullptr;
}

// Null also when the file was skipped or holds no such motion.
const Vyxlib::CKaz* CutinField::GetCutinSubMotion(std::int32_t index) {
    return index >= 0 && index < kCutinCastCount ? Work().entries[index].subMotion : nullptr;
}

std::int32_t CutinField::GetCutinCastIndex() {
    return Work().current;
}

bool CutinField::AreCutinCastsCreated() {
    return (Work().status & kCastsCreated) != 0;
}

// Follows GetCutinCastIndex only at the next SyncCutinCast, so the two can differ in between.
std::int32_t CutinField::GetDrawnCutinCast() {
    return Work().drawIndex;
}

// A valid index gives an address even if its cast was not created, so the caller has to ask the
// cast whether it has parts.
const CCast* CutinField::GetCutinCast(std::int32_t index) {
    return index >= 0 && index < kCutinCastCount ? &Work().entries[index].cast : nullptr;
}
