/*
 * Finds where a line segment first meets collision, among copied mesh bindings and a virtual
 * field's boxes. The setters choose the sources, and SetWork lends the link buffer that the mesh
 * queries use, so both come before a query. CheckLine offers each source's hit to a Nearest, which
 * keeps the one closest to the start, while the narrower checks ask only some of the mesh sources.
 */
#include "Engine/Touch/ChkPolyTch.h"

#include "Engine/Memory/MemoryCtrl.h"
#include "Engine/Touch/VirtualFieldTouch.h"

#include <atomic>

namespace {

// Shared by all checkers. The release store pairs with the acquire load in IsSource2Dropped, so a
// job that sees the reader also sees what was written before it was bound.
std::atomic<CChkPolyTch::SwitchReader> g_source2Switch{nullptr}; // bound once at start-up

float DistanceSq(const Vector4& a, const Vector4& b) {
    const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
    return x * x + y * y + z * z;
}

// Candidates in precedence order: a later one replaces the best only when strictly nearer to the start.
struct Nearest {
    Vector4 start;
    TouchHit best;
    std::int32_t kind = -1;

    void Offer(const TouchHit& hit, std::int32_t hitKind) {
        // While kind is -1 the first hit is taken without comparing, because best holds no point
        // yet. Squared distances sort like distances, so no root is needed.
        if (kind >= 0 && DistanceSq(hit.point, start) >= DistanceSq(best.point, start)) {
            return;
        }
        best = hit;
        kind = hitKind;
    }
};

} // namespace

CChkPolyTch::~CChkPolyTch() {
    Release();
}

// Owned blocks are forgotten here, not freed, so a checker that holds any must go through Release
// first.
void CChkPolyTch::Init() {
    for (Source& source : m_sources) {
        source.data.Clear();
        source.bound = false;
    }
    m_work = nullptr;
    m_hasSource3 = false;
    m_useVirtualField = false;
    m_useObstacles = false;
    m_field = nullptr;
    m_owned[0] = m_owned[1] = nullptr;
}

// Bindings go before the blocks, since a mesh's built data can lie in one, as it does for
// CFieldTouch. Nulling each slot lets the destructor call Release again without a second free. The
// work pointer, the field and its modes stay until Init.
void CChkPolyTch::Release() {
    for (Source& source : m_sources) {
        source.data.Release();
        source.bound = false;
    }
    m_hasSource3 = false;
    for (void*& block : m_owned) {
        MemoryCtrl::Free(MemoryRegion::kGameCpu, block);
        block = nullptr;
    }
}

void CChkPolyTch::SetWork(TouchLink* work) {
    m_work = work;
}

void CChkPolyTch::Bind(Source* source, const CPolyTouch* data) {
    // Clearing first means that null or unbuilt data leaves the source empty instead of on its
    // former mesh.
    source->data.Clear();
    source->bound = data != nullptr && data->IsBuilt();
    if (source->bound) {
        data->CopyData(&source->data);
    }
}

void CChkPolyTch::SetData1(const CPolyTouch* data) {
    Bind(&m_sources[0], data);
}

void CChkPolyTch::SetData2(const CPolyTouch* data) {
    Bind(&m_sources[1], data);
}

void CChkPolyTch::SetData3(const CPolyTouch* data) {
    Bind(&m_sources[2], data);
    m_hasSource3 = m_sources[2].bound;
}

// From here on CheckLine skips the mesh sources, and with a null field it finds nothing.
// UseObstacles writes the same m_field, so the later call's field serves both modes.
void CChkPolyTch::UseVirtualField(const CVirtualFieldTouch* field) {
    m_useVirtualField = true;
    m_field = field;
}

void CChkPolyTch::UseObstacles(const CVirtualFieldTouch* field) {
    m_useObstacles = true;
    m_field = field;
}

void CChkPolyTch::SetOwnedBlock(std::int32_t slot, void* block) {
    if (slot == 0 || slot == 1) {
        m_owned[slot] = block;
    }
}

void CChkPolyTch::BindSource2Switch(SwitchReader reader) {
    g_source2Switch.store(reader, std::memory_order_release);
}

bool CChkPolyTch::IsSource2Dropped() {
    const SwitchReader reader = g_source2Switch.load(std::memory_order_acquire);
    return reader != nullptr && reader();
}

bool CChkPolyTch::Query(const Source& source, const Vector4& start, const Vector4& end, TouchHit* hit,
                        std::uint32_t mask) const {
    return source.bound && source.data.QuerySegment(m_work, hit, start, end, mask);
}

bool CChkPolyTch::CheckLine(Vector4 start, Vector4 end, TouchHit* hit, std::uint32_t mask, bool useSource3,
                            std::int32_t* kind) {
    start.w = 0.0f;
    end.w = 0.0f;
    Nearest nearest{start, {}, -1};
    TouchHit candidate;
    if (m_useVirtualField) {
        if (m_field != nullptr) {
            // The box wins at equal distance, so it is offered first.
            if (m_useObstacles && m_field->CheckObstacles(&candidate, start, end)) {
                nearest.Offer(candidate, kHitObstacle);
            }
            if (m_field->CheckVector(&candidate, start, end)) {
                nearest.Offer(candidate, kHitObstacle);
            }
        }
    } else {
        // Offered in precedence order at equal distance: source 2, source 3, obstacles, source 1.
        if (Query(m_sources[1], start, end, &candidate, mask) && !IsSource2Dropped()) {
            nearest.Offer(candidate, kHitSource2);
        }
        if (useSource3 && m_hasSource3 && Query(m_sources[2], start, end, &candidate, mask)) {
            nearest.Offer(candidate, kHitSource3);
        }
        if (m_useObstacles && m_field != nullptr && m_field->CheckObstacles(&candidate, start, end)) {
            nearest.Offer(candidate, kHitObstacle);
        }
        if (Query(m_sources[0], start, end, &candidate, mask)) {
            nearest.Offer(candidate, kHitSource1);
        }
    }
    // On a miss neither output is written, so the caller's old values remain.
    if (nearest.kind < 0) {
        return false;
    }
    if (hit != nullptr) {
        *hit = nearest.best;
    }
    if (kind != nullptr) {
        *kind = nearest.kind;
    }
    return true;
}

bool CChkPolyTch::CheckLine1(const Vector4& start, const Vector4& end, TouchHit* hit, std::uint32_t mask) {
    return !m_useVirtualField && Query(m_sources[0], start, end, hit, mask);
}

// The source-2 switch is not consulted here, so a hit that CheckLine drops still counts. Source 2
// keeps a tie with source 3.
bool CChkPolyTch::CheckLine23(const Vector4& start, const Vector4& end, TouchHit* hit, std::uint32_t mask) {
    if (m_useVirtualField) {
        return false;
    }
    Nearest nearest{start, {}, -1};
    TouchHit candidate;
    if (Query(m_sources[1], start, end, &candidate, mask)) {
        nearest.Offer(candidate, kHitSource2);
    }
    if (m_hasSource3 && Query(m_sources[2], start, end, &candidate, mask)) {
        nearest.Offer(candidate, kHitSource3);
    }
    if (nearest.kind < 0) {
        return false;
    }
    if (hit != nullptr) {
        *hit = nearest.best;
    }
    return true;
}

bool CChkPolyTch::CheckLine3(const Vector4& start, const Vector4& end, TouchHit* hit, std::uint32_t mask) {
    return m_hasSource3 && Query(m_sources[2], start, end, hit, mask);
}
