// Any bytes as a system-text file, as the language file and as the common file: the set-up and then
// every lookup (texts, numbers in words, button tags, voice subtitles) stay inside the bytes.
#include "Engine/File/SystemTextFiles.h"
#include "Source_Dx11/Io/SystemText.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::size_t half = size / 2;
    // The files stay valid until the release: keep copies for the whole run.
    const std::vector<std::uint8_t> first(data, data + half);
    const std::vector<std::uint8_t> second(data + half, data + size);
    for (int round = 0; round < 2; ++round) {
        const std::vector<std::uint8_t>& language = round == 0 ? first : second;
        const std::vector<std::uint8_t>& common = round == 0 ? second : first;
        Vyxlib::SetupSystemTextData(round, language, common);
        for (int table = -1; table <= Vyxlib::kSystemTextTableCount + Vyxlib::kVoiceTableCount; ++table) {
            for (const int n : {0, 1, 2, 99, 1203, 3105, 65535}) {
                Vyxlib::GetSystemText(table, n);
            }
        }
        char words[64] = {};
        Vyxlib::FormatNumberText(static_cast<int>(size % 1000), words, sizeof(words));
        for (int slot = 0; slot < Vyxlib::kGlyphSlotCount; ++slot) {
            Vyxlib::GetButtonText(slot);
        }
        char replaced[256];
        const char* source = size > 0 ? "<b01> then <b02>" : "";
        Vyxlib::ReplaceButtonTag(source, replaced, sizeof(replaced), round == 0);
        Vyxlib::ParseVoiceCueName("v_000_0001");
        Vyxlib::ReleaseSystemText();
    }
    return 0;
}
