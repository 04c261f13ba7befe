/*
 * Builds a story background from a model pack and keeps it drawable, with a small control that
 * owns two of them. CreateAfterLoad clears the old field, turns the field number into a file,
 * allocates one buffer and builds the parts in it; the field then stays hidden until SetShow. Once
 * a frame Regist hands a created and shown field to the current shadow control, while Sync copies
 * the callback switch that DrawParts reads.
 */
#include "Adv/Obj/AdvField.h"

#include "Adv/Obj/AdvFieldCtrl.h"
#include "Adv/Obj/AdvShadowCtrl.h"
#include "Game/Obj/ActCast/ActCast.h"
#include "Game/Obj/Cast/CastModelPack.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "platform/os/DebugLog.h"

CAdvField::~CAdvField() {
    FreeBuffer();
}

void CAdvField::FreeBuffer() {
    if (m_buffer != nullptr) {
        Vyxlib::MemoryFree(m_buffer);
        m_buffer = nullptr;
    }
}

std::int32_t CAdvField::ResetData() {
    const std::int32_t result = CCast::ResetData();
    m_fileId = -1;
    m_sky[0] = m_sky[1] = m_sky[2] = -1;
    m_camera = nullptr;
    m_fieldNo = -1;
    m_flags = 0;
    m_drawCallback = false;
    SetObjType(OBJ_TYPE_FIELD);
    return result;
}

void CAdvField::Exit() {
    CCast::Exit();
    // The part records live in the buffer: it goes only once the cast has let go of them.
    FreeBuffer();
    ResetData();
}

std::int32_t CAdvField::FieldFile(std::int32_t field) {
    if (field < 0) {
        return -1;
    }
    // Three runs of file numbers: field 39 gives 9216, field 40 gives 14579, field 82 gives 14621
    // and field 83 gives 14629.
    return field < 40 ? field + 9177 : field <= 82 ? field + 14539 : field + 14546;
}

void CAdvField::DrawParts(std::int32_t pass, const Vyxlib::CCamera* camera, const Vyxlib::CCamera* camera2,
                          const Vyxlib::CCamera* camera3) {
    if (!m_drawCallback || Vyxlib::GetDrawRenderSettings().m_Switch.m_LensFlareEnable == 0) {
        CCast::DrawParts(pass, camera, camera2, camera3);
        return;
    }
    // The callback is set around this one call and cleared after it, so it does not stay set once
    // the field's parts are drawn.
    SetPartsDrawCallback();
    CCast::DrawParts(pass, camera, camera2, camera3);
    ClearPartsDrawCallback();
}

void CAdvField::Sync() {
    m_drawCallback = (m_flags & kCallbackDraw) != 0;
    CCast::Sync();
}

void CAdvField::UpdateMatrix() {
    CCast::UpdateMatrix();
    if (m_camera == nullptr) {
        return;
    }
    // Must follow the base update, which would otherwise overwrite the identity matrices. Slots
    // holding -1 or a part that was not created are skipped, and without a camera the sky parts
    // keep the matrices the base gave them.
    for (const std::int32_t part : m_sky) {
        if (part >= 0 && IsPartsCreated(part)) {
            SetPartsMatrix(part, kIdentityMatrix, false);
        }
    }
}

void CAdvField::Regist() {
    CAdvShadowCtrl* ctrl = CAdvShadowCtrl::GetCurrent();
    // Both bits have to be set; comparing with the full mask rejects a field that is only created
    // or only shown.
    if ((m_flags & (kCreated | kShown)) == (kCreated | kShown) && ctrl != nullptr) {
        ctrl->RegistCaster(this);
    }
}

std::uint64_t CAdvField::CalcSize() const {
    return ModelPackCastSize(m_fileId, ModelPackModelCount(m_fileId));
}

bool CAdvField::BuildParts(void* buffer, std::uint64_t size) {
    CastCreate create;
    create.iPartsNum = ModelPackModelCount(m_fileId);
    create.bChara = 0;
    create.bShadow = 1;
    create.bStencil = 1;
    create.bShaderFlag = 1;
    create.uObjMaskMode = 2;
    if (!BuildModelPackCast(*this, create, m_fileId, buffer, size, m_sky, "CAdvField")) {
        return false;
    }
    SetObjType(OBJ_TYPE_FIELD);
    SetPos(Vector4{0.0f, 0.0f, 0.0f, 1.0f});
    SetVisible(true);
    // Run after SetPos, so the matrices already match the position before the first regular
    // update.
    UpdateMatrix();
    return true;
}

void CAdvField::CreateAfterLoad(std::int32_t field, const Vyxlib::CCamera* camera) {
    // The cast's defaults (scale 1 among them) come back with the reset of Exit.
    Exit();
    m_fieldNo = field;
    m_fileId = FieldFile(field);
    const std::uint64_t size = CalcSize();
    if (size > 0) {
        m_buffer = Vyxlib::MemoryAllocAlign(16, size, __FILE__, __func__, __LINE__);
        if (m_buffer == nullptr) {
            platform::os::DebugPrint("CAdvField: no %llu bytes for field %d: it draws nothing\n",
                                     static_cast<unsigned long long>(size), field);
        }
    }
    // Set before BuildParts, whose UpdateMatrix call pins the sky parts only when a camera is
    // present.
    m_camera = camera;
    if (m_buffer != nullptr) {
        BuildParts(m_buffer, size);
    } else if (field >= 0 && size == 0) {
        platform::os::DebugPrint("CAdvField: field %d (file %d) is not loaded: it draws nothing\n", field,
                                 m_fileId);
    }
    m_flags = kCreated;
}

void CAdvField::SetShow(bool show) {
    m_flags = show ? m_flags | kShown : m_flags & ~kShown;
}

void CAdvField::SetCallbackDraw(bool on) {
    m_flags = on ? m_flags | kCallbackDraw : m_flags & ~kCallbackDraw;
}

CAdvFieldCtrl::~CAdvFieldCtrl() {
    Exit();
}

void CAdvFieldCtrl::Init() {
    for (CAdvField& field : m_fields) {
        field.Exit();
    }
}

void CAdvFieldCtrl::Exit() {
    for (CAdvField& field : m_fields) {
        field.Exit();
    }
}

void CAdvFieldCtrl::ShowField(std::int32_t field, bool show) {
    // Does not stop at the first match, since both positions can hold the same field number.
    for (CAdvField& f : m_fields) {
        if (f.GetFieldNo() == field) {
            f.SetShow(show);
        }
    }
}

void CAdvFieldCtrl::HideAll() {
    for (CAdvField& f : m_fields) {
        if (f.GetFieldNo() >= 0) {
            f.SetShow(false);
        }
    }
}

void CAdvFieldCtrl::CreateAfterLoad(std::int32_t position, std::int32_t field,
                                    const Vyxlib::CCamera* camera) {
    // A position other than 0 or 1 is ignored here, whereas GetField falls back to field 0.
    if (position >= 0 && position < kFieldCount) {
        m_fields[position].CreateAfterLoad(field, camera);
    }
}

void CAdvFieldCtrl::Regist() {
    for (CAdvField& f : m_fields) {
        f.Regist();
    }
}

std::int32_t CAdvFieldCtrl::GetShownField() const {
    // The lowest position wins when both fields are shown.
    for (const CAdvField& f : m_fields) {
        if ((f.GetFieldFlags() & CAdvField::kShown) != 0) {
            return f.GetFieldNo();
        }
    }
    return -1;
}
