// The first GPU path: an OpenGL 4.5 core context through SDL's offscreen driver, a 64 x 36 target
// cleared to a colour and read back.
#include "platform/gpu/GlContextInfo.h"
#include "platform/window/SdlSystem.h"
#include "platform/window/Window.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <vector>

namespace platform {
namespace {

TEST(GlSmoke, clearedTargetReadsBackTheClearColour) {
    // Declared before the window so that it is destroyed after it.
    window::SdlSystem sdl;
    ASSERT_TRUE(sdl.Ok());
    auto win = window::Window::Create({"GlSmoke", 64, 36, false, false});
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(win->MakeCurrent());
    const gpu::GlContextInfo info = gpu::QueryCurrentContext();
    // The glCreate* and glNamed* calls below belong to OpenGL 4.5, so an older context has to stop
    // the test here.
    ASSERT_GE(info.version, 45) << info.renderer;

    constexpr int kWidth = 64;
    constexpr int kHeight = 36;
    GLuint texture = 0;
    GLuint framebuffer = 0;
    glCreateTextures(GL_TEXTURE_2D, 1, &texture);
    glTextureStorage2D(texture, 1, GL_RGBA8, kWidth, kHeight);
    glCreateFramebuffers(1, &framebuffer);
    glNamedFramebufferTexture(framebuffer, GL_COLOR_ATTACHMENT0, texture, 0);
    ASSERT_EQ(glCheckNamedFramebufferStatus(framebuffer, GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    std::vector<unsigned char> pixels(kWidth * kHeight * 4, 0);
    // Alignment 1 packs rows with no padding, which matches the vector sized at exactly width *
    // height * 4.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    for (int i = 0; i < kWidth * kHeight; ++i) {
        // 0.25 * 255 = 63.75 and 0.75 * 255 = 191.25, while 0.5 gives 127.5 and may round either
        // way, hence the tolerance of 1. Alpha 1.0 is exactly 255.
        ASSERT_NEAR(pixels[i * 4 + 0], 64, 1) << "pixel " << i;
        ASSERT_NEAR(pixels[i * 4 + 1], 128, 1) << "pixel " << i;
        ASSERT_NEAR(pixels[i * 4 + 2], 191, 1) << "pixel " << i;
        ASSERT_EQ(pixels[i * 4 + 3], 255) << "pixel " << i;
    }

    // The GL objects have to be deleted while their context is still current, so
    // MakeCurrent(false) comes last.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    win->MakeCurrent(false);
}

} // namespace
} // namespace platform
