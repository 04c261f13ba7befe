// The virtual room drawn on the engine's device: the checker floor's 1326 vertices and each box's 36 in
// calls that fit the immediate buffer, the boxes taken by the draw side only in the sync walk.
#include "Game/Obj/Field/VirtualField.h"
#include "Source_Dx11/Debug/Render3D.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "platform/gpu/Trace.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

constexpr std::uint32_t kWidth = 64;
constexpr std::uint32_t kHeight = 64;

class RoomDraw : public EngineStart {
protected:
    void SetUp() override {
        EngineStart::SetUp();
        Start(kScreenWindowed, 0);
        Vyxlib::SetBlendEnable(false);
        Vyxlib::SetCullMode(0);
        Vyxlib::SetDepthEnable(false);
        m_target.SetSize(kWidth, kHeight, 0);
        ASSERT_EQ(m_target.Create(), 0);
        m_target.Begin(&m_device);
        // Straight down onto the room from high above, the whole floor in view.
        m_camera.Init();
        m_camera.SetViewMode(Vyxlib::kViewModeLookAt);
        m_camera.SetEye({0.0f, 80.0f, 0.001f, 1.0f});
        m_camera.SetTarget({0.0f, 0.0f, 0.0f, 1.0f});
        m_camera.SetUp({0.0f, 0.0f, 1.0f, 0.0f});
        m_camera.SetFov(0.8f);
        m_camera.SetAspect(1.0f);
        m_camera.SetNearFar(1.0f, 200.0f);
        m_camera.Calc(1.0f);
        m_camera.Flip();
        m_room.ResetData();
        // The first frame's sync walk hands the room to the draw side.
        m_room.Sync();
        GetDeviceObject()->m_ImmediateContext->SetTrace(&m_trace);
    }
    void TearDown() override {
        GetDeviceObject()->m_ImmediateContext->SetTrace(nullptr);
        m_room.Exit();
        m_target.Release();
        EngineStart::TearDown();
    }
    // Vertices of every draw call since the last look.
    std::uint32_t DrawnVertices() {
        std::uint32_t total = 0;
        for (const platform::gpu::TraceEntry& draw : m_trace.Calls("DrawIndexed")) {
            total += static_cast<std::uint32_t>(std::stoul(draw.args));
        }
        m_trace.Clear();
        return total;
    }

    Vyxlib::CImmediateRenderDevice m_device;
    Vyxlib::CColorRenderTargetVr m_target;
    Vyxlib::CCamera m_camera;
    CVirtualField m_room;
    platform::gpu::CallTrace m_trace;
};

TEST_F(RoomDraw, drawsTheCheckerFloorAndTheBoxesTheSyncHandedOver) {
    m_room.DrawPass0(&m_camera, nullptr, nullptr);
    EXPECT_EQ(DrawnVertices(), 1326u);
    const std::vector<std::uint8_t> pixels = ReadPixels(*m_target.m_Image.m_Texture);
    std::size_t grey = 0;
    std::size_t dark = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        (pixels[i] > 100 ? grey : dark) += 1;
    }
    EXPECT_GT(grey, pixels.size() / 4 / 5) << "the cells show";
    EXPECT_GT(dark, pixels.size() / 4 / 5) << "so do the gaps between them";

    m_room.AddTouchObject({{0, 0, 0}, {0, 0, 0}, 2, 2, 2, 1, 1});
    m_room.DrawPass0(&m_camera, nullptr, nullptr);
    EXPECT_EQ(DrawnVertices(), 1326u) << "the draw side has not taken the box yet";
    m_room.Sync();
    EXPECT_EQ(m_room.GetDrawnBoxVertices(), 36);
    m_room.DrawPass0(&m_camera, nullptr, nullptr);
    EXPECT_EQ(DrawnVertices(), 1326u + 36u);
}

} // namespace
