#pragma once
// The stage's field control as the casts see it: the field's collision set-up (null: no field
// collision) and a line query over both of its meshes. One control is active while a stage runs; the
// action stage grows the rest of it.

#include "Engine/Touch/PolyTouch.h"

#include <cstdint>

class CFieldTouch;

class CFieldCtrl {
public:
    // Becomes the active control; `touch` may be null.
    void Init(CFieldTouch* touch);
    // Clears the active pointer when it is this control.
    void Exit();
    static CFieldCtrl* GetActive();

    CFieldTouch* GetTouch() const { return m_pTouch; }

    // hit->point is the hit. nearest: the nearer of both meshes' hits, else the first mesh that hits.
    // Uses the meshes' own link work under their locks, so any thread may ask.
    bool CheckLineHit(const Vector4& start, const Vector4& end, TouchHit* hit, std::uint32_t mask,
                      bool nearest) const;

private:
    CFieldTouch* m_pTouch = nullptr;
};
