/*
 * Runs a stage's placed objects and the pieces around them: the flag, the scapegoats with their
 * ball and statue, the event props and up to three strategies. SetStage picks the object list and
 * requests its files, LoadObjectTable binds the stage's own table and gives the pool its memory,
 * and SetupPlacementObjects turns placement records into objects. Each frame Update moves things
 * on, and Sync then settles what must wait for the main thread, such as the statue's explosion and
 * the flag's drawn state. Exit gives back files and memory. Other code finds the controller
 * through GetInstance, which can return null.
 */
#include "Game/Obj/CObj/GimmickCtrl.h"

#include "Engine/Effect/EffectCtrl.h"
#include "Engine/File/ResManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Cutin/CutinField.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Obj/Attack/ShinobiDama.h"
#include "Game/Obj/CObj/ObjectAttack.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Obj/Item/ItemCtrl.h"
#include "Game/Obj/NetChara/LocalPlayer.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Placement/PlacementData.h"
#include "Game/Scene/ActionStageSeams.h"
#include "Game/Sound/CriSound.h"
#include "Source_Dx11/Io/BinBlock.h"
#include "Source_Dx11/System/GameClock.h"
#include "Source_Dx11/System/Matrix44.h"
#include "Source_Dx11/System/Random.h"
#include "Source_Dx11/System/StrCrc.h"
#include "platform/os/DebugLog.h"

#include <atomic>
#include <cmath>
#include <cstring>

using namespace actvec;

using platform::os::DebugPrint;

namespace {

// Stored with release and loaded with acquire, so a thread that sees the pointer also sees the
// writes made before it was published.
std::atomic<CGimmickCtrl*> g_gimmickCtrl{nullptr};

// Copies two bytes at a byte offset into the raw record; memcpy keeps this valid whatever the
// offset's alignment. The offset is not checked, so the caller must keep offset + 2 inside the
// record.
std::int16_t ReadI16(const PlacementRecord& record, std::size_t offset) {
    std::int16_t v = 0;
    std::memcpy(&v, record.bytes + offset, 2);
    return v;
}

// An enemy of `kind` (level -1) at `position` facing `direction`; its slot, or null when the enemy
// controller is not there or refuses it.
EnemySlot* AppearEnemy(std::int32_t kind, const Vector4& position, const Vector4& direction,
                       std::int32_t team, std::int32_t subKind, std::int32_t mode) {
    CEnemyCtrl* enemies = CEnemyCtrl::GetInstance();
    if (enemies == nullptr) {
        return nullptr;
    }
    EnemyAppearRecord record;
    record.CharaId = kind;
    record.Pos = position;
    record.Dir = direction;
    record.Level = -1;
    record.SubKind = subKind;
    record.AppearMode = mode;
    return enemies->Appear(record, team, false);
}

} // namespace

// Starts from the hooks already set and replaces two of them, so the others survive. Both lambdas
// look their controller up when they are called: they hold no pointer that could go stale, and do
// nothing while that controller is absent.
void RegisterObjectBombHooks() {
    ShinobiDamaHooks hooks = GetShinobiDamaHooks();
    hooks.dropItems = [](const Vector4& pos) {
        if (CItemCtrl* items = CItemCtrl::GetInstance()) {
            items->AppearAtPos(pos);
        }
    };
    hooks.summonRide = [](const Vector4& pos, const Vector4& rot, std::int32_t variant) {
        if (CGimmickCtrl* gimmick = CGimmickCtrl::GetInstance()) {
            gimmick->SummonRide(pos, rot, variant);
        }
    };
    SetShinobiDamaHooks(hooks);
}

// Makes the ride through the enemy controller, with the variant as its sub kind, and moves it to
// team 10 once it has a character. The smoke is requested even when no ride could be made.
void CGimmickCtrl::SummonRide(const Vector4& position, const Vector4& direction, std::int32_t variant) {
    static constexpr std::int32_t kRideKind = 89;
    EnemySlot* ride = AppearEnemy(kRideKind, position, direction, -1, variant, 5);
    if (ride != nullptr && ride->pChara != nullptr) {
        ride->pChara->SetTeam(10);
    }
    static const EffectId kSmoke = CalcStrCrc("com_doron00");
    RequestObjectEffect(kSmoke, position, Vector4{}, Vector4{1.0f, 1.0f, 1.0f, 0.0f});
}

CGimmickCtrl::CGimmickCtrl() {
    // Seeded from the system generator, so a seeded run replays its gimmicks.
    CGimmickParameter::SeedRandom(Vyxlib::Random());
    g_gimmickCtrl.store(this, std::memory_order_release);
    SetItemGimmicks(this);
    // The callback captures nothing and asks for the current instance on each call, so it stays
    // harmless after this controller has gone.
    SetStatueKeeper([](CBreakableObject* statue) {
        if (CGimmickCtrl* gimmick = CGimmickCtrl::GetInstance()) {
            gimmick->SetStatue(statue);
        }
    });
}

CGimmickCtrl::~CGimmickCtrl() {
    CGimmickCtrl* self = this;
    // Clears the published pointer only if it still names this object; a controller published
    // later keeps its place.
    g_gimmickCtrl.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
    ClearItemGimmicks(this);
    // Exit sets the pointer to null after freeing, so the block is freed here only when Exit did
    // not already do it.
    if (m_workBlock != nullptr) {
        MemoryCtrl::Free(MemoryRegion::kGameCpu, m_workBlock);
        m_workBlock = nullptr;
    }
}

CGimmickCtrl* CGimmickCtrl::GetInstance() {
    return g_gimmickCtrl.load(std::memory_order_acquire);
}

// A stage file source that was set on the controller wins; without one the default source serves
// every request made here.
IStageFiles& CGimmickCtrl::Files() const {
    return m_files != nullptr ? *m_files : GetDefaultStageFiles();
}

// Drops references without freeing what they point at: strategies, scapegoats, ball and statue are
// simply forgotten, and the work block stays allocated. It also publishes this controller again,
// in case another had taken the place.
void CGimmickCtrl::Reset() {
    m_objects.Init();
    for (Impl*& strategy : m_strategies) {
        strategy = nullptr;
    }
    for (std::atomic<EnemySlot*>& scapegoat : m_scapegoats) {
        scapegoat = nullptr;
    }
    m_towerRegistrations = 0;
    m_ball = nullptr;
    m_ballHolder = nullptr;
    m_statue = nullptr;
    m_ballPresent = 0;
    m_specialPresent = 0;
    m_flagActive = 0;
    m_flagDrawn = 0;
    m_flag.Exit();
    m_flag.ResetData();
    m_explosions = 0;
    for (ev_util::CEasyCast& prop : m_props) {
        prop.Init();
    }
    g_gimmickCtrl.store(this, std::memory_order_release);
}

// Borrows the strategy, which is never deleted here, so it must outlive its use or be taken out
// with null. An index outside 0..2 is ignored. Update and Sync call the strategies in index order.
void CGimmickCtrl::SetStrategy(std::int32_t index, Impl* strategy) {
    if (index >= 0 && index < 3) {
        m_strategies[index] = strategy;
    }
}

// Lists are one above stage numbers because list 0 is the common one: stage 4 uses list 5. Passing
// -1 takes the stage from the play work. The common file is requested every time, the stage's own
// file only if it has a list.
void CGimmickCtrl::SetStage(std::int32_t stage) {
    if (stage == -1) {
        stage = GetPlayWork().stageNumber;
    }
    m_stageList = stage + 1;
    m_objects.SetStage(m_stageList);
    IStageFiles& files = Files();
    files.RequestLoad(CFieldObjCtrl::kCommonFile, 6);
    if (CGimmickParameter::HasStageList(m_stageList - 1)) {
        files.RequestLoad(CFieldObjCtrl::ObjectFileOf(m_stageList), 6);
    }
}

// Maps a list to its table file through s = list - 1, as the file numbers lie in several runs.
// List 1 gives s 0 and file 13722; list 28 gives s 27 and 14711; list 52 gives s 51 and 14786;
// list 73 gives s 72, one of the two exceptions, and 14756; list 84 gives s 83 and 13762.
FileId CGimmickCtrl::ObjectTableFileOf(std::int32_t list) {
    const std::int32_t s = list - 1;
    if (s < 40) {
        return s >= 27 ? 14684 + s : 13722 + s;
    }
    if (s < 83) {
        return s <= 50 || s == 72 || s == 73 ? 14684 + s : 14735 + s;
    }
    return 13679 + s;
}

// Passing -1 selects the current list's table, so SetStage has to come first. The old table is let
// go before the new data is looked at, so a missing or malformed file leaves no table bound. The
// result is true even then; whether a table was found shows in m_objectTable.IsBound().
bool CGimmickCtrl::LoadObjectTable(FileId file) {
    if (file == -1) {
        file = ObjectTableFileOf(m_stageList);
    }
    m_objectTable.Exit();
    std::uint64_t size = 0;
    auto* data = const_cast<std::uint8_t*>(Files().GetData(file, &size));
    // Section 0's second entry is a block whose section 0 first entry is the object placement block;
    // each step is checked inside the one before.
    if (data != nullptr && Vyxlib::IsBinBlockValid(data, size)) {
        void* section = Vyxlib::GetBinBlock(data, 0);
        void* nested = section != nullptr ? Vyxlib::GetBinListEntry(section, 1) : nullptr;
        const std::uint32_t nestedSize = nested != nullptr ? Vyxlib::GetBinListEntrySize(section, 1) : 0;
        if (nested != nullptr && Vyxlib::IsBinBlockValid(nested, nestedSize)) {
            void* inner = Vyxlib::GetBinBlock(nested, 0);
            void* table = inner != nullptr ? Vyxlib::GetBinListEntry(inner, 0) : nullptr;
            if (table != nullptr) {
                m_objectTable.SetData(table, Vyxlib::GetBinListEntrySize(inner, 0));
            }
        } else {
            DebugPrint("CGimmickCtrl::LoadObjectTable: file %d holds no object block\n", file);
        }
    } else if (data != nullptr) {
        DebugPrint("CGimmickCtrl::LoadObjectTable: file %d is not a sectioned block\n", file);
    }
    // Runs whether or not a table was found, since objects from the shared placement data need the
    // work block too.
    AllocateAndAsignMemory();
    if (m_flagActive != 0) {
        (void)CreateFlag();
    }
    return true;
}

// True means the flag has its parts, whether made now or earlier, so repeated calls are cheap. It
// is false when the flag is not active or its model file is not ready.
bool CGimmickCtrl::CreateFlag() {
    if (m_flagActive == 0) {
        return false;
    }
    if (m_flag.HasParts()) {
        return true;
    }
    if (!CResManager::IsBuilt(kFlagFile) || CResManager::GetGex2Num(kFlagFile) < 1) {
        DebugPrint("CGimmickCtrl::CreateFlag: file %d holds no flag model\n", kFlagFile);
        return false;
    }
    CastCreate create;
    create.iPartsNum = 1;
    stCreateParts parts;
    parts.pModel = CResManager::GetGex2(kFlagFile, 0);
    parts.pTexture = CResManager::GetTexture(kFlagFile, 0);
    // The capture counter shows the pole's marks through the mesh mask.
    parts.bUseObjMask = 1;
    // The cast must exist before its part can be made. If either step fails, Exit clears the
    // half-made flag so that a later call starts afresh.
    if (!m_flag.CreateCast(create, nullptr, 0) || !m_flag.CreateParts(0, parts, nullptr)) {
        DebugPrint("CGimmickCtrl::CreateFlag: the flag's cast was not made\n");
        m_flag.Exit();
        return false;
    }
    return true;
}

void CGimmickCtrl::DrawFlag(const Vyxlib::CCamera* camera) {
    // The update worker makes, shows and hides the flag while this draws: the last sync's word counts.
    if (m_flagDrawn != 0) {
        m_flag.DrawPass0(camera, nullptr, nullptr);
    }
}

// Allocates once and keeps the block until Exit, handing it to the pool again on later calls. A
// failed allocation is passed on as null, which SetBuffer accepts: the objects then have no
// models.
void CGimmickCtrl::AllocateAndAsignMemory() {
    const std::uint32_t size = m_objects.CalcBufferSize();
    if (m_workBlock == nullptr) {
        m_workBlock = MemoryCtrl::AllocAlign(MemoryRegion::kGameCpu, 16, size);
        if (m_workBlock == nullptr) {
            DebugPrint("CGimmickCtrl::AllocateAndAsignMemory: the heap cannot give %u bytes\n", size);
        }
    }
    m_objects.SetBuffer(m_workBlock);
}

// Parameter kinds from 4 up go to the physics pool, lower ones to the breakables. The pool reports
// a full range by returning its end, 112 or 128, which becomes -1 here. A breakable put in slot
// 111 therefore returns 111, and one that finds no room returns -1.
std::int32_t CGimmickCtrl::AppearObj(const FieldObjAppearRecord& record) {
    const GimmickParamRecord* param = CGimmickParameter::GetRecord(record.objectId);
    if (param == nullptr) {
        DebugPrint("CGimmickCtrl::AppearObj: object id %d has no parameter record\n", record.objectId);
        return -1;
    }
    const bool physics = param->kind >= 4;
    const std::int32_t slot = m_objects.Appear(record, physics);
    const std::int32_t end = physics ? CFieldObjCtrl::kSlotCount : CFieldObjCtrl::kBreakableCount;
    return slot < end ? slot : -1;
}

// Turns one placement record into an appear record and filters out what must not be placed. The
// object id, item kind, variant and valueC are 16-bit values read from the record's bytes; fields
// the record does not supply get -1.
void CGimmickCtrl::AppearFromPlacement(const PlacementRecord& record) {
    FieldObjAppearRecord appear{};
    appear.position[0] = record.head.pos[0];
    appear.position[1] = record.head.pos[1];
    appear.position[2] = record.head.pos[2];
    appear.position[3] = 1.0f;
    appear.rotation[0] = record.head.rot[0];
    appear.rotation[1] = record.head.rot[1];
    appear.rotation[2] = record.head.rot[2];
    appear.rotation[3] = 1.0f;
    appear.objectId = ReadI16(record, 48);
    appear.team = -1;
    appear.itemKind = ReadI16(record, 50);
    appear.enemyKind = -1;
    appear.variant = ReadI16(record, 54);
    appear.valueC = ReadI16(record, 58);
    appear.vitality = -1.0f;
    const GimmickParamRecord* param = CGimmickParameter::GetRecord(appear.objectId);
    if (param == nullptr) {
        DebugPrint("CGimmickCtrl::SetupPlacementObjects: object id %d is past the %d records\n",
                   appear.objectId, CGimmickParameter::GetRecordNum());
        return;
    }
    // Both 255 and -1 mean no item. The change has to come before the range check, which would
    // otherwise refuse 255 as being above 21.
    if (appear.itemKind == 255) {
        appear.itemKind = -1;
    }
    // The variant is checked only for a piece item, where it must lie in 0..kPieceCount - 1. A bad
    // item refuses the whole object, not just its item.
    if (appear.itemKind < -1 || appear.itemKind > 21 ||
        (appear.itemKind == kItemPiece && (appear.variant < 0 || appear.variant >= CItemCtrl::kPieceCount))) {
        DebugPrint("CGimmickCtrl::SetupPlacementObjects: object %d item %d (value %d) refused\n",
                   appear.objectId, appear.itemKind, appear.variant);
        return;
    }
    if (appear.objectId == 7 && appear.variant > 0) {
        return;
    }
    // Physics objects are not placed in online play; ReplaceObjects::Sync holds to the same rule
    // when it brings objects back.
    if (GetPlayWork().onlineMode != 0 && param->kind >= 4) {
        return;
    }
    AppearObj(appear);
}

// The shared placement block goes first, so its objects take pool slots before those of the
// stage's own table. Either source may be absent.
void CGimmickCtrl::SetupPlacementObjects(const CPlacementData& placement, bool useOwnTable) {
    PlacementRecord record;
    if (const CDataCast* block = placement.GetCast(1, 0)) {
        for (std::int32_t i = 0; i < block->GetRecordNum(); ++i) {
            if (block->GetData(&record, i)) {
                AppearFromPlacement(record);
            }
        }
    }
    if (useOwnTable && m_objectTable.IsBound()) {
        for (std::int32_t i = 0; i < m_objectTable.GetRecordNum(); ++i) {
            if (m_objectTable.GetData(&record, i)) {
                AppearFromPlacement(record);
            }
        }
    }
}

void CGimmickCtrl::Update() {
    {
        Vyxlib::CMutexGuard guard(m_scapegoatLock);
        for (std::atomic<EnemySlot*>& scapegoat : m_scapegoats) {
            EnemySlot* slot = scapegoat.load();
            if (slot != nullptr && (slot->pChara == nullptr || !slot->pChara->IsActive())) {
                // Clears the entry only if it still holds the slot that was tested, so a scapegoat
                // stored in between is not lost.
                scapegoat.compare_exchange_strong(slot, nullptr);
            }
        }
        // The scapegoats go for what the local player has locked on to; the registry's jobs, which
        // run the brains, have not started this frame's round yet.
        const CActCharacter* local = GetLocalPlayerChara();
        // Without a local player or a lock-on target the scapegoats keep the target they had.
        if (CActCharacter* target = local != nullptr ? local->GetLockOnTarget() : nullptr) {
            for (std::atomic<EnemySlot*>& scapegoat : m_scapegoats) {
                if (EnemySlot* slot = scapegoat.load(); slot != nullptr) {
                    slot->Brain.SetTarget(target);
                }
            }
        }
    }
    CCameraCtrl* cameras = CCameraCtrl::GetActive();
    const float dt = Vyxlib::GetGameTime().frameFactorCopy;
    CGimmickParameter::UpdateCoolDowns(dt);
    for (Impl* strategy : m_strategies) {
        if (strategy != nullptr) {
            strategy->Update();
        }
    }
    const Vyxlib::CCamera* camera = cameras != nullptr ? cameras->GetCamera() : nullptr;
    // The registry takes action casts only: the flag updates here, before a cut-in can hold the rest.
    if (m_flagActive != 0 && m_flag.HasParts()) {
        m_flag.Update(0, dt, camera);
    }
    // A cut-in that holds the field stops the objects and props from here on. Cooldowns,
    // strategies and the flag have already run, so they go on during it.
    if (const CutinField* cutins = CutinField::GetActive(); cutins != nullptr && cutins->HoldsFieldObjects()) {
        return;
    }
    m_objects.Update();
    for (ev_util::CEasyCast& prop : m_props) {
        if (prop.IsActive()) {
            prop.Update(camera, dt);
        }
    }
}

void CGimmickCtrl::Sync() {
    for (Impl* strategy : m_strategies) {
        if (strategy != nullptr) {
            strategy->Sync();
        }
    }
    if (m_flagActive != 0 && m_flag.HasParts()) {
        m_flag.Sync();
    }
    // This word is what DrawFlag tests, so a flag made or hidden by a later Update does not affect
    // drawing until the next Sync.
    m_flagDrawn = m_flagActive != 0 && m_flag.HasParts() && m_flag.IsDrawSideVisible() ? 1 : 0;
    for (ev_util::CEasyCast& prop : m_props) {
        // Threaded props are left out here.
        if (prop.IsActive() && !prop.IsThreaded()) {
            prop.Sync();
        }
    }
    if (m_ball != nullptr && !m_ball->IsActive()) {
        m_ball = nullptr;
    }
    // An inactive statue that is still remembered has just ended, for example when
    // CheckScapegoatBall wore it down. ExplodeAt forgets the statue, so it blows up once.
    if (m_statue != nullptr && !m_statue->IsObjActive()) {
        // The explosion here, on the main thread: never in the middle of the update.
        ExplodeAt(*m_statue);
    }
}

// Shows the effect, plays the cue and creates an attack at the object's place, carrying the
// object's team. It also ends the ball's round by clearing ball, holder and statue. The object's
// position and team must therefore still be readable after it was deactivated.
void CGimmickCtrl::ExplodeAt(CBreakableObject& object) {
    Vector4 pos, rot;
    object.GetPos(&pos);
    object.GetRot(&rot);
    static const EffectId kExplosion = CalcStrCrc("com_explosion01");
    RequestObjectEffect(kExplosion, pos, rot, Vector4{1.0f, 1.0f, 1.0f, 0.0f});
    PlayFlatCue("act_explo1");
    AtkHitParam a = ObjectAttackParam(&object, object.GetTeam(), pos, rot);
    a.m_life = 1.0f;
    a.m_damage = a.m_baseDamage = 80.0f;
    a.m_stunDamage = 80.0f;
    a.m_reaction = 2;
    a.m_knockBack = {0.0f, 0.4f, 1.0f, 0.0f};
    a.m_decay = 0.9f;
    a.m_hitStop = 10.0f;
    a.m_ownerShake = 16.0f;
    a.m_targetShake = 16.0f;
    a.m_shape.d[0] = 5.0f;
    a.m_hitKind = 12;
    CreateObjectAttack(a);
    ++m_explosions;
    m_ball = nullptr;
    m_ballHolder = nullptr;
    m_statue = nullptr;
    m_ballPresent = 0;
}

void CGimmickCtrl::Exit() {
    m_towerRegistrations = 0;
    for (ev_util::CEasyCast& prop : m_props) {
        prop.Exit();
    }
    for (Impl*& strategy : m_strategies) {
        strategy = nullptr;
    }
    IStageFiles& files = Files();
    files.FreeData(CFieldObjCtrl::kCommonFile);
    // The same test as in SetStage, so the stage file is given back only when it would have been
    // requested. It also keeps list 0 from freeing the common file a second time.
    if (m_stageList > 0 && CGimmickParameter::HasStageList(m_stageList - 1)) {
        files.FreeData(CFieldObjCtrl::ObjectFileOf(m_stageList));
    }
    // Cleared before the flag's parts go, so that DrawFlag finds nothing to draw from here on.
    m_flagDrawn = 0;
    m_flag.Exit();
    files.FreeData(kFlagFile);
    files.FreeData(CItemCtrl::kValueModelFile);
    for (FileId id = 15672; id <= 15676; ++id) {
        files.FreeData(id);
    }
    // The objects let go of their parts before their block goes back.
    m_objects.Exit();
    if (m_workBlock != nullptr) {
        MemoryCtrl::Free(MemoryRegion::kGameCpu, m_workBlock);
        m_workBlock = nullptr;
    }
    m_objectTable.Exit();
}

// Takes the scapegoat lock, which NotifySummonScapegoat already holds when it calls this. The lock
// must therefore let its owning thread enter again; the same goes for RemoveScapegoat.
std::int32_t CGimmickCtrl::CountScapegoats() const {
    Vyxlib::CMutexGuard guard(m_scapegoatLock);
    std::int32_t n = 0;
    for (const std::atomic<EnemySlot*>& scapegoat : m_scapegoats) {
        n += scapegoat.load() != nullptr ? 1 : 0;
    }
    return n;
}

// Reads the entry without the lock, relying on the atomic pointer. It gives null for a bad index,
// an empty entry or a slot without a character.
CActCast* CGimmickCtrl::GetScapegoat(std::int32_t i) const {
    const EnemySlot* slot = i >= 0 && i < kScapegoatMax ? m_scapegoats[i].load() : nullptr;
    return slot != nullptr ? slot->pChara : nullptr;
}

// Replaces any earlier scapegoats with up to kScapegoatMax new ones at the caster's centre, on the
// caster's team. It refuses when there is no caster or the enemy's model file holds no model. True
// means the request was accepted: an enemy that could not appear just leaves its entry null.
bool CGimmickCtrl::NotifySummonScapegoat(std::int32_t count, std::int32_t enemyKind, CActCast* caster) {
    if (caster == nullptr || CResManager::GetGex2Num(kEnemyModelFileBase + enemyKind) <= 0) {
        DebugPrint("Not scapegoat - %s\n", "CGimmickCtrl::NotifySummonScapegoat");
        return false;
    }
    Vyxlib::CMutexGuard guard(m_scapegoatLock);
    if (CountScapegoats() > 0) {
        DebugPrint("Multiple appeared scapegoat - %s\n", "CGimmickCtrl::NotifySummonScapegoat");
    }
    RemoveAllScapegoats();
    Vector4 centre, rot;
    caster->GetCenterPos(&centre);
    caster->GetRot(&rot);
    for (std::int32_t i = 0; i < count && i < kScapegoatMax; ++i) {
        m_scapegoats[i] = AppearEnemy(enemyKind, centre, rot, caster->GetTeam(), 0, 0);
    }
    return true;
}

// Empties the first filled entry and returns true, even if its character is already gone; false
// means none was left. RemoveAllScapegoats relies on this: each true result has emptied one entry,
// so its loop ends.
bool CGimmickCtrl::RemoveScapegoat() {
    Vyxlib::CMutexGuard guard(m_scapegoatLock);
    for (std::atomic<EnemySlot*>& scapegoat : m_scapegoats) {
        // A full enemy table may have taken it back meanwhile.
        EnemySlot* slot = scapegoat.exchange(nullptr);
        if (slot != nullptr) {
            if (CEnemyCtrl* enemies = CEnemyCtrl::GetInstance(); enemies != nullptr && slot->pChara != nullptr) {
                enemies->RemoveChara(slot->pChara);
            }
            return true;
        }
    }
    return false;
}

void CGimmickCtrl::RemoveAllScapegoats() {
    while (RemoveScapegoat()) {
    }
}

void CGimmickCtrl::NotifyCreateScapegoatBall(CItem* ball) {
    m_ball = ball;
    m_ballPresent = 1;
}

void CGimmickCtrl::NotifyGetScapegoatBall(CActCast* holder) {
    m_ballHolder = holder;
    m_ballPresent = 1;
}

// The change is added, so a negative value wears the statue down. At zero or below it is only
// deactivated; the explosion follows in the next Sync.
void CGimmickCtrl::CheckScapegoatBall(float change) {
    if (m_statue == nullptr) {
        return;
    }
    m_statue->AddVitality(change);
    if (m_statue->GetVitality() <= 0.0f) {
        m_statue->Deactivate();
    }
}

void CGimmickCtrl::ClaimObjects(std::int32_t objectId) {
    for (std::int32_t i = 0; i < CFieldObjCtrl::kSlotCount; ++i) {
        CBreakableObject* object = m_objects.GetObject(i);
        if (object->IsObjActive() && object->GetObjectId() == objectId) {
            object->SetTeam(0);
        }
    }
}

// Walks the whole pool but touches only active objects of kind 4 and up. An object that appears
// after this call is not frozen by it.
void CGimmickCtrl::FreezePhysics() {
    for (std::int32_t i = 0; i < CFieldObjCtrl::kSlotCount; ++i) {
        CBreakableObject* object = m_objects.GetObject(i);
        if (object->IsObjActive() && object->GetParamKind() >= 4) {
            object->SetPhysicsEnabled(false);
        }
    }
}

void CGimmickCtrl::ThawPhysics() {
    for (std::int32_t i = 0; i < CFieldObjCtrl::kSlotCount; ++i) {
        CBreakableObject* object = m_objects.GetObject(i);
        if (object->IsObjActive() && object->GetParamKind() >= 4) {
            object->SetPhysicsEnabled(true);
        }
    }
}

void CGimmickCtrl::SetPropsActive(bool on) {
    for (ev_util::CEasyCast& prop : m_props) {
        prop.SetActive(on ? 1 : 0);
    }
}

// Gathers drop points from blocks 0..15 of section 2, taking records whose head kind is 255. A
// sixth match ends the whole search and the first five stay in use.
void CGimmickCtrl::ThrowPants::Setup(const CPlacementData& placement) {
    m_count = 0;
    for (std::int32_t n = 0; n < 16; ++n) {
        const CDataCast* block = placement.GetCast(2, n);
        if (block == nullptr) {
            continue;
        }
        for (std::int32_t i = 0; i < block->GetRecordNum(); ++i) {
            PlacementRecord record;
            if (!block->GetData(&record, i) || record.head.kind != 255) {
                continue;
            }
            if (m_count >= 5) {
                DebugPrint("CGimmickCtrl::ThrowPants: more than 5 range-based items\n");
                return;
            }
            m_points[m_count++] = record;
        }
    }
}

void CGimmickCtrl::ThrowPants::Update() {
    CItemCtrl* items = CItemCtrl::GetInstance();
    if (m_count <= 0) {
        return;
    }
    m_timer -= Vyxlib::GetGameTime().frameFactorCopy;
    // The timer must fall below zero: at exactly 0 the drop waits for the next update.
    if (m_timer >= 0.0f) {
        return;
    }
    const PlacementRecord& point = m_points[CGimmickParameter::RandomInt(0, m_count - 1)];
    const float angle = CGimmickParameter::RandomFloat(-kPi, kPi);
    // The record's value at byte 50 is the largest distance; a negative one counts as 0, which
    // puts the item on the point itself. The angle is measured from +z: angle 0 with distance 100
    // adds 100 to z and nothing to x.
    const float distance = CGimmickParameter::RandomFloat(
        0.0f, static_cast<float>(std::max<std::int16_t>(0, ReadI16(point, 50))));
    if (items != nullptr) {
        ItemAppearRecord record;
        record.position = {point.head.pos[0] + std::sin(angle) * distance, point.head.pos[1],
                           point.head.pos[2] + std::cos(angle) * distance, 1.0f};
        record.kind = kItemValue;
        record.mode = 1;
        items->Appear(record, 0, -1, 1);
    }
    // Restarts even when there was no item controller, so a missed drop is not made up later.
    m_timer = m_interval;
}

bool CGimmickCtrl::ReplaceObjects::Add(const FieldObjAppearRecord& record, std::int32_t slot) {
    if (m_count >= kEntryMax) {
        DebugPrint("CGimmickCtrl::ReplaceObjects: more than %d entries\n", kEntryMax);
        return false;
    }
    // A timer of -1 means the object is being watched; from 0 up it counts the time since it was
    // found gone.
    m_entries[m_count++] = {record, slot, -1.0f};
    return true;
}

// Starts an entry's timer when its slot is no longer active and then adds the frame factor on each
// update. The return itself is left to Sync.
void CGimmickCtrl::ReplaceObjects::Update() {
    const float dt = Vyxlib::GetGameTime().frameFactorCopy;
    for (std::int32_t i = 0; i < m_count; ++i) {
        Entry& entry = m_entries[i];
        if (entry.timer >= 0.0f) {
            entry.timer += dt;
        } else if (!m_owner->Objects().IsActive(entry.slot)) {
            entry.timer = 0.001f;
        }
    }
}

void CGimmickCtrl::ReplaceObjects::Sync() {
    for (std::int32_t i = 0; i < m_count; ++i) {
        Entry& entry = m_entries[i];
        if (entry.timer <= kReturnTime) {
            continue;
        }
        const GimmickParamRecord* param = CGimmickParameter::GetRecord(entry.record.objectId);
        const bool physics = param != nullptr && param->kind >= 4;
        // The entry keeps its timer, so it is tested again on each Sync.
        if (physics && GetPlayWork().onlineMode != 0) {
            continue;
        }
        // The object may come back in another slot, so the new one is stored before watching
        // starts again.
        entry.slot = m_owner->Objects().Appear(entry.record, physics);
        entry.timer = -1.0f;
    }
}

// State -1 marks a free entry. The tower is borrowed, and false means there was no free entry.
bool CGimmickCtrl::RebirthTower::AddTower(CBreakableObject* tower) {
    for (Tower& entry : m_towers) {
        if (entry.state == -1) {
            entry = {tower, 0, -1};
            return true;
        }
    }
    DebugPrint("Over scaffold number.\n");
    return false;
}

void CGimmickCtrl::RebirthTower::Update() {
    // The local player near a tower of its team marks it (state 1); nothing more follows from it.
    const CActCast* local = GetLocalPlayer();
    for (Tower& entry : m_towers) {
        if (entry.state < 0 || entry.object == nullptr) {
            continue;
        }
        bool near = false;
        if (local != nullptr && local->GetTeam() == entry.object->GetTeam()) {
            Vector4 a, b;
            local->GetPos(&a);
            entry.object->GetPos(&b);
            // Compares squared lengths to avoid a root: 16 is a distance of 4, so 3.9 (15.21) is
            // near and exactly 4 is not.
            near = LengthSq3(Sub3(a, b)) < 16.0f;
        }
        entry.state = near ? 1 : 0;
    }
}
