// Any bytes as the sound configuration: parsed, then registered with a running kit and queried.
#include "platform/kit/Sound.h"
#include "platform/kit/SoundFormat.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Runs for the first input only, and the kit then stays up for the whole process. It was given
    // w.data(), and returning the vector keeps its heap block, so that address remains valid in
    // work.
    static std::vector<std::uint8_t> work = [] {
        std::vector<std::uint8_t> w(static_cast<std::size_t>(platform::kit::SoundCalcWorkSize({})));
        platform::kit::SoundInitialize({}, w.data(), static_cast<std::int64_t>(w.size()));
        return w;
    }();
    platform::kit::AcfView view;
    if (!platform::kit::ParseAcf(data, size, &view)) {
        return 0;
    }
    // The extra 16 bytes make the buffer larger than the input.
    std::vector<std::uint8_t> acfWork(size + 16);
    if (platform::kit::SoundRegisterAcf(data, static_cast<std::int64_t>(size), acfWork.data(),
                                        static_cast<std::int64_t>(acfWork.size()))) {
        for (std::uint32_t i = 0; i < view.header.aisacCount; ++i) {
            const auto aisac = view.Aisac(i);
            platform::kit::SoundGetGlobalAisacNumberByName(aisac.name);
            platform::kit::SoundCategoryAttachAisac(0, static_cast<std::int32_t>(aisac.number));
            platform::kit::SoundCategorySetAisacControl(0, static_cast<std::int32_t>(aisac.number), 0.5f);
            platform::kit::SoundCategoryGetBusSend(0, 3);
        }
        // Undoes the attachments of the loop before the configuration goes, while acfWork is still
        // alive, so the next input can register its own.
        platform::kit::SoundCategoryDetachAllAisacs(0);
        platform::kit::SoundUnregisterAcf();
    }
    return 0;
}
