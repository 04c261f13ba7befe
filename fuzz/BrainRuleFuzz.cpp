// Any bytes as a character's AI rule file bound to a brain on an enemy facing a target, for 60
// decisions at mixed distances: a file the binder accepts drives every rule kind and condition code it
// names without reading past its rules; a refused one binds nothing. The first byte picks the level.
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Obj/Brain/BrainAI.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Source_Dx11/System/MemoryTrack.h"

#include <cstdint>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    Vyxlib::InitMemoryTrack();
    MemoryCtrl::Init();
    return 0;
}

namespace {

class FuzzChara : public CActCharacter {
public:
    FuzzChara(std::int32_t id, std::int32_t team, const Vector4& at) {
        ResetData();
        CreateCast(CastCreate{}, nullptr, 0);
        m_iObjType = team == 0 ? 1 : 2;
        SetTeam(team);
        SetCharaId(id);
        SetPos(at);
        SetMaxVitality(100.0f);
        SetVitality(100.0f);
        SetActive(1);
    }
    ~FuzzChara() override { Exit(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::int32_t level = data[0] % kAILevelCount;
    const std::vector<std::uint8_t> file(data + 1, data + size);
    CAIData ai;
    std::vector<sAIRule> rules(CAIData::GetRuleBufferSize(file.data(), file.size()) / sizeof(sAIRule) + 1);
    if (!CAIData::CreateAIData(file.data(), file.size(), &ai, rules.data())) {
        return 0;
    }
    IBrainCtrl ctrl;
    auto scene = std::make_unique<CBrainScene>();
    CBrainAI brain;
    FuzzChara self(70, 1, {0.0f, 0.0f, 0.0f, 1.0f});
    FuzzChara target(0, 0, {0.0f, 0.0f, 3.0f, 1.0f});
    brain.Init();
    brain.SetCtrl(&ctrl, kBrainCtrlEnemy);
    brain.SetScene(scene.get());
    brain.Seed(size, data[0]);
    brain.SetZako(&self);
    brain.SetAIData(&ai, level);
    for (int i = 0; i < 60; ++i) {
        target.SetPos({0.0f, 0.0f, 0.5f + static_cast<float>(i % 12), 1.0f});
        scene->Clear();
        scene->Add(CBrainScene::Capture(&self));
        scene->Add(CBrainScene::Capture(&target));
        brain.SetTarget(&target);
        brain.ThinkNow(1.0f);
        brain.DecideNow();
        (void)brain.FindWakeUpRule(i % 5);
    }
    (void)brain.StartAppearAttack();
    return 0;
}
