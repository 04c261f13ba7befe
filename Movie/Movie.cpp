#include "Movie/Movie.h"

#include "Engine/Memory/MemoryCtrl.h"
#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "platform/gpu/Context.h"
#include "platform/os/DebugLog.h"

#include <cstring>
#include <new>

namespace kit = platform::kit;
using platform::os::DebugPrint;

namespace {

constexpr std::uint32_t kMovieAlign = 32;
constexpr std::int32_t kBufferingCount = 3;

// The kit's decoding thread calls these too; MemoryCtrl takes the allocation lock for every call.
void* UserAlloc(void*, std::uint32_t size) {
    if (size == 0) {
        return nullptr;
    }
    return MemoryCtrl::AllocAlign(MemoryRegion::kMovieMem, kMovieAlign, size);
}

void UserFree(void*, void* memory) {
    if (memory != nullptr) {
        MemoryCtrl::Free(MemoryRegion::kMovieMem, memory);
    }
}

const char* MovieErrorCallback(kit::MvError id) {
    const char* text = kit::MvGetErrorText(id);
    DebugPrint("CMovie: movie kit error: %s\n", text);
    return text;
}

} // namespace

bool CMovieTexture::Create(std::uint32_t width, std::uint32_t height) {
    Destroy();
    DeviceDx11* object = GetDeviceObject();
    if (object == nullptr || !object->m_Device) {
        DebugPrint("CMovieTexture::Create: no device for %u x %u\n", width, height);
        return false;
    }
    void* memory =
        MemoryCtrl::AllocAlign(MemoryRegion::kMovieTexMem, kMovieAlign, sizeof(Vyxlib::CTextureImage));
    if (memory == nullptr) {
        DebugPrint("CMovieTexture::Create: the movie-texture region refused %u x %u\n", width, height);
        return false;
    }
    m_texture = new (memory) Vyxlib::CTextureImage;
    Vyxlib::PrepareTextureImage(&m_texture->m_Image, object->m_Device.get());
    Vyxlib::CreateTexture2D(&m_texture->m_Image, width, height);
    if (!m_texture->m_Image.m_Texture) {
        DebugPrint("CMovieTexture::Create: the device refused %u x %u\n", width, height);
        Destroy();
        return false;
    }
    m_height = height;
    return true;
}

void CMovieTexture::Destroy() {
    if (m_texture != nullptr) {
        Vyxlib::ReleaseTextureImage(&m_texture->m_Image);
        m_texture->~CTextureImage();
        MemoryCtrl::Free(MemoryRegion::kMovieTexMem, m_texture);
        m_texture = nullptr;
    }
    m_height = 0;
}

CMovie::~CMovie() {
    Exit();
}

void CMovie::InitLibrary() {
    kit::MvSetErrorCallback(&MovieErrorCallback);
    kit::MvSetUserAllocator(&UserAlloc, &UserFree, nullptr);
    kit::MvInitializeLibrary();
}

void CMovie::ExitLibrary() {
    kit::MvFinalizeLibrary();
    kit::MvSetErrorCallback(nullptr);
}

bool CMovie::Create() {
    Exit();
    m_player = kit::MvPlayerCreate();
    if (m_player != nullptr) {
        kit::MvPlayerSetBufferingCount(m_player, kBufferingCount);
        kit::MvPlayerSetAllocator(m_player, &UserAlloc, &UserFree, nullptr);
    }
    m_status = kit::MvPlayerGetStatus(m_player);
    m_state = kStateNone;
    // Clip space y up; row 0 of a texture is its top.
    m_quad = {{{-1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f},
               {-1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f},
               {1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f},
               {1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}}};
    return true;
}

bool CMovie::SetFileName(const char* name) {
    m_startFrame = 0;
    m_stopOffset = 0;
    // A longer name would be cut and could name another file.
    if (name == nullptr || std::strlen(name) >= kFileNameSize) {
        DebugPrint("CMovie::SetFileName: refused a name of %zu characters\n",
                   name != nullptr ? std::strlen(name) : 0);
        m_fileName[0] = '\0';
        m_nameRefused = true;
        m_status = kit::MvStatus::kError;
        return false;
    }
    std::memcpy(m_fileName, name, std::strlen(name) + 1);
    m_nameRefused = false;
    return true;
}

bool CMovie::Prepare() {
    m_frameNo = -1;
    m_headerRead = false;
    m_state = kStatePreparing;
    if (m_player == nullptr || m_nameRefused || !kit::MvPlayerSetFile(m_player, m_fileName)) {
        m_status = kit::MvStatus::kError;
        return false;
    }
    kit::MvPlayerPrepare(m_player);
    m_status = kit::MvPlayerGetStatus(m_player);
    return true;
}

bool CMovie::Texture_Create() {
    if (!m_headerRead) {
        return false;
    }
    const std::uint32_t w = m_header.width;
    const std::uint32_t h = m_header.height;
    return m_planes[0].Create(w, h) && m_planes[1].Create(w / 2, h / 2) && m_planes[2].Create(w / 2, h / 2);
}

bool CMovie::Start() {
    if (m_player == nullptr) {
        return false;
    }
    if (m_startFrame != 0) {
        kit::MvPlayerSeek(m_player, m_startFrame);
    }
    if (m_stopOffset != 0 && m_headerRead) {
        // An offset past the movie's length would give a negative frame: it becomes 0, no stop frame.
        m_stopFrame = m_stopOffset < m_header.frameCount ? m_header.frameCount - m_stopOffset : 0;
    }
    m_frameDrawn = false;
    kit::MvPlayerStart(m_player);
    m_state = kStatePlaying;
    return true;
}

void CMovie::Stop() {
    kit::MvPlayerStop(m_player);
    m_frameBlock = {};
}

void CMovie::Restart(std::uint32_t frame) {
    Stop();
    kit::MvPlayerSeek(m_player, frame);
    kit::MvPlayerStart(m_player);
    m_state = kStatePlaying;
}

bool CMovie::Pause() {
    if (!m_frameDrawn || m_player == nullptr) {
        return false;
    }
    kit::MvPlayerPause(m_player, true);
    m_pause = 1;
    return true;
}

void CMovie::Resume() {
    kit::MvPlayerPause(m_player, false);
    m_pause = 0;
}

void CMovie::RequestStop() {
    kit::MvPlayerStop(m_player);
    m_state = kStateStopping;
}

bool CMovie::Update() {
    using kit::MvStatus;
    switch (m_state) {
    case kStatePreparing:
        if (m_player == nullptr) {
            return false;
        }
        kit::MvPlayerExecuteMain(m_player);
        m_status = kit::MvPlayerGetStatus(m_player);
        if (m_status == MvStatus::kError) {
            kit::MvPlayerStop(m_player);
            return false;
        }
        if (kit::MvPlayerGetHeader(m_player, &m_header)) {
            m_headerRead = true;
            m_state = kStatePrepared;
        }
        return m_status != MvStatus::kStop;
    case kStatePlaying:
        kit::MvPlayerSyncMasterTimer(m_player);
        kit::MvPlayerExecuteMain(m_player);
        m_status = kit::MvPlayerGetStatus(m_player);
        kit::MvPlayerGetTime(m_player, &m_timeCount, &m_timeUnit);
        if (m_header.rateDenominator != 0 && m_timeUnit != 0) {
            m_frameNo = static_cast<std::int32_t>(m_timeCount / m_header.rateDenominator);
        }
        if (m_status == MvStatus::kError) {
            kit::MvPlayerStop(m_player);
            return false;
        }
        if (m_status == MvStatus::kPlayEnd || m_status == MvStatus::kStop) {
            m_state = kStateEnded;
        }
        if (m_stopFrame != 0 && static_cast<std::int64_t>(m_stopFrame) <= m_frameNo) {
            m_state = kStateStopFrame;
            return false;
        }
        return true;
    case kStateStopping:
        kit::MvPlayerExecuteMain(m_player);
        m_status = kit::MvPlayerGetStatus(m_player);
        if (m_status == MvStatus::kError) {
            kit::MvPlayerStop(m_player);
        } else if (m_status == MvStatus::kPlayEnd || m_status == MvStatus::kStop) {
            m_state = kStateStopped;
        }
        return true;
    case kStateStopFrame:
        return false;
    default:
        return true;
    }
}

bool CMovie::UpdateTexture(const Vyxlib::CRenderDevice* device) {
    if (m_player == nullptr || device == nullptr || !kit::MvPlayerIsFrameOnTime(m_player)) {
        return true;
    }
    kit::MvFrameInfo frame;
    if (!kit::MvPlayerLockFrame(m_player, &frame)) {
        return true;
    }
    if (kit::MvPlayerIsFrameToBeDropped(m_player, frame) || m_planes[0].m_texture == nullptr) {
        kit::MvPlayerReleaseFrame(m_player, &frame);
        return true;
    }
    platform::gpu::DeviceContext* context = device->GetContext();
    std::array<platform::gpu::MappedSubresource, 3> mapped{};
    bool ok = context != nullptr;
    for (std::size_t i = 0; ok && i < 3; ++i) {
        ok = m_planes[i].m_texture != nullptr &&
             context->Map(m_planes[i].m_texture->m_Image.m_Texture.get(), 0,
                          platform::gpu::MapType::kWriteDiscard, &mapped[i]) &&
             mapped[i].data != nullptr;
    }
    if (ok) {
        kit::MvPlanes planes;
        kit::MvPlane* targets[3] = {&planes.y, &planes.u, &planes.v};
        for (std::size_t i = 0; i < 3; ++i) {
            const std::uint32_t pitch = mapped[i].rowPitch * m_pitchFactor[i];
            *targets[i] = {static_cast<std::uint8_t*>(mapped[i].data), pitch,
                           static_cast<std::uint64_t>(mapped[i].rowPitch) * m_planes[i].m_height};
        }
        ok = kit::MvPlayerConvertFrame(m_player, frame, planes);
    }
    for (std::size_t i = 0; context != nullptr && i < 3; ++i) {
        if (m_planes[i].m_texture != nullptr) {
            context->Unmap(m_planes[i].m_texture->m_Image.m_Texture.get(), 0);
        }
    }
    kit::MvPlayerReleaseFrame(m_player, &frame);
    if (ok) {
        m_textureUpdated = true;
        m_textureFrameNo = frame.frameNumber;
    }
    return true;
}

void CMovie::Draw(const Vyxlib::CRenderDevice* device) {
    if (m_state != kStatePlaying || !m_textureUpdated || device == nullptr ||
        kit::MvPlayerGetStatus(m_player) != kit::MvStatus::kPlaying) {
        return;
    }
    for (std::uint32_t slot = 0; slot < 3; ++slot) {
        Vyxlib::C2D::SetTexture(m_planes[slot].m_texture, 0, slot);
    }
    Vyxlib::C2D::Render(m_quad.data(), 4, 4, MakeShaderTag("MV00"), device);
    Vyxlib::C2D::ClearTextures();
    m_frameDrawn = true;
}

void CMovie::Draw2d(const Vyxlib::CRenderDevice* device) {
    if (m_texture.m_Image.m_Texture == nullptr || device == nullptr) {
        return;
    }
    Vyxlib::C2D::SetTexture(&m_texture, 0, 0);
    Vyxlib::C2D::Render(m_quad.data(), 4, 4, MakeShaderTag("2d00"), device);
    Vyxlib::C2D::ClearTextures();
}

void CMovie::SetPlanePitchFactor(int plane, std::uint32_t factor) {
    if (plane >= 0 && plane < 3) {
        m_pitchFactor[static_cast<std::size_t>(plane)] = factor;
    }
}

void CMovie::SetDrawMode(std::int32_t mode) {
    switch (mode) {
    case 1:
        m_drawMode = 2;
        break;
    case 2:
        m_drawMode = 4;
        break;
    case 3:
        m_drawMode = 0;
        break;
    default:
        m_drawMode = 6;
        break;
    }
}

void CMovie::SetColor(float r, float g, float b, float a) {
    for (Vyxlib::C2DVertex& vertex : m_quad) {
        vertex.r = r;
        vertex.g = g;
        vertex.b = b;
        vertex.a = a;
    }
}

bool CMovie::Exit() {
    if (m_player != nullptr) {
        kit::MvPlayerStop(m_player);
        kit::MvPlayerDestroy(m_player);
        m_player = nullptr;
    }
    m_header = {};
    m_headerRead = false;
    for (CMovieTexture& plane : m_planes) {
        plane.Destroy();
    }
    m_textureUpdated = false;
    m_textureFrameNo = -1;
    m_pause = 0;
    return true;
}

void CMovie::SetVolume(float volume) {
    if (m_player != nullptr) {
        kit::MvPlayerSetVolume(m_player, volume);
    }
}

float CMovie::GetVolume() const {
    return m_player != nullptr ? kit::MvPlayerGetVolume(m_player) : 0.0f;
}

float CMovie::GetTime() const {
    if (m_timeUnit == 0) {
        return 0.0f;
    }
    return static_cast<float>(static_cast<double>(m_timeCount) / static_cast<double>(m_timeUnit));
}
