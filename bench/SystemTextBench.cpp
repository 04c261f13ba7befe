// Lookups the screens make every frame: tag replacement of a help line, a text by number, a voice
// subtitle and number words.
#include "Source_Dx11/Io/SystemText.h"
#include "tools/datakit/SystemTextWriter.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// Table 2 carries the fifteen tags; tables 0 and the common file a few thousand short texts each.
struct Files {
    datakit::Bytes language;
    datakit::Bytes common;
};

const Files& SampleFiles() {
    static const Files files = [] {
        datakit::SystemTextFileWriter language(datakit::kLanguageTextTableCount);
        for (int n = 0; n < 4000; ++n) {
            language.Table(0).Set(n, "text " + std::to_string(n));
        }
        const char* tags[] = {"<A>",  "<B>",  "<X>",  "<Y>",  "<UD>", "<LR>", "<LB>", "<LT>",
                              "<RB>", "<RT>", "<LS>", "<RS>", "<L3>", "<R3>", "<ST>"};
        for (int slot = 0; slot < Vyxlib::kTextGlyphSlots; ++slot) {
            language.Table(2).Set(Vyxlib::kButtonTagText + slot, tags[slot]);
        }
        datakit::SystemTextFileWriter common(datakit::kCommonTextTableCount);
        for (int speaker = 0; speaker < datakit::kCommonTextTableCount; ++speaker) {
            for (int n = 0; n < 398; ++n) {
                common.Table(speaker).Set(n, "line " + std::to_string(n));
            }
        }
        return Files{language.Build(), common.Build()};
    }();
    return files;
}

void SetUp(int language, int mode) {
    Vyxlib::SetupSystemTextData(language, SampleFiles().language, SampleFiles().common);
    Vyxlib::SetInputDeviceMode(mode);
}

void ReplaceButtonTagOfAHelpLine(benchmark::State& state) {
    SetUp(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const char* help = "<A> Confirm   <B> Back   <LS> Move   <LB>/<RB> Switch page   <ST> Menu";
    char destination[256];
    for (auto _ : state) {
        benchmark::DoNotOptimize(Vyxlib::ReplaceButtonTag(help, destination, sizeof(destination), false));
        benchmark::ClobberMemory();
    }
}
// (language, device mode): English on the XInput pad, Japanese on another pad, English on the keyboard.
BENCHMARK(ReplaceButtonTagOfAHelpLine)->Args({0, 0})->Args({5, 1})->Args({0, 2});

void GetSystemTextByNumber(benchmark::State& state) {
    SetUp(0, 0);
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Vyxlib::GetSystemText(0, n));
        n = (n + 37) % 4000;
    }
}
BENCHMARK(GetSystemTextByNumber);

void ParseVoiceCueNameOfAnActionCue(benchmark::State& state) {
    SetUp(0, 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Vyxlib::ParseVoiceCueName("pl12_act_c_09062"));
    }
}
BENCHMARK(ParseVoiceCueNameOfAnActionCue);

void FormatNumberTextOfThreeDigits(benchmark::State& state) {
    SetUp(0, 0);
    char destination[64];
    for (auto _ : state) {
        destination[0] = '\0';
        benchmark::DoNotOptimize(Vyxlib::FormatNumberText(235, destination, sizeof(destination)));
    }
}
BENCHMARK(FormatNumberTextOfThreeDigits);

} // namespace
