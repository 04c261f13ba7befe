#include "tools/sampledata/SampleAreas.h"

#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/ModelPackWriter.h"
#include "tools/sampledata/SampleAI.h"
#include "tools/sampledata/SampleMissionEvent.h"

#include <cmath>
#include <cstdio>

namespace sampledata {
namespace {

datakit::EventPlacement Area(std::int16_t type, std::int16_t release, float x, float z, float size) {
    return datakit::SquareEvent(type, release, x, z, size);
}

datakit::EventPlacement Wall(std::int16_t number, float x, float z, float yaw, float width, float height) {
    datakit::EventPlacement e = Area(30, 0, x, z, width);
    e.groupId = number;
    e.head.rot = {0.0f, yaw, 0.0f};
    e.head.scale = {1.0f, height, 1.0f};
    e.depth = 1.0f;
    return e;
}

datakit::EnemyPlacement YardEnemy(std::uint32_t kind, float dx, float dz, std::int16_t style) {
    datakit::EnemyPlacement e;
    e.head.kind = kind;
    e.head.pos = {kZakoYardX + dx, 0.0f, kZakoYardZ + dz};
    e.appearPat = style;
    e.groupId = kZakoYardGroup;
    return e;
}

void AddZakoYard(datakit::PlacementWriter& writer) {
    for (int i = 0; i < kZakoYardGroupEnemies; ++i) {
        const float a = 6.2831855f * static_cast<float>(i) / static_cast<float>(kZakoYardGroupEnemies);
        writer.AddEnemy(0, 0, YardEnemy(82, 2.2f * std::cos(a), 2.2f * std::sin(a), 0));
    }
    // Style 5: the dancers take a dance spot, the first ride waits for its rider.
    for (int i = 0; i < 3; ++i) {
        writer.AddEnemy(0, 0, YardEnemy(85, -1.0f + static_cast<float>(i), 2.6f, 5));
    }
    writer.AddEnemy(0, 0, YardEnemy(78, -0.8f, 0.0f, 0));
    writer.AddEnemy(0, 0, YardEnemy(94, 0.8f, 0.0f, 0));
    writer.AddEnemy(0, 0, YardEnemy(89, -2.0f, -2.4f, 5));
    writer.AddEnemy(0, 0, YardEnemy(89, 2.0f, -2.4f, 0));
    datakit::EventPlacement yard = Area(18, -1, kZakoYardX, kZakoYardZ, kZakoYardSize);
    yard.groupId = kZakoYardGroup;
    writer.AddEvent(3, 0, yard);
}

datakit::EnemyPlacement BossRecord() {
    datakit::EnemyPlacement boss;
    boss.head.kind = 95;
    boss.head.pos = {kBossLairX + 1.0f, 0.0f, kBossLairZ - 1.0f};
    boss.groupId = kBossGroup;
    return boss;
}

} // namespace

void AddBossArenaRecords(datakit::PlacementWriter& writer) {
    writer.AddEnemy(0, 0, BossRecord());
    // The whole floor is the lair: the boss comes in as soon as play begins.
    datakit::EventPlacement arena = Area(18, -1, 0.0f, 0.0f, kBossArenaSize);
    arena.groupId = kBossGroup;
    writer.AddEvent(3, 0, arena);
}

void AddYardMissionRecords(datakit::PlacementWriter& writer) {
    const auto placed = [&](std::uint32_t kind, float x, float z, std::int16_t style) {
        datakit::EnemyPlacement e;
        e.head.kind = kind;
        e.head.pos = {x, 0.0f, z};
        e.appearPat = style;
        e.groupId = kYardMissionGroup;
        writer.AddEnemy(0, 0, e);
    };
    // Style 5: the ride waits for its rider, the dancers take their spot.
    placed(89, kYardRideX, kYardRideZ, 5);
    datakit::GroupPlacement ring;
    ring.head.pos = {kYardRingX, 0.0f, kYardRingZ};
    ring.appearPat = 5;
    ring.groupId = kYardMissionGroup;
    ring.areaSize = {kYardRingRadius, 0};
    ring.members[0] = {85, static_cast<std::uint8_t>(kYardRingDancers)};
    writer.AddGroup(0, 0, ring);
    for (int i = 0; i < kZakoYardGroupEnemies; ++i) {
        const float a = 6.2831855f * static_cast<float>(i) / static_cast<float>(kZakoYardGroupEnemies);
        placed(82, kZakoYardX + 2.2f * std::cos(a), kZakoYardZ + 2.2f * std::sin(a), 0);
    }
    placed(78, kZakoYardX - 3.0f, kZakoYardZ - 3.0f, 0);
    placed(89, -6.0f, -14.0f, 0);
    datakit::EnemyPlacement boss = BossRecord();
    boss.groupId = kYardMissionGroup;
    writer.AddEnemy(0, 0, boss);
    datakit::EventPlacement floor = Area(18, -1, 0.0f, 0.0f, kBossArenaSize);
    floor.groupId = kYardMissionGroup;
    writer.AddEvent(3, 0, floor);
}

void AddEventStageRecords(datakit::PlacementWriter& writer) {
    // Value 0 names the event the area plays.
    datakit::EventPlacement event = Area(33, 0, kEventAreaX, kEventAreaZ, kEventAreaSize);
    event.values = {0, 0, 0};
    writer.AddEvent(3, 0, event);
    datakit::EnemyPlacement rival;
    rival.head.kind = static_cast<std::uint32_t>(kSampleEventRival);
    rival.head.pos = {kEventRivalX, 0.0f, kEventRivalZ};
    rival.groupId = kEventRivalGroup;
    writer.AddEnemy(0, 0, rival);
    datakit::EventPlacement floor = Area(18, -1, 0.0f, 0.0f, kBossArenaSize);
    floor.groupId = kEventRivalGroup;
    writer.AddEvent(3, 0, floor);
}

void AddSampleAreaRecords(datakit::PlacementWriter& writer) {
    // The fight: three soldiers and two brutes scattered over a circle, and one scout of its own.
    datakit::GroupPlacement group;
    group.head.pos = {0.0f, 0.0f, kAreaFightZ + 2.0f};
    group.groupId = kAreaFightGroup;
    group.areaSize = {3, 0};
    group.members[0] = {70, 3};
    group.members[1] = {83, 2};
    writer.AddGroup(0, 0, group);
    datakit::EnemyPlacement scout;
    scout.head.kind = 72;
    scout.head.pos = {3.0f, 0.0f, kAreaFightZ + 3.0f};
    scout.groupId = kAreaFightGroup;
    writer.AddEnemy(0, 0, scout);
    // The second wave (two soldiers and a brute) and the last brute of its own, on the fight's left, away
    // from the yard on its right.
    datakit::GroupPlacement wave;
    wave.head.pos = {-2.0f, 0.0f, kAreaFightZ + 1.0f};
    wave.groupId = kAreaSecondWaveGroup;
    wave.areaSize = {3, 0};
    wave.members[0] = {70, 2};
    wave.members[1] = {83, 1};
    writer.AddGroup(0, 0, wave);
    datakit::EnemyPlacement last;
    last.head.kind = 83;
    last.head.pos = {-2.0f, 0.0f, kAreaFightZ + 4.0f};
    last.groupId = kAreaLastEnemyGroup;
    writer.AddEnemy(0, 0, last);
    // A second group that only a trigger brings in.
    datakit::EnemyPlacement reserve;
    reserve.head.kind = 70;
    reserve.head.pos = {-3.0f, 0.0f, kAreaFightZ + 3.0f};
    reserve.groupId = 2;
    writer.AddEnemy(0, 0, reserve);

    // The boss waits in its lair, away from the way to the fight.
    writer.AddEnemy(0, 0, BossRecord());

    AddZakoYard(writer);

    datakit::EventPlacement fight = Area(18, -1, 0.0f, kAreaFightZ, kAreaFightSize);
    fight.groupId = kAreaFightGroup;
    writer.AddEvent(3, 0, fight);
    // Each wave comes in once no enemy stands (release 2 at 0): the second wave first, the last brute
    // once that wave is down too (a group still coming in keeps the next one out).
    datakit::EventPlacement secondWave = Area(18, 2, 0.0f, kAreaFightZ, kAreaWaveSize);
    secondWave.groupId = kAreaSecondWaveGroup;
    writer.AddEvent(3, 0, secondWave);
    datakit::EventPlacement lastWave = Area(18, 2, 0.0f, kAreaFightZ, kAreaWaveSize);
    lastWave.groupId = kAreaLastEnemyGroup;
    writer.AddEvent(3, 0, lastWave);
    datakit::EventPlacement walls = Area(19, 1, 0.0f, kAreaFightZ, kAreaFightSize);
    walls.groupId = kAreaFightGroup;
    walls.barrierId = {0, 1, -1, -1};
    writer.AddEvent(3, 0, walls);
    datakit::EventPlacement music = Area(60, 0, 0.0f, kAreaFightZ, kAreaFightSize);
    music.values = {3, 0, 0};
    writer.AddEvent(3, 0, music);
    writer.AddEvent(3, 0, Area(35, 0, 0.0f, 4.0f, 4.0f));
    // The camera turns towards the fight (the group event, slot 1 of the area's list) as the player
    // leaves the start.
    datakit::EventPlacement camera = Area(34, 0, 0.0f, 6.0f, 4.0f);
    camera.values = {1, 30, 0};
    writer.AddEvent(3, 0, camera);
    datakit::EventPlacement trigger = Area(22, 3, -8.0f, kAreaFightZ, 4.0f);
    trigger.groupId = 2;
    trigger.values = {0, 1, 0};
    writer.AddEvent(3, 0, trigger);
    // A wind source blowing towards its target across the area.
    datakit::EventPlacement source = Area(11, 0, -15.0f, 0.0f, 2.0f);
    source.groupId = 5;
    source.head.scale = {4.0f, 2.0f, 3.0f};
    writer.AddEvent(3, 0, source);
    datakit::EventPlacement target = Area(12, 0, 15.0f, 0.0f, 2.0f);
    target.groupId = 5;
    writer.AddEvent(3, 0, target);
    // Where the party stands once a group has come in: on the left, facing across the stage.
    datakit::EventPlacement groupStart = Area(3, 0, kGroupStartX, kGroupStartZ, 2.0f);
    groupStart.head.rot = {0.0f, kGroupStartYaw, 0.0f};
    writer.AddEvent(3, 0, groupStart);
    // The stage's cut-in set: set 0 (file 10395, the table cut-in's motions) loads with the stage.
    datakit::EventPlacement cutinSet = Area(24, 0, kBossLairX, kBossLairZ, 1.0f);
    cutinSet.values = {kSampleCutinSetField, 0, 0};
    writer.AddEvent(3, 0, cutinSet);
    datakit::EventPlacement lair = Area(18, -1, kBossLairX, kBossLairZ, kBossLairSize);
    lair.groupId = kBossGroup;
    writer.AddEvent(3, 0, lair);
    writer.AddEvent(3, 0, Area(23, 0, kAreaExitX, kAreaExitZ, kAreaExitSize));
    // Offset 56's override 2: placed, the soldier would take sub-kind 1, which the zone marker asks for.
    datakit::EnemyPlacement zoneBoss;
    zoneBoss.head.kind = 70;
    zoneBoss.head.pos = {kZoneBossX, 0.0f, kZoneBossZ};
    zoneBoss.subKind = 2;
    zoneBoss.groupId = kZoneBossGroup;
    writer.AddEnemy(0, 0, zoneBoss);
    datakit::EventPlacement bossGroup = Area(44, -1, kZoneBossEventX, kZoneBossEventZ, 2.0f);
    bossGroup.groupId = kZoneBossGroup;
    writer.AddEvent(3, 0, bossGroup);

    // Area 1: two soldiers a few steps ahead of the start, their group event over the start.
    for (int i = 0; i < kSecondAreaEnemies; ++i) {
        datakit::EnemyPlacement soldier;
        soldier.head.kind = 70;
        soldier.head.pos = {-2.0f + 4.0f * static_cast<float>(i), 0.0f, 2.0f};
        soldier.groupId = kSecondAreaGroup;
        writer.AddEnemy(0, 1, soldier);
    }
    datakit::EventPlacement arrival = Area(18, -1, 0.0f, -4.0f, 10.0f);
    arrival.groupId = kSecondAreaGroup;
    writer.AddEvent(3, 1, arrival);
}

void AddSampleStageAreas(datakit::StageFileWriter& writer) {
    datakit::EventPlacement start = Area(2, 0, 0.0f, -6.0f, 2.0f);
    writer.AddEvent(start);
    // Wall 0 closes the fight's far side; wall 1 stands tall across its left.
    writer.AddEvent(Wall(0, 0.0f, kAreaFightZ + 5.0f, 0.0f, 30.0f, 20.0f));
    writer.AddEvent(Wall(1, -6.0f, kAreaFightZ, 1.5707964f, 14.0f, 45.0f));
    datakit::EventPlacement sound = Area(16, 0, 10.0f, -10.0f, 2.0f);
    sound.values = {0, 0, 0};
    writer.AddEvent(sound);
    datakit::EventPlacement trigger = Area(32, 0, 8.0f, -8.0f, 4.0f);
    trigger.key = 0;
    writer.AddEvent(trigger);
    datakit::EventPlacement zone = Area(45, 0, 0.0f, kAreaFightZ, 16.0f);
    zone.groupId = kSampleBrainAreaId;
    zone.values = {0, 0, 1};
    writer.AddEvent(zone);
}

datakit::Bytes BarrierPackFile() {
    // One glowing lattice 14 wide and 15 high per kind (0 normal, 1 permanent), centred on its foot:
    // a lattice, not a sheet, so a fight against a raised wall (and a camera behind one) stays in view.
    std::vector<datakit::ModelPackPart> parts;
    const char* names[2] = {"barrier00", "barrier01"};
    // Magenta shows nowhere else on the sample stage.
    const std::array<std::uint8_t, 3> colours[2] = {{{230, 40, 220}}, {{255, 160, 60}}};
    for (int kind = 0; kind < 2; ++kind) {
        datakit::ModelPackPart panel;
        panel.name = names[kind];
        panel.colour = colours[kind];
        for (const float x : {-7.0f, 6.6f}) { // the posts
            datakit::AddBoxQuads(panel.quads, {x, 0.0f, -0.2f}, {x + 0.4f, 15.0f, 0.2f});
        }
        for (float y = 0.0f; y < 15.0f; y += 3.7f) { // the rails, the last at the top
            datakit::AddBoxQuads(panel.quads, {-7.0f, y, -0.15f}, {7.0f, y + 0.2f, 0.15f});
        }
        for (float x = -5.0f; x < 6.0f; x += 2.0f) { // the bars between the posts
            datakit::AddBoxQuads(panel.quads, {x - 0.07f, 0.0f, -0.1f}, {x + 0.07f, 15.0f, 0.1f});
        }
        parts.push_back(panel);
    }
    return datakit::ModelPackFile(parts, {60, 0.0f, 0.0f});
}

bool WriteSampleAreas(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names) {
    const char* name = "common/barrier.bin";
    names.Add(kBarrierPackFile, {name, 0, 255, 0});
    if (!datakit::WriteFileBytes(gameData / name, BarrierPackFile())) {
        std::fprintf(stderr, "sampledata: cannot write %s\n", (gameData / name).c_str());
        return false;
    }
    return true;
}

} // namespace sampledata
