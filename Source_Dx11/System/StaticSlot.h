#pragma once
// Storage for one engine-wide object whose construction and exit step follow the engine's fixed
// start-up list instead of the order in which code first happens to touch it. The slot itself is
// constant-initialised, so it is valid before any dynamic initialiser runs; the object inside is
// built by the list (or, when something reaches it first, by building the whole list then).

#include <cstddef>
#include <new>
#include <type_traits>

namespace Vyxlib {

// Told of every object a slot builds (true) or tears down (false), by the slot's name.
using StaticsHook = void (*)(const char* name, bool constructed);
void SetStaticsHook(StaticsHook hook);
void NotifyStaticsHook(const char* name, bool constructed);

// Builds the start-up list in list order when it has not run yet (an object reached before the list
// was built); does nothing while it is being built or once its exit steps have run.
void EnsureStatics();

// Trivially destructible on purpose: no destructor of a slot may run at exit before the exit steps,
// whatever the order in which the program's files were initialised. The two steps are function
// pointers for the same reason (a virtual destructor would not be trivial).
class CStaticSlotBase {
public:
    CStaticSlotBase(const CStaticSlotBase&) = delete;
    CStaticSlotBase& operator=(const CStaticSlotBase&) = delete;

    void Construct() { m_Construct(*this); }
    // Runs the exit step unless the slot keeps its object for the whole process.
    void Destroy() { m_Destroy(*this); }

    const char* Name() const { return m_Name; }
    bool IsBuilt() const { return m_Built; }
    bool KeepsAtExit() const { return m_KeepAtExit; }

protected:
    using Step = void (*)(CStaticSlotBase&);
    constexpr CStaticSlotBase(const char* name, bool keepAtExit, Step construct, Step destroy)
        : m_Name(name), m_KeepAtExit(keepAtExit), m_Construct(construct), m_Destroy(destroy) {}
    ~CStaticSlotBase() = default;

    const char* m_Name;
    bool m_KeepAtExit;
    bool m_Built = false;
    Step m_Construct;
    Step m_Destroy;
};

template <typename T> class CStaticSlot final : public CStaticSlotBase {
public:
    // `keepAtExit`: the object is built in order but has no exit step (plain values, or objects that
    // other threads or later exit steps may still use while the process ends).
    constexpr explicit CStaticSlot(const char* name, bool keepAtExit = false)
        : CStaticSlotBase(name, keepAtExit, &ConstructStep, &DestroyStep) {}

    T& Get() {
        if (!m_Built) {
            EnsureStatics();
            // Reached by an earlier object's constructor while the list is being built, or after the
            // exit steps: built alone.
            Construct();
        }
        return *Object();
    }

private:
    static void ConstructStep(CStaticSlotBase& base) {
        auto& slot = static_cast<CStaticSlot&>(base);
        if (slot.m_Built) {
            return;
        }
        new (slot.m_Storage) T();
        slot.m_Built = true;
        NotifyStaticsHook(slot.m_Name, true);
    }
    static void DestroyStep(CStaticSlotBase& base) {
        auto& slot = static_cast<CStaticSlot&>(base);
        if (!slot.m_Built || slot.m_KeepAtExit) {
            return;
        }
        NotifyStaticsHook(slot.m_Name, false);
        slot.Object()->~T();
        slot.m_Built = false;
    }

    T* Object() { return std::launder(reinterpret_cast<T*>(m_Storage)); }

    alignas(T) std::byte m_Storage[sizeof(T)] = {};
};
static_assert(std::is_trivially_destructible_v<CStaticSlot<int>>);

} // namespace Vyxlib
