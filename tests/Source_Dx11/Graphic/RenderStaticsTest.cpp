// The engine's global objects: built in the start-up order, torn down in reverse, each with its start
// values. The order is recorded from the objects' own construction and exit steps.
#include "Source_Dx11/Graphic/RenderStatics.h"
#include "Source_Dx11/Graphic/Fxaa.h"
#include "Source_Dx11/Graphic/PostEffect.h"
#include "Source_Dx11/Graphic/RenderTarget.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Event {
    std::string m_Name;
    bool m_Constructed;
};
std::vector<Event> events;

void Record(const char* name, bool constructed) {
    events.push_back({name, constructed});
}

// The start-up order of the objects that exist.
const std::vector<std::string> kStartOrder = {
    "back-buffer colour target",
    "main depth target",
    "window object",
    "post-effect targets",
    "FXAA",
    "glare",
    "depth of field",
    "luminance targets",
    "colour-correction buffer",
    "HSV buffer",
    "tone-map buffer",
    "ambient occlusion",
    "velocity blur",
    "depth copy target",
    "thread table",
    "3-D text printers",
    "text-print parameter blocks",
    "draw-side shader constants",
    "update-side shader constants",
    "material parameters",
    "vertex-shader list",
    "pixel-shader list",
    "compute-shader list",
    "pixel-shader texture-slot cache",
    "random generator",
    "file-service lock",
};

class RenderStatics : public testing::Test {
protected:
    void SetUp() override {
        Vyxlib::ConstructRenderStatics();
        events.clear();
        Vyxlib::SetStaticsHook(&Record);
    }
    void TearDown() override {
        Vyxlib::SetStaticsHook(nullptr);
        Vyxlib::ConstructRenderStatics();
    }

    static std::vector<std::string> Names(bool constructed) {
        std::vector<std::string> names;
        for (const Event& e : events) {
            if (e.m_Constructed == constructed) {
                names.push_back(e.m_Name);
            }
        }
        return names;
    }
};

// The start-up order without the objects that have no exit step (or, the thread table, outlive it).
std::vector<std::string> WithExitSteps() {
    std::vector<std::string> names = kStartOrder;
    std::erase_if(names, [](const std::string& name) {
        return name == "thread table" || name == "draw-side shader constants" ||
               name == "update-side shader constants" || name == "material parameters" ||
               name == "text-print parameter blocks" || name == "pixel-shader texture-slot cache" ||
               name == "random generator";
    });
    return names;
}

TEST_F(RenderStatics, exitStepsRunInReverseStartUpOrder) {
    Vyxlib::DestroyRenderStatics();
    const std::vector<std::string> forward = WithExitSteps();
    EXPECT_EQ(Names(false), std::vector<std::string>(forward.rbegin(), forward.rend()));
    // No exit step reaches an object that is already gone (it would be built again).
    EXPECT_TRUE(Names(true).empty());
}

TEST_F(RenderStatics, buildingAfterTheExitStepsFollowsTheStartUpOrder) {
    Vyxlib::DestroyRenderStatics();
    events.clear();
    Vyxlib::ConstructRenderStatics();
    EXPECT_EQ(Names(true), WithExitSteps());
    EXPECT_TRUE(Names(false).empty());
}

TEST_F(RenderStatics, anObjectReachedAfterTheExitStepsIsBuiltAlone) {
    Vyxlib::DestroyRenderStatics();
    events.clear();
    Vyxlib::CFxaa& fxaa = Vyxlib::GetFxaa();
    EXPECT_EQ(&fxaa, &Vyxlib::GetFxaa());
    EXPECT_EQ(Names(true), std::vector<std::string>{"FXAA"});
}

TEST_F(RenderStatics, aRebuiltObjectStartsFromItsStartValues) {
    SetPostEffectIndex(1);
    ASSERT_EQ(GetPostEffectIndex(), 1);
    Vyxlib::DestroyRenderStatics();
    Vyxlib::ConstructRenderStatics();
    EXPECT_EQ(GetPostEffectIndex(), 0);
    EXPECT_FALSE(IsPostEffectsCreated());
    EXPECT_FALSE(GetPostEffectBufferAt(0)->m_Image.m_Texture);
}

} // namespace
