// Any bytes as the pointer hit-area section: an accepted section gives areas only inside their screens'
// ranges, and hit-testing every one of them stays inside the records.
#include "Ui/PointerHitArea.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CPointerAreas areas;
    if (!areas.Load({data, size})) {
        return 0;
    }
    PointerFrame frame;
    for (std::int32_t s = 0; s < kPointerScreenCount; ++s) {
        TestPointerScreen(areas, s, 0.5f, 0.5f, frame);
    }
    for (std::int32_t a = 0; a < kPointerAreaCount; ++a) {
        if (const PointerHitArea* area = areas.Get(a); area != nullptr) {
            std::array<float, 2> inside{};
            IsPointInHitArea(*area, 0.25f, 0.75f, &inside);
            if (inside[0] < 0.0f || inside[0] > 1.0f || inside[1] < 0.0f || inside[1] > 1.0f) {
                std::abort();
            }
        }
    }
    return 0;
}
