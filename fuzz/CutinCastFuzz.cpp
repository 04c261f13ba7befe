// A cut-in cast pack broken at random, loaded as cut-in cast 12's file (the torn clothes and skirt):
// CreateCutinCasts builds the cast from the pack's motions, models and texture sets, then
// SetupCostumeBreak starts it beside a performer at each damage stage, which looks the costume textures up
// by name and swaps them, and the cast runs a few frames on the performer's frame. There is no device, so
// the seed's models hold joints and objects but no mesh; what is fuzzed is that every count, name and
// index read from the pack stays inside it.
#include "Game/Cutin/CutinCast.h"
#include "Game/Cutin/CutinField.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "fuzz/FuzzPatch.h"
#include "fuzz/FuzzResource.h"
#include "tools/datakit/ModelPackWriter.h"

#include <cstdint>
#include <vector>

namespace {

constexpr std::int32_t kCast = 12;

using Bytes = std::vector<std::uint8_t>;

// Two moving parts named as the intact and the first and last damaged clothes, each with its motion.
Bytes CostumeSeed() {
    std::vector<datakit::ModelPackPart> parts(3);
    parts[0].name = CostumeTextureName(kCostumeClothes, 0);
    parts[1].name = CostumeTextureName(kCostumeClothes, 1);
    parts[2].name = CostumeTextureName(kCostumeSkirt, 4);
    for (datakit::ModelPackPart& part : parts) {
        part.moves = true;
        part.pivot = {0.0f, 1.0f, 0.0f};
    }
    return datakit::ModelPackFile(parts, {30, 0.3f, 0.1f});
}

class Performer : public CActCharacter {
public:
    Performer() {
        ResetData();
        SetActive(1);
        m_iObjType = OBJ_TYPE_CHARA2;
    }
    ~Performer() override { Exit(); }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    StartFuzzResources(8u << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) {
        return 0;
    }
    static const Bytes seed = CostumeSeed();
    const Bytes pack = PatchedInput(seed, data, size);
    const FileId file = GetCutinCastFileId(kCast);
    if (!BuildFuzzFile(file, pack.data(), pack.size())) {
        return 0;
    }
    CutinField::InitCasts();
    CutinField::CreateCutinCasts();
    {
        Performer chara;
        for (const std::int32_t damage : {0, 290, 1160, 1450, 100000}) {
            CutinField::SetupCostumeBreak(kCast, &chara, damage);
            for (int frame = 0; frame < 3; ++frame) {
                CutinField::UpdateCutinCast();
                CutinField::SyncCutinCast();
            }
        }
        (void)CutinField::GetCutinCharaMotion(kCast);
        (void)CutinField::GetCutinSubMotion(kCast);
        CutinField::ReleaseCasts();
    }
    CResManager::FreeData(file);
    return 0;
}
