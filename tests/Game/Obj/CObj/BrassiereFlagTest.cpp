// The flag without a model: hidden and still while nobody holds it, a model that is no flag's refused,
// and its capture counter.
#include "Game/Obj/CObj/BrassiereFlag.h"

#include "Game/Obj/Chara/ActCharacter.h"
#include "platform/os/DebugLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks a flag that has no model loaded by calling it and reading back what must not have
// changed. The flag lives on the stack, and no stage, field or registry is set up. Holder is a
// candidate bearer that resets its data when built and runs Exit when destroyed, so a test can
// pass its address with no further set-up.
class Holder : public CActCharacter {
public:
    Holder() { ResetData(); }
    ~Holder() override { Exit(); }
};

TEST(BrassiereFlag, withoutAHolderTheFlagIsHiddenAndItsClothStill) {
    CBrassiereFlag flag;
    // Without this wind, equal points before and after Update could just mean that nothing was
    // there to move the chain.
    flag.AddWind(Vector4{0.1f, 0.0f, 0.0f, 0.0f});
    const FlagChain before = flag.GetChain();
    flag.Update(0, 1.0f, nullptr);
    EXPECT_FALSE(flag.IsDrawable());
    const FlagChain after = flag.GetChain();
    for (std::int32_t i = 0; i < FlagChain::kPoints; ++i) {
        EXPECT_EQ(after.points[i].x, before.points[i].x);
        EXPECT_EQ(after.points[i].y, before.points[i].y);
    }
    EXPECT_EQ(flag.GetHolder(), nullptr);
}

TEST(BrassiereFlag, aModelWithoutTheClothsJointsTakesNoHolder) {
    std::vector<std::string> lines;
    platform::os::ScopedDebugSink sink([&](std::string_view line) { lines.emplace_back(line); });
    CBrassiereFlag flag;
    Holder holder;
    EXPECT_FALSE(flag.SetHolder(&holder, nullptr));
    EXPECT_FALSE(flag.SetHolder(nullptr, "hips"));
    EXPECT_EQ(flag.GetHolder(), nullptr);
    // Two calls are refused but one line is logged, so one of the refusals is silent.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no cloth"), std::string::npos);
    flag.ClearHolder(&holder);
    EXPECT_EQ(flag.GetHolder(), nullptr);
}

TEST(BrassiereFlag, theCounterStartsAtOneAndRisesPerCapture) {
    CBrassiereFlag flag;
    flag.ResetCounter();
    flag.AddCounter();
    flag.AddCounter();
    // The reset gives 1 rather than 0, so two captures read 1 + 2 = 3.
    EXPECT_EQ(flag.GetCounter(), 3);
    flag.ResetCounter();
    EXPECT_EQ(flag.GetCounter(), 1);
}

} // namespace
