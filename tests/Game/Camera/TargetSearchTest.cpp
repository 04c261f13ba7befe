// The camera control's lock-on searches over the cast registry's list of the frame: scores, reach,
// the unlimited boss, the online-mode flag, hit parts, the character-id search, the sideways choice on
// screen with its wrap-around, the look matrix and the zoom request.
#include "Game/Camera/CameraCtrl.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Carries the two answers the target services ask for, so a test sets them per cast instead of
// building real characters.
class TargetCast : public CActCast {
public:
    TargetCast() { ResetData(); }
    ~TargetCast() override { Exit(); }
    std::int32_t charaId = 0;
    bool lockable = true;
};

// The cast is unchecked, so whatever is put on the registry's list in these tests has to be a
// TargetCast. That includes the player, which is why m_self is one too.
bool LockOnEnabled(const CActCast& cast) {
    return static_cast<const TargetCast&>(cast).lockable;
}

std::int32_t CharaId(const CActCast& cast) {
    return static_cast<const TargetCast&>(cast).charaId;
}

// The rows fill this by position, so a new field belongs at the end with a default. In
// {OBJ_TYPE_CHARA2, 0, 5, 0, 0.0f} the last two values are the character id and a vitality of 0.
struct Candidate {
    std::int32_t type;
    float x, z;
    std::int32_t charaId = 0;
    float vitality = 50.0f;
    bool parts = false; // hit part 3 at (x + 3, z - 18), part 5 at (x, z)
};

// The player stands at the origin on team 0 and the camera looks along +z from behind it, so a
// positive z is ahead and a negative one behind. Place puts candidates on the list, a test runs a
// search, and IndexOf turns the answer back into a position in the row.
class TargetSearch : public testing::Test {
protected:
    void SetUp() override {
        SetCameraTargetServices({&LockOnEnabled, &CharaId});
        m_registry = std::make_unique<CActCastThreadCtrl>();
        m_registry->Init();
        m_control.Init();
        m_camera.Init();
        m_camera.SetView({0, 1, -5, 0}, {0, 1, 0, 0}, {0, 1, 0, 0});
        // Current and requested camera are the same object, so no camera change is pending while a
        // search runs.
        m_control.m_pCamera = m_control.m_pRequestCamera = &m_camera;
        m_self.SetObjType(OBJ_TYPE_PLAYER);
        m_self.SetTeam(0);
        m_self.SetPos({0, 0, 0, 1});
        m_control.SetTarget(&m_self);
        m_control.SetCastRegistry(m_registry.get());
    }
    // The control holds the registry's pointer, so it exits first. The services are global and are
    // cleared so that these functions do not stay installed for later tests.
    void TearDown() override {
        m_control.Exit();
        m_registry->Exit();
        SetCameraTargetServices({});
    }

    // The candidates of the other team, handed over as the previous frame's search list.
    void Place(const std::vector<Candidate>& candidates) {
        m_casts.clear();
        // The first reset starts an empty list and the one at the end hands over what was
        // registered in between. A search reads the handed-over list, so without the second reset
        // it would not see these candidates.
        m_registry->ResetRegist();
        for (const Candidate& c : candidates) {
            auto cast = std::make_unique<TargetCast>();
            cast->CreateCast(CastCreate{}, nullptr, 0);
            cast->SetObjType(c.type);
            cast->SetTeam(1);
            cast->SetVitality(c.vitality);
            cast->charaId = c.charaId;
            cast->SetPos({c.x, 0, c.z, 1});
            if (c.parts) {
                cast->SetHitSphere(0.5f);
                cast->SetUseHitParts(true);
                ActHitPart* parts = cast->GetHitParts();
                // With the candidate at (0, 8) this part lies at (3, -10), behind the player, and
                // part 5 lies straight ahead at (0, 8). The better part is thus neither the first
                // in use nor index 0.
                parts[3] = {1, 1, 0, 0, -1, 0.0f, -1, 0.5f, {c.x + 3, 0.5f, c.z - 18, 1}};
                parts[5] = {1, 1, 0, 0, -1, 0.0f, -1, 0.5f, {c.x, 0.5f, c.z, 1}};
            }
            cast->SetActive(1);
            m_registry->RegistCast(cast.get());
            m_casts.push_back(std::move(cast));
        }
        // The player is on the list as well, so each search also has to pass over the character it
        // searches for.
        m_registry->RegistCast(&m_self);
        m_registry->ResetRegist();
    }
    // The answer is -1 for null and also for a cast outside m_casts, such as the player. Tests
    // that expect no target therefore check the part number too.
    std::int32_t IndexOf(const CActCast* found) const {
        for (std::size_t i = 0; i < m_casts.size(); ++i) {
            if (m_casts[i].get() == found) {
                return static_cast<std::int32_t>(i);
            }
        }
        return -1;
    }

    std::unique_ptr<CActCastThreadCtrl> m_registry;
    CCameraCtrl m_control;
    CActCamera m_camera;
    TargetCast m_self;
    std::vector<std::unique_ptr<TargetCast>> m_casts;
};

TEST_F(TargetSearch, TheBestScoredCandidateInFrontIsLockedOn) {
    struct Row {
        const char* name;
        std::vector<Candidate> candidates;
        bool flag;
        std::int32_t expected; // index, -1 none
        std::int32_t part;
    };
    // Each row lets one rule decide. The first two casts are both 10 away, so only direction
    // separates them. The player type wins although it is behind and farther off, 8 against 5. A
    // cast at 30 is out of reach, yet the unlimited character is found at 60. In the online row
    // the two nearer casts ahead are skipped and the one behind is taken.
    const Row rows[] = {
        {"aheadBeatsBehind", {{OBJ_TYPE_CHARA2, 0, -10}, {OBJ_TYPE_CHARA2, 0, 10}}, false, 1, -1},
        {"aPlayerBeatsAnyOther", {{OBJ_TYPE_CHARA2, 0, 5}, {OBJ_TYPE_PLAYER, 0, -8}}, false, 1, -1},
        {"outOfReachIsIgnored", {{OBJ_TYPE_CHARA2, 0, 30}}, false, -1, -1},
        {"theBossReachesAnyDistance", {{OBJ_TYPE_CHARA2, 0, 60, kCameraUnlimitedChara}}, false, 0, -1},
        {"onlineModeSkipsTypes2And3",
         {{OBJ_TYPE_CHARA2, 0, 5}, {OBJ_TYPE_CHARA3, 0, 6}, {OBJ_TYPE_CHARA4, 0, -8}},
         true,
         2,
         -1},
        {"aDownCastIsIgnored", {{OBJ_TYPE_CHARA2, 0, 5, 0, 0.0f}}, false, -1, -1},
        {"anItemIsNoTarget", {{OBJ_TYPE_ITEM, 0, 5}}, false, -1, -1},
        {"eachHitPartIsScored", {{OBJ_TYPE_CHARA2, 0, 8, 0, 50.0f, true}}, false, 0, 5},
        {"tiesKeepTheFirst", {{OBJ_TYPE_CHARA2, 2, 5}, {OBJ_TYPE_CHARA2, 2, 5}}, false, 0, -1},
    };
    for (const Row& row : rows) {
        Place(row.candidates);
        // 42 is a value no search returns here: it must survive when nothing is found, and becomes
        // -1 for a target without hit parts.
        std::int32_t part = 42;
        const CActCast* found = m_control.SearchTarget(row.flag, &part);
        EXPECT_EQ(IndexOf(found), row.expected) << row.name;
        EXPECT_EQ(part, row.expected < 0 ? 42 : row.part) << row.name;
    }
}

// The search runs inside the update jobs while the candidates' own jobs change them: it judges each by
// the copy the registry took at the hand-over, so a blow landing meanwhile does not change its answer.
TEST_F(TargetSearch, CandidatesAreJudgedByTheHandOverCopyNotTheirLiveState) {
    // At the hand-over the casts at 5 and 9 are standing and the one at 12 is down. The live
    // changes that follow would each alter the answer if they were read, but index 0 stays the
    // nearest standing copy.
    Place({{OBJ_TYPE_CHARA2, 0, 5}, {OBJ_TYPE_CHARA2, 0, 9}, {OBJ_TYPE_CHARA2, 0, 12, 0, 0.0f}});
    m_casts[0]->SetVitality(0.0f);
    m_casts[2]->SetVitality(80.0f);
    m_casts[1]->SetPos({0, 0, 1, 1}); // nearest ahead, were it read now
    std::int32_t part = 42;
    EXPECT_EQ(IndexOf(m_control.SearchTarget(false, &part)), 0) << "felled after the hand-over: still this frame's";
    m_casts[0]->SetActive(0);
    EXPECT_EQ(IndexOf(m_control.SearchTarget(false, &part)), 0);

    // At the next hand-over the copy catches up: the felled one is gone, the risen one counts.
    m_registry->RegistCast(m_casts[0].get());
    m_registry->RegistCast(m_casts[2].get());
    m_registry->ResetRegist();
    // Index 1 was not registered again, so it is off the new list even though it now stands
    // closest, at z 1. Index 2 is the only cast left that is active and has vitality.
    EXPECT_EQ(IndexOf(m_control.SearchTarget(false, &part)), 2);
}

TEST_F(TargetSearch, TheNextTargetSearchKeepsToOneCharacter) {
    // Character 9 is found although it is behind the player, and the nearer item with the same id
    // is passed over, so the type rule still applies when searching by id.
    Place({{OBJ_TYPE_CHARA2, 0, 5, 7}, {OBJ_TYPE_CHARA2, 0, -8, 9}, {OBJ_TYPE_ITEM, 0, -2, 9}});
    std::int32_t part = 42;
    EXPECT_EQ(IndexOf(m_control.SearchNextTarget(9, &part)), 1);
    EXPECT_EQ(IndexOf(m_control.SearchNextTarget(7, &part)), 0);
    EXPECT_EQ(m_control.SearchNextTarget(3, &part), nullptr);
}

// Each of the two is taken away on its own, with the other in place, so neither check can hide
// behind the other. A null part pointer is accepted when nothing is found.
TEST_F(TargetSearch, NothingIsFoundWithoutARegistryOrAFollowedCharacter) {
    Place({{OBJ_TYPE_CHARA2, 0, 5}});
    m_control.SetTarget(nullptr);
    EXPECT_EQ(m_control.SearchTarget(false, nullptr), nullptr);
    m_control.SetTarget(&m_self);
    m_control.SetCastRegistry(nullptr);
    EXPECT_EQ(m_control.SearchTarget(false, nullptr), nullptr);
}

// The sideways choice works on projected positions, so this fixture swaps in a camera with
// computed view and projection matrices. Four candidates stand in a row at z 0, in rising x, and a
// fifth at z -20 is behind the eye at z -10.
class SelectTarget : public TargetSearch {
protected:
    void SetUp() override {
        TargetSearch::SetUp();
        // Looking down +z from behind the line of candidates: world +x is one side of the screen.
        m_view.Init();
        m_view.SetEye({0, 0.5f, -10, 1});
        m_view.SetTarget({0, 0.5f, 0, 1});
        m_view.SetViewMode(Vyxlib::kViewModeLookAt);
        m_view.CalcView();
        m_view.CalcProjection();
        m_view.Flip();
        m_view.SetEye({0, 0.5f, -10, 1});
        m_view.SetTarget({0, 0.5f, 0, 1});
        m_control.m_pCamera = &m_view;
        Place({{OBJ_TYPE_CHARA2, -4, 0},
               {OBJ_TYPE_CHARA2, -1, 0},
               {OBJ_TYPE_CHARA2, 2, 0},
               {OBJ_TYPE_CHARA2, 5, 0},
               {OBJ_TYPE_CHARA2, 0, -20}});
        Vector4 left, right;
        // Which way world +x runs on screen is measured from the two outermost candidates instead
        // of being assumed. AtRank then mirrors the index if needed: with +x to the left, rank 1
        // is index 2.
        m_view.WorldToScreen(&left, {-4, 0.5f, 0, 1});
        m_view.WorldToScreen(&right, {5, 0.5f, 0, 1});
        m_plusXIsRight = right.x > left.x;
    }
    // Index of the candidate at screen rank r (0 leftmost .. 3 rightmost).
    std::int32_t AtRank(int r) const { return m_plusXIsRight ? r : 3 - r; }
    Vyxlib::CCamera m_view;
    bool m_plusXIsRight = true;
};

TEST_F(SelectTarget, MovesToTheNextCandidateOnScreenAndWrapsRound) {
    // The one behind the camera is never chosen.
    struct Row {
        const char* name;
        int currentRank;
        bool right;
        int expectedRank;
    };
    // The player stands at x 0, between the candidates at -1 and 2, so the step between the middle
    // ranks also shows that the player is not chosen. Stepping off either end comes back in at the
    // opposite one.
    const Row rows[] = {
        {"rightGoesToTheNearestOnTheRight", 1, true, 2},
        {"leftGoesToTheNearestOnTheLeft", 1, false, 0},
        {"rightFromTheRightmostWrapsToTheLeftmost", 3, true, 0},
        {"leftFromTheLeftmostWrapsToTheRightmost", 0, false, 3},
    };
    for (const Row& row : rows) {
        const CActCast* current = m_casts[static_cast<std::size_t>(AtRank(row.currentRank))].get();
        std::int32_t part = 42;
        const CActCast* found = m_control.SelectTarget(row.right, current, false, &part);
        EXPECT_EQ(IndexOf(found), AtRank(row.expectedRank)) << row.name;
        EXPECT_EQ(part, -1) << row.name;
    }
}

TEST_F(SelectTarget, WithNoOtherCandidateOnScreenTheCurrentStaysOrNothingIsFound) {
    // The only other candidate is behind the camera, so there is nothing to choose from: the
    // result is null, not the current target, and the part is left alone.
    Place({{OBJ_TYPE_CHARA2, 0, 0}, {OBJ_TYPE_CHARA2, 0, -20}});
    std::int32_t part = 42;
    EXPECT_EQ(m_control.SelectTarget(true, m_casts[0].get(), false, &part), nullptr);
    EXPECT_EQ(part, 42);
    // A second candidate straight behind the current one on screen is on neither side.
    Place({{OBJ_TYPE_CHARA2, 0, 0}, {OBJ_TYPE_CHARA2, 0, 5}});
    // The eye is at x 0 too, so both casts project to the same screen x. Another candidate does
    // exist this time, so the search answers with the current target and its own hit part.
    EXPECT_EQ(IndexOf(m_control.SelectTarget(true, m_casts[0].get(), false, &part)), 0);
    EXPECT_EQ(part, m_casts[0]->GetCurHitPart());
}

TEST(LookMatrix, TurnsForwardTowardsTheOtherPoint) {
    struct Row {
        const char* name;
        Vector4 to;
        Vector4 forward; // where +z ends up
    };
    // The result is a unit direction, so (5, 0, 0) gives (1, 0, 0). The first row's points are
    // about 0.017 apart, too close to give a direction, and its forward stays at +z.
    const Row rows[] = {
        {"almostTheSamePointIsIdentity", {0.01f, 0.01f, 0.01f, 0}, {0, 0, 1, 0}},
        {"straightAhead", {0, 0, 5, 0}, {0, 0, 1, 0}},
        {"toTheSide", {5, 0, 0, 0}, {1, 0, 0, 0}},
        {"behind", {0, 0, -5, 0}, {0, 0, -1, 0}},
    };
    for (const Row& row : rows) {
        Matrix44 m;
        CCameraCtrl::LookMatrix(&m, {}, row.to);
        // Row 2 of the matrix is the image of +z, as vectors are rows here.
        EXPECT_NEAR(m.m[2][0], row.forward.x, 1e-5f) << row.name;
        EXPECT_NEAR(m.m[2][1], row.forward.y, 1e-5f) << row.name;
        EXPECT_NEAR(m.m[2][2], row.forward.z, 1e-5f) << row.name;
    }
    Matrix44 m;
    CCameraCtrl::LookMatrix(&m, {}, {0.01f, 0.01f, 0.01f, 0});
    // The byte comparison allows no rounding and not even a negative zero, so the near-equal case
    // has to yield the identity exactly.
    EXPECT_EQ(std::memcmp(&m, &kIdentityMatrix, sizeof m), 0);
}

// The requested kind decides, not the camera in use: with a stream pending the request is ignored.
// Each row builds its own control, so both zooms start from 1.
TEST(RequestZoom, OnlyThePlayCameraZooms) {
    struct Row {
        const char* name;
        std::uint32_t request;
        float zoom;
    };
    for (const Row& row :
         {Row{"playCamera", CAMERA_KIND_BACK, 1.5f}, Row{"streamPending", CAMERA_KIND_STREAM, 1.0f}}) {
        CCameraCtrl control;
        control.Init();
        CActCamera camera;
        camera.Init();
        control.m_pCamera = control.m_pRequestCamera = &camera;
        control.m_eRequest = row.request;
        control.RequestZoom(1.5f, 60.0f, 20.0f);
        // The back camera zooms, whichever camera is current.
        EXPECT_FLOAT_EQ(control.m_BackCamera.m_fZoom, row.zoom) << row.name;
        EXPECT_FLOAT_EQ(camera.m_fZoom, 1.0f) << row.name;
        control.Exit();
    }
}

} // namespace
