#pragma once
// Textures as the renderer binds them: one interface (image count, image n, bind image n to a
// pixel-shader slot, its size) over textures built from a texture pack, one stand-alone image, a table
// of images borrowed from other textures, and wrappers that bind a render target's texture or any
// image record. Built on the resource layer's deploy thread or in loading steps, bound by the render
// worker only.

#include "Source_Dx11/Graphic/TextureDx11.h"

#include <cstddef>
#include <cstdint>

namespace Vyxlib {

class CRenderDevice;
class CRenderTarget;

// The texture pack: data start, image count, data size (end of the last image from the data start;
// also the bytes of the pack a texture keeps as its copy), then one offset per image from the data
// start, ascending. Each image is a complete DDS file.
struct TexturePackFormat {
    std::uint32_t m_DataStart;
    std::uint32_t m_Count;
    std::uint32_t m_DataSize;
    std::uint32_t m_Offsets[1];
};
static_assert(offsetof(TexturePackFormat, m_Count) == 4);
static_assert(offsetof(TexturePackFormat, m_DataSize) == 8);
static_assert(offsetof(TexturePackFormat, m_Offsets) == 12);

// True when the header, every offset and every image lie inside `size` bytes, ascending. A failure
// writes one debug-log line naming the bad field.
bool IsTexturePackValid(const void* pack, std::uint64_t size);

class CTextureBase {
public:
    CTextureBase() = default;
    virtual ~CTextureBase() = default;
    CTextureBase(const CTextureBase&) = delete;
    CTextureBase& operator=(const CTextureBase&) = delete;

    virtual sTextureImage* GetImage(std::int32_t) { return nullptr; }
    // The object's own records (a revision's texture part, not its table).
    virtual sTextureImage* GetOwnImage(std::int32_t) { return nullptr; }
    virtual std::int32_t GetImageCount() const { return 0; }
    // Binds image `index` to pixel-shader slot `slot` through the texture cache and commits it.
    virtual void Bind(std::int32_t, std::uint32_t, const CRenderDevice*) {}
    // The size of image `index`, 0 without one.
    virtual std::uint32_t GetHeight(std::int32_t index);
    virtual std::uint32_t GetWidth(std::int32_t index);
};

class CTexture : public CTextureBase {
public:
    CTexture() = default;
    ~CTexture() override;

    // Sizes of the blocks a caller supplies for Construct (0 for a null or inconsistent pack).
    static std::uint64_t GetImageArraySize(const void* pack, std::uint64_t size);
    static std::uint64_t GetPackCopySize(const void* pack, std::uint64_t size);
    // Builds one image per DDS file of the pack. `imageArray` (GetImageArraySize bytes, 16-aligned) and
    // `packCopy` (GetPackCopySize bytes) are taken from tracked memory when null. False, with a log
    // line, for an inconsistent pack or a refused allocation; images that fail to load keep a null view.
    // `file` (the id of the file being built, -1 for none) names the images in the log lines.
    bool Construct(const void* pack, std::uint64_t size, void* imageArray = nullptr, void* packCopy = nullptr,
                   std::int32_t file = -1);
    // Releases every image and the owned blocks; the object can be built again.
    void Destruct();
    // Commits the dirty texture slots to the vertex stage, then the pixel stage.
    static void CommitBind(const CRenderDevice* device);

    sTextureImage* GetImage(std::int32_t index) override;
    sTextureImage* GetOwnImage(std::int32_t index) override { return GetImage(index); }
    std::int32_t GetImageCount() const override { return m_Count; }
    void Bind(std::int32_t index, std::uint32_t slot, const CRenderDevice* device) override;

    sTextureImage* m_Images = nullptr;
    std::int32_t m_Count = 0;
    void* m_OwnedImages = nullptr;
    void* m_OwnedCopy = nullptr;
};

// A table of images borrowed from other textures; it never releases them.
class CTextureRevision : public CTexture {
public:
    ~CTextureRevision() override;

    // A table of n empty entries; `table` (one pointer per entry) is taken from tracked memory when null.
    bool Construct(std::int32_t count, sTextureImage** table = nullptr);
    // One entry per image of the source.
    bool ConstructFrom(CTextureBase* source, sTextureImage** table = nullptr);
    void SetRevisionImage(std::int32_t index, CTextureBase* source, std::int32_t image);

    sTextureImage* GetImage(std::int32_t index) override;
    sTextureImage* GetOwnImage(std::int32_t index) override { return CTexture::GetImage(index); }
    std::int32_t GetImageCount() const override { return m_TableCount; }
    void Bind(std::int32_t index, std::uint32_t slot, const CRenderDevice* device) override;

    sTextureImage** m_Table = nullptr;
    std::int32_t m_TableCount = 0;
    void* m_OwnedTable = nullptr;

private:
    void FreeTable();
};

// One stand-alone image.
class CTextureImage : public CTextureBase {
public:
    ~CTextureImage() override;

    // Loads one DDS file from memory on the engine's device; false when it cannot.
    bool Load(const void* data, std::uint64_t size);

    sTextureImage* GetImage(std::int32_t) override { return &m_Image; }
    sTextureImage* GetOwnImage(std::int32_t) override { return &m_Image; }
    std::int32_t GetImageCount() const override { return 1; }
    void Bind(std::int32_t index, std::uint32_t slot, const CRenderDevice* device) override;

    sTextureImage m_Image;
};

// Binds a record owned elsewhere; made on the stack by draw code.
class CTextureUser : public CTextureBase {
public:
    explicit CTextureUser(sTextureImage* image = nullptr) : m_Image(image) {}

    void SetImage(sTextureImage* image) { m_Image = image; }
    sTextureImage* GetImage(std::int32_t) override { return m_Image; }
    sTextureImage* GetOwnImage(std::int32_t) override { return m_Image; }
    std::int32_t GetImageCount() const override { return 1; }
    void Bind(std::int32_t index, std::uint32_t slot, const CRenderDevice* device) override;

    sTextureImage* m_Image = nullptr;
};

// Binds a render target's texture record.
class CTextureOffScreen : public CTextureBase {
public:
    explicit CTextureOffScreen(CRenderTarget* target = nullptr) : m_Target(target) {}

    std::int32_t GetImageCount() const override { return 1; }
    void Bind(std::int32_t index, std::uint32_t slot, const CRenderDevice* device) override;

    CRenderTarget* m_Target = nullptr;
};

class CTextureDepth : public CTextureOffScreen {
public:
    using CTextureOffScreen::CTextureOffScreen;
};

} // namespace Vyxlib
