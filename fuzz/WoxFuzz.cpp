// Texture-animation tables: any bytes are refused or copied whole, and every query stays in the table.
#include "Source_Dx11/Graphic/Gex2/Wox.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CWox wox;
    if (!wox.SetData(size == 0 ? nullptr : data, size)) {
        return 0;
    }
    for (std::int32_t slot = -1; slot <= wox.GetSlotCount(); ++slot) {
        const std::uint32_t value = wox.GetSlotValue(slot);
        if ((slot < 0 || slot == wox.GetSlotCount()) && (value != 0 || wox.GetSlotByte(slot) != 255)) {
            std::abort();
        }
        if (wox.HasId(value) != (wox.FindId(value) != 0xFFFFFFFFu)) {
            std::abort();
        }
    }
    return 0;
}
