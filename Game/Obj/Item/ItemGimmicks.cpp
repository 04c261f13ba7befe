/*
 * Publishes one gimmick control through an atomic pointer; release and acquire ordering let a
 * reader see whatever its owner wrote before registering.
 */
#include "Game/Obj/Item/ItemGimmicks.h"

#include <atomic>

namespace {

std::atomic<IItemGimmicks*> g_itemGimmicks{nullptr};

} // namespace

IItemGimmicks* GetItemGimmicks() {
    return g_itemGimmicks.load(std::memory_order_acquire);
}

void SetItemGimmicks(IItemGimmicks* gimmicks) {
    g_itemGimmicks.store(gimmicks, std::memory_order_release);
}

void ClearItemGimmicks(IItemGimmicks* gimmicks) {
    g_itemGimmicks.compare_exchange_strong(gimmicks, nullptr, std::memory_order_acq_rel);
}
