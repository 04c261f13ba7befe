// Any text as a pad script: it is read or refused with a line named, and a read script steps through
// every scene and the ones outside the table without reading past its lines.
#include "app/PadScript.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<CPadScript> script = CPadScript::Parse(text, &error);
    if (!script) {
        if (error.empty()) {
            std::abort();
        }
        return 0;
    }
    // A scene runs for a while, another interrupts it, and the first runs again (its second run).
    for (const std::int32_t scene : {12, 13, 12, -1, 64, 0}) {
        for (int frame = 0; frame < 64; ++frame) {
            (void)script->Step(scene);
        }
    }
    return 0;
}
