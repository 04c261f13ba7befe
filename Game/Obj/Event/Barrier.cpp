/*
 * Builds a stage's walls from its type 30 areas, then raises, fades and lowers them.
 * CreateBarrierList cuts each area into a grid of CBarrierCast pieces, which are not updated until
 * SetBarrierState gives their wall a non-zero State: 1 for walls of the field switch pairs, 2 for
 * those an area raises. StartBarrier raises an area's walls and holds one of two slots;
 * UpdateBarrierRelease watches that slot's condition, and ReleaseBarrierSlot lowers the walls.
 * UpdateBarriers steps the fades and brings a faded wall back to State 0.
 */
#include "Game/Obj/Event/Barrier.h"

#include "Engine/File/ResManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/Cast/CastModelPack.h"
#include "Game/Obj/Event/EventCtrl.h"
#include "platform/os/DebugLog.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

using platform::os::DebugPrint;

// Added once per StepFade call and not scaled by frame time, so a full fade takes about 30 calls.
constexpr float kFadeStep = 1.0f / 30.0f;
// Squared distance: pieces within 13 units of the player are registered.
constexpr float kRegisterRange2 = 169.0f;
constexpr std::int32_t kSoundRise = 103;
constexpr std::int32_t kSoundFall = 104;
constexpr std::int32_t kVoiceBarrierFall = 108;
constexpr std::int32_t kSituationRise = 31;
constexpr std::int32_t kSituationFall = 32;

// Rounds up to a multiple of 16: 16 stays 16, 17 becomes 32. Data laid end to end in one block
// thus keeps its alignment.
std::uint64_t Round16(std::uint64_t bytes) {
    return (bytes + 15u) & ~std::uint64_t{15u};
}

bool ValidNumber(std::int32_t n) {
    return n >= 0 && n < kBarrierNum;
}

} // namespace

// Splits a wall into columns and rows, writing `cut` only on success. Width 30 becomes 30.3, n is
// 30, and the loop stops at 3 columns of width 10. Width 29 stops at 2 columns of 14.5, because 29
// / 2 is 14 in whole numbers.
bool CutBarrier(float width, float height, BarrierCut* cut) {
    if (!std::isfinite(width) || !std::isfinite(height) || width <= 0.0f || height <= 0.0f) {
        return false;
    }
    const double wide = static_cast<double>(width) * 1.01;
    // Bounds the width before it is converted to an integer, which also limits how long the column
    // loop runs.
    if (wide > static_cast<double>(kBarrierPieceCap) * 15.0) {
        return false;
    }
    const std::int32_t n = static_cast<std::int32_t>(wide);
    std::int32_t cols = 1;
    while (n / cols > 14) {
        ++cols;
    }
    // Bounded before the conversion: a height of any size would overflow the row count.
    const double tall = static_cast<double>(height) / static_cast<double>(kBarrierPieceHeight);
    if (static_cast<double>(cols) * std::max(1.0, std::floor(tall)) > static_cast<double>(kBarrierPieceCap)) {
        return false;
    }
    // A wall lower than one piece still gets one row; above that, a part row at the top is
    // dropped.
    const std::int32_t rows = std::max(1, static_cast<std::int32_t>(tall));
    cut->cols = cols;
    cut->rows = rows;
    cut->pieceWidth = width / static_cast<float>(cols);
    return true;
}

// --- the piece ---

CBarrierCast::~CBarrierCast() {
    CBarrierCast::Exit();
}

// Forgets m_pBuffer without freeing it, so call it only on a piece that owns no buffer, as
// CreateBarrier does right after construction.
std::int32_t CBarrierCast::ResetData() {
    const std::int32_t r = CActCast::ResetData();
    m_pBuffer = nullptr;
    m_Kind = 0;
    m_BarrierState = kBarrierHidden;
    m_Alpha = 0.0f;
    m_PieceScale = Vector4{1.0f, 1.0f, 1.0f, 0.0f};
    return r;
}

void CBarrierCast::Exit() {
    // The base goes first because the cast and its parts were built inside m_pBuffer, which is
    // freed next.
    CActCast::Exit();
    MemoryCtrl::Free(MemoryRegion::kGameCpu, m_pBuffer);
    m_pBuffer = nullptr;
}

void CBarrierCast::Sync() {
    // The fade value travels in w of the scale of joint 0. The other components stay 1, since the
    // stretch to the piece's width is set through SetScale in Create.
    m_PieceScale = Vector4{1.0f, 1.0f, 1.0f, m_Alpha};
    for (std::int32_t part = 0; part < GetPartsNum(); ++part) {
        SetPartsJointScale(part, 0, m_PieceScale);
    }
    CActCast::Sync();
}

// Only the two fading states move the alpha. At either end it is set to exactly 1 or 0 and the
// state comes to rest, so rounding in the steps does not build up.
void CBarrierCast::StepFade() {
    switch (m_BarrierState) {
    case kBarrierFadeIn:
        m_Alpha += kFadeStep;
        if (m_Alpha >= 1.0f) {
            m_BarrierState = kBarrierShown;
            m_Alpha = 1.0f;
        }
        break;
    case kBarrierShown:
        m_Alpha = 1.0f;
        break;
    case kBarrierFadeOut:
        m_Alpha -= kFadeStep;
        if (m_Alpha <= 0.0f) {
            m_BarrierState = kBarrierHidden;
            m_Alpha = 0.0f;
        }
        break;
    default:
        break;
    }
}

// `kind` is also the model's number in the pack. Kind 1 starts fully shown and does not fade;
// other kinds start hidden. False means the model could not be set up, but state and scale are set
// by then, so the piece can still be opened and closed.
bool CBarrierCast::Create(std::int32_t kind, float length) {
    m_Kind = kind;
    m_BarrierState = kind == 1 ? kBarrierShown : kBarrierHidden;
    m_Alpha = kind == 1 ? 1.0f : 0.0f;
    SetScale(Vector4{length / kBarrierPieceWidth, 1.0f, 1.0f, 1.0f});
    SetObjType(OBJ_TYPE_NONE);
    // A wall stands where it is put: it takes part in the frame but never falls.
    SetActive(1);
    SetGravity(false);
    const bool hasModel = CResManager::IsBuilt(kBarrierModelPack) && kind >= 0 &&
                          kind < CResManager::GetGex2Num(kBarrierModelPack);
    if (!hasModel) {
        return false;
    }
    char name[64];
    if (!CResManager::GetGex2Name(name, sizeof(name), kBarrierModelPack, kind)) {
        name[0] = '\0';
    }
    const stCreateParts part = ModelPackPart(kBarrierModelPack, kind, name);
    if (part.pModel == nullptr) {
        return false;
    }
    CastCreate create;
    create.iPartsNum = 1;
    const std::uint64_t work = Round16(static_cast<std::uint64_t>(CalcCastBufferSize(create)));
    const std::uint64_t parts = Round16(static_cast<std::uint64_t>(CalcPartsBufferSize(part)));
    // One buffer serves both: the cast's work area first, the parts after it at offset `work`. If
    // a later step fails, it stays in m_pBuffer and Exit frees it.
    m_pBuffer = MemoryCtrl::AllocAlign(MemoryRegion::kGameCpu, 16, work + parts);
    if (m_pBuffer == nullptr) {
        return false;
    }
    auto* at = static_cast<std::uint8_t*>(m_pBuffer);
    if (!CreateCast(create, at, static_cast<std::int64_t>(work))) {
        return false;
    }
    return CreateParts(0, part, at + work);
}

// Kind 0 starts again from alpha 0 even if it was already shown; other kinds appear at once.
void CBarrierCast::Open() {
    if (m_Kind != 0) {
        m_BarrierState = kBarrierShown;
        m_Alpha = 1.0f;
    } else {
        m_BarrierState = kBarrierFadeIn;
        m_Alpha = 0.0f;
    }
}

// Does nothing for other kinds, so LowerBarrier has to take those walls down through their State.
void CBarrierCast::Close() {
    if (m_Kind == 0) {
        m_BarrierState = kBarrierFadeOut;
        m_Alpha = 1.0f;
    }
}

// --- the event control's barriers ---

bool CEventCtrl::IsFieldSwitchPair(std::int32_t stageIndex, std::int32_t number) const {
    const std::int16_t* pairs = nullptr;
    const std::int32_t n = m_pStage->GetFieldSwitchPairs(&pairs);
    for (std::int32_t i = 0; i < n && pairs != nullptr; ++i) {
        // The list is flat: entry i holds the stage index at 2 * i and the wall number at 2 * i +
        // 1.
        if (pairs[2 * i] == stageIndex && pairs[2 * i + 1] == number) {
            return true;
        }
    }
    return false;
}

void CEventCtrl::CreateBarrierList() {
    for (std::int32_t i = 0; i < m_StageAreaNum; ++i) {
        const CEventArea& area = m_pStageArea[i];
        const std::int32_t number = area.GetGroupID();
        if (area.GetType() != 30 || number < 0) {
            continue;
        }
        if (!ValidNumber(number)) {
            DebugPrint("CEventCtrl: wall %d is outside 0..31; skipped\n", number);
            continue;
        }
        BarrierCut cut;
        if (!CutBarrier(area.GetWidth(), area.GetScale()->y, &cut)) {
            DebugPrint("CEventCtrl: wall %d of %g x %g is not a size it can build (at most %d pieces); skipped\n",
                       number, static_cast<double>(area.GetWidth()), static_cast<double>(area.GetScale()->y),
                       kBarrierPieceCap);
            continue;
        }
        // Refuses a number that is already built, so when two areas share a wall number the first
        // one keeps it.
        if (!CreateBarrier(number, cut.rows * cut.cols, cut.pieceWidth)) {
            continue;
        }
        BarrierRecord& b = m_Barrier[number];
        b.Pos = area.GetPos();
        b.Yaw = area.GetRot().y;
        const float w = cut.pieceWidth;
        // For 3 columns of width 10 the x extent is 15 + 10 + 5 = 30.
        b.Extent = Vector4{static_cast<float>(cut.cols) * w / 2.0f + static_cast<float>(cut.cols - 1) * w / 2.0f + 5.0f,
                           static_cast<float>(cut.rows) * kBarrierPieceHeight, 14.0f, 0.0f};
        const float s = std::sin(b.Yaw);
        const float c = std::cos(b.Yaw);
        // Offset of the first column along the wall, chosen so the columns lie evenly about the
        // area's position: 3 columns of width 10 stand at -10, 0 and 10, each turned by the yaw.
        float x = -static_cast<float>(cut.cols - 1) * w / 2.0f;
        std::int32_t piece = 0;
        for (std::int32_t col = 0; col < cut.cols; ++col) {
            Vector4 base{b.Pos.x + x * c, b.Pos.y, b.Pos.z - x * s, 1.0f};
            for (std::int32_t row = 0; row < cut.rows; ++row) {
                // Pieces are numbered up each column before moving to the next: with 2 rows, the
                // second column holds pieces 2 and 3.
                CBarrierCast* p = b.pPiece[piece++];
                p->SetPos(base);
                p->SetRot(area.GetRot());
                base.y += kBarrierPieceHeight;
            }
            x += w;
        }
    }
}

// Puts a wall in one block: the pointer table first, then the pieces, each at a 16-byte step. A
// missing model is only reported; the wall still exists and keeps its state.
bool CEventCtrl::CreateBarrier(std::int32_t number, std::int32_t count, float width) {
    if (!ValidNumber(number) || count <= 0 || count > kBarrierPieceCap) {
        return false;
    }
    BarrierRecord& b = m_Barrier[number];
    if (b.pBlock != nullptr) {
        return false;
    }
    // A wall named in the stage's field switch pairs gets kind 1, whose pieces do not fade.
    const std::int32_t kind = IsFieldSwitchPair(m_StageIndex, number) ? 1 : 0;
    const std::uint64_t table = Round16(sizeof(CBarrierCast*) * static_cast<std::uint64_t>(count));
    const std::uint64_t bytes = table + Round16(sizeof(CBarrierCast)) * static_cast<std::uint64_t>(count);
    b.pBlock = MemoryCtrl::AllocAlign(MemoryRegion::kGameCpu, 16, bytes);
    if (b.pBlock == nullptr) {
        DebugPrint("CEventCtrl: no room for wall %d's %d pieces\n", number, count);
        return false;
    }
    std::memset(b.pBlock, 0, bytes);
    auto* at = static_cast<std::uint8_t*>(b.pBlock);
    b.pPiece = reinterpret_cast<CBarrierCast**>(at);
    bool shown = true;
    for (std::int32_t i = 0; i < count; ++i) {
        auto* piece = new (at + table + Round16(sizeof(CBarrierCast)) * static_cast<std::uint64_t>(i)) CBarrierCast();
        b.pPiece[i] = piece;
        piece->ResetData();
        // Create stands left of the && so that it runs for every piece, even after one has failed.
        shown = piece->Create(kind, width) && shown;
    }
    if (!shown) {
        DebugPrint("CEventCtrl: wall %d: model pack %d has no model %d; its pieces show nothing\n", number,
                   kBarrierModelPack, kind);
    }
    // Set once all pieces exist, since SetBarrierState and DestroyBarriers rely on this count to
    // reach them.
    b.PieceNum = count;
    return true;
}

void CEventCtrl::DestroyBarriers() {
    for (BarrierRecord& b : m_Barrier) {
        for (std::int32_t i = 0; i < b.PieceNum; ++i) {
            // The pieces were made by placement new, so they are destroyed by hand. This has to
            // come before the block is freed, as each piece still has its own buffer to release.
            b.pPiece[i]->~CBarrierCast();
        }
        MemoryCtrl::Free(MemoryRegion::kGameCpu, b.pBlock);
        b = BarrierRecord{};
    }
}

// Opens the pieces whatever the state value, so raising a wall that is already up starts the
// fade-in of its kind 0 pieces again. A wall that was never built is ignored.
void CEventCtrl::SetBarrierState(std::int32_t number, std::int32_t state) {
    if (!ValidNumber(number) || m_Barrier[number].PieceNum == 0) {
        return;
    }
    BarrierRecord& b = m_Barrier[number];
    b.State = state;
    for (std::int32_t i = 0; i < b.PieceNum; ++i) {
        b.pPiece[i]->Open();
    }
}

// A fading wall keeps State 2 so that UpdateBarriers goes on stepping it and clears the State when
// no piece is visible. Without `fade`, or in another state, the wall is down at once.
void CEventCtrl::LowerBarrier(std::int32_t number, bool fade) {
    if (!ValidNumber(number)) {
        return;
    }
    BarrierRecord& b = m_Barrier[number];
    if (!fade || b.State != 2) {
        b.State = 0;
        return;
    }
    bool allPermanent = true;
    for (std::int32_t i = 0; i < b.PieceNum; ++i) {
        if (b.pPiece[i]->GetKind() != 1) {
            b.pPiece[i]->Close();
            allPermanent = false;
        }
    }
    // With no piece left to fade there is nothing to wait for, so the State is cleared here.
    if (allPermanent) {
        b.State = 0;
    }
}

bool CEventCtrl::IsBarrierUp(std::int32_t number) const {
    return ValidNumber(number) && m_Barrier[number].State != 0;
}

// Flag byte 2 of the area picks the slot. Nothing happens if that slot is held or the area names
// no wall. Otherwise the area is held until ReleaseBarrierSlot gives the slot back.
void CEventCtrl::StartBarrier(CEventArea* area) {
    const std::int32_t slot = area->GetFlagByte(2) == 0 ? 0 : 1;
    const std::uint32_t held = slot == 0 ? kEvBarrierSlot0 : kEvBarrierSlot1;
    if ((m_Flags & held) != 0) {
        return;
    }
    bool any = false;
    for (std::int32_t i = 0; i < 4; ++i) {
        any = any || area->GetBarrierID(i) >= 0;
    }
    if (!any) {
        return;
    }
    m_BarrierTimer[slot] = 0.0f;
    m_Flags |= held | kEvBarrierRisen;
    m_pBarrierArea[slot] = area;
    area->SetFlag(kAreaTaken);
    for (std::int32_t i = 0; i < 4; ++i) {
        if (ValidNumber(area->GetBarrierID(i))) {
            m_pStage->SetFieldSwitch(area->GetBarrierID(i), true);
        }
    }
    // The sound is only marked as due; UpdateBarriers plays it on its next run that finds a
    // player.
    if ((m_Flags & kEvQuiet) == 0) {
        m_Flags |= kEvRiseSoundDue;
    }
    for (std::int32_t i = 0; i < 4; ++i) {
        SetBarrierState(area->GetBarrierID(i), 2);
    }
    if (m_pStage->HasGimmicks()) {
        m_pStage->RemoveScapegoat();
    }
    // Clears what an earlier fight left behind. Otherwise an enemy count of 0, before this area's
    // enemies appear, would already meet the release condition.
    m_Flags &= ~(slot == 0 ? kEvAppearedSlot0 : kEvAppearedSlot1);
    DebugPrint("CEventCtrl: walls up %d\n", area->GetGroupID());
}

// Looks only at active type 19 areas and starts the first match. It gives up when slot 0 is held,
// even if the area would use slot 1.
void CEventCtrl::StartBarrierByGroup(std::int32_t group) {
    if ((m_Flags & kEvBarrierSlot0) != 0) {
        return;
    }
    for (std::int32_t i = 0; i < m_AreaMax; ++i) {
        CEventArea* a = m_pActive[i];
        if (a != nullptr && a->GetType() == 19 && a->GetGroupID() == group) {
            StartBarrier(a);
            return;
        }
    }
}

void CEventCtrl::ReleaseBarrierSlot(std::int32_t slot) {
    const std::uint32_t held = slot == 0 ? kEvBarrierSlot0 : kEvBarrierSlot1;
    CEventArea* area = m_pBarrierArea[slot & 1];
    if ((m_Flags & held) == 0 || area == nullptr) {
        return;
    }
    // `area` is a local copy of the slot's pointer and is read to the end of the method, so
    // LeavePlay must leave the object itself in place.
    LeavePlay(area);
    m_pBarrierArea[slot & 1] = nullptr;
    m_Flags &= ~held;
    for (std::int32_t i = 0; i < 4; ++i) {
        if (ValidNumber(area->GetBarrierID(i))) {
            m_pStage->SetFieldSwitch(area->GetBarrierID(i), false);
        }
    }
    for (std::int32_t i = 0; i < 4; ++i) {
        LowerBarrier(area->GetBarrierID(i), true);
    }
    m_BarrierTimer[slot & 1] = 0.0f;
    if (m_pGroupArea != nullptr) {
        LeavePlay(m_pGroupArea);
    }
    DropGroup();
    if ((m_Flags & kEvQuiet) == 0) {
        m_pStage->PlayPlayerSituationVoice(kSituationFall);
        m_pStage->PlaySound(kSoundFall);
    }
    DebugPrint("CEventCtrl: walls down %d\n", area->GetGroupID());
}

void CEventCtrl::ReleaseAllBarriers() {
    ReleaseBarrierSlot(0);
    ReleaseBarrierSlot(1);
}

// Answers only whether the condition is met now; UpdateBarrierRelease does the timing. Types 0 and
// 3 are never met here, so such walls need a direct call to ReleaseBarrierSlot.
bool CEventCtrl::BarrierReleaseHolds(std::int32_t slot, const CEventArea* area) const {
    const std::uint32_t appeared = slot == 0 ? kEvAppearedSlot0 : kEvAppearedSlot1;
    const std::int32_t g0 = area->GetGeneric(0);
    switch (area->GetRelease()) {
    case 0:
    case 3:
        return false;
    case 1:
    case 9:
    case 10:
        // The appeared flag is needed because the count is also 0 before the first enemy has come.
        return (m_Flags & appeared) != 0 && m_pStage->GetAliveEnemyNum() == 0;
    case 2:
        // Here g0 is the number of enemies that may remain: with g0 = 2 the condition is met at
        // two or fewer.
        return (m_Flags & appeared) != 0 && m_pStage->GetAliveEnemyNum() <= g0;
    case 4:
        return m_pStage->CountFieldObjects(-1) <= 0;
    case 5:
        return (m_Flags & kEvType22Wait) != 0 && m_pStage->GetAliveEnemyNum() <= 0;
    case 6:
        return AnyPlayableAtMost(static_cast<float>(g0));
    case 7:
        return m_pStage->CountFieldObjects(g0) <= 0;
    case 8:
        return !HasGroup(g0) && m_pStage->CountInGroup(g0) < 1;
    default:
        return true;
    }
}

void CEventCtrl::UpdateBarrierRelease() {
    for (std::int32_t slot = 0; slot < 2; ++slot) {
        const std::uint32_t held = slot == 0 ? kEvBarrierSlot0 : kEvBarrierSlot1;
        CEventArea* area = m_pBarrierArea[slot];
        if ((m_Flags & held) == 0 || area == nullptr) {
            continue;
        }
        const std::int32_t release = area->GetRelease();
        const bool known = release >= 0 && release <= 10;
        // A type outside 0..10 has no condition and counts as met. Its timer is put at 60 so that
        // the next step takes it past the limit and the walls do not stay up.
        if (!known) {
            m_BarrierTimer[slot] = 60.0f;
        }
        // One update with the condition unmet sets the timer back to 0, so it must hold without a
        // break.
        if (!BarrierReleaseHolds(slot, area)) {
            m_BarrierTimer[slot] = 0.0f;
            continue;
        }
        // Freezes the timer at its value while this play flag is set; the count goes on from there
        // afterwards.
        if ((GetPlayWork().flagBits & 0x200u) != 0) {
            continue;
        }
        if ((m_Flags & kEvBarrierRisen) != 0 && m_BarrierTimer[slot] > 3.0f) {
            m_Flags &= ~kEvBarrierRisen;
        }
        m_BarrierTimer[slot] += Frame();
        // A non-zero flag byte 1 skips the wait and releases the walls on the first update that
        // gets here.
        if (m_BarrierTimer[slot] > 60.0f || area->GetFlagByte(1) != 0) {
            m_pStage->PlayCharaVoice(kVoiceBarrierFall);
            ReleaseBarrierSlot(slot);
        }
    }
}

void CEventCtrl::UpdateBarriers() {
    Vector4 player;
    // Without a registry or a player position nothing advances: fades stand still and a due sound
    // stays due.
    if (m_pRegistry == nullptr || !m_pStage->GetPlayerPos(&player)) {
        return;
    }
    if ((m_Flags & kEvRiseSoundDue) != 0) {
        m_Flags &= ~kEvRiseSoundDue;
        m_pStage->PlaySound(kSoundRise);
        if (!m_pStage->IsMissionCallActive()) {
            m_pStage->PlayPlayerSituationVoice(kSituationRise);
        }
    }
    for (BarrierRecord& b : m_Barrier) {
        if (b.State == 0) {
            continue;
        }
        bool anyShown = false;
        for (std::int32_t i = 0; i < b.PieceNum; ++i) {
            CBarrierCast* p = b.pPiece[i];
            // Stepped before the visibility test, so a wall just raised has begun its fade-in when
            // it is judged.
            p->StepFade();
            if (!p->IsVisible()) {
                continue;
            }
            anyShown = true;
            Vector4 at;
            p->GetPos(&at);
            const float dx = at.x - player.x;
            const float dy = at.y - player.y;
            const float dz = at.z - player.z;
            // m_HideBarriers and the distance only decide registration. The fade and anyShown go
            // on regardless, so a hidden or distant wall keeps its State.
            if (m_HideBarriers == 0 && dx * dx + dy * dy + dz * dz <= kRegisterRange2) {
                m_pRegistry->RegistCastNoSearch(p);
            }
        }
        // This ends a fade-out: once no piece is visible the wall leaves the update.
        if (!anyShown) {
            b.State = 0;
        }
    }
}

// Runs once until ResetFieldSwitches clears kEvSwitchesSet. With entry mode 1 it returns without
// setting that flag, so a later call can still do the work.
void CEventCtrl::SetupFieldSwitches() {
    if ((m_Flags & kEvSwitchesSet) != 0 || GetPlayWork().entryMode == 1) {
        return;
    }
    const std::int16_t* pairs = nullptr;
    const std::int32_t n = m_pStage->GetFieldSwitchPairs(&pairs);
    for (std::int32_t i = 0; i < n && pairs != nullptr; ++i) {
        if (pairs[2 * i] == m_StageIndex) {
            SetBarrierState(pairs[2 * i + 1], 1);
            m_pStage->SetFieldSwitch(pairs[2 * i + 1], true);
        }
    }
    m_Flags |= kEvSwitchesSet;
}

void CEventCtrl::ResetFieldSwitches() {
    for (std::int32_t n = 0; n < kBarrierNum; ++n) {
        // Only State 1 walls are taken down; walls an area raised hold State 2 and are left to
        // their slot.
        if (m_Barrier[n].State == 1) {
            m_Barrier[n].State = 0;
            m_pStage->SetFieldSwitch(n, false);
        }
    }
    m_Flags &= ~kEvSwitchesSet;
}
