/*
 * Describes the physics files as plain structs that a caller fills in and hands to the matching
 * write function, which returns the finished bytes. The shake description is nested: a ShakeSpec
 * holds four node types, each with four parameter sets of three link parameters, next to its
 * strands of nodes and its links. Counts and offsets are derived from the containers when writing,
 * save for the two costume table counts.
 */
#pragma once
// The character physics files: the costume category list (10886), the costume bust parameter file
// (10888), the shake (chain) files and the collision files.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace datakit {

// Becomes a 12-byte head and 8 bytes per member; an entry without members is still written.
struct PhysCategorySpec {
    std::int32_t value = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> members; // {costume kind 0 or 1, index}
};
std::vector<std::uint8_t> WritePhysicsCategoryList(std::int32_t defaultCategory,
                                                   const std::vector<PhysCategorySpec>& categories);

// 15 floats per side, the right side first.
using CostumeParamRecord = std::array<float, 30>;
// Tables A (countA records), B (countB) and C (the rest) back to back.
std::vector<std::uint8_t> WriteCostumeParamFile(std::int32_t defaultIndex, std::int16_t countA,
                                                std::int16_t countB,
                                                const std::vector<CostumeParamRecord>& records);

// Takes 28 bytes in the file, with 2 of padding after `kind` and 8 zeros at the end.
struct ShakeLinkParamSpec {
    std::int16_t kind = 0;
    float stiffness = 0.0f;
    float limitA = 0.0f;
    float limitB = 0.0f;
    float relative = 0.0f;
};
struct ShakeParamSetSpec {
    float mass = 1.0f;
    float gravity = 1.0f;
    float damping = 0.9f;
    float follow = 0.1f;
    std::uint8_t halfGravity = 0;
    std::uint8_t followOwnBone = 0;
    std::array<ShakeLinkParamSpec, 3> links{};
};
// The arrays have fixed sizes, so a type always fills kShakeTypeSize bytes, and unused sets go out
// with their defaults.
struct ShakeNodeTypeSpec {
    std::int16_t kind = 0;
    std::int16_t partKind = 0;
    std::int16_t refPartKind = -1;
    std::uint32_t refBoneHash = 0;
    std::array<ShakeParamSetSpec, 4> sets{};
    std::uint8_t freeX = 1;
    std::uint8_t freeY = 1;
    std::uint8_t freeZ = 1;
    std::int8_t collGroup = 0;
};
// 12 bytes in the file; the strand it belongs to shows only from its position and the strand
// lengths.
struct ShakeNodeSpec {
    std::uint32_t boneHash = 0;
    std::uint8_t root = 0;
    std::uint8_t flagB = 0;
    std::uint8_t flagC = 0;
    std::uint8_t fixed = 0;
    std::int16_t type = 0;
};
// 16 bytes in the file, with 3 of padding after `yielding`.
struct ShakeLinkSpec {
    std::int16_t strandA = 0;
    std::int16_t nodeA = 0;
    std::int16_t strandB = 0;
    std::int16_t nodeB = 0;
    std::uint8_t yielding = 0;
    std::int16_t type = 0;
    std::int16_t kind = 0;
};
struct ShakeSpec {
    std::uint8_t chainFlag = 0;
    std::array<ShakeNodeTypeSpec, 4> types{};
    // At most 32, the number of length slots in the header; an empty strand keeps its slot with
    // length 0.
    std::vector<std::vector<ShakeNodeSpec>> strands;
    std::vector<ShakeLinkSpec> links;
};
// 28 bytes of flags, counts and offsets, then 32 strand lengths of 4 bytes.
inline constexpr std::size_t kShakeHeaderSize = 156;
inline constexpr std::size_t kShakeTypeSize = 432;
std::vector<std::uint8_t> WriteShakeData(const ShakeSpec& shake);

struct PhysCollisionSpec {
    std::uint16_t partKind = 0;
    std::uint16_t kind = 0; // 0 capsule, 1 sphere, 2 plane
    std::uint32_t boneHashA = 0;
    std::uint32_t boneHashB = 0;
    float radius = 0.0f;
    std::array<float, 3> offsetA{};
    std::array<float, 3> offsetB{};
    std::int32_t group = 0;
};
std::vector<std::uint8_t> WritePhysicsCollision(const std::vector<PhysCollisionSpec>& records);

} // namespace datakit
