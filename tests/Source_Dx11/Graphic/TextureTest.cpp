// Texture classes over texture packs, and the pixel-shader texture cache, on the engine's device.
#include "Source_Dx11/Graphic/Texture.h"

#include "Source_Dx11/Graphic/PsTextureCache.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "platform/gpu/Trace.h"
#include "platform/os/DebugLog.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"
#include "tests/support/NamedRows.h"
#include "tools/datakit/DdsWriter.h"
#include "tools/datakit/TexturePackWriter.h"

#include <atomic>
#include <cstring>
#include <ostream>
#include <string>
#include <thread>

namespace Vyxlib {
namespace {

using valkor::test::PrintTo;

namespace gpu = platform::gpu;
using datakit::TexturePack;

// A one-row image file of 128 header bytes plus 4 bytes per texel, so Row(4, 0) has 144 bytes and
// Row(2, 0) has 136. The texel bytes count up from `first` and wrap at 256.
std::vector<std::uint8_t> Row(std::uint32_t width, std::uint8_t first) {
    std::vector<std::uint8_t> rgba(std::size_t{width} * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        rgba[i] = static_cast<std::uint8_t>(first + i);
    }
    return datakit::DdsFileBytes(datakit::RgbaDds(width, 1, rgba));
}

// Runs the texture classes on the started engine with a trace attached to its immediate context.
// The tests judge a bind by the device calls the trace recorded, and mostly clear it just before
// the step they measure.
class Textures : public EngineStart {
protected:
    void SetUp() override {
        EngineStart::SetUp();
        Start(kScreenWindowed, 0);
        // m_device starts out with null and takes over the immediate device here. Its binds then
        // reach the context that the trace listens to.
        m_device.SetFrom(CImmediateRenderDevice());
        Context().SetTrace(&m_trace);
    }
    void TearDown() override {
        // The trace is a member of the fixture and dies with it, so the context must let go of it
        // first. The texture cache is shared by the tests, so it is emptied before the next one
        // runs.
        Context().SetTrace(nullptr);
        ResetPsTextures();
        EngineStart::TearDown();
    }

    static gpu::DeviceContext& Context() { return *GetDeviceObject()->m_ImmediateContext; }

    std::vector<gpu::TraceEntry> Calls(const char* name) const { return m_trace.Calls(name); }

    CDeferredRenderDevice m_device{nullptr};
    gpu::CallTrace m_trace;
};

TEST_F(Textures, aPackWithoutImagesBuildsAnEmptyTexture) {
    const std::vector<std::uint8_t> pack = TexturePack({});
    CTexture texture;
    // Zero images is a valid pack: Construct succeeds, unlike for the malformed packs further
    // down, which also end with no images but return false.
    EXPECT_TRUE(texture.Construct(pack.data(), pack.size()));
    EXPECT_EQ(texture.GetImageCount(), 0);
    EXPECT_EQ(texture.GetImage(0), nullptr);
}

TEST_F(Textures, aTextureNeverBuiltHasNoImagesAndBindsNothing) {
    CTexture texture;
    EXPECT_EQ(texture.GetImage(0), nullptr);
    EXPECT_EQ(texture.GetOwnImage(0), nullptr);
    EXPECT_EQ(texture.GetWidth(0), 0u);
    EXPECT_EQ(texture.GetHeight(0), 0u);
    // With no image to bind, the call leaves the device alone; it does not bind a null view.
    texture.Bind(0, 0, &m_device);
    EXPECT_TRUE(Calls("PSSetShaderResources").empty());
}

TEST_F(Textures, eachImageRunsFromItsOffsetToTheNextAndTheCopyIsTheFirstDataSizeBytes) {
    // 1000 and 500 bytes: headers of 128 bytes and rows of 218 and 93 texels.
    const std::vector<std::uint8_t> first = Row(218, 1);
    const std::vector<std::uint8_t> second = Row(93, 50);
    ASSERT_EQ(first.size(), 1000u);
    ASSERT_EQ(second.size(), 500u);
    // Asking for a data start of 64 leaves padding after the offsets, and the pack is 64 + 1000 +
    // 500 = 1564 bytes long. An offset taken from the wrong base would then miss the image's
    // header.
    const std::vector<std::uint8_t> pack = TexturePack({first, second}, 64);
    ASSERT_EQ(pack.size(), 1564u);
    CTexture texture;
    ASSERT_TRUE(texture.Construct(pack.data(), pack.size()));
    ASSERT_EQ(texture.GetImageCount(), 2);
    EXPECT_EQ(texture.GetWidth(0), 218u);
    EXPECT_EQ(texture.GetWidth(1), 93u);
    EXPECT_EQ(texture.GetHeight(1), 1u);
    // Skipping the 128 header bytes of the second file leaves 372 bytes, the 93 texels of its row.
    EXPECT_EQ(ReadPixels(*texture.GetImage(1)->m_Texture),
              std::vector<std::uint8_t>(second.begin() + 128, second.end()));
    ASSERT_NE(texture.m_OwnedCopy, nullptr);
    // The comparison begins at the pack's first byte, not at its data start. The 1500 bytes are
    // therefore the 64 before the data and the first 1436 of the data.
    EXPECT_EQ(std::memcmp(texture.m_OwnedCopy, pack.data(), 1500), 0);
}

TEST_F(Textures, anImageThatFailsToLoadKeepsANullViewAndTheOthersLoad) {
    std::vector<std::uint8_t> broken = Row(4, 0);
    // In a DDS file the pixel-format flags are the 32-bit word at byte 80. The bits for RGB and
    // alpha lie in its low byte, so clearing that byte removes both.
    broken[80] = 0; // no pixel-format flags
    const std::vector<std::uint8_t> pack = TexturePack({Row(4, 9), broken});
    std::string log;
    platform::os::ScopedDebugSink sink([&log](std::string_view line) { log += line; });
    CTexture texture;
    // One unreadable image does not fail the pack. Construct returns true, and callers find the
    // broken image by its null view.
    ASSERT_TRUE(texture.Construct(pack.data(), pack.size()));
    EXPECT_NE(texture.GetImage(0)->CurrentView(), nullptr);
    EXPECT_EQ(texture.GetImage(1)->CurrentView(), nullptr);
    EXPECT_NE(log.find("image 1: the pixel format is not recognised"), std::string::npos) << log;
}

struct BadPack {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* message;
};

// The pack comes in by value, so patching never alters the shared kTwoImages. The four bytes at
// `offset` must lie inside the pack.
std::vector<std::uint8_t> Patched(std::vector<std::uint8_t> pack, std::size_t offset, std::uint32_t value) {
    std::memcpy(pack.data() + offset, &value, 4);
    return pack;
}

class TexturePackRefused : public Textures, public ::testing::WithParamInterface<BadPack> {};

TEST_P(TexturePackRefused, withALogLineAndNoImages) {
    std::string log;
    CTexture texture;
    {
        // The sink holds a reference to `log` and is confined to this block, so the capture ends
        // before the text is examined.
        platform::os::ScopedDebugSink sink([&](std::string_view line) { log += line; });
        EXPECT_FALSE(texture.Construct(GetParam().bytes.data(), GetParam().bytes.size()));
    }
    EXPECT_NE(log.find(GetParam().message), std::string::npos) << log;
    EXPECT_EQ(texture.GetImageCount(), 0);
    // The size query applies the same refusal and answers 0 for bytes that Construct rejects.
    EXPECT_EQ(CTexture::GetImageArraySize(GetParam().bytes.data(), GetParam().bytes.size()), 0u);
}

// The images have 144 and 136 bytes, so the intact pack has the offsets 0 and 144 and a data size
// of 280.
const std::vector<std::uint8_t> kTwoImages = TexturePack({Row(4, 0), Row(2, 0)});

// Word 4 is the image count, word 8 the data size and word 12 the first image's offset. Setting
// that offset to 200 puts it after the second one, 144; 0x7FFFFFFF also lies beyond the 280 bytes
// of data.
INSTANTIATE_TEST_SUITE_P(
    Rows, TexturePackRefused,
    ::testing::Values(BadPack{"ShortHeader", std::vector<std::uint8_t>(8), "shorter than its header"},
                      BadPack{"CountPastTheEnd", Patched(kTwoImages, 4, 1000), "offsets run past the end"},
                      BadPack{"DataPastTheEnd", Patched(kTwoImages, 8, 100000), "data runs past the end"},
                      BadPack{"OffsetsDescending", Patched(kTwoImages, 12, 200), "out of order"},
                      BadPack{"OffsetPastTheDataSize", Patched(kTwoImages, 12, 0x7FFFFFFF), "out of order"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(Textures, bindingTheSameRecordTwiceMakesOneDeviceCall) {
    const std::vector<std::uint8_t> pack = TexturePack({Row(4, 0)});
    CTexture texture;
    ASSERT_TRUE(texture.Construct(pack.data(), pack.size()));
    // Whatever building the texture recorded is dropped, so the counts below belong to the two
    // binds.
    m_trace.Clear();
    texture.Bind(0, 3, &m_device);
    texture.Bind(0, 3, &m_device);
    const auto binds = Calls("PSSetShaderResources");
    // The second Bind finds the same record in slot 3 and makes no further device call.
    ASSERT_EQ(binds.size(), 1u);
    EXPECT_EQ(binds[0].args, "3, [#" + std::to_string(texture.GetImage(0)->m_View->Id()) + "]");
    // A pack texture binds to the vertex stage first.
    ASSERT_EQ(Calls("VSSetShaderResources").size(), 1u);
    EXPECT_LT(m_trace.Text().find("VSSetShaderResources"), m_trace.Text().find("PSSetShaderResources"));
}

TEST_F(Textures, aTextureDestroyedWhileBoundLeavesNoPointerInTheCache) {
    const std::vector<std::uint8_t> dds = Row(2, 0);
    {
        CTextureImage image;
        ASSERT_TRUE(image.Load(dds.data(), dds.size()));
        image.Bind(0, 4, &m_device);
    }
    // Destroying the image empties the cache entry that pointed at it; otherwise slot 4 would keep
    // a dangling pointer.
    EXPECT_EQ(PsTextureCache()[4].m_Image, nullptr);
    m_trace.Clear();
    // The trace was cleared after the destruction, so the null bind recorded here comes from the
    // commit, which brings the device in line with the emptied entry.
    CommitPsTextures(&m_device);
    ASSERT_EQ(Calls("PSSetShaderResources").size(), 1u);
    EXPECT_EQ(Calls("PSSetShaderResources")[0].args, "4, [null]");
}

TEST_F(Textures, anEntryHoldingNoRecordCommitsANullView) {
    CTextureImage image;
    // Both temporaries live until the end of the full expression, and both calls yield the same
    // 136 bytes, so the pointer and the size agree.
    ASSERT_TRUE(image.Load(Row(2, 0).data(), Row(2, 0).size()));
    image.Bind(0, 5, &m_device);
    SetPsTexture(5, nullptr);
    m_trace.Clear();
    CommitPsTextures(&m_device);
    const auto binds = Calls("PSSetShaderResources");
    ASSERT_EQ(binds.size(), 1u);
    EXPECT_EQ(binds[0].args, "5, [null]");
    // An empty entry unbinds the pixel stage alone; the vertex stage gets no call.
    EXPECT_TRUE(Calls("VSSetShaderResources").empty());
}

TEST_F(Textures, aTargetRemadeOnAnotherThreadIsBoundAnewAfterTheSyncWalk) {
    CColorRenderTargetVr target;
    target.SetSize(4, 4, 0);
    ASSERT_EQ(target.Create(), 0);
    CTextureImage other;
    const std::vector<std::uint8_t> dds = Row(2, 0);
    ASSERT_TRUE(other.Load(dds.data(), dds.size()));
    // Slot 6 is committed with the old view first, so the cache has something stale to compare
    // with later.
    SetPsTexture(6, target.GetTexture());
    CommitPsTextures(&m_device);
    // A screen's set-up on the update worker makes the target anew (same record, new view) while
    // this thread, which holds the drawing context, goes on binding through the cache.
    std::atomic<bool> done{false};
    // A plain bool is enough: the worker writes it before it ends, and this thread reads it after
    // join.
    bool remade = false;
    std::thread update([&] {
        target.Release();
        target.SetSize(4, 4, 0);
        remade = target.Create() == 0;
        done = true;
    });
    // The body runs at least once, even if the worker finishes first. Clearing slot 7 each time
    // makes the next Bind a change again, so the loop keeps going through the cache instead of
    // stopping at an equal record.
    do {
        other.Bind(0, 7, &m_device);
        ClearPsTextures(7, 1, &m_device);
    } while (!done.load());
    update.join();
    ASSERT_TRUE(remade);
    m_trace.Clear();
    // The record's address is the same as before, so comparing pointers alone would take slot 6 as
    // already bound. The sync comes after the join and before the commit, which then has to bind
    // the new view.
    SyncPsTextures();
    SetPsTexture(6, target.GetTexture());
    CommitPsTextures(&m_device);
    const auto binds = Calls("PSSetShaderResources");
    ASSERT_EQ(binds.size(), 1u) << "the remade target is bound, not taken for the one it replaced";
    EXPECT_EQ(binds[0].args, "6, [#" + std::to_string(target.GetTexture()->m_View->Id()) + "]");
    // The slot is emptied before the local target is destroyed.
    ClearPsTextures(6, 1, &m_device);
}

// `end` is the slot after the last one cleared, already limited to the size of the cache.
struct ClearRow {
    std::uint32_t first;
    std::uint32_t count;
    const char* call;
    std::uint32_t end;
};
void PrintTo(const ClearRow& row, std::ostream* out) {
    *out << "slots " << row.first << " + " << row.count;
}

class ClearPsTextureRows : public Textures, public ::testing::WithParamInterface<ClearRow> {};

TEST_P(ClearPsTextureRows, unbindsOnlyTheSlotsWithinTheCache) {
    CTextureImage image;
    const std::vector<std::uint8_t> dds = Row(2, 0);
    ASSERT_TRUE(image.Load(dds.data(), dds.size()));
    // Filling every slot first makes a clear that reaches too far as visible as one that stops
    // short.
    for (std::uint32_t slot = 0; slot < kPsTextureSlotCount; ++slot) {
        image.Bind(0, slot, &m_device);
    }
    m_trace.Clear();
    ClearPsTextures(GetParam().first, GetParam().count, &m_device);
    const auto binds = Calls("PSSetShaderResources");
    ASSERT_EQ(binds.size(), 1u);
    EXPECT_EQ(binds[0].args, GetParam().call);
    for (std::uint32_t slot = 0; slot < kPsTextureSlotCount; ++slot) {
        const bool cleared = slot >= GetParam().first && slot < GetParam().end;
        EXPECT_EQ(PsTextureCache()[slot].m_Image == nullptr, cleared) << "slot " << slot;
    }
}

// The second row asks for slots 30 to 34. The cache ends at 32, so two nulls are bound and not
// five.
INSTANTIATE_TEST_SUITE_P(Rows, ClearPsTextureRows,
                         ::testing::Values(ClearRow{4, 3, "4, [null, null, null]", 7},
                                           ClearRow{30, 5, "30, [null, null]", 32}));

// Slot 32 is one past the last, so nothing is left of the range and no device call is made, not
// even one with an empty list.
TEST_F(Textures, clearingFromSlotThirtyTwoDoesNothing) {
    ClearPsTextures(32, 4, &m_device);
    EXPECT_TRUE(Calls("PSSetShaderResources").empty());
}

TEST_F(Textures, aRevisionBorrowsEveryImageOfItsSource) {
    // Widths of 1, 2 and 3 tell the images apart.
    const std::vector<std::uint8_t> pack = TexturePack({Row(1, 0), Row(2, 0), Row(3, 0)});
    CTexture source;
    ASSERT_TRUE(source.Construct(pack.data(), pack.size()));
    CTextureRevision revision;
    ASSERT_TRUE(revision.ConstructFrom(&source));
    ASSERT_EQ(revision.GetImageCount(), 3);
    for (std::int32_t i = 0; i < 3; ++i) {
        // The revision hands out the source's own records, not copies. The source is declared
        // first and so outlives it.
        EXPECT_EQ(revision.GetImage(i), source.GetImage(i));
    }
    EXPECT_EQ(revision.GetWidth(2), 3u);
    // Entry 0 now points at image 2, which entry 2 also still shows; the source itself is not
    // changed.
    revision.SetRevisionImage(0, &source, 2);
    EXPECT_EQ(revision.GetImage(0), source.GetImage(2));
    // Its own texture part is empty.
    EXPECT_EQ(revision.GetOwnImage(0), nullptr);
    // Unlike a texture built from a pack, a revision does not bind to the vertex stage.
    revision.Bind(1, 0, &m_device);
    EXPECT_TRUE(Calls("VSSetShaderResources").empty());
}

TEST_F(Textures, anOffScreenWrapperBindsTheTargetsTexture) {
    CColorRenderTargetVr target;
    target.SetSize(64, 36, 0);
    ASSERT_EQ(target.Create(), 0);
    CTextureOffScreen texture(&target);
    // The wrapper counts one image but gives no record for it through GetImage. The target's own
    // record is reached by binding, as the cache entry below shows.
    EXPECT_EQ(texture.GetImage(0), nullptr);
    EXPECT_EQ(texture.GetImageCount(), 1);
    texture.Bind(0, 2, &m_device);
    EXPECT_EQ(PsTextureCache()[2].m_Image, &target.m_Image);
    ClearPsTextures(2, 1, &m_device);
}

} // namespace
} // namespace Vyxlib
