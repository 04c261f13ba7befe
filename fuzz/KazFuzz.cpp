// Any bytes as a KAZ camera motion: measured, set up into a copy and played by a camera instance.
#include "Source_Dx11/Graphic/Gex2/Kaz.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) {
        return 0;
    }
    std::vector<std::uint8_t> block(data, data + size);
    const std::uint64_t bytes = Vyxlib::CKaz::CalcDataSize(block.data(), block.size());
    if (bytes == 0 || bytes > (1u << 22)) {
        return 0;
    }
    // Matrix44 elements give the block that type's alignment, and the extra one covers the
    // remainder lost in the division. With 64-byte matrices, 130 bytes give 2 + 1 = 3 elements.
    std::vector<Matrix44> copy(bytes / sizeof(Matrix44) + 1);
    Vyxlib::CKaz kaz;
    if (kaz.SetData(block.data(), block.size(), copy.data()) != 0) {
        return 0;
    }
    const std::int32_t joints = kaz.GetJointCount();
    // The joint count comes from the data and sizes the next buffer, so it is bounded first.
    if (joints <= 0 || joints > 256) {
        return 0;
    }
    std::vector<Matrix44> buffer(Vyxlib::CKazInstance::CalcBufferSize(joints) / sizeof(Matrix44) + 1);
    Vyxlib::CKazInstance instance;
    instance.Construct(joints, buffer.data());
    // The instance works on kaz and buffer, which are declared before it and so outlive it.
    instance.SetKaz(&kaz);
    Vector4 eye;
    for (int step = 0; step < 4; ++step) {
        instance.Update(3.5f);
        instance.GetEye(&eye);
        instance.GetUp(&eye);
    }
    return 0;
}
