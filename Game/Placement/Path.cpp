/*
 * Reads a stage's polylines in place from a borrowed block and turns positions and distances into
 * cursors along them. SetData or SetStageFile binds the block; after that, lookups go through
 * GetPath, which hides a path whose points do not fit. The FindNearest methods produce a cursor,
 * Move walks it by distance and Evaluate turns it back into a position. A shared atomic pointer
 * hands the bound object to other threads, so binding has to be finished before SetCurrent, and
 * the block has to stay loaded while anyone still reads it.
 */
#include "Game/Placement/Path.h"

#include "Engine/File/ResManager.h"
#include "Game/Placement/PlacementFile.h"
#include "platform/os/DebugLog.h"

#include <atomic>
#include <cmath>
#include <cstring>

namespace {

using platform::os::DebugPrint;

constexpr std::uint64_t kHeadSize = 16;
constexpr std::int32_t kPathCategory = 2;

// Published by the scene's load steps, read by the AI on the cast jobs.
std::atomic<CPath*> g_current{nullptr};

std::int32_t ReadI32(const std::uint8_t* bytes) {
    std::int32_t value = 0;
    std::memcpy(&value, bytes, sizeof(value));
    return value;
}

// The points of `entry` lie inside the block, aligned for reading in place.
bool PointsFit(const stPathEntry& entry, std::uint64_t size) {
    // The points are read through a cast pointer, so their offset must be a multiple of 4.
    // Dividing the remaining room avoids overflow from a large count: in an 80-byte block with
    // points at 32, (80 - 32) / 32 leaves room for one point, and a count of 2 is refused.
    if (entry.pointNum < 0 || entry.pointOffset < 0 || (entry.pointOffset & 3) != 0) {
        return false;
    }
    const auto offset = static_cast<std::uint64_t>(entry.pointOffset);
    return offset <= size &&
           static_cast<std::uint64_t>(entry.pointNum) <= (size - offset) / sizeof(stPathPoint);
}

float Distance(const stPathPoint& point, const Vector4& pos) {
    const float dx = point.pos[0] - pos.x;
    const float dy = point.pos[1] - pos.y;
    const float dz = point.pos[2] - pos.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

} // namespace

CPath::~CPath() {
    // Withdraws the pointer before the fields are cleared, so GetCurrent stops handing out this
    // object first.
    ClearCurrent(this);
    Exit();
}

std::int32_t CPath::Init() {
    m_pBlock = nullptr;
    m_pHeader = nullptr;
    m_pEntries = nullptr;
    m_size = 0;
    return 0;
}

std::int32_t CPath::Exit() {
    return Init();
}

bool CPath::SetData(void* block, std::uint64_t size) {
    // Unbinds before any check, so a refused or null block leaves no paths rather than the
    // previous ones.
    Init();
    if (block == nullptr) {
        return false;
    }
    auto* bytes = static_cast<std::uint8_t*>(block);
    if (size < kHeadSize || (reinterpret_cast<std::uintptr_t>(bytes) & 3) != 0) {
        DebugPrint("CPath::SetData: a path block of %llu bytes has no head; no paths\n",
                   static_cast<unsigned long long>(size));
        return false;
    }
    const std::int32_t count = ReadI32(bytes + 12);
    if (count < 0 || static_cast<std::uint64_t>(count) > (size - kHeadSize) / sizeof(stPathEntry)) {
        DebugPrint("CPath::SetData: %d paths pass the block's %llu bytes; no paths\n", count,
                   static_cast<unsigned long long>(size));
        return false;
    }
    m_pBlock = bytes;
    m_pHeader = bytes;
    m_pEntries = bytes + kHeadSize;
    m_size = size;
    // This pass just logs. A bad path keeps its number, so the paths after it are not renumbered,
    // and GetPath repeats the test on each lookup.
    for (std::int32_t p = 0; p < count; ++p) {
        const auto* entry = reinterpret_cast<const stPathEntry*>(m_pEntries) + p;
        if (!PointsFit(*entry, size)) {
            DebugPrint("CPath::SetData: path %d: %d points at 0x%x pass the block's %llu bytes; left out\n",
                       p, entry->pointNum, static_cast<unsigned>(entry->pointOffset),
                       static_cast<unsigned long long>(size));
        }
    }
    return true;
}

bool CPath::SetStageFile(FileId file) {
    Init();
    std::uint64_t size = 0;
    void* data = CResManager::GetData(file, &size);
    if (data == nullptr) {
        return false;
    }
    CPlacementFile view;
    if (!view.Open(file, data, size)) {
        return false;
    }
    const PlacementBlockSpan block = view.GetBlock(kPathCategory, 0);
    return block.data != nullptr && SetData(block.data, block.size);
}

std::int32_t CPath::GetPathNum() const {
    return m_pHeader == nullptr ? 0 : ReadI32(m_pHeader + 12);
}

const stPathEntry* CPath::GetPath(std::int32_t path) const {
    // The other point accessors rely on this check, so a null from here is how they learn that a
    // path is absent.
    if (m_pBlock == nullptr || path < 0 || path >= GetPathNum()) {
        return nullptr;
    }
    const auto* entry = reinterpret_cast<const stPathEntry*>(m_pEntries) + path;
    return PointsFit(*entry, m_size) ? entry : nullptr;
}

const stPathPoint* CPath::GetPoints(std::int32_t path) const {
    const stPathEntry* entry = GetPath(path);
    return entry == nullptr ? nullptr : reinterpret_cast<const stPathPoint*>(m_pBlock + entry->pointOffset);
}

const stPathPoint* CPath::GetPoint(std::int32_t path, std::int32_t point) const {
    const stPathEntry* entry = GetPath(path);
    if (entry == nullptr || point < 0 || point >= entry->pointNum) {
        return nullptr;
    }
    return GetPoints(path) + point;
}

// An existing path without points gives 0, which differs from the -1 of an absent one.
std::int32_t CPath::GetPointCount(std::int32_t path) const {
    const stPathEntry* entry = GetPath(path);
    return entry == nullptr ? -1 : entry->pointNum;
}

// Compares the path's points, not the segments between them, so a position beside the middle of a
// long segment still yields one of its ends. On a tie the lower index wins. A path without points
// returns -1 with the largest float as distance; an absent path leaves outDistance unwritten.
std::int32_t CPath::FindNearestPoint(const Vector4& pos, std::int32_t path, float* outDistance) const {
    const stPathEntry* entry = GetPath(path);
    if (entry == nullptr) {
        return -1;
    }
    const stPathPoint* points = GetPoints(path);
    float best = 3.4028235e38f;
    std::int32_t nearest = -1;
    for (std::int32_t i = 0; i < entry->pointNum; ++i) {
        const float distance = Distance(points[i], pos);
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    if (outDistance != nullptr) {
        *outDistance = best;
    }
    return nearest;
}

bool CPath::FindNearestOnPath(PathCursor* out, std::int32_t path, const Vector4& pos) {
    if (m_pBlock == nullptr) {
        return false;
    }
    const std::int32_t point = FindNearestPoint(pos, path, nullptr);
    if (point < 0) {
        return false;
    }
    if (out != nullptr) {
        *out = {this, path, point, 0.0f};
    }
    return true;
}

bool CPath::FindNearest(PathCursor* out, const Vector4& pos) {
    const std::int32_t count = GetPathNum();
    if (m_pBlock == nullptr || count <= 0) {
        return false;
    }
    float best = 0.0f;
    std::int32_t bestPath = -1;
    std::int32_t bestPoint = -1;
    for (std::int32_t p = 0; p < count; ++p) {
        float distance = 0.0f;
        const std::int32_t point = FindNearestPoint(pos, p, &distance);
        // The point test comes first because an absent path leaves distance at 0, which would
        // otherwise beat the real candidates. Equal distances keep the earlier path.
        if (point >= 0 && (bestPath < 0 || distance < best)) {
            best = distance;
            bestPath = p;
            bestPoint = point;
        }
    }
    if (bestPath < 0) {
        return false;
    }
    if (out != nullptr) {
        *out = {this, bestPath, bestPoint, 0.0f};
    }
    return true;
}

void CPath::Move(PathCursor* out, const PathCursor& cursor, float distance) const {
    const std::int32_t count = GetPointCount(cursor.m_PathNo);
    if (out == nullptr || GetPoint(cursor.m_PathNo, cursor.m_PointNo) == nullptr) {
        return;
    }
    const stPathPoint* points = GetPoints(cursor.m_PathNo);
    // Works on a copy, so out may be the same object as cursor.
    PathCursor at = cursor;
    float d = distance;
    // One segment per round, never more rounds than points: a long path cannot exhaust the stack, and a
    // walk that does not settle stops at the far end.
    for (std::int32_t round = 0; round <= count; ++round) {
        const float length = points[at.m_PointNo].length;
        if (d == 0.0f) {
            break;
        }
        if (d > 0.0f) {
            // A length of 0 or less must not be divided by; 2 lies past the end and makes the
            // cursor leave the segment.
            const float t = length > 0.0f ? at.m_T + d / length : 2.0f;
            if (t <= 1.0f) {
                at.m_T = t;
                break;
            }
            if (at.m_PointNo + 1 >= count) {
                at.m_T = 0.0f;
                break;
            }
            // Turns the overshoot back into distance, since the next segment has its own length.
            // With length 10, T 0.5 and distance 8, t is 1.3, so 3 remains to walk from the next
            // point.
            d = length > 0.0f ? (t - 1.0f) * length : 0.0f;
            ++at.m_PointNo;
            at.m_T = 0.0f;
            continue;
        }
        const float t = length > 0.0f ? at.m_T + d / length : -1.0f;
        if (t >= 0.0f) {
            at.m_T = t;
            break;
        }
        if (at.m_PointNo - 1 < 0) {
            at.m_T = 0.0f;
            break;
        }
        // Here t is negative, so d stays negative and the walk goes on backwards. With length 10,
        // T 0.2 and distance -5, t is -0.3, and -3 remains from the far end of the previous
        // segment.
        d = length > 0.0f ? t * length : 0.0f;
        --at.m_PointNo;
        at.m_T = 1.0f;
    }
    *out = at;
}

Vector4 CPath::Evaluate(const PathCursor& cursor) const {
    const stPathPoint* p0 = GetPoint(cursor.m_PathNo, cursor.m_PointNo);
    if (p0 == nullptr) {
        return {};
    }
    const stPathPoint* p1 = GetPoint(cursor.m_PathNo, cursor.m_PointNo + 1);
    if (p1 == nullptr) {
        return {p0->pos[0], p0->pos[1], p0->pos[2], 0.0f};
    }
    // T is not clamped: a value outside 0 to 1 extrapolates. Between x 2 and x 6, T 0.25 gives 3.
    const float t = cursor.m_T;
    return {p0->pos[0] + (p1->pos[0] - p0->pos[0]) * t, p0->pos[1] + (p1->pos[1] - p0->pos[1]) * t,
            p0->pos[2] + (p1->pos[2] - p0->pos[2]) * t, 1.0f};
}

bool CPath::GetPointPos(std::int32_t path, std::int32_t point, Vector4* out) const {
    const stPathPoint* p = GetPoint(path, point);
    if (p == nullptr || out == nullptr) {
        return false;
    }
    *out = {p->pos[0], p->pos[1], p->pos[2], 0.0f};
    return true;
}

Vector4 CPath::GetFirstPointPos(std::int32_t path) const {
    Vector4 pos{};
    // The result can be ignored: if the point is absent, pos keeps its initial value.
    GetPointPos(path, 0, &pos);
    return pos;
}

std::int32_t CPath::GetPointAttribute(std::int32_t path, std::int32_t point) {
    // Loads the pointer once, so the null test and the lookup use the same object even if the
    // current path changes in between.
    const CPath* current = GetCurrent();
    const stPathPoint* p = current == nullptr ? nullptr : current->GetPoint(path, point);
    return p == nullptr ? -1 : p->attribute;
}

void CPath::SetCurrent(CPath* path) {
    // The release store pairs with the acquire load in GetCurrent: a thread that sees the pointer
    // also sees the fields bound before it was published.
    g_current.store(path, std::memory_order_release);
}

void CPath::ClearCurrent(CPath* path) {
    CPath* expected = path;
    // Swaps in null just when this path is still the current one, so tearing down an old path
    // leaves a newer published one in place.
    g_current.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
}

CPath* CPath::GetCurrent() {
    return g_current.load(std::memory_order_acquire);
}
