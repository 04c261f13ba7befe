// Any bytes as a texture pack built into a texture: every image goes through the DDS header and mip
// chain checks of LoadTextureFromMemory. There is no device, so no image becomes a GPU texture; what is
// fuzzed is that the checks stay inside the bytes.
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/Graphic/TextureDx11.h"
#include "Source_Dx11/System/MemoryTrack.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    Vyxlib::InitMemoryTrack();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        Vyxlib::CTexture texture;
        if (texture.Construct(data, size)) {
            for (std::int32_t i = 0; i < texture.GetImageCount(); ++i) {
                if (texture.GetImage(i) == nullptr || texture.GetImage(i)->m_View != nullptr) {
                    std::abort();
                }
            }
        }
    }
    // The same bytes as one DDS file.
    Vyxlib::sTextureImage image;
    if (Vyxlib::LoadTextureFromMemory(&image, data, size)) {
        std::abort();
    }
    return 0;
}
