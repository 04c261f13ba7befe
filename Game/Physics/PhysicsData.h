#pragma once
// Checked views of the shake (chain) and collision files. Every offset and count is checked against the
// file before use; a failure is one debug line naming the file and field, and that record or block is
// skipped.

#include <cstdint>

inline constexpr std::int32_t kShakeHeaderSize = 156;
inline constexpr std::int32_t kShakeTypeSize = 432;
inline constexpr std::int32_t kShakeNodeSize = 12;
inline constexpr std::int32_t kShakeLinkSize = 16;
inline constexpr std::int32_t kShakeMaxStrands = 32;
inline constexpr std::int32_t kShakeMaxStrandNodes = 32;
inline constexpr std::int32_t kCollisionRecordSize = 44;

struct ShakeLinkParamView {
    std::int32_t kind;
    float stiffness, limitA, limitB, relative;
};
struct ShakeParamSetView {
    float mass, gravity, damping, follow;
    std::uint8_t halfGravity, followOwnBone;
    ShakeLinkParamView links[3];
};
struct ShakeNodeTypeView {
    std::int16_t kind, partKind, refPartKind;
    std::uint32_t refBoneHash;
    ShakeParamSetView sets[4];
    std::uint8_t freeX, freeY, freeZ;
    std::int8_t collGroup;
};
struct ShakeNodeView {
    std::uint32_t boneHash;
    std::uint8_t root, flagB, flagC, fixed;
    std::int16_t type;
};
struct ShakeLinkView {
    std::int16_t strandA, nodeA, strandB, nodeB;
    std::uint8_t yielding;
    std::int16_t type, kind;
};

struct ShakeBlock {
    std::int32_t fileId = -1;
    std::uint8_t chainFlag = 0;
    std::int32_t nodeNum = 0;
    std::int32_t linkNum = 0;
    std::int32_t strandNum = 0;
    std::int32_t strandCount[kShakeMaxStrands] = {};
    ShakeNodeTypeView types[4] = {};
    const std::uint8_t* nodes = nullptr;
    const std::uint8_t* links = nullptr;
};

// False (logged) for a header whose counts or offsets do not fit the file; the node types are read
// whole, a kind outside 0..2 or a part kind below 0 taken as kind 0 / part 0 with a line.
[[nodiscard]] bool ParseShakeData(const void* data, std::uint64_t size, std::int32_t fileId, ShakeBlock* out);
// Node i of the block (strand after strand); false (logged) for a type index outside 0..3.
[[nodiscard]] bool ReadShakeNode(const ShakeBlock& block, std::int32_t i, ShakeNodeView* out);
// False (logged) for a strand or node index outside the block, a type outside 0..3 or a kind outside 0..2.
[[nodiscard]] bool ReadShakeLink(const ShakeBlock& block, std::int32_t i, ShakeLinkView* out);

struct CollisionRecordView {
    std::uint16_t partKind, kind;
    std::uint32_t boneHashA, boneHashB;
    float radius;
    float offsetA[3], offsetB[3];
    std::int32_t group;
};
struct CollisionBlock {
    std::int32_t fileId = -1;
    std::int32_t count = 0;
    const std::uint8_t* records = nullptr;
};
[[nodiscard]] bool ParseCollisionData(const void* data, std::uint64_t size, std::int32_t fileId,
                                      CollisionBlock* out);
CollisionRecordView ReadCollisionRecord(const CollisionBlock& block, std::int32_t i);
