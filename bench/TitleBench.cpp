// The title's pages on the sample files (logo, menu, version and information panel, all open and past
// their openings), built through the resource layer: one frame's update, sync and draw submission, and
// each of the three apart. The steady frame must not allocate (counted below). No font is loaded, so
// the texts' prints are left out of the draw figure.
#include "Menu/Ui/TitleUi.h"
#include "Menu/Ui/TitleUpdateUi.h"
#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "bench/SampleUiEngine.h"
#include "bench/UiFrameParts.h"
#include "platform/gpu/Context.h"
#include "tools/sampledata/SampleCommonUi.h"
#include "tools/sampledata/SampleTitleUi.h"

#include <benchmark/benchmark.h>

namespace {

constexpr FileId kBasePack = 9227, kTitlePack = 9254, kCommonPack = 9255, kTitleLayouts = 14363;

class Fixture {
public:
    Fixture() {
        m_ok = m_engine.Ok();
        m_logo.Init();
        m_menu.Init();
        m_version.Init();
        m_information.Init();
        m_ok = m_ok && m_logo.SetUp(0, kTitlePack, kTitleLayouts, true) &&
               m_menu.SetUp(1, kTitlePack, kTitleLayouts, true) &&
               m_version.SetUp(4, kTitlePack, kTitleLayouts, true) &&
               m_information.SetUp(3, kCommonPack, kTitleLayouts, true);
        if (m_ok) {
            m_logo.Open();
            m_version.Open();
            m_menu.SetHasSaveData(true);
            m_menu.Open();
            m_information.Open();
            // Past the logo's long opening: every page waits in its loop.
            for (int k = 0; k < 420; ++k) {
                Update();
                Sync();
                Draw();
            }
            GetDeviceObject()->m_ImmediateContext->Flush();
        }
    }
    ~Fixture() {
        m_logo.Exit();
        m_menu.Exit();
        m_version.Exit();
        m_information.Exit();
    }

    bool Ok() const { return m_ok; }
    void Update() {
        m_logo.Update(1.0f);
        m_version.Update(1.0f);
        m_menu.Update(1.0f);
        m_information.Update(1.0f);
    }
    void Sync() {
        m_logo.Sync();
        m_menu.Sync();
        m_version.Sync();
        m_information.Sync();
    }
    void Draw() {
        m_logo.Draw();
        m_menu.Draw();
        m_information.Draw();
        m_version.Draw();
    }

private:
    bench::SampleUiEngine m_engine{{kBasePack, kTitlePack, kCommonPack, kTitleLayouts},
                                   {sampledata::SampleTitleUiBlock, sampledata::SampleCommonUiBlock}};
    CTitleLogoUiQVX m_logo;
    CTitleCursorUiQVX m_menu;
    CTitleVresionUiQVX m_version;
    CTitleUpdateUiQVX m_information;
    bool m_ok = false;
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void TitleFrame(benchmark::State& state) {
    bench::MeasureUiFrameParts(state, Shared(), "no engine or no sample title layouts");
}
BENCHMARK(TitleFrame)->Apply(bench::UiFrameParts);

} // namespace
