/*
 * Loads a stage's model and collision and answers segment and sphere queries against the
 * collision. SetStage requests the files, AfterLoad sorts the touch table's entries into m_blocks,
 * and Load builds the model in the caller's buffer and the collision from those blocks, so the
 * three must run in that order. Queries go through m_pTouch, which is either the field's own
 * collision or one bound with UseTouch. A collision part that is absent simply gives no hit.
 * Drawing wraps the base class's passes with shade brightness and, when the lens flare is on, a
 * callback for each part.
 */
#include "Game/Obj/Field/Field.h"

#include "Source_Dx11/Io/BinBlock.h"
#include "Engine/File/CsvManager.h"
#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Game/Global/Progress.h"
#include "Game/Obj/Cast/CastModelPack.h"
#include "GameRender/CascadeVariantShadowRender.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "platform/os/DebugLog.h"

#include <cstring>

namespace {

using platform::os::DebugPrint;

constexpr std::int32_t kStageLoadCategory = 6;
constexpr std::int32_t kTouchTableSection = 5;
constexpr std::uint32_t kAllKinds = 0xFFFFFFFFu;
// The squared distance is enough to compare two hits and saves the root.
float Distance2(const Vector4& a, const Vector4& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

bool Segment(const CPolyTouch* part, TouchLink* links, const Vector4& start, const Vector4& end,
             TouchHit* hit, std::uint32_t filter) {
    return part != nullptr && part->QuerySegment(links, hit, {start.x, start.y, start.z, 0.0f},
                                                 {end.x, end.y, end.z, 0.0f}, filter);
}

} // namespace

CField::~CField() {
    ClearParts();
}

std::int32_t CField::ResetData() {
    const std::int32_t result = CActCast::ResetData();
    m_ModelFileId = m_TouchFileId = m_StageFileId = -1;
    m_StageNumber = -1;
    m_LoadPending = 0;
    // Slots from an earlier model would make UpdateMatrix overwrite the matrix of an unrelated
    // part.
    std::fill(std::begin(m_FixedPart), std::end(m_FixedPart), -1);
    return result;
}

void CField::Exit() {
    ClearParts();
    CActCast::Exit();
}

void CField::Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) {
    CCast::Update(flags, dt, camera);
}

void CField::UpdateMatrix() {
    // The base call comes first because it sets the matrices of the parts; the fixed ones are then
    // put back to the identity.
    CCast::UpdateMatrix();
    for (const std::int32_t part : m_FixedPart) {
        if (part >= 0 && IsPartsCreated(part)) {
            SetPartsMatrix(part, kIdentityMatrix, false);
        }
    }
}

void CField::DrawPass0(const Vyxlib::CCamera* camera, const Vyxlib::CCamera* camera2,
                       const Vyxlib::CCamera* camera3) {
    // The scope object has to live until DrawParts returns, since its destructor ends the setting.
    const ShadeBrightnessScope shade;
    DrawParts(0, camera, camera2, camera3);
}

void CField::DrawPass1(const Vyxlib::CCamera* camera, const Vyxlib::CCamera* camera2,
                       const Vyxlib::CCamera* camera3) {
    const ShadeBrightnessScope shade;
    DrawParts(1, camera, camera2, camera3);
}

void CField::DrawParts(std::int32_t pass, const Vyxlib::CCamera* camera, const Vyxlib::CCamera* camera2,
                       const Vyxlib::CCamera* camera3) {
    if (Vyxlib::GetDrawRenderSettings().m_Switch.m_LensFlareEnable == 0) {
        CCast::DrawParts(pass, camera, camera2, camera3);
        return;
    }
    SetPartsDrawCallback();
    CCast::DrawParts(pass, camera, camera2, camera3);
    // The callback is removed straight after the draw so that it does not stay set for later
    // draws.
    ClearPartsDrawCallback();
}

// Releases only the field's own collision; one bound with UseTouch stays with its caller. The
// blocks point into the touch table, so they are forgotten, not freed.
void CField::ClearParts() {
    m_ownTouch.Release();
    for (FieldTouchBlock& block : m_blocks) {
        block = {};
    }
}

// m_pTouch is never null, which lets GetPart and GetTouch use it unchecked. Bind before Load if
// the field's own collision is not to be built.
void CField::UseTouch(CFieldTouch* touch) {
    m_pTouch = touch == nullptr ? &m_ownTouch : touch;
}

bool CField::IsOrdinaryStage(std::int32_t stageId) {
    return (stageId >= 0 && stageId <= 512) || (stageId >= 563 && stageId <= 602);
}

void CField::SetStage(std::int32_t stageId, std::int32_t stageNumber) {
    // Set before the id is tested, so AfterLoad also runs its step for a stage that requests
    // nothing.
    m_LoadPending = 1;
    if (!IsOrdinaryStage(stageId) || stageNumber < 0) {
        return;
    }
    m_StageNumber = stageNumber;
    m_ModelFileId = CGameCom::GetNumberResIDA(stageNumber);
    m_TouchFileId = CGameCom::GetNumberResIDB(stageNumber);
    m_StageFileId = CGameCom::GetNumberResIDC(stageNumber, false);
    CLoadManager::RequestLoad(m_ModelFileId, kStageLoadCategory);
    CLoadManager::RequestLoad(m_TouchFileId, kStageLoadCategory);
    CLoadManager::RequestLoad(m_StageFileId, kStageLoadCategory);
}

std::int32_t CField::ClassifyTouchName(const char* name) {
    // The index in this list is the touch kind that PartOfTouchKind takes, so the order must not
    // change.
    static constexpr const char* kNames[] = {"touch_kabe", "touch_yuka", "touch_switch", "touch_water"};
    for (std::int32_t kind = 0; kind < 4 && name != nullptr; ++kind) {
        if (std::strstr(name, kNames[kind]) != nullptr) {
            return kind;
        }
    }
    return -1;
}

std::int32_t CField::PartOfTouchKind(std::int32_t kind) {
    switch (kind) {
    case 0:
        return kFieldWall;
    case 1:
        return kFieldFloor;
    case 2:
        return kFieldSwitch;
    case 3:
        return kFieldWater;
    default:
        return -1;
    }
}

std::int32_t CField::ClassifyTransparency(const char* name) {
    return ModelPackPartPass(name);
}

std::int32_t CField::FixedPartSlot(const char* name) {
    return ModelPackFixedSlot(name);
}

bool CField::ReadTouchTable(FileId file, FieldTouchBlock (&first)[kFieldPartCount],
                            FieldTouchBlock (&last)[kFieldPartCount]) {
    for (std::int32_t k = 0; k < kFieldPartCount; ++k) {
        // Both outputs are emptied first, so every failure below leaves no block of an earlier
        // stage behind.
        first[k] = last[k] = {};
    }
    std::uint64_t size = 0;
    void* data = file < 0 ? nullptr : CResManager::GetData(file, &size);
    if (data == nullptr) {
        return false;
    }
    if (!Vyxlib::IsBinBlockValid(data, size)) {
        DebugPrint("CField: touch table %d is not a sectioned block\n", file);
        return false;
    }
    void* table = Vyxlib::GetBinBlock(data, kTouchTableSection);
    const std::int32_t count = Vyxlib::GetBinListCount(table);
    const auto* text = static_cast<const char*>(Vyxlib::GetBinListEntry(table, 0));
    if (text == nullptr || count < 2) {
        DebugPrint("CField: touch table %d has no parts\n", file);
        return false;
    }
    // The name list is read within its own entry's size: a name without its comma ends there.
    CCsvManager names;
    if (!names.SetData(text, Vyxlib::GetBinListEntrySize(table, 0))) {
        DebugPrint("CField: touch table %d: its name list could not be read\n", file);
        return false;
    }
    // Entry 0 is the name list, so name r belongs to entry r + 1: if name 0 holds "touch_kabe",
    // entry 1 becomes the wall. The shorter of the two lists ends the loop.
    for (std::int32_t r = 0; r + 1 < count && r < static_cast<std::int32_t>(names.GetCount()); ++r) {
        const std::int32_t part = PartOfTouchKind(ClassifyTouchName(names.GetString(r)));
        void* block = Vyxlib::GetBinListEntry(table, r + 1);
        if (part < 0 || block == nullptr) {
            continue;
        }
        // A later entry for the same part replaces `last`, while `first` keeps the earliest one.
        last[part] = {block, Vyxlib::GetBinListEntrySize(table, r + 1)};
        if (first[part].data == nullptr) {
            first[part] = last[part];
        }
    }
    names.Exit();
    return true;
}

bool CField::AfterLoad() {
    if (m_LoadPending != 0) {
        FieldTouchBlock first[kFieldPartCount];
        // The field keeps the last entry of each part. A failed read is not reported here: it
        // leaves the blocks empty and loading goes on.
        ReadTouchTable(m_TouchFileId, first, m_blocks);
        m_LoadPending = 0;
    }
    return true;
}

std::uint64_t CField::ModelLoadSize(FileId file, std::int32_t models) {
    return ModelPackCastSize(file, models);
}

std::uint32_t CField::GetLoadSize() {
    const std::uint64_t size = ModelLoadSize(m_ModelFileId, ModelPackModelCount(m_ModelFileId));
    // A size beyond 32 bits is answered as 0 instead of being cut to a smaller, wrong number.
    return size <= UINT32_MAX ? static_cast<std::uint32_t>(size) : 0;
}

bool CField::CreateModel(void* buffer, std::uint64_t size) {
    CastCreate create;
    create.iPartsNum = ModelPackModelCount(m_ModelFileId);
    create.bShadow = 1;
    // Also fills m_FixedPart, which the UpdateMatrix call below needs to hold the fixed parts at
    // the identity.
    if (!BuildModelPackCast(*this, create, m_ModelFileId, buffer, size, m_FixedPart, "CField")) {
        return false;
    }
    SetObjType(OBJ_TYPE_FIELD);
    SetPos({0.0f, 0.0f, 0.0f, 1.0f});
    SetVisible(true);
    UpdateMatrix();
    return true;
}

bool CField::Load(void* buffer, std::uint64_t size) {
    std::fill(std::begin(m_FixedPart), std::end(m_FixedPart), -1);
    // The result is ignored on purpose: without a model the field is not drawn, but its collision
    // is still built.
    CreateModel(buffer, size);
    if (m_pTouch != &m_ownTouch) {
        return true;
    }
    if (!m_ownTouch.Setup(m_blocks)) {
        return false;
    }
    // The touch reader says what is wrong with a block; this says which file the stage lost it from.
    static constexpr const char* kPartNames[kFieldPartCount] = {"floor", "wall", "switch", "water"};
    for (std::int32_t p = 0; p < kFieldPartCount; ++p) {
        // Setup can succeed while a single part is missing, so each block that had data is checked
        // for its part.
        if (m_blocks[p].data != nullptr && m_ownTouch.GetPart(p) == nullptr) {
            DebugPrint("CField: touch table %d: its %s part is refused\n", m_TouchFileId, kPartNames[p]);
        }
    }
    return true;
}

void CField::SetSwitch(std::int32_t id, bool on) {
    CPolyTouch* part = GetPart(kFieldSwitch);
    // A node past the last one is ignored, the count itself included.
    if (part == nullptr || id < 0 || id >= part->GetObjectCount()) {
        return;
    }
    part->SetObjectEnable(id, on);
}

bool CField::HitFloor(TouchLink* links, const Vector4& start, const Vector4& end, TouchHit* hit,
                      std::uint32_t filter) const {
    return Segment(GetPart(kFieldFloor), links, start, end, hit, filter);
}

bool CField::HitWall(TouchLink* links, const Vector4& start, const Vector4& end, TouchHit* hit,
                     std::uint32_t filter, bool withSwitch) const {
    // Both hits go to locals, so the caller's `hit` stays untouched on a miss and may be null.
    TouchHit wall;
    const bool wallHit = Segment(GetPart(kFieldWall), links, start, end, &wall, filter);
    TouchHit gate;
    // The switch walls are asked with every kind; the caller's filter applies to the wall only.
    // With the wall 3 away and a switch wall 2 away, 9 is compared with 4 and the switch wall is
    // reported.
    const bool gateHit = withSwitch && Segment(GetPart(kFieldSwitch), links, start, end, &gate, kAllKinds);
    if (!wallHit && !gateHit) {
        return false;
    }
    if (hit != nullptr) {
        *hit = wallHit && (!gateHit || Distance2(wall.point, start) <= Distance2(gate.point, start)) ? wall
                                                                                                     : gate;
    }
    return true;
}

bool CField::HitWater(TouchLink* links, const Vector4& start, const Vector4& end, TouchHit* hit) const {
    // This filter has every bit but the highest, unlike kAllKinds.
    return Segment(GetPart(kFieldWater), links, start, end, hit, 0x7FFFFFFFu);
}

// Tests a sphere instead of a segment; a stage without a floor part gives no hit.
bool CField::HitFloorVolume(TouchLink* links, const Vector4& centre, float radius, TouchHit* hit,
                            std::uint32_t filter) const {
    const CPolyTouch* part = GetPart(kFieldFloor);
    return part != nullptr && part->QueryVolume(links, hit, centre, radius, filter);
}

bool CField::HitWallVolume(TouchLink* links, const Vector4& centre, float radius, TouchHit* hit,
                           std::uint32_t filter) const {
    const CPolyTouch* part = GetPart(kFieldWall);
    return part != nullptr && part->QueryVolume(links, hit, centre, radius, filter);
}
