// Any bytes as an online field record: a bound reader finds every field inside the bytes, and the state
// block and its lists read within what they were given.
#include "Game/Scene/NetRecord.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    NetFieldReader reader;
    if (reader.Bind(data, size)) {
        for (std::uint32_t i = 0; i < reader.GetCount(); ++i) {
            const std::uint8_t* field = reader.GetField(i);
            if (field == nullptr || field < data || field + reader.GetFieldLength(i) > data + size) {
                std::abort();
            }
        }
        if (reader.GetField(reader.GetCount()) != nullptr) {
            std::abort();
        }
        NetStateBlock state;
        (void)state.Store(reader);
    }
    NetStateBlock lists;
    lists.SetList(0, data, size);
    for (std::int32_t l = 0; l < 8; ++l) {
        const std::uint32_t count = lists.GetListCount(0, l);
        (void)lists.GetListValue(0, l, count == 0 ? 0 : count - 1);
        (void)lists.GetListValues(0, l);
    }
    return 0;
}
