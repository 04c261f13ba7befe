// The school select on its sample layout: the parts each mode shows, the panels standing at the frame's
// place joints, and input held back while a select animation or a carousel turn runs.
#include "Menu/Ui/SchoolSelUi.h"

#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Source_Dx11/Graphic/Screen.h"
#include "Source_Dx11/Io/PadWork.h"
#include "tests/Ui/UiFixture.h"
#include "tools/sampledata/SampleCommonUi.h"
#include "tools/sampledata/SampleSchoolUi.h"

#include <functional>
#include <vector>

namespace {

class SchoolSelLayout : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Vyxlib::ResetPadWork();
        CGameCom::InitGameWork();
        for (const FileId id : {9227, 9255}) {
            Build(id, *sampledata::SampleCommonUiBlock(id));
        }
        Build(CSchoolSelUiQVX::kLayoutFile, *sampledata::SampleSchoolUiBlock(CSchoolSelUiQVX::kLayoutFile));
        m_select.Init();
        ASSERT_TRUE(m_select.SetUp());
    }
    void TearDown() override {
        m_select.Exit();
        Vyxlib::ResetPadWork();
        CGameCom::InitGameWork();
        UiFixture::TearDown();
    }
    void Open(bool school2, bool school3) {
        CGameCom::SetUnlock(CSchoolSelUiQVX::kSchool2Bit, school2);
        CGameCom::SetUnlock(CSchoolSelUiQVX::kSchool3Bit, school3);
        m_select.Open();
    }
    // One frame: the update with these buttons pressed, then the sync walk.
    void Frame(std::uint32_t buttons = 0) {
        Vyxlib::SetPadPressed(buttons);
        m_select.Update(1.0f);
        Vyxlib::SetPadPressed(0);
        m_select.UpdateLayout();
    }
    int FramesUntil(const std::function<bool()>& done, int limit = 120) {
        for (int k = 1; k <= limit; ++k) {
            Frame();
            if (done()) {
                return k;
            }
        }
        return -1;
    }
    bool Waiting() { return m_select.GetState() == kUiWaiting; }
    std::vector<std::int32_t> PlaceSchools() const {
        std::vector<std::int32_t> schools;
        for (std::int32_t p = 0; p < CSchoolSelUiQVX::kPlaceCount; ++p) {
            schools.push_back(m_select.GetPlace(p).school);
        }
        return schools;
    }
    const CSchoolSelUiQVX::Slot& PlaceSlot(std::int32_t p) const {
        return m_select.GetSlot(m_select.GetPlace(p).slot);
    }
    // Layout x of a place's panel (its name joint), as the draw side would print at it.
    float PanelX(std::int32_t p) {
        const CSchoolSelUiQVX::Slot& slot = PlaceSlot(p);
        float x = 0.0f, y = 0.0f;
        m_select.GetObjectScreenPos(slot.castPart, m_select.GetPartInfo(slot.partIndex)->anchors[0], &x, &y);
        return x;
    }

    CSchoolSelUiQVX m_select;
};

TEST_F(SchoolSelLayout, twoSchoolsShowOnlyThePairAndFourShowTheSixPlacesOnTheFrame) {
    ASSERT_EQ(m_select.GetPartCount(), 28);
    // The shared target is a quarter of the render size.
    EXPECT_EQ(m_select.GetTarget().m_Width, static_cast<std::uint32_t>(GetScreenWidth() / 4));
    EXPECT_EQ(m_select.GetTarget().m_Height, static_cast<std::uint32_t>(GetScreenHeight() / 4));
    Open(false, false);
    ASSERT_FALSE(m_select.IsCarousel());
    EXPECT_TRUE(m_select.IsPartVisible(1));
    EXPECT_TRUE(m_select.IsPartVisible(2));
    for (std::int32_t c = 3; c <= 28; ++c) {
        EXPECT_FALSE(m_select.IsPartVisible(c)) << c;
    }
    m_select.Close();
    FramesUntil([&] { return !m_select.IsActive(); });

    Open(true, true);
    ASSERT_TRUE(m_select.IsCarousel());
    EXPECT_FALSE(m_select.IsPartVisible(1));
    EXPECT_FALSE(m_select.IsPartVisible(2));
    EXPECT_TRUE(m_select.IsPartVisible(27));
    // The 24 slots are the layout parts after the pair, each school in turn; only those at a place show.
    for (std::int32_t k = 0; k < CSchoolSelUiQVX::kSlotCount; ++k) {
        const CSchoolSelUiQVX::Slot& slot = m_select.GetSlot(k);
        EXPECT_EQ(slot.partIndex, k + 2) << k;
        EXPECT_EQ(slot.school, k % 4) << k;
        EXPECT_EQ(m_select.IsPartVisible(slot.castPart), slot.inUse != 0) << k;
    }
    // The frame opens over its own track: the select waits for it.
    Frame();
    EXPECT_EQ(m_select.GetState(), kUiOpening);
    EXPECT_GT(FramesUntil([&] { return Waiting(); }), 5);
    // The middle pair stands at the place joints either side of the centre of the 1920-wide layout.
    EXPECT_NEAR(PanelX(2), 960.0f - 240.0f, 1.0f);
    EXPECT_NEAR(PanelX(3), 960.0f + 240.0f, 1.0f);
    EXPECT_EQ(PlaceSlot(2).parentPart, CSchoolSelUiQVX::kFramePart + 1);
}

TEST_F(SchoolSelLayout, aTurnHoldsInputBackAndEndsWithThePanelsBackOnTheFrame) {
    Open(true, true);
    FramesUntil([&] { return Waiting(); });
    const std::vector<std::int32_t> before = PlaceSchools();
    Frame(Vyxlib::kPadRight); // selects the right middle panel
    ASSERT_EQ(m_select.GetSelection(), 1);
    FramesUntil([&] { return m_select.GetPartTrack(PlaceSlot(3).partIndex) == 4; });
    Frame(Vyxlib::kPadRight); // turns forward
    EXPECT_EQ(PlaceSchools(), before) << "the places change when the turn has ended";
    EXPECT_EQ(PlaceSlot(2).parentPart, CSchoolSelUiQVX::kTurnPart + 1);
    Frame(Vyxlib::kPadRight);
    Frame(Vyxlib::kPadCross);
    EXPECT_FALSE(m_select.IsDecided()) << "input waits for the turn";
    EXPECT_GT(FramesUntil([&] { return m_select.GetPartTrack(CSchoolSelUiQVX::kTurnPart) == 1; }), 5);
    EXPECT_EQ(PlaceSchools(), (std::vector<std::int32_t>{3, 0, 1, 2, 3, 0}));
    EXPECT_EQ(PlaceSlot(2).parentPart, CSchoolSelUiQVX::kFramePart + 1);
    Frame();
    EXPECT_NEAR(PanelX(2), 960.0f - 240.0f, 1.0f);
    EXPECT_EQ(m_select.GetSelection(), 1);
    EXPECT_EQ(m_select.SelectedSchool(), 2);
}

TEST_F(SchoolSelLayout, aSelectAnimationHoldsInputBack) {
    Open(false, false);
    FramesUntil([&] { return Waiting(); });
    Frame(Vyxlib::kPadRight);
    ASSERT_EQ(m_select.GetSelection(), 1);
    Frame(Vyxlib::kPadLeft);
    EXPECT_EQ(m_select.GetSelection(), 1) << "the select track of panel 1 still runs";
    FramesUntil([&] { return m_select.GetPartTrack(1) == 4; });
    Frame(Vyxlib::kPadLeft);
    EXPECT_EQ(m_select.GetSelection(), 0);
    EXPECT_EQ(m_select.GetPartTrack(1), 5) << "the right panel deselects";
}

// The middle panels' texts are printed where their panels stand: while the carousel opens and closes
// they travel with the panels and never gather in the middle of the screen.
TEST_F(SchoolSelLayout, theMiddlePanelsTextsTravelWithThePanelsAsTheCarouselOpensAndCloses) {
    Open(true, true);
    const auto expectAtPlaces = [&](const char* when) {
        for (const std::int32_t p : {2, 3}) {
            EXPECT_NEAR(PanelX(p), 960.0f + (p == 2 ? -240.0f : 240.0f), 1.0f) << when << ", place " << p;
        }
    };
    float lowest = 0.0f;
    Frame(); // the select skips its first draw: the panels take their places in it
    for (int k = 0; k < 60 && !Waiting(); ++k) {
        Frame();
        expectAtPlaces("opening");
    }
    ASSERT_TRUE(Waiting());
    m_select.Close();
    int frames = 0;
    for (; frames < 120 && m_select.IsActive(); ++frames) {
        Frame();
        expectAtPlaces("closing");
        float x = 0.0f, y = 0.0f;
        const CSchoolSelUiQVX::Slot& slot = PlaceSlot(2);
        m_select.GetObjectScreenPos(slot.castPart, m_select.GetPartInfo(slot.partIndex)->anchors[0], &x, &y);
        EXPECT_GE(y, lowest - 0.5f) << "the panels sink away, frame " << frames;
        lowest = y;
    }
    EXPECT_FALSE(m_select.IsActive());
    EXPECT_GT(lowest, 1080.0f) << "gone below the screen when it ends";
}

} // namespace
