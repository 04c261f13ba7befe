#include "tools/sampledata/SampleGameTables.h"

#include "tools/datakit/PlacementWriter.h"
#include "tools/sampledata/SampleAI.h"
#include "tools/sampledata/SampleCharaAction.h"
#include "tools/sampledata/SampleCharacter.h"
#include "tools/sampledata/SampleEnemies.h"
#include "tools/sampledata/SampleHubMenu.h"
#include "tools/sampledata/SampleProfile.h"
#include "tools/sampledata/SampleSound.h"
#include "tools/sampledata/SampleStage.h"
#include "tools/sampledata/SampleZako.h"

#include "tools/datakit/ActionDataWriter.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/FinalBattleTableWriter.h"
#include "tools/datakit/GameTableWriter.h"

#include <array>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace sampledata {

namespace {

using datakit::Bytes;

constexpr std::int16_t kPlayableCount = 70;
constexpr std::size_t kCatalogueCount = 2241;

// The hairstyle slot a character owns (its own version), or an unowned slot past them.
std::int16_t OwnHairSlot(std::int16_t c) {
    if (c <= 32) {
        return c;
    }
    return c == 33 ? 85 : c == 34 ? 86 : static_cast<std::int16_t>(c % 33);
}

// The beach characters' pose numbers: position p of record r poses (r + p) mod 3 (3 is the pose
// without motions).
std::vector<std::array<std::uint32_t, 8>> RoomPoses() {
    std::vector<std::array<std::uint32_t, 8>> poses(4);
    for (std::uint32_t r = 0; r < poses.size(); ++r) {
        for (std::uint32_t p = 0; p < 8; ++p) {
            poses[r][p] = (r + p) % 3;
        }
    }
    return poses;
}

Bytes Characters() {
    std::vector<datakit::CharaTableRecord> charas;
    for (std::int16_t c = 0; c < kPlayableCount; ++c) {
        datakit::CharaTableRecord record;
        const auto lingerie = static_cast<std::int16_t>(SampleDefaultLingerie(c));
        record.words = {c, c, lingerie, lingerie};
        record.items.fill(-1);
        record.attach.fill(2);
        if (const std::int32_t item = SampleDefaultItem(c); item >= 0) {
            record.items[0] = static_cast<std::int16_t>(item);
            record.attach[0] = 2;
        }
        const std::int16_t hair = OwnHairSlot(c);
        record.hairstyles = {hair, hair, -1};
        charas.push_back(record);
    }
    std::vector<datakit::CostumeRecord> costumes(290);
    for (std::size_t n = 0; n < costumes.size(); ++n) {
        costumes[n].lingerieGroup = static_cast<std::uint32_t>(SampleLingerieGroup(static_cast<std::int32_t>(n)));
        costumes[n].attrA = n % 7 == 0 ? 1 : 0;
        costumes[n].attrB = n % 11 == 0 ? 1 : 0;
    }
    return datakit::BuildCharaTable(charas, costumes);
}

Bytes Items() {
    std::vector<datakit::ItemRecord> items(900);
    for (std::size_t n = 0; n < items.size(); ++n) {
        items[n].joint = static_cast<std::uint16_t>(n % 18);
        items[n].attrA = n >= 500 && n < 800 && n % 2 == 1 ? 1 : 0;
        items[n].link = n % 100 == 7 ? static_cast<std::int16_t>(n + 1) : -1;
    }
    return datakit::BuildItemTable(items);
}

Bytes Catalogue() {
    std::vector<datakit::CatalogueRecord> records(kCatalogueCount);
    for (std::size_t r = 0; r < records.size(); ++r) {
        records[r].value = static_cast<std::uint32_t>(100 * (r % 50 + 1));
        records[r].listed = 1;
        records[r].obtained = r % 40 == 0 ? 1 : 0;
    }
    return datakit::BuildCatalogue(records);
}

// 70 sections: the face picture in a 132-byte head, then 49 level rows of 28 bytes: vitality, attack and
// defence in the first three words (the status panels read them there; attack and defence again in words
// 3 and 4, where the room menu reads them), and at byte 24 the experience the next level needs, rising
// with the square of the level from 1,000, so that level 0 has a bar to fill and a first fight levels up.
Bytes Growth() {
    datakit::BinBlockWriter block;
    for (std::int32_t c = 0; c < kPlayableCount; ++c) {
        datakit::ByteWriter section;
        section.I32(SampleFacePicture(c));
        section.Zeros(128);
        for (std::uint32_t n = 0; n < 49; ++n) {
            const auto attack = static_cast<std::int16_t>(10 + 2 * n + c % 5);
            const auto defence = static_cast<std::int16_t>(8 + 2 * n + c % 3);
            section.I16(static_cast<std::int16_t>(200 + 20 * n));
            section.I16(attack);
            section.I16(defence);
            section.I16(attack);
            section.I16(defence);
            section.Zeros(14);
            section.U32((n + 1) * (n + 1) * 1000u);
        }
        block.AddSection(c, section.Take());
    }
    return block.Build();
}

// Per enemy kind and boss (ids 70..101): radius and height in centimetres.
// Per kind from 70, the base scale and its random spread in percent (i32): sizes about one.
Bytes EnemySizes() {
    datakit::ByteWriter records;
    for (std::int32_t id = 70; id <= 101; ++id) {
        records.I32(95 + id % 3 * 5);
        records.I32(4 + id % 5);
    }
    return datakit::BuildSmallTable(32, records.Take());
}

Bytes Proportions() {
    std::vector<datakit::ProportionEntry> entries(70 * 16);
    for (std::size_t c = 0; c < 70; ++c) {
        const float scale = 0.95f + 0.001f * static_cast<float>(c);
        entries[c * 16].scale[0] = entries[c * 16].scale[1] = entries[c * 16].scale[2] = scale;
    }
    return datakit::BuildCharaProportionTable({"head", "neck", "bust_R00", "bust_L00", "thorax", "hips",
                                               "shoulder_R", "elbow_R", "hand_R", "shoulder_L", "elbow_L",
                                               "hand_L", "groin_R", "knee_R", "ankle_R"},
                                              entries);
}

template <typename F> Bytes Words(std::uint32_t count, F value) {
    datakit::ByteWriter records;
    for (std::uint32_t n = 0; n < count; ++n) {
        records.U32(value(n));
    }
    return datakit::BuildSmallTable(count, records.Take());
}


} // namespace

std::int32_t SampleDefaultLingerie(std::int32_t c) {
    // From the six groups a new game owns.
    return (c % 6) * 20 + (c / 6) % 10;
}

std::int32_t SampleDefaultItem(std::int32_t c) {
    return c % 3 == 0 ? 500 + c % 5 : -1; // a new game owns 500, 503, 504
}

std::int32_t SampleLingerieGroup(std::int32_t costume) {
    return costume % 6;
}

datakit::FinalBattleTableSpec SampleFinalBattleTable() {
    datakit::FinalBattleTableSpec table;
    for (const std::size_t c : {0u, 1u, 2u, 3u, 10u}) {
        table.state[c] = 1;
    }
    table.count = 2;
    datakit::FinalBattleStageSpec first;
    first.party = {0, -1, -1, -1, -1};
    first.opponents = {1, 2, -1, -1, -1};
    datakit::FinalBattleStageSpec second;
    second.party = {0, 10, -1, -1, -1};
    second.opponents = {3, -1, -1, -1, -1};
    table.stages = {first, second};
    return table;
}

std::vector<datakit::WaveSpec> SampleWaveTable() {
    std::vector<datakit::WaveSpec> waves(39);
    for (int w = 0; w < 6; ++w) {
        waves.push_back({{0, static_cast<std::int8_t>(1 + w % 2)}, {13, 1}});
    }
    return waves;
}

std::vector<std::uint8_t> SampleWaveSpawnBlock() {
    datakit::PlacementWriter writer;
    datakit::GroupPlacement point;
    point.head.pos = {kSampleWaveSpawnX, 0.0f, kSampleWaveSpawnZ};
    point.head.rot = {0.0f, 1.5f, 0.0f};
    writer.AddGroup(0, 0, point);
    return writer.Build();
}

std::optional<std::vector<std::uint8_t>> SampleGameTable(std::int32_t id) {
    switch (id) {
    case 16418:
        return datakit::FinalBattleTableFile(SampleFinalBattleTable());
    case 14382:
        return Items();
    case 14383:
        return Characters();
    case 14384:
        return Catalogue();
    case 14060:
        return datakit::BuildWeightedTable({{{0, 50}, {1, 30}, {2, 20}}, {{10, 100}}});
    case 14205:
        return datakit::BuildPointTable({{{0, 0, 0, 0}, {300, 0, 0, 1.57f}, {0, 0, 300, 3.14f}}});
    case 14207:
        // Stage 0 plays in the rain.
        return datakit::BuildFieldEffectTable({1});
    case 14408:
        return Growth();
    case 14409:
        return SampleComboData();
    case 14469:
        return EnemySizes();
    case 10546:
        return Proportions();
    case 10548:
        return datakit::BuildRoomMusicTable(4, 60, {kSampleRoomMusicCue}, RoomPoses());
    case 16422:
        return datakit::BuildCountedList(3, Bytes(3 * 4, 0));
    case 14411:
        // The boss, event and yard stages play on stage 0's field and share its resources (the route graph).
        return Words(50, [](std::uint32_t n) {
            return n == kBossStage || n == kEventStage || n == kYardStage ? 0u : n;
        });
    case 14571: {
        // Training: the enemy, a second word, the most that may be made, the level of each strength; the
        // sample's two enemy kinds.
        const std::uint32_t words[] = {70, 0, 4, 0, 4, 9, 83, 0, 3, 0, 4, 9};
        datakit::ByteWriter records;
        for (const std::uint32_t word : words) {
            records.U32(word);
        }
        return datakit::BuildSmallTable(2, records.Take());
    }
    case 14572:
        return datakit::BuildSmallTable(10, Bytes(10 * 12, 2));
    case 14573: {
        // Boss gauges: character id, key, segment count, four sizes in percent.
        const std::uint32_t words[] = {95, 0, 3, 40, 30, 30, 0, 96, 0, 4, 25, 25, 25, 25};
        datakit::ByteWriter records;
        for (const std::uint32_t word : words) {
            records.U32(word);
        }
        return datakit::BuildSmallTable(2, records.Take());
    }
    default:
        return std::nullopt;
    }
}

std::vector<SampleActionFile> SampleActionFiles() {
    std::vector<SampleActionFile> files;
    // The common set (index 0), character 0 (index 2) and enemy kinds 70 and 83 (indices 72 and 85).
    files.push_back({10599, datakit::BuildAnimInfoFile(SampleCommonMotionSet())});
    files.push_back({10600, datakit::BuildAnimInfoFile(SampleOwnMotionSet(0))});
    files.push_back({10670, datakit::BuildActionTableFile(SamplePlayerFighterActions())});
    files.push_back({10740, SampleAIFile(0)});
    // The other members (the start character among them) and the second-form character fight as
    // character 0 does.
    std::vector<std::int32_t> fighters(std::begin(kSampleSetMembers), std::end(kSampleSetMembers));
    fighters.push_back(kSampleFormChara);
    for (const std::int32_t c : fighters) {
        if (c == 0) {
            continue;
        }
        files.push_back({10600 + c, datakit::BuildAnimInfoFile(SampleOwnMotionSet(c))});
        files.push_back({10670 + c, datakit::BuildActionTableFile(SamplePlayerFighterActions())});
        files.push_back({10740 + c, SampleAIFile(c)});
        files.push_back({13848 + c, datakit::BuildCharaParamRecord(SampleFighterParams(true, 1.0f))});
        files.push_back({13918 + c, datakit::BuildCharaParamRecord(SampleFighterParams(false, 1.0f))});
    }
    files.push_back({10811, datakit::BuildAnimInfoFile(SampleOwnMotionSet(70))});
    files.push_back({10836, datakit::BuildActionTableFile(SampleFighterActions())});
    files.push_back({10861, SampleAIFile(70)});
    files.push_back({10874, SampleAIFile(83)});
    // Kind 83 (index 85), the tougher one: its own motion set, the fighters' actions, a larger life. The
    // common enemies' lives (75 and 45 points) and their blows at a quarter of the fighters' let the
    // sample mission be won at the pad in well under a minute.
    files.push_back({10824, datakit::BuildAnimInfoFile(SampleOwnMotionSet(83))});
    files.push_back({10849, datakit::BuildActionTableFile(SampleFighterActions())});
    files.push_back({14001, datakit::BuildCharaParamRecord(SampleCommonEnemyParams(0.25f, 0.25f))});
    files.push_back({13848, datakit::BuildCharaParamRecord(SampleFighterParams(true, 1.0f))});
    files.push_back({13918, datakit::BuildCharaParamRecord(SampleFighterParams(false, 1.0f))});
    files.push_back({13988, datakit::BuildCharaParamRecord(SampleCommonEnemyParams(0.15f, 0.25f))});
    // Boss 95 fights as the common enemies do (in its second phase with a charged answer too), with the
    // plain fighter's life.
    files.push_back({14368 + kSampleBoss, datakit::BuildAnimInfoFile(SampleOwnMotionSet(kSampleBoss))});
    files.push_back({14370 + kSampleBoss, datakit::BuildActionTableFile(SampleFighterActions())});
    files.push_back({14372 + kSampleBoss, SampleAIFile(kSampleBoss)});
    files.push_back({13918 + kSampleBoss, datakit::BuildCharaParamRecord(SampleFighterParams(false, 1.0f))});
    files.push_back({kActionParamFile, datakit::BuildActionParamTable(SampleActionParams())});
    for (SampleActionFile& file : SampleZakoActionFiles()) {
        files.push_back(std::move(file));
    }
    return files;
}

bool WriteSampleActionFiles(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names) {
    for (const SampleActionFile& file : SampleActionFiles()) {
        const std::string name = "chara/action/act" + std::to_string(file.id) + ".bin";
        names.Add(file.id, {name, 0, 255, 0});
        if (!datakit::WriteFileBytes(gameData / name, datakit::RawBlock(file.bytes))) {
            std::fprintf(stderr, "sampledata: cannot write %s\n", name.c_str());
            return false;
        }
    }
    return true;
}

} // namespace sampledata
