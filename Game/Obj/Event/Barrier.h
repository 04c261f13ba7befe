#pragma once
// The walls that close an area while its fight runs: one row of wall pieces per barrier number, each
// piece a cast of the stage's common barrier model (pack 9347) that fades in and out. The records live
// in the event control; the pieces are drawn from the cast registry's synchronised lists.

#include "Engine/File/FileNameInfo.h"
#include "Game/Obj/ActCast/ActCast.h"
#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

inline constexpr FileId kBarrierModelPack = 9347;
inline constexpr std::int32_t kBarrierNum = 32;
// A wall is cut into pieces of at most 14 wide and 15 high; a wall that needs more pieces than this is
// not built (a record of width 10^6 would ask for 70,000 casts).
inline constexpr std::int32_t kBarrierPieceCap = 64;
inline constexpr float kBarrierPieceWidth = 14.0f;
inline constexpr float kBarrierPieceHeight = 15.0f;

enum BARRIER_STATE : std::int32_t {
    kBarrierHidden = 0,
    kBarrierFadeIn = 1,
    kBarrierShown = 2,
    kBarrierFadeOut = 3,
};

class CBarrierCast : public CActCast {
public:
    CBarrierCast() = default;
    ~CBarrierCast() override;

    const char* GetClassName() const override { return "CBarrierCast"; }
    std::int32_t ResetData() override;
    void Exit() override;
    // The alpha goes to the parts' joint scale here, where the draw side takes the cast.
    void Sync() override;
    void UpdateMove() override {}

    // The fade step.
    virtual void StepFade();
    // Builds the cast from the pack's model `kind` (no model: no part, the piece still fades);
    // kind 1 starts shown, others hidden; the piece is `length` wide.
    virtual bool Create(std::int32_t kind, float length);
    virtual void Open();
    virtual void Close();

    bool IsVisible() const { return m_BarrierState != kBarrierHidden; }
    std::int32_t GetKind() const { return m_Kind; }
    std::int32_t GetBarrierState() const { return m_BarrierState; }
    float GetAlpha() const { return m_Alpha; }
    const Vector4& GetPieceScale() const { return m_PieceScale; }

private:
    void* m_pBuffer = nullptr;
    std::int32_t m_Kind = 0;
    std::int32_t m_BarrierState = kBarrierHidden;
    float m_Alpha = 0.0f;
    Vector4 m_PieceScale{1.0f, 1.0f, 1.0f, 1.0f};
};

// One barrier number's wall.
struct BarrierRecord {
    void* pBlock = nullptr; // engine heap: the piece table, then the pieces
    CBarrierCast** pPiece = nullptr;
    std::int32_t PieceNum = 0;
    std::int32_t State = 0; // 0 down, 1 up by the field switches, 2 up by an event
    Vector4 Extent;
    Vector4 Pos;
    float Yaw = 0.0f;
};

// The wall's cut: columns and rows of pieces for a wall `width` wide and `height` high.
struct BarrierCut {
    std::int32_t cols = 0;
    std::int32_t rows = 0;
    float pieceWidth = 0.0f;
};
// False (cut untouched) for a size that is not finite or not positive, or more than kBarrierPieceCap.
bool CutBarrier(float width, float height, BarrierCut* cut);
