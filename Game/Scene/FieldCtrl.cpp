/*
 * Owns the stage's two fields, picks one as current by stage id, and passes loading, animation and
 * collision questions on to it. SetStage chooses the field before the load steps run, and Load
 * then tags the polygons with their ground kinds. Update advances the fade and scale, while Sync
 * hands the field and its colour to the draw side, so Draw depends on the last Sync and not on
 * m_pCurrent. Queries share m_Mutex and borrow a link work; changes to scale, switches and
 * obstacles take the mutex whole.
 */
#include "Game/Scene/FieldCtrl.h"

#include "Engine/Touch/FieldTouch.h"
#include "Game/Camera/CameraMath.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Global/Progress.h"
#include "Source_Dx11/System/StrCrc.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace {

// Set and cleared by the stage that owns the control.
std::atomic<CFieldCtrl*> g_fieldCtrl{nullptr};

// The index is the ground kind stored on polygons, so "gom" is 0, "cliff" is 9 and "camera" is 12.
// Reordering the names would change the meaning of the kind bits callers pass as a filter.
constexpr const char* kGroundKindNames[CFieldCtrl::kGroundKindCount] = {
    "gom",    "wood", "sand",  "stone", "plant", "water",  "metal",
    "kawara", "air",  "cliff", "snow",  "net",   "camera",
};

// One of the nine shared link works for the length of a query.
class CSharedLinks {
public:
    // May wait until a link work is free. The destructor gives it back on every return path, and
    // copying is forbidden because two owners would unlock the same number twice.
    CSharedLinks() : m_number(CPolyTouch::LockBufferWait()) {}
    ~CSharedLinks() { CPolyTouch::UnlockBuffer(m_number); }
    CSharedLinks(const CSharedLinks&) = delete;
    CSharedLinks& operator=(const CSharedLinks&) = delete;
    TouchLink* Get() const { return CPolyTouch::GetBuffer(m_number); }

private:
    std::int32_t m_number;
};

// Left squared because Nearer just compares two distances; w takes no part.
float Distance2(const Vector4& a, const Vector4& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// The nearer of a floor and a wall answer; the wall on equal distances.
bool Nearer(const Vector4& from, bool floorHit, const TouchHit& floor, bool wallHit, const TouchHit& wall,
            TouchHit* hit) {
    if (!floorHit && !wallHit) {
        return false;
    }
    // A null hit still gets a yes or no answer. With the wall 2 away and the floor 3 away, 4 <= 9
    // picks the wall.
    if (hit != nullptr) {
        *hit = wallHit && (!floorHit || Distance2(wall.point, from) <= Distance2(floor.point, from)) ? wall
                                                                                                     : floor;
    }
    return true;
}

} // namespace

// Without this, GetActive could hand out a pointer to a destroyed control.
CFieldCtrl::~CFieldCtrl() {
    Exit();
}

// The acquire pairs with the release store in Init, so a thread that sees the pointer also sees
// the state Init wrote before it.
CFieldCtrl* CFieldCtrl::GetActive() {
    return g_fieldCtrl.load(std::memory_order_acquire);
}

void CFieldCtrl::Init() {
    m_Field.UseTouch(nullptr);
    m_Field.ResetData();
    m_VirtualField.ResetData();
    m_pCurrent = nullptr;
    m_pDrawn = nullptr;
    m_IsVirtual = 0;
    // Below zero means no animation. Zero would count as a running one, because Update and
    // IsScaling test the sign.
    m_ScaleTime = -1.0f;
    m_ScaleElapsed = 0.0f;
    m_FadeTime = -1.0f;
    m_FadeDirty = 0;
    g_fieldCtrl.store(this, std::memory_order_release);
    SetCastField(this);
}

// The plain Init has to come first, since it drops the touch set-up and the current field that are
// set here.
void CFieldCtrl::Init(CFieldTouch* touch) {
    Init();
    m_Field.UseTouch(touch);
    m_pCurrent = &m_Field;
}

void CFieldCtrl::SyncFade() {
    if (m_FadeDirty != 0 && m_pCurrent != nullptr) {
        m_pCurrent->SetColor(m_FadeColor);
    }
    // Cleared even with no current field, so an old fade colour cannot land on a field chosen
    // later.
    m_FadeDirty = 0;
}

void CFieldCtrl::Sync() {
    // The colour goes on before the field's own Sync below, so that Sync already sees this
    // update's value.
    SyncFade();
    m_pDrawn = m_pCurrent;
    if (m_pDrawn != nullptr) {
        m_pDrawn->Sync();
    }
}

void CFieldCtrl::Draw(const Vyxlib::CCamera* camera) {
    if (m_pDrawn != nullptr) {
        m_pDrawn->DrawPass0(camera, nullptr, nullptr);
    }
}

void CFieldCtrl::Exit() {
    CFieldCtrl* expected = this;
    // The pointer is cleared just when it still names this control; if another control has become
    // active since, that one stays.
    g_fieldCtrl.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
    ClearCastField(this);
    m_Field.Exit();
    m_VirtualField.Exit();
    m_Field.UseTouch(nullptr);
    m_pCurrent = nullptr;
    m_pDrawn = nullptr;
    m_IsVirtual = 0;
}

// Leaves m_pCurrent, m_IsVirtual and the active pointer as they are, unlike Exit.
void CFieldCtrl::ResetFields() {
    m_Field.Exit();
    m_VirtualField.Exit();
    m_Field.ResetData();
    m_VirtualField.ResetData();
}

bool CFieldCtrl::IsVirtualStage(std::int32_t stageId) {
    return (stageId >= 513 && stageId <= 562) || CVirtualField::GetRow(stageId) != nullptr;
}

void CFieldCtrl::SetStage(std::int32_t stageId, std::int32_t stageNumber) {
    m_IsVirtual = IsVirtualStage(stageId) ? 1 : 0;
    m_pCurrent = m_IsVirtual != 0 ? static_cast<CField*>(&m_VirtualField) : &m_Field;
    m_pCurrent->SetStage(stageId, stageNumber);
}

bool CFieldCtrl::AfterLoad() {
    // With no field there is nothing to wait for, so the step counts as finished.
    return m_pCurrent == nullptr || m_pCurrent->AfterLoad();
}

std::uint32_t CFieldCtrl::GetLoadSize() {
    return m_pCurrent == nullptr ? 0 : m_pCurrent->GetLoadSize();
}

bool CFieldCtrl::Load(void* buffer, std::uint64_t size) {
    if (m_pCurrent == nullptr) {
        return false;
    }
    bool loaded = false;
    {
        // The guard's block must end before SetGroundKinds, which locks the same mutex whole;
        // holding it across that call would lock it twice on one thread.
        Vyxlib::CExclusiveGuard guard(m_Mutex);
        loaded = m_pCurrent->Load(buffer, size);
    }
    SetGroundKinds();
    return loaded;
}

void CFieldCtrl::SetGroundKinds() {
    if (m_IsVirtual != 0 || m_pCurrent == nullptr) {
        return;
    }
    Vyxlib::CExclusiveGuard guard(m_Mutex);
    struct Pass {
        std::int32_t part;
        const char* prefix;
    };
    for (const Pass& pass : {Pass{kFieldFloor, "g_"}, Pass{kFieldWall, "w_"}}) {
        CPolyTouch* part = m_Field.GetPart(pass.part);
        if (part == nullptr) {
            continue;
        }
        // Clearing first means a polygon whose material matches no name ends up as kind 0, the
        // same as "gom", and a repeated call leaves no old kinds behind.
        part->SetAllGroundKinds(0);
        for (std::int32_t kind = 0; kind < kGroundKindCount; ++kind) {
            char name[32];
            // For kind 2 this makes "g_sand" on the floor and "w_sand" on walls, and polygons are
            // matched by the hash of that text. The longest result is 8 characters, well within
            // the buffer.
            std::snprintf(name, sizeof(name), "%s%s", pass.prefix, kGroundKindNames[kind]);
            part->SetGroundKindByHash(CalcStrCrc(name), kind);
        }
    }
}

const char* CFieldCtrl::GetGroundKindName(std::int32_t kind) {
    return kind >= 0 && kind < kGroundKindCount ? kGroundKindNames[kind] : nullptr;
}

void CFieldCtrl::Update(float frameTime) {
    if (m_pCurrent == nullptr) {
        return;
    }
    if (m_pCastRegistry != nullptr) {
        m_pCastRegistry->RegistCastNoSearch(m_pCurrent);
    }
    if (m_FadeTime >= 0.0f) {
        m_FadeElapsed += frameTime;
        // A duration of 0 skips the division and reaches the target on the next update. A fade of
        // 30 with 15 elapsed gives 0.5.
        const float f = m_FadeTime > 0.0f ? std::min(m_FadeElapsed / m_FadeTime, 1.0f) : 1.0f;
        m_FadeColor = cameramath::Lerp(m_FadeStart, m_FadeTarget, f);
        m_FadeDirty = 1;
        if (f >= 1.0f) {
            m_FadeTime = -1.0f;
        }
    }
    // Leaving before the guard keeps queries from being held up by the exclusive lock in frames
    // with no scale animation.
    if (m_ScaleTime < 0.0f) {
        return;
    }
    Vyxlib::CExclusiveGuard guard(m_Mutex);
    m_ScaleElapsed += frameTime;
    // Setting the target itself ends on the exact value. A duration of 0 also ends here, so the
    // division below has a divisor above zero.
    if (m_ScaleElapsed >= m_ScaleTime) {
        m_pCurrent->SetScale(m_ScaleTarget);
        m_ScaleTime = -1.0f;
        return;
    }
    const float f = m_ScaleElapsed / m_ScaleTime;
    m_pCurrent->SetScale(cameramath::Lerp(m_ScaleStart, m_ScaleTarget, f));
}

// Starts from the field's present scale, so a new call in the middle of an animation carries on
// without a jump. A negative duration leaves the scale unchanged, as Update takes it for idle.
void CFieldCtrl::StartScale(const Vector4& target, float duration) {
    if (m_pCurrent == nullptr) {
        return;
    }
    Vyxlib::CExclusiveGuard guard(m_Mutex);
    m_pCurrent->GetScale(&m_ScaleStart);
    m_ScaleTarget = target;
    m_ScaleTime = duration;
    m_ScaleElapsed = 0.0f;
}

void CFieldCtrl::StartColorFade(const Vector4& target, float duration) {
    if (m_pCurrent == nullptr) {
        return;
    }
    m_pCurrent->GetColor(&m_FadeStart);
    m_FadeTarget = target;
    // A negative duration becomes 0, which still applies the target colour on the next update.
    m_FadeTime = std::max(duration, 0.0f);
    m_FadeElapsed = 0.0f;
}

void CFieldCtrl::ResetScale(float duration) {
    StartScale({1.0f, 1.0f, 1.0f, 1.0f}, duration);
}

void CFieldCtrl::SetSwitch(std::int32_t id, bool on) {
    if (m_pCurrent == nullptr) {
        return;
    }
    Vyxlib::CExclusiveGuard guard(m_Mutex);
    m_pCurrent->SetSwitch(id, on);
}

// The returned index is what RemoveObstacle and MoveObstacle take; -1 means the ordinary field is
// in use and nothing was added.
std::int32_t CFieldCtrl::AddObstacle(const VirtualObstacle& obstacle) {
    if (m_IsVirtual == 0) {
        return -1;
    }
    Vyxlib::CExclusiveGuard guard(m_Mutex);
    return m_VirtualField.AddTouchObject(obstacle);
}

void CFieldCtrl::RemoveObstacle(std::int32_t index) {
    if (m_IsVirtual == 0) {
        return;
    }
    Vyxlib::CExclusiveGuard guard(m_Mutex);
    m_VirtualField.RemoveTouchObject(index);
}

void CFieldCtrl::MoveObstacle(std::int32_t index, const Vector4& position) {
    if (m_IsVirtual == 0) {
        return;
    }
    Vyxlib::CExclusiveGuard guard(m_Mutex);
    m_VirtualField.MoveTouchObject(index, position);
}

CFieldTouch* CFieldCtrl::GetTouch() const {
    return m_pCurrent == &m_Field ? m_Field.GetTouch() : nullptr;
}

// Tests m_IsVirtual and not m_pCurrent, so with no field current this still asks the ordinary
// field, where GetTouch gives null.
CPolyTouch* CFieldCtrl::GetCollision0() const {
    return m_IsVirtual != 0 ? nullptr : m_Field.GetPart(kFieldFloor);
}

CPolyTouch* CFieldCtrl::GetCollision1() const {
    return m_IsVirtual != 0 ? nullptr : m_Field.GetPart(kFieldWall);
}

CPolyTouch* CFieldCtrl::GetCollision2() const {
    return m_IsVirtual != 0 ? nullptr : m_Field.GetPart(kFieldSwitch);
}

CVirtualFieldTouch* CFieldCtrl::GetVirtualCollision() {
    return m_IsVirtual != 0 ? &m_VirtualField.GetTouchWork() : nullptr;
}

bool CFieldCtrl::CheckLineHit(const Vector4& start, const Vector4& end, TouchHit* hit, std::uint32_t filter,
                              bool withSwitch) const {
    const CField* field = m_pCurrent;
    if (field == nullptr) {
        return false;
    }
    // The field lock comes before the link work in each query here. A thread waiting for a writer
    // to finish therefore holds none of the few link works.
    Vyxlib::CSharedGuard guard(m_Mutex);
    const CSharedLinks links;
    TouchHit floor;
    TouchHit wall;
    // Both surfaces are asked even after a floor hit, because the wall may be nearer. They can use
    // the same links as they run one after the other.
    const bool floorHit = field->HitFloor(links.Get(), start, end, &floor, filter);
    const bool wallHit = field->HitWall(links.Get(), start, end, &wall, filter, withSwitch);
    return Nearer(start, floorHit, floor, wallHit, wall, hit);
}

bool CFieldCtrl::HitFloorLine(const Vector4& start, const Vector4& end, TouchHit* hit) const {
    if (m_pCurrent == nullptr) {
        return false;
    }
    Vyxlib::CSharedGuard guard(m_Mutex);
    const CSharedLinks links;
    return m_pCurrent->HitFloor(links.Get(), start, end, hit, kAllKinds);
}

bool CFieldCtrl::HitWallLine(const Vector4& start, const Vector4& end, TouchHit* hit) const {
    if (m_pCurrent == nullptr) {
        return false;
    }
    Vyxlib::CSharedGuard guard(m_Mutex);
    const CSharedLinks links;
    // Switch walls that are on count here without the caller asking, unlike CheckLineHit, where
    // withSwitch decides.
    return m_pCurrent->HitWall(links.Get(), start, end, hit, kAllKinds, true);
}

bool CFieldCtrl::HitWaterLine(const Vector4& start, const Vector4& end, TouchHit* hit) const {
    if (m_pCurrent == nullptr) {
        return false;
    }
    Vyxlib::CSharedGuard guard(m_Mutex);
    const CSharedLinks links;
    return m_pCurrent->HitWater(links.Get(), start, end, hit);
}

bool CFieldCtrl::HitVolume(const Vector4& centre, float radius, TouchHit* hit, std::uint32_t filter) const {
    if (m_pCurrent == nullptr) {
        return false;
    }
    Vyxlib::CSharedGuard guard(m_Mutex);
    const CSharedLinks links;
    TouchHit floor;
    TouchHit wall;
    const bool floorHit = m_pCurrent->HitFloorVolume(links.Get(), centre, radius, &floor, filter);
    const bool wallHit = m_pCurrent->HitWallVolume(links.Get(), centre, radius, &wall, filter);
    // Nearness is measured from the centre of the volume to each hit point.
    return Nearer(centre, floorHit, floor, wallHit, wall, hit);
}

// Reads the built table directly and needs no active control or loaded field. outSize is zeroed up
// front, so each failing return leaves it at 0.
const void* CFieldCtrl::LoadFieldTouchTable(std::int32_t stageNumber, std::int32_t touchKind,
                                            std::uint64_t* outSize) {
    if (outSize != nullptr) {
        *outSize = 0;
    }
    FieldTouchBlock first[kFieldPartCount];
    FieldTouchBlock last[kFieldPartCount];
    // Turns the caller's touch kind into a part index for the arrays; a result below zero is
    // refused before it can index them.
    const std::int32_t part = CField::PartOfTouchKind(touchKind);
    if (stageNumber < 0 || part < 0 ||
        !CField::ReadTouchTable(CGameCom::GetNumberResIDB(stageNumber), first, last)) {
        return nullptr;
    }
    if (outSize != nullptr) {
        *outSize = first[part].size;
    }
    return first[part].data;
}
