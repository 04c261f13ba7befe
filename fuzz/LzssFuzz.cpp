// Any bytes as a packed image: refused, or unpacked without writing past the output.
#include "Engine/File/UnCompress.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::int32_t unpacked = CUnCompress::GetSize(data, size);
    if (unpacked < 0 || unpacked > (1 << 22)) {
        return 0;
    }
    std::vector<std::uint8_t> output(static_cast<std::size_t>(unpacked));
    CUnCompress::ReqestLZSS(data, size, output.data(), output.size());
    // A smaller output than the header asks for must be refused, never overrun.
    std::vector<std::uint8_t> small(output.size() / 2);
    CUnCompress::ReqestLZSS(data, size, small.data(), small.size());
    return 0;
}
