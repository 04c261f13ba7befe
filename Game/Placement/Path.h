#pragma once
// The stage's paths: polylines the rule-based AI walks, read in place from the path block of the stage
// file. The action scene owns one, binds it in a load step and publishes it as the current path; the
// cast jobs only read it, and nothing binds while they run.

#include "Engine/File/FileNameInfo.h"
#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

class CPath;

struct PathCursor {
    CPath* m_pPath = nullptr;
    std::int32_t m_PathNo = -1;
    std::int32_t m_PointNo = -1; // first point of the segment
    float m_T = 0.0f;            // 0 at the point, 1 at the next
};

// The block's layout: a 16-byte head (count at 12), 16-byte path entries (point count, offset of the
// first point from the block start), 32-byte points.
struct stPathEntry {
    std::int32_t pointNum;
    std::int32_t pointOffset;
    std::uint8_t reserved[8];
};
struct stPathPoint {
    float pos[3];
    float length; // of the segment to the next point; <= 0 is passed over at once
    std::uint8_t reserved16[8];
    std::int32_t attribute;
    std::uint8_t reserved28[4];
};
static_assert(sizeof(stPathEntry) == 16 && sizeof(stPathPoint) == 32);

class CPath {
public:
    CPath() = default;
    virtual ~CPath();
    CPath(const CPath&) = delete;
    CPath& operator=(const CPath&) = delete;

    virtual std::int32_t Init();
    // Unbinds; called before the stage file goes.
    virtual std::int32_t Exit();
    // Borrows `block` (`size` bytes) until Exit. A path count or a path whose points pass the block
    // is logged; such a path is absent (a bad count binds nothing).
    virtual bool SetData(void* block, std::uint64_t size);
    virtual bool IsValid() const { return m_pBlock != nullptr; }
    virtual bool FindNearestOnPath(PathCursor* out, std::int32_t path, const Vector4& pos);
    virtual bool FindNearest(PathCursor* out, const Vector4& pos);
    // Advances `cursor` by `distance` along its path (negative: backwards); out untouched when the
    // cursor's point does not exist.
    virtual void Move(PathCursor* out, const PathCursor& cursor, float distance) const;
    virtual void* GetData() const { return m_pBlock; }
    virtual const stPathEntry* GetPath(std::int32_t path) const;
    virtual const stPathPoint* GetPoints(std::int32_t path) const;
    virtual const stPathPoint* GetPoint(std::int32_t path, std::int32_t point) const;
    // -1 when the path is absent; `outDistance` may be null.
    virtual std::int32_t FindNearestPoint(const Vector4& pos, std::int32_t path, float* outDistance) const;

    // Binds category 2, block 0 of the built stage file; false (unbound) when it has none.
    bool SetStageFile(FileId file);
    std::int32_t GetPathNum() const;

    // The segment's point blended toward the next by t (w 1); the last point with w 0.
    Vector4 Evaluate(const PathCursor& cursor) const;
    bool GetPointPos(std::int32_t path, std::int32_t point, Vector4* out) const;
    Vector4 GetFirstPointPos(std::int32_t path) const;
    std::int32_t GetPointCount(std::int32_t path) const;
    // Through the current path object; -1 when absent.
    static std::int32_t GetPointAttribute(std::int32_t path, std::int32_t point);

    // The scene publishes its path for the AI; Clear only while it is still the current one.
    static void SetCurrent(CPath* path);
    static void ClearCurrent(CPath* path);
    static CPath* GetCurrent();

private:
    std::uint8_t* m_pBlock = nullptr;
    std::uint8_t* m_pHeader = nullptr;
    std::uint8_t* m_pEntries = nullptr;
    std::uint64_t m_size = 0;
};
