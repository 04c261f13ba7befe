#pragma once
// Writes a character's action data: the animation-info file, the action-table file, the AI rule file
// and the parameter files; and the resident character proportion (10546) and room music (10548) tables.

#include "Game/Global/ActionData.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace datakit {

struct AnimInfoFile {
    std::array<std::uint32_t, 2> head{};
    // Slots (0..602) that have a record, in record order; each record is filled with its index.
    std::vector<std::int32_t> motionSlots;
    std::vector<std::int32_t> secondSlots;
    std::vector<std::int32_t> varSlots;
    // Per variable record the 20 array counts (elements are filled with the array number).
    std::vector<std::array<std::uint32_t, 20>> varCounts;
    std::uint32_t trailing = 0;
    // Real content, by record index (records past these lists keep the filled form): the motion
    // records, the category-15 records, and the velocity-stop and hide windows of variable records.
    std::vector<sMotionRecord> motions;
    std::vector<sMotionRecord> seconds;
    // The camera parts of the category-15 records, by record index (records past it name none).
    std::vector<sEventCamera> secondCameras;
    struct MotionActionContent {
        std::vector<sMotionVelStop> velStops;
        std::vector<sMotionHide> hides;
        std::vector<sMotionShake> shakes;
        std::vector<sMotionRemoteShake> remoteShakes;
        std::vector<sMotionCameraWork> cameraWorks;
        std::vector<sMotionLookAtCamera> lookAtCameras;
        std::vector<sMotionTransformEvent> transforms;
        std::vector<sMotionEvent> events;
        std::vector<sMotionScreenEffect> screenEffects;
        std::vector<sMotionAttachEffect> attachEffects;
        std::vector<sMotionSound> sounds;
        std::vector<sMotionVoiceId> voiceIds;
        std::vector<sMotionVoiceKind> voiceKinds;
        // Costume events: kind 0 costume record, 1 break, 2 full break, at a frame, with a value.
        struct CostumeEvent {
            std::int32_t kind = 0;
            float frame = 0.0f;
            std::int32_t value = 0;
        };
        std::vector<CostumeEvent> costumeEvents;
        // Range events: kind 0 face, 1 face visibility, 2 mosaic lift, from a start to an end frame.
        struct RangeEvent {
            float start = 0.0f;
            float end = 0.0f;
            std::int32_t kind = 0;
            std::int32_t value = 0;
        };
        std::vector<RangeEvent> rangeEvents;
    };
    std::vector<MotionActionContent> varContent;
};
std::vector<std::uint8_t> BuildAnimInfoFile(const AnimInfoFile& file);

struct ActionTableFile {
    std::array<std::uint32_t, 13> categoryCounts{};
    std::array<std::uint32_t, 14> values{};
    // Per attack record the 13 array counts.
    std::vector<std::array<std::uint32_t, 13>> attackCounts;
    // Real content: combo rows of each attack kind (a non-empty list sets that kind's count), and per
    // attack record the lists the characters read (a record here writes these lists from its content
    // and the others from attackCounts, when it has counts there).
    std::array<std::vector<std::array<sComboCell, kComboColumns>>, 13> comboRows;
    struct AttackContent {
        std::vector<sAtkMotionVariant> variants;
        std::vector<sAtkTiming> timings;
        std::vector<sAtkAttrWindow> attrs;
        std::vector<sAtkVelStop> velStops;
        std::optional<sAtkCommandKey> command;
        std::vector<float> hitFrames; // hit records with only their first frame (when `hits` is empty)
        std::vector<sAtkHit> hits;
        std::vector<sAtkShape> shapes;
        std::vector<sAtkHold> holds;
        std::vector<sAtkPush> pushes;
        std::vector<sAtkHeatEvent> heatEvents;
        std::vector<sAtkShot> shots;
        std::vector<sAtkShotHit> shotHits;
        std::vector<sAtkShotMove> shotMoves;
    };
    std::vector<AttackContent> attacks;
};
std::vector<std::uint8_t> BuildActionTableFile(const ActionTableFile& file);

struct AIRuleRecord {
    std::int32_t levelMin = 1;
    std::int32_t levelMax = 100;
    std::int32_t kind = 0;
    std::int32_t weight = 1;
};
// Distances 100, 200, ... 800; level k has combo rate k.
std::vector<std::uint8_t> BuildAIFile(const std::vector<AIRuleRecord>& rules);

// A parameter record of `size` bytes (2,904 player, 2,508 common) whose head value is `head`, whose
// bytes after the head are `fill`, followed by `trailer` (the 24 bytes of character 89's common file).
std::vector<std::uint8_t> BuildCharaParamFile(std::uint32_t size, float head, std::uint8_t fill,
                                              const std::vector<std::uint64_t>& trailer = {});
// The ride's block that follows character 89's common record (24 bytes).
struct RideParamContent {
    std::int16_t hoverSeconds = 0;
    std::int16_t rideSeconds = 0;
    std::array<std::int16_t, 5> coolDown{};
    std::int16_t extra = 0;
    float hoverThrust = 0.0f;
    float riseSpeedMax = 0.0f;
};
std::vector<std::uint8_t> BuildRideParamBlock(const RideParamContent& content);

// A parameter record with content: the head value, both parameter sets and the 99 level rows (rows past
// the list are zero); 2,904 bytes for a player record, 2,508 otherwise.
struct CharaParamContent {
    bool player = true;
    float head = 1.0f;
    sCharaParamSub normal;
    sCharaParamSub transformed;
    std::vector<sLevelRow> rows;
};
std::vector<std::uint8_t> BuildCharaParamRecord(const CharaParamContent& content);

// The resident action-parameter table: per category 0..20 its records.
std::vector<std::uint8_t> BuildActionParamTable(const std::array<std::vector<sActionParam>, 21>& records);

// 16 entries per character (70): offset and scale; joint names of entries 1..15.
struct ProportionEntry {
    float offset[3] = {0, 0, 0};
    float scale[3] = {1, 1, 1};
};
std::vector<std::uint8_t> BuildCharaProportionTable(const std::vector<std::string>& jointNames,
                                                    const std::vector<ProportionEntry>& entries);
// `groupSize` records of 48 bytes per group; record r holds r in its first word (or, with poses, the
// eight pose numbers poses[r % their count]) and, at byte 32, the cue name cueNames[r % their count]
// (cut to 15 characters; none when the list is empty).
std::vector<std::uint8_t> BuildRoomMusicTable(std::uint32_t groupSize, std::uint32_t records,
                                              const std::vector<std::string>& cueNames = {},
                                              const std::vector<std::array<std::uint32_t, 8>>& poses = {});

} // namespace datakit
