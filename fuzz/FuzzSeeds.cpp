// fuzz_seeds <folder>: writes a small corpus of valid files for each fuzz target into
// <folder>/<target>/, made by the data kit's writers, so that a run starts from real structure.
#include "tools/datakit/ActionDataWriter.h"
#include "tools/datakit/AdvScriptWriter.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/ComboDataWriter.h"
#include "tools/datakit/DdsWriter.h"
#include "tools/datakit/FileNameTableWriter.h"
#include "tools/datakit/FinalBattleTableWriter.h"
#include "tools/datakit/FontBinaryWriter.h"
#include "tools/datakit/GimmickParamWriter.h"
#include "tools/datakit/HairTableWriter.h"
#include "tools/datakit/LzssWriter.h"
#include "tools/datakit/MissionBlockWriter.h"
#include "tools/datakit/MissionTriggerWriter.h"
#include "tools/datakit/NetRecordWriter.h"
#include "tools/datakit/PlacementWriter.h"
#include "tools/datakit/StageFileWriter.h"
#include "tools/datakit/PylWriter.h"
#include "tools/datakit/RuvWriter.h"
#include "fuzz/SoundSeeds.h"
#include "Game/Global/PcSaveSystem.h"
#include "tools/datakit/SystemTextWriter.h"
#include "tools/datakit/AttachEffectTableWriter.h"
#include "tools/datakit/HeadActTableWriter.h"
#include "tools/datakit/HeightGridWriter.h"
#include "tools/datakit/BossDataWriter.h"
#include "tools/datakit/HitPartFileWriter.h"
#include "tools/datakit/CollisionBlockWriter.h"
#include "tools/datakit/Gex2Writer.h"
#include "tools/datakit/UiLayoutWriter.h"
#include "tools/datakit/WoxWriter.h"
#include "tools/datakit/TalkFileWriter.h"
#include "tools/datakit/TexturePackWriter.h"
#include "tools/datakit/WaveTableWriter.h"

#include <array>
#include <cstring>
#include <optional>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using datakit::Bytes;

// Makes the folder on demand, since create_directories accepts one that already exists, so several
// seeds can share a target. Truncation lets a second run replace files of the same name; files
// with other names in the folder stay.
bool Write(const std::filesystem::path& folder, const std::string& name, const Bytes& bytes) {
    std::filesystem::create_directories(folder);
    // A file that cannot be opened puts the stream in a failed state. The write below then does
    // nothing and the function returns false, so there is no separate check for the open.
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// The action-data fuzzer's first byte picks the reader: 0 animation info, 1 action table, 3 parameters.
Bytes Selected(std::uint8_t selector, const Bytes& file) {
    // Braces are needed here: they make a buffer holding one byte with the selector's value. With
    // parentheses the selector would be taken as a length, so selector 0 would give an empty
    // buffer and selector 3 three zero bytes.
    Bytes out{selector};
    out.insert(out.end(), file.begin(), file.end());
    return out;
}

// The talk fuzzer's input: the subtitle file's length, the subtitle file, then the talk-set file.
Bytes FinalBattleSeed() {
    datakit::FinalBattleTableSpec table;
    // All three states are set to the same value, and the count below agrees with the single entry
    // put into stages. The count is set by hand, so a seed with a second stage has to raise it
    // too.
    table.state[0] = table.state[1] = table.state[2] = 1;
    table.count = 1;
    datakit::FinalBattleStageSpec stage;
    stage.party[0] = 0;
    // Two opponents, 1 and 2, with -1 in the other three places. The list gives a value for each
    // of the five places instead of leaving the tail to the defaults.
    stage.opponents = {1, 2, -1, -1, -1};
    table.stages = {stage};
    return datakit::FinalBattleTableFile(table);
}

// Builds two raw blocks that refer to the same talk names and puts a four-byte length in front of
// them. The first name has three lines of subtitle and a third string, the second has one line and
// an empty third string, so both shapes of entry are present.
Bytes TalkFilesSeed() {
    const Bytes table = datakit::TalkSubtitleTableBytes(
        {{"tk00_00000001", "One\nTwo\nThree", "talk_a"}, {"tk01_00000002", "Quiet", ""}});
    // The position in this vector is the entry's number in the talk file. Nine optionals start out
    // empty and number 6 gets the table, so the other eight are written as absent entries and 6
    // keeps its place.
    std::vector<std::optional<Bytes>> subs(9);
    subs[6] = table;
    const Bytes subtitles = datakit::RawBlock(datakit::TalkFileBytes(subs));
    datakit::TalkSetSpec set;
    // The names must match those in the subtitle table above, letter for letter, or the two halves
    // of the input would no longer refer to each other. Set 0 fills its places 0 and 2 and leaves
    // place 1 empty, which gives a gap between two filled ones.
    set[0][0] = {{"tk00_00000001", 0}, {"tk01_00000002", 3}};
    set[0][2] = {{"tk01_00000002", 40}};
    // The two leading nullopt values hold entries 0 and 1 open, so that the keys land in entry 2
    // and the talk sets in entry 3. Dropping one of them would shift both.
    const Bytes sets = datakit::RawBlock(datakit::TalkFileBytes(
        {std::nullopt, std::nullopt, datakit::TalkKeyBytes({0}), datakit::TalkSetBytes(set)}));
    Bytes out(4);
    // The length is that of the finished subtitle block, after RawBlock has wrapped it, and not of
    // the table inside. The talk-set block therefore starts at offset 4 + length and runs to the
    // end, with no length of its own.
    const auto length = static_cast<std::uint32_t>(subtitles.size());
    std::memcpy(out.data(), &length, 4);
    out.insert(out.end(), subtitles.begin(), subtitles.end());
    out.insert(out.end(), sets.begin(), sets.end());
    return out;
}

// Fills one attack with a record in each of the lists set here and leaves the second attack empty,
// so that a single file has both filled and empty lists. Selector 1 goes in front of it in main.
Bytes ActionTableSeed() {
    datakit::ActionTableFile file;
    // The two filled cells name attacks 0 and 1, and file.attacks at the end holds exactly two
    // entries, so both indices have an attack behind them. The other columns keep their default
    // values. A cell with a higher attackIndex would need a longer attack list.
    std::array<sComboCell, kComboColumns> row{};
    row[0].kind = 1;
    row[0].attackIndex = 0;
    row[1].kind = 3;
    row[1].attackIndex = 1;
    row[1].special = 14;
    // The same row is stored twice, so combo set 0 has two rows with equal content and a reader
    // has to step over the first to reach the second.
    file.comboRows[0] = {row, row};
    file.values[kActValueQuickStep] = 1;
    datakit::ActionTableFile::AttackContent attack;
    sAtkMotionVariant variant;
    variant.motion = 250;
    attack.variants = {variant};
    attack.timings = {sAtkTiming{}};
    sAtkAttrWindow attr;
    attr.bit = 11;
    attack.attrs = {attr};
    attack.velStops = {sAtkVelStop{}};
    attack.command = sAtkCommandKey{2, 17};
    sAtkHit hit;
    hit.first = 4;
    hit.count = 2;
    hit.interval = 3;
    attack.hits = {hit};
    attack.shapes = {sAtkShape{}};
    attack.holds = {sAtkHold{}};
    attack.pushes = {sAtkPush{}};
    attack.heatEvents = {sAtkHeatEvent{}};
    attack.shots = {sAtkShot{}};
    attack.shotHits = {sAtkShotHit{}};
    attack.shotMoves = {sAtkShotMove{}};
    // Attack 0 is the one filled above. Attack 1, which the second combo cell names, is present
    // but has empty lists.
    file.attacks = {attack, {}};
    return datakit::BuildActionTableFile(file);
}

// The ride's weapon records 2..6 and its self-destruction 11, each with a hit on a clamped shape.
Bytes RideActionTableSeed() {
    datakit::ActionTableFile file;
    file.values[kActValueQuickStep] = 1;
    // Attacks are found by their position, so the list must reach index 11 and needs twelve
    // entries. Records 0, 1 and 7 to 10 stay as constructed, with nothing in their lists. The
    // resize comes before the loop because the loop writes through references into this vector.
    file.attacks.resize(12);
    for (std::size_t a : {2u, 3u, 4u, 5u, 6u, 11u}) {
        // This has to be a reference: with a copy the variants, hits and shapes set below would be
        // lost at the end of each pass.
        datakit::ActionTableFile::AttackContent& attack = file.attacks[a];
        sAtkMotionVariant variant;
        variant.motion = 250;
        attack.variants = {variant};
        sAtkHit hit;
        hit.first = 6;
        hit.count = 3;
        hit.interval = 4;
        hit.shape = 5;
        hit.shapeLimit = 9;
        attack.hits = {hit};
        attack.shapes = {sAtkShape{}};
    }
    return datakit::BuildActionTableFile(file);
}

// Two motions, one record in the second group and one set of action content. Each slot list is as
// long as the record list that goes with it, here two slots for two motions and one slot for one
// second record, and a change to one list calls for the same change in the other.
Bytes AnimInfoSeed() {
    datakit::AnimInfoFile file;
    // Slots 0 and 2 are used and 1 is left out, so the slot number and the position in the record
    // list differ: slot 2 goes with the second record, at position 1.
    file.motionSlots = {0, 2};
    sMotionRecord record;
    // Setting the first character is enough to make the motion name of part 0 non-empty. The same
    // record is then used for both motions and for the second group.
    record.part[0].motion[0] = 'm';
    record.loopEnd = 30.0f;
    file.motions = {record, record};
    file.secondSlots = {442};
    file.seconds = {record};
    // Slot 2 is one of the motion slots above, so the stops, hides and events below belong to a
    // motion that is present in the file.
    file.varSlots = {2};
    file.varCounts = {{}};
    datakit::AnimInfoFile::MotionActionContent content;
    content.velStops = {{0, 1.0f, 3.0f}};
    content.hides = {{0, -1.0f, 9.0f, 0}};
    content.events = {{0, 2, 18.0f, 0}};
    file.varContent = {content};
    return datakit::BuildAnimInfoFile(file);
}

// The same with the costume events of every kind, one unknown among them.
Bytes AnimInfoCostumeSeed() {
    datakit::AnimInfoFile file;
    file.motionSlots = {0};
    sMotionRecord record;
    record.part[0].motion[0] = 'm';
    record.loopEnd = 30.0f;
    file.motions = {record};
    file.varSlots = {0};
    file.varCounts = {{}};
    datakit::AnimInfoFile::MotionActionContent content;
    // The leading number is the event's kind: 0, 1 and 2, then 7 as the unknown one. The second
    // values rise from 2 to 25 and stay below the record's loopEnd of 30.
    content.costumeEvents = {{0, 2.0f, 1}, {1, 10.0f, 0}, {2, 20.0f, 4}, {7, 25.0f, -1}};
    file.varContent = {content};
    return datakit::BuildAnimInfoFile(file);
}

// The array has one list for each action kind, and the kind is the index. Kind 0 gets two records
// and kind 6 one; the others keep empty lists, so the table has gaps between its filled kinds.
Bytes ActionParamSeed() {
    std::array<std::vector<sActionParam>, kActionKindCount> records;
    records[0] = {sActionParam{}, sActionParam{}};
    records[6] = {sActionParam{}};
    return datakit::BuildActionParamTable(records);
}

// Copies the characters as they are, with no terminating zero, so a reader of these seeds has to
// go by the length. A string literal passed here would end at its first zero byte, since it
// becomes a std::string first.
Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Writes to tables 0 and 2, so the count passed in must be at least 3. Ids 1 and 100 leave a long
// gap within table 0, and table 1 gets no text at all. The text in table 2 contains a tag in angle
// brackets.
Bytes SystemTextFile(int tables) {
    datakit::SystemTextFileWriter writer(tables);
    writer.Table(0).Set(1, "one");
    writer.Table(0).Set(100, "hundred");
    writer.Table(2).Set(3, "<b01> to confirm");
    return writer.Build();
}

// A bank of two 396-byte blocks with a stride of 400.
Bytes ShaderParamBank() {
    // 4 bytes of header and two strides of 400 give 804 bytes. Since a block is 396 bytes long,
    // four bytes are left over at the end of each stride.
    Bytes bank(4 + 2 * 400, 0);
    // The stride is stored low byte first: 400 is 0x190, so the bytes are 0x90 and 0x01. The two
    // bytes after them stay zero.
    bank[0] = 400 & 0xFF;
    bank[1] = 400 >> 8;
    // Each byte holds the low eight bits of its own offset. The stride is not a multiple of 256,
    // so the two blocks differ: the first starts with 4, the second, at offset 404, with 148. A
    // read at a wrong offset therefore gives visibly different data.
    for (std::size_t i = 4; i < bank.size(); ++i) {
        bank[i] = static_cast<std::uint8_t>(i);
    }
    return bank;
}

// A font of a few one-, two- and three-byte glyphs, '*' and a flagged arrow among them.
Bytes FontBinary() {
    datakit::FontBinaryWriter writer(24);
    // The codes are the UTF-8 bytes of a character packed into one number, first byte highest, and
    // not code points: the arrow U+2192 is E2 86 92 and so becomes 0xE28692. They are listed in
    // rising order.
    for (const std::uint32_t code : {0x20u, 0x2Au, 0x41u, 0x62u, 0xC2A0u, 0xC3A9u, 0xE28692u, 0xE38182u}) {
        datakit::FontGlyph glyph;
        glyph.code = code;
        // Codes above 0xFFFF are the three-byte ones, so the arrow and 0xE38182 go to page 1 and
        // the six shorter codes to page 0. The file thus refers to two pages.
        glyph.page = code > 0xFFFF ? 1 : 0;
        glyph.picture = code == 0xE28692u ? 1 : 0;
        glyph.cellWidth = glyph.cellHeight = 24.0f;
        glyph.inkWidth = 18.0f;
        // The widths add up to the cell: 3 blank on the left, 18 of ink and 3 blank on the right
        // make 24.
        glyph.leftBlank = glyph.rightBlank = 3.0f;
        glyph.rightU = glyph.bottomV = 0.5f;
        writer.Add(glyph);
    }
    return writer.Build();
}

// Seeds of the model, motion, texture-animation, collision and layout readers; the first two
// fuzzers take an input whose first byte is even as the file itself.
Bytes Gex2Seed() {
    // The smallest model with all of its parts: one triangle, one mesh, one material, one object
    // and two joints. The indices used in it point at entries that exist, so a run starts from a
    // file that agrees with itself.
    datakit::Gex2ModelDesc model;
    model.attributes = 0x2 | 0x4;
    model.version = 513;
    model.frameCount = 10;
    for (int i = 0; i < 3; ++i) {
        datakit::Gex2VertexDesc v;
        // The bits of i give the corner: 0 is (0, 0), 1 is (1, 0) and 2 is (0, 1), all at z = 0.
        // The three points are not on one line, so the triangle has an area.
        v.position = {float(i & 1), float(i >> 1), 0.0f};
        model.vertices.push_back(v);
    }
    model.meshes = {{{0, 1, 2}}};
    model.materials = {{"CSB0", 0, 1, {{0.0f, {1.0f, 2.0f}, {0, 10}}}}};
    datakit::Gex2ObjectDesc object;
    object.name = "body";
    object.bindings = {{4, 0}, {2, 0}, {3, 0}};
    model.objects = {object};
    // The last number is the parent joint. The first joint has -1 and is the root, and the second
    // names joint 0, so a parent stands before its child in the list.
    model.joints = {{"ido", {0, 0, 0}, -1}, {"koshi", {0, 1, 0}, 0}};
    // The selector 0 is the even first byte that makes the bytes after it count as the file. An
    // odd value would have the rest read as a length choice and patches instead.
    return Selected(0, datakit::Gex2Bytes(model));
}

// Two joints with the same names as those of the model seed, each with keys on one curve and the
// other curves empty.
Bytes RuvSeed() {
    datakit::RuvMotionDesc motion;
    motion.frameCount = 12;
    motion.joints = {{"ido", {}}, {"koshi", {}}};
    // Keys are counted from 0, so with 12 frames the key at 11 is on the last frame. The curve of
    // the second joint ends at 6, which leaves frames after its last key.
    motion.joints[0].curves[1].keys = {{0, 0.0f}, {11, 2.0f}};
    motion.joints[1].curves[4].keys = {{0, 1.0f}, {6, -1.0f}};
    return Selected(0, datakit::RuvBytes(motion));
}

// A floor of 10 by 10 at height 0 and a wall of height 5 along the side z = 0. The two quads share
// vertices 0 and 1, so the six vertices serve both. main calls this once with a grid and once
// without.
Bytes CollisionSeed(bool grid) {
    datakit::CollisionMesh mesh;
    mesh.materials = {{"stone", 1}, {"water", 2}};
    mesh.vertices = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}, {0, 5, 0}, {10, 5, 0}};
    datakit::CollisionObject floor;
    floor.polygons = {datakit::Polygon({0, 1, 2, 3})};
    datakit::CollisionObject wall;
    // An index into the materials above, counted from 0, so the wall is "water". The floor does
    // not set its material and keeps the default.
    wall.material = 1;
    wall.polygons = {datakit::Polygon({0, 1, 5, 4})};
    mesh.parts = {{{floor}}, {{wall}}};
    datakit::CollisionBlockOptions options;
    // Word width and grid are switched together: the seed without a grid uses wide words, the one
    // with a grid does not. The two calls so cover both widths, though not each width with and
    // without a grid.
    options.wideWords = !grid;
    if (grid) {
        // The cell size does not divide the floor's side evenly: 10 / 4 is 2.5 cells, so the grid
        // cannot cover the mesh with whole cells alone.
        options.gridCell = 4.0f;
    }
    return datakit::CollisionBlock(mesh, options);
}

// Dress and party patches of six bytes: character (70 the party), word, value.
Bytes DressPatchSeed() {
    datakit::ByteWriter out;
    const std::uint32_t patches[][3] = {{3, 4, 2}, {3, 1, 45}, {10, 11, 4010}, {10, 0, 299}, {70, 0, 12}, {70, 1, 5}};
    // Each pass writes 1 + 1 + 4 bytes, so the six patches make 36 bytes with no count in front
    // and no padding between. The character and word must fit in a byte; the value has four, which
    // 4010 and 299 need.
    for (const auto& patch : patches) {
        out.U8(static_cast<std::uint8_t>(patch[0]));
        out.U8(static_cast<std::uint8_t>(patch[1]));
        out.U32(patch[2]);
    }
    return out.Take();
}

// A system save as the game writes it: the header block with its record, then a body of zeros; a body
// check of 0 is taken as a file from before the check was kept.
Bytes SystemSaveSeed() {
    // The whole file starts as zeros, and the record copied in below is the one part that changes,
    // so the body and the bytes around the record need no further writes.
    Bytes file(kSystemSaveFileSize, 0);
    // The braces matter: fields not set below, the body check among them, would otherwise hold
    // leftover values. The fixed date, in place of the clock, keeps the seed the same on each run.
    SaveInfo info{};
    info.bodySize = kSystemSaveBody;
    info.used = 1;
    info.year = 2026;
    info.month = 1;
    info.day = 1;
    // The struct's memory is copied straight into the file, so the layout of SaveInfo is the file
    // layout, and a change to its fields changes this seed too.
    std::memcpy(file.data() + kSaveInfoOffset, &info, sizeof info);
    return file;
}

// Two screens, the first with no parts and the second with a panel and an icon, so both an empty
// and a filled screen are read.
Bytes UiLayoutSeed() {
    datakit::UiPartSpec panel;
    panel.name = "panel";
    panel.anchors[0] = "text";
    panel.tracks[0] = {0, 10};
    panel.kind = 3;
    datakit::UiPartSpec icon;
    icon.name = "icon";
    icon.attachJoint = "joint_window_top";
    // The parent is the position in the screen's part list: 0 is the panel, which therefore has to
    // come first in the list below.
    icon.parent = 0;
    icon.id = 4;
    icon.hitWidth = icon.hitHeight = 32.0f;
    return Selected(1, datakit::UiLayoutData({datakit::UiScreenLayout({}), datakit::UiScreenLayout({panel, icon})}));
}

} // namespace

// Builds each seed in memory and writes it under the folder named after its target. Results are
// joined with && from start to end, so after the first failed write no further file is written,
// and the exit code is 1. A wrong number of arguments gives 2.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    // Both images carry their full chain of mip levels: 4, 2, 1 is three levels and 8, 4, 2, 1 is
    // four. In the BC1 image the last two levels are smaller than a 4 by 4 block, yet each still
    // takes a whole block.
    const Bytes rgba = datakit::DdsBytes({4, 4, 3, datakit::DdsFormat::kRgba8, {}, 200});
    const Bytes bc1 = datakit::DdsBytes({8, 8, 4, datakit::DdsFormat::kBc1, {}, 7});
    const Bytes pack = datakit::TexturePack({rgba, bc1});
    // The same texture pack is wrapped one layer at a time: pack, then a typed block that names it
    // "tex", then a container with a raw block beside it. The targets below take the layer they
    // read, and the packed seeds are this block after LZSS.
    const Bytes block = datakit::TypedBlock(2, {"tex"}, {pack});
    const Bytes container = datakit::ContainerBlock({block, datakit::RawBlock(Text("raw data"))});
    bool ok = Write(root / "fuzz_texture", "pack", pack) && Write(root / "fuzz_texture", "rgba", rgba) &&
              Write(root / "fuzz_texture", "bc1", bc1) &&
              Write(root / "fuzz_resource_file", "block", block) &&
              Write(root / "fuzz_resource_file", "container", container) &&
              Write(root / "fuzz_resource_file", "packed", datakit::LzssPack(block)) &&
              Write(root / "fuzz_bin_block", "block", block) && Write(root / "fuzz_bin_block", "container", container) &&
              Write(root / "fuzz_lzss", "block", datakit::LzssPack(block)) &&
              Write(root / "fuzz_texture_pack", "two", pack) &&
              Write(root / "fuzz_csv_table", "names", datakit::ToBytes(datakit::CsvNameText({"tex", "mdl_a", "se_01"}))) &&
              Write(root / "fuzz_system_text", "pair",
                    [] {
                        // The language file comes first and the common file follows directly, with
                        // no length between them. Both come from the same function and differ in
                        // their number of tables.
                        Bytes both = SystemTextFile(datakit::kLanguageTextTableCount);
                        const Bytes common = SystemTextFile(datakit::kCommonTextTableCount);
                        both.insert(both.end(), common.begin(), common.end());
                        return both;
                    }()) &&
              Write(root / "fuzz_shader_param_bank", "two-blocks", ShaderParamBank()) &&
              Write(root / "fuzz_profile_file", "config.ini",
                    Text("[version_param]\nversion_number=100\n[screen_param]\nscreen_type=0\nscreen_size=4\n"
                         "[language_param]\nlanguage_type=1\n")) &&
              Write(root / "fuzz_pad_script", "mission.txt",
                    Text("# walk, fight, guard\n12 0 LS 0 -1*60\n12 60 X*3+A\n12 90 RS 0.5 0\n13 10 START\n"
                         "12 120 LT*20\n")) &&
              Write(root / "fuzz_service_store", "stats.txt",
                    Text("ach.ACH_0=1\nach.ACH_1=0\nint.kills=12\nfloat.time=3.5\n")) &&
              Write(root / "fuzz_save_file", "system", SystemSaveSeed()) &&
              Write(root / "fuzz_font_binary", "font", FontBinary()) &&
              Write(root / "fuzz_action_data", "anim-info", Selected(0, AnimInfoSeed())) &&
              Write(root / "fuzz_action_data", "anim-info-costume", Selected(0, AnimInfoCostumeSeed())) &&
              Write(root / "fuzz_action_data", "action-table", Selected(1, ActionTableSeed())) &&
              Write(root / "fuzz_action_data", "action-params", Selected(3, ActionParamSeed())) &&
              Write(root / "fuzz_action_data", "ride-action-table", Selected(1, RideActionTableSeed())) &&
              Write(root / "fuzz_hair_table", "styles",
                    datakit::HairStyleTableBytes({{1, 0, 2}, {0, 1, 0}})) &&
              Write(root / "fuzz_hair_table", "highlights",
                    datakit::HairHighlightTableBytes({2, 2, 6, {{1, 2, 3, 4, 5, 6}, {}, {}, {255, 9}}})) &&
              Write(root / "fuzz_mission_event", "every-command",
                    datakit::MissionEventCommandFile(
                        {{datakit::event::Cast(0, {1, -1, -1}), datakit::event::Move(0, 1, 1.0f, 0.0f, 1.0f, false),
                          datakit::event::Turn(104, 90.0f), datakit::event::Motion(1, 1),
                          datakit::event::Show(0, 1, true), datakit::event::Talk(0, 0),
                          datakit::event::Camera(0, 1, 0, 3, {1, 2}, 0, {0, 1, 0}), datakit::event::Screen(7, 30.0f),
                          datakit::event::Effect(true, 1, "spark", false, 1, true, {0.0f, 1.0f, 0.0f}),
                          datakit::event::Sound("se", 6), datakit::event::Wait(0.5f), datakit::event::GroupEnd(),
                          datakit::event::Effect(false, 1, "spark", false, 0, false, {})}})) &&
              Write(root / "fuzz_mission_trigger", "three",
                    datakit::MissionEventFile({{{0, {3, -1, 95}}}, {}, {{4, {1, 2, 3}}, {0, {7, 8, -1}}}})) &&
              Write(root / "fuzz_result_booking", "clear",
                    [] {
                        // Mission 0 cleared by character 0: 125 kills, 60 damage of 400 HP, 2000 experience.
                        datakit::ByteWriter out;
                        for (const std::uint8_t b : {0, 0, 0, 2, 1, 0, 1, 0}) { // mission, character, answer, flags
                            out.U8(b);
                        }
                        // From here on the fields are four bytes each. With the 8 single bytes
                        // before, these 2 words, then 10 and then 5, the part in front of the
                        // mission block is 8 + 8 + 40 + 20 = 76 bytes, and a word added or dropped
                        // would shift all that follows.
                        out.U32(60 * 75);
                        out.U32(0);
                        // The words have a fixed order: 125 kills first, 60 damage third, 2000
                        // experience fourth. 0x43C80000 is the bit pattern of the float 400.0, the
                        // HP, written as an integer because the list holds whole words.
                        for (const std::uint32_t word : {125u, 0u, 60u, 2000u, 0u, 0x43C80000u, 0u, 5200u, 0u, 0u}) {
                            out.U32(word);
                        }
                        for (const std::uint32_t word : {0u, 0u, 0u, 900u, 0u}) {
                            out.U32(word);
                        }
                        MissionInfo info = datakit::BlankMissionInfo();
                        info.rewardKind = 4;
                        info.rewardId = 5301;
                        // Mission 1 exists, because the block below holds two missions. Both are
                        // made from this same info, so the second one names mission 1 as well.
                        info.nextMission = 1;
                        const Bytes block =
                            datakit::MissionBlock({{{info}, {{0, 1}}, {{5, 0, 0, 0}}}, {{info}, {}, {{0, 0, 0, 0}}}});
                        // The block goes last and has no length in front of it: it is whatever
                        // remains after the fixed part.
                        out.Bytes(block.data(), block.size());
                        return out.Take();
                    }()) &&
              Write(root / "fuzz_mission_block", "three",
                    [] {
                        MissionInfo info = datakit::BlankMissionInfo();
                        info.clearKind = 3;
                        info.failKind = 0;
                        info.timeLimit = 10.0f;
                        info.rewardKind = 3;
                        info.rewardId = 75;
                        // The copy is taken after the clear, fail, time and reward fields are set,
                        // so both share them. The lines below then change the copy alone, and the
                        // second mission gets one of each.
                        MissionInfo opened = info;
                        opened.openKind = 0;
                        opened.openValue = 0;
                        opened.clearKind = 6;
                        // Three missions of different shape: one info with a list of one and two
                        // entries in the last list, then two infos with an empty middle list, then
                        // a mission with all its lists empty.
                        return datakit::MissionBlock({{{info}, {{0, 1}}, {{5, 0, 0, 0}, {7, 1, 2, 0}}},
                                                      {{info, opened}, {}, {{6, 0, 0, 0}}},
                                                      {}});
                    }()) &&
              Write(root / "fuzz_placement", "enemies",
                    [] {
                        // The first number given to the writer goes with the sort of record: in
                        // these seeds 0 is used for enemies and groups, 1 for objects, 2 for items
                        // and 3 for events. The enemy and the group here are in blocks 0 and 1 of
                        // the first sort.
                        datakit::PlacementWriter writer;
                        datakit::EnemyPlacement enemy;
                        enemy.head.kind = 70;
                        writer.AddEnemy(0, 0, enemy);
                        datakit::GroupPlacement group;
                        group.members[0] = {83, 2};
                        writer.AddGroup(0, 1, group);
                        // Adds a block with no records, so that a reader also meets a block that
                        // is present but empty.
                        writer.AddEmptyBlock(3, 0);
                        return writer.Build();
                    }()) &&
              Write(root / "fuzz_placement", "stage",
                    [] {
                        datakit::StageFileWriter writer;
                        writer.AddEvent({});
                        datakit::PathPointDesc a;
                        datakit::PathPointDesc b;
                        b.pos = {4.0f, 0.0f, 3.0f};
                        // Two paths of different length, two points and three. The second one
                        // comes back to the point it started from.
                        writer.SetPaths({{a, b}, {b, a, b}});
                        return writer.Build();
                    }()) &&
              Write(root / "fuzz_event_area", "area",
                    [] {
                        // Group id 1 ties this seed together: the enemy group, the boss and the
                        // first event all carry it. Changing it in one place would separate that
                        // record from the others.
                        datakit::PlacementWriter placement;
                        datakit::GroupPlacement group;
                        group.groupId = 1;
                        group.members[0] = {70, 3};
                        group.members[1] = {83, 2};
                        placement.AddGroup(0, 0, group);
                        datakit::EnemyPlacement boss;
                        boss.head.kind = 95;
                        boss.groupId = 1;
                        placement.AddEnemy(0, 0, boss);
                        datakit::EventPlacement fight = datakit::SquareEvent(18, -1, 0.0f, 0.0f, 8.0f);
                        fight.groupId = 1;
                        placement.AddEvent(3, 0, fight);
                        datakit::EventPlacement walls = datakit::SquareEvent(19, 1, 0.0f, 0.0f, 8.0f);
                        walls.barrierId = {0, 1, -1, -1};
                        placement.AddEvent(3, 0, walls);
                        datakit::EventPlacement trigger = datakit::SquareEvent(22, 3, 0.0f, 10.0f, 4.0f);
                        trigger.values = {0, 1, 0};
                        placement.AddEvent(3, 0, trigger);
                        datakit::StageFileWriter stage;
                        datakit::EventPlacement wall = datakit::SquareEvent(30, 0, 0.0f, 5.0f, 30.0f);
                        wall.groupId = 0;
                        wall.head.scale = {1.0f, 20.0f, 1.0f};
                        stage.AddEvent(wall);
                        const datakit::Bytes a = placement.Build();
                        const datakit::Bytes b = stage.Build();
                        datakit::Bytes out(4);
                        // The length of the placement data stands in front, so the stage data
                        // starts at offset 4 + n and runs to the end of the input.
                        const std::uint32_t n = static_cast<std::uint32_t>(a.size());
                        std::memcpy(out.data(), &n, 4);
                        out.insert(out.end(), a.begin(), a.end());
                        out.insert(out.end(), b.begin(), b.end());
                        return out;
                    }()) &&
              Write(root / "fuzz_gimmick_param", "three",
                    [] {
                        datakit::GimmickRecordDesc crate;
                        crate.breakSound = 8;
                        datakit::GimmickRecordDesc drum;
                        drum.kind = 4;
                        drum.breakEffect = 2;
                        // The first id list, under -1, has id 0 and the second, under 0, has ids 0
                        // and 1, both within the three records. The crate is stored twice, at
                        // positions 0 and 2, and the last part of the block is left out.
                        return datakit::GimmickParamBlock(
                            {std::vector<datakit::GimmickIdList>{{-1, {0}, {}}, {0, {0, 1}, {}}},
                             std::vector<datakit::GimmickRecordDesc>{crate, drum, crate}, std::nullopt});
                    }()) &&
              Write(root / "fuzz_gimmick_objects", "barrels",
                    [] {
                        // Two 16-bit cuts, then the parameters (a barrel of three stages, a physics
                        // barrel that launches at 20, a sign and a bomb), a placement of those objects
                        // and three items, and a stage file whose object table places two more.
                        datakit::GimmickRecordDesc barrel;
                        barrel.vitality = 30.0f;
                        barrel.breakStages = 3;
                        datakit::GimmickRecordDesc rolling;
                        rolling.kind = 5;
                        rolling.vitality = 20.0f;
                        rolling.launchPush = 2;
                        rolling.launchRise = 1;
                        datakit::GimmickRecordDesc sign;
                        sign.kind = 3;
                        sign.vitality = -1.0f;
                        datakit::GimmickRecordDesc bomb;
                        bomb.kind = 4;
                        bomb.blastRadius = 5.0f;
                        bomb.attackDamage = 128.0f;
                        // The order of the records gives the ids used further down: 0 is the
                        // barrel, 1 the rolling one, 2 the sign and 3 the bomb. Reordering this
                        // list would change what the placement and stage objects refer to.
                        const datakit::Bytes param = datakit::GimmickParamBlock(
                            {std::vector<datakit::GimmickIdList>{{-1, {0, 1, 2, 3}, {}}},
                             std::vector<datakit::GimmickRecordDesc>{barrel, rolling, sign, bomb}, std::nullopt});
                        datakit::PlacementWriter placement;
                        // Places each of the four records once, 3 apart along x, at 0, 3, 6 and 9.
                        // Object 0 alone has an item, number 0; the others have -1.
                        for (std::int16_t id = 0; id < 4; ++id) {
                            datakit::ObjectPlacement object;
                            object.object = id;
                            object.item = id == 0 ? 0 : -1;
                            object.head.pos = {3.0f * id, 0.0f, 3.0f};
                            placement.AddObject(1, 0, object);
                        }
                        // The item number is also used as the x position, so the three items stand
                        // at 0, 9 and 7 and do not overlap. The values are spelled as int16_t
                        // because a braced list in a loop needs one common type.
                        for (const std::int16_t kind : {std::int16_t{0}, std::int16_t{9}, std::int16_t{7}}) {
                            datakit::ItemPlacement item;
                            item.item = kind;
                            item.head.pos = {static_cast<float>(kind), 0.0f, 8.0f};
                            placement.AddItem(2, 0, item);
                        }
                        datakit::StageFileWriter stage;
                        datakit::ObjectPlacement boxed;
                        boxed.object = 0;
                        boxed.head.pos = {-6.0f, 0.0f, -3.0f};
                        stage.AddObject(boxed);
                        // The stage adds objects 0 and 2, the barrel and the sign, at x = -6 and x
                        // = 6, away from the four placed above.
                        boxed.object = 2;
                        boxed.head.pos = {6.0f, 0.0f, -3.0f};
                        stage.AddObject(boxed);
                        const datakit::Bytes placed = placement.Build();
                        const datakit::Bytes table = stage.Build();
                        // Each cut is a size in 16 bits, so the parameters and the placement must
                        // both stay below 65536 bytes; a larger size would wrap and the parts
                        // would be split in the wrong place. The stage file needs no cut, as it is
                        // the remainder.
                        const std::uint16_t cut[2] = {static_cast<std::uint16_t>(param.size()),
                                                      static_cast<std::uint16_t>(placed.size())};
                        datakit::Bytes out(4);
                        std::memcpy(out.data(), cut, 4);
                        out.insert(out.end(), param.begin(), param.end());
                        out.insert(out.end(), placed.begin(), placed.end());
                        out.insert(out.end(), table.begin(), table.end());
                        return out;
                    }()) &&
              Write(root / "fuzz_pyl", "blink", datakit::PylBytes({{0, 0, 0, 0}, {0, 1, 1, 0}})) &&
              Write(root / "fuzz_kaz", "camera",
                    [] {
                        // A camera file comes from the same writer as the motion seed, with the
                        // camera part set as well. The joints "camera" and "target" have keys on
                        // one curve each and "focal" has none. With 4 frames, the key at 3 is on
                        // the last one.
                        datakit::RuvMotionDesc desc;
                        desc.frameCount = 4;
                        desc.camera = datakit::KazCameraDesc{{1.0f, 2.0f, 3.0f}, 1.417f, 35.0f};
                        desc.joints = {{"camera", {}}, {"target", {}}, {"focal", {}}};
                        desc.joints[0].curves[0].keys = {{0, 0.0f}, {3, 3.0f}};
                        desc.joints[1].curves[2].keys = {{0, 5.0f}};
                        return datakit::RuvBytes(desc);
                    }()) &&
              Write(root / "fuzz_combo_data", "two-charas",
                    [] {
                        // Level index 9 and ranks 2 and 5, then two characters' move lists: a line linked
                        // along with a locked step, a triangle linked down, a mark, a hold and a rapid press.
                        datakit::ComboStyle style{};
                        // Step 0 gets the link pairs {1, 1} and {0, 9}; step 1 gets {1, 2} and
                        // {-1, -1}, and so on, so the second pair is in use for step 0 alone. The
                        // fifth value is 0, 4, 8 and 12, different for each step.
                        for (std::int32_t c = 0; c < 4; ++c) {
                            datakit::ComboStep& step = style[0][static_cast<std::size_t>(c)];
                            step = {0, 2, c == 1 ? std::uint8_t{1} : std::uint8_t{0},
                                    c == 2 ? std::uint8_t{1} : std::uint8_t{0}, static_cast<std::uint8_t>(4 * c),
                                    {{1, c + 1}, {c == 0 ? 0 : -1, c == 0 ? 9 : -1}}};
                        }
                        // Position 9 is the one named by the second link of step 0, so that link
                        // has a filled step to lead to.
                        style[0][9] = {1, 1, 0, 0, 1};
                        Bytes bytes = {9, 2, 5};
                        // One character has a single style and the other three, so the two take up
                        // different amounts of the data.
                        const Bytes combo = datakit::BuildComboData(
                            {datakit::ComboChara{{style}}, datakit::ComboChara{{style, style, style}}});
                        bytes.insert(bytes.end(), combo.begin(), combo.end());
                        return bytes;
                    }()) &&
              Write(root / "fuzz_game_tables", "move-list",
                    [] {
                        // A selector byte, then move-list data of two characters.
                        datakit::ComboStyle style{};
                        style[0][2] = {0, 1, 0, 0, 5};
                        Bytes bytes = {0};
                        const Bytes combo = datakit::BuildComboData(
                            {datakit::ComboChara{{style}}, datakit::ComboChara{{style, style}}});
                        bytes.insert(bytes.end(), combo.begin(), combo.end());
                        return bytes;
                    }()) &&
              Write(root / "fuzz_text_layout", "wrapped", [] {
                  // Eight bytes of block choices (word wrap, a 128-pixel box), then the text.
                  Bytes bytes = {0x07, 0x02, 0x01, 0x10, 0x40, 0x00, 0x00, 0x01};
                  // Mixes one-, two- and three-byte characters with a tab, a CR LF pair and a lone
                  // 0x80, which is no valid UTF-8 start byte. The letter after \x80 is y on
                  // purpose of syntax: a hex digit such as b there would be read as part of the
                  // escape.
                  const Bytes text = Text("Ab b\xC3\xA9 \xE3\x81\x82\t\r\nx\x80y b");
                  bytes.insert(bytes.end(), text.begin(), text.end());
                  return bytes;
              }());
    // One compile gives both the script and its messages, which are written for two different
    // targets below, so the two seeds belong to the same story.
    const datakit::AdvCompiled story = datakit::AdvCompileScript(
        "part 0 0 0 0\nscreen 16 2\nwait 1\nsay 3 v_001 Hello.\nease 10 0.25 0.25\ncamera_rot 0 170 0\n"
        "wait_tracks 1\nswap_list 1 -1 -1 -1 -1\nswap -1 -1 -1 -1 -1\n",
        0);
    datakit::AdvStageSpec stage;
    stage.points = {{1.0f, 0.0f, 2.0f, 7}};
    stage.bases = {{0.0f, 0.0f, 0.0f, 90.0f}};
    stage.effects = {{"fx", "bone", true, false}};
    // Starting with ok keeps an earlier failure: these writes are skipped when one above has
    // failed, and a success here cannot hide it.
    ok = ok && Write(root / "fuzz_adv_script", "talk", story.script) &&
         Write(root / "fuzz_adv_data", "messages", datakit::AdvMessageDataBytes({story.messages})) &&
         Write(root / "fuzz_adv_data", "stage", datakit::AdvStageDataBytes(stage)) &&
         Write(root / "fuzz_novel_text", "page",
               Text("<f_ac>One<w_3>[\xE2\x96\xBD]<b_bgm>Two<v_cue>\nthree<t_bgm>[\xE2\x97\x87]"));
    ok = ok && Write(root / "fuzz_talk_file", "chara-talk", TalkFilesSeed());
    ok = ok && Write(root / "fuzz_gex2", "model", Gex2Seed()) && Write(root / "fuzz_ruv", "motion", RuvSeed()) &&
         Write(root / "fuzz_wox", "table",
               datakit::WoxTableBytes({{"water", "lava"}, {7, 9}, {{1, 7}, {0, 9}, {2, 0}}})) &&
         Write(root / "fuzz_collision_block", "floor-wall", CollisionSeed(false)) &&
         Write(root / "fuzz_collision_block", "grid", CollisionSeed(true)) &&
         Write(root / "fuzz_height_grid", "two-layers",
               datakit::BuildHeightGrid({}, {{0.0f, 0.0f, 2, 2, {{50, 1}, {100, 2}, {150, 3}, {200, 4}}},
                                             {0.0f, 0.0f, 2, 1, {{0, 255}, {25, 7}}}})) &&
         Write(root / "fuzz_ui_layout", "two-parts", UiLayoutSeed()) &&
         Write(root / "fuzz_chara_sets", "dresses", DressPatchSeed());
    {
        BossPhaseRecord phases[3] = {{1, 60}, {4, 50}, {2, 100}};
        // Phases 0 and 2 have the opening mark and phase 1 does not, so the table has both cases,
        // with a marked phase following an unmarked one.
        phases[0].opening = phases[2].opening = 1;
        phases[1].blastsPerStagger = 3;
        const SerpentRow row{{1, 1, 2, 3, 100, 0, 200, 90}};
        ok = ok && Write(root / "fuzz_chara_tables", "boss-data",
                         datakit::BuildBossData({phases[0], phases[1], phases[2]}, {row, row}));
        AttachEffectRecord trail;
        // The names are fixed arrays inside the record. Passing sizeof makes snprintf cut a name
        // that is too long and still end it with a zero.
        std::snprintf(trail.name, sizeof(trail.name), "com_trail00");
        std::snprintf(trail.joint, sizeof(trail.joint), "hips");
        trail.trigger = 0;
        // Three lists of two, zero and one entries. The empty one sits in the middle, so a reader
        // has to pass over it to find the third.
        ok = ok && Write(root / "fuzz_chara_tables", "attach-effects",
                         datakit::BuildAttachEffectTable({{trail, trail}, {}, {trail}}));
        HitPartRecord head;
        head.part = 0;
        std::snprintf(head.jointA, sizeof(head.jointA), "head");
        head.radius = 150;
        ok = ok && Write(root / "fuzz_chara_tables", "hit-parts", datakit::BuildHitPartFile(0, {head, head, head}));
        ok = ok && Write(root / "fuzz_chara_tables", "head-acts",
                         datakit::BuildHeadActTable({{0, {-90, 90, 45, -45, 80, 80, 10, 1000}}, {2, {}}}));
    }
    // The record fields are 3, 0 and 136 bytes long, the last filled with sevens, and the lists
    // have 2, 0 and 1 entries, so lengths of zero occur in both. For the last target the first
    // byte is 1 in front of the wave table and 0 in front of the final-battle table.
    ok = ok &&
         Write(root / "fuzz_net_record", "fields", datakit::NetRecordBytes({{1, 2, 3}, {}, Bytes(136, 7)})) &&
         Write(root / "fuzz_net_record", "lists", datakit::NetListBlock({{5, 6}, {}, {7}})) &&
         Write(root / "fuzz_dormant_tables", "waves",
               Selected(1, datakit::WaveTableBytes({{{0, 2}, {13, 1}}, {}, {{5, 3}}}))) &&
         Write(root / "fuzz_dormant_tables", "final-battle", Selected(0, FinalBattleSeed()));
    // These seeds bring their own target folder and file name, so a new one in SoundSeeds needs no
    // change here.
    for (const SeedFile& seed : SoundSeeds()) {
        ok = ok && Write(root / seed.target, seed.name, seed.bytes);
    }
    // The result of all the writes is looked at here, once. The message names the root and not the
    // file that failed; files written before the failure stay on disk.
    if (!ok) {
        std::fprintf(stderr, "fuzz_seeds: cannot write below %s\n", root.c_str());
        return 1;
    }
    return 0;
}
