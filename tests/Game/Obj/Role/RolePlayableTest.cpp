// Character 0 dressed by its role from the sample files, loaded by id through the resource layer: the
// parts of both model sets, the buffer sized by what Create builds, a buffer too small for the last
// part, the motion routing of the modes and forms, the mesh tags and the costume breaks.
#include "Game/Global/GameWork.h"
#include "Game/Obj/Role/RolePlayable.h"
#include "AppMaterial/AppMaterial.h"
#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Game/Obj/ActCast/CastRegistryDraw.h"
#include "Game/Obj/Cast/Cast.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderTargetSlots.h"
#include "platform/os/DebugLog.h"
#include "tests/Engine/File/ResourceTestData.h"
#include "tests/Game/Obj/Role/RoleTestFiles.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"
#include "tools/sampledata/SampleCharacter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// This test registers plain casts: they update, sync and draw, and take part in nothing else.
template <> struct CastRegistryTraits<CCast> {
    static bool IsMainThreadUpdate(CCast& c) { return c.IsMainThreadUpdate(); }
    // The cast's own Update takes one more leading argument, which is fixed at 0 here.
    static void Update(CCast& c, float step, Vyxlib::CCamera* camera) { c.Update(0, step, camera); }
    static void Sync(CCast& c) { c.Sync(); }
    static bool IsActive(CCast& c) { return c.IsActive(); }
    static bool IsDrawable(CCast& c) { return c.IsDrawable(); }
    static std::int32_t GetObjType(CCast& c) { return c.GetObjType(); }
    // The constant answers from here on keep the cast out of team, shape, flag and neighbour
    // handling: -1 stands in for a team or shape kind, and the yes-or-no questions answer false.
    static std::int32_t GetTeam(CCast&) { return -1; }
    static std::int32_t GetShapeKind(CCast&) { return -1; }
    static bool IsFlag(CCast&, std::uint32_t) { return false; }
    static bool IsSmallShape(CCast&) { return false; }
    static bool IsNearCell(CCast&, CCast&) { return false; }
    static void UpdateMove(CCast& c) { c.UpdateMove(); }
    static void Damage(CCast&, CCast&) {}
    // Reports no hit and leaves the output part index unwritten.
    static bool ShapeTest(CCast&, CCast&, std::int32_t*) { return false; }
    static void RecordTouchedPart(CCast&, std::int32_t) {}
    static std::int32_t GetCharaState(CCast&) { return 0; }
    static bool IsShadow(CCast& c) { return c.IsShadow(); }
    // Turns the cast's output parameter into a return value, as GetCenterPos does below.
    static Vector4 GetPos(CCast& c) {
        Vector4 pos;
        c.GetPos(&pos);
        return pos;
    }
    static std::int32_t GetCellLevel(CCast&) { return 0; }
    static Vector4 GetCenterPos(CCast& c) {
        Vector4 pos;
        c.GetCenterPos(&pos);
        return pos;
    }
    // These casts have no height of their own, so the top is the position itself, in line with the
    // 0 of GetHeightValue.
    static Vector4 GetTopPos(CCast& c) { return GetPos(c); }
    static float GetHeightValue(CCast&) { return 0.0f; }
    static void DrawPass0(CCast& c, const Vyxlib::CCamera* a, const Vyxlib::CCamera* b,
                          const Vyxlib::CCamera* l) {
        c.DrawPass0(a, b, l);
    }
    static void DrawShadow(CCast& c, const Vyxlib::CCamera* camera, std::int32_t pass) {
        c.DrawShadow(camera, pass);
    }
    static void DrawPrePass(CCast& c, std::int32_t pass, const Vyxlib::CCamera* camera) {
        c.DrawPrePass(pass, camera);
    }
    static void DrawVelocity(CCast& c, const Vyxlib::CCamera* camera) { c.DrawVelocity(camera); }
    static bool GetBoundingBox(CCast& c, Vector4* min, Vector4* max) { return c.GetBoundingBox(min, max); }
};

namespace {

// An accessory's file id is 5123 plus its item number, here 5728. The dresses below must name item
// 605 to find it.
constexpr FileId kAccessoryFile = 5123 + 605;

class RolePlayableSample : public roletest::RoleFiles {
protected:
    void AddFiles() override {
        for (const sampledata::SampleFileBytes& file : sampledata::SampleCharacterFiles()) {
            Add(file.id, file.bytes);
        }
        // An accessory of item 605 (file 5,123 + 605).
        Add(kAccessoryFile, roletest::ModelFile({"acc"}, 1, {"acc_EE"}));
    }
    void SetUp() override {
        roletest::RoleFiles::SetUp();
        // Each role here goes through Reset, SetCast, CalcBufferSize and Create in that order; the
        // tests carry on from the third step.
        m_Role.Reset();
        m_Role.SetCast(&m_Cast);
    }

    CRolePlayable m_Role;
};

TEST_F(RolePlayableSample, buildsBothSetsOfCharacterZeroByItsFileIds) {
    const CharaDressData dress = roletest::PlainDress();
    // The query takes the same character, dress and last flag as Create, so the buffer fits
    // exactly the parts that Create will plan.
    const std::int64_t size = m_Role.CalcBufferSize(0, &dress, false);
    ASSERT_TRUE(m_Role.Create(0, Buffer(size), size, 0, 0, &dress, 0, false));
    // Bodies of both forms (costume 0 in both), face and hair A, in each set; nothing else has files.
    for (std::int32_t part : {0, 1, 5, 6, 17, 18, 22, 23}) {
        EXPECT_TRUE(m_Role.IsPartBuilt(part)) << part;
    }
    for (std::int32_t part : {2, 3, 4, 7, 8, 9, 16, 19, 26, 33, 34}) {
        EXPECT_FALSE(m_Role.IsPartBuilt(part)) << part;
    }
    // The sample file arrays are indexed by model set, so parts below 17 compare with entry 0 and
    // the others with entry 1.
    EXPECT_EQ(m_Cast.GetPartsRecord(0)->resFile, sampledata::kSampleBodyFiles[0]);
    EXPECT_EQ(m_Cast.GetPartsRecord(17)->resFile, sampledata::kSampleBodyFiles[1]);
    EXPECT_EQ(m_Cast.GetPartsRecord(22)->resFile, sampledata::kSampleFaceFiles[1]);
    EXPECT_EQ(m_Cast.GetPartsRecord(6)->resFile, sampledata::kSampleHairFiles[0]);
    EXPECT_EQ(m_Cast.GetPartsRecord(23)->resFile, sampledata::kSampleHairFiles[1]);
    // Mode 0 shows set 0's parts of the current form only.
    EXPECT_TRUE(m_Cast.IsPartsVisible(0));
    EXPECT_FALSE(m_Cast.IsPartsVisible(1));
    EXPECT_FALSE(m_Cast.IsPartsVisible(17));
    // Motion part 1 is the face, which mode 0 takes from set 0.
    EXPECT_EQ(m_Role.GetMotionPart(1), 5);
}

TEST_F(RolePlayableSample, theSavedDressReplacesTheOneTheRoleWasBuiltWith) {
    const CharaDressData built = roletest::PlainDress();
    const std::int64_t size = m_Role.CalcBufferSize(0, &built, false);
    ASSERT_TRUE(m_Role.Create(0, Buffer(size), size, 0, 0, &built, 0, false));
    // A reference into the global game work, so the writes below change the record that
    // LoadCharaRecord reads.
    CharaDressData& saved = GetGameWork().chara[0].dress;
    // The game work outlives this test, so its dress is kept here and put back at the end. The
    // checks in between are EXPECTs, which carry on after a failure, so the last line is still
    // reached.
    const CharaDressData before = saved;
    saved = built;
    // Costume 7 differs from the costume 0 given to Create, so reading 7 back proves that the
    // saved dress was taken.
    saved.costume[0] = 7;
    saved.hairColour[0] = 3;
    m_Role.LoadCharaRecord();
    CharaDressData out{};
    m_Role.GetDress(&out);
    EXPECT_EQ(out.costume[0], 7);
    EXPECT_EQ(out.hairColour[0], 3);
    EXPECT_EQ(m_Role.GetCurrentCostume(), 7);
    saved = before;
}

TEST_F(RolePlayableSample, aBufferShortOfThePlanSkipsTheLastPartWithALine) {
    const CharaDressData dress = roletest::PlainDress();
    const std::int64_t size = m_Role.CalcBufferSize(0, &dress, false);
    std::vector<std::string> lines;
    platform::os::ScopedDebugSink sink([&](std::string_view line) { lines.emplace_back(line); });
    // The block itself has its full size and only the stated size is 16 bytes short. Create goes
    // by the stated size, and still succeeds because running short costs it a part, not the whole
    // role.
    ASSERT_TRUE(m_Role.Create(0, Buffer(size), size - 16, 0, 0, &dress, 0, false));
    EXPECT_FALSE(m_Role.IsPartBuilt(23)); // the last part of the plan
    EXPECT_TRUE(m_Role.IsPartBuilt(22));
    // Guards the call to back() below, which needs at least one line.
    ASSERT_FALSE(lines.empty());
    // rfind with position 0 is a prefix test, so the sizes that follow in the message are not
    // fixed by this test.
    EXPECT_EQ(lines.back().rfind("CRolePlayable::Create part 23 needs", 0), 0u);
}

TEST_F(RolePlayableSample, modeTwoRoutesTheFaceToSetOneAfterTheNextUpdate) {
    const CharaDressData dress = roletest::PlainDress();
    const std::int64_t size = m_Role.CalcBufferSize(0, &dress, false);
    ASSERT_TRUE(m_Role.Create(0, Buffer(size), size, 0, 0, &dress, 0, false));
    m_Role.SetMode(2);
    EXPECT_EQ(m_Role.GetMotionPart(1), 5); // pending until Update
    m_Role.Update();
    EXPECT_EQ(m_Role.GetMode(), 2);
    EXPECT_EQ(m_Role.GetMotionPart(1), 22);
    // Mode 2 mixes the sets: the face comes from set 1 while the body stays with set 0. The change
    // to form 1 below therefore gives body part 1 and not 18.
    EXPECT_EQ(m_Role.GetMotionPart(0), 0);
    m_Role.SetForm(1);
    m_Role.Update();
    EXPECT_EQ(m_Role.GetBodyPart(), 1);
    EXPECT_EQ(m_Role.GetBlendFrame(4, 0), 0.0f); // a weapon that was not built
}

// The sample body's meshes: "body_NTRL" and "ribbon_NTRL_ACT".
TEST_F(RolePlayableSample, meshesShowByTheBreakStateAndTheActionAndEventTags) {
    const CharaDressData dress = roletest::PlainDress();
    const std::int64_t size = m_Role.CalcBufferSize(0, &dress, false);
    ASSERT_TRUE(m_Role.Create(0, Buffer(size), size, 0, 0, &dress, 0, false));
    // Straight after Create both meshes show; the action tag hides nothing until SetupCostumeParts
    // is called with false.
    EXPECT_TRUE(m_Cast.IsMeshVisible(0, 0));
    EXPECT_TRUE(m_Cast.IsMeshVisible(0, 1));
    m_Role.SetupCostumeParts(false); // the beach menu's pass: "ACT" meshes hide in modes 0 and 1
    EXPECT_TRUE(m_Cast.IsMeshVisible(0, 0));
    EXPECT_FALSE(m_Cast.IsMeshVisible(0, 1));
    // Accepted at once but applied by the next Update, which also works out the mesh visibility
    // again.
    ASSERT_TRUE(m_Role.SetCosBreak(1, false));
    m_Role.Update();
    EXPECT_EQ(m_Role.GetBreakState(), 1);
    // State 1 hides the unbroken "NTRL" mesh even when the model has no broken mesh to put in its
    // place.
    EXPECT_FALSE(m_Cast.IsMeshVisible(0, 0)); // no "BRK0" mesh in the sample
    // Level 0 goes back to the unbroken state, so the check after Update sees the effect of mode 2
    // alone.
    m_Role.SetCosBreakLevel(0);
    m_Role.SetMode(2);
    m_Role.Update();
    EXPECT_TRUE(m_Cast.IsMeshVisible(0, 0));
    EXPECT_FALSE(m_Cast.IsMeshVisible(0, 1)); // mode 2 flips the action tag
}

TEST_F(RolePlayableSample, anAccessoryOfForm1HidesInForm0AndTakesItsSetters) {
    CharaDressData dress = roletest::PlainDress();
    // Slot n becomes part 34 + n. The second value is the attach kind and the third the joint
    // index: slot 0 is of kind 1 on joint 0, slot 1 of kind 2 with no joint.
    dress.slot[0] = AccessorySlot{605, 1, 0, {0, 0, 0}, {0, 0, 0}, {100, 100, 100}};
    dress.slot[1] = AccessorySlot{605, 2, -1, {0, 0, 0}, {0, 0, 0}, {100, 100, 100}};
    const std::int64_t size = m_Role.CalcBufferSize(0, &dress, false);
    ASSERT_TRUE(m_Role.Create(0, Buffer(size), size, 0, 0, &dress, 0, false));
    ASSERT_TRUE(m_Role.IsPartBuilt(34));
    ASSERT_TRUE(m_Role.IsPartBuilt(35));
    EXPECT_FALSE(m_Cast.IsPartsVisible(34)); // attach kind 1: form 1 only
    EXPECT_TRUE(m_Cast.IsPartsVisible(35));
    EXPECT_EQ(m_Cast.GetPartsRecord(35)->parentPart, -1); // joint index -1: unattached
    // The effect value is worked out by Update, not by Create, so it is still 0 here.
    EXPECT_EQ(m_Role.GetAccessoryEffect(), 0.0f);
    m_Role.Update();
    EXPECT_EQ(m_Role.GetAccessoryEffect(), 1.0f); // item 605
    // The last argument is the accessory slot. Angles come in degrees and are stored on the part
    // in radians: 90 gives 1.5707963.
    m_Role.SetAccessoryRot(90.0f, 0.0f, 0.0f, 1);
    EXPECT_NEAR(m_Cast.GetPartsRecord(35)->rotation.x, 1.5707963f, 1e-5f);
    // Offsets are in hundredths and lose their fraction when stored: 150.7 becomes 150, not 151,
    // and the part gets 150 / 100 = 1.5.
    m_Role.SetAccessoryOffset(150.7f, 0.0f, -20.0f, 1);
    EXPECT_EQ(m_Role.GetAccessory(1)->position[0], 150);
    EXPECT_NEAR(m_Cast.GetPartsRecord(35)->offset.x, 1.5f, 1e-5f);
    // A copy of the slot is edited and handed back through SetAccessory, which applies it to the
    // part.
    AccessorySlot moved = *m_Role.GetAccessory(0);
    moved.attach = 2;
    m_Role.SetAccessory(moved, 0, true);
    // Kind 2 shows in form 0 as well, and the part appears without an Update in between.
    EXPECT_TRUE(m_Cast.IsPartsVisible(34));
}

TEST_F(RolePlayableSample, theBeachRoleShowsTheEventVariants) {
    // Uses the fixture's cast in place of m_Role, which is never created in this test and so puts
    // no parts in it.
    CRoleBeachPlayable beach;
    beach.Reset();
    beach.SetCast(&m_Cast);
    const CharaDressData dress = roletest::PlainDress();
    const std::int64_t size = beach.CalcBufferSize(0, &dress, false);
    ASSERT_TRUE(beach.Create(0, Buffer(size), size, 0, 0, &dress, 0, false));
    EXPECT_TRUE(m_Cast.IsMeshVisible(0, 0));
    // Hidden by Create itself, where the plain playable role shows this mesh until
    // SetupCostumeParts(false).
    EXPECT_FALSE(m_Cast.IsMeshVisible(0, 1)); // "ribbon_NTRL_ACT"
}

TEST_F(RolePlayableSample, costumeBreaksOfCharacterTwentyNineAndTheDelay) {
    // Without the costume table every costume can break.
    const CharaDressData dress = roletest::PlainDress();
    const std::int64_t size = m_Role.CalcBufferSize(29, &dress, false);
    // The -1 leaves the starting form to the role, which picks form 1 for this character; the
    // other tests here pass 0.
    ASSERT_TRUE(m_Role.Create(29, Buffer(size), size, -1, 0, &dress, 0, false));
    EXPECT_EQ(m_Role.GetForm(), 1); // a character of the special form
    // Level 5 is above what the check allows this character, yet the call succeeds: the level is
    // lowered to 3 and not refused.
    EXPECT_TRUE(m_Role.SetCosBreak(5, true));
    m_Role.Update();
    EXPECT_EQ(m_Role.GetBreakState(), 3); // character 29 with the check stops at 3
    EXPECT_TRUE(m_Role.SetCosBreak(4, false));
    // This break is delayed: three updates leave the state at 3 and the fourth brings 4, whereas
    // the first break was in place after one.
    for (int update = 0; update < 3; ++update) {
        m_Role.Update();
        EXPECT_EQ(m_Role.GetBreakState(), 3) << update;
    }
    m_Role.Update();
    EXPECT_EQ(m_Role.GetBreakState(), 4);
    // With the check, level 4 is not available to this character, although the unchecked call has
    // just reached it.
    EXPECT_FALSE(m_Role.CanCosBreak(4, true));
}

TEST_F(RolePlayableSample, theDressedCharacterDrawsThroughTheRegistrysColourPass) {
    namespace gpu = platform::gpu;
    const CharaDressData dress = roletest::PlainDress();
    const std::int64_t size = m_Role.CalcBufferSize(0, &dress, false);
    ASSERT_TRUE(m_Role.Create(0, Buffer(size), size, 0, 0, &dress, 0, false));
    // The cast has to be active and visible before the registry runs, or there would be nothing to
    // draw.
    m_Cast.SetActive(1);
    m_Cast.SetVisible(true);

    gpu::Device& device = *GetDeviceObject()->m_Device;
    gpu::Texture2DDesc desc;
    desc.width = desc.height = 64;
    // Four bytes per pixel in the order red, green, blue, alpha; the counting loop at the end
    // depends on this layout.
    desc.format = gpu::Format::kR8G8B8A8Unorm;
    desc.bindFlags = gpu::kBindRenderTarget | gpu::kBindShaderResource;
    std::shared_ptr<gpu::Texture2D> target = device.CreateTexture2D(desc);
    ASSERT_TRUE(target);
    std::shared_ptr<gpu::RenderTargetView> view = device.CreateRenderTargetView(target.get());
    Vyxlib::CCamera camera;
    camera.Init();
    camera.SetViewMode(Vyxlib::kViewModeLookAt);
    // Four units in front of the character and level with the target at height 1.2. The aspect of
    // 1 below matches the square 64 by 64 target.
    camera.SetEye({0.0f, 1.2f, -4.0f, 1.0f});
    camera.SetTarget({0.0f, 1.2f, 0.0f, 1.0f});
    camera.SetUp({0.0f, 1.0f, 0.0f, 0.0f});
    camera.SetNearFar(0.1f, 100.0f);
    camera.SetFov(0.9f);
    camera.SetAspect(1.0f);
    // Calc and Flip come after the last setter, so that the values above are in the camera the
    // registry and the draw use.
    camera.Calc(1.0f);
    camera.Flip();

    auto registry = std::make_unique<CCastRegistry<CCast>>();
    // The drawer is built on the registry and declared after it, so it is destroyed first.
    auto draw = std::make_unique<CCastRegistryDraw<CCast>>(*registry);
    registry->Init();
    registry->RegistCast(&m_Cast);
    // One frame is stepped by hand in this order: registry update, role update, HitAsideMove and
    // MainSync, then the draw. The drawing comes last so that it sees the synchronised state of
    // the cast.
    registry->Update(1.0f, &camera); // the role's cast on a cast worker
    m_Role.Update();
    registry->HitAsideMove();
    registry->MainSync();
    registry->ResetRegist();
    draw->SetDrawCamera(&camera);

    gpu::DeviceContext& context = *GetDeviceObject()->m_ImmediateContext;
    gpu::RenderTargetView* views[] = {view.get()};
    context.OMSetRenderTargets(1, views, nullptr);
    Vyxlib::CImmediateRenderDevice renderDevice;
    Vyxlib::SetViewport(0.0f, 64.0f, 64.0f, 0.0f, 1.0f, &renderDevice);
    // Chosen to give whole 8-bit values: 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153, so an
    // untouched pixel can be compared exactly.
    const float clear[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    context.ClearRenderTargetView(view.get(), clear);
    // Both calls come right before the draw, so that render states left by earlier drawing do not
    // decide the result.
    Vyxlib::ResetRenderStates();
    Vyxlib::ForgetBoundRenderStates();
    draw->DrawPass0();
    const std::vector<std::uint8_t> pixels = ReadPixels(*target);
    // Done while the cast, which belongs to the fixture and not to the registry, still exists.
    registry->Exit();
    std::size_t drawn = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        // A pixel counts as drawn when at least one colour channel differs from the clear colour;
        // alpha is not looked at.
        drawn += (pixels[i] == 51 && pixels[i + 1] == 102 && pixels[i + 2] == 153) ? 0 : 1;
    }
    // A low bar out of 4096 pixels: it shows that the character reached the target, not that the
    // picture is right.
    EXPECT_GT(drawn, 20u);
}

} // namespace
