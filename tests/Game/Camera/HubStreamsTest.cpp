// The hub rooms' sample camera streams read through the real loader and resource layer, and a move
// played through the camera control both ways: forwards from entry 0's view to entry 1's, in reverse
// back again, each move meeting the views it joins.
#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Game/Camera/CameraCtrl.h"
#include "Source_Dx11/System/GameClock.h"
#include "tests/Engine/File/ResourceTestData.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"
#include "tools/sampledata/SampleHubStreams.h"

#include <memory>
#include <string>

namespace {

using sampledata::kSampleHubStreamCount;
using sampledata::kSampleHubStreamSlot;
using sampledata::SampleHubView;

// The file index of camera slot `slot`.
std::int32_t FileIndexOf(std::int32_t slot) {
    // The streams lie in the files in their own order, so a slot has to be searched for in the
    // table. An unknown slot gives -1, which callers hand straight to GetKaz; they check the
    // stream they get before using it.
    for (std::int32_t k = 0; k < kSampleHubStreamCount; ++k) {
        if (kSampleHubStreamSlot[k] == slot) {
            return k;
        }
    }
    return -1;
}

// Reads the view under update, not the drawn one, so it can be called right after a request or an
// update. `what` names the row in a failure.
void ExpectAt(const Vyxlib::CCamera& camera, const sampledata::HubView& view, const char* what) {
    Vector4 eye, target;
    camera.GetEye(&eye, false);
    camera.GetTarget(&target, false);
    EXPECT_NEAR(eye.x, view.eye[0], 1e-3f) << what;
    EXPECT_NEAR(eye.y, view.eye[1], 1e-3f) << what;
    EXPECT_NEAR(eye.z, view.eye[2], 1e-3f) << what;
    EXPECT_NEAR(target.x, view.target[0], 1e-3f) << what;
    EXPECT_NEAR(target.z, view.target[2], 1e-3f) << what;
}

// Brings the sample files through the real load path before each test, so the tests can ask
// CResManager for streams directly. The set-up goes from engine to data folder to resource layer,
// and the tear-down undoes it in the opposite order.
class HubStreams : public EngineStart {
protected:
    void SetUp() override {
        EngineStart::SetUp();
        Start(kScreenWindowed, 0);
        Vyxlib::ResetGameTime();
        m_folder = std::make_unique<restest::DataFolder>();
        m_resources = std::make_unique<restest::ResourceEnvironment>();
        ASSERT_TRUE(m_resources->Ready());
        // All files must be in the folder before its table is installed, and the table before the
        // first request, because loads are asked for by id.
        for (const sampledata::SampleFileBytes& file : sampledata::SampleHubStreamFiles()) {
            m_folder->AddFile(file.id, "f" + std::to_string(file.id) + ".bin", file.bytes);
        }
        ASSERT_TRUE(m_folder->InstallTable());
        for (const std::int32_t id : sampledata::kSampleHubStreamFiles) {
            CLoadManager::RequestLoad(id, 6);
        }
        // The loads are only requested above; without this wait the tests could ask for streams
        // that have not arrived.
        ASSERT_TRUE(restest::WaitLoadEnd());
    }
    void TearDown() override {
        // The data is given back while the resource layer still exists; after the resets below
        // there would be nothing left to free it from.
        for (const std::int32_t id : sampledata::kSampleHubStreamFiles) {
            CResManager::FreeData(id);
        }
        m_resources.reset();
        m_folder.reset();
        EngineStart::TearDown();
    }
    std::unique_ptr<restest::DataFolder> m_folder;
    std::unique_ptr<restest::ResourceEnvironment> m_resources;
};

TEST_F(HubStreams, EverySchoolHasFifteenStreamsOfTheirLengths) {
    for (const std::int32_t id : sampledata::kSampleHubStreamFiles) {
        ASSERT_EQ(CResManager::GetKazNum(id), kSampleHubStreamCount) << id;
        for (std::int32_t k = 0; k < kSampleHubStreamCount; ++k) {
            const Vyxlib::CKaz* kaz = CResManager::GetKaz(id, k);
            ASSERT_NE(kaz, nullptr) << id << " " << k;
            const std::int32_t slot = kSampleHubStreamSlot[k];
            // The slot, not the place in the file, decides the length: slot 0 is the opening, 1 to
            // 7 are the moves and the rest are the views.
            const std::int32_t frames = slot == 0   ? sampledata::kSampleHubOpeningFrames
                                        : slot <= 7 ? sampledata::kSampleHubMoveFrames
                                                    : sampledata::kSampleHubViewFrames;
            EXPECT_EQ(kaz->GetFrameCount(), frames) << id << " slot " << slot;
        }
    }
}

// A name is first turned into an index within one school's file, and a negative index means not
// found. The same weapon motion is asked of school 2, which has it, and of school 0, which must
// not.
TEST_F(HubStreams, TheMembersMenuMotionsAreFoundByTheirNames) {
    struct Row {
        const char* name;
        std::int32_t school;
        const char* motion;
        bool found;
    };
    const Row rows[] = {
        {"bodyOfTheFirstPose", 0, "sinobi_menu_pl_ninmu00", true},
        {"headOfTheLastPose", 1, "sinobi_menu_pl_tuika02_hd", true},
        {"hair", 3, "sinobi_menu_pl_koubai01_hr", true},
        {"theSchoolsWeapon", 2, "sinobi_menu_pl_meibo01_wp02", true},
        {"anotherSchoolsWeapon", 0, "sinobi_menu_pl_meibo01_wp02", false},
        {"noFourthPose", 0, "sinobi_menu_pl_ninmu03", false},
    };
    for (const Row& row : rows) {
        const std::int32_t file = sampledata::kSampleHubStreamFiles[row.school];
        const std::int32_t index = CResManager::GetRuvIndex(file, row.motion);
        EXPECT_EQ(index >= 0, row.found) << row.name;
        if (row.found) {
            ASSERT_NE(CResManager::GetRuv(file, index), nullptr) << row.name;
            EXPECT_EQ(CResManager::GetRuv(file, index)->GetFrameCount(), 60) << row.name;
        }
    }
}

// A move has to meet the two views at its ends in either direction. Reversed, slot 1 starts on
// entry 1's view and ends on entry 0's.
TEST_F(HubStreams, SlotOnePlaysFromEntryZerosViewToEntryOnesAndBack) {
    const Vyxlib::CKaz* move = CResManager::GetKaz(sampledata::kSampleHubStreamFiles[0], FileIndexOf(1));
    ASSERT_NE(move, nullptr);
    struct Row {
        const char* name;
        bool reverse;
        std::int32_t fromEntry;
        std::int32_t toEntry;
    };
    for (const Row& row : {Row{"forwards", false, 0, 1}, Row{"backwards", true, 1, 0}}) {
        // Each row has its own control, so nothing of the forward run is carried into the reversed
        // one.
        CCameraCtrl control;
        control.Init();
        control.RequestStreamNoTarget(move, false, row.reverse);
        control.ApplyRequest();
        // The view is checked before any update: applying the request must already show the first
        // frame, or the last one in reverse.
        ExpectAt(control.m_StreamCamera, SampleHubView(row.fromEntry), row.name);
        int frames = 0;
        while (!control.IsStreamEnd() && frames < 200) {
            // Reverse play needs negative steps as well as the reverse flag in the request. The
            // limit of 200 ends the loop if the stream does not.
            control.m_StreamCamera.Update(row.reverse ? -1.0f : 1.0f);
            ++frames;
        }
        // One second at sixty frames, ending on the view the cursor goes to.
        EXPECT_EQ(frames, sampledata::kSampleHubMoveFrames) << row.name;
        ExpectAt(control.m_StreamCamera, SampleHubView(row.toEntry), row.name);
        EXPECT_NEAR(control.m_StreamCamera.GetAspect(), 16.0f / 9.0f, 1e-5f);
        control.Exit();
    }
}

// Moves and views share their end points, so a change from one stream to the next shows no jump.
// Move n leads from entry n - 1 to entry n, and move 7 wraps from entry 6 to entry 0. The view of
// an entry is in slot 8 plus the entry, such as 11 for entry 3.
TEST_F(HubStreams, EachViewStartsWhereItsMovesEnd) {
    struct Row {
        const char* name;
        std::int32_t slot;
        bool fromEnd;
        std::int32_t entry;
    };
    const Row rows[] = {
        {"openingEndsOnEntryZero", 0, true, 0},   {"viewOfEntryThree", 11, false, 3},
        {"moveSevenEndsOnEntryZero", 7, true, 0}, {"moveSevenStartsOnEntrySix", 7, false, 6},
        {"viewOfEntrySix", 14, false, 6},
    };
    for (const Row& row : rows) {
        const Vyxlib::CKaz* kaz =
            CResManager::GetKaz(sampledata::kSampleHubStreamFiles[2], FileIndexOf(row.slot));
        ASSERT_NE(kaz, nullptr) << row.name;
        CStreamCamera camera;
        camera.Init();
        // The last argument starts the stream in reverse, which places the camera on the last
        // frame at once. That shows where a move ends without playing it, so no Update is called.
        camera.Reqest(nullptr, kaz, false, false, false, row.fromEnd);
        ExpectAt(camera, SampleHubView(row.entry), row.name);
        camera.Exit();
    }
}

} // namespace
