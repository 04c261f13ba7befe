/*
 * Supplies the base scene's reset and lets a scene opened over the beach menu borrow that menu's
 * room. The forwarders ask Host() first, so they turn into no-ops as soon as m_prevScene names
 * another scene or no beach scene was set.
 */
#include "Menu/Scene/MenuBase.h"

#include "Menu/Scene/MenuBeachQVX.h"

std::int32_t CMenuBase::Init() {
    m_target = 0;
    m_prevScene = 0;
    m_command = 0;
    m_show3D = 0;
    return 0;
}

CMenuBase* CMenuBeachHosted::Host() const {
    return m_prevScene == MENU_SCENE_BEACH ? m_pBeachScene : nullptr;
}

void CMenuBeachHosted::UpdateBeach() {
    if (auto* beach = dynamic_cast<CMenuBeachQVX*>(Host()); beach != nullptr) {
        beach->UpdateRoom();
    }
}

void CMenuBeachHosted::DrawClose3D() {
    if (CMenuBase* host = Host()) {
        host->DrawClose3D();
    }
}

void CMenuBeachHosted::DrawPass0() {
    if (CMenuBase* host = Host()) {
        host->DrawPass0();
    }
}

void CMenuBeachHosted::DrawPass1() {
    if (CMenuBase* host = Host()) {
        host->DrawPass1();
    }
}

void CMenuBeachHosted::DrawPass2() {
    if (CMenuBase* host = Host()) {
        host->DrawPass2();
    }
}

void CMenuBeachHosted::DrawDepthPass() {
    if (CMenuBase* host = Host()) {
        host->DrawDepthPass();
    }
}

// A hosted scene is judged by its host. Without a host, drawn is null, the dynamic_cast passes the
// null on and the answer is false.
bool RunsRoomPostChain(const CMenuBase& scene) {
    const CMenuBase* drawn = &scene;
    if (const auto* hosted = dynamic_cast<const CMenuBeachHosted*>(&scene); hosted != nullptr) {
        drawn = hosted->Host();
    }
    const auto* beach = dynamic_cast<const CMenuBeachQVX*>(drawn);
    return beach != nullptr && beach->DrawsPostChain();
}
