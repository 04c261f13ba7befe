#pragma once
// A small KAZ camera motion for the camera tests: the eye at x = frame over `frames` frames, looking at
// z = 5, with an optional aspect in camera value 0.

#include "Source_Dx11/Graphic/Gex2/Kaz.h"
#include "tools/datakit/RuvWriter.h"

#include <cstdint>
#include <vector>

namespace cameratest {

struct alignas(16) Block16 {
    std::uint8_t b[16];
};

struct SlideMotion {
    explicit SlideMotion(std::uint16_t frames = 10, float aspect = 0.0f) {
        datakit::RuvMotionDesc desc;
        desc.frameCount = frames;
        desc.camera = datakit::KazCameraDesc{};
        desc.camera->values[0] = aspect;
        desc.joints.push_back({"camera", {}});
        desc.joints.push_back({"target", {}});
        for (std::uint16_t f = 0; f <= frames; ++f) {
            desc.joints[0].curves[0].keys.push_back({f, float(f)});
        }
        desc.joints[1].curves[2].keys = {{0, 5.0f}};
        bytes = datakit::RuvBytes(desc);
        copy.resize(Vyxlib::CKaz::CalcDataSize(bytes.data(), bytes.size()) / 16 + 1);
        ok = kaz.SetData(bytes.data(), bytes.size(), copy.data()) == 0;
    }
    datakit::Bytes bytes;
    std::vector<Block16> copy;
    Vyxlib::CKaz kaz;
    bool ok = false;
};

} // namespace cameratest
