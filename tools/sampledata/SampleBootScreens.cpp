/*
 * Draws the sample's boot and ending pictures, writes each as a one-texture pack under the game
 * data folder and fills in the boot and title screens' texts. One list of ids drives both the span
 * handed out to callers and the files written, so the two can't drift apart. For each id the
 * writer draws the texels, wraps them as DDS, texture pack and block, then enters the name and
 * writes the file. The title screen's own files follow once all the pictures are done.
 */
#include "tools/sampledata/SampleBootScreens.h"
#include "tools/sampledata/SampleTitleUi.h"

#include "Source_Dx11/Io/BinBlock.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/DdsWriter.h"
#include "tools/datakit/TexturePackWriter.h"

#include <array>
#include <cstdio>
#include <string>

namespace sampledata {

namespace {

constexpr std::uint32_t kWidth = 160;
constexpr std::uint32_t kHeight = 90;

// The three logos, then the backgrounds 272 to 298.
constexpr std::array<std::int32_t, 30> kPictures = {641, 637, 621, 272, 273, 274, 275, 276, 277, 278,
                                                    279, 280, 281, 282, 283, 284, 285, 286, 287, 288,
                                                    289, 290, 291, 292, 293, 294, 295, 296, 297, 298};

// A dark field with a bright disc whose hue and place follow the id, so each picture tells itself apart
// on a read-back.
std::vector<std::uint8_t> Picture(std::int32_t id) {
    std::vector<std::uint8_t> texels(kWidth * kHeight * 4);
    // The remainder lies in 0 to 175, so each channel stays in 80 to 255 and the disc is brighter
    // than the field. Id 272 gives 10064 % 176 = 32, hence a red of 112.
    const std::uint8_t r = static_cast<std::uint8_t>(80 + (id * 37) % 176);
    const std::uint8_t g = static_cast<std::uint8_t>(80 + (id * 59) % 176);
    const std::uint8_t b = static_cast<std::uint8_t>(80 + (id * 83) % 176);
    // The centre takes one of seven places from 30 to 70 percent of the width: id 273 (273 % 7 =
    // 0) sits at 48, id 272 (remainder 6) at 112. With a radius of 27 the disc never reaches an
    // edge.
    const float cx = static_cast<float>(kWidth) * (0.3f + 0.4f * static_cast<float>(id % 7) / 6.0f);
    const float cy = static_cast<float>(kHeight) * 0.5f;
    const float radius = static_cast<float>(kHeight) * 0.3f;
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            const float dx = static_cast<float>(x) - cx;
            const float dy = static_cast<float>(y) - cy;
            const bool inside = dx * dx + dy * dy < radius * radius;
            std::uint8_t* texel = &texels[(y * kWidth + x) * 4];
            texel[0] = inside ? r : 16;
            texel[1] = inside ? g : 16;
            texel[2] = inside ? b : 24;
            texel[3] = 255;
        }
    }
    return texels;
}

} // namespace

std::span<const std::int32_t> SampleBootPictures() {
    // The list has static storage, so the span stays valid for the whole run.
    return kPictures;
}

bool WriteSampleBootScreens(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names) {
    for (const std::int32_t id : kPictures) {
        char name[48];
        // Five digits with leading zeros: id 272 becomes system/picture/00272.bin.
        std::snprintf(name, sizeof(name), "system/picture/%05d.bin", id);
        const std::vector<std::uint8_t> bytes = datakit::PackBlock(
            Vyxlib::kBinTexturePack, {{{"picture" + std::to_string(id)},
                                       datakit::TexturePack({datakit::DdsFileBytes(
                                           datakit::RgbaDds(kWidth, kHeight, Picture(id)))})}});
        // The name goes in first, and a refused name skips the write. The first failure ends the
        // run before the title files, while pictures already written stay on disk.
        if (!names.Add(id, {name, 0, 255, 0}) || !datakit::WriteFileBytes(gameData / name, bytes)) {
            std::fprintf(stderr, "sampledata: cannot write picture %d\n", id);
            return false;
        }
    }
    return WriteSampleTitleUi(gameData, names);
}

void AddSampleBootTexts(datakit::SystemTextFileWriter& file) {
    datakit::SystemTextTableWriter& system = file.Table(0);
    system.Set(979, "Everything in this game is made up.");
    system.Set(980, "Its people, schools and places are invented.");
    system.Set(1060, "\u2195: pick a topic   <BB>: back");
    system.Set(1113, "Choose the school whose story you follow.");
    system.Set(1202, "Quit");
    system.Set(1205, "Play time");
    system.Set(1206, "Progress");
    system.Set(1207, " %");
    system.Set(1209, "Delete this save data?");
    system.Set(1210, "Working with the save data; please do not switch off.");
    system.Set(1211, "The save data could not be read or written.");
    system.Set(1228, "Choose where to save");
    system.Set(1229, "Choose the save data to load");
    system.Set(1230, "No data");
    system.Set(1231, "Slot %d");
    datakit::SystemTextTableWriter& menu = file.Table(1);
    menu.Set(17, "Now loading");
    menu.Set(191, "A word before you start");
    menu.Set(192, "Rest your eyes now and then while you play.");
    menu.Set(339, "Continue");
    menu.Set(341, "New Game");
    menu.Set(342, "Information");
    menu.Set(352, "The way of the blade");
    menu.Set(353, "The way of the shield");
    menu.Set(354, "The way of the storm");
    menu.Set(355, "The way of the star");
    menu.Set(356, "Story cleared %d of %d");
    datakit::SystemTextTableWriter& topics = file.Table(3);
    // Heading and body of a topic lie 100 ids apart: headings take 192 to 200, bodies 292 to 300,
    // and the number shown counts from 1.
    for (int n = 0; n < 9; ++n) {
        topics.Set(192 + n, "Topic " + std::to_string(n + 1));
        topics.Set(292 + n, "What topic " + std::to_string(n + 1) + " is about, in a few plain words.");
    }
    datakit::SystemTextTableWriter& schools = file.Table(4);
    schools.Set(131, "Ashford Academy");
    schools.Set(132, "Brightwater School");
    schools.Set(141, "Cinder Hall");
    schools.Set(142, "Duskmoor Institute");
}

} // namespace sampledata
