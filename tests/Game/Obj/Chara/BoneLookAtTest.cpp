// The bone look-at record: its initial state, the undo of applied angles, and the release that zeroes
// only an active record.
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Chara/BoneLookAt.h"

#include <gtest/gtest.h>

namespace {

// Checks a look-at record first on its own and then inside a character. One test fills a record by
// hand, resets it and applies it to a character; the other calls the character's release on an
// idle and then on an active record. The helper readies its data when built and exits when
// destroyed.
class LookChara : public CActCharacter {
public:
    LookChara() { ResetData(); }
    ~LookChara() override { Exit(); }
};

TEST(BoneLookAt, startsInactiveWithItsLimitsAndClearsWhatItApplied) {
    CBoneLookAt look;
    look.m_refJoint = 7;
    look.m_mode = 3;
    look.m_bone[0] = {4, 10.0f, -5.0f, 0.5f, 1.0f};
    look.Init();
    EXPECT_FALSE(look.IsActive());
    EXPECT_EQ(look.m_refJoint, 7);
    EXPECT_EQ(look.m_bone[0].joint, -1);
    EXPECT_FLOAT_EQ(look.m_limitAPos, 6.0f);
    EXPECT_FLOAT_EQ(look.m_limitB, 4.5f);
    EXPECT_EQ(look.m_bSingleBone, 1);

    LookChara chara;
    look.m_pCast = &chara;
    look.m_pTarget = &chara;
    // Apply brings both angles back to 0 but leaves rateA at 0.25.
    look.m_bone[1] = {2, 8.0f, 3.0f, 0.25f, -1.0f};
    look.Apply();
    EXPECT_EQ(look.m_pTarget, nullptr);
    EXPECT_FLOAT_EQ(look.m_bone[1].angleA, 0.0f);
    EXPECT_FLOAT_EQ(look.m_bone[1].angleB, 0.0f);
    EXPECT_FLOAT_EQ(look.m_bone[1].rateA, 0.25f);
}

TEST(BoneLookAt, theReleaseZeroesOnlyAnActiveRecord) {
    LookChara chara;
    chara.ExitEyeLookAt();
    EXPECT_FALSE(chara.m_lookAt.IsActive());
    EXPECT_FLOAT_EQ(chara.m_lookAt.m_limitAPos, 6.0f);
    chara.m_lookAt.m_mode = 1;
    chara.m_lookAt.m_bone[0] = {3, 4.0f, 2.0f, 1.0f, 1.0f};
    chara.ExitEyeLookAt();
    EXPECT_EQ(chara.m_lookAt.m_mode, 0);
    // The release writes 0 here, while Init leaves -1 in the joint.
    EXPECT_EQ(chara.m_lookAt.m_bone[0].joint, 0);
    EXPECT_FLOAT_EQ(chara.m_lookAt.m_bone[0].angleA, 0.0f);
    EXPECT_FLOAT_EQ(chara.m_lookAt.m_limitAPos, 0.0f);
}

} // namespace
