/*
 * Generates the data folder: the resident blocks and system texts are built here, and the other
 * sample writers are called for the rest. WriteSampleData is the driver; ResidentFileBlock picks
 * by id the builder of a resident file, so a caller can get a block without touching the disk. One
 * file name table is shared by the run: entries are added along the way and the table itself goes
 * out last. Languages are handled by index, which must mean the same language in the folder, code
 * and text file arrays. The first failed write ends the run with false.
 */
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleCharacter.h"
#include "tools/sampledata/SampleCommonUi.h"
#include "tools/sampledata/SampleOptionUi.h"
#include "tools/sampledata/SampleCutin.h"
#include "tools/sampledata/SampleEffectFiles.h"
#include "tools/sampledata/SampleEnemies.h"
#include "tools/sampledata/SampleCharaEffects.h"
#include "tools/sampledata/SampleFace.h"
#include "tools/sampledata/SampleGameTables.h"
#include "tools/sampledata/SamplePlayer.h"
#include "tools/sampledata/SampleHair.h"
#include "tools/sampledata/SampleHitAreas.h"
#include "tools/sampledata/SampleHubMenu.h"
#include "tools/sampledata/SampleResult.h"
#include "tools/sampledata/SampleHubRoom.h"
#include "tools/sampledata/SampleHubStreams.h"
#include "tools/sampledata/SampleHud.h"
#include "tools/sampledata/SampleLensFlare.h"
#include "tools/sampledata/SampleCharaSelect.h"
#include "tools/sampledata/SampleProfile.h"
#include "tools/sampledata/SampleMissionSelect.h"
#include "tools/sampledata/SampleMissions.h"
#include "tools/sampledata/SampleFlag.h"
#include "tools/sampledata/SampleObjects.h"
#include "tools/sampledata/SamplePhysics.h"
#include "tools/sampledata/SampleRoleTable.h"
#include "tools/sampledata/SampleSound.h"

#include "Game/Obj/Battle/EnemyWaveCtrl.h"
#include "Source_Dx11/Io/BinBlock.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/ColorGradingPackWriter.h"
#include "tools/datakit/DdsWriter.h"
#include "tools/datakit/FileNameTableWriter.h"
#include "tools/datakit/MissionTriggerWriter.h"
#include "tools/datakit/SystemTextWriter.h"
#include "tools/datakit/TexturePackWriter.h"
#include "tools/sampledata/SampleBootScreens.h"
#include "tools/sampledata/SampleFonts.h"
#include "tools/sampledata/SampleMovies.h"
#include "tools/sampledata/SampleSchoolUi.h"
#include "tools/sampledata/SampleStage.h"
#include "tools/sampledata/SampleAreas.h"
#include "tools/sampledata/SampleMissionEvent.h"
#include "tools/sampledata/SampleStory.h"
#include "tools/sampledata/SampleStageFiles.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace sampledata {
namespace {

using datakit::Bytes;

// One resident file of the list. A localised id still has a single name table entry, but
// WriteSampleData writes one copy of it for each of the six languages.
struct SampleFile {
    std::int32_t id;
    bool localised; // one copy per language folder
};

// The resident files of the boot, the physics lists and the sound start-up files. Their readers belong to
// other subsystems: each gets a valid block of the kind the resource layer builds, and the entry's content
// grows with the reader that lands.
constexpr SampleFile kFiles[] = {
    {14060, false},
    {9227, false},
    {14352, false},
    {9250, false},
    {623, false},
    {630, false},
    {9255, true},
    {627, false},
    {626, false},
    {415, false},
    {425, false},
    {466, false},
    {476, false},
    {638, false},
    {628, false},
    {634, false},
    {14369, false},
    {9258, true},
    {9259, false},
    {14370, false},
    {14371, false},
    {14382, false},
    {14383, false},
    {14198, false},
    {14200, false},
    {14199, false},
    {14201, false},
    {14202, false},
    {16423, false},
    {16418, false},
    {10546, false},
    {10547, false},
    {10548, false},
    {14205, false},
    {14089, false},
    {9298, false},
    {14207, false},
    {14208, false},
    {14209, false},
    {14385, false},
    {14386, false},
    {14210, false},
    {14211, false},
    {14061, true},
    {14081, false},
    {14082, false},
    {14083, false},
    {14084, false},
    {15712, false},
    {15713, false},
    {14384, false},
    {14407, false},
    {14408, false},
    {14409, false},
    {15714, false},
    {16422, false},
    {16423, false},
    {16424, false},
    {16425, false},
    {16426, false},
    {14469, false},
    {14569, false},
    {14570, false},
    {14571, false},
    {14572, false},
    {14411, false},
    {14573, false},
    {14574, false},
    // physics category lists and the costume categories' chains
    {10886, false},
    {10888, false},
    {10889, false},
    {10890, false},
    {10891, false},
    {10892, false},
    {10893, false},
    {12134, false},
    {12135, false},
    {12136, false},
    {12137, false},
    {12138, false},
    {10894, false},
    {12139, false},
    {11044, false},
    {12289, false},
    // sound configuration and the start-up banks 4, 8, 5, 6, 1, 117
    {10425, false},
    {10430, false},
    {10434, false},
    {10431, false},
    {10432, false},
    {10427, false},
    {10543, false},
};

// Language folders below GameData/Localize/, and the data folder itself for language 5.
constexpr std::array<const char*, 6> kLanguageFolders = {"Localize/EN/", "Localize/FR/",  "Localize/KO/",
                                                         "Localize/CH/", "Localize/CH2/", ""};

// System texts: the language files of English, French, Korean, the two Chinese sets and Japanese, and the
// common file of voice subtitles.
constexpr std::array<std::int32_t, 6> kLanguageTextFiles = {13391, 13392, 13393, 13394, 13395, 13390};
// Same order as kLanguageFolders and kLanguageTextFiles: index 1 gives Localize/FR/, 13392 and fr.
// A new or moved language must change all three arrays together, and WordsOf takes the same index.
constexpr std::array<const char*, 6> kLanguageCodes = {"en", "fr", "ko", "ch", "ch2", "jp"};
constexpr std::int32_t kCommonTextFile = 13396;
// The close, yes and no labels are entries of table 0; the button tags are in table 2.
constexpr int kCloseText = 1203;
constexpr int kYesLabelText = 38;
constexpr int kNoLabelText = 41;
constexpr int kButtonTagText = 3105;
constexpr int kButtonTagCount = 15;
// The texts are read as the files' bytes, not built as blocks.
constexpr std::uint8_t kPlainFile = 1;

// Later steps may replace what earlier ones set, so their order counts. The language must be 0 to
// 5, as it indexes kLanguageCodes unchecked.
Bytes LanguageTexts(std::size_t language) {
    const char* code = kLanguageCodes[language];
    datakit::SystemTextFileWriter file(datakit::kLanguageTextTableCount);
    file.Table(0).Set(kCloseText, WordsOf(language).close);
    static constexpr std::array<const char*, kButtonTagCount> kTags = {
        "<A>",  "<BB>", "<X>",  "<Y>",  "\u2195", "\u2194", "<LB>", "<LT>",
        "<RB>", "<RT>", "<LS>", "<RS>", "<L3>",   "<R3>",   "<ST>"};
    for (int slot = 0; slot < kButtonTagCount; ++slot) {
        // Slot 0 lands at entry 3105 and slot 14 at 3119. kTags must hold kButtonTagCount strings:
        // a shorter list would still compile and leave null pointers at its end.
        file.Table(2).Set(kButtonTagText + slot, kTags[static_cast<std::size_t>(slot)]);
    }
    // Every table gets a text at entry 0, such as "sample text fr 3". This has to come before the
    // feature texts below, which take over that entry where they need it, as AddSampleIntroTexts
    // does in table 4.
    for (int k = 0; k < datakit::kLanguageTextTableCount; ++k) {
        file.Table(k).Set(0, std::string("sample text ") + code + " " + std::to_string(k));
    }
    file.Table(0).Set(kYesLabelText, WordsOf(language).yes);
    file.Table(0).Set(kNoLabelText, WordsOf(language).no);
    // Item 0's name takes the place of table 8's placeholder.
    AddSampleUnlockNames(file);
    AddSampleBootTexts(file);
    AddSampleHubMenuTexts(file);
    AddSampleStoryTexts(file);
    AddSampleMissionSelectTexts(file);
    AddSampleCharaSelectTexts(file);
    AddSampleProfileTexts(file);
    AddSampleIntroTexts(file);
    AddSamplePauseTexts(file);
    AddSampleResultTexts(file);
    AddSampleOptionTexts(file, language);
    return file.Build();
}

Bytes CommonTexts() {
    datakit::SystemTextFileWriter file(datakit::kCommonTextTableCount);
    // One table per speaker. The placeholders go in first so that a caption for entry 0 can take
    // the place of one.
    for (int speaker = 0; speaker < datakit::kCommonTextTableCount; ++speaker) {
        file.Table(speaker).Set(0, "speaker " + std::to_string(speaker));
    }
    AddSampleVoiceCaptions(file);
    return file.Build();
}

std::string FileName(std::int32_t id) {
    char name[48];
    // The id is padded to five digits: 623 gives system/resident/00623.bin. Even the longest
    // 32-bit id fits the 48 characters.
    std::snprintf(name, sizeof(name), "system/resident/%05d.bin", id);
    return name;
}

// The fill value is the caller's, so that placeholder images of different files can be told apart.
Bytes PlaceholderImage(std::uint8_t fill) {
    datakit::DdsImage image;
    image.width = 8;
    image.height = 8;
    image.fill = fill;
    return datakit::TexturePack({datakit::DdsBytes(image)});
}

// The common UI textures are texture packs; every other file is a raw block with a small CSV table until
// its reader's writer lands.
bool IsTextureFile(std::int32_t id) {
    return id == 626 || id == 628;
}

// The action scenes' colour-grading tables: table 0 leaves the image as it is, the others tint it
// (warm to cool) so a chosen table shows on screen.
constexpr int kGradingTableCount = 20;

Bytes GradingPackBlock() {
    std::vector<datakit::GradingTable> tables;
    // The identity table has to go in first to be table 0; the loop below therefore starts at 1.
    tables.push_back(datakit::IdentityGradingTable());
    for (int k = 1; k < kGradingTableCount; ++k) {
        // t runs from 1/19 at table 1 to 1 at table 19. Red is scaled by 1.1 - 0.2t and blue by
        // 0.9 + 0.2t: table 1 gives about 1.089 and 0.911, table 19 gives 0.9 and 1.1. Green is
        // unchanged.
        const float t = static_cast<float>(k) / static_cast<float>(kGradingTableCount - 1);
        tables.push_back(datakit::MakeGradingTable([t](float r, float g, float b) {
            return std::array<float, 3>{r * (1.1f - 0.2f * t), g, b * (0.9f + 0.2f * t)};
        }));
    }
    // All 20 tables travel as one entry named "grading"; the tables have no names of their own, so
    // their order is what tells them apart.
    return datakit::PackBlock(Vyxlib::kBinTexturePack, {{{"grading"}, datakit::ColorGradingPack(tables)}});
}

constexpr std::int32_t kGradingPackFile = 14211;
constexpr std::int32_t kBlobShadowFile = 623;

// The blob shadows' image "shadow": white, its alpha falling from the centre to nothing at the edge.
Bytes BlobShadowPack() {
    constexpr std::uint32_t kSize = 32;
    // All four channels start at 255 and the loop changes only the alpha, so the colour stays
    // white up to the edge.
    std::vector<std::uint8_t> texels(kSize * kSize * 4, 255);
    for (std::uint32_t y = 0; y < kSize; ++y) {
        for (std::uint32_t x = 0; x < kSize; ++x) {
            // Half a texel is added to sample at texel centres, which keeps the spot symmetric: x
            // = 0 maps to -0.96875 and x = 31 to 0.96875.
            const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
            // One minus the squared distance from the centre. The corners lie beyond distance 1
            // and would go negative, so the clamp brings them to 0 before the cast to a byte; the
            // four middle texels get 254.
            const float fall = std::max(0.0f, 1.0f - (dx * dx + dy * dy));
            texels[(y * kSize + x) * 4 + 3] = static_cast<std::uint8_t>(fall * 255.0f);
        }
    }
    std::vector<std::string> names;
    std::vector<Bytes> images;
    // Names and images run in parallel, so whatever adds to one must add to the other. The glyphs
    // go in first and "shadow" follows them as the last image.
    AddButtonGlyphs(names, images); // the common button glyphs share the file
    names.emplace_back("shadow");
    images.push_back(datakit::DdsFileBytes(datakit::RgbaDds(kSize, kSize, std::move(texels))));
    return datakit::PackBlock(Vyxlib::kBinTexturePack, {{names, datakit::TexturePack(images)}});
}

// Reports a failed write itself, so a caller only has to pass the false on.
bool Write(const std::filesystem::path& path, const Bytes& bytes) {
    if (!datakit::WriteFileBytes(path, bytes)) {
        std::fprintf(stderr, "sampledata: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

// The tests run in order and the first that accepts the id wins, so an id claimed by two builders
// gets the earlier one's block. Builders that return a finished block are passed through; those
// that return bare table bytes are wrapped with RawBlock. Every id gets an answer, since one that
// no builder claims ends at the CSV row at the bottom.
Bytes ResidentFileBlock(std::int32_t id) {
    if (IsSampleSoundFile(id)) {
        return SampleSoundBlock(id);
    }
    if (id == kGradingPackFile) {
        return GradingPackBlock();
    }
    if (id == kBlobShadowFile) {
        return BlobShadowPack();
    }
    if (id == kSampleHitAreaFile) {
        return SampleHitAreaBlock();
    }
    if (id == kSampleRoleTableFile) {
        return datakit::RawBlock(SampleRoleTable());
    }
    if (id == kSampleLensFlareFile) {
        return SampleLensFlareBlock();
    }
    // An empty optional means that the builder does not hold this id, and the search goes on. The
    // tests below use the same convention.
    if (auto story = SampleStoryBlock(id); story.has_value()) {
        return *story;
    }
    if (auto pack = SampleResultPack(id); pack.has_value()) {
        return *pack;
    }
    if (auto ui = SampleCommonUiBlock(id); ui.has_value()) {
        return *ui;
    }
    if (auto event = SampleMissionEventFile(id); event.has_value()) {
        return *event;
    }
    if (const auto missions = SampleMissionBlock(id); missions.has_value()) {
        return datakit::RawBlock(*missions);
    }
    if (const auto table = SampleCharaEffectTable(id); table.has_value()) {
        return datakit::RawBlock(*table);
    }
    if (const auto table = SampleFaceTable(id); table.has_value()) {
        return datakit::RawBlock(*table);
    }
    if (const auto table = SampleGameTable(id); table.has_value()) {
        return datakit::RawBlock(*table);
    }
    if (const auto player = SamplePlayerTable(id); player.has_value()) {
        return datakit::RawBlock(*player);
    }
    if (const auto physics = SamplePhysicsFile(id); physics.has_value()) {
        return datakit::RawBlock(*physics);
    }
    if (const auto hair = SampleHairTable(id); hair.has_value()) {
        return datakit::RawBlock(*hair);
    }
    if (id == kHubFaceFile) {
        return SampleFacePack();
    }
    if (auto pack = SampleProfileBlock(id); pack.has_value()) {
        return *pack;
    }
    if (id == kGimmickParamFile) {
        return GimmickParamFile();
    }
    if (auto objects = SampleObjectBlock(id); objects.has_value()) {
        return *objects;
    }
    if (auto hud = SampleHudBlock(id); hud.has_value()) {
        return *hud;
    }
    if (id == kTutorialPictureFile) {
        return TutorialPicturePack();
    }
    // Reached only when no builder above has claimed the id. File 626 would get one image named
    // "sample626", filled with 626 & 0xFF = 114.
    if (IsTextureFile(id)) {
        return datakit::PackBlock(
            Vyxlib::kBinTexturePack,
            {{{"sample" + std::to_string(id)}, PlaceholderImage(static_cast<std::uint8_t>(id & 0xFF))}});
    }
    // The last resort is a raw block whose text holds "id" and "sample" plus the number, which
    // shows in the bytes which file they belong to.
    return datakit::RawBlock(datakit::ToBytes(datakit::CsvNameText({"id", "sample" + std::to_string(id)})));
}

Bytes SampleLanguageTextFile(std::size_t language) {
    // LanguageTexts does not check its index, so 6 or more is turned into 0 first.
    return LanguageTexts(language < kLanguageTextFiles.size() ? language : 0);
}

Bytes SampleCommonTextFile() {
    return CommonTexts();
}

bool WriteSampleData(const std::filesystem::path& root) {
    const std::filesystem::path gameData = root / "GameData";

    // Passed by reference to the writers below, which add their files to it.
    datakit::FileNameTableWriter names;
    names.SetDataVersion(1, 0);
    // The fixed list is copied into a vector because the member physics files come from a call and
    // are appended to it.
    std::vector<SampleFile> residents(std::begin(kFiles), std::end(kFiles));
    for (const std::int32_t id : SampleMemberPhysicsFiles()) {
        residents.push_back({id, false});
    }
    for (const SampleFile& file : residents) {
        const std::string name = FileName(file.id);
        // One entry stands for all copies of a localised file: 9255 is entered as
        // Localizesystem/resident/09255.bin, which names no language.
        names.Add(file.id, {file.localised ? "Localize" + name : name, 0, 255, 0});
        if (!file.localised) {
            if (!Write(gameData / name, ResidentFileBlock(file.id))) {
                return false;
            }
            continue;
        }
        for (std::size_t language = 0; language < kLanguageFolders.size(); ++language) {
            const std::optional<Bytes> own = SampleCommonUiLanguageBlock(file.id, kLanguageCodes[language]);
            // A language's own version is preferred. Without one the shared block is written, so
            // such a file has the same content for every language.
            if (!Write(gameData / (std::string(kLanguageFolders[language]) + name),
                       own.has_value() ? *own : ResidentFileBlock(file.id))) {
                return false;
            }
        }
    }
    for (std::size_t language = 0; language < kLanguageTextFiles.size(); ++language) {
        // Unlike the localised resident files, each language's texts have an id and an entry of
        // their own: index 2 is 13393 with system/text/text_ko.bin.
        const std::string name = std::string("system/text/text_") + kLanguageCodes[language] + ".bin";
        names.Add(kLanguageTextFiles[language], {name, kPlainFile, 255, 0});
        if (!Write(gameData / name, LanguageTexts(language))) {
            return false;
        }
    }
    names.Add(kCommonTextFile, {"system/text/text_common.bin", kPlainFile, 255, 0});
    // The wave mode's table under its own name.
    names.Add(kWaveTableFile, {"wave_table.cat", kPlainFile, 255, 0});
    if (!Write(gameData / "wave_table.cat", datakit::WaveTableBytes(SampleWaveTable()))) {
        return false;
    }
    if (!Write(gameData / "system/text/text_common.bin", CommonTexts())) {
        return false;
    }
    // The fonts are written without the name table, so this step adds no entries to it.
    if (!WriteSampleFonts(gameData)) {
        return false;
    }
    // From here on each writer gets the table as well as the folder. Each result is checked before
    // the next writer starts, so a failure is never followed by more output.
    if (!WriteSampleStage(gameData, names)) {
        return false;
    }
    if (!WriteSampleAreas(gameData, names)) {
        return false;
    }
    if (!WriteSampleSound(gameData, names)) {
        return false;
    }
    if (!WriteSampleCharacter(gameData, names)) {
        return false;
    }
    if (!WriteSampleEnemies(gameData, names)) {
        return false;
    }
    if (!WriteSampleMovies(gameData, names)) {
        return false;
    }
    if (!WriteSampleHubStreams(gameData, names)) {
        return false;
    }
    if (!WriteSampleHubRoom(gameData, names)) {
        return false;
    }
    if (!WriteSampleBootScreens(gameData, names) || !WriteSampleSchoolUi(gameData, names)) {
        return false;
    }
    if (!WriteSampleActionFiles(gameData, names)) {
        return false;
    }
    if (!WriteSampleStory(gameData, names)) {
        return false;
    }
    if (!WriteSampleHubMenu(gameData, names)) {
        return false;
    }
    if (!WriteSampleMissionSelect(gameData, names) || !WriteSampleCharaSelect(gameData, names)) {
        return false;
    }
    if (!WriteSampleOptionUi(gameData, names)) {
        return false;
    }
    if (!WriteSampleResult(gameData, names)) {
        return false;
    }
    if (!WriteSampleHud(gameData, names)) {
        return false;
    }
    if (!WriteSampleObjects(gameData, names) || !WriteSampleFlag(gameData, names)) {
        return false;
    }
    if (!WriteSampleCutin(gameData, names) || !WriteSampleStageFiles(gameData, names)) {
        return false;
    }
    if (!WriteSampleEffectFiles(gameData, names)) {
        return false;
    }
    // Must stay last: the table holds what was added before Build, so a file entered later would
    // be missing from it. When an earlier step fails, this run writes no table, though the files
    // already written stay on disk.
    const std::filesystem::path tablePath = gameData / "Fnames" / "filename.bin";
    return Write(tablePath, names.Build());
}

} // namespace sampledata
