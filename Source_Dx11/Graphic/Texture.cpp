/*
 * Builds texture records from packs or single images and binds them to pixel-shader slots.
 * CTexture checks a pack, places its records in owned or caller-supplied memory and loads one
 * image into each, while CTextureRevision keeps only pointers to records that other textures own.
 * Each Bind picks a record and hands it to BindRecord, which stores it in the slot and commits. A
 * null record binds nothing, so the slot stays as it was. A texture has to outlive the tables and
 * wrappers that point at its records.
 */
#include "Source_Dx11/Graphic/Texture.h"

#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/PsTextureCache.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "platform/os/DebugLog.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace Vyxlib {
namespace {

namespace gpu = platform::gpu;

// Tags the tracked allocations of both Construct methods, so revision tables appear under this
// name too.
constexpr const char* kConstructTag = "Vyxlib::CTexture::Construct";

// Copying the bytes avoids an unaligned read, since a pack may start at any address. There is no
// bounds check here: the caller must know that offset + 4 lies inside the block.
std::uint32_t ReadU32(const void* bytes, std::uint64_t offset) {
    std::uint32_t value = 0;
    std::memcpy(&value, static_cast<const std::uint8_t*>(bytes) + offset, sizeof(value));
    return value;
}

// The pointer is borrowed from the device object, and is null while there is none.
gpu::Device* EngineDevice() {
    DeviceDx11* device = GetDeviceObject();
    return device != nullptr ? device->m_Device.get() : nullptr;
}

// The constant false lets a caller log and fail in one return statement.
bool PackFail(const char* reason, std::uint64_t value) {
    platform::os::DebugPrint("CTexture::Construct: %s (%llu)\n", reason,
                             static_cast<unsigned long long>(value));
    return false;
}

// Stores the record in the slot and commits; a texture without a record binds nothing.
void BindRecord(sTextureImage* image, std::uint32_t slot, const CRenderDevice* device, bool bothStages) {
    // Only the record itself is tested. One whose image failed to load has a null view but is
    // still stored in the slot.
    if (image == nullptr) {
        return;
    }
    SetPsTexture(slot, image);
    if (bothStages) {
        CTexture::CommitBind(device);
    } else {
        CommitPsTextures(device);
    }
}

} // namespace

bool IsTexturePackValid(const void* pack, std::uint64_t size) {
    if (pack == nullptr || size < 12) {
        return PackFail("the pack is shorter than its header", size);
    }
    const std::uint64_t dataStart = ReadU32(pack, 0);
    const std::uint64_t count = ReadU32(pack, 4);
    const std::uint64_t dataSize = ReadU32(pack, 8);
    // The count limit keeps the later cast to a signed 32-bit integer positive. The sums are done
    // in 64 bits, so large fields cannot wrap round and pass: two images need 12 + 8 = 20 bytes of
    // header.
    if (count > 0x7FFFFFFF || 12 + 4 * count > size) {
        return PackFail("the image offsets run past the end of the pack", count);
    }
    if (dataStart + dataSize > size) {
        return PackFail("the image data runs past the end of the pack", dataStart + dataSize);
    }
    std::uint64_t previous = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t offset = ReadU32(pack, 12 + 4 * i);
        // Equal neighbours are allowed and describe an empty image, as does a last offset equal to
        // the data size. Ascending order is what keeps end - begin in Construct from going below
        // zero.
        if (offset < previous || offset > dataSize) {
            return PackFail("an image offset is out of order or past the data size", i);
        }
        previous = offset;
    }
    return true;
}

// The whole pack is validated before its count is used, so a broken pack cannot lead to a huge
// request. A valid pack without images also gives 0.
std::uint64_t CTexture::GetImageArraySize(const void* pack, std::uint64_t size) {
    if (pack == nullptr || !IsTexturePackValid(pack, size)) {
        return 0;
    }
    return ReadU32(pack, 4) * std::uint64_t{sizeof(sTextureImage)};
}

std::uint64_t CTexture::GetPackCopySize(const void* pack, std::uint64_t size) {
    if (pack == nullptr || !IsTexturePackValid(pack, size)) {
        return 0;
    }
    return ReadU32(pack, 8);
}

CTexture::~CTexture() {
    CTexture::Destruct();
}

bool CTexture::Construct(const void* pack, std::uint64_t size, void* imageArray, void* packCopy,
                         std::int32_t file) {
    // The old contents go first, so a failed build leaves the object empty and not holding the
    // previous images.
    Destruct();
    gpu::Device* device = EngineDevice();
    if (!IsTexturePackValid(pack, size)) {
        return false;
    }
    const std::int32_t count = static_cast<std::int32_t>(ReadU32(pack, 4));
    const std::uint32_t dataStart = ReadU32(pack, 0);
    const std::uint32_t dataSize = ReadU32(pack, 8);
    // A pack without images is a success that leaves GetImage returning null.
    if (count <= 0) {
        return true;
    }
    if (imageArray == nullptr) {
        imageArray = MemoryAllocAlign(16, static_cast<std::uint64_t>(count) * sizeof(sTextureImage),
                                      "Texture", kConstructTag, __LINE__);
        // Ownership is noted as soon as the block exists, so the Destruct on the failure path
        // below frees it. A block from the caller is never noted and stays the caller's to free,
        // after this texture is destructed.
        m_OwnedImages = imageArray;
    }
    if (packCopy == nullptr && dataSize != 0) {
        packCopy = GpuMemoryAllocAlign(256, dataSize, "Texture", kConstructTag, __LINE__);
        m_OwnedCopy = packCopy;
    }
    if (imageArray == nullptr || (packCopy == nullptr && dataSize != 0)) {
        PackFail("no memory for the images or the pack copy", static_cast<std::uint64_t>(count));
        Destruct();
        return false;
    }
    // The array and count are published only once both blocks exist. Until then Destruct sees a
    // count of zero and does not touch raw memory as if it held records.
    m_Images = static_cast<sTextureImage*>(imageArray);
    m_Count = count;
    if (dataSize != 0) {
        // The validated sum of data start and data size is within the pack, so this read from its
        // beginning stays inside as well. The images below are loaded from the pack, not from this
        // copy.
        std::memcpy(packCopy, pack, dataSize);
    }
    const auto* bytes = static_cast<const std::uint8_t*>(pack);
    for (std::int32_t i = 0; i < count; ++i) {
        // A fresh record: nothing to release, and the texture cache (render worker) is not touched here.
        sTextureImage* image = new (m_Images + i) sTextureImage();
        image->m_Device = device;
        const std::uint32_t begin = ReadU32(pack, 12 + 4 * static_cast<std::uint64_t>(i));
        // An image ends where the next begins, and the last ends at the data size. With offsets 0
        // and 100 and a data size of 250, the images take 100 and 150 bytes; byte 16 holds the
        // offset of image 1.
        const std::uint32_t end =
            i + 1 < count ? ReadU32(pack, 16 + 4 * static_cast<std::uint64_t>(i)) : dataSize;
        char source[48];
        if (file >= 0) {
            std::snprintf(source, sizeof(source), "file %d image %d", file, i);
        } else {
            std::snprintf(source, sizeof(source), "image %d", i);
        }
        // The result is not checked, so one unreadable image does not stop the rest and the others
        // keep their indices.
        LoadTextureFromMemory(image, bytes + dataStart + begin, end - begin, source);
    }
    return true;
}

void CTexture::Destruct() {
    for (std::int32_t i = 0; i < m_Count; ++i) {
        // Images are released and their records destroyed before the block that holds them is
        // freed. The destructor is called by hand because the records were made with placement
        // new, also in a caller's block.
        ReleaseTextureImage(m_Images + i);
        m_Images[i].~sTextureImage();
    }
    if (m_OwnedImages != nullptr) {
        MemoryFree(m_OwnedImages);
    }
    if (m_OwnedCopy != nullptr) {
        MemoryFree(m_OwnedCopy);
    }
    // Resetting the fields makes a second call harmless, which the destructor relies on after an
    // explicit Destruct.
    m_Images = nullptr;
    m_Count = 0;
    m_OwnedImages = nullptr;
    m_OwnedCopy = nullptr;
}

sTextureImage* CTexture::GetImage(std::int32_t index) {
    return m_Images != nullptr && index >= 0 && index < m_Count ? m_Images + index : nullptr;
}

void CTexture::Bind(std::int32_t index, std::uint32_t slot, const CRenderDevice* device) {
    BindRecord(GetImage(index), slot, device, true);
}

std::uint32_t CTextureBase::GetHeight(std::int32_t index) {
    // GetImage is virtual, so one lookup serves the derived classes: a revision reports the size
    // of the borrowed image.
    const sTextureImage* image = GetImage(index);
    return image != nullptr ? image->m_Height : 0;
}

std::uint32_t CTextureBase::GetWidth(std::int32_t index) {
    const sTextureImage* image = GetImage(index);
    return image != nullptr ? image->m_Width : 0;
}

CTextureRevision::~CTextureRevision() {
    FreeTable();
}

// Frees the pointer table alone, and only if it was allocated here. The images it points at are
// left untouched.
void CTextureRevision::FreeTable() {
    if (m_OwnedTable != nullptr) {
        MemoryFree(m_OwnedTable);
    }
    m_OwnedTable = nullptr;
    m_Table = nullptr;
    m_TableCount = 0;
}

// Hides CTexture::Construct and replaces just the table; records the object holds as a CTexture
// stay as they are.
bool CTextureRevision::Construct(std::int32_t count, sTextureImage** table) {
    FreeTable();
    if (count <= 0) {
        return true;
    }
    if (table == nullptr) {
        table = static_cast<sTextureImage**>(
            MemoryAllocAlign(16, static_cast<std::uint64_t>(count) * sizeof(sTextureImage*), "Texture",
                             kConstructTag, __LINE__));
        m_OwnedTable = table;
        if (table == nullptr) {
            return PackFail("no memory for the revision table", static_cast<std::uint64_t>(count));
        }
    }
    for (std::int32_t i = 0; i < count; ++i) {
        // Entries start out null, so binding one that has not been filled yet changes nothing.
        table[i] = nullptr;
    }
    m_Table = table;
    m_TableCount = count;
    return true;
}

bool CTextureRevision::ConstructFrom(CTextureBase* source, sTextureImage** table) {
    const std::int32_t count = source != nullptr ? source->GetImageCount() : 0;
    if (!Construct(count, table)) {
        return false;
    }
    // A null source gave a count of zero, so the loop does not run and source is not dereferenced.
    // The copied pointers dangle once the source is destructed or rebuilt.
    for (std::int32_t i = 0; i < m_TableCount; ++i) {
        m_Table[i] = source->GetImage(i);
    }
    return true;
}

void CTextureRevision::SetRevisionImage(std::int32_t index, CTextureBase* source, std::int32_t image) {
    if (m_Table != nullptr && index >= 0 && index < m_TableCount) {
        // A null source empties the entry, and an index outside the table is ignored.
        m_Table[index] = source != nullptr ? source->GetImage(image) : nullptr;
    }
}

sTextureImage* CTextureRevision::GetImage(std::int32_t index) {
    return m_Table != nullptr && index >= 0 && index < m_TableCount ? m_Table[index] : nullptr;
}

void CTextureRevision::Bind(std::int32_t index, std::uint32_t slot, const CRenderDevice* device) {
    BindRecord(GetImage(index), slot, device, false);
}

CTextureImage::~CTextureImage() {
    ReleaseTextureImage(&m_Image);
}

bool CTextureImage::Load(const void* data, std::uint64_t size) {
    // The record lives as long as the object and may hold an image from an earlier Load, so it is
    // prepared first; CTexture::Construct starts from new records instead.
    PrepareTextureImage(&m_Image, EngineDevice());
    return LoadTextureFromMemory(&m_Image, data, size);
}

void CTextureImage::Bind(std::int32_t, std::uint32_t slot, const CRenderDevice* device) {
    BindRecord(&m_Image, slot, device, false);
}

void CTextureUser::Bind(std::int32_t, std::uint32_t slot, const CRenderDevice* device) {
    BindRecord(m_Image, slot, device, false);
}

void CTextureOffScreen::Bind(std::int32_t, std::uint32_t slot, const CRenderDevice* device) {
    // The target is asked for its texture at each bind, so the wrapper keeps no record pointer
    // that could go stale when the target is rebuilt.
    BindRecord(m_Target != nullptr ? m_Target->GetTexture() : nullptr, slot, device, false);
}

} // namespace Vyxlib
