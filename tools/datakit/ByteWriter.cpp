/*
 * Builds byte buffers low byte first, whatever the host's byte order, since the integer and float
 * writers go through U8. Values are appended at the end; PatchU32 alone changes earlier bytes.
 */
#include "tools/datakit/ByteWriter.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace datakit {

void ByteWriter::U16(std::uint16_t value) {
    U8(static_cast<std::uint8_t>(value));
    U8(static_cast<std::uint8_t>(value >> 8));
}

void ByteWriter::U32(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        U8(static_cast<std::uint8_t>(value >> shift));
    }
}

void ByteWriter::F32(float value) { U32(std::bit_cast<std::uint32_t>(value)); }

// The source must not lie inside this writer's own buffer, as growing the vector could invalidate
// it.
void ByteWriter::Bytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), bytes, bytes + size);
}

void ByteWriter::CString(std::string_view text) {
    Bytes(text.data(), text.size());
    U8(0);
}

// Pads with zeros to the next multiple: size 13 with alignment 4 becomes 16. An alignment of 0
// does nothing.
void ByteWriter::AlignTo(std::size_t alignment) {
    while (alignment != 0 && m_bytes.size() % alignment != 0) {
        U8(0);
    }
}

// Never grows the buffer, so the four bytes must already be reserved.
void ByteWriter::PatchU32(std::size_t offset, std::uint32_t value) {
    if (offset + 4 > m_bytes.size()) {
        throw std::out_of_range("ByteWriter::PatchU32 past the end");
    }
    for (int i = 0; i < 4; ++i) {
        m_bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

bool WriteFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::error_code error;
    // A bare file name has no parent folder, so creation is skipped.
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), error);
        if (error) {
            return false;
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace datakit
