#pragma once
// The resident accessory mesh table (file 14386): per playable character and costume piece 0..7 whether
// the piece shows only a listed set of meshes, and that list (eight indices, negative = none). Bound at
// the static set-up; a table that is missing or too short for a piece leaves that piece showing every
// mesh.

#include <array>
#include <cstdint>

inline constexpr std::int32_t kAccessoryMeshFile = 14386;
inline constexpr std::int32_t kAccessoryMeshPieces = 8;

void BindAccessoryMeshTable(const void* data, std::uint64_t size);

// True with the piece's listed meshes in `out`; false (every mesh shows) for an unlisted piece, a
// character or piece outside the table, or a table too short to hold it.
bool GetAccessoryMeshList(std::int32_t chara, std::int32_t piece, std::array<std::int16_t, 8>* out);
