// The sample character's files built by the resource layer through the model, motion and texture-
// animation readers: loaded on their own, and after a boot of the program on the whole sample data.
#include "tools/sampledata/SampleCharacter.h"
#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Game/Obj/Pyl.h"
#include "Game/Task/Control.h"
#include "Game/Task/LoadStaticData.h"
#include "Source_Dx11/Graphic/Gex2/Gex2.h"
#include "Source_Dx11/Graphic/Gex2/Ruv.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/System/StatsCallback.h"
#include "platform/service/GameService.h"
#include "tests/Engine/File/ResourceTestData.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"
#include "tests/support/SampleBoot.h"
#include "tools/datakit/Gex2Writer.h"
#include "tools/sampledata/SampleData.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace Vyxlib {
namespace {

using sampledata::kSampleBodyFiles;
using sampledata::kSampleCommonMotionFile;
using sampledata::kSampleFaceFiles;
using sampledata::kSampleHairFiles;
using sampledata::kSampleOwnMotionFile;

// What the sample character's records must hold once built.
void ExpectCharacterBuilt() {
    for (const FileId body : kSampleBodyFiles) {
        ASSERT_TRUE(CResManager::IsBuilt(body)) << body;
        ASSERT_EQ(CResManager::GetGex2Num(body), 1);
        EXPECT_EQ(CResManager::GetGex2Index(body, "unicos00_00"), 0);
        const CGex2* model = CResManager::GetGex2(body, 0);
        ASSERT_NE(model, nullptr);
        EXPECT_NE(model->GetStream(0).m_Buffer, nullptr);
        EXPECT_EQ(model->GetStream(0).m_Stride, 12u + 8u + 12u + 24u + 16u + 8u);
        EXPECT_EQ(model->GetJointCount(), 59u)
            << "with the head, eyes and jaw the face takes over, the lying body's joints and the one a costume layer hangs on";
        EXPECT_EQ(model->GetMeshCount(), 3u) << "the torso, the ribbon and the skirt";
        EXPECT_EQ(model->FindObjectByHash(datakit::NameHash("ribbon_NTRL_ACT")), 1);
        // The embedded animations read the model's own tracks: the ribbon blinks on frame 2.
        EXPECT_FALSE(model->GetObjAnime().IsObjectVisible(*model->GetObject(1), 2));
        EXPECT_TRUE(model->GetObjAnime().IsObjectVisible(*model->GetObject(1), 3));
        EXPECT_EQ(model->GetMatAnime().GetParamCount(0), 2u);
        // The texture pack of four images and the texture-animation table that starts on the last one.
        EXPECT_EQ(CResManager::GetTextureInfo(body, 0), 4u);
        EXPECT_EQ(CResManager::GetTextureInfo(body, 1), 0u);
        EXPECT_EQ(CResManager::GetWoxByte(body, 0, 0), 3u);
        EXPECT_EQ(CResManager::GetWoxValue(body, 0, 0), sampledata::kSampleWoxId);
        EXPECT_TRUE(CResManager::HasWoxValue(body, 0, 0));
        EXPECT_FALSE(CResManager::HasWoxValue(body, 0, 1));
        EXPECT_EQ(CResManager::GetWoxByte(body, 0, 2), 255u);
        EXPECT_EQ(CResManager::GetWoxValue(body, 1, 0), 0u);
        std::int32_t table = -1;
        std::int32_t entry = -1;
        EXPECT_TRUE(CResManager::FindWoxId(body, sampledata::kSampleWoxId, &table, &entry));
        EXPECT_EQ(table, 0);
        EXPECT_EQ(entry, 0);
        EXPECT_FALSE(CResManager::FindWoxId(body, 7, &table, &entry));
    }
    for (const FileId face : kSampleFaceFiles) {
        const CGex2* model = CResManager::GetGex2(face, CResManager::GetGex2Index(face, "pl00_face"));
        ASSERT_NE(model, nullptr) << face;
        EXPECT_EQ(model->GetPaletteMode(), 1);
        EXPECT_EQ(model->GetMesh(0)->m_IndexBuffer->Desc().byteWidth, 36u * 4u);
        EXPECT_EQ(model->GetBindings()[0].m_Kind, kGex2BindPalette);
        EXPECT_NE(model->GetBindings()[0].m_Address, nullptr);
        // The head, the eyes and the mouth; the blink hides the eyes (mesh 1) on four frames and never
        // the head, and leaves the mouth to the jaw.
        ASSERT_EQ(model->GetMeshCount(), 3u);
        const CPyl* blink = CResManager::GetPyl(face, CResManager::GetPylIndex(face, "pl00_face"));
        ASSERT_NE(blink, nullptr) << face;
        EXPECT_EQ(blink->GetMeshCount(), 2);
        EXPECT_EQ(blink->GetFrameCount(), static_cast<std::int32_t>(sampledata::kSampleBlinkFrames));
        for (std::uint32_t f = 0; f < sampledata::kSampleBlinkFrames; ++f) {
            const bool closed = f >= sampledata::kSampleBlinkFirst && f < sampledata::kSampleBlinkFirst + 4;
            EXPECT_EQ(blink->GetValue(0, static_cast<float>(f)), 0) << f;
            EXPECT_EQ(blink->GetValue(1, static_cast<float>(f)) != 0, closed) << f;
        }
    }
    for (const FileId hair : kSampleHairFiles) {
        const CGex2* model = CResManager::GetGex2(hair, CResManager::GetGex2Index(hair, "pl00_hair"));
        ASSERT_NE(model, nullptr) << hair;
        EXPECT_EQ(model->GetMaterials()[0].m_ShaderTag, 0x30485248u); // "HRH0"
        // The tail the hair chain swings hangs from the head.
        ASSERT_EQ(model->GetJointCount(), 5u + sampledata::kSampleHairTailJoints) << hair;
        EXPECT_EQ(model->GetJoints()[model->FindJointByName("hair_tail0")].m_Parent, model->FindJointByName("atama"));
    }
    for (const FileId motions : {kSampleOwnMotionFile, kSampleCommonMotionFile}) {
        // walk, idle, wave, down and the head acts.
        ASSERT_EQ(CResManager::GetRuvNum(motions), 4 + sampledata::kSampleHeadActs) << motions;
        const CRuv* walk = CResManager::GetRuv(motions, CResManager::GetRuvIndex(motions, "walk"));
        ASSERT_NE(walk, nullptr);
        EXPECT_EQ(walk->GetFrameCount(), 60);
        EXPECT_EQ(walk->GetKeyFormat(), kRuvKey4);
        EXPECT_EQ(CResManager::GetRuv(motions, CResManager::GetRuvIndex(motions, "idle"))->GetKeyFormat(),
                  kRuvKey8);
        EXPECT_EQ(CResManager::GetRuv(motions, CResManager::GetRuvIndex(motions, "wave"))->GetKeyFormat(),
                  kRuvKey16);
        // "ido" walks two units forward and ends a quarter turn round.
        RuvJointState states[2];
        Matrix44 out[2];
        walk->InitJointStates(states, 2);
        walk->EvaluateAtFrame(states, out, 59);
        EXPECT_NEAR(out[0].m[3][2], 2.0f, 0.01f);
        EXPECT_NEAR(out[0].m[2][0], 1.0f, 0.01f);
    }
    EXPECT_GE(CResManager::GetMaxRuv(), 2);
}

class SampleCharacter : public EngineStart {
protected:
    void SetUp() override {
        EngineStart::SetUp();
        Start(kScreenWindowed, 0);
    }
};

TEST_F(SampleCharacter, itsFilesBuildThroughTheModelMotionAndTableReaders) {
    auto folder = std::make_unique<restest::DataFolder>();
    auto resources = std::make_unique<restest::ResourceEnvironment>();
    ASSERT_TRUE(resources->Ready());
    RegisterPylBuilder(); // the game's kind, as the top controller registers it
    for (const sampledata::SampleFileBytes& file : sampledata::SampleCharacterFiles()) {
        folder->AddFile(file.id, "f" + std::to_string(file.id) + ".bin", file.bytes);
    }
    ASSERT_TRUE(folder->InstallTable());
    for (const sampledata::SampleFileBytes& file : sampledata::SampleCharacterFiles()) {
        CLoadManager::RequestLoad(file.id, 7);
    }
    ASSERT_TRUE(restest::WaitLoadEnd());
    ExpectCharacterBuilt();
    for (const sampledata::SampleFileBytes& file : sampledata::SampleCharacterFiles()) {
        CResManager::FreeData(file.id);
    }
    resources.reset();
    folder.reset();
}

TEST_F(SampleCharacter, isBuiltAfterTheProgramBootsOnTheSampleData) {
    std::vector<FileId> files;
    for (const sampledata::SampleFileBytes& file : sampledata::SampleCharacterFiles()) {
        files.push_back(file.id);
    }
    valkor::test::RunOnBootedSampleData(files, [] { ExpectCharacterBuilt(); });
}

} // namespace
} // namespace Vyxlib
