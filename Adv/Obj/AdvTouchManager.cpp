/*
 * Keeps one field's floor and wall meshes in a static state and sweeps a sphere against them.
 * Create reads the file's block table and tries both meshes before it replaces the set. SweepMove
 * borrows a result buffer for the set's checker, slides the sphere's centre along walls with line
 * probes, then settles the foot on the ground and under a ceiling. Create, Exit, GetFieldNo and
 * SweepMove hold the state's lock until they return, so a set cannot be freed under a running
 * sweep.
 */
#include "Adv/Obj/AdvTouchManager.h"

#include "Engine/Memory/MemoryCtrl.h"
#include "Engine/Touch/FieldTouch.h"
#include "Game/Obj/Field/Field.h"
#include "Source_Dx11/System/Mutex.h"
#include "platform/os/DebugLog.h"

#include <cmath>
#include <new>

namespace {

// Compared with squared lengths, so it stands for a length of 0.001 and needs no square root.
constexpr float kMinMotionSq = 1e-6f;
constexpr float kMinRemaining = 0.001f;
constexpr int kMaxSlides = 3;
constexpr float kSideProbe = 0.5f;
constexpr float kBackOff = 0.01f;
constexpr float kHeadLow = 0.15f;
constexpr float kHeadHigh = 0.375f;
constexpr std::uint32_t kAll = kTouchDefaultMask;

Vector4 Add(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f};
}
Vector4 Sub(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f};
}
Vector4 Scale(const Vector4& a, float s) {
    return {a.x * s, a.y * s, a.z * s, 0.0f};
}
float Dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vector4 Up(float y) {
    return {0.0f, y, 0.0f, 0.0f};
}

// The manager's whole state: the touch set lives in one engine-heap block while a field is current.
struct TouchState {
    Vyxlib::CMutex lock;
    // Changes together with touch: -1 exactly while touch is null.
    std::int32_t field = -1;
    CFieldTouch* touch = nullptr;
};

TouchState& State() {
    static TouchState state;
    return state;
}

// The caller holds the lock. The set was built by placement new in an engine block, so it is
// destroyed by hand before the block is freed.
void ExitLocked(TouchState& state) {
    if (state.touch != nullptr) {
        state.touch->~CFieldTouch();
        MemoryCtrl::Free(MemoryRegion::kGameCpu, state.touch);
        state.touch = nullptr;
    }
    state.field = -1;
}

// A block that does not bind is logged by the binding itself.
bool Binds(const FieldTouchBlock& block) {
    if (block.data == nullptr) {
        return false;
    }
    // The trial bind uses a checker of its own, so the current set stays as it was whatever the
    // result.
    CPolyTouch probe;
    const bool bound = probe.BindData(block.data, block.size);
    probe.Release();
    return bound;
}

// One locked result buffer handed to the checker, given back on every way out.
class CLockedWork {
public:
    explicit CLockedWork(CChkPolyTch& checker) : m_checker(checker), m_number(CPolyTouch::LockBuffer()) {
        if (m_number >= 0) {
            m_checker.SetWork(CPolyTouch::GetBuffer(m_number));
        }
    }
    ~CLockedWork() {
        // The checker lets go of the buffer before it is unlocked; otherwise it would still point
        // at a buffer the next holder may be writing.
        if (m_number >= 0) {
            m_checker.SetWork(nullptr);
            CPolyTouch::UnlockBuffer(m_number);
        }
    }
    CLockedWork(const CLockedWork&) = delete;
    CLockedWork& operator=(const CLockedWork&) = delete;
    bool Held() const { return m_number >= 0 && CPolyTouch::GetBuffer(m_number) != nullptr; }

private:
    CChkPolyTch& m_checker;
    std::int32_t m_number;
};

// The sliding probe passes from the raised centre; true when a wall was met (then `contact` holds it).
bool Slide(CChkPolyTch& checker, Vector4* centre, const Vector4& goal, float radius, TouchHit* contact) {
    Vector4 motion = Sub(goal, *centre);
    float remaining = std::sqrt(Dot(motion, motion));
    // Divides by the length of the motion. SweepMove turns away motions under 0.001 first, and
    // lifts both ends by the same radius, which leaves the motion unchanged.
    Vector4 n = Scale(motion, 1.0f / remaining);
    bool met = false;
    // Up to four casts, with at most three changes of direction between them.
    for (int pass = 0; pass <= kMaxSlides; ++pass) {
        // Horizontal and at right angles to the motion. A straight up or down motion gives a zero
        // vector here, so a fixed axis stands in for it.
        Vector4 side{-n.z, 0.0f, n.x, 0.0f};
        const float sideSq = Dot(side, side);
        side = sideSq < kMinMotionSq ? Vector4{-1.0f, 0.0f, 0.0f, 0.0f} : Scale(side, 1.0f / std::sqrt(sideSq));
        // The probes start at the centre while the sphere's front is a radius ahead, so they reach
        // a radius past the motion's end.
        const float reach = remaining + radius;
        const float offsets[3] = {0.0f, kSideProbe * radius, -kSideProbe * radius};
        TouchHit best;
        float bestDistance = 0.0f;
        Vector4 bestOffset;
        bool hit = false;
        for (const float o : offsets) {
            const Vector4 offset = Scale(side, o);
            const Vector4 from = Add(*centre, offset);
            TouchHit probe;
            if (!checker.CheckLine(from, Add(from, Scale(n, reach)), &probe, kAll, false, nullptr)) {
                continue;
            }
            const float distance = probe.t * reach;
            // Drops faces turned along the motion, side hits whose face points outward from the
            // centre line, and hits no nearer than the best so far.
            if (Dot(probe.normal, n) >= 0.0f || (o != 0.0f && Dot(probe.normal, offset) > 0.0f) ||
                (hit && distance >= bestDistance)) {
                continue;
            }
            best = probe;
            bestDistance = distance;
            bestOffset = offset;
            hit = true;
        }
        if (!hit) {
            // Nothing faces the motion: take this pass's end when the line there is free, else back off
            // from whatever the way back meets.
            const Vector4 end = Add(*centre, Scale(n, remaining));
            // If the line is blocked and the way back meets nothing either, the centre stays where
            // this pass began.
            if (!checker.CheckLine(*centre, end, nullptr, kAll, false, nullptr)) {
                *centre = end;
            } else if (TouchHit back; checker.CheckLine23(end, *centre, &back, kAll)) {
                *centre = Add(back.point, Scale(back.normal, kBackOff));
            }
            return met;
        }
        *contact = best;
        met = true;
        // The sphere's front stops on the surface: its centre a radius short of the hit, off its probe.
        const float travelled = std::fmax(0.0f, bestDistance - radius);
        *centre = Sub(Sub(best.point, bestOffset), Scale(n, bestDistance - travelled));
        remaining -= travelled;
        const float cosine = Dot(n, best.normal);
        // The cosine is negative, as hits facing along the motion were dropped: at -0.25, 2.0 left
        // becomes 1.5.
        remaining *= cosine + 1.0f; // head-on keeps nothing, a glancing hit keeps most
        if (pass == kMaxSlides || remaining <= kMinRemaining) {
            return met;
        }
        // Takes the part that runs into the surface out of the direction; what is left runs along
        // the wall and is made unit length again below.
        const Vector4 along = Sub(n, Scale(best.normal, cosine));
        const float alongSq = Dot(along, along);
        if (alongSq < kMinMotionSq) {
            return met;
        }
        n = Scale(along, 1.0f / std::sqrt(alongSq));
    }
    return met;
}

} // namespace

FileId CAdvTouchManager::GetTouchFileId(std::int32_t field) {
    // Three runs of file numbers: 0 to 39 give 14015 to 14054, 40 to 82 give 14825 to 14867, and
    // 83 goes on at 14055.
    if (field < 40) {
        return field + 14015;
    }
    return field <= 82 ? field + 14785 : field + 13972;
}

bool CAdvTouchManager::Create(std::int32_t field) {
    TouchState& state = State();
    Vyxlib::CMutexGuard guard(state.lock);
    const FileId file = field < 0 ? -1 : GetTouchFileId(field);
    std::uint64_t size = 0;
    if (file < 0 || field == state.field || CResManager::GetData(file, &size) == nullptr) {
        return false;
    }
    FieldTouchBlock first[kFieldPartCount];
    FieldTouchBlock last[kFieldPartCount];
    if (!CField::ReadTouchTable(file, first, last)) {
        return false;
    }
    // The floor (kind 1) and the wall (kind 0), checked before the previous set is let go.
    const FieldTouchBlock& floor = first[CField::PartOfTouchKind(1)];
    const FieldTouchBlock& wall = first[CField::PartOfTouchKind(0)];
    const bool floorBinds = Binds(floor);
    const bool wallBinds = Binds(wall);
    // One mesh that binds is enough for a set; the other then goes to Setup as null data.
    if (!floorBinds && !wallBinds) {
        if (floor.data == nullptr && wall.data == nullptr) {
            platform::os::DebugPrint("CAdvTouchManager: touch file %d has no floor or wall\n", file);
        }
        return false;
    }
    // From here the previous set is gone: a failed allocation or Setup leaves no set and field -1.
    ExitLocked(state);
    void* block = MemoryCtrl::AllocAlign(MemoryRegion::kGameCpu, alignof(CFieldTouch), sizeof(CFieldTouch));
    if (block == nullptr) {
        platform::os::DebugPrint("CAdvTouchManager: no block for field %d's touch set\n", field);
        return false;
    }
    auto* touch = new (block) CFieldTouch();
    if (!touch->Setup(floorBinds ? floor.data : nullptr, floor.size, wallBinds ? wall.data : nullptr,
                      wall.size)) {
        touch->~CFieldTouch();
        MemoryCtrl::Free(MemoryRegion::kGameCpu, block);
        return false;
    }
    state.touch = touch;
    state.field = field;
    return true;
}

void CAdvTouchManager::Exit() {
    TouchState& state = State();
    Vyxlib::CMutexGuard guard(state.lock);
    ExitLocked(state);
}

std::int32_t CAdvTouchManager::GetFieldNo() {
    TouchState& state = State();
    Vyxlib::CMutexGuard guard(state.lock);
    return state.field;
}

void CAdvTouchManager::SweepMove(Vector4* out, const Vector4& target, const Vector4& start, float radius,
                                 TouchHit* contact) {
    const Vector4 motion = Sub(target, start);
    // On this and the other early returns contact is left unwritten as well as out.
    if (out == nullptr || Dot(motion, motion) < kMinMotionSq) {
        return;
    }
    TouchState& state = State();
    Vyxlib::CMutexGuard guard(state.lock);
    if (state.touch == nullptr) {
        return;
    }
    CChkPolyTch& checker = state.touch->GetChecker();
    // Declared after the guard, so it is destroyed first and the buffer goes back while the lock
    // is still held.
    const CLockedWork work(checker);
    if (!work.Held()) {
        return;
    }
    TouchHit met;
    Vector4 centre = Add(start, Up(radius));
    bool touched = Slide(checker, &centre, Add(target, Up(radius)), radius, &met);

    Vector4 position = Sub(centre, Up(radius));
    // The line runs from the centre down to the foot, so ground can lift the foot by up to the
    // radius, while a floor further down does not pull it lower.
    if (TouchHit ground; checker.CheckLine1(centre, position, &ground, kAll)) {
        position = ground.point;
    }
    // Done after the floor, so the ceiling has the last word on height. A roof 0.3 above the foot
    // lowers it by 0.075, to leave 0.375 of headroom.
    if (TouchHit roof; checker.CheckLine23(Add(position, Up(kHeadLow)), Add(position, Up(kHeadHigh)), &roof,
                                           kAll)) {
        position.y = roof.point.y - kHeadHigh;
        if (!touched) {
            met = roof;
            touched = true;
        }
    }
    *out = {position.x, position.y, position.z, 0.0f};
    if (contact != nullptr) {
        *contact = touched ? met : TouchHit{};
    }
}
