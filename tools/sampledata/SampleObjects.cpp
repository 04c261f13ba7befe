/*
 * Builds the sample stage's field objects and pick-ups: gimmick records, placements, box-shaped
 * models and the sound bank loaded with them. The ids that AddSampleObjectRecords appends to the
 * common list and the parts of CommonObjectFile must stay in the same order, since a model is
 * found by its place in that list. Box and Part put the models together, and ModelPackFile packs
 * them. Pack 9298 is handed out as a block through SampleObjectBlock, while WriteSampleObjects
 * writes the other three packs as files and enters them in the name table.
 */
#include "tools/sampledata/SampleObjects.h"

#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/ModelPackWriter.h"
#include "tools/sampledata/SampleSound.h"

#include <cstdio>
#include <string>

namespace sampledata {

namespace {

using datakit::GimmickRecordDesc;
using datakit::ModelPackPart;
using datakit::ModelQuad;

// Fields not set here keep the defaults of GimmickRecordDesc, so callers add only what sets an
// object apart. For the objects with a model in the common file, the size is twice the model's
// half width: the barrel's Box(0.6f, 1.6f) goes with size 1.2.
GimmickRecordDesc Record(std::int32_t kind, float vitality, float size) {
    GimmickRecordDesc r;
    r.kind = kind;
    r.vitality = vitality;
    r.size = {size, size, size};
    return r;
}

// The base lies at y 0 and the box is centred in x and z, so a model stands on the point where it
// is placed.
std::vector<ModelQuad> Box(float half, float height) {
    std::vector<ModelQuad> quads;
    datakit::AddBoxQuads(quads, {-half, 0.0f, -half}, {half, height, half});
    return quads;
}

ModelPackPart Part(const char* name, std::vector<ModelQuad> quads, std::array<std::uint8_t, 3> colour) {
    ModelPackPart part;
    part.name = name;
    part.quads = std::move(quads);
    part.colour = colour;
    return part;
}

// The barrel whole, cracked (lower and split) and in pieces: one mesh per break stage.
ModelPackPart Barrel() {
    ModelPackPart barrel = Part("barrel", Box(0.6f, 1.6f), {150, 90, 40});
    // Two halves with a gap of 0.1 between them, the left 1.3 high and the right 1.1, on the whole
    // barrel's footprint.
    std::vector<ModelQuad> cracked;
    datakit::AddBoxQuads(cracked, {-0.6f, 0.0f, -0.6f}, {-0.05f, 1.3f, 0.6f});
    datakit::AddBoxQuads(cracked, {0.05f, 0.0f, -0.6f}, {0.6f, 1.1f, 0.6f});
    std::vector<ModelQuad> pieces;
    datakit::AddBoxQuads(pieces, {-0.6f, 0.0f, -0.6f}, {0.6f, 0.3f, 0.6f});
    // With the whole barrel these make three meshes, the number AddSampleObjectRecords gives as
    // breakStages; change both together.
    barrel.moreObjects = {cracked, pieces};
    return barrel;
}

// One model per id of the common list, in list order.
datakit::Bytes CommonObjectFile() {
    // Seven models stand against the six ids AddSampleObjectRecords appends: the crate in front
    // belongs to the one id the common list must hold before that call. A new common object needs
    // its model at the same place as its id.
    return datakit::ModelPackFile(
        {Part("crate", Box(0.7f, 1.4f), {170, 120, 60}), Barrel(),
         Part("sign", Box(0.3f, 2.0f), {220, 220, 220}), Part("pbarrel", Box(0.6f, 1.4f), {60, 110, 170}),
         Part("bomb", Box(0.5f, 1.0f), {40, 40, 40}), Part("box", Box(0.5f, 1.0f), {200, 160, 90}),
         Part("statue", Box(0.8f, 2.6f), {180, 180, 150})},
        {});
}

datakit::Bytes Stage0ObjectFile() {
    return datakit::ModelPackFile({Part("crate", Box(0.7f, 1.4f), {170, 120, 60}),
                                   Part("lantern", Box(0.4f, 1.8f), {230, 80, 40}),
                                   Part("drum", Box(0.6f, 1.2f), {160, 30, 30})},
                                  {});
}

// Kinds 0..8: healing (green), gauge (blue), the big one, collect (gold), the piece and the spare.
datakit::Bytes ItemPackFile() {
    // The index is the item kind. The loop below runs to a literal 9, so it has to grow with the
    // array.
    static constexpr std::array<std::uint8_t, 3> kColours[9] = {
        {60, 200, 60},  {30, 160, 30},  {60, 120, 230},  {30, 70, 200},  {230, 60, 200},
        {230, 200, 40}, {250, 230, 90}, {240, 240, 240}, {120, 120, 120}};
    std::vector<ModelPackPart> parts;
    for (int i = 0; i < 9; ++i) {
        parts.push_back(Part(("item" + std::to_string(i)).c_str(), Box(0.25f, 0.5f), kColours[i]));
    }
    return datakit::ModelPackFile(parts, {});
}

datakit::Bytes ValueItemPackFile() {
    return datakit::ModelPackFile({Part("coin_s", Box(0.2f, 0.2f), {200, 170, 60}),
                                   Part("coin_m", Box(0.3f, 0.3f), {220, 190, 60}),
                                   Part("coin_l", Box(0.4f, 0.4f), {250, 220, 60})},
                                  {});
}

} // namespace

// Expects the records of ids 0 to 2 and the first common id to be in the lists already.
void AddSampleObjectRecords(std::vector<GimmickRecordDesc>& records, std::vector<std::int16_t>& common) {
    GimmickRecordDesc barrel = Record(0, 30.0f, 1.2f);
    barrel.breakStages = 3;
    barrel.breakEffect = 1;
    barrel.breakSound = 8;
    barrel.stageEffect = 1;
    barrel.stageSound = 1;
    barrel.hitSound = 1;
    GimmickRecordDesc sign = Record(3, -1.0f, 0.6f);
    sign.hitSound = 2;
    GimmickRecordDesc physicsBarrel = Record(5, 20.0f, 1.2f);
    physicsBarrel.attackDamage = 20.0f;
    physicsBarrel.launchRise = 1;
    physicsBarrel.launchPush = 2;
    physicsBarrel.bounceClass = 1;
    physicsBarrel.hitSound = 2;
    GimmickRecordDesc bomb = Record(4, 10.0f, 1.0f);
    bomb.blastRadius = 4.0f;
    bomb.attackDamage = 40.0f;
    bomb.breakEffect = 2;
    bomb.breakSound = 20;
    GimmickRecordDesc box = Record(6, 5.0f, 1.0f);
    box.launchPush = 1;
    box.bounceClass = 2;
    GimmickRecordDesc statue = Record(0, 50.0f, 1.6f);
    statue.breakEffect = 2;
    statue.breakSound = 14;
    // The records are indexed by object id, so the list must reach id 70 before the assignments
    // below. Entries already there are kept and the new ones start as fillers, which ids 8 to 69
    // remain. A list longer than 71 entries would be cut.
    records.resize(kSampleStatue + 1, Record(0, 10.0f, 1.0f));
    records[kSampleBarrel] = barrel;
    records[kSampleSign] = sign;
    records[kSamplePhysicsBarrel] = physicsBarrel;
    records[kSampleBomb] = bomb;
    records[kSampleBox] = box;
    records[kSampleStatue] = statue;
    common.insert(common.end(),
                  {kSampleBarrel, kSampleSign, kSamplePhysicsBarrel, kSampleBomb, kSampleBox, kSampleStatue});
}

// The number of calls for each kind must agree with kSampleObjectPlacements and
// kSampleItemPlacements in the header.
void AddSampleObjectPlacements(datakit::PlacementWriter& writer) {
    auto object = [&writer](std::int16_t id, std::int16_t item, float x, float z) {
        datakit::ObjectPlacement record;
        record.object = id;
        record.item = item;
        record.head.pos = {x, 0.0f, z};
        writer.AddObject(1, 0, record);
    };
    // Only the barrel names an item; the others pass -1.
    object(kSampleBarrel, 0, 3.0f, 3.0f);
    object(kSamplePhysicsBarrel, -1, -3.0f, 3.0f);
    object(kSampleSign, -1, 6.0f, -3.0f);
    object(kSampleBox, -1, -6.0f, -3.0f);
    object(kSampleBomb, -1, 0.0f, -6.0f);
    auto item = [&writer](std::int16_t kind, std::int16_t respawn, float x, float z) {
        datakit::ItemPlacement record;
        record.item = kind;
        record.scatterRadius = respawn; // the respawn time of a placed item
        record.head.pos = {x, 0.0f, z};
        writer.AddItem(2, 0, record);
    };
    // Only this healing item has a respawn time; the two below pass 0.
    item(0, 600, 0.0f, 8.0f);
    item(9, 0, 2.0f, 8.0f);
    item(7, 0, -2.0f, 8.0f);
}

void AddSampleStageTableObjects(datakit::StageFileWriter& writer) {
    datakit::ObjectPlacement sign;
    sign.object = kSampleSign;
    sign.head.pos = {12.0f, 0.0f, -10.0f};
    writer.AddObject(sign);
}

std::optional<datakit::Bytes> SampleObjectBlock(std::int32_t id) {
    if (id == kItemPackFile) {
        return ItemPackFile();
    }
    return std::nullopt;
}

bool WriteSampleObjects(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names) {
    struct File {
        std::int32_t id;
        const char* name;
        datakit::Bytes bytes;
    };
    // The packs are all built in memory before the first one is written.
    const File files[] = {
        {kCommonObjectFile, "object/obj_common.bin", CommonObjectFile()},
        {kStage0ObjectFile, "object/obj_st000.bin", Stage0ObjectFile()},
        {kValueItemPackFile, "object/item_value.bin", ValueItemPackFile()},
    };
    // Stops at the first file that cannot be written, so the files after it are neither written
    // nor entered and the sound bank is not made.
    for (const File& file : files) {
        names.Add(file.id, {file.name, 0, 255, 0});
        if (!datakit::WriteFileBytes(gameData / file.name, file.bytes)) {
            std::fprintf(stderr, "sampledata: cannot write %s\n", (gameData / file.name).c_str());
            return false;
        }
    }
    // Bank 8, loaded with the stage: the pick-up, the explosion, the objects' strikes and their breaks.
    std::vector<SampleBankCue> cues;
    for (const char* name : {"item_get", "act_explo1", "attack_1", "attack_2", "attack_3", "obj_attack_wood",
                             "obj_attack_metal", "obj_brk_wood", "obj_brk_rock", "obj_blastoff_metal"}) {
        cues.push_back({name, SampleBankCue::kTone, {}});
    }
    return WriteSampleCueBank(gameData, names, 8, cues);
}

} // namespace sampledata
