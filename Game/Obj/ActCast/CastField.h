#pragma once
// What the action casts ask of the stage's active field: a line through its collision, and its query
// lock held across a whole move. The field control registers itself while it is active, so the casts
// need not know the stage's fields.

#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

class CFieldTouch;
struct TouchHit;

class ICastField {
public:
    virtual ~ICastField() = default;
    // The ordinary field's set-up; null while the room (or nothing) is current.
    virtual CFieldTouch* GetTouch() const = 0;
    // Any thread. hit->point is the hit nearest to start; `filter` admits ground kinds by bit;
    // `withSwitch` adds the switch walls that are on.
    virtual bool CheckLineHit(const Vector4& start, const Vector4& end, TouchHit* hit, std::uint32_t filter,
                              bool withSwitch) const = 0;
    virtual void LockQueries() const = 0;
    virtual void UnlockQueries() const = 0;
    // Main thread, in the sync walk: the field's colour moves from its current one to `target` over
    // `duration` frame units (at once for none).
    virtual void StartColorFade(const Vector4& /*target*/, float /*duration*/) {}
};

// Any thread; null while no field control is active.
ICastField* GetCastField();
void SetCastField(ICastField* field);
// Clears the registration only when it is still `field`.
void ClearCastField(ICastField* field);

// Holds the active field's query lock for a scope; nothing when no field is active.
class CFieldQueryGuard {
public:
    CFieldQueryGuard() : m_field(GetCastField()) {
        if (m_field != nullptr) {
            m_field->LockQueries();
        }
    }
    ~CFieldQueryGuard() {
        if (m_field != nullptr) {
            m_field->UnlockQueries();
        }
    }
    CFieldQueryGuard(const CFieldQueryGuard&) = delete;
    CFieldQueryGuard& operator=(const CFieldQueryGuard&) = delete;

private:
    const ICastField* m_field;
};
