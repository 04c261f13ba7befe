#pragma once
// Where the developer memory displays draw: text and filled rectangles in the 1920 x 1080 virtual
// screen. The renderer provides one over its font printer and 2-D rectangles; tests record the calls.

#include <cstdint>

namespace Vyxlib {

struct UsageColor {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

inline constexpr UsageColor kUsageWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr UsageColor kUsageGrey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr UsageColor kUsageRed{1.0f, 0.0f, 0.0f, 1.0f};

class CUsageCanvas {
public:
    virtual ~CUsageCanvas() = default;
    // Height of the current font in pixels.
    virtual float FontHeight() const = 0;
    virtual void PrintText(float x, float y, float scale, const UsageColor& color, const char* text) = 0;
    virtual void FillRect(float x, float y, float width, float height, const UsageColor& color) = 0;
};

// The canvas the renderer installed (null: none); installed and removed while no frame is drawn.
void SetUsageCanvas(CUsageCanvas* canvas);
CUsageCanvas* GetUsageCanvas();

} // namespace Vyxlib

// bytes / 1024^k with k the smallest unit (0 bytes .. 3 GiB) below which the value lies; k at most 3.
float ToMemoryUnit(std::uint64_t bytes, int* unit);
// " B", "KB", "MB", "GB" for units 0 to 3.
const char* MemoryUnitText(int unit);
