// Any bytes as a novel page: run out with presses, holds and auto mode in character and line mode;
// the page ends and nothing reads outside the text.
#include "Adv/Layout/NovelText.h"
#include "Source_Dx11/Io/PadWork.h"

#include <cstdint>
#include <string>

namespace {

struct Host : CNovelText::Host {
    void ShowPageIcon(std::int32_t, float, float) override {}
    void HidePageIcon() override {}
    void ShowAutoIcon(bool) override {}
    float TextWidth(const char* text) override { return static_cast<float>(std::string(text).size()); }
    float LineHeight() override { return 40.0f; }
    bool FindText(const char*, const char*, float, float, std::int32_t, float*, float*) override { return false; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string page = text.substr(0, text.find('\0'));
    for (std::int32_t mode = 0; mode < 2; ++mode) {
        Host host;
        CNovelText novel;
        novel.SetUp(&host, nullptr, nullptr);
        novel.SetMode(mode);
        std::uint64_t flags = 0;
        novel.Start(page.c_str(), nullptr, &flags);
        for (int frame = 0; frame < 20000 && novel.GetState() != 14; ++frame) {
            CNovelText::Input input;
            input.pressed = (frame % 7 == 0) ? Vyxlib::kPadCross : (frame == 3 ? Vyxlib::kPadTriangle : 0u);
            input.held = (frame % 50 < 5) ? Vyxlib::kPadSquare : 0u;
            novel.Update(1.0f, input, &flags);
            novel.Publish(flags);
        }
    }
    return 0;
}
