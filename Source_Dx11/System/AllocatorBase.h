#pragma once
// Interface of the engine's allocators. They hand out pieces of a region that the caller gives them
// and never take memory from the system; this base hands out nothing.

#include <cstdint>

namespace Vyxlib {

class CUsageCanvas;

class CAllocatorBase {
public:
    CAllocatorBase() = default;
    CAllocatorBase(std::uint64_t base, std::uint64_t size) : m_base(base), m_size(size) {}
    virtual ~CAllocatorBase() = default;
    CAllocatorBase(const CAllocatorBase&) = delete;
    CAllocatorBase& operator=(const CAllocatorBase&) = delete;

    virtual void SetBuffer(std::uint64_t base, std::uint64_t size);
    // Addresses are returned as integers; 0 means the request failed.
    virtual std::uint64_t Alloc(std::uint64_t size);
    virtual std::uint64_t AllocAlign(std::uint64_t alignment, std::uint64_t size);
    virtual void Free(std::uint64_t address);
    virtual std::uint64_t Reset();
    virtual std::uint64_t GetSize() const { return m_size; }
    virtual std::uint64_t GetUseSize() const { return 0; }
    virtual std::uint64_t GetFreeSize() const { return GetSize() - GetUseSize(); }
    // The usage display: name and figures, then a grey bar with the used part in red.
    virtual void DrawInfo(const char* name, float x, float y, CUsageCanvas& canvas) const;
    virtual int DebugCheck() const { return 0; }

    std::uint64_t GetBase() const { return m_base; }

protected:
    static constexpr float kBarOffset = 264.0f;
    static constexpr float kBarWidth = 200.0f;
    static constexpr float kBarHeight = 16.0f;

    // The text and the grey background bar shared by every allocator's display.
    void DrawInfoFrame(const char* name, float x, float y, CUsageCanvas& canvas) const;

    std::uint64_t m_base = 0;
    std::uint64_t m_size = 0;
};

} // namespace Vyxlib
