#pragma once
// Writes placement files (and the block layout stage files share): a root table of five categories, each
// a list of blocks, each block a 16-byte head with the record count and then 128-byte records. One call
// per record kind; any block may also be given whole (the stage file's path block).

#include "tools/datakit/BinBlockWriter.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace datakit {

struct PlacementHead {
    std::array<float, 3> pos{};
    std::array<float, 3> rot{};
    std::array<float, 3> scale{1.0f, 1.0f, 1.0f};
    std::uint32_t excluded = 0;
    std::uint32_t kind = 0;
};

struct EnemyPlacement {
    PlacementHead head;
    std::int16_t enemy = 0;
    std::int16_t appearFlg = 0;
    std::int16_t appearPat = 0;
    std::int16_t dropItem = -1;
    std::uint16_t subKind = 0;
    std::int16_t groupId = -1;
    std::int16_t level = 0;
    std::int16_t optionA = 0;
    std::uint8_t done = 0;
};

struct GroupPlacement {
    PlacementHead head; // kind is written as 255
    std::int16_t appearFlg = 0;
    std::int16_t appearPat = 0;
    std::int16_t groupId = -1;
    std::uint16_t areaType = 0;
    std::int16_t dropItem = -1;
    std::array<std::int16_t, 2> areaSize{};
    std::int16_t value = 0;
    std::int16_t optionA = 0;
    // Character kind (negative: empty) and count; unnamed entries are empty.
    std::array<std::pair<std::int8_t, std::uint8_t>, 8> members{
        {{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}};
};

struct EventPlacement {
    PlacementHead head;
    std::int16_t eventType = 0;
    std::int16_t eventRelease = -1;
    std::int16_t groupId = -1;
    std::int16_t linkEvent = -1;
    std::array<std::int16_t, 4> barrierId{-1, -1, -1, -1};
    std::array<std::int16_t, 3> values{};
    std::int16_t eventCount = 0;
    std::int16_t key = 0;
    std::uint8_t hasHeight = 0;
    std::uint8_t releaseAtOnce = 0;
    std::uint8_t barrierSlot = 0;
    float width = 0.0f;
    float depth = 0.0f;
};

// An event of `type` over a `size` x `size` square on the ground at (x, 0, z), no key.
EventPlacement SquareEvent(std::int16_t type, std::int16_t release, float x, float z, float size);

struct ItemPlacement {
    PlacementHead head;
    std::int16_t item = 0;
    std::int16_t scatterRadius = 0; // throw points (kind 255) only
};

struct ObjectPlacement {
    PlacementHead head;
    std::int16_t object = 0;
    std::int16_t item = -1;
    std::int16_t enemy = -1;
};

struct EffectPlacement {
    PlacementHead head;
    std::uint32_t effectKind = 0;
};

class PlacementWriter {
public:
    // Each appends one record to block `block` of `category`.
    void AddEnemy(std::int32_t category, std::int32_t block, const EnemyPlacement& record);
    void AddGroup(std::int32_t category, std::int32_t block, const GroupPlacement& record);
    void AddEvent(std::int32_t category, std::int32_t block, const EventPlacement& record);
    void AddItem(std::int32_t category, std::int32_t block, const ItemPlacement& record);
    void AddObject(std::int32_t category, std::int32_t block, const ObjectPlacement& record);
    void AddEffect(std::int32_t category, std::int32_t block, const EffectPlacement& record);
    // A record of exactly the given bytes (padded or cut to 128).
    void AddRecord(std::int32_t category, std::int32_t block, Bytes record);
    // A block with no records (bound, empty), or a block's whole bytes as given.
    void AddEmptyBlock(std::int32_t category, std::int32_t block);
    void SetBlockBytes(std::int32_t category, std::int32_t block, Bytes bytes);
    // Forces the record count the block's head states (bad-input tests).
    void SetStatedCount(std::int32_t category, std::int32_t block, std::int32_t count);

    // The placement block itself, and the block as a data file (the resource layer keeps it whole).
    Bytes Build() const;
    Bytes BuildFile() const;

private:
    struct Block {
        std::vector<Bytes> records;
        std::optional<Bytes> whole;
        std::optional<std::int32_t> statedCount;
    };
    Block& At(std::int32_t category, std::int32_t block);
    std::map<std::pair<std::int32_t, std::int32_t>, Block> m_blocks;
};

// The head of a placement block of `count` records (the records follow it).
Bytes PlacementBlockHead(std::int32_t count);

} // namespace datakit
