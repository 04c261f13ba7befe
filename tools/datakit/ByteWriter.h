#pragma once
// Little-endian byte building for the data writers.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace datakit {

class ByteWriter {
public:
    void U8(std::uint8_t value) { m_bytes.push_back(value); }
    void U16(std::uint16_t value);
    void U32(std::uint32_t value);
    void I16(std::int16_t value) { U16(static_cast<std::uint16_t>(value)); }
    void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
    void F32(float value);
    void Bytes(const void* data, std::size_t size);
    // The characters and one terminating zero.
    void CString(std::string_view text);
    void Zeros(std::size_t count) { m_bytes.insert(m_bytes.end(), count, 0); }
    void AlignTo(std::size_t alignment);

    // Overwrites earlier bytes (for offsets known only later).
    void PatchU32(std::size_t offset, std::uint32_t value);

    std::size_t Size() const { return m_bytes.size(); }
    const std::vector<std::uint8_t>& Data() const { return m_bytes; }
    std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
};

// Writes the bytes to `path`, creating parent folders; false on any failure.
bool WriteFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

} // namespace datakit
