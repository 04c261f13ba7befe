/*
 * Serialises online field records and list blocks into byte vectors through ByteWriter. A record
 * is laid out in full first and its checksum filled in afterwards; a list block has neither header
 * nor checksum.
 */
#include "tools/datakit/NetRecordWriter.h"

#include "tools/datakit/ByteWriter.h"

namespace datakit {

// The count takes one byte, so at most 255 fields fit. The stored lengths leave out the
// terminating zero: a 3-byte field is listed as 3 and takes 4.
std::vector<std::uint8_t> NetRecordBytes(const std::vector<NetField>& fields) {
    ByteWriter w;
    // The checksum byte and its padding, the sum written once the bytes are known.
    w.Zeros(4);
    w.U8(static_cast<std::uint8_t>(fields.size()));
    w.Zeros(3);
    for (const NetField& f : fields) {
        w.U32(static_cast<std::uint32_t>(f.size()));
    }
    for (const NetField& f : fields) {
        w.Bytes(f.data(), f.size());
        w.U8(0);
    }
    std::vector<std::uint8_t> bytes = w.Take();
    std::uint32_t sum = 0;
    // Starts past the checksum word. Taking off 255 keeps the sum within a byte: 200 + 100 gives
    // 45, while exactly 255 stays.
    for (std::size_t i = 4; i < bytes.size(); ++i) {
        sum += bytes[i];
        if (sum > 255) {
            sum -= 255;
        }
    }
    bytes[0] = static_cast<std::uint8_t>(sum);
    return bytes;
}

std::vector<std::uint8_t> NetListBlock(const std::vector<std::vector<std::uint32_t>>& lists) {
    ByteWriter w;
    for (const std::vector<std::uint32_t>& list : lists) {
        w.U32(static_cast<std::uint32_t>(list.size()));
        for (const std::uint32_t v : list) {
            w.U32(v);
        }
    }
    return w.Take();
}

} // namespace datakit
