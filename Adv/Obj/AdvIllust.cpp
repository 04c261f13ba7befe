/*
 * Shows one story picture at a time in one of three modes: 0 draws a built picture file as a
 * screen quad, 1 passes a file to the model illustration, and 2 opens the demo picture that holds
 * a given value. Init creates the parts, SetUp and SetDemo give them their layouts, and Start
 * picks the mode. Update and UpdateLayout serve only the current mode's picture, and UpdateLayout
 * copies the state into m_draw, from which Draw and DrawDemo choose what to show.
 */
#include "Adv/Obj/AdvIllust.h"

#include "Engine/File/ResManager.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "Ui/CommonUiCtrl.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr FileId kIllustLayouts = 9234;
constexpr FileId kIllustTextures = 14341;
constexpr FileId kDemoLayoutBase = 9268;
constexpr FileId kDemoTextures = 14340;
constexpr const char* kImageTexture = "adv_bg000";
// Offsets are in pixels of the 1920 x 1080 screen the pictures are laid out on.
constexpr float kScreenWidth = 1920.0f;
constexpr float kScreenHeight = 1080.0f;

// Holds the demo pictures and the model picture together, so one allocation and one free cover
// them all.
struct IllustBlock {
    CDemoIllust demo[CAdvIllust::kDemoCount];
    CModelIllust model;
};

// Picture 0 of a built picture file, or null.
Vyxlib::CTexture* PictureOf(FileId file) {
    return file >= 0 && CResManager::IsBuilt(file) && CResManager::GetTextureNum(file) > 0
               ? CResManager::GetTexture(file, 0)
               : nullptr;
}

} // namespace

void CModelIllust::SetUpModel(const void* drawArg, const void* follow) {
    m_pDrawArg = drawArg;
    m_pFollow = follow;
    m_nFile = -1;
    m_nImageObject = -1;
    m_bFlat = 0;
    CUiBase::SetUp(0, kIllustTextures, kIllustLayouts, false);
    char name[64];
    // Finds the index of the image texture by name. If it is not found the index stays -1, and
    // SetIllust then ignores every request.
    for (std::int32_t i = 0; i < CResManager::GetTextureNum(kIllustTextures); ++i) {
        if (CResManager::GetTextureName(name, sizeof(name), kIllustTextures, i) &&
            std::strcmp(name, kImageTexture) == 0) {
            m_nImageObject = i;
            break;
        }
    }
    if (m_nImageObject < 0) {
        platform::os::DebugPrint("CModelIllust: texture set %d has no \"%s\": model pictures show nothing\n",
                                 kIllustTextures, kImageTexture);
    }
}

// An assigned m_swap takes precedence over the shared widget. The result is null when that widget
// is absent or of another type, so callers test it.
CSwapIllust* CModelIllust::Swap() const {
    return m_swap != nullptr ? m_swap : dynamic_cast<CSwapIllust*>(GetCommonUiCtrl().GetWidget(kComUiSwapIllust));
}

void CModelIllust::SetIllust(FileId file) {
    if (m_nImageObject < 0) {
        return;
    }
    m_nFile = file;
    // Pictures from 231 on, and any picture asked flat, are the common background illustration's.
    if (file >= kFlatFrom || m_bFlat != 0) {
        if (CSwapIllust* swap = Swap()) {
            swap->SetIllust(file);
        }
    }
}

void CModelIllust::ResetAllAnim() {
    m_nFile = -1;
    if (CSwapIllust* swap = Swap()) {
        swap->ResetAllAnim();
    }
}

CAdvIllust::~CAdvIllust() {
    Exit();
}

bool CAdvIllust::Init() {
    // Releases an earlier block first, so calling Init again does not leak it.
    Exit();
    void* block = Vyxlib::MemoryAllocAlign(16, sizeof(IllustBlock), __FILE__, __func__, __LINE__);
    if (block == nullptr) {
        platform::os::DebugPrint("CAdvIllust::Init: no memory for the illustrations: none show\n");
        return false;
    }
    // Constructed in place in the raw block, which is why Exit has to call the destructor itself.
    auto* parts = new (block) IllustBlock();
    m_pBlock = block;
    for (std::int32_t i = 0; i < kDemoCount; ++i) {
        m_pDemo[i] = &parts->demo[i];
        m_pDemo[i]->Init();
    }
    m_pModel = &parts->model;
    m_pModel->Init();
    m_nMode = -1;
    m_fScale = 1.0f;
    m_nFileOrDemo = -1;
    m_draw = DrawSide{};
    return true;
}

void CAdvIllust::Exit() {
    if (m_pBlock == nullptr) {
        return;
    }
    // The pointers need no test here: Init fills them whenever m_pBlock is set. The parts exit
    // first, then the block is destroyed, then its memory is freed; any other order would touch
    // dead objects.
    for (CDemoIllust* demo : m_pDemo) {
        demo->Exit();
    }
    m_pModel->Exit();
    static_cast<IllustBlock*>(m_pBlock)->~IllustBlock();
    Vyxlib::MemoryFree(m_pBlock);
    m_pBlock = nullptr;
    m_pDemo[0] = m_pDemo[1] = nullptr;
    m_pModel = nullptr;
    m_nMode = -1;
    // Back to the default draw state, so the draw calls do not go on using the last picture.
    m_draw = DrawSide{};
}

void CAdvIllust::SetUp(const void* drawArg, const void* follow) {
    if (m_pModel != nullptr) {
        m_pModel->SetUpModel(drawArg, follow);
    }
}

void CAdvIllust::SetDemo(std::int32_t index, std::int32_t value) {
    CDemoIllust* demo = GetDemo(index);
    if (demo == nullptr || value < 0) {
        return;
    }
    // The value selects the layout file, so value 3 loads file 9271. It is also stored in the
    // demo, because Start finds the picture by that value and not by its index.
    demo->SetUp(0, kDemoTextures, kDemoLayoutBase + value, false);
    demo->SetValue(value);
}

void CAdvIllust::Start(std::int32_t kind, std::int32_t value, bool flag) {
    switch (kind) {
    case 0:
        // Here m_nFileOrDemo is a file id; in mode 2 it is an index into m_pDemo. The offset and
        // scale return to their defaults with each new picture.
        m_nFileOrDemo = value;
        m_fX = m_fY = 0.0f;
        m_fScale = 1.0f;
        m_nMode = 0;
        break;
    case 1:
        if (m_pModel != nullptr) {
            // The flat flag goes first because SetIllust reads it to decide whether the swap
            // illustration gets the file.
            m_pModel->SetFlat(flag);
            m_pModel->SetIllust(value);
            m_nMode = 1;
        }
        break;
    case 2:
        // Cleared before the search, so a value no demo holds leaves the mode at -1. The first
        // match wins.
        m_nMode = -1;
        for (std::int32_t i = 0; i < kDemoCount; ++i) {
            if (m_pDemo[i] != nullptr && m_pDemo[i]->GetValue() == value) {
                m_nFileOrDemo = i;
                m_nMode = 2;
                m_pDemo[i]->Open();
                platform::os::DebugPrint("CAdvIllust: demo picture %d opens (value %d)\n", i, value);
                break;
            }
        }
        if (m_nMode < 0) {
            platform::os::DebugPrint("CAdvIllust: no demo picture holds value %d: none shows\n", value);
        }
        break;
    default:
        break;
    }
}

void CAdvIllust::Stop() {
    m_nMode = -1;
    if (m_pModel != nullptr) {
        m_pModel->ResetAllAnim();
    }
}

void CAdvIllust::Update(float frameFactor) {
    if (m_nMode == 1 && m_pModel != nullptr) {
        m_pModel->UpdateAnim(frameFactor);
    } else if (m_nMode == 2) {
        if (CDemoIllust* demo = GetDemo(m_nFileOrDemo)) {
            demo->UpdateAnim(frameFactor);
        }
    }
}

void CAdvIllust::UpdateLayout() {
    if (m_nMode == 1 && m_pModel != nullptr) {
        m_pModel->UpdateLayout();
    } else if (m_nMode == 2) {
        if (CDemoIllust* demo = GetDemo(m_nFileOrDemo)) {
            demo->UpdateLayout();
        }
    }
    // The one place where the draw copy takes over new state: a Start or Stop reaches Draw and
    // DrawDemo only after the next UpdateLayout.
    m_draw = DrawSide{m_nMode, m_nFileOrDemo, m_fScale, m_fX, m_fY};
}

void CAdvIllust::BuildQuad(Vyxlib::C2DVertex out[4]) const {
    // Limits the zoom: a scale of 3 is treated as 2, which puts the corners at -2 and 2 around the
    // offset, so only the middle half of the picture spans the screen each way.
    const float scale = std::clamp(m_draw.scale, 0.5f, 2.0f);
    const float ox = m_draw.x / kScreenWidth;
    const float oy = m_draw.y / kScreenHeight;
    // Bottom left, top left, bottom right, top right, as a strip.
    const float corners[4][4] = {{-1.0f, -1.0f, 0.0f, 1.0f}, {-1.0f, 1.0f, 0.0f, 0.0f}, {1.0f, -1.0f, 1.0f, 1.0f},
                                 {1.0f, 1.0f, 1.0f, 0.0f}};
    for (std::int32_t i = 0; i < 4; ++i) {
        out[i] = {ox + corners[i][0] * scale, oy + corners[i][1] * scale, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                  corners[i][2], corners[i][3]};
    }
}

void CAdvIllust::Draw() {
    if (m_draw.mode != 0) {
        return;
    }
    // Looked up on each draw instead of being kept, so a file that is not built, or holds no
    // texture, simply draws nothing.
    Vyxlib::CTexture* picture = PictureOf(m_draw.fileOrDemo);
    if (picture == nullptr) {
        return;
    }
    Vyxlib::C2DVertex quad[4];
    BuildQuad(quad);
    Vyxlib::DrawOpaquePicture(picture, quad);
}

void CAdvIllust::DrawDemo() {
    // Demo pictures are drawn only through this call, as Draw handles mode 0 alone; the caller can
    // therefore place the two at different points of the frame.
    if (m_draw.mode != 2) {
        return;
    }
    if (CDemoIllust* demo = GetDemo(m_draw.fileOrDemo)) {
        demo->Draw();
    }
}
