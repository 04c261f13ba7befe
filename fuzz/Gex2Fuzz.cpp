// GEX2 data, from a written model broken at random: the checks refuse it or set-up copies and converts
// it inside the blocks it sized (GPU buffers need a device, so set-up stops there).
#include "Source_Dx11/Graphic/Gex2/Gex2.h"
#include "fuzz/FuzzPatch.h"
#include "tools/datakit/Gex2Writer.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

std::vector<std::uint8_t> Seed() {
    datakit::Gex2ModelDesc model;
    model.attributes = 0x2 | 0x400 | 0x4 | 0x8 | 0x80 | 0x100 | 0x10 | 0x20;
    model.version = 513;
    model.frameCount = 30;
    model.paletteMode = 1;
    for (int i = 0; i < 4; ++i) {
        datakit::Gex2VertexDesc v;
        v.position = {float(i & 1), float(i >> 1), 0.0f};
        v.weights = {static_cast<std::uint8_t>(i == 2 ? 0 : 255), 0, 0, 0};
        v.joints = {static_cast<std::uint8_t>(i >> 1), 0, 0, 0};
        model.vertices.push_back(v);
    }
    model.meshes = {{{0, 1, 2, 2, 1, 3}}, {{0, 2, 3}}};
    model.materials = {{"CSB0", 0, 2, {{0.0f, {1.0f, 2.0f}, {0, 10}}, {0.5f, {}, {}}}}};
    model.textureRefs = {{3, 0}, {255, 1}};
    datakit::Gex2ObjectDesc a;
    a.name = "a";
    a.bindings = {{4, 0}, {2, 0}, {3, 0}};
    datakit::Gex2ObjectDesc b;
    b.name = "b";
    b.transformKind = 2;
    b.animated[0].values = {0.0f, 1.0f};
    b.animated[0].frames = {0, 20};
    b.bindings = {{2, 0}, {3, 1}, {7, 0}};
    datakit::Gex2ObjectDesc c;
    c.name = "c";
    c.transformKind = 1;
    model.objects = {a, b, c};
    model.joints = {{"ido", {0, 0, 0}, -1}, {"koshi", {0, 1, 0}, 0}};
    model.palettes = {{{0, 1}}};
    return datakit::Gex2Bytes(model);
}

struct alignas(16) Block {
    std::uint8_t bytes[16];
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::uint8_t> seed = Seed();
    const std::vector<std::uint8_t> bytes = PatchedInput(seed, data, size);
    Vyxlib::Gex2SectionInfo info;
    if (!Vyxlib::CGex2::GetSections(bytes.data(), bytes.size(), &info)) {
        return 0;
    }
    const std::uint64_t setupSize = Vyxlib::CGex2::CalcSetupSize(info);
    const std::uint64_t stagingSize = Vyxlib::CGex2::CalcGpuDataSize(info);
    if (setupSize > (64u << 20) || stagingSize > (64u << 20)) {
        return 0; // a valid model this large only costs time here
    }
    std::vector<Block> setup(setupSize / 16 + 1);
    std::vector<Block> staging(stagingSize / 16 + 1);
    Vyxlib::CGex2 model;
    if (model.Construct(bytes.data(), bytes.size(), setup.data(), staging.data()) == 1 &&
        (model.GetVertexCount() > 0 && info.m_VertexBytes > 0)) {
        std::abort(); // without a device a model with vertices cannot be complete
    }
    return 0;
}
