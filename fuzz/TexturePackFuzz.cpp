// Any bytes as a texture pack: the pack check and every DDS header it accepts stay inside the bytes.
// Only the reading is fuzzed; making GPU textures needs a device.
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/Graphic/TextureDx11.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const bool valid = Vyxlib::IsTexturePackValid(data, size);
    const std::uint64_t arraySize = Vyxlib::CTexture::GetImageArraySize(data, size);
    const std::uint64_t copySize = Vyxlib::CTexture::GetPackCopySize(data, size);
    if (!valid) {
        return 0;
    }
    Vyxlib::TexturePackFormat header{};
    std::memcpy(&header, data, 12);
    if (copySize > size || (header.m_Count != 0 && arraySize == 0)) {
        std::abort();
    }
    for (std::uint32_t i = 0; i < header.m_Count; ++i) {
        std::uint32_t offset = 0;
        std::memcpy(&offset, data + 12 + 4 * static_cast<std::size_t>(i), 4);
        std::uint32_t end = header.m_DataSize;
        if (i + 1 < header.m_Count) {
            std::memcpy(&end, data + 16 + 4 * static_cast<std::size_t>(i), 4);
        }
        const std::uint64_t begin = std::uint64_t{header.m_DataStart} + offset;
        const std::uint64_t stop = std::uint64_t{header.m_DataStart} + end;
        if (begin > stop || stop > size) {
            std::abort();
        }
        Vyxlib::DdsLayout layout;
        if (Vyxlib::GetDdsLayout(data + begin, stop - begin, &layout) && layout.m_End > stop - begin) {
            std::abort();
        }
    }
    return 0;
}
