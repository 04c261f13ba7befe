#pragma once
// Small models and motions for the cast tests, built through the datakit writers and set up on the
// engine's device, and an owner block that holds a whole cast.

#include "Game/Obj/Cast/Cast.h"
#include "Source_Dx11/Graphic/Gex2/Gex2.h"
#include "Source_Dx11/Graphic/Gex2/Ruv.h"
#include "tools/datakit/Gex2Writer.h"
#include "tools/datakit/RuvWriter.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace casttest {

struct alignas(16) Block16 {
    std::uint8_t b[16];
};

// A chain of `joints` joints ("j0" at the root, each 1 unit above its parent) and one object per
// material tag, each object a quad of side 1 placed at x = its index; every vertex on the last joint.
inline datakit::Gex2ModelDesc ChainModel(int joints, const std::vector<std::string>& tags) {
    datakit::Gex2ModelDesc model;
    model.attributes = Vyxlib::kGex2Position | Vyxlib::kGex2Skin | Vyxlib::kGex2Normal |
                       Vyxlib::kGex2Tangent | Vyxlib::kGex2Color | Vyxlib::kGex2Uv0;
    for (int j = 0; j < joints; ++j) {
        model.joints.push_back({"j" + std::to_string(j), {0.0f, j == 0 ? 0.0f : 1.0f, 0.0f}, j - 1});
    }
    for (std::size_t o = 0; o < tags.size(); ++o) {
        const auto first = static_cast<std::uint32_t>(model.vertices.size());
        for (int i = 0; i < 4; ++i) {
            datakit::Gex2VertexDesc v;
            v.position = {float(o) + float(i & 1), float(i >> 1), 0.0f};
            v.weights = {255, 0, 0, 0};
            v.joints = {std::uint8_t(joints - 1), 0, 0, 0};
            v.normal = {0.0f, 0.0f, -1.0f};
            model.vertices.push_back(v);
        }
        model.meshes.push_back({{first, first + 2, first + 1, first + 1, first + 2, first + 3}});
        model.materials.push_back({tags[o], 0, 0, {}});
        datakit::Gex2ObjectDesc object;
        object.name = "o" + std::to_string(o);
        object.flags = 0;
        object.bindings = {{2, std::uint16_t(o)}, {3, std::uint16_t(o)}};
        model.objects.push_back(object);
    }
    return model;
}

struct Model {
    explicit Model(const datakit::Gex2ModelDesc& desc) : bytes(datakit::Gex2Bytes(desc)) {
        EXPECT_EQ(model.Construct(bytes.data(), bytes.size()), 1);
    }
    datakit::Bytes bytes;
    Vyxlib::CGex2 model;
};

// A motion over the chain's joints: joint 0 moves along x by `sway` x frame / frameCount.
inline datakit::RuvMotionDesc SwayMotion(int joints, std::uint16_t frames, float sway) {
    datakit::RuvMotionDesc desc;
    desc.frameCount = frames;
    for (int j = 0; j < joints; ++j) {
        desc.joints.push_back({"j" + std::to_string(j), {}});
    }
    for (std::uint16_t f = 0; f <= frames; ++f) {
        desc.joints[0].curves[0].keys.push_back({f, sway * float(f) / float(frames)});
    }
    return desc;
}

struct Motion {
    explicit Motion(const datakit::RuvMotionDesc& desc) : bytes(datakit::RuvBytes(desc)) {
        copy.resize(Vyxlib::CRuv::CalcDataSize(bytes.data(), bytes.size()) / 16 + 1);
        EXPECT_EQ(ruv.SetData(bytes.data(), bytes.size(), copy.data()), 0);
    }
    datakit::Bytes bytes;
    std::vector<Block16> copy;
    Vyxlib::CRuv ruv;
};

// One block for a cast and all its parts: the records first, then each part's buffer.
struct OwnerBlock {
    OwnerBlock(const CastCreate& create, const std::vector<stCreateParts>& parts) {
        std::uint64_t total = static_cast<std::uint64_t>(CCast::CalcCastBufferSize(create));
        for (const stCreateParts& p : parts) {
            total += static_cast<std::uint64_t>(CCast::CalcPartsBufferSize(p));
        }
        bytes = total;
        block.resize(total / 16);
    }
    std::uint8_t* At(std::uint64_t offset) { return reinterpret_cast<std::uint8_t*>(block.data()) + offset; }
    std::uint64_t bytes = 0;
    std::vector<Block16> block;
};

inline stCreateParts PartOf(Vyxlib::CGex2* model) {
    stCreateParts p;
    p.pModel = model;
    return p;
}

// A cast of `parts` records in blocks of its own, with part `index` created from `part`.
inline testing::AssertionResult MakeCast(CCast& cast, std::int32_t parts, std::int32_t index,
                                         const stCreateParts& part, CastCreate create = {}) {
    create.iPartsNum = parts;
    cast.ResetData();
    if (!cast.CreateCast(create, nullptr, 0)) {
        return testing::AssertionFailure() << "CreateCast";
    }
    if (!cast.CreateParts(index, part, nullptr)) {
        return testing::AssertionFailure() << "CreateParts " << index;
    }
    return testing::AssertionSuccess();
}

inline Matrix44 Translation(float x, float y, float z) {
    Matrix44 m;
    return *MatrixTranslate(&m, kIdentityMatrix, {x, y, z, 1.0f});
}

} // namespace casttest
