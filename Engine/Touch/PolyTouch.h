#pragma once
// A collision mesh bound in place from its data block: measured, given derived data (bounds, planes,
// edge planes, triangles, candidate links) in memory its owner provides, and asked where a segment first
// hits it or which polygon a sphere touches. Nine shared link buffers let many jobs query one mesh at once.

#include "Source_Dx11/System/Mutex.h"
#include "Source_Dx11/System/Vector4.h"

#include <cstddef>
#include <cstdint>

// What a query writes: the point, the plane normal (w 0), then the fraction, material id, attribute and
// the polygon's ground kind (-1: none given).
struct TouchHit {
    Vector4 point;
    Vector4 normal;
    float t = 0.0f;
    std::uint32_t material = 0;
    std::int32_t attribute = -1;
    std::int32_t groundKind = -1;
};
static_assert(sizeof(TouchHit) == 48 && offsetof(TouchHit, t) == 32 && offsetof(TouchHit, attribute) == 40);
static_assert(offsetof(TouchHit, groundKind) == 44);

// One candidate-list link per polygon, plus one end mark: next -1 while the polygon is not listed.
struct TouchLink {
    std::int32_t next;
    float fraction;
};
static_assert(sizeof(TouchLink) == 8);

inline constexpr std::uint32_t kTouchDefaultMask = 0xFFFFFFFFu;
inline constexpr std::int32_t kTouchBufferCount = 9;

// A run of hierarchical-index words of one width (2 or 4 bytes) over `words` bytes: word 0 the top-level
// count, then one run of running totals per level. Up to four levels; a deeper descent yields nothing.
class CTouchIndexReader {
public:
    static constexpr int kLevels = 4;

    // Top level: entries 0 .. word 0 - 1.
    void Begin(const std::uint8_t* words, std::uint32_t width);
    void Clear();
    // Moves to the children of `entry` of the current level; false (and an empty range) past four levels.
    bool Descend(std::int32_t entry);
    std::int32_t First() const { return m_depth < 0 ? -1 : m_levels[m_depth].first; }
    std::int32_t Count() const { return m_depth < 0 ? 0 : m_levels[m_depth].count; }
    // Word index where the level after the current one begins (the leaves after the last level).
    std::uint32_t NextRunStart() const;
    // Word index of the current level's first total (of the first leaf at the leaf level).
    std::uint32_t RunStart() const { return m_depth < 0 ? 0 : m_levels[m_depth].runStart; }
    std::uint32_t Word(std::uint32_t index) const;

private:
    struct Level {
        std::uint32_t runStart = 0; // first total of this level
        std::uint32_t length = 0;   // entries of the level (its run of totals)
        std::int32_t first = -1;
        std::int32_t count = 0;
    };
    const std::uint8_t* m_words = nullptr;
    std::uint32_t m_width = 4;
    Level m_levels[kLevels];
    int m_depth = -1;
};

// Where the parts of a bound block are; copied whole into the checkers that share a built mesh.
struct PolyTouchBinding {
    const std::uint8_t* block = nullptr; // null: nothing bound
    std::uint64_t size = 0;
    std::uint32_t width = 4;
    std::uint32_t materialCount = 0;
    std::int32_t vertexCount = 0;
    const std::uint8_t* materials = nullptr;
    const std::uint8_t* partIndex = nullptr;
    const std::uint8_t* objectTable = nullptr;
    const std::uint8_t* polygonData = nullptr;
    const std::uint8_t* vertices = nullptr;
    const std::uint8_t* gridHeader = nullptr; // null: no grid
    const std::uint8_t* gridIndex = nullptr;
    const std::uint8_t* gridPairs = nullptr;
    std::int32_t partCount = 0;
    std::int32_t objectCount = 0;
    float gridX = 0.0f, gridZ = 0.0f, gridCell = 1.0f;
    std::int32_t gridColumns = 0, gridRows = 0;
    CTouchIndexReader partReader;
    CTouchIndexReader objectReader;
    std::uint32_t leafWords = 0;
    std::int32_t polygons = 0;
    std::uint32_t triangles = 0;
    std::uint64_t derivedSize = 0;
    std::uint8_t* derived = nullptr; // null until built
    // Byte offsets of the derived data's tables (set by building).
    std::uint64_t objectsAt = 0, recordTableAt = 0, polygonObjectAt = 0, groundKindAt = 0, recordsAt = 0;
    std::uint64_t objectTrianglesAt = 0, trianglesAt = 0, linksAt = 0;
};

class CPolyTouch {
public:
    CPolyTouch() { Clear(); }
    CPolyTouch(const CPolyTouch&) = delete;
    CPolyTouch& operator=(const CPolyTouch&) = delete;

    void Clear();
    void Release();
    // Binds `block` of `size` bytes in place; the block must outlive the binding. False (nothing bound, one
    // log line) for an empty part index or anything that falls or runs past the block.
    bool BindData(const void* block, std::uint64_t size);
    // Releases an old binding, binds and measures.
    bool SetupData(const void* block, std::uint64_t size);
    void GetSizes(std::uint32_t* leafWords, std::int32_t* polygons, std::uint64_t* derivedSize) const;
    // Borrows `memory` (4-byte aligned) for the life of the binding; false when too small or unbound.
    bool BuildData(void* memory, std::uint64_t size);
    void CopyData(CPolyTouch* target) const;

    // Update worker, between job runs: the jobs read the enable bytes.
    void SetPartEnable(std::int32_t part, bool enable);
    bool IsPartEnable(std::int32_t part) const;
    void DisableAll();
    void SetAttributeByName(std::int32_t attribute, const char* material);
    void SetAllAttributes(std::int32_t attribute);
    // One object's polygons on or off (a switch node is an object); outside the objects: nothing.
    void SetObjectEnable(std::int32_t object, bool enable);
    bool IsObjectEnable(std::int32_t object) const;
    // Ground kinds, one per polygon: -1 after building (every filter admits such a polygon). Filters
    // admit a polygon of kind k only when bit k of their mask is set.
    void SetAllGroundKinds(std::int32_t kind);
    // The polygons whose material is the first entry with name hash `hash`; no such entry: nothing.
    void SetGroundKindByHash(std::uint32_t hash, std::int32_t kind);
    std::int32_t GetGroundKind(std::int32_t polygon) const;

    void GetBounds(Vector4* min, Vector4* max) const;
    // False for an object or triangle out of range.
    bool GetTriangle(std::int32_t object, std::int32_t triangle, Vector4 positions[3], Vector4* normal) const;
    std::int32_t GetTriangleCount(std::int32_t object) const;
    std::int32_t GetObjectAttribute(std::int32_t object) const;
    bool GetPartPolygonRange(std::int32_t part, std::int32_t* first, std::int32_t* end) const;
    std::int32_t GetPartCount() const { return m_bind.partCount; }
    std::int32_t GetObjectCount() const { return m_bind.objectCount; }
    std::int32_t GetPolygonCount() const { return m_bind.polygons; }
    bool IsBuilt() const { return m_bind.derived != nullptr; }
    // A vertex index word in the 32-bit form: a 16-bit word's flag bits 14 and 15 move to 30 and 31.
    static std::uint32_t WidenWord(std::uint32_t word, std::uint32_t width);

    // The mesh's own queries: they use the derived data's links and hold this object's lock.
    bool CheckSegmentTree(TouchHit* hit, const Vector4& start, const Vector4& end, std::uint32_t mask);
    bool CheckVolumeTree(TouchHit* hit, const Vector4& centre, float radius, std::uint32_t mask);

    // The same queries over a caller's link work of at least polygons + 1 entries (a locked shared buffer):
    // read-only on the mesh, safe from many jobs at once. No work finds nothing.
    bool QuerySegment(TouchLink* links, TouchHit* hit, const Vector4& start, const Vector4& end,
                      std::uint32_t mask) const;
    bool QueryVolume(TouchLink* links, TouchHit* hit, const Vector4& centre, float radius,
                     std::uint32_t mask) const;

    // The nine shared buffers. SetCurrentData and SetBuffer run on the update worker before any job.
    static void SetCurrentData(const CPolyTouch* data);
    static std::uint64_t GetBufferSize();
    static void SetBuffer(void* block);
    // First free buffer's number, -1 when all nine are taken (numbers are handed out even with no
    // buffers carved; such a buffer's address is null).
    static std::int32_t LockBuffer();
    // Waits under the touch-buffer lock until one of the nine is free.
    static std::int32_t LockBufferWait();
    static TouchLink* GetBuffer(std::int32_t number);
    // A number outside 0 to 8 is logged and frees nothing.
    static void UnlockBuffer(std::int32_t number);
    static void ResetBuffers();

private:
    struct LoopSpan {
        const std::uint8_t* words; // the object's polygon index
        std::uint32_t first;       // first leaf word (index into words)
        std::uint32_t count;
        std::uint32_t normalBase; // edge normal of the first word, counted from the polygon's first
    };
    struct Contact;

    bool Validate(const std::uint8_t* block, std::uint64_t size);
    bool ValidateObject(std::int32_t object, const std::uint8_t* words, std::uint64_t bytes) const;
    std::uint32_t Widen(std::uint32_t word) const;
    void Vertex(std::uint32_t word, float out[3]) const;
    const std::uint8_t* ObjectWords(std::int32_t object, std::uint64_t* bytes) const;
    std::int32_t LoopCount(std::int32_t polygon) const;
    LoopSpan Loop(std::int32_t polygon, std::int32_t loop) const;
    bool Eligible(std::int32_t polygon, const float lo[3], const float hi[3], std::uint32_t mask) const;
    std::int32_t Collect(TouchLink* links, const float lo[3], const float hi[3], std::uint32_t mask) const;
    bool InsideLoop(const LoopSpan& loop, const float* normals, const float p[3], float tolerance,
                    float* worstOutside, std::int32_t* worstWord) const;
    bool InsidePolygon(std::int32_t polygon, const float p[3], float tolerance, std::int32_t* edgeWord) const;
    void FillHit(TouchHit* hit, std::int32_t polygon, const float point[3], const float normal[3],
                 float t) const;
    bool EdgeContact(std::int32_t polygon, std::int32_t edgeWord, const float centre[3], float radius,
                     Contact* out) const;

    PolyTouchBinding m_bind;
    Vyxlib::CMutex m_lock; // the mesh's own queries: guards the derived data's links
};

// Offset + ulp of the base's own component, away from zero (at least the smallest normal float), added to
// the base: a contact point never lands exactly on the surface it was pushed off.
Vector4 NudgeOffset(const Vector4& base, const Vector4& offset);
