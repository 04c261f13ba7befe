#include "Game/Scene/ActionHud.h"

#include <atomic>

namespace {

IActionHud g_nullHud;
// Written by the composition root before the first frame.
ActionHudHooks g_hudHooks;
// Published and withdrawn on the update worker; the sync walk and the draw side read it too.
std::atomic<IActionHud*> g_current{nullptr};

} // namespace

void SetActionHudHooks(const ActionHudHooks& hooks) {
    g_hudHooks = hooks;
}

IActionHud* CreateActionHud() {
    IActionHud* hud = g_hudHooks.create != nullptr ? g_hudHooks.create() : nullptr;
    return hud != nullptr ? hud : &g_nullHud;
}

void DestroyActionHud(IActionHud* hud) {
    if (hud == nullptr || hud == &g_nullHud) {
        return;
    }
    if (g_current.load(std::memory_order_acquire) == hud) {
        g_current.store(nullptr, std::memory_order_release);
    }
    if (g_hudHooks.destroy != nullptr) {
        g_hudHooks.destroy(hud);
    } else {
        delete hud;
    }
}

void PublishActionHud(IActionHud* hud) {
    g_current.store(hud == &g_nullHud ? nullptr : hud, std::memory_order_release);
}

IActionHud& GetActionHud() {
    IActionHud* hud = g_current.load(std::memory_order_acquire);
    return hud != nullptr ? *hud : g_nullHud;
}

bool HasActionHud() {
    return g_current.load(std::memory_order_acquire) != nullptr;
}
