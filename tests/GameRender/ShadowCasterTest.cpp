/*
 * Checks the call order of a shadow pass without drawing anything: a recording renderer and
 * recording casts turn the calls they get into strings. ShadowPassScope begins the pass on the
 * renderer, the draw functions choose a caster tag and call the casts, and leaving the scope ends
 * the pass. CasterShaderTag is global state shared by these tests, so the scope has to put it back
 * however it is left.
 */
#include "GameRender/ShadowCaster.h"

#include "Source_Dx11/Graphic/Shader.h"
#include "tests/support/NamedRows.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using valkor::test::PrintTo;

// A renderer that records the pass it is asked to open and close.
class RecordingRender : public CShadowRender {
public:
    void BeginShadowPass(std::int32_t index) override { m_Log.push_back("begin " + std::to_string(index)); }
    void EndShadowPass() override { m_Log.push_back("end"); }
    Vyxlib::CShadowCamera* GetShadowCamera(std::int32_t) override { return &m_Camera; }

    std::vector<std::string> m_Log;
    Vyxlib::CShadowCamera m_Camera;
};

// A cast that records each shadow draw as its kind and the caster tag in use.
class RecordingCast : public CShadowCaster {
public:
    bool GetBoundingBox(Vector4*, Vector4*) override { return false; }
    void SetCascadeCount(std::uint32_t) override {}
    void DrawShadow(Vyxlib::CShadowCamera* camera, std::int32_t kind) override {
        EXPECT_NE(camera, nullptr);
        // The tag's first character is in its lowest byte, so shifts of 0, 8, 16 and 24 bits give
        // it in reading order; the fifth byte stays zero and ends the string.
        char tag[5] = {};
        for (int i = 0; i < 4; ++i) {
            tag[i] = static_cast<char>((CasterShaderTag >> (8 * i)) & 0xFF);
        }
        m_Draws.push_back(std::string(tag) + " " + std::to_string(kind));
    }
    std::vector<std::string> m_Draws;
};

TEST(ShadowPassScope, opensAndClosesThePassAndPutsTheTagBack) {
    RecordingRender renderer;
    {
        ShadowPassScope scope(&renderer, 2);
        // Changes the tag while the pass is open, so the check after the block sees a value that
        // had to be put back.
        SetCasterShaderVsa();
    }
    EXPECT_EQ(renderer.m_Log, (std::vector<std::string>{"begin 2", "end"}));
    EXPECT_EQ(CasterShaderTag, MakeShaderTag("SHD0"));
}

TEST(ShadowPassScope, closesThePassWhenAnExceptionLeavesIt) {
    RecordingRender renderer;
    try {
        ShadowPassScope scope(&renderer, 0);
        SetCasterShaderVsm();
        // Unwinding destroys the scope before the handler runs, so the pass is already closed when
        // the checks read the log.
        throw std::runtime_error("draw failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(renderer.m_Log.back(), "end");
    EXPECT_EQ(CasterShaderTag, MakeShaderTag("SHD0"));
}

TEST(DrawShadowCasterPasses, drawsKindZeroOpaqueAndKindsOneAndTwoAlphaTested) {
    RecordingRender renderer;
    RecordingCast cast;
    {
        ShadowPassScope scope(&renderer, 0);
        DrawShadowCasterPasses(scope, &cast);
    }
    EXPECT_EQ(cast.m_Draws, (std::vector<std::string>{"VSM0 0", "VSA0 1", "VSA0 2"}));
}

struct ListCase {
    const char* m_Name;
    // One byte per cast, and 7 enables a cast just as 1 does: {1, 0, 7} draws casts 0 and 2.
    std::vector<std::uint8_t> m_Enable; // empty: no byte list
    std::vector<int> m_Drawn;
};

class DrawShadowCasterList : public testing::TestWithParam<ListCase> {};

TEST_P(DrawShadowCasterList, drawsTheEnabledCastsOpaqueThenAlphaTestedButNeverKindTwo) {
    RecordingRender renderer;
    std::vector<RecordingCast> casts(3);
    std::vector<CShadowCaster*> pointers{&casts[0], &casts[1], &casts[2]};
    {
        ShadowPassScope scope(&renderer, 0);
        // An empty row has to become a null pointer here, since data() of an empty vector need not
        // be null and the bytes behind it must not be read.
        DrawShadowCasters(scope, pointers.data(),
                          GetParam().m_Enable.empty() ? nullptr : GetParam().m_Enable.data(), 3);
    }
    for (int i = 0; i < 3; ++i) {
        const bool drawn =
            std::find(GetParam().m_Drawn.begin(), GetParam().m_Drawn.end(), i) != GetParam().m_Drawn.end();
        const std::vector<std::string> expected =
            drawn ? std::vector<std::string>{"VSM0 0", "VSA0 1"} : std::vector<std::string>{};
        EXPECT_EQ(casts[static_cast<std::size_t>(i)].m_Draws, expected) << "cast " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(EnableBytes, DrawShadowCasterList,
                         testing::Values(ListCase{"noByteList", {}, {0, 1, 2}},
                                         ListCase{"someEnabled", {1, 0, 7}, {0, 2}},
                                         ListCase{"noneEnabled", {0, 0, 0}, {}}),
                         [](const testing::TestParamInfo<ListCase>& row) {
                             return std::string(row.param.m_Name);
                         });

} // namespace
