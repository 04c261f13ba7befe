/*
 * Keeps a fixed pool of stage objects, breakables first and physics objects after them, and
 * reaches both through one slot table. Work memory comes from outside: CalcBufferSize sizes it,
 * SetBuffer shares it out by slot, and Appear builds a model in the share of the first free slot.
 * Each update walks the active slots, sets their visibility and hands them to the cast registry.
 * The active count lets that walk stop early; it may run too high after objects vanish, and Update
 * brings it back down.
 */
#include "Game/Obj/CObj/FieldObjCtrl.h"

#include "Engine/File/ResManager.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Source_Dx11/Graphic/Gex2/Gex2.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "platform/os/DebugLog.h"

#include <atomic>
#include <cstring>

namespace {

// The current controller, published with release and read with acquire, so a thread that gets the
// pointer also sees the writes made before it was stored.
std::atomic<CFieldObjCtrl*> g_fieldObjCtrl{nullptr};

constexpr std::uint64_t Align16(std::uint64_t v) {
    return (v + 15) & ~std::uint64_t{15};
}

} // namespace

// Slots below kBreakableCount are breakables and the rest are physics objects; Appear relies on
// this split to choose its search range.
CFieldObjCtrl::CFieldObjCtrl() {
    for (std::int32_t i = 0; i < kBreakableCount; ++i) {
        m_slots[i] = &m_breakables[i];
    }
    for (std::int32_t i = 0; i < kPhysicsCount; ++i) {
        m_slots[kBreakableCount + i] = &m_physics[i];
    }
    g_fieldObjCtrl.store(this, std::memory_order_release);
}

CFieldObjCtrl::~CFieldObjCtrl() {
    CFieldObjCtrl* self = this;
    // Clears the pointer just when it still names this controller, so one published later stays in
    // place. A failed exchange writes to its first argument, hence the local copy.
    g_fieldObjCtrl.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

CFieldObjCtrl* CFieldObjCtrl::GetInstance() {
    return g_fieldObjCtrl.load(std::memory_order_acquire);
}

void CFieldObjCtrl::Init() {
    for (CBreakableObject* object : m_slots) {
        object->ResetData();
    }
    m_activeCount = 0;
    // Exit withdraws the pointer, so a controller that is used again has to publish itself here.
    g_fieldObjCtrl.store(this, std::memory_order_release);
}

void CFieldObjCtrl::Exit() {
    for (CBreakableObject* object : m_slots) {
        object->Exit();
    }
    m_activeCount = 0;
    // The block belongs to the caller: the pointers are dropped, not freed, and only after the
    // objects, whose parts were built in it, have exited.
    for (std::uint8_t*& work : m_work) {
        work = nullptr;
    }
    CFieldObjCtrl* self = this;
    g_fieldObjCtrl.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

// Each slot gets the cast records followed by kModelWorkSize bytes for the model, rounded up to
// 16. Appear uses m_castBytes as the offset of the model part, so this must have run before it.
std::uint32_t CFieldObjCtrl::CalcBufferSize() {
    CastCreate create;
    create.iPartsNum = 1;
    m_castBytes = static_cast<std::uint64_t>(CCast::CalcCastBufferSize(create));
    m_stride = Align16(m_castBytes + kModelWorkSize);
    return static_cast<std::uint32_t>(m_stride * kSlotCount);
}

void CFieldObjCtrl::SetBuffer(void* block) {
    if (m_stride == 0) {
        CalcBufferSize();
    }
    for (std::int32_t i = 0; i < kSlotCount; ++i) {
        // A null block clears the work of every slot; Appear then sets objects up without building
        // a cast.
        m_work[i] = block != nullptr ? static_cast<std::uint8_t*>(block) + m_stride * i : nullptr;
    }
}

FileId CFieldObjCtrl::ObjectFileOf(std::int32_t list) {
    if (list <= 0) {
        return kCommonFile;
    }
    const std::int32_t s = list - 1;
    // Three file ranges, where the last carries on from the first: list 40 gives 9341, list 41
    // gives 14634, list 83 gives 14676 and list 84 gives 9342.
    return s < 40 ? 9302 + s : (s < 83 ? 14594 + s : 9259 + s);
}

bool CFieldObjCtrl::FindModelEntry(std::int32_t objectId, std::int32_t list, std::int32_t* foundList,
                                   std::int32_t* entry) {
    // List 0 is the common one and becomes stage -1 in the parameter tables. It is searched first,
    // so an id present in both resolves to the common model. The outputs are untouched when
    // nothing matches.
    const std::int32_t lists[2] = {0, list};
    for (std::int32_t k = 0; k < (list > 0 ? 2 : 1); ++k) {
        const std::int32_t stage = lists[k] - 1;
        const std::int32_t n = CGimmickParameter::GetListCount(stage);
        for (std::int32_t j = 0; j < n; ++j) {
            if (CGimmickParameter::GetListId(stage, j) == objectId) {
                *foundList = lists[k];
                *entry = j;
                return true;
            }
        }
    }
    return false;
}

// The last letter of the model name picks the draw pass: "crateA" gives 2, "crateO" gives 1,
// "crate" gives 0, as does a null or empty name.
std::int32_t CFieldObjCtrl::TransparencyOf(const char* name) {
    const std::size_t n = name != nullptr ? std::strlen(name) : 0;
    if (n == 0) {
        return 0;
    }
    const char last = name[n - 1];
    return last == 'A' || last == 'a' ? 2 : (last == 'O' || last == 'o' ? 1 : 0);
}

std::int32_t CFieldObjCtrl::Appear(const FieldObjAppearRecord& source, bool physics) {
    const std::int32_t first = physics ? kBreakableCount : 0;
    const std::int32_t end = physics ? kSlotCount : kBreakableCount;
    std::int32_t slot = -1;
    for (std::int32_t i = first; i < end; ++i) {
        if (!m_slots[i]->IsObjActive()) {
            slot = i;
            break;
        }
    }
    if (slot < 0) {
        // A full range returns its end index, not -1: kBreakableCount for breakables, kSlotCount
        // for physics objects.
        return end;
    }
    CBreakableObject& object = *m_slots[slot];
    // A copy, because the height may be raised below while the caller's record must stay as it is.
    FieldObjAppearRecord record = source;
    // The model: the common list first, then the stage's.
    std::int32_t list = 0;
    std::int32_t entry = 0;
    stCreateParts parts;
    parts.bUseObjMask = 1;
    const Vyxlib::CRuv* motion = nullptr;
    // A missing model is logged but does not stop the appearance: the object is still set up and
    // counted, without parts.
    if (!FindModelEntry(record.objectId, m_stageList, &list, &entry)) {
        platform::os::DebugPrint("Object id %d is no match field. - CGimmickCtrl::AppearObj()\n",
                                 record.objectId);
    } else {
        const FileId file = ObjectFileOf(list);
        if (CResManager::IsBuilt(file) && entry < CResManager::GetGex2Num(file)) {
            char name[65] = {};
            CResManager::GetGex2Name(name, sizeof(name), file, entry);
            parts.pModel = CResManager::GetGex2(file, entry);
            parts.pTexture = CResManager::GetTexture(file, entry);
            parts.iDrawPass = TransparencyOf(name);
            const std::int32_t motionIndex = CResManager::GetRuvIndex(file, name);
            motion = motionIndex >= 0 ? CResManager::GetRuv(file, motionIndex) : nullptr;
        } else {
            platform::os::DebugPrint("CFieldObjCtrl::Appear: file %d holds no model %d\n", file, entry);
        }
    }
    std::uint8_t* work = m_work[slot];
    // A slot used before still holds its last appearance's part objects.
    if (object.HasParts()) {
        // Must come before CreateCast, which builds over the same work memory that the old parts
        // occupy.
        object.Exit();
    }
    CastCreate create;
    create.iPartsNum = 1;
    if (work != nullptr && object.CreateCast(create, work, static_cast<std::int64_t>(m_castBytes)) &&
        parts.pModel != nullptr) {
        // The share of a slot is fixed, so a larger model is left out rather than written into the
        // next slot's work.
        if (static_cast<std::uint64_t>(CCast::CalcPartsBufferSize(parts)) <= kModelWorkSize) {
            object.CreateParts(0, parts, work + m_castBytes);
        } else {
            platform::os::DebugPrint(
                "CFieldObjCtrl::Appear: the model of object %d passes its %u-byte work\n", record.objectId,
                kModelWorkSize);
        }
    }
    // Set even when null, so a reused slot does not keep the motion of its previous object.
    object.SetOwnMotion(motion);
    const GimmickParamRecord* param = CGimmickParameter::GetRecord(record.objectId);
    if (m_battleStage != 0 && param != nullptr && param->kind != 3) {
        // On a battle stage, kinds other than 3 start 0.2 higher: a y of 1.0 becomes 1.2. Ids
        // without a parameter record keep their height.
        record.position[1] += 0.2f;
    }
    object.Setup(record);
    ++m_activeCount;
    return slot;
}

void CFieldObjCtrl::Register(bool cameraTest, bool repair) {
    CActCastThreadCtrl* registry = CActCastThreadCtrl::GetInstance();
    CCameraCtrl* cameras = CCameraCtrl::GetActive();
    const Vyxlib::CCamera* camera = cameras != nullptr ? cameras->GetCamera() : nullptr;
    // Counts down the active objects still to be found, ending the loop once all are seen. A count
    // below the real number would leave later slots unregistered, so m_activeCount may err only
    // upwards.
    std::int32_t n = m_activeCount;
    for (std::int32_t i = 0; i < kSlotCount && n > 0; ++i) {
        CBreakableObject& object = *m_slots[i];
        if (!object.IsObjActive()) {
            continue;
        }
        // Counted before the update test, so an active object with updates off is not mistaken for
        // a missing one.
        --n;
        if (!object.IsUpdateEnable()) {
            continue;
        }
        bool visible = object.IsDrawEnable();
        if (visible && cameraTest) {
            visible = object.IsInCameraFront(camera);
        }
        object.SetVisible(visible);
        // Objects that are not visible are registered as well; visibility is passed on through
        // SetVisible alone.
        if (registry != nullptr) {
            registry->RegistCast(&object);
        }
    }
    // Fewer active than counted: the count comes down by the rest.
    if (repair && n > 0) {
        // With a count of 5 and 3 active slots, n ends at 2 and the count drops to 3.
        m_activeCount -= n;
    }
}

void CFieldObjCtrl::Update() {
    // Off the battle stage the camera test is skipped, and visibility follows the draw flag alone.
    Register(m_battleStage != 0, true);
}

void CFieldObjCtrl::UpdateIntro() {
    Register(true, false);
}

// Matches the kind in the parameter record, not the object id; -1 takes every active object. The
// active count is left alone and corrected by the next Update.
void CFieldObjCtrl::Vanish(std::int32_t kind) {
    for (CBreakableObject* object : m_slots) {
        if (object->IsObjActive() && (kind == -1 || object->GetParamKind() == kind)) {
            object->Deactivate();
        }
    }
}

std::int32_t CFieldObjCtrl::CountActive(std::int32_t objectId) const {
    std::int32_t n = 0;
    for (const CBreakableObject* object : m_slots) {
        n += object->IsObjActive() && object->GetObjectId() == objectId ? 1 : 0;
    }
    return n;
}

CBreakableObject* CFieldObjCtrl::GetObject(std::int32_t slot) {
    return slot >= 0 && slot < kSlotCount ? m_slots[slot] : nullptr;
}

bool CFieldObjCtrl::IsActive(std::int32_t slot) const {
    if (slot < 0 || slot >= kSlotCount) {
        platform::os::DebugPrint("CFieldObjCtrl::IsActive( %d ) - Over array index.\n", slot);
        return false;
    }
    return m_slots[slot]->IsObjActive();
}

// Returns the first match in slot order, so breakables come before physics objects.
CBreakableObject* CFieldObjCtrl::FindByLink(std::uint32_t link) {
    for (CBreakableObject* object : m_slots) {
        if (object->IsObjActive() && object->GetLinkId() == link) {
            return object;
        }
    }
    return nullptr;
}

CBreakableObject* CFieldObjCtrl::StartMotion(std::int32_t objectId, std::int32_t variant) {
    CBreakableObject* last = nullptr;
    for (CBreakableObject* object : m_slots) {
        // StartMotion stands last in the condition, so it runs just for objects that match. All
        // matches are started, and the last one that accepted is returned; a variant of -1 matches
        // any.
        if (object->IsObjActive() && object->GetObjectId() == objectId &&
            (variant == -1 || object->GetVariant() == variant) && object->StartMotion(false, 0.0f, -1.0f)) {
            last = object;
        }
    }
    return last;
}

void CFieldObjCtrl::PlayMotion(std::int32_t objectId, const Vyxlib::CRuv* motion) {
    for (CBreakableObject* object : m_slots) {
        if (!object->IsObjActive() || object->GetObjectId() != objectId) {
            continue;
        }
        CastAnimPlay play;
        play.pMotion = motion;
        play.bLoop = 0;
        object->PlayAnim(0, play);
        // Each object is moved to the origin, replacing its placed position while the motion
        // plays.
        object->SetPos(Vector4{0.0f, 0.0f, 0.0f, 1.0f});
    }
}

// Reads the first active object with this id; 0 also means that none was found.
float CFieldObjCtrl::GetAnimPercent(std::int32_t objectId) const {
    for (const CBreakableObject* object : m_slots) {
        if (object->IsObjActive() && object->GetObjectId() == objectId) {
            return object->GetAnimPercent();
        }
    }
    return 0.0f;
}

// True when every active object with this id has started its motion and come to rest, and so also
// true when there are none.
bool CFieldObjCtrl::IsKindSettled(std::int32_t objectId) const {
    bool settled = true;
    for (const CBreakableObject* object : m_slots) {
        if (!object->IsObjActive() || object->GetObjectId() != objectId) {
            continue;
        }
        bool rest = false;
        if (!object->IsPartsAnimSkipped(0)) {
            rest = object->IsAnimEnd(0);
        } else {
            const CastParts* parts = object->GetPartsRecord(0);
            const CastAnimPlay* play = object->GetPartsAnimPlay(0);
            // With the part's animation skipped, the kept frame is compared with the end of the
            // play: kept frame 30 against an end of 30 counts as rest, 29 does not.
            rest = parts != nullptr && play != nullptr && play->fEnd <= parts->keptFrame;
        }
        settled = settled && object->IsMotionStarted() && rest;
    }
    return settled;
}
