/*
 * Keeps a pointer to the installed canvas, without owning it, and scales byte counts for display.
 */
#include "Source_Dx11/System/UsageCanvas.h"

namespace {

Vyxlib::CUsageCanvas* g_canvas = nullptr;

} // namespace

namespace Vyxlib {

void SetUsageCanvas(CUsageCanvas* canvas) {
    g_canvas = canvas;
}

CUsageCanvas* GetUsageCanvas() {
    return g_canvas;
}

} // namespace Vyxlib

float ToMemoryUnit(std::uint64_t bytes, int* unit) {
    int k = 0;
    std::uint64_t scale = 1;
    // 1536 bytes give 1.5 with unit 1; the scale stops at unit 3, so 2 TiB comes out as 2048.
    while (k < 3 && bytes >= scale * 1024u) {
        scale *= 1024u;
        ++k;
    }
    if (unit != nullptr) {
        *unit = k;
    }
    return static_cast<float>(static_cast<double>(bytes) / static_cast<double>(scale));
}

const char* MemoryUnitText(int unit) {
    static constexpr const char* kUnits[] = {" B", "KB", "MB", "GB"};
    // An index outside 0 to 3, negative ones included, reads as "GB".
    return unit >= 0 && unit <= 3 ? kUnits[unit] : kUnits[3];
}
