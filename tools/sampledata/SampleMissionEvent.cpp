#include "tools/sampledata/SampleMissionEvent.h"

#include "Adv/MissionEventFormat.h"
#include "tools/datakit/MissionTriggerWriter.h"
#include "tools/sampledata/SampleCharacter.h"

namespace sampledata {
namespace {

namespace ev = datakit::event;

datakit::Bytes EventCommands() {
    constexpr std::int16_t me = kSampleEventLeader;
    constexpr std::int16_t rival = kSampleEventRival;
    return datakit::MissionEventCommandFile({{
        ev::Cast(me, {rival, -1, -1}),
        // The camera comes round on the leader as the screen pulses and the first line shows.
        ev::Camera(0, me, 0, 1, {30, 0}, 0, {0, 15, 0}),
        ev::Screen(7, 40.0f),
        ev::Talk(static_cast<std::uint16_t>(me), 0),
        ev::Wait(1.0f),
        ev::Sound("se_event", 0),
        ev::GroupEnd(),
        // The leader steps forward, turns and waves under a kept sparkle; the rival waves too.
        ev::Move(1, me, 0.0f, 0.0f, 4.0f, false),
        ev::Turn(me, 90.0f),
        ev::Motion(me, 1),
        ev::Motion(rival, 1),
        ev::Effect(true, me, "com_spark", false, 0, true, {0.0f, 1.0f, 0.0f}),
        ev::Show(1, me, true),
        // The rival is a placed enemy: shown by the event, it counts as a live one.
        ev::Show(0, rival, true),
        ev::GroupEnd(),
        ev::Talk(static_cast<std::uint16_t>(me), 1),
        ev::Screen(0, 20.0f),
        ev::GroupEnd(),
        // Back to play.
        ev::Effect(false, me, "com_spark", false, 0, false, {}),
        ev::Motion(me, 0),
        ev::Motion(rival, 0),
        ev::Camera(1, me, 0, 0, {0, 0}, 0, {}),
        ev::Screen(8, 0.0f),
    }});
}

} // namespace

std::optional<datakit::Bytes> SampleMissionEventFile(std::int32_t id) {
    switch (id) {
    // The resource layer hands out the bytes of a file's raw block.
    case kEventCommandFile:
        return datakit::RawBlock(EventCommands());
    case kEventMotionList:
        // The sample character's own motions: 0 walk, 1 idle, 2 wave.
        for (const SampleFileBytes& f : SampleCharacterFiles()) {
            if (f.id == kSampleOwnMotionFile) {
                return f.bytes;
            }
        }
        return std::nullopt;
    case kEventMotionTable:
        // Motion 1: the wave once, then the idle looping.
        return datakit::RawBlock(datakit::MissionEventMotionTable({{kSampleEventWave, 0, 0, 8, 0, 0},
                                                                   {kSampleEventIdle, 0, 0, 8, 1, 0},
                                                                   {kSampleEventIdle, 0, 0, 8, 1, 0}}));
    case kEventMessageFile:
        return datakit::RawBlock(datakit::MissionEventMessageFile({"Hold on. Something moves beyond the gate.",
                                                                   "Stay close and keep your guard up."}));
    default:
        return std::nullopt;
    }
}

} // namespace sampledata
