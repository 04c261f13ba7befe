/*
 * Lends items from a fixed pool, keeps the memory for their models and supplies the state steps
 * they run. Appear claims a slot under m_lock, builds its model or effect and calls Setup; Update
 * registers the active items with the cast registry, which drives them, and counts down respawns.
 * An item usually goes from StateFall or StateFloat through StateAttract, StateTake and StateApply
 * to StateGetItem, which asks for its release. Release frees the slot but leaves m_liveCount
 * alone, and the next full Update corrects it. Init has to run before the static entry points can
 * find the control.
 */
#include "Game/Obj/Item/ItemCtrl.h"

#include "Engine/Effect/EffectCtrl.h"
#include "Engine/File/ResManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/Progress.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/ActCast/ActMove.h"
#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Obj/Attack/ShinobiDama.h"
#include "Game/Obj/CObj/ObjectAttack.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Item/ItemGimmicks.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Placement/PlacementData.h"
#include "Game/Sound/CriSound.h"
#include "Source_Dx11/Graphic/Gex2/Gex2.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/System/StrCrc.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

using namespace actvec;

namespace {

// Set at the end of Init and cleared by Exit; while it is null, Drop makes nothing and Release
// resets its item without a lock.
std::atomic<CItemCtrl*> g_itemCtrl{nullptr};

// Guards the static casts to CActCharacter in StateApply and StateGetItem, so a type added here
// must derive from that class.
bool IsCharaType(const CActCast* cast) {
    const std::int32_t type = cast->GetObjType();
    return (type >= OBJ_TYPE_PLAYER && type <= OBJ_TYPE_CHARA4) || type == OBJ_TYPE_COUNTED;
}

void FillEffect(EffectRequest& request, EffectId id, const Vector4& at, float scale) {
    InitEffectParam(&request, 0);
    request.id = id;
    request.position[0] = at.x;
    request.position[1] = at.y;
    request.position[2] = at.z;
    request.scale[0] = request.scale[1] = request.scale[2] = scale;
}

// The model of a kind: file 9298's set by kind up to 8, else 9300's by the value's size.
void ModelOf(ITEM_KIND kind, std::int32_t value, FileId* file, std::int32_t* set) {
    // Above kind 8 only the value matters: 9 gives set 0, 10 gives set 1 and 100 gives set 2.
    if (kind <= 8) {
        *file = CItemCtrl::kModelFile;
        *set = kind;
        return;
    }
    *file = CItemCtrl::kValueModelFile;
    *set = value < 10 ? 0 : (value < 100 ? 1 : 2);
}

} // namespace

CItemCtrl::CItemCtrl() = default;

CItemCtrl::~CItemCtrl() {
    Exit();
}

CItemCtrl* CItemCtrl::GetInstance() {
    return g_itemCtrl.load(std::memory_order_acquire);
}

void CItemCtrl::Init() {
    for (CItem& item : m_items) {
        item.ResetData();
    }
    for (ItemRespawnEntry& entry : m_respawn) {
        entry = ItemRespawnEntry{};
    }
    m_liveCount = 0;
    // Every set of both model files fits the stride: the first set alone would let a larger model
    // write past its item's work area.
    CastCreate create;
    create.iPartsNum = 1;
    m_castBytes = static_cast<std::uint64_t>(CCast::CalcCastBufferSize(create));
    m_partsBytes = 0;
    for (const FileId file : {kModelFile, kValueModelFile}) {
        // A file not yet built adds nothing to the size, which is why CreateModel measures its
        // model again before using the work area.
        if (!CResManager::IsBuilt(file)) {
            continue;
        }
        const std::int32_t sets = CResManager::GetGex2Num(file);
        for (std::int32_t i = 0; i < sets; ++i) {
            stCreateParts parts;
            parts.pModel = CResManager::GetGex2(file, i);
            if (parts.pModel != nullptr) {
                m_partsBytes = std::max<std::uint64_t>(
                    m_partsBytes, static_cast<std::uint64_t>(CCast::CalcPartsBufferSize(parts)));
            }
        }
    }
    AllocAndAssignMemory();
    m_skip = 0;
    // Published last with release order, so a thread that gets the pointer through GetInstance
    // also sees the finished pool and its work pointers.
    g_itemCtrl.store(this, std::memory_order_release);
}

void CItemCtrl::AllocAndAssignMemory() {
    // Adds 64 bytes and rounds up to a multiple of 16, which keeps every item's area aligned like
    // the block itself. For example, 1000 cast bytes and 500 parts bytes give 1564, rounded up to
    // 1568.
    m_stride = (m_castBytes + m_partsBytes + 64 + 15) & ~std::uint64_t{15};
    if (m_block == nullptr) {
        m_block = MemoryCtrl::AllocAlign(MemoryRegion::kGameCpu, 16, m_stride * kItemCount);
    }
    if (m_block == nullptr) {
        platform::os::DebugPrint("CItemCtrl::AllocAndAssignMemory: the heap cannot give %llu bytes\n",
                                 static_cast<unsigned long long>(m_stride * kItemCount));
    }
    // Without a block every work pointer is null; CreateModel then returns early and items still
    // appear and can be taken, only without a model.
    for (std::int32_t i = 0; i < kItemCount; ++i) {
        m_work[i] = m_block != nullptr ? static_cast<std::uint8_t*>(m_block) + m_stride * i : nullptr;
    }
}

void CItemCtrl::Exit() {
    // The items go before the block, because their cast and part objects live inside it.
    for (CItem& item : m_items) {
        item.Exit();
    }
    if (m_block != nullptr) {
        MemoryCtrl::Free(MemoryRegion::kGameCpu, m_block);
        m_block = nullptr;
    }
    for (void*& work : m_work) {
        work = nullptr;
    }
    m_liveCount = 0;
    CItemCtrl* self = this;
    // Clears the pointer only if it still names this control, so a different one published since
    // then stays reachable.
    g_itemCtrl.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

// Refuses a piece whose value is out of range, already unlocked, or already carried by an active
// item. Appear calls it with m_lock held, so two requests for the same piece cannot both pass.
bool CItemCtrl::IsPieceRefused(std::int32_t value) const {
    if (value < 0 || value >= kPieceCount || CGameCom::IsUnlock(kPieceUnlockBit + value)) {
        return true;
    }
    for (const CItem& item : m_items) {
        if (item.IsActive() && item.m_kind == kItemPiece && item.m_value == value) {
            return true;
        }
    }
    return false;
}

// Lays the cast object at the start of the item's work area and the single part behind it, at
// m_castBytes. Any early return leaves the item without a model, and Appear sets it up all the
// same.
void CItemCtrl::CreateModel(CItem& item, const ItemAppearRecord& record, void* work) {
    if (work == nullptr) {
        return;
    }
    FileId file = -1;
    std::int32_t set = 0;
    ModelOf(record.kind, record.value, &file, &set);
    CastCreate create;
    create.iPartsNum = 1;
    auto* at = static_cast<std::uint8_t*>(work);
    if (!item.CreateCast(create, at, static_cast<std::int64_t>(m_castBytes))) {
        return;
    }
    stCreateParts parts;
    if (CResManager::IsBuilt(file) && set < CResManager::GetGex2Num(file)) {
        parts.pModel = CResManager::GetGex2(file, set);
        parts.pTexture = CResManager::GetTexture(file, set);
    }
    // The part may use only what the stride leaves after the cast. A larger model is dropped,
    // since it would run into the next item's area.
    if (parts.pModel == nullptr ||
        static_cast<std::uint64_t>(CCast::CalcPartsBufferSize(parts)) > m_stride - m_castBytes) {
        return;
    }
    item.CreateParts(0, parts, at + m_castBytes);
}

// Claims the first inactive slot and returns its index, or -1 when refused. The lock is held from
// the presence tests to the end, so the checks, the slot and the count agree across jobs.
std::int32_t CItemCtrl::Appear(const ItemAppearRecord& source, std::int32_t, std::int32_t netId,
                               std::int32_t local) {
    // A copy, because the effect handle is overwritten below for some kinds while the caller's
    // record must stay as it was.
    ItemAppearRecord record = source;
    Vyxlib::CMutexGuard guard(m_lock);
    // The presence test sits inside the lock: two balls asked from two jobs make one.
    IItemGimmicks* gimmick = GetItemGimmicks();
    if (gimmick != nullptr && ((record.kind == kItemScapegoatBall && gimmick->IsScapegoatBallPresent()) ||
                               (record.kind == kItemSpecial && gimmick->IsSpecialItemPresent()))) {
        return -1;
    }
    // No machine of this system is the online host.
    if (GetPlayWork().onlineMode != 0 && record.kind != kItemValue && local == 1) {
        return -1;
    }
    // Released items still count until the next full Update, so a request can be refused here
    // although a slot has just become free.
    if (m_liveCount >= kItemCount) {
        return -1;
    }
    if (record.kind == kItemPiece && IsPieceRefused(record.value)) {
        return -1;
    }
    std::int32_t index = -1;
    for (std::int32_t i = 0; i < kItemCount; ++i) {
        if (!m_items[i].IsActive()) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        return -1;
    }
    CItem& item = m_items[index];
    // An item used before still holds its last appearance's part objects.
    if (item.HasParts()) {
        // The old parts occupy the same work area that CreateModel is about to fill, so they have
        // to be let go first.
        item.Exit();
    }
    if (record.kind >= kItemNinjaFirst && record.kind <= kItemNinjaLast) {
        // The effect controller keeps no live effects to hand back: the effect rides on the item.
        record.effectHandle = -1;
        if (CEffectCtrl* effects = CEffectCtrl::GetActive()) {
            EffectRequest request;
            FillEffect(request, GetShinobiEffect(record.kind), record.position, 1.0f);
            request.kind = 1;
            request.owner = &item;
            request.follow = 1;
            effects->RequestEffect(request);
        }
    } else {
        CreateModel(item, record, m_work[index]);
    }
    // Comes after the model or effect, since Setup makes the item active. ResetItem clears the
    // phase together with the active flag, so Setup accepts the slot.
    item.Setup(record, netId);
    ++m_liveCount;
    if (record.kind == kItemScapegoatBall && gimmick != nullptr) {
        gimmick->NotifyCreateScapegoatBall(&item);
    }
    return index;
}

// Makes an attracted item, with the wide touch sphere and the flight to the player. It passes
// local as 1, so in online mode only the value kind appears.
std::int32_t CItemCtrl::Drop(const Vector4& position, const Vector4& velocity, ITEM_KIND kind, std::int32_t mode,
                             std::int32_t value) {
    CItemCtrl* items = GetInstance();
    if (items == nullptr) {
        return -1;
    }
    ItemAppearRecord record;
    record.position = position;
    record.position.w = 1.0f;
    record.velocity = velocity;
    record.kind = kind;
    record.mode = mode;
    record.value = value;
    record.maxFall = 100.0f;
    record.attract = 1;
    return items->Appear(record, 0, -1, 1);
}

void CItemCtrl::SetupPlacementItems(const CPlacementData& placement) {
    const CDataCast* block = placement.GetCast(2, 0);
    if (block == nullptr) {
        return;
    }
    std::int32_t next = 0;
    const std::int32_t count = block->GetRecordNum();
    for (std::int32_t i = 0; i < count; ++i) {
        PlacementRecord record;
        if (!block->GetData(&record, i) || record.item.Item == 255) {
            continue;
        }
        ItemAppearRecord appear;
        appear.position = {record.head.pos[0], record.head.pos[1], record.head.pos[2], 1.0f};
        appear.kind = record.item.Item;
        appear.mode = 0;
        std::int16_t value = 0;
        std::uint16_t respawn = 0;
        // Copied bytewise because the two 16-bit values are read at raw offsets in the record.
        std::memcpy(&respawn, record.bytes + 50, 2);
        std::memcpy(&value, record.bytes + 52, 2);
        appear.value = value;
        appear.maxFall = 100.0f;
        appear.effectHandle = -1;
        appear.attract = 1;
        // Kinds outside the table make nothing.
        if (appear.kind < -1 || appear.kind > 21) {
            platform::os::DebugPrint("CItemCtrl::SetupPlacementItems: file %d record %d kind %d refused\n",
                                     placement.GetFileId(), i, appear.kind);
            continue;
        }
        if (appear.kind < 0) {
            continue;
        }
        const std::int32_t index = Appear(appear, 0, -1, 1);
        // Only a record with a respawn time whose item did appear gets an entry; once the table is
        // full, further items appear but do not return.
        if (index >= 0 && respawn != 0 && next < kRespawnCount) {
            ItemRespawnEntry& entry = m_respawn[next++];
            entry.index = static_cast<std::int16_t>(index);
            // Capped to fit the signed field: 40000 becomes 32767 instead of turning negative.
            entry.time = static_cast<std::int16_t>(std::min<std::uint16_t>(respawn, 0x7FFF));
            entry.countdown = 0.0f;
            entry.record = appear;
        }
    }
}

// Throws out four hopping items of kind 0. Each cross product with the up axis turns the direction
// a quarter turn, from (0, 0, 1) to (-1, 0, 0) and so on. The attract flag stays 0, so a player's
// touch takes them without the flight.
void CItemCtrl::AppearAtPos(const Vector4& position) {
    ItemAppearRecord record;
    record.position = position;
    record.position.w = 1.0f;
    record.kind = 0;
    record.mode = 1;
    record.maxFall = 100.0f;
    Vector4 v{0.0f, 0.0f, 1.0f, 0.0f};
    for (int i = 0; i < 4; ++i) {
        record.velocity = v;
        Appear(record, 0, -1, 1);
        v = Cross3(v, Vector4{0.0f, 1.0f, 0.0f, 0.0f});
    }
}

void CItemCtrl::Update() {
    // The skip request lasts for one call and is used up even when the stream camera would have
    // stopped the update anyway. Unregistered items are not driven for that frame, and the respawn
    // countdowns stand still too.
    const std::uint8_t skip = m_skip;
    m_skip = 0;
    const CCameraCtrl* cameras = CCameraCtrl::GetActive();
    if (skip != 0 || (cameras != nullptr && cameras->IsStreamCamera())) {
        return;
    }
    CActCastThreadCtrl* registry = CActCastThreadCtrl::GetInstance();
    std::int32_t n = 0;
    {
        Vyxlib::CMutexGuard guard(m_lock);
        n = m_liveCount;
    }
    // Counts n down for each active item and stops once all are found. What remains of n is the
    // number of items released since the count was last corrected.
    for (std::int32_t i = 0; i < kItemCount && n > 0; ++i) {
        if (m_items[i].IsActive()) {
            if (registry != nullptr) {
                registry->RegistCast(&m_items[i]);
            }
            --n;
        }
    }
    for (ItemRespawnEntry& entry : m_respawn) {
        if (entry.time == 0 || entry.index < 0 || m_items[entry.index].IsActive()) {
            continue;
        }
        // The first pass after the item has gone only loads the time. With a time of 60 the item
        // returns on the sixtieth pass after that, and the -1 set then makes the next absence load
        // the time again.
        if (entry.countdown <= 0.0f) {
            entry.countdown = entry.time;
            continue;
        }
        entry.countdown -= 1.0f;
        if (entry.countdown <= 0.0f) {
            const std::int32_t index = Appear(entry.record, 0, -1, 1);
            entry.countdown = -1.0f;
            entry.index = static_cast<std::int16_t>(index);
        }
    }
    // The whole shortfall at once: after VanishAll one a frame would refuse Appear for up to 96 frames.
    if (n > 0) {
        Vyxlib::CMutexGuard guard(m_lock);
        // Subtracts the shortfall instead of storing the number found, so items that appeared
        // since the count was read are kept. A count of 5 with 3 active items leaves n at 2 and
        // the count at 3.
        m_liveCount = std::max(0, m_liveCount - n);
    }
}

// Hides the items at once but does not free them: each one passes through StateGetItem on its own
// next update, so the gimmicks are told and the release happens in the usual place.
void CItemCtrl::VanishAll() {
    for (CItem& item : m_items) {
        if (item.IsActive()) {
            item.SetDrawEnable(false);
            item.SetVisible(false);
            item.m_state = &CItemCtrl::StateGetItem;
        }
    }
}

void CItemCtrl::VanishByNetId(std::int32_t id) {
    for (CItem& item : m_items) {
        // Items already claimed through TakeByNetId are left alone, so their effect is still
        // applied. Dropped and placed items carry the id -1, so that value does not single out one
        // item.
        if (item.IsActive() && item.m_netId == id && item.m_netTaken == 0) {
            item.SetDrawEnable(false);
            item.SetVisible(false);
            item.m_state = &CItemCtrl::StateGetItem;
        }
    }
}

bool CItemCtrl::IsNetIdAlive(std::int32_t id) const {
    for (const CItem& item : m_items) {
        if (item.IsActive() && item.m_netId == id) {
            return true;
        }
    }
    return false;
}

void CItemCtrl::TakeByNetId(std::int32_t id) {
    for (CItem& item : m_items) {
        if (item.IsActive() && item.m_netId == id) {
            item.m_netTaken = 1;
            item.m_phase = kItemTaken;
            // Goes straight to StateApply, since StateTake does nothing in online mode. The picker
            // is whatever an earlier touch stored; with none, nothing is applied and the item just
            // ends.
            item.m_state = &CItemCtrl::StateApply;
            return;
        }
    }
}

void CItemCtrl::StateFall(CItem& item) {
    // Rest needs both ground contact and a vertical speed below 0.004. Bounce halves the speed, so
    // 0.0408 falls to about 0.0026 after four bounces.
    if (!item.IsMoveState(kGroundStand) || std::fabs(item.m_velocity.y) >= 0.004f) {
        item.UpdateGround();
        return;
    }
    item.m_velocity = {};
    item.m_state = &CItemCtrl::StateWait;
}

void CItemCtrl::StateWait(CItem& item) {
    if (item.m_lifetime >= 0.0f && item.m_age > item.m_lifetime) {
        item.m_phase = kItemExpired;
        item.m_state = &CItemCtrl::StateGetItem;
    }
}

void CItemCtrl::StateFloat(CItem& item) {
    Vector4& d = item.m_drift;
    // Turns the drift by about 0.03 radians per update, a full circle in about 210 updates. The
    // step also lengthens the vector slightly, so it is scaled back to kDriftLength. A zero drift
    // stays zero.
    d = {d.x - 0.03f * d.z, d.y, d.z + 0.03f * d.x, 0.0f};
    const float len = Length3(d);
    if (len > 0.0f) {
        d = Scale3(d, CItem::kDriftLength / len);
    }
    item.m_velocity.x = d.x;
    item.m_velocity.z = d.z;
    item.UpdateGround();
    StateWait(item);
}

// Steers the item towards its picker's current position, so it follows a moving player. The age
// test of StateWait is not run here, so an item in flight does not expire.
void CItemCtrl::StateAttract(CItem& item) {
    Vector4 d{};
    if (item.m_picker != nullptr) {
        Vector4 target;
        Vector4 p;
        item.m_picker->GetPos(&target);
        item.GetPos(&p);
        const Vector4 to = Sub3(target, p);
        if (LengthSq3(to) > 0.0f) {
            d = Unit3(to);
        }
    }
    const Vector4 previous = item.m_attractVec;
    item.m_attractVec = Scale3(item.m_attractVec, 0.8f);
    const Vector4 sum = Add3(previous, d);
    // A zero sum, as when the item sits exactly on its picker, gives zero velocity instead of a
    // division by zero length.
    const Vector4 w = LengthSq3(sum) > 0.0f ? Unit3(sum) : Vector4{};
    item.m_velocity = Scale3(w, item.m_attractSpeed);
    // The speed is raised after use: from 0.001 it gains 0.0015 per frame and reaches the cap of
    // 0.144 after 96 updates of frame time 1.
    item.m_attractSpeed = std::min(item.m_attractSpeed + item.GetFrameTime() * 0.0015f, 0.144f);
}

// In online mode the item stays in this state until TakeByNetId moves it on to StateApply.
void CItemCtrl::StateTake(CItem& item) {
    if (GetPlayWork().onlineMode == 0) {
        StateApply(item);
    }
}

void CItemCtrl::StateApply(CItem& item) {
    CActCast* picker = item.m_picker;
    const bool chara = picker != nullptr && IsCharaType(picker);
    auto* character = chara ? static_cast<CActCharacter*>(picker) : nullptr;
    // A picker with no vitality left gains nothing, but the item is used up all the same.
    if (picker != nullptr && picker->GetVitality() > 0.0f) {
        struct Row {
            ITEM_KIND kind;
            int what; // 0 vitality, 1 gauge, 2 gauge percent, 3 collect, 4 piece
            float amount;
        };
        static constexpr Row kRows[] = {{0, 0, 25.0f}, {1, 0, 50.0f},  {2, 1, 1.0f},
                                        {3, 1, 3.0f},  {4, 0, 100.0f}, {4, 2, 100.0f},
                                        {5, 3, 4.0f},  {6, 3, 12.0f},  {7, 4, 0.0f}};
        // The loop runs on after a match because kind 4 has two rows: full vitality and a gauge
        // gain.
        for (const Row& row : kRows) {
            if (row.kind != item.m_kind) {
                continue;
            }
            switch (row.what) {
            case 0:
                // The amount is a percentage of the maximum: kind 0 gives 50 to a picker whose
                // maximum is 200.
                picker->AddVitality(picker->GetMaxVitality() * row.amount * 0.01f);
                break;
            case 1:
                if (character != nullptr) {
                    character->AddHeatGauge(row.amount, true);
                }
                break;
            case 2:
                if (character != nullptr) {
                    const float stock = static_cast<float>(character->GetHeatStock());
                    // The gain grows with the stock: a stock of 2 at 100 percent adds 3.
                    character->AddHeatGauge(std::floor((stock + 1.0f) * row.amount * 0.01f), true);
                }
                break;
            case 3:
                CGameCom::AddCollectCount(static_cast<std::uint32_t>(row.amount));
                break;
            default:
                if (item.m_value >= 0 && item.m_value < kPieceCount) {
                    CGameCom::SetRunReward(item.m_value);
                }
                break;
            }
        }
        const ITEM_KIND kind = item.m_kind;
        if (character != nullptr && ((kind >= kItemNinjaFirst && kind <= kItemNinjaLast) || kind == 21)) {
            if (kind == kItemScapegoatBall) {
                if (IItemGimmicks* gimmick = GetItemGimmicks()) {
                    gimmick->NotifyGetScapegoatBall(picker);
                }
            }
            // This id is what Damage compares when the player touches another item of kinds 9 to
            // 19, so holding one blocks the next.
            character->SetHitReactId(kind, false);
        }
        if (character != nullptr) {
            character->OnItemPicked(&item);
        }
    }
    // Only the state changes here; the ending effects and the release follow on the item's next
    // update.
    item.m_state = &CItemCtrl::StateGetItem;
}

// The common end for taken, expired and vanished items. One that nobody touched has no picker and
// ends without effect or sound.
void CItemCtrl::StateGetItem(CItem& item) {
    CActCast* picker = item.m_picker;
    if (picker != nullptr) {
        if (CEffectCtrl* effects = CEffectCtrl::GetActive()) {
            Vector4 centre;
            picker->GetCenterPos(&centre);
            EffectRequest request;
            static const EffectId kTaken = CalcStrCrc("com_item00");
            FillEffect(request, kTaken, centre, 0.8f);
            effects->RequestEffect(request);
        }
        if (IsCharaType(picker)) {
            auto* character = static_cast<CActCharacter*>(picker);
            if (character->IsPadBrain() && !character->IsItemVoiceMuted()) {
                // The picker's own job may be using its voice: it speaks when its outbox is flushed.
                CharaOutboxEntry voice;
                voice.kind = CharaOutboxEntry::kVoice;
                voice.value = 30;
                character->PostRequest(voice);
                PlayFlatCue("item_get");
            }
        }
    }
    if (IItemGimmicks* gimmick = GetItemGimmicks()) {
        gimmick->ReleaseFlagHolder(&item);
    }
    // Freed at the end of the item's update: another job's Appear may take it at once.
    item.m_release = 1;
}

// Takes the lock because Appear looks for inactive slots under it, and ResetItem is what makes
// this slot inactive.
void CItemCtrl::Release(CItem& item) {
    if (CItemCtrl* ctrl = GetInstance()) {
        Vyxlib::CMutexGuard guard(ctrl->m_lock);
        item.ResetItem();
        return;
    }
    item.ResetItem();
}
