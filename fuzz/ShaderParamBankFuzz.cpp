// Any bytes as the shader-parameter bank: every block index, in range or not, reads only the bytes.
#include "Engine/File/ShaderParamBinBank.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> copy(data, data + size);
    CShaderParamBinBank bank;
    bank.SetData(copy.data(), copy.size());
    std::uint8_t block[CShaderParamBinBank::kBlockBytes];
    for (std::int32_t index = -1; index <= CShaderParamBinBank::kMaxBlocks; ++index) {
        bank.GetShaderParam(index, block);
    }
    bank.SaveParam();
    bank.ClearSaved();
    return 0;
}
