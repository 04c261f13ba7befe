#pragma once
// The action scene of the scene benchmarks: loaded over the idle stage files with the memory regions
// shrunk as the tests do, and `count` plain action casts standing ten to a row for its registry.

#include "Engine/Effect/ScreenFade.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Obj/ActCast/ActCast.h"
#include "Game/Scene/GameActionScene.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "tests/support/IdleStageFiles.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace bench {

class IdleActionScene {
public:
    IdleActionScene(std::int64_t count, bool screenFade) : m_memory(screenFade) {
        m_scene->SetStageFiles(&m_files);
        m_scene->Init();
        while (!m_scene->Load(&m_host)) {
        }
        for (std::int64_t i = 0; i < count; ++i) {
            auto c = std::make_unique<PlainCast>();
            c->ResetData();
            c->SetPos({static_cast<float>(i % 10), 0.0f, static_cast<float>(i / 10), 1.0f});
            c->Activate();
            m_casts.push_back(std::move(c));
        }
    }
    ~IdleActionScene() {
        m_scene->Exit();
        for (const auto& c : m_casts) {
            c->Exit();
        }
        m_scene.reset();
    }
    IdleActionScene(const IdleActionScene&) = delete;
    IdleActionScene& operator=(const IdleActionScene&) = delete;

    CGameActionScene& Scene() { return *m_scene; }
    // Every cast into the scene's registry, as the controllers register their characters.
    void RegistCasts() {
        for (const auto& c : m_casts) {
            m_scene->Work().castThreadCtrl.RegistCast(c.get());
        }
    }

private:
    class PlainCast : public CActCast {};
    // Up before the scene and down after it.
    struct Memory {
        explicit Memory(bool screenFade) : fade(screenFade) {
            Vyxlib::InitMemoryTrack();
            MemoryCtrl::SetSizeShift(6);
            MemoryCtrl::Init();
            if (fade) {
                ScreenFade::Init();
            }
        }
        ~Memory() {
            if (fade) {
                ScreenFade::Exit();
            }
            MemoryCtrl::Exit();
            MemoryCtrl::SetSizeShift(0);
        }
        bool fade;
    };

    Memory m_memory;
    IdleStageFiles m_files;
    Vyxlib::CTask m_host;
    std::unique_ptr<CGameActionScene> m_scene = std::make_unique<CGameActionScene>();
    std::vector<std::unique_ptr<PlainCast>> m_casts;
};

} // namespace bench
