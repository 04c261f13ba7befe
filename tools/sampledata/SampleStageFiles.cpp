#include "tools/sampledata/SampleStageFiles.h"

#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/HitPartFileWriter.h"
#include "tools/sampledata/SampleData.h"

#include <cstdio>
#include <string>

namespace sampledata {
namespace {

// The schools' start characters, then the enemy kinds of the sample's placements (boss 95 has parts
// of its own).
constexpr std::int32_t kPlainHitCharas[] = {0, 5, 10, 15, 70, 72, 78, 82, 83, 85, 89, 94};

// The HUD's fixed files 14204, 14206 and 14339; boss 95's set files 9265 + id and 10327 + id and its
// six extra files; kind 83's file 10303 + 1.
constexpr std::int32_t kPlaceholders[] = {14204, 14206, 14339, 9360,  10422, 14597,
                                          14598, 14843, 14844, 14793, 14794, 10304};

bool WriteNamed(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names, std::int32_t id,
                const std::string& name, const datakit::Bytes& bytes) {
    if (!names.Add(id, {name, 0, 255, 0}) || !datakit::WriteFileBytes(gameData / name, bytes)) {
        std::fprintf(stderr, "sampledata: cannot write %s (file %d)\n", name.c_str(), id);
        return false;
    }
    return true;
}

} // namespace

std::span<const std::int32_t> SampleCharasWithoutHitParts() {
    return kPlainHitCharas;
}

std::span<const std::int32_t> SampleStagePlaceholderFiles() {
    return kPlaceholders;
}

bool WriteSampleStageFiles(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names) {
    for (const std::int32_t chara : kPlainHitCharas) {
        const std::int32_t id = kHitPartFileBase + chara;
        if (!WriteNamed(gameData, names, id, "chara/hitpart_" + std::to_string(chara) + ".bin",
                        datakit::RawBlock(datakit::BuildHitPartFile(0, {})))) {
            return false;
        }
    }
    for (const std::int32_t id : kPlaceholders) {
        if (!WriteNamed(gameData, names, id, "stage/fixed_" + std::to_string(id) + ".bin", ResidentFileBlock(id))) {
            return false;
        }
    }
    return true;
}

} // namespace sampledata
