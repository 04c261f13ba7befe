#include "tools/sampledata/SampleEnemies.h"

#include "Source_Dx11/Io/BinBlock.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/BossDataWriter.h"
#include "tools/datakit/DdsWriter.h"
#include "tools/datakit/Gex2Writer.h"
#include "tools/datakit/HitPartFileWriter.h"
#include "tools/datakit/PylWriter.h"
#include "tools/datakit/RuvWriter.h"
#include "tools/datakit/TexturePackWriter.h"
#include "tools/sampledata/SampleAreas.h"
#include "tools/sampledata/SampleZako.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace sampledata {
namespace {

using datakit::Bytes;

// A model over "ido" and "koshi" of `meshes` flat panels side by side, each its own object.
datakit::Gex2ModelDesc PanelModel(int meshes, float height) {
    datakit::Gex2ModelDesc model;
    // The characters' vertex format (position, skin, normal, tangents, colour, uv0): their shader.
    model.attributes = 0x2 | 0x400 | 0x4 | 0x8 | 0x80 | 0x10;
    // The head carries no vertices: its turn shows in the pose alone.
    model.joints = {{"ido", {0.0f, 0.0f, 0.0f}, -1, 0},
                    {"koshi", {0.0f, height * 0.5f, 0.0f}, 0, 0},
                    {"head", {0.0f, height * 0.4f, 0.0f}, 1, 0}};
    model.textureRefs = {{0, 0}};
    model.materials = {{"CSB0", 0, 1, {}}};
    for (int m = 0; m < meshes; ++m) {
        const auto base = static_cast<std::uint32_t>(model.vertices.size());
        const float x0 = -0.5f + static_cast<float>(m) / static_cast<float>(meshes);
        const float x1 = x0 + 0.9f / static_cast<float>(meshes);
        for (int corner = 0; corner < 4; ++corner) {
            datakit::Gex2VertexDesc v;
            const float x = (corner & 1) != 0 ? x1 : x0;
            const float y = (corner & 2) != 0 ? height : 0.0f;
            v.position = {x, y, 0.0f};
            v.normal = {0.0f, 0.0f, 1.0f};
            v.binormal = {0.0f, 1.0f, 0.0f};
            v.weights = {255, 0, 0, 0};
            v.joints = {static_cast<std::uint8_t>(y > 0.0f ? 1 : 0), 0, 0, 0};
            v.uv[0] = {x + 0.5f, 1.0f - y / height};
            model.vertices.push_back(v);
        }
        datakit::Gex2MeshDesc mesh;
        mesh.indices = {base, base + 1, base + 3, base, base + 3, base + 2};
        model.meshes.push_back(mesh);
        datakit::Gex2ObjectDesc object;
        object.name = "mesh" + std::to_string(m);
        object.bindings = {{2, 0}, {3, static_cast<std::uint16_t>(m)}};
        model.objects.push_back(object);
    }
    return model;
}

Bytes Pack(const std::vector<std::string>& names, std::uint8_t seed) {
    std::vector<Bytes> images;
    for (std::size_t i = 0; i < names.size(); ++i) {
        datakit::DdsImage image;
        image.width = image.height = 8;
        image.fill = static_cast<std::uint8_t>(seed + 50 * i);
        images.push_back(datakit::DdsBytes(image));
    }
    return datakit::TexturePack(images);
}

// A file of models, each with a pack of the given texture names.
Bytes ModelFile(const std::vector<std::string>& models, const std::vector<datakit::Gex2ModelDesc>& descs,
                const std::vector<std::string>& textures, std::uint8_t seed) {
    std::vector<Bytes> objects;
    std::vector<datakit::PackEntry> packs;
    for (const datakit::Gex2ModelDesc& desc : descs) {
        objects.push_back(datakit::Gex2Bytes(desc));
        packs.push_back({textures, Pack(textures, seed)});
    }
    return datakit::ContainerBlock({datakit::TypedBlock(Vyxlib::kBinGex2, models, objects),
                                    datakit::PackBlock(Vyxlib::kBinTexturePack, packs)});
}


// One hit part between the hips and the root of the body, 0.8 wide: every phase's target.
Bytes BossHitParts() {
    HitPartRecord part;
    std::strncpy(part.jointA, "koshi", sizeof part.jointA - 1);
    std::strncpy(part.jointB, "ido", sizeof part.jointB - 1);
    part.radius = 80;
    part.valueC = 50;
    return datakit::RawBlock(datakit::BuildHitPartFile(0, {part}));
}

// Boss 95 falls back to 60 % of its life, then to 90 points, then fights to the end; its second phase
// brings in two tentacles beside it in the lair, which guard it until they fall.
Bytes SerpentData() {
    std::vector<BossPhaseRecord> phases(3);
    phases[0].endKind = 1;
    phases[0].endValue = 60;
    phases[1].endKind = 2;
    phases[1].endValue = 90;

    // The last phase opens with the boss's own cut-in.
    phases[2].opening = 1;
    for (BossPhaseRecord& phase : phases) {
        phase.hitParts[0] = 0;
        phase.blastsPerStagger = 3;
    }
    std::vector<SerpentRow> rows(2);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        rows[r].word[0] = kSampleTentaclePhase;
        rows[r].word[1] = rows[r].word[2] = rows[r].word[3] = 1;
        rows[r].word[4] = static_cast<std::int32_t>(kBossLairX * 100.0f) + (r == 0 ? -200 : 200);
        rows[r].word[6] = static_cast<std::int32_t>(kBossLairZ * 100.0f) + 100;
    }
    return datakit::RawBlock(datakit::BuildBossData(phases, rows));
}

// Boss 96's side camera rows: a point beside the stage and its values.
Bytes SideCameraData() {
    SerpentRow row;
    row.word[1] = 1500;
    row.word[2] = 300;
    row.word[3] = 0;
    row.word[4] = 100;
    return datakit::RawBlock(datakit::BuildBossData({}, {row}));
}

// A motion of "koshi" alone over `frames`, one curve keyed (3 to 5: its turns about x, y and z).
datakit::RuvMotionDesc HipMotion(std::uint16_t frames, int curve, std::vector<datakit::RuvKeyDesc> keys) {
    datakit::RuvMotionDesc motion;
    motion.keyFormat = datakit::kRuvKeys8;
    motion.frameCount = frames;
    motion.joints.resize(2);
    motion.joints[0].name = "ido";
    motion.joints[1].name = "koshi";
    motion.joints[1].curves[static_cast<std::size_t>(curve)].keys = std::move(keys);
    return motion;
}

} // namespace

// "idle": the body breathes forward and back over 90 frames; "wave", the heavy swing of the enemies'
// own sets: it bends forward, holds and straightens within 40 frames; "sway": it leans from side to
// side over 40 frames, also under each of `swayNames`.
Bytes ZakoMotionFile(const std::vector<std::string>& swayNames) {
    std::vector<std::string> names{"idle", "wave"};
    std::vector<Bytes> motions{datakit::RuvBytes(HipMotion(90, 3, {{0, 0.0f}, {45, 0.08f}, {89, 0.0f}})),
                               datakit::RuvBytes(HipMotion(40, 3, {{0, 0.0f}, {10, 0.6f}, {30, 0.6f}, {39, 0.0f}}))};
    const Bytes sway = datakit::RuvBytes(HipMotion(40, 5, {{0, -0.2f}, {20, 0.2f}, {39, -0.2f}}));
    for (const std::string& name : swayNames) {
        names.push_back(name);
        motions.push_back(sway);
    }
    return datakit::TypedBlock(Vyxlib::kBinRuv, names, motions);
}

Bytes ZakoBodyFile(const char* model, int meshes, float height, const std::vector<std::string>& textures,
                   std::uint8_t seed) {
    return ModelFile({model}, {PanelModel(meshes, height)}, textures, seed);
}

std::string EnemyFileName(std::int32_t id) {
    char name[48];
    std::snprintf(name, sizeof(name), "chara/enemy/%05d.bin", id);
    return name;
}

std::vector<SampleFileBytes> SampleEnemyFiles() {
    std::vector<SampleFileBytes> files;
    const auto add = [&](std::int32_t id, Bytes bytes) {
        files.push_back({id, EnemyFileName(id), std::move(bytes)});
    };
    // Kind 70: its body with the mesh groups its role chooses from (and the pair of textures its torn cloth
    // flies off with), and the second body.
    add(9080 + 70, ZakoBodyFile("zako00", kSampleKind70Meshes, 1.6f,
                                {"zako00_00_EE", "zako00_01_EE", "cloth_fragment", "cloth_fragment_01"}, 60));
    add(9053 + 70, ZakoBodyFile("zako00", kSampleKind70Meshes, 1.6f, {"zako00_00_EE"}, 70));
    // Kind 83: its first pair and the pair it transforms into.
    add(9080 + 83, ModelFile({"zako13a"}, {PanelModel(3, 1.7f)}, {"zako13a_00_EE", "zako13a_01_EE"}, 90));
    add(9053 + 83, ModelFile({"zako13a"}, {PanelModel(3, 1.7f)}, {"zako13a_00_EE"}, 100));
    add(9176, ModelFile({"zako13b"}, {PanelModel(3, 2.2f)}, {"zako13b_00_EE", "zako13b_01_EE"}, 120));
    add(9149, ModelFile({"zako13b"}, {PanelModel(3, 2.2f)}, {"zako13b_00_EE"}, 130));
    add(9263 + kSampleBoss,
        ModelFile({kSampleBossParts[0], kSampleBossParts[1], kSampleBossParts[2]},
                  {PanelModel(2, 3.0f), PanelModel(1, 1.0f), PanelModel(1, 2.0f)}, {"boss95_EE"}, 150));
    add(kHitPartFileBase + kSampleBoss, BossHitParts());
    add(kBossDataFileBase + kSampleBoss, SerpentData());
    add(kBossDataFileBase + 96, SideCameraData());
    for (std::int32_t kind : {kSampleEnemyKinds[0], kSampleEnemyKinds[1]}) {
        add(kSampleEnemyMotionBase + kind, ZakoMotionFile({"sway"}));
    }
    add(kSampleBossMotionFile, ZakoMotionFile({"sway"}));
    // Every mesh of the body shown through its sway.
    add(kSampleBossVisibilityFile,
        datakit::TypedBlock(Vyxlib::kBinPyl, {"sway"}, {datakit::PylBytes({std::vector<std::uint8_t>(40, 0),
                                                                            std::vector<std::uint8_t>(40, 0)})}));
    for (SampleFileBytes& file : SampleZakoFiles()) {
        files.push_back(std::move(file));
    }
    return files;
}

bool WriteSampleEnemies(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names) {
    return WriteSampleFiles(gameData, names, SampleEnemyFiles());
}

} // namespace sampledata
