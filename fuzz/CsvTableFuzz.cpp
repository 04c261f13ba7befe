// Any bytes as a name text: every stored name is found again and lookups stay inside the table.
#include "Engine/File/CsvManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Source_Dx11/System/MemoryTrack.h"

#include <cstdint>
#include <cstdlib>

// The memory regions the readers allocate from, started once as the program does.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    Vyxlib::InitMemoryTrack();
    MemoryCtrl::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CCsvManager table;
    table.SetData(reinterpret_cast<const char*>(data), static_cast<std::uint32_t>(size));
    for (std::uint32_t i = 0; i < table.GetCount(); ++i) {
        const char* name = table.GetString(static_cast<std::int32_t>(i));
        if (name == nullptr || table.GetIndex(name) < 0) {
            std::abort();
        }
    }
    table.GetString(static_cast<std::int32_t>(table.GetCount()));
    table.GetIndex("");
    table.Exit();
    return 0;
}
