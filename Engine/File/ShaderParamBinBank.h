#pragma once
// A bank of fixed-size scene parameter blocks read from one resident data file.

#include <cstdint>

class CShaderParamBinBank {
public:
    static constexpr std::uint32_t kBlockBytes = 396;
    static constexpr std::int32_t kMaxBlocks = 104;

    CShaderParamBinBank();

    void Clear();
    // Binds the bank to `size` bytes of data: u32 stride, then the blocks. A stride below one block, or
    // data without block 0, is refused (debug-log line) and leaves the bank empty.
    bool SetData(const void* data, std::uint64_t size);
    // Copies block `index` (block 0 for an index outside 0..103 or past the data); zeros without data.
    void GetShaderParam(std::int32_t index, void* output) const;
    static std::int32_t GetParamIndex(std::int32_t base, std::int32_t value);
    void SaveParam();
    bool ClearSaved();

    std::uint8_t m_current[kBlockBytes];
    std::uint8_t m_backup[kBlockBytes];

private:
    const std::uint8_t* m_data = nullptr;
    std::uint32_t m_stride = 0;
    std::uint32_t m_saved = 0;
    std::int32_t m_blocks = 0; // blocks that lie inside the data
};
