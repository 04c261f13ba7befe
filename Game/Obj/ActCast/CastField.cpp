/*
 * Keeps the active field in one atomic pointer; the release store pairs with the acquire load, so
 * a reader on another thread sees the field as it was before registration.
 */
#include "Game/Obj/ActCast/CastField.h"

#include <atomic>

namespace {

std::atomic<ICastField*> g_castField{nullptr};

} // namespace

ICastField* GetCastField() {
    return g_castField.load(std::memory_order_acquire);
}

void SetCastField(ICastField* field) {
    g_castField.store(field, std::memory_order_release);
}

void ClearCastField(ICastField* field) {
    g_castField.compare_exchange_strong(field, nullptr, std::memory_order_acq_rel);
}
