#pragma once
// Edits a game save file in place: its body is the game work as it stood, after the header block.

#include "Game/Global/GameWork.h"
#include "Game/Global/PcSaveSystem.h"
#include "Source_Dx11/System/StrCrc.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace valkor::test {

// A save file's bytes whose body was edited: the header's check follows the body, as a save writes it.
template <class Byte> void SealSaveBody(std::vector<Byte>& file) {
    if (file.size() <= kSaveHeaderBlock) {
        return;
    }
    const std::uint32_t crc =
        CalcCrc(file.data() + kSaveHeaderBlock, static_cast<std::uint32_t>(file.size() - kSaveHeaderBlock));
    std::memcpy(file.data() + kSaveInfoOffset + offsetof(SaveInfo, bodyCrc), &crc, sizeof(crc));
}

// Sets the current school and one unlock bit of the save; false when the file cannot be edited.
inline bool SetSaveSchoolAndUnlock(const std::filesystem::path& file, std::int32_t school, std::int32_t bit) {
    std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
    if (!io || bit < 0) {
        return false;
    }
    io.seekp(static_cast<std::streamoff>(kSaveHeaderBlock + offsetof(GameWork, school)));
    io.write(reinterpret_cast<const char*>(&school), sizeof(school));
    const auto word = static_cast<std::streamoff>(kSaveHeaderBlock + offsetof(GameWork, unlock) +
                                                  static_cast<std::size_t>(bit / 32) * 4);
    std::uint32_t bits = 0;
    io.seekg(word);
    io.read(reinterpret_cast<char*>(&bits), sizeof(bits));
    bits |= 1u << (bit % 32);
    io.seekp(word);
    io.write(reinterpret_cast<const char*>(&bits), sizeof(bits));
    // The header's check follows the edited body, as a save would write it.
    std::vector<std::uint8_t> body(kGameSaveBody);
    io.seekg(static_cast<std::streamoff>(kSaveHeaderBlock));
    io.read(reinterpret_cast<char*>(body.data()), static_cast<std::streamsize>(body.size()));
    const std::uint32_t crc = CalcCrc(body.data(), kGameSaveBody);
    io.seekp(static_cast<std::streamoff>(kSaveInfoOffset + offsetof(SaveInfo, bodyCrc)));
    io.write(reinterpret_cast<const char*>(&crc), sizeof(crc));
    return static_cast<bool>(io);
}

} // namespace valkor::test
