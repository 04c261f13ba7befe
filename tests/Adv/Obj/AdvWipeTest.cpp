// The story wipes and screen effects on the sample story layouts, through the story layout's
// operations: a wipe opens, waits while it covers and closes when the script lets it; wipe 4's loop
// plays once and reports covering each time it ends; without a started wipe the layout's wipes are done
// at once. Effect 7 vanishes on the frame it is stopped, the others close first.
#include "Adv/Obj/AdvWipe.h"
#include "Adv/Layout/AdvLayout.h"
#include "Adv/Obj/AdvEffect.h"
#include "Adv/Obj/AdvShadowCtrl.h"
#include "tests/support/EngineFiles.h"
#include "tools/sampledata/SampleStory.h"

namespace {

// Gives each test a layout set up on the sample files. The files have to be added and loaded
// before Init, and Init has to succeed before SetUp.
class AdvWipeTest : public EngineFiles {
protected:
    void SetUp() override {
        EngineFiles::SetUp();
        AddFiles(sampledata::SampleStoryLayoutFiles());
        LoadFiles();
        ASSERT_TRUE(m_layout.Init());
        m_layout.SetUp(AdvLayoutSetup{});
    }
    void TearDown() override {
        // The layout goes first, while the files it was initialised from are still loaded.
        m_layout.Exit();
        EngineFiles::TearDown();
    }
    CAdvLayout m_layout;
};

TEST_F(AdvWipeTest, aWipeCoversUntilTheScriptClosesItThenHides) {
    EXPECT_TRUE(m_layout.IsWipeDone()) << "none started";
    m_layout.StartWipe(0);
    CAdvWipe& wipe = *m_layout.GetWipe(0);
    EXPECT_EQ(wipe.GetState(), kUiOpening);
    EXPECT_FALSE(m_layout.IsWipeDone());
    int frames = 0;
    // The frame limit turns a wipe that never finishes opening into a failed check instead of an
    // endless loop.
    while (!m_layout.IsWipeDone() && frames < 200) {
        m_layout.Update(1.0f);
        ++frames;
    }
    EXPECT_GT(frames, 5) << "it grows over its open track first";
    EXPECT_LT(frames, 200);
    EXPECT_EQ(wipe.GetState(), kUiWaiting);
    for (int i = 0; i < 60; ++i) {
        m_layout.Update(1.0f);
    }
    EXPECT_EQ(wipe.GetState(), kUiWaiting) << "wipes 0 to 3 hold while they cover";
    m_layout.CloseWipes();
    frames = 0;
    // Waits for the part itself to go inactive, which comes after the closing track; by then the
    // wipe's state is hidden as well.
    while (m_layout.IsPartActive(CAdvLayout::kPartWipe0) && frames < 200) {
        m_layout.Update(1.0f);
        ++frames;
    }
    EXPECT_EQ(wipe.GetState(), kUiHidden);
    EXPECT_TRUE(m_layout.IsWipeDone());
}

TEST_F(AdvWipeTest, wipeFourReportsCoveringAtEachEndOfItsLoopAndStartsItAgain) {
    m_layout.StartWipe(4);
    CAdvWipe& wipe = *m_layout.GetWipe(4);
    int covers = 0;
    int firstCover = -1;
    int secondCover = -1;
    for (int frame = 0; frame < 400 && covers < 2; ++frame) {
        m_layout.Update(1.0f);
        // Covering lasts a single frame per loop while the state stays at waiting. Both ends are
        // recorded so that the gap between them can show that two separate loops ran, not one
        // cover held over two frames.
        if (wipe.IsCovering()) {
            ++covers;
            (covers == 1 ? firstCover : secondCover) = frame;
            EXPECT_TRUE(m_layout.IsWipeDone());
            EXPECT_EQ(wipe.GetState(), kUiWaiting) << "the loop started again";
        } else if (wipe.GetState() == kUiWaiting) {
            EXPECT_FALSE(m_layout.IsWipeDone()) << "only its covering frame counts, at " << frame;
        }
    }
    ASSERT_EQ(covers, 2);
    EXPECT_GT(secondCover - firstCover, 1) << "one loop's length apart";
}

TEST_F(AdvWipeTest, effectSevenStopsOnTheFrameAndTheOthersCloseFirst) {
    // Effect 7 takes the immediate path and 3 stands for the effects that play a closing track.
    // The 30 frames below are enough for either to finish opening.
    for (const std::int32_t i : {7, 3}) {
        m_layout.StartPart(i, 0);
        CAdvEffect& effect = *m_layout.GetEffect(i);
        EXPECT_EQ(effect.GetState(), kUiOpening) << i;
        for (int frame = 0; frame < 30; ++frame) {
            m_layout.Update(1.0f);
        }
        EXPECT_EQ(effect.GetState(), kUiWaiting) << i << ": it loops once open";
        m_layout.StopEffect(i);
        if (i == 7) {
            EXPECT_EQ(effect.GetState(), kUiHidden);
        } else {
            EXPECT_EQ(effect.GetState(), kUiClosing);
            for (int frame = 0; frame < 60 && effect.GetState() != kUiHidden; ++frame) {
                m_layout.Update(1.0f);
            }
            EXPECT_EQ(effect.GetState(), kUiHidden);
        }
        // Hiding the effect does not yet end its part; the next update of the layout does.
        m_layout.Update(1.0f);
        EXPECT_FALSE(m_layout.IsPartActive(CAdvLayout::kPartEffect0 + i)) << i;
    }
}

TEST_F(AdvWipeTest, wipeFourAndEffectsPastZeroAreHandedToTheSceneAsOverlays) {
    CAdvShadowCtrl scene;
    scene.Init();
    // Wipe 0 and effect 0 are started as counterexamples that must not appear in the count. Two
    // updates follow, so an overlay entered again each frame would give 4 instead of 2.
    m_layout.StartWipe(4);
    m_layout.StartWipe(0);
    m_layout.StartPart(0, 0);
    m_layout.StartPart(3, 0);
    m_layout.Update(1.0f);
    m_layout.Update(1.0f);
    EXPECT_EQ(scene.GetOverlayCount(), 2) << "wipe 4 and effect 3, once each";
    // Turns the collected overlays into the list to draw and leaves the collecting list empty for
    // the next frame.
    scene.SwapList();
    EXPECT_EQ(scene.GetDrawOverlayCount(), 2);
    EXPECT_EQ(scene.GetOverlayCount(), 0);
    scene.Exit();
}

TEST_F(AdvWipeTest, anEffectVariantPlaysItsTrackAtOnceAndAllStopTogether) {
    // Variant 2 is waiting without a single update, whereas variant 0 starts out opening.
    m_layout.StartPart(1, 2);
    m_layout.StartPart(2, 0);
    EXPECT_EQ(m_layout.GetEffect(1)->GetState(), kUiWaiting);
    // With true the closing track is passed over, so effect 2 is hidden at once although it was
    // still opening.
    m_layout.StopEffects(true);
    EXPECT_EQ(m_layout.GetEffect(1)->GetState(), kUiHidden);
    EXPECT_EQ(m_layout.GetEffect(2)->GetState(), kUiHidden);
}

} // namespace
