#pragma once
// Writes the mission-event files: the command file 16423 (read by Game/Scene/MissionTrigger and the story
// event player; per event id a list of command records, the first a cast record naming its characters),
// the motion table 16425 and the message file 16426.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

struct TriggerRecord {
    std::int16_t kind = 0;
    std::array<std::int16_t, 3> charas{-1, -1, -1};
};

// One command record: its bytes, the u16 opcode first.
struct EventCommand {
    std::vector<std::uint8_t> bytes;
};

namespace event {
EventCommand Cast(std::int16_t first, std::array<std::int16_t, 3> more);
EventCommand Move(std::uint16_t mode, std::int16_t chara, float x, float y, float z, bool warp);
EventCommand Turn(std::int16_t chara, float degrees);
EventCommand Motion(std::int16_t chara, std::uint16_t number);
EventCommand Show(std::uint16_t kind, std::int16_t chara, bool shown);
EventCommand Talk(std::uint16_t speaker, std::int32_t message);
EventCommand Camera(std::uint16_t kind, std::int16_t chara, std::int16_t record, std::int16_t targetMode,
                    std::array<std::int16_t, 2> values, std::uint32_t flag, std::array<std::int16_t, 3> offset);
EventCommand Screen(std::uint32_t kind, float frames);
EventCommand Effect(bool start, std::int16_t chara, const std::string& name, bool free, std::uint16_t joint,
                    bool keep, std::array<float, 3> offset);
EventCommand Sound(const std::string& cue, std::int16_t kind);
EventCommand Wait(float seconds);
EventCommand GroupEnd();
} // namespace event

// The command table alone; an event without commands gets offset 0 (none).
std::vector<std::uint8_t> MissionEventBlock(const std::vector<std::vector<EventCommand>>& events);
// The whole command file: a block container whose section 0 holds the table as its entry 0.
std::vector<std::uint8_t> MissionEventCommandFile(const std::vector<std::vector<EventCommand>>& events);
// The same with each trigger a list of cast-kind records.
std::vector<std::uint8_t> MissionTriggerBlock(const std::vector<std::vector<TriggerRecord>>& triggers);
std::vector<std::uint8_t> MissionEventFile(const std::vector<std::vector<TriggerRecord>>& triggers);

struct EventMotionRecord {
    std::int32_t motion = 0;
    std::int16_t first = 0;
    std::int16_t second = 0;
    std::int16_t blend = 0;
    std::int16_t loop = 0;
    std::int16_t hold = 0;
};
std::vector<std::uint8_t> MissionEventMotionTable(const std::vector<EventMotionRecord>& records);
// A block container whose section 0's entry 0 holds the texts.
std::vector<std::uint8_t> MissionEventMessageFile(const std::vector<std::string>& messages);

} // namespace datakit
