// Any bytes as UI layout data: the first byte picks the layout, every part of an accepted layout is
// read and its parent chain walked, which stays inside the bytes only when the checks hold.
#include "Ui/UiLayoutData.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    CUiLayout layout;
    if (!layout.Read({data + 1, size - 1}, data[0] % 8, "fuzz")) {
        return 0;
    }
    for (std::int32_t k = 0; k < layout.PartCount(); ++k) {
        std::int32_t p = layout.Part(k).parent;
        for (std::int32_t steps = 0; p >= 0; ++steps) {
            if (steps > layout.PartCount() || p >= layout.PartCount()) {
                std::abort();
            }
            p = layout.Part(p).parent;
        }
    }
    return 0;
}
