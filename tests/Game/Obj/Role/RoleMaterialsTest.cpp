// The playable role's materials and switches over small files loaded by id: the texture redirects of
// character 0's skin, face and hair, the face change on and off, the face shaders, the feet and hands
// of characters 2, 28 and 12 scaled by the owner's action, root motion carried across a form switch,
// the physics re-seated after a switch, and the special flag chosen from the game work.
#include "Engine/File/ResManager.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/Role/RolePlayable.h"
#include "Game/Physics/ParticlePhysics.h"
#include "Source_Dx11/Graphic/Gex2/Gex2.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "tests/Game/Obj/Role/RoleTestFiles.h"
#include "tools/datakit/Gex2Writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The plain dress with hair colour 1.
CharaDressData PlainDress() {
    CharaDressData dress = roletest::PlainDress();
    dress.hairColour[0] = 1;
    return dress;
}

// One model of named joints and one mesh of the given material tag, with a pack of `textures`.
datakit::Bytes NamedModelFile(const std::string& model, const std::vector<std::string>& joints,
                              const char* tag, const std::vector<std::string>& textures) {
    datakit::Gex2ModelDesc desc = casttest::ChainModel(static_cast<int>(joints.size()), {tag});
    for (std::size_t j = 0; j < joints.size(); ++j) {
        desc.joints[j].name = joints[j];
    }
    return datakit::ContainerBlock(
        {datakit::TypedBlock(Vyxlib::kBinGex2, {model}, {datakit::Gex2Bytes(desc)}),
         datakit::PackBlock(Vyxlib::kBinTexturePack, {{textures, roletest::Pack(textures)}})});
}

constexpr std::int32_t kSet1Body = 1783;      // costume 0 of set 1
constexpr std::int32_t kSet1Base = 642;       // + character
constexpr std::int32_t kFaceTextureWord = 10; // set 1's face texture file in CharaResID

const std::vector<std::string> kBodyJoints = {"hips",  "ankle_R", "foot_R",       "toe_R",  "ankle_L",
                                              "toe_L", "hand_R",  "finger_R_E02", "hand_L", "finger_L_E02"};

class ActionOwner : public IPlayableRoleOwner {
public:
    bool IsAction(std::int32_t cat, std::int32_t num) const override {
        return cat == category && (num == -1 || num == number);
    }
    std::int32_t GetActionNumber() const override { return number; }
    std::int32_t category = 0;
    std::int32_t number = 0;
};

class RoleMaterials : public roletest::RoleFiles {
protected:
    void AddFiles() override {
        CharaResID ids{};
        CGameCom::SetupCharaResID(&ids, PlainDress(), 0);
        m_FaceTexture = ids.id[kFaceTextureWord];
        m_HairFile = ids.id[4];
        ASSERT_GE(m_FaceTexture, 0);
        ASSERT_GE(m_HairFile, 0);
        Add(kSet1Body, NamedModelFile("unicos00_00", kBodyJoints, "SKN0",
                                      {"skin00_EE", "name00_00_EE", "tights00_00_EE", "cloth_fragment"}));
        Add(kSet1Base, NamedModelFile("pl00_face", {"head"}, "SKC0",
                                      {"skin00_EE", "name00_00_EE", "hair01_EE", "hair01_nml_EE",
                                       "pl00_face00_EE", "pl05_face00_EE", "change_EE"}));
        Add(m_HairFile, roletest::ModelFile({"pl00_hair"}, 1, {"hair00_EE", "hair00_nml_EE"}));
        Add(m_FaceTexture, roletest::ModelFile({"tex"}, 1, {"skin00_EE", "pl00_face00_EE", "change_EE"}));
    }
    void SetUp() override {
        roletest::RoleFiles::SetUp();
        GetGameWork().player = 0;
    }
    void TearDown() override {
        for (std::uint8_t& flag : GetGameWork().charaFlags) {
            flag = 0;
        }
        roletest::RoleFiles::TearDown();
    }

    // Character id dressed in set 1 only (mode 1 shows it), on a fresh cast of object type 1.
    void Build(std::int32_t id, bool jointOverride = false, std::int32_t special = 0, std::int32_t mode = 1) {
        m_Cast.Exit();
        m_Cast.ResetData();
        m_Cast.SetObjType(1);
        m_Role.Reset();
        m_Role.SetCast(&m_Cast);
        m_Role.SetOwner(&m_Owner);
        m_Role.SetJointOverride(jointOverride);
        const CharaDressData dress = PlainDress();
        const std::int64_t size = m_Role.CalcBufferSize(id, &dress, true);
        ASSERT_TRUE(m_Role.Create(id, Buffer(size), size, 0, mode, &dress, special, true));
    }
    // The file a part's texture slot draws from (-1: its own texture).
    std::int32_t SwapFile(std::int32_t part, std::int32_t slot) const {
        const CastParts* record = m_Cast.GetPartsRecord(part);
        return slot < record->texSwapCount ? record->texSwaps[slot].m_FileId : -2;
    }
    float JointScale(std::int32_t joint) const {
        Matrix44 m;
        m_Cast.GetJointScaleMatrix(&m, m_Role.GetBodyPart(), joint);
        return m.m[0][0];
    }

    CRolePlayable m_Role;
    ActionOwner m_Owner;
    std::int32_t m_FaceTexture = -1;
    std::int32_t m_HairFile = -1;
};

constexpr std::int32_t kBody = 17; // set 1, form 0
constexpr std::int32_t kFace = 22;
constexpr std::int32_t kHair = 23;

TEST_F(RoleMaterials, aBodyTextureIsFoundInTheWornCostumesBodyFileOfTheModesSet) {
    Build(0);
    Vyxlib::CTexture* pack = nullptr;
    std::int32_t index = -1;
    ASSERT_TRUE(m_Role.FindBodyTexture("cloth_fragment", &pack, &index));
    EXPECT_EQ(pack, CResManager::GetTexture(kSet1Body, 0));
    EXPECT_EQ(index, 3);
    EXPECT_FALSE(m_Role.FindBodyTexture("no_such_texture", &pack, &index));
    EXPECT_EQ(index, 3) << "a miss leaves the outputs alone";
    // Modes 0 and 2 look in set 0's body file, which this test never loads.
    for (const std::int32_t mode : {0, 2}) {
        Build(0, false, 0, mode);
        EXPECT_FALSE(m_Role.FindBodyTexture("cloth_fragment", &pack, &index)) << mode;
    }
}

TEST_F(RoleMaterials, partsTakeTheirSkinFaceAndHairTexturesFromTheCharactersFiles) {
    Build(0);
    // The body's skin comes from the face texture file (the face-skin redirect is the later one), its
    // name texture from the base file, its tights slot stays.
    EXPECT_EQ(SwapFile(kBody, 0), m_FaceTexture);
    EXPECT_EQ(SwapFile(kBody, 1), kSet1Base);
    EXPECT_EQ(SwapFile(kBody, 2), -1);
    EXPECT_EQ(SwapFile(kFace, 0), m_FaceTexture);
    EXPECT_EQ(SwapFile(kFace, 4), m_FaceTexture);
    EXPECT_EQ(SwapFile(kFace, 5), -1); // the change face is off
    // Hair colour 1 takes the base file's "hair01" pair; the highlight fields hold character and colour.
    const CastParts* hair = m_Cast.GetPartsRecord(kHair);
    EXPECT_EQ(hair->texSwaps[0].m_FileId, kSet1Base);
    EXPECT_EQ(hair->texSwaps[0].m_Slot, 2);
    EXPECT_EQ(hair->texSwaps[1].m_Slot, 3);
    EXPECT_EQ(hair->hairColor, 0);
    EXPECT_EQ(hair->colorVariant, 1);
    // The face draws with the face shaders.
    Vyxlib::CGex2* face = m_Cast.GetPartsRecord(kFace)->model;
    EXPECT_TRUE(face->HasShaderTag(MakeShaderTag("SKF0")));
    EXPECT_FALSE(face->HasShaderTag(MakeShaderTag("SKC0")));
}

TEST_F(RoleMaterials, theFaceChangeShowsTheSecondFaceAndOffPutsTheFirstBack) {
    Build(0);
    m_Role.SetChangeFace(true);
    EXPECT_TRUE(m_Role.IsFaceChange());
    // The face texture file's "change_EE" wins over the base file's.
    EXPECT_EQ(SwapFile(kFace, 5), m_FaceTexture);
    m_Role.SetChangeFace(false);
    EXPECT_FALSE(m_Role.IsFaceChange());
    EXPECT_EQ(SwapFile(kFace, 5), -1);
    EXPECT_EQ(SwapFile(kFace, 4), m_FaceTexture); // the redirects are made again
}

struct JointRow {
    const char* name;
    std::int32_t id;
    std::int32_t category;
    std::int32_t number;
    float feet;  // scale of ankle_R .. toe_R and ankle_L .. toe_L
    float hands; // hand_R .. finger_R_E02, hand_L .. finger_L_E02
    bool target; // IsJointScaleTarget of ankle_R / hand_R
};

class RoleJointOverride : public RoleMaterials, public testing::WithParamInterface<JointRow> {};

TEST_P(RoleJointOverride, scalesTheFeetOrHandsByTheOwnersAction) {
    const JointRow& row = GetParam();
    m_Owner.category = row.category;
    m_Owner.number = row.number;
    Build(row.id, true);
    EXPECT_EQ(JointScale(0), 1.0f); // hips
    for (std::int32_t j : {1, 2, 3, 4, 5}) {
        EXPECT_FLOAT_EQ(JointScale(j), row.feet) << j;
    }
    for (std::int32_t j : {6, 7, 8, 9}) {
        EXPECT_FLOAT_EQ(JointScale(j), row.hands) << j;
    }
    EXPECT_EQ(m_Role.IsJointScaleTarget(kBody, row.id == 12 ? 6 : 1), row.target);
}

const JointRow kJointRows[] = {
    {"feetShrunkOutsideTheAction", 2, 0, 0, 0.1f, 1.0f, true},
    {"feetFullInAHighAction", 2, 15, 50, 1.0f, 1.0f, true},
    {"feetShrunkInALowAction", 2, 15, 7, 0.1f, 1.0f, true},
    {"character28AsTwoButNoTarget", 28, 15, 50, 1.0f, 1.0f, false},
    {"handsHiddenOutsideTheAction", 12, 0, 0, 1.0f, 0.0f, true},
    {"handsShownInAction10", 12, 15, 10, 1.0f, 1.0f, true},
};
INSTANTIATE_TEST_SUITE_P(Rows, RoleJointOverride, testing::ValuesIn(kJointRows),
                         [](const testing::TestParamInfo<JointRow>& row) { return row.param.name; });

// A tracker with a state of its own choosing.
class PlacedTracker : public Vyxlib::CRuvMovable {
public:
    PlacedTracker() {
        m_Position = {1.0f, 2.0f, 3.0f, 1.0f};
        m_Heading = {0.0f, 0.5f, 0.0f, 1.0f};
        m_PositionDelta = {0.1f, 0.0f, 0.0f, 1.0f};
    }
};

TEST_F(RoleMaterials, aFormSwitchCarriesTheRootMotionAndReseatsThePhysics) {
    Build(0);
    CParticlePhysics physics;
    physics.SetOwner(&m_Cast, &m_Role);
    m_Role.SetPhysics(&physics);
    CastParts* oldBody = m_Cast.GetPartsRecord(kBody);
    CastParts* newBody = m_Cast.GetPartsRecord(kBody + 1);
    ASSERT_NE(oldBody->rootMotion, nullptr);
    ASSERT_NE(newBody->rootMotion, nullptr);
    oldBody->rootMotion->TakeStateOf(PlacedTracker());

    // Inactive physics is left alone.
    m_Role.SetForm(1);
    m_Role.Update();
    EXPECT_EQ(m_Role.GetBodyPart(), kBody + 1);
    Vector4 pos, heading, delta;
    newBody->rootMotion->GetPosition(&pos);
    newBody->rootMotion->GetHeading(&heading);
    newBody->rootMotion->GetPositionDelta(&delta);
    EXPECT_EQ(pos.z, 3.0f);
    EXPECT_EQ(heading.y, 0.5f);
    EXPECT_EQ(delta.x, 0.1f);
    EXPECT_EQ(physics.GetSimParamB(), 0.0f);

    // Created physics settles on the new form from its owner's last step, and on a new mode from the
    // step values it keeps.
    const CharaDressData dress = PlainDress();
    physics.Create(0, 1, &dress);
    physics.Simulate(1.0f, 1.5f, 0, 1, 0, 0);
    m_Role.SetForm(0);
    m_Role.Update();
    EXPECT_EQ(physics.GetSimParamB(), 3.0f);
    m_Role.SetMode(0);
    m_Role.Update();
    EXPECT_EQ(physics.GetSimParamB(), 3.0f);
    EXPECT_EQ(physics.GetSimFlags(), 2u);
    physics.Release();
}

// Left to the role (special 0), characters 11, 13, 17 and 21 carry their special weapon when their
// flag is set and they were the player of the last mission set-up.
TEST_F(RoleMaterials, theSpecialFlagComesFromTheGameWork) {
    struct Row {
        const char* name;
        std::int32_t id;
        std::uint8_t flag;
        std::uint32_t player;
        std::int32_t special;
        bool want;
    };
    const Row rows[] = {
        {"flaggedPlayer", 13, 1, 13, 0, true}, {"notThePlayer", 13, 1, 0, 0, false},
        {"flagClear", 13, 0, 13, 0, false},    {"otherCharacter", 0, 1, 0, 0, false},
        {"ownerSaysNo", 13, 1, 13, 1, false},  {"ownerSaysYes", 0, 0, 0, 2, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GetGameWork().charaFlags[row.id] = row.flag;
        GetGameWork().player = row.player;
        Build(row.id, false, row.special);
        EXPECT_EQ(m_Role.IsSpecial(), row.want);
        GetGameWork().charaFlags[row.id] = 0;
    }
}

} // namespace
