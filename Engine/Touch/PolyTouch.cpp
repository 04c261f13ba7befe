/*
 * Tests segments and spheres against the polygons of a bound collision block. SetupData validates
 * the block and counts what it holds, BuildData then fills a caller-owned derived block with
 * polygon boxes, normals, inward edge normals, triangles and links, and the queries need both. A
 * query collects candidates from the grid or the enabled objects, sorts them in a TouchLink list
 * and tests them in key order. The list lives in links the caller supplies or in the derived
 * block's own, which the tree variants guard with m_lock. Nine shared buffers are handed out under
 * a separate lock.
 */
#include "Engine/Touch/PolyTouch.h"

#include "Source_Dx11/System/ByteRead.h"
#include "Source_Dx11/System/StrCrc.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <limits>

namespace {

using platform::os::DebugPrint;

// The top two bits of a widened vertex word are flags and the low 30 are the vertex number.
// InsideLoop reads the flags to tell the pieces of a split outline apart, while Vertex masks them
// off.
constexpr std::uint32_t kFlagMask = 0xC0000000u;
constexpr std::uint32_t kVertexMask = 0x3FFFFFFFu;
constexpr std::uint32_t kSplitStart = 0x40000000u; // bit 30
// How far outside an edge a point may lie and still count as inside. Beyond it, the foot of a
// sphere's centre is treated as off the face and EdgeContact decides.
constexpr float kEdgeTolerance = 0.02f;
// Both end marks have to lie above every key their query can produce, since the insertion loop in
// SortCandidates has no other stop. Segment fractions reach at most 1, and volume keys stay
// between 0 and 1.
constexpr float kSegmentEndMark = 1.1f;
constexpr float kVolumeEndMark = 2.0f;
constexpr std::uint32_t kGridStepLimit = 1000000;

// Derived-data records.
struct ObjectRecord {
    // Polygons are numbered through all objects. This object's run ends at the next object's
    // firstPolygon, or at the polygon total for the last object.
    std::uint32_t firstPolygon;
    // -1 passes any query mask, and 0 to 31 name the mask bit that has to be set. Eligible refuses
    // other values.
    std::int32_t attribute;
    std::uint8_t enable;
    std::uint8_t pad[3];
};
// SetupData and BuildData work out sizes and offsets with literal numbers (12 here, 36 for
// PolygonRecord), so a changed record has to change those sums as well.
static_assert(sizeof(ObjectRecord) == 12);
// Records differ in length with the words of their loops, so this table is needed to get from a
// polygon number to its record. Dot(normal, p) - plane is the signed distance of a point p from
// the polygon's plane, positive in front.
struct RecordEntry {
    std::uint32_t offset; // into the records
    float plane;          // normal . first vertex
};
struct PolygonRecord {
    float min[3];
    float max[3];
    float normal[3];
    // then three floats of inward edge normal per vertex word of each loop
};
static_assert(sizeof(PolygonRecord) == 36);
struct ObjectTriangles {
    std::uint32_t first;
    std::uint32_t count;
    std::uint32_t pad[2];
};
// Holds vertex words and no positions; GetTriangle looks those up in the bound block.
struct Triangle {
    std::uint32_t polygon;
    std::uint32_t words[3];
};

// Returns the stored value as it is. A 2-byte word keeps its flags in bits 14 and 15, so vertex
// words need Widen before kFlagMask or kVertexMask is applied. Counts and running totals use the
// full width and must not be widened.
std::uint32_t ReadWord(const std::uint8_t* words, std::uint32_t width, std::uint64_t index) {
    if (width == 2) {
        std::uint16_t value;
        std::memcpy(&value, words + 2 * index, 2);
        return value;
    }
    return Vyxlib::ReadAs<std::uint32_t>(words + 4 * index);
}

// Rounds up to a multiple of 4: 18 gives 20, and 20 stays 20.
std::uint64_t AlignUp4(std::uint64_t value) {
    return (value + 3) & ~std::uint64_t{3};
}

float Dot(const float a[3], const float b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void Sub(const float a[3], const float b[3], float out[3]) {
    out[0] = a[0] - b[0];
    out[1] = a[1] - b[1];
    out[2] = a[2] - b[2];
}

void Cross(const float a[3], const float b[3], float out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// Unchanged when the length is 0.
void Normalize(float v[3]) {
    const float length = std::sqrt(Dot(v, v));
    if (length > 0.0f) {
        v[0] /= length;
        v[1] /= length;
        v[2] /= length;
    }
}

// An exact comparison works because Normalize leaves a zero cross product as it is, and that is
// how a degenerate polygon shows itself to the queries.
bool IsZero(const float v[3]) {
    return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f;
}

// The gap between neighbouring floats at the size of base. For 100, frexp gives the exponent 7 and
// the gap is 2^(7 - 24) = 2^-17, about 0.0000076. Zero, denormal, infinite and NaN bases get the
// smallest normal float, so the result is never 0.
float Ulp(float base) {
    constexpr float kSmallestNormal = std::numeric_limits<float>::min();
    const float magnitude = std::fabs(base);
    if (!(magnitude >= kSmallestNormal) || std::isinf(magnitude)) {
        return kSmallestNormal;
    }
    int exponent = 0;
    std::frexp(magnitude, &exponent); // magnitude in [2^(exponent - 1), 2^exponent)
    return std::max(std::ldexp(1.0f, exponent - 24), kSmallestNormal);
}

// Adds one extra gap in the offset's direction, so that a small offset isn't lost in rounding.
// With base 100 and offset 1e-9 a plain sum stays at 100, while this gives 100 + 2^-17. A zero
// offset returns base unchanged.
float NudgeComponent(float base, float offset) {
    if (offset == 0.0f) {
        return base;
    }
    return base + (offset + std::copysign(Ulp(base), offset));
}

void Nudge(const float base[3], const float offset[3], float out[3]) {
    for (int i = 0; i < 3; ++i) {
        out[i] = NudgeComponent(base[i], offset[i]);
    }
}

// Takes every candidate off its list (resetting its link) and enters those `keyOf` keeps into a list sorted
// by ascending key, ended by `endMark`, whose fraction `endKey` lies above every key.
template <typename KeyOf>
std::int32_t SortCandidates(TouchLink* links, std::int32_t candidate, std::int32_t endMark, float endKey,
                            KeyOf keyOf) {
    // Rewritten for each sort, because segment and volume queries can share the same links but use
    // different end keys.
    links[endMark].fraction = endKey;
    std::int32_t sorted = endMark;
    while (candidate != endMark) {
        // Saved first, because the steps below overwrite this candidate's link.
        const std::int32_t next = links[candidate].next;
        links[candidate].next = -1;
        float key = 0.0f;
        if (keyOf(candidate, &key)) {
            std::int32_t* at = &sorted;
            // Stops at the end mark at the latest. The <= places a candidate behind those with the
            // same key, so the keys 0.5, 0.2, 0.5 end up as 0.2, first 0.5, second 0.5.
            while (links[*at].fraction <= key) {
                at = &links[*at].next;
            }
            links[candidate] = {*at, key};
            *at = candidate;
        }
        candidate = next;
    }
    // The candidates kept here have a next other than -1. The caller has to walk the list and set
    // each back to -1, or the next Collect would take them for already listed and leave them out.
    return sorted;
}

// The nine shared buffers.
struct BufferState {
    Vyxlib::CMutex lock;                                 // the touch-buffer lock: guards the fields below
    std::condition_variable_any freed;                   // signalled under lock when a buffer is freed
    std::array<std::uint8_t, kTouchBufferCount> taken{}; // under lock
    TouchLink* base = nullptr;                           // under lock; null: nothing carved
    std::uint32_t pairs = 0;                             // under lock: pairs per buffer
    std::int32_t currentPolygons = 0;                    // update worker
};
BufferState g_buffers;

// Under the touch-buffer lock: the first free buffer, marked taken; -1 when all nine are.
std::int32_t TakeFreeBuffer() {
    for (std::int32_t i = 0; i < kTouchBufferCount; ++i) {
        if (g_buffers.taken[static_cast<std::size_t>(i)] == 0) {
            g_buffers.taken[static_cast<std::size_t>(i)] = 1;
            return i;
        }
    }
    return -1;
}

// condition_variable_any needs lock() and unlock().
struct BufferLockable {
    void lock() { g_buffers.lock.Lock(); }
    void unlock() { g_buffers.lock.Unlock(); }
};

} // namespace

// What EdgeContact hands back. fraction grows as the sphere's centre nears the edge, from 0 at one
// radius to 0.5 on the edge itself, so the larger of two contacts is the nearer one.
struct CPolyTouch::Contact {
    float point[3];
    float normal[3];
    float fraction;
};

// ---- Index reader ----

void CTouchIndexReader::Begin(const std::uint8_t* words, std::uint32_t width) {
    // The words form nested runs: a count, that many running totals, then a run as long as the
    // last of those totals, and so on. Level 0 is the run starting at word 1. Word 0 is read at
    // once, so the data must hold at least one word.
    m_words = words;
    m_width = width;
    m_depth = 0;
    const std::uint32_t count = Word(0);
    m_levels[0] = {1, count, 0, static_cast<std::int32_t>(count)};
}

void CTouchIndexReader::Clear() {
    m_words = nullptr;
    m_depth = -1;
    for (Level& level : m_levels) {
        level = {};
    }
}

// entry counts from the start of the current run and is not checked against its length. With the
// words 2, 2, 3, 4, 7, 10, Descend(1) from level 0 moves to the run at word 3, whose length is the
// last total, 3. Entry 1 owns what lies between the totals 2 and 3, so first becomes 2 and count
// 1.
bool CTouchIndexReader::Descend(std::int32_t entry) {
    if (m_depth < 0) {
        return false;
    }
    Level& current = m_levels[m_depth];
    // At the deepest level the reader stays where it is, but the level is emptied, so a loop over
    // its count does nothing.
    if (m_depth + 1 >= kLevels) {
        current.first = -1;
        current.count = 0;
        return false;
    }
    Level next;
    next.runStart = current.runStart + current.length;
    next.length = current.length == 0 ? 0 : Word(current.runStart + current.length - 1);
    const std::uint32_t first =
        entry == 0 ? 0 : Word(current.runStart + static_cast<std::uint32_t>(entry) - 1);
    next.first = static_cast<std::int32_t>(first);
    next.count =
        static_cast<std::int32_t>(Word(current.runStart + static_cast<std::uint32_t>(entry)) - first);
    m_levels[++m_depth] = next;
    return true;
}

// The word just past the current run, or 0 for a cleared reader.
std::uint32_t CTouchIndexReader::NextRunStart() const {
    return m_depth < 0 ? 0 : m_levels[m_depth].runStart + m_levels[m_depth].length;
}

std::uint32_t CTouchIndexReader::Word(std::uint32_t index) const {
    return ReadWord(m_words, m_width, index);
}

// ---- Binding ----

void CPolyTouch::Clear() {
    m_bind = PolyTouchBinding{};
    m_bind.partReader.Clear();
    m_bind.objectReader.Clear();
    m_lock.Create();
}

void CPolyTouch::Release() {
    m_lock.Close();
    m_bind = PolyTouchBinding{};
    m_bind.partReader.Clear();
    m_bind.objectReader.Clear();
}

// A 2-byte word has room for 14 bits of vertex number, so its flag bits 14 and 15 move up to 30
// and 31: 0x4005 becomes 0x40000005, vertex 5 with kSplitStart set. Four-byte words already have
// that form.
std::uint32_t CPolyTouch::WidenWord(std::uint32_t word, std::uint32_t width) {
    return width == 2 ? (word & 0x3FFFu) | (word & 0xC000u) << 16 : word;
}

std::uint32_t CPolyTouch::Widen(std::uint32_t word) const {
    return WidenWord(word, m_bind.width);
}

void CPolyTouch::Vertex(std::uint32_t word, float out[3]) const {
    std::memcpy(out, m_bind.vertices + 12ull * (word & kVertexMask), 12);
}

// Each 8-byte table entry holds the object's material entry and the offset where its words end;
// they start where the previous object's end. With the ends 40 and 100, object 1 starts at 40 and
// has 60 bytes. The subtraction relies on ends that don't fall, which Validate checks before its
// first call here.
const std::uint8_t* CPolyTouch::ObjectWords(std::int32_t object, std::uint64_t* bytes) const {
    const std::uint8_t* entry = m_bind.objectTable + 8ull * static_cast<std::uint64_t>(object);
    const std::uint32_t start = object == 0 ? 0 : Vyxlib::ReadAs<std::uint32_t>(entry - 4);
    if (bytes != nullptr) {
        *bytes = Vyxlib::ReadAs<std::uint32_t>(entry + 4) - start;
    }
    return m_bind.polygonData + start;
}

// Checks the runs in the order they nest, since the length of each comes from the last total of
// the one before. Each length is compared with the words left before that run is read.
// CTouchIndexReader later walks the same runs without bounds checks of its own.
bool CPolyTouch::ValidateObject(std::int32_t object, const std::uint8_t* words, std::uint64_t bytes) const {
    const std::uint32_t width = m_bind.width;
    const std::uint64_t available = bytes / width;
    auto refuse = [object](const char* what, std::uint64_t value) {
        DebugPrint("CPolyTouch::BindData: object %d: %s (%llu)\n", object, what,
                   static_cast<unsigned long long>(value));
        return false;
    };
    if (available < 1) {
        return refuse("no polygon index", bytes);
    }
    auto word = [&](std::uint64_t i) { return static_cast<std::uint64_t>(ReadWord(words, width, i)); };
    const std::uint64_t polygons = word(0);
    if (polygons > available - 1) {
        return refuse("polygon count runs past its data", polygons);
    }
    std::uint64_t previous = 0;
    for (std::uint64_t q = 0; q < polygons; ++q) {
        const std::uint64_t total = word(1 + q);
        // Totals have to rise strictly, so each polygon owns at least one loop and Loop(p, 0)
        // exists as its outline.
        if (total <= previous) {
            return refuse("polygon without a loop or loop totals falling", q);
        }
        previous = total;
    }
    const std::uint64_t loops = previous;
    if (loops > available - 1 - polygons) {
        return refuse("loop totals run past its data", loops);
    }
    const std::uint64_t leafTotals = 1 + polygons;
    previous = 0;
    for (std::uint64_t l = 0; l < loops; ++l) {
        const std::uint64_t total = word(leafTotals + l);
        // Three words per loop keep `end - start - 2` in SetupData positive and `last` in
        // InsideLoop at 2 or more.
        if (total < previous + 3) {
            return refuse("loop of fewer than three words", l);
        }
        previous = total;
    }
    const std::uint64_t leaves = previous;
    const std::uint64_t leafStart = leafTotals + loops;
    if (leaves > available - leafStart) {
        return refuse("vertex words run past its data", leaves);
    }
    for (std::uint64_t w = 0; w < leaves; ++w) {
        // Widened first, because kVertexMask would not remove the flags of a 2-byte word from bits
        // 14 and 15.
        const std::uint32_t vertex = Widen(static_cast<std::uint32_t>(word(leafStart + w))) & kVertexMask;
        if (vertex >= static_cast<std::uint32_t>(m_bind.vertexCount)) {
            return refuse("vertex number past the vertices", vertex);
        }
    }
    return true;
}

// Walks the sections in block order: 12-byte header, materials, part index, object table, polygon
// data, vertices and, when flagged, the grid. Where a section starts depends on the counts before
// it, so the order of the checks can't be changed freely. m_bind is filled along the way, and
// BindData empties it again on failure.
bool CPolyTouch::Validate(const std::uint8_t* block, std::uint64_t size) {
    auto refuse = [size](const char* what, std::uint64_t at) {
        DebugPrint("CPolyTouch::BindData: %s at 0x%llx of a %llu-byte block\n", what,
                   static_cast<unsigned long long>(at), static_cast<unsigned long long>(size));
        return false;
    };
    if (block == nullptr || size < 12) {
        return refuse("no header", 0);
    }
    PolyTouchBinding& b = m_bind;
    b.block = block;
    b.size = size;
    const std::uint8_t flags = block[0];
    // Bit 0 selects 2-byte words for the part index and the polygon data, and bit 1 says that a
    // grid follows the vertices. The object table and the grid index stay 32-bit either way.
    b.width = (flags & 1u) != 0 ? 2 : 4;
    const bool hasGrid = (flags & 2u) != 0;
    b.materialCount = Vyxlib::ReadAs<std::uint32_t>(block + 4);
    std::int32_t vertexCount;
    std::memcpy(&vertexCount, block + 8, 4);
    if (vertexCount < 0) {
        return refuse("negative vertex count", 8);
    }
    b.vertexCount = vertexCount;
    if (b.materialCount > (size - 12) / 8) {
        return refuse("material table runs past the block", 4);
    }
    // Eight bytes per material: the hash the setters search for at 0, and the value FillHit
    // reports at 4.
    b.materials = block + 12;
    const std::uint64_t indexAt = 12 + 8ull * b.materialCount;
    const std::uint64_t indexWords = (size - indexAt) / b.width;
    if (indexWords < 1) {
        return refuse("no part index", indexAt);
    }
    b.partIndex = block + indexAt;
    const std::uint64_t parts = ReadWord(b.partIndex, b.width, 0);
    if (parts == 0) {
        return refuse("empty part index", indexAt);
    }
    if (parts > indexWords - 1) {
        return refuse("part count runs past the block", indexAt);
    }
    std::uint64_t objects = 0;
    for (std::uint64_t i = 0; i < parts; ++i) {
        const std::uint64_t total = ReadWord(b.partIndex, b.width, 1 + i);
        // Equal totals are allowed, so a part may own no objects.
        if (total < objects) {
            return refuse("object totals falling", indexAt + b.width * (1 + i));
        }
        objects = total;
    }
    // Two-byte words can end the index off a 4-byte boundary. With indexAt 12 and two parts it
    // ends at 18, so the table starts at 20.
    const std::uint64_t tableAt = AlignUp4(indexAt + b.width * (1 + parts));
    if (tableAt > size || objects > (size - tableAt) / 8) {
        return refuse("polygon-data table runs past the block", tableAt);
    }
    b.partCount = static_cast<std::int32_t>(parts);
    b.objectCount = static_cast<std::int32_t>(objects);
    b.objectTable = block + tableAt;
    const std::uint64_t dataAt = tableAt + 8 * objects;
    b.polygonData = block + dataAt;
    std::uint64_t end = 0;
    for (std::uint64_t k = 0; k < objects; ++k) {
        const std::uint64_t next = Vyxlib::ReadAs<std::uint32_t>(b.objectTable + 8 * k + 4);
        if (next < end) {
            return refuse("polygon-data offsets not ascending", tableAt + 8 * k + 4);
        }
        end = next;
    }
    if (end > size - dataAt) {
        return refuse("polygon data runs past the block", dataAt);
    }
    std::uint64_t polygons = 0;
    for (std::int32_t k = 0; k < b.objectCount; ++k) {
        std::uint64_t bytes = 0;
        const std::uint8_t* words = ObjectWords(k, &bytes);
        if (!ValidateObject(k, words, bytes)) {
            return false;
        }
        polygons += ReadWord(words, b.width, 0);
    }
    // Polygon numbers are signed 32-bit, and the number after the last one serves as the end mark
    // of the candidate lists, so it has to fit as well.
    if (polygons >= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        return refuse("too many polygons", dataAt);
    }
    const std::uint64_t verticesAt = AlignUp4(dataAt + end);
    if (verticesAt > size || static_cast<std::uint64_t>(b.vertexCount) > (size - verticesAt) / 12) {
        return refuse("vertices run past the block", verticesAt);
    }
    b.vertices = block + verticesAt;
    if (!hasGrid) {
        return true;
    }
    const std::uint64_t gridAt = verticesAt + 12ull * static_cast<std::uint64_t>(b.vertexCount);
    if (size - gridAt < 24) {
        return refuse("grid header runs past the block", gridAt);
    }
    b.gridHeader = block + gridAt;
    b.gridX = Vyxlib::ReadAs<float>(b.gridHeader);
    b.gridZ = Vyxlib::ReadAs<float>(b.gridHeader + 4);
    b.gridCell = Vyxlib::ReadAs<float>(b.gridHeader + 8);
    const std::uint64_t columns = Vyxlib::ReadAs<std::uint32_t>(b.gridHeader + 12);
    const std::uint64_t rows = Vyxlib::ReadAs<std::uint32_t>(b.gridHeader + 16);
    if (!(b.gridCell > 0.0f) || std::isinf(b.gridCell) || !std::isfinite(b.gridX) ||
        !std::isfinite(b.gridZ)) {
        return refuse("grid cell size not positive", gridAt + 8);
    }
    if (columns > 0x7FFFFFFF || rows > 0x7FFFFFFF) {
        return refuse("grid too large", gridAt + 12);
    }
    // An empty side makes every other count of cells agree with zero cells; a query would walk them all.
    if (columns == 0 || rows == 0) {
        return refuse("grid without columns or rows", gridAt + 12);
    }
    // The last word of the 24-byte header is also word 0 of the index: the cell count, followed by
    // one running total per cell.
    const std::uint64_t indexAtGrid = gridAt + 20;
    b.gridIndex = block + indexAtGrid;
    const std::uint64_t cells = Vyxlib::ReadAs<std::uint32_t>(b.gridIndex);
    if (cells != columns * rows) {
        return refuse("grid cell count differs from its columns and rows", indexAtGrid);
    }
    if (cells > (size - indexAtGrid) / 4 - 1) {
        return refuse("grid index runs past the block", indexAtGrid);
    }
    std::uint64_t pairs = 0;
    for (std::uint64_t c = 0; c < cells; ++c) {
        const std::uint64_t total = Vyxlib::ReadAs<std::uint32_t>(b.gridIndex + 4 * (1 + c));
        if (total < pairs) {
            return refuse("grid totals falling", indexAtGrid + 4 * (1 + c));
        }
        pairs = total;
    }
    const std::uint64_t pairsAt = indexAtGrid + 4 * (1 + cells);
    if (pairs > (size - pairsAt) / 8) {
        return refuse("grid pairs run past the block", pairsAt);
    }
    b.gridPairs = block + pairsAt;
    // A pair names a polygon by its object and its number within that object. Collect adds the
    // number to the object's firstPolygon without a check, so both are bounded here.
    for (std::uint64_t k = 0; k < pairs; ++k) {
        const std::uint32_t object = Vyxlib::ReadAs<std::uint32_t>(b.gridPairs + 8 * k);
        const std::uint32_t number = Vyxlib::ReadAs<std::uint32_t>(b.gridPairs + 8 * k + 4);
        if (object >= objects ||
            number >= ReadWord(ObjectWords(static_cast<std::int32_t>(object), nullptr), b.width, 0)) {
            return refuse("grid pair names a polygon beyond its object", pairsAt + 8 * k);
        }
    }
    b.gridColumns = static_cast<std::int32_t>(columns);
    b.gridRows = static_cast<std::int32_t>(rows);
    return true;
}

// A refused block leaves nothing bound, not even the block bound before. On success the binding
// points into the block, which therefore has to outlive it.
bool CPolyTouch::BindData(const void* block, std::uint64_t size) {
    m_bind = PolyTouchBinding{};
    if (!Validate(static_cast<const std::uint8_t*>(block), size)) {
        m_bind = PolyTouchBinding{};
        m_bind.partReader.Clear();
        m_bind.objectReader.Clear();
        return false;
    }
    m_bind.partReader.Begin(m_bind.partIndex, m_bind.width);
    m_bind.objectReader.Clear();
    return true;
}

// Counts what BuildData will store, so that the caller can get derivedSize from GetSizes and
// allocate the memory. BindData alone does not work these sizes out.
bool CPolyTouch::SetupData(const void* block, std::uint64_t size) {
    Release();
    if (!BindData(block, size)) {
        return false;
    }
    std::uint64_t leaves = 0, polygons = 0, triangles = 0;
    for (std::int32_t k = 0; k < m_bind.objectCount; ++k) {
        CTouchIndexReader& reader = m_bind.objectReader;
        reader.Begin(ObjectWords(k, nullptr), m_bind.width);
        const std::int32_t count = reader.Count();
        polygons += static_cast<std::uint64_t>(count);
        for (std::int32_t q = 0; q < count; ++q) {
            // Descend has no way back up, so the reader starts over for each polygon.
            reader.Begin(ObjectWords(k, nullptr), m_bind.width);
            reader.Descend(q);
            const std::int32_t firstLoop = reader.First();
            const std::int32_t loops = reader.Count();
            const std::uint32_t loopRun = reader.RunStart();
            for (std::int32_t l = 0; l < loops; ++l) {
                const std::uint32_t end = reader.Word(loopRun + static_cast<std::uint32_t>(firstLoop + l));
                const std::uint32_t start =
                    firstLoop + l == 0 ? 0
                                       : reader.Word(loopRun + static_cast<std::uint32_t>(firstLoop + l) - 1);
                leaves += end - start;
                // Only the outline is cut into triangles, and a fan over n words gives n - 2 of
                // them. BuildData leaves flagged words out of the fan, so it may write fewer than
                // are counted here.
                if (l == 0) {
                    triangles += end - start - 2;
                }
            }
        }
    }
    m_bind.objectReader.Clear();
    const std::uint64_t objects = static_cast<std::uint64_t>(m_bind.objectCount);
    m_bind.leafWords = static_cast<std::uint32_t>(leaves);
    m_bind.polygons = static_cast<std::int32_t>(polygons);
    m_bind.triangles = static_cast<std::uint32_t>(triangles);
    // A polygon takes 8 bytes for its table entry, 4 for its object, 4 for its ground kind, 36 for
    // its record and 8 for its link, 60 in all. An object takes 12 + 16, a leaf word 12 and a
    // triangle 16. Of the constant 104, the bounds use 32 and the end mark's link 8. One object
    // with a single quad needs 48 + 60 + 164 = 272 bytes.
    m_bind.derivedSize = 16 * (objects + triangles) + 60 * polygons + 4 * (3 * (objects + leaves) + 26);
    return true;
}

void CPolyTouch::GetSizes(std::uint32_t* leafWords, std::int32_t* polygons,
                          std::uint64_t* derivedSize) const {
    if (leafWords != nullptr) {
        *leafWords = m_bind.leafWords;
    }
    if (polygons != nullptr) {
        *polygons = m_bind.polygons;
    }
    if (derivedSize != nullptr) {
        *derivedSize = m_bind.derivedSize;
    }
}

// Turns the polygon number into an object and a number within it, using tables that BuildData
// writes. The reader is a local one, so queries running at the same time don't move each other's
// position.
std::int32_t CPolyTouch::LoopCount(std::int32_t polygon) const {
    const auto* objectAt = reinterpret_cast<const std::uint32_t*>(m_bind.derived + m_bind.polygonObjectAt);
    const std::int32_t object = static_cast<std::int32_t>(objectAt[polygon]);
    const auto* objects = reinterpret_cast<const ObjectRecord*>(m_bind.derived + m_bind.objectsAt);
    CTouchIndexReader reader;
    reader.Begin(ObjectWords(object, nullptr), m_bind.width);
    reader.Descend(polygon - static_cast<std::int32_t>(objects[object].firstPolygon));
    return reader.Count();
}

// Descends twice, to the polygon's loops and then to the loop's words. normalBase is the loop's
// first word counted from the polygon's own first word, because each record stores only its own
// edge normals. With the words 2, 2, 3, 4, 7, 10, loop 1 of polygon 0 covers leaves 4 to 6: first
// is 6 + 4 = 10, count 3 and normalBase 4.
CPolyTouch::LoopSpan CPolyTouch::Loop(std::int32_t polygon, std::int32_t loop) const {
    const auto* objectAt = reinterpret_cast<const std::uint32_t*>(m_bind.derived + m_bind.polygonObjectAt);
    const std::int32_t object = static_cast<std::int32_t>(objectAt[polygon]);
    const auto* objects = reinterpret_cast<const ObjectRecord*>(m_bind.derived + m_bind.objectsAt);
    const std::uint8_t* words = ObjectWords(object, nullptr);
    CTouchIndexReader reader;
    reader.Begin(words, m_bind.width);
    reader.Descend(polygon - static_cast<std::int32_t>(objects[object].firstPolygon));
    const std::int32_t firstLoop = reader.First();
    const std::uint32_t loopRun = reader.RunStart();
    const std::uint32_t polygonFirstLeaf =
        firstLoop == 0 ? 0 : reader.Word(loopRun + static_cast<std::uint32_t>(firstLoop) - 1);
    reader.Descend(firstLoop + loop);
    const auto first = static_cast<std::uint32_t>(reader.First());
    return {words, reader.RunStart() + first, static_cast<std::uint32_t>(reader.Count()),
            first - polygonFirstLeaf};
}

bool CPolyTouch::BuildData(void* memory, std::uint64_t size) {
    if (m_bind.block == nullptr || memory == nullptr || size < m_bind.derivedSize) {
        DebugPrint("CPolyTouch::BuildData: %llu bytes for %llu\n", static_cast<unsigned long long>(size),
                   static_cast<unsigned long long>(m_bind.derivedSize));
        return false;
    }
    const std::uint64_t objects = static_cast<std::uint64_t>(m_bind.objectCount);
    const std::uint64_t polygons = static_cast<std::uint64_t>(m_bind.polygons);
    // The order and strides have to match the sum in SetupData. One object with one quad gives the
    // offsets 32, 44, 52, 56, 60, 144, 160 and 192. All are multiples of 4 and the tables are
    // accessed in place, so the memory needs 4-byte alignment.
    m_bind.objectsAt = 32;
    m_bind.recordTableAt = m_bind.objectsAt + 12 * objects;
    m_bind.polygonObjectAt = m_bind.recordTableAt + 8 * polygons;
    m_bind.groundKindAt = m_bind.polygonObjectAt + 4 * polygons;
    m_bind.recordsAt = m_bind.groundKindAt + 4 * polygons;
    m_bind.objectTrianglesAt = m_bind.recordsAt + 36 * polygons + 12ull * m_bind.leafWords;
    m_bind.trianglesAt = m_bind.objectTrianglesAt + 16 * objects;
    m_bind.linksAt = m_bind.trianglesAt + 16ull * m_bind.triangles;
    m_bind.derived = static_cast<std::uint8_t*>(memory);
    std::uint8_t* d = m_bind.derived;
    auto* bounds = reinterpret_cast<float*>(d);
    auto* objectRecords = reinterpret_cast<ObjectRecord*>(d + m_bind.objectsAt);
    auto* recordTable = reinterpret_cast<RecordEntry*>(d + m_bind.recordTableAt);
    auto* polygonObject = reinterpret_cast<std::uint32_t*>(d + m_bind.polygonObjectAt);
    auto* groundKinds = reinterpret_cast<std::int32_t*>(d + m_bind.groundKindAt);
    auto* objectTriangles = reinterpret_cast<ObjectTriangles*>(d + m_bind.objectTrianglesAt);
    auto* triangles = reinterpret_cast<Triangle*>(d + m_bind.trianglesAt);
    auto* links = reinterpret_cast<TouchLink*>(d + m_bind.linksAt);
    constexpr float kInf = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        // Inverted infinities let the first vertex set both ends. Without polygons they stay, and
        // GetBounds returns them.
        bounds[i] = kInf;
        bounds[4 + i] = -kInf;
    }
    bounds[3] = bounds[7] = 0.0f;

    std::uint32_t polygon = 0, triangle = 0;
    std::uint64_t recordAt = 0;
    for (std::int32_t k = 0; k < m_bind.objectCount; ++k) {
        // This record and the polygonObject entry below have to be written before LoopCount and
        // Loop are called, because both read them back through m_bind.derived. Objects start
        // enabled, with an attribute that passes any mask.
        objectRecords[k] = {polygon, -1, 1, {}};
        objectTriangles[k] = {triangle, 0, {}};
        const std::uint32_t count = ReadWord(ObjectWords(k, nullptr), m_bind.width, 0);
        for (std::uint32_t q = 0; q < count; ++q, ++polygon) {
            polygonObject[polygon] = static_cast<std::uint32_t>(k);
            groundKinds[polygon] = -1;
            auto* record = reinterpret_cast<PolygonRecord*>(d + m_bind.recordsAt + recordAt);
            auto* normals = reinterpret_cast<float*>(record + 1);
            const auto p = static_cast<std::int32_t>(polygon);
            const std::int32_t loops = LoopCount(p);
            const LoopSpan outline = Loop(p, 0);
            auto word = [&](const LoopSpan& span, std::uint32_t j) {
                return Widen(ReadWord(span.words, m_bind.width, span.first + j));
            };
            float p0[3], p1[3], pl[3], e1[3], el[3];
            Vertex(word(outline, 0), p0);
            Vertex(word(outline, 1), p1);
            Vertex(word(outline, outline.count - 1), pl);
            Sub(p1, p0, e1);
            Sub(pl, p0, el);
            float* n = record->normal;
            // The plane's normal comes from the corner at word 0 alone. With that corner at (0, 0,
            // 0), the next vertex at (1, 0, 0) and the last at (0, 1, 0), it is (0, 0, 1). If the
            // corner spans no area it stays zero, and the queries pass over the polygon.
            Cross(e1, el, n);
            Normalize(n);
            float edge[3], first[3];
            Sub(p0, pl, edge);
            Cross(n, edge, first);
            Normalize(first);
            // Which way is inward is judged at the first corner: if the closing edge's normal
            // points away from the second vertex, all edge normals of the polygon are flipped. The
            // same sign serves the holes, so a hole's normals face into the hole when it is wound
            // like the outline.
            const float sign = Dot(first, e1) < 0.0f ? -1.0f : 1.0f;
            std::uint32_t leafCount = 0;
            for (std::int32_t l = 0; l < loops; ++l) {
                const LoopSpan span = Loop(p, l);
                leafCount += span.count;
                for (std::uint32_t j = 0; j < span.count; ++j) {
                    float a[3], b[3];
                    // Edge j runs from word j - 1 to word j, and edge 0 closes the loop from the
                    // last word. EdgeContact relies on the same pairing.
                    Vertex(word(span, j == 0 ? span.count - 1 : j - 1), a);
                    Vertex(word(span, j), b);
                    Sub(b, a, edge);
                    float* out = normals + 3ull * (span.normalBase + j);
                    Cross(n, edge, out);
                    Normalize(out);
                    for (int c = 0; c < 3; ++c) {
                        out[c] *= sign;
                    }
                }
            }
            for (int c = 0; c < 3; ++c) {
                record->min[c] = kInf;
                record->max[c] = -kInf;
            }
            // The polygon's box and the overall bounds take in the outline alone; further loops
            // add nothing to them.
            for (std::uint32_t j = 0; j < outline.count; ++j) {
                float v[3];
                Vertex(word(outline, j), v);
                for (int c = 0; c < 3; ++c) {
                    record->min[c] = std::min(record->min[c], v[c]);
                    record->max[c] = std::max(record->max[c], v[c]);
                    bounds[c] = std::min(bounds[c], v[c]);
                    bounds[4 + c] = std::max(bounds[4 + c], v[c]);
                }
            }
            recordTable[polygon] = {static_cast<std::uint32_t>(recordAt), Dot(n, p0)};
            recordAt += sizeof(PolygonRecord) + 12ull * leafCount;

            // A fan over the plain words; flagged words only split the outline for the edge tests.
            std::uint32_t fan[3] = {};
            std::uint32_t plain = 0;
            for (std::uint32_t j = 0; j < outline.count; ++j) {
                const std::uint32_t w = word(outline, j);
                if ((w & kFlagMask) != 0) {
                    continue;
                }
                // The outline A, B, C, D gives the triangles (A, B, C) and (A, C, D). Nothing is
                // written until three plain words have been seen.
                if (plain < 3) {
                    fan[plain++] = w;
                    if (plain < 3) {
                        continue;
                    }
                } else {
                    fan[1] = fan[2];
                    fan[2] = w;
                }
                triangles[triangle++] = {polygon, {fan[0], fan[1], fan[2]}};
            }
        }
        objectTriangles[k].count = triangle - objectTriangles[k].first;
    }
    // One link per polygon, plus the end mark at index `polygons`. A next of -1 means "on no
    // list", which is what Collect tests, so the links have to start out that way.
    for (std::uint64_t i = 0; i <= polygons; ++i) {
        links[i] = {-1, 0.0f};
    }
    links[polygons].fraction = kSegmentEndMark;
    return true;
}

void CPolyTouch::CopyData(CPolyTouch* target) const {
    // Copies the binding, not the memory. Both objects then use the same block and derived data,
    // so an object disabled through one is disabled for the other, and the memory has to outlive
    // both. The lock is not copied.
    if (target != nullptr && target != this) {
        target->m_bind = m_bind;
    }
}

// ---- Parts and attributes ----

namespace {

bool PartObjects(const PolyTouchBinding& b, std::int32_t part, std::int32_t* first, std::int32_t* end) {
    if (b.block == nullptr || part < 0 || part >= b.partCount) {
        return false;
    }
    // Descends in a copy, so the bound reader keeps its place. end is one past the last object,
    // and a part without objects gives first == end.
    CTouchIndexReader reader = b.partReader;
    reader.Begin(b.partIndex, b.width);
    reader.Descend(part);
    *first = reader.First();
    *end = reader.First() + reader.Count();
    return true;
}

} // namespace

void CPolyTouch::SetPartEnable(std::int32_t part, bool enable) {
    std::int32_t first = 0, end = 0;
    if (m_bind.derived == nullptr || !PartObjects(m_bind, part, &first, &end)) {
        return;
    }
    auto* objects = reinterpret_cast<ObjectRecord*>(m_bind.derived + m_bind.objectsAt);
    for (std::int32_t k = first; k < end; ++k) {
        objects[k].enable = enable ? 1 : 0;
    }
}

bool CPolyTouch::IsPartEnable(std::int32_t part) const {
    std::int32_t first = 0, end = 0;
    if (m_bind.derived == nullptr || !PartObjects(m_bind, part, &first, &end)) {
        return false;
    }
    const auto* objects = reinterpret_cast<const ObjectRecord*>(m_bind.derived + m_bind.objectsAt);
    // One enabled object is enough for true; a part without objects reports false.
    std::uint8_t any = 0;
    for (std::int32_t k = first; k < end; ++k) {
        any |= objects[k].enable;
    }
    return any != 0;
}

void CPolyTouch::DisableAll() {
    if (m_bind.derived == nullptr) {
        return;
    }
    auto* objects = reinterpret_cast<ObjectRecord*>(m_bind.derived + m_bind.objectsAt);
    for (std::int32_t k = 0; k < m_bind.objectCount; ++k) {
        objects[k].enable = 0;
    }
}

void CPolyTouch::SetAttributeByName(std::int32_t attribute, const char* material) {
    if (m_bind.derived == nullptr) {
        return;
    }
    // Names are matched by hash and objects by the number of their material entry, so all objects
    // with that material change together. Of two entries with the same hash, the first is used.
    const std::uint32_t hash = CalcStrCrc(material);
    std::uint32_t entry = 0;
    while (entry < m_bind.materialCount &&
           Vyxlib::ReadAs<std::uint32_t>(m_bind.materials + 8ull * entry) != hash) {
        ++entry;
    }
    auto* objects = reinterpret_cast<ObjectRecord*>(m_bind.derived + m_bind.objectsAt);
    for (std::int32_t k = 0; k < m_bind.objectCount; ++k) {
        if (Vyxlib::ReadAs<std::uint32_t>(m_bind.objectTable + 8ull * static_cast<std::uint64_t>(k)) ==
            entry) {
            objects[k].attribute = attribute;
        }
    }
}

void CPolyTouch::SetObjectEnable(std::int32_t object, bool enable) {
    if (m_bind.derived == nullptr || object < 0 || object >= m_bind.objectCount) {
        return;
    }
    reinterpret_cast<ObjectRecord*>(m_bind.derived + m_bind.objectsAt)[object].enable = enable ? 1 : 0;
}

bool CPolyTouch::IsObjectEnable(std::int32_t object) const {
    if (m_bind.derived == nullptr || object < 0 || object >= m_bind.objectCount) {
        return false;
    }
    return reinterpret_cast<const ObjectRecord*>(m_bind.derived + m_bind.objectsAt)[object].enable != 0;
}

void CPolyTouch::SetAllGroundKinds(std::int32_t kind) {
    if (m_bind.derived == nullptr) {
        return;
    }
    auto* kinds = reinterpret_cast<std::int32_t*>(m_bind.derived + m_bind.groundKindAt);
    std::fill(kinds, kinds + m_bind.polygons, kind);
}

// Ground kinds are stored per polygon but set here per material: each object with the matching
// entry has its whole polygon range filled. A hash that is not in the table changes nothing.
void CPolyTouch::SetGroundKindByHash(std::uint32_t hash, std::int32_t kind) {
    if (m_bind.derived == nullptr) {
        return;
    }
    std::uint32_t entry = 0;
    while (entry < m_bind.materialCount &&
           Vyxlib::ReadAs<std::uint32_t>(m_bind.materials + 8ull * entry) != hash) {
        ++entry;
    }
    if (entry == m_bind.materialCount) {
        return;
    }
    const auto* objects = reinterpret_cast<const ObjectRecord*>(m_bind.derived + m_bind.objectsAt);
    auto* kinds = reinterpret_cast<std::int32_t*>(m_bind.derived + m_bind.groundKindAt);
    for (std::int32_t k = 0; k < m_bind.objectCount; ++k) {
        if (Vyxlib::ReadAs<std::uint32_t>(m_bind.objectTable + 8ull * static_cast<std::uint64_t>(k)) !=
            entry) {
            continue;
        }
        const std::uint32_t end = k + 1 < m_bind.objectCount ? objects[k + 1].firstPolygon
                                                             : static_cast<std::uint32_t>(m_bind.polygons);
        for (std::uint32_t p = objects[k].firstPolygon; p < end; ++p) {
            kinds[p] = kind;
        }
    }
}

// -1 is also the kind BuildData gives each polygon, so the caller can't tell an unset kind from a
// number out of range.
std::int32_t CPolyTouch::GetGroundKind(std::int32_t polygon) const {
    if (m_bind.derived == nullptr || polygon < 0 || polygon >= m_bind.polygons) {
        return -1;
    }
    return reinterpret_cast<const std::int32_t*>(m_bind.derived + m_bind.groundKindAt)[polygon];
}

void CPolyTouch::SetAllAttributes(std::int32_t attribute) {
    if (m_bind.derived == nullptr) {
        return;
    }
    auto* objects = reinterpret_cast<ObjectRecord*>(m_bind.derived + m_bind.objectsAt);
    for (std::int32_t k = 0; k < m_bind.objectCount; ++k) {
        objects[k].attribute = attribute;
    }
}

void CPolyTouch::GetBounds(Vector4* min, Vector4* max) const {
    // Both corners come back as zeros until BuildData has run.
    float bounds[8] = {};
    if (m_bind.derived != nullptr) {
        std::memcpy(bounds, m_bind.derived, sizeof(bounds));
    }
    if (min != nullptr) {
        *min = {bounds[0], bounds[1], bounds[2], bounds[3]};
    }
    if (max != nullptr) {
        *max = {bounds[4], bounds[5], bounds[6], bounds[7]};
    }
}

std::int32_t CPolyTouch::GetTriangleCount(std::int32_t object) const {
    if (m_bind.derived == nullptr || object < 0 || object >= m_bind.objectCount) {
        return 0;
    }
    const auto* lists = reinterpret_cast<const ObjectTriangles*>(m_bind.derived + m_bind.objectTrianglesAt);
    return static_cast<std::int32_t>(lists[object].count);
}

bool CPolyTouch::GetTriangle(std::int32_t object, std::int32_t triangle, Vector4 positions[3],
                             Vector4* normal) const {
    // GetTriangleCount returns 0 for a bad object number or without derived data, so this one test
    // covers those cases before the tables are read.
    if (triangle < 0 || triangle >= GetTriangleCount(object)) {
        return false;
    }
    const auto* lists = reinterpret_cast<const ObjectTriangles*>(m_bind.derived + m_bind.objectTrianglesAt);
    const auto* triangles = reinterpret_cast<const Triangle*>(m_bind.derived + m_bind.trianglesAt);
    const Triangle& t = triangles[lists[object].first + static_cast<std::uint32_t>(triangle)];
    for (int i = 0; i < 3; ++i) {
        float v[3];
        Vertex(t.words[i], v);
        positions[i] = {v[0], v[1], v[2], 0.0f};
    }
    if (normal != nullptr) {
        const auto* table = reinterpret_cast<const RecordEntry*>(m_bind.derived + m_bind.recordTableAt);
        const auto* record = reinterpret_cast<const PolygonRecord*>(m_bind.derived + m_bind.recordsAt +
                                                                    table[t.polygon].offset);
        *normal = {record->normal[0], record->normal[1], record->normal[2], 0.0f};
    }
    return true;
}

std::int32_t CPolyTouch::GetObjectAttribute(std::int32_t object) const {
    if (m_bind.derived == nullptr || object < 0 || object >= m_bind.objectCount) {
        return -1;
    }
    return reinterpret_cast<const ObjectRecord*>(m_bind.derived + m_bind.objectsAt)[object].attribute;
}

// BuildData numbers polygons object after object, so the consecutive objects of a part own one
// unbroken range. An endObject past the last object maps to the polygon total. first and end must
// not be null.
bool CPolyTouch::GetPartPolygonRange(std::int32_t part, std::int32_t* first, std::int32_t* end) const {
    std::int32_t firstObject = 0, endObject = 0;
    if (m_bind.derived == nullptr || !PartObjects(m_bind, part, &firstObject, &endObject)) {
        return false;
    }
    const auto* objects = reinterpret_cast<const ObjectRecord*>(m_bind.derived + m_bind.objectsAt);
    auto start = [&](std::int32_t k) {
        return k < m_bind.objectCount ? static_cast<std::int32_t>(objects[k].firstPolygon) : m_bind.polygons;
    };
    *first = start(firstObject);
    *end = start(endObject);
    return true;
}

// ---- Queries ----

bool CPolyTouch::Eligible(std::int32_t polygon, const float lo[3], const float hi[3],
                          std::uint32_t mask) const {
    const auto* objectAt = reinterpret_cast<const std::uint32_t*>(m_bind.derived + m_bind.polygonObjectAt);
    const auto& object =
        reinterpret_cast<const ObjectRecord*>(m_bind.derived + m_bind.objectsAt)[objectAt[polygon]];
    if (object.enable == 0) {
        return false;
    }
    // Attribute 3 needs bit 3 of the mask, as in 0x8. The range is checked before the shift
    // because shifting a 32-bit value by 32 or more is undefined.
    if (object.attribute != -1 &&
        (object.attribute < 0 || object.attribute > 31 || ((mask >> object.attribute) & 1u) == 0)) {
        return false;
    }
    const std::int32_t kind =
        reinterpret_cast<const std::int32_t*>(m_bind.derived + m_bind.groundKindAt)[polygon];
    // Unlike the attribute, any negative kind passes, so a polygon without a kind is filtered by
    // its object alone.
    if (kind >= 0 && (kind > 31 || ((mask >> kind) & 1u) == 0)) {
        return false;
    }
    const auto* table = reinterpret_cast<const RecordEntry*>(m_bind.derived + m_bind.recordTableAt);
    const auto* record =
        reinterpret_cast<const PolygonRecord*>(m_bind.derived + m_bind.recordsAt + table[polygon].offset);
    for (int c = 0; c < 3; ++c) {
        // Touching counts as overlap: a polygon box that ends at 5 and a query box that starts at
        // 5 go on to the exact test.
        if (record->min[c] > hi[c] || record->max[c] < lo[c]) {
            return false;
        }
    }
    return true;
}

std::int32_t CPolyTouch::Collect(TouchLink* links, const float lo[3], const float hi[3],
                                 std::uint32_t mask) const {
    std::int32_t head = m_bind.polygons; // the end mark
    const auto* objects = reinterpret_cast<const ObjectRecord*>(m_bind.derived + m_bind.objectsAt);
    auto push = [&](std::int32_t polygon) {
        // A polygon listed in several grid cells is entered once, since after the first push its
        // next is no longer -1. Starting from the end mark and not from -1 keeps this true for the
        // entry at the tail.
        if (links[polygon].next == -1) {
            links[polygon].next = head;
            head = polygon;
        }
    };
    // Without a grid, all polygons of the enabled objects that match the mask become candidates.
    // Boxes and ground kinds are left to Eligible, which the queries call while sorting.
    if (m_bind.gridIndex == nullptr) {
        for (std::int32_t k = 0; k < m_bind.objectCount; ++k) {
            const ObjectRecord& object = objects[k];
            if (object.enable == 0 ||
                (object.attribute != -1 &&
                 (object.attribute < 0 || object.attribute > 31 || ((mask >> object.attribute) & 1u) == 0))) {
                continue;
            }
            const std::int32_t end = k + 1 < m_bind.objectCount
                                         ? static_cast<std::int32_t>(objects[k + 1].firstPolygon)
                                         : m_bind.polygons;
            for (auto p = static_cast<std::int32_t>(object.firstPolygon); p < end; ++p) {
                push(p);
            }
        }
        return head;
    }
    const float cell = m_bind.gridCell;
    // gridX and gridZ are added, so they act as the negated low corner. With gridX 100 and a cell
    // of 10, x = -95 falls in column 0 and x = -101 in column -1, off the grid.
    const double x0 = std::floor((lo[0] + m_bind.gridX) / cell);
    const double x1 = std::floor((hi[0] + m_bind.gridX) / cell);
    const double z0 = std::floor((lo[2] + m_bind.gridZ) / cell);
    const double z1 = std::floor((hi[2] + m_bind.gridZ) / cell);
    const double lastColumn = m_bind.gridColumns - 1;
    const double lastRow = m_bind.gridRows - 1;
    // Also refuses NaN: every comparison with it is false.
    if (!(x1 >= 0.0 && z1 >= 0.0 && x0 <= lastColumn && z0 <= lastRow)) {
        return head;
    }
    // Clamped to the grid before the cast, because converting a floating-point value that an
    // integer can't hold is undefined.
    const auto c0 = static_cast<std::int32_t>(std::max(x0, 0.0));
    const auto c1 = static_cast<std::int32_t>(std::min(x1, lastColumn));
    const auto r0 = static_cast<std::int32_t>(std::max(z0, 0.0));
    const auto r1 = static_cast<std::int32_t>(std::min(z1, lastRow));
    std::uint32_t steps = 0;
    for (std::int32_t row = r0; row <= r1; ++row) {
        for (std::int32_t column = c0; column <= c1; ++column) {
            // Cells count as steps too: a wide query over empty cells ends as surely as one over full ones.
            if (++steps > kGridStepLimit) {
                // Ends with the polygons gathered so far. The list is complete in itself at any
                // point, so the caller can sort and reset it as usual.
                return head;
            }
            const auto cellIndex =
                static_cast<std::uint64_t>(row) * static_cast<std::uint64_t>(m_bind.gridColumns) +
                static_cast<std::uint64_t>(column);
            // Word 0 of the index is the cell count, so the word at cellIndex is the previous
            // cell's total, which is where this cell's pairs begin. Cell 0 has no such word and
            // begins at 0.
            const std::uint32_t first =
                cellIndex == 0 ? 0 : Vyxlib::ReadAs<std::uint32_t>(m_bind.gridIndex + 4 * cellIndex);
            const std::uint32_t end = Vyxlib::ReadAs<std::uint32_t>(m_bind.gridIndex + 4 * (cellIndex + 1));
            for (std::uint32_t k = first; k < end; ++k) {
                if (++steps > kGridStepLimit) {
                    return head;
                }
                const std::uint32_t object = Vyxlib::ReadAs<std::uint32_t>(m_bind.gridPairs + 8ull * k);
                const std::uint32_t number = Vyxlib::ReadAs<std::uint32_t>(m_bind.gridPairs + 8ull * k + 4);
                push(static_cast<std::int32_t>(objects[object].firstPolygon + number));
            }
        }
    }
    return head;
}

// Tests p against the inward edge normals of one loop. Plain words form a run whose edges must all
// hold p; flagged words form pieces, of which one is enough. j goes no further than last, and the
// last word is judged at the two exits, so nothing past the loop is read. A null worstOutside
// turns off the edge record.
bool CPolyTouch::InsideLoop(const LoopSpan& loop, const float* normals, const float p[3], float tolerance,
                            float* worstOutside, std::int32_t* worstWord) const {
    const auto last = static_cast<std::int32_t>(loop.count) - 1;
    auto w = [&](std::int32_t j) { return Widen(ReadWord(loop.words, m_bind.width, loop.first + j)); };
    auto flagged = [&](std::int32_t j) { return (w(j) & kFlagMask) != 0; };
    auto test = [&](std::int32_t j) {
        float v[3], d[3];
        Vertex(w(j), v);
        Sub(p, v, d);
        const float s = Dot(d, normals + 3ull * (loop.normalBase + static_cast<std::uint32_t>(j)));
        // Of the edges tested that p lies outside by more than kEdgeTolerance, the one with s
        // closest to zero is kept: -0.5 followed by -0.1 leaves -0.1. QueryVolume passes that word
        // on to EdgeContact.
        if (worstOutside != nullptr && s < -kEdgeTolerance && s > *worstOutside) {
            *worstOutside = s;
            *worstWord = j;
        }
        return s >= -tolerance;
    };
    std::int32_t j = 0;
    bool inside = false;
    for (;;) {
        // 1. A run of plain words: the point must lie inside every edge.
        do {
            inside = test(j);
            ++j;
        } while (inside && !flagged(j) && j < last);
        // A failed plain edge is final unless the next word is flagged, because then another piece
        // may still hold the point.
        if (!inside && !flagged(j)) {
            return false;
        }
        if (j >= last) {
            // For a loop without flags this comes down to test(last), as inside is already true
            // here. With a flagged last word, either that test or the run before it is enough.
            return (flagged(j) || test(j)) && ((flagged(j) && test(j)) || inside);
        }
        // 4. A flagged run: pieces of a split outline, one of which has to hold the point.
        bool acc = true;
        bool done = false;
        do {
            const bool b = (w(j) & kSplitStart) != 0;
            // A word with kSplitStart opens a new piece. inside still has the result of the
            // previous word here, so acc && inside says whether the piece before it passed all its
            // edges. If it did, the point is held; if not, acc starts over at true for the new
            // piece.
            done = b && acc && inside;
            acc = (acc && inside) || b;
            inside = test(j);
            ++j;
        } while (!done && flagged(j) && j < last);
        // Folds in the run's last test, which the loop had not yet combined.
        acc = acc && inside;
        if (!flagged(j) && !done && !acc) {
            return false;
        }
        if (done && flagged(j) && j < last) {
            do {
                ++j;
            } while (j < last && flagged(j));
        }
        if (j >= last) {
            // A last word with bit 31 alone continues the current piece, so that piece needs both
            // its earlier edges and this one. If a piece was already done, that decides the answer
            // by itself.
            const bool f = (w(j) & kFlagMask) != 0x80000000u;
            return ((f || acc) && test(j)) || (f && acc) || done;
        }
    }
}

// The point has to be inside the outline and inside none of the further loops, which act as holes.
// On success edgeWord receives the outline word recorded by InsideLoop, or -1 if no tested edge
// was missed by more than kEdgeTolerance. Holes record nothing, because EdgeContact looks the word
// up in the outline.
bool CPolyTouch::InsidePolygon(std::int32_t polygon, const float p[3], float tolerance,
                               std::int32_t* edgeWord) const {
    const auto* table = reinterpret_cast<const RecordEntry*>(m_bind.derived + m_bind.recordTableAt);
    const auto* record =
        reinterpret_cast<const PolygonRecord*>(m_bind.derived + m_bind.recordsAt + table[polygon].offset);
    const auto* normals = reinterpret_cast<const float*>(record + 1);
    float worst = -std::numeric_limits<float>::infinity();
    std::int32_t worstWord = -1;
    if (!InsideLoop(Loop(polygon, 0), normals, p, tolerance, edgeWord != nullptr ? &worst : nullptr,
                    &worstWord)) {
        return false;
    }
    const std::int32_t loops = LoopCount(polygon);
    for (std::int32_t l = 1; l < loops; ++l) {
        if (InsideLoop(Loop(polygon, l), normals, p, tolerance, nullptr, nullptr)) {
            return false;
        }
    }
    if (edgeWord != nullptr) {
        *edgeWord = worstWord;
    }
    return true;
}

void CPolyTouch::FillHit(TouchHit* hit, std::int32_t polygon, const float point[3], const float normal[3],
                         float t) const {
    if (hit == nullptr) {
        return;
    }
    const auto* objectAt = reinterpret_cast<const std::uint32_t*>(m_bind.derived + m_bind.polygonObjectAt);
    const std::uint32_t object = objectAt[polygon];
    const std::uint32_t entry = Vyxlib::ReadAs<std::uint32_t>(m_bind.objectTable + 8ull * object);
    hit->point = {point[0], point[1], point[2], 0.0f};
    hit->normal = {normal[0], normal[1], normal[2], 0.0f};
    hit->t = t;
    // An object may name an entry past the material table, and the hit then reports 0xFFFFFFFF as
    // its material.
    hit->material = entry < m_bind.materialCount
                        ? Vyxlib::ReadAs<std::uint32_t>(m_bind.materials + 8ull * entry + 4)
                        : 0xFFFFFFFFu;
    hit->attribute =
        reinterpret_cast<const ObjectRecord*>(m_bind.derived + m_bind.objectsAt)[object].attribute;
    hit->groundKind = GetGroundKind(polygon);
}

bool CPolyTouch::QuerySegment(TouchLink* links, TouchHit* hit, const Vector4& start, const Vector4& end,
                              std::uint32_t mask) const {
    // links needs one entry per polygon plus the end mark, with each polygon's next at -1 on
    // entry. The query leaves them that way again, so the same links can serve the next query
    // without being cleared.
    if (links == nullptr || m_bind.derived == nullptr) {
        return false;
    }
    const float s[3] = {start.x, start.y, start.z};
    const float e[3] = {end.x, end.y, end.z};
    float lo[3], hi[3];
    for (int c = 0; c < 3; ++c) {
        lo[c] = std::min(s[c], e[c]);
        hi[c] = std::max(s[c], e[c]);
    }
    const std::int32_t endMark = m_bind.polygons;
    const auto* table = reinterpret_cast<const RecordEntry*>(m_bind.derived + m_bind.recordTableAt);
    auto recordOf = [&](std::int32_t p) {
        return reinterpret_cast<const PolygonRecord*>(m_bind.derived + m_bind.recordsAt + table[p].offset);
    };
    // Sorting by the plane crossing first means that the first polygon whose edges hold the point
    // is the nearest hit, so the edge test is not needed for those behind it.
    const std::int32_t sorted = SortCandidates(links, Collect(links, lo, hi, mask), endMark, kSegmentEndMark,
                                               [&](std::int32_t p, float* t) {
                                                   if (!Eligible(p, lo, hi, mask)) {
                                                       return false;
                                                   }
                                                   const PolygonRecord* record = recordOf(p);
                                                   // Signed distances of the two ends from the plane. A
                                                   // start 3 in front and an end 1 behind give t = 3 /
                                                   // (3 + 1) = 0.75.
                                                   const float ds = Dot(record->normal, s) - table[p].plane;
                                                   const float de = Dot(record->normal, e) - table[p].plane;
                                                   // From the front to the back only; a zero normal
                                                   // (degenerate polygon) never passes.
                                                   if (!(de < 0.0f && ds >= 0.0f) || IsZero(record->normal)) {
                                                       return false;
                                                   }
                                                   *t = ds / (ds - de);
                                                   return true;
                                               });
    bool found = false;
    for (std::int32_t at = sorted; at != endMark;) {
        const std::int32_t next = links[at].next;
        // After a hit the walk goes on only to reset the remaining links.
        if (!found) {
            const float t = links[at].fraction;
            const float p[3] = {s[0] + t * (e[0] - s[0]), s[1] + t * (e[1] - s[1]), s[2] + t * (e[2] - s[2])};
            if (InsidePolygon(at, p, kEdgeTolerance, nullptr)) {
                FillHit(hit, at, p, recordOf(at)->normal, t);
                found = true;
            }
        }
        links[at].next = -1;
        at = next;
    }
    return found;
}

// Finds where a sphere touches one edge of the outline. Between the edge's ends, the shortest way
// to it is made up of the centre's offsets along the edge normal and the polygon normal; beyond an
// end, that vertex is used. out->point is the centre pushed out until the sphere just touches,
// while a face hit in QueryVolume reports a point on the polygon's plane.
bool CPolyTouch::EdgeContact(std::int32_t polygon, std::int32_t edgeWord, const float centre[3], float radius,
                             Contact* out) const {
    const auto* table = reinterpret_cast<const RecordEntry*>(m_bind.derived + m_bind.recordTableAt);
    const auto* record =
        reinterpret_cast<const PolygonRecord*>(m_bind.derived + m_bind.recordsAt + table[polygon].offset);
    const float* n = record->normal;
    const float* edgeNormal =
        reinterpret_cast<const float*>(record + 1) + 3ull * static_cast<std::uint32_t>(edgeWord);
    const LoopSpan outline = Loop(polygon, 0);
    auto word = [&](std::uint32_t j) {
        return Widen(ReadWord(outline.words, m_bind.width, outline.first + j));
    };
    const auto j = static_cast<std::uint32_t>(edgeWord);
    float a[3], b[3], ba[3], ca[3], cb[3], v[3];
    Vertex(word(j == 0 ? outline.count - 1 : j - 1), a);
    Vertex(word(j), b);
    Sub(b, a, ba);
    Sub(centre, a, ca);
    Sub(centre, b, cb);
    const float along = Dot(ca, ba);
    const float beyond = Dot(cb, ba);
    const float* base = centre;
    float distance;
    // The centre's projection lies past a and before b, so its foot is on the edge itself.
    if (along >= 0.0f && beyond <= 0.0f) {
        const float de = Dot(edgeNormal, cb);
        const float dn = Dot(n, cb);
        for (int c = 0; c < 3; ++c) {
            v[c] = de * edgeNormal[c] + dn * n[c];
        }
        distance = std::sqrt(Dot(v, v));
        if (!(distance < radius)) {
            return false;
        }
    } else {
        base = along < 0.0f ? a : b;
        Sub(centre, base, v);
        distance = std::sqrt(Dot(v, v));
        if (!(distance < radius)) {
            return false;
        }
    }
    for (int c = 0; c < 3; ++c) {
        // With the centre exactly on the edge v has no direction, so the polygon's normal is used,
        // which also avoids dividing by 0.
        out->normal[c] = distance == 0.0f ? n[c] : v[c] / distance;
    }
    // base also tells which case applied. From the centre only the missing part is added: radius 2
    // at distance 0.5 moves it by 1.5. From a vertex the full radius is needed.
    const float reach = base == centre ? radius - distance : radius;
    const float offset[3] = {out->normal[0] * reach, out->normal[1] * reach, out->normal[2] * reach};
    Nudge(base, offset, out->point);
    // On the same scale as QueryVolume's key for a centre in front of a face: radius 2 at distance
    // 1 gives 0.25 in both.
    out->fraction = (1.0f - distance / radius) / 2.0f;
    return true;
}

bool CPolyTouch::QueryVolume(TouchLink* links, TouchHit* hit, const Vector4& centre, float radius,
                             std::uint32_t mask) const {
    // Negated so that a NaN radius is refused too. A radius of 0 would divide by zero in the key.
    if (links == nullptr || m_bind.derived == nullptr || !(radius > 0.0f)) {
        return false;
    }
    const float c[3] = {centre.x, centre.y, centre.z};
    const float lo[3] = {c[0] - radius, c[1] - radius, c[2] - radius};
    const float hi[3] = {c[0] + radius, c[1] + radius, c[2] + radius};
    const std::int32_t endMark = m_bind.polygons;
    const auto* table = reinterpret_cast<const RecordEntry*>(m_bind.derived + m_bind.recordTableAt);
    auto recordOf = [&](std::int32_t p) {
        return reinterpret_cast<const PolygonRecord*>(m_bind.derived + m_bind.recordsAt + table[p].offset);
    };
    const std::int32_t sorted = SortCandidates(
        links, Collect(links, lo, hi, mask), endMark, kVolumeEndMark, [&](std::int32_t p, float* key) {
            // A zero normal makes the edge normals zero as well, and InsideLoop would then accept
            // any point, so such polygons are dropped here.
            if (!Eligible(p, lo, hi, mask) || IsZero(recordOf(p)->normal)) {
                return false;
            }
            // d is the step along the normal from the centre to the plane, negative while the
            // centre is in front. With radius 2, a centre 1 in front gives the key 0.25, one on
            // the plane 0.5 and one 1 behind it 0.75.
            const float d = table[p].plane - Dot(recordOf(p)->normal, c);
            if (!(-radius < d && d < radius)) {
                return false;
            }
            *key = (d + radius) / (2.0f * radius);
            return true;
        });
    bool stop = false, face = false, edge = false;
    Contact best{};
    for (std::int32_t at = sorted; at != endMark;) {
        const std::int32_t next = links[at].next;
        const float key = links[at].fraction;
        if (!stop && edge && key < best.fraction) {
            stop = true;
        }
        if (!stop) {
            const PolygonRecord* record = recordOf(at);
            const float d = table[at].plane - Dot(record->normal, c);
            const float offset[3] = {record->normal[0] * d, record->normal[1] * d, record->normal[2] * d};
            float foot[3];
            Nudge(c, offset, foot);
            std::int32_t edgeWord = -1;
            // The tolerance grows by the radius because a sphere can touch an edge while its foot
            // lies outside the polygon. edgeWord then tells the cases apart: -1 is a face contact,
            // and any other word goes to EdgeContact.
            if (InsidePolygon(at, foot, kEdgeTolerance + radius, &edgeWord)) {
                if (edgeWord < 0) {
                    // The first face contact ends the tests and overwrites an edge contact already
                    // in hit. Among edge contacts the one with the largest fraction is kept.
                    FillHit(hit, at, foot, record->normal, key);
                    face = true;
                    stop = true;
                } else {
                    Contact contact{};
                    if (EdgeContact(at, edgeWord, c, radius, &contact) &&
                        (!edge || contact.fraction > best.fraction)) {
                        best = contact;
                        edge = true;
                        if (hit != nullptr) {
                            FillHit(hit, at, best.point, best.normal, best.fraction);
                        }
                    }
                }
            }
        }
        links[at].next = -1;
        at = next;
    }
    return face || edge;
}

bool CPolyTouch::CheckSegmentTree(TouchHit* hit, const Vector4& start, const Vector4& end,
                                  std::uint32_t mask) {
    // The derived block has one set of links, enough for one list at a time, so the lock is held
    // for the whole query. QuerySegment itself takes no lock.
    Vyxlib::CMutexGuard guard(m_lock);
    if (m_bind.derived == nullptr) {
        return false;
    }
    return QuerySegment(reinterpret_cast<TouchLink*>(m_bind.derived + m_bind.linksAt), hit, start, end, mask);
}

bool CPolyTouch::CheckVolumeTree(TouchHit* hit, const Vector4& centre, float radius, std::uint32_t mask) {
    Vyxlib::CMutexGuard guard(m_lock);
    if (m_bind.derived == nullptr) {
        return false;
    }
    return QueryVolume(reinterpret_cast<TouchLink*>(m_bind.derived + m_bind.linksAt), hit, centre, radius,
                       mask);
}

// ---- Shared buffers ----

void CPolyTouch::SetCurrentData(const CPolyTouch* data) {
    // GetBufferSize and SetBuffer both work from this count, so it has to stay the same from
    // sizing the block to carving it. Null counts as no polygons.
    g_buffers.currentPolygons = data != nullptr ? data->GetPolygonCount() : 0;
}

std::uint64_t CPolyTouch::GetBufferSize() {
    // One 8-byte link per polygon plus the end mark, for each buffer: 99 polygons need 100 * 8 * 9
    // = 7200 bytes.
    return (static_cast<std::uint64_t>(g_buffers.currentPolygons) + 1) * 8 * kTouchBufferCount;
}

void CPolyTouch::SetBuffer(void* block) {
    Vyxlib::CMutexGuard guard(g_buffers.lock);
    g_buffers.base = static_cast<TouchLink*>(block);
    // The stride between buffers. A query uses links up to its own polygon count, so these buffers
    // suit data with at most currentPolygons polygons.
    g_buffers.pairs = static_cast<std::uint32_t>(g_buffers.currentPolygons) + 1;
    if (block != nullptr) {
        for (std::uint64_t i = 0; i < std::uint64_t{g_buffers.pairs} * kTouchBufferCount; ++i) {
            g_buffers.base[i] = {-1, 0.0f};
        }
    }
}

std::int32_t CPolyTouch::LockBuffer() {
    Vyxlib::CMutexGuard guard(g_buffers.lock);
    // Does not wait; -1 tells the caller that all nine are taken. A number can be handed out while
    // no block is set, and GetBuffer then returns null, for which the queries answer false.
    return TakeFreeBuffer();
}

std::int32_t CPolyTouch::LockBufferWait() {
    BufferLockable lockable;
    std::unique_lock<BufferLockable> hold(lockable);
    std::int32_t number = TakeFreeBuffer();
    // Tested in a loop because a wake-up can be spurious, or another thread may take the freed
    // buffer first. wait gives up the lock while it sleeps, so UnlockBuffer can get in.
    while (number < 0) {
        g_buffers.freed.wait(hold);
        number = TakeFreeBuffer();
    }
    return number;
}

TouchLink* CPolyTouch::GetBuffer(std::int32_t number) {
    if (number < 0 || number >= kTouchBufferCount) {
        return nullptr;
    }
    // Locked so that base and pairs come from the same SetBuffer call.
    Vyxlib::CMutexGuard guard(g_buffers.lock);
    return g_buffers.base == nullptr ? nullptr
                                     : g_buffers.base + static_cast<std::uint64_t>(number) * g_buffers.pairs;
}

// The links have to be back at next -1 when a buffer is given up, since neither this nor
// LockBuffer clears them.
void CPolyTouch::UnlockBuffer(std::int32_t number) {
    if (number < 0 || number >= kTouchBufferCount) {
        DebugPrint("CPolyTouch::UnlockBuffer: %d is not a buffer number\n", number);
        return;
    }
    {
        Vyxlib::CMutexGuard guard(g_buffers.lock);
        g_buffers.taken[static_cast<std::size_t>(number)] = 0;
    }
    // One buffer became free, so one waiter is enough. It is notified after the lock is dropped
    // and need not wait for this thread to release it.
    g_buffers.freed.notify_one();
}

// Frees all nine numbers, held or not, so no query may still be using a buffer. GetBuffer returns
// null from here until SetBuffer is given a block again. Every waiter is woken, since several can
// now succeed.
void CPolyTouch::ResetBuffers() {
    {
        Vyxlib::CMutexGuard guard(g_buffers.lock);
        g_buffers.base = nullptr;
        g_buffers.pairs = 0;
        g_buffers.taken.fill(0);
    }
    g_buffers.freed.notify_all();
}

// Only x, y and z move; w is taken from base, and the offset's w is ignored.
Vector4 NudgeOffset(const Vector4& base, const Vector4& offset) {
    return {NudgeComponent(base.x, offset.x), NudgeComponent(base.y, offset.y),
            NudgeComponent(base.z, offset.z), base.w};
}
