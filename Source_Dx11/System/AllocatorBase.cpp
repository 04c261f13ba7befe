/*
 * Supplies defaults for an allocator that hands out nothing, and draws the usage line. Requests
 * return 0, which callers read as failure, and Free ignores its argument. DrawInfo has
 * DrawInfoFrame put down the text and the grey bar before it paints the red part, since the red
 * must lie on top. Sizes are read through the virtual getters, so a derived class that overrides
 * those is displayed with its own figures.
 */
#include "Source_Dx11/System/AllocatorBase.h"

#include "Source_Dx11/System/FormatText.h"
#include "Source_Dx11/System/UsageCanvas.h"

namespace Vyxlib {

void CAllocatorBase::SetBuffer(std::uint64_t base, std::uint64_t size) {
    m_base = base;
    m_size = size;
}

std::uint64_t CAllocatorBase::Alloc(std::uint64_t) {
    return 0;
}

std::uint64_t CAllocatorBase::AllocAlign(std::uint64_t, std::uint64_t) {
    return 0;
}

void CAllocatorBase::Free(std::uint64_t) {}

std::uint64_t CAllocatorBase::Reset() {
    return 0;
}

void CAllocatorBase::DrawInfoFrame(const char* name, float x, float y, CUsageCanvas& canvas) const {
    int usedUnit = 0;
    int totalUnit = 0;
    const double used = ToMemoryUnit(GetUseSize(), &usedUnit);
    const double total = ToMemoryUnit(GetSize(), &totalUnit);
    char text[512];
    FormatText(text, sizeof text, "%16s:%5.1f%s/%5.1f%s", name != nullptr ? name : "", used,
               MemoryUnitText(usedUnit), total, MemoryUnitText(totalUnit));
    canvas.PrintText(x, y, kBarHeight / canvas.FontHeight(), kUsageWhite, text);
    canvas.FillRect(x + kBarOffset, y, kBarWidth, kBarHeight, kUsageGrey);
}

void CAllocatorBase::DrawInfo(const char* name, float x, float y, CUsageCanvas& canvas) const {
    DrawInfoFrame(name, x, y, canvas);
    // An allocator without a region shows an empty bar rather than dividing by zero.
    const std::uint64_t total = GetSize();
    // Divided in double because float cannot hold large 64-bit sizes exactly; 50 used of 200 gives
    // 0.25.
    const float fraction =
        total == 0 ? 0.0f
                   : static_cast<float>(static_cast<double>(GetUseSize()) / static_cast<double>(total));
    canvas.FillRect(x + kBarOffset, y, kBarWidth * fraction, kBarHeight, kUsageRed);
}

} // namespace Vyxlib
