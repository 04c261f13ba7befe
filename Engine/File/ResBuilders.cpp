/*
 * Describes to the resource manager how each engine block kind is sized, created, filled and
 * destroyed. The manager calls m_calcSize in its sizing walk and again while building, so it must
 * give the same answer for the same data both times. In the build, m_init runs for every object of
 * the file before m_construct fills them one by one. The objects live in memory the manager owns,
 * so m_destruct runs the destructor and frees nothing.
 */
#include "Engine/File/ResBuilders.h"

#include "Engine/File/ResManager.h"
#include "Source_Dx11/Graphic/Gex2/Gex2.h"
#include "Source_Dx11/Graphic/Gex2/Kaz.h"
#include "Source_Dx11/Graphic/Gex2/Ruv.h"
#include "Source_Dx11/Graphic/Gex2/Wox.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/Io/BinBlock.h"

#include <new>

namespace Vyxlib {
namespace {

// Rounds up to a multiple of step, which must not be zero: Round(17, 16) is 32 and Round(32, 16)
// stays 32.
constexpr std::uint64_t Round(std::uint64_t value, std::uint64_t step) {
    return (value + step - 1) / step * step;
}

CResBuilder Gex2Builder() {
    CResBuilder builder;
    builder.m_objectSize = sizeof(CGex2);
    builder.m_init = [](void* object) { new (object) CGex2(); };
    // Data the model refuses sizes to nothing (its reason is logged once, here) and is not built.
    builder.m_calcSize = [](const void* data, std::uint32_t size, std::uint64_t* cpu, std::uint64_t* gpu) {
        Gex2SectionInfo info;
        // Leaving early keeps the zeros the caller put into both sizes, so m_construct later
        // receives a null cpu.
        if (!CGex2::GetSections(data, size, &info)) {
            return;
        }
        *cpu = CGex2::CalcSetupSize(info);
        *gpu = Round(Round(info.m_IndexBytes, 16) + Round(info.m_VertexBytes, 16), 256);
    };
    builder.m_construct = [](void* object, void* data, std::uint32_t size, void* cpu, void* gpu) {
        // A refused model stays default-constructed in its slot, so the objects after it keep
        // their index.
        if (cpu != nullptr) {
            static_cast<CGex2*>(object)->Construct(data, size, cpu, gpu);
        }
    };
    builder.m_destruct = [](void* object) { static_cast<CGex2*>(object)->~CGex2(); };
    return builder;
}

CResBuilder RuvBuilder() {
    CResBuilder builder;
    builder.m_objectSize = sizeof(CRuv);
    builder.m_init = [](void* object) { new (object) CRuv(); };
    builder.m_calcSize = [](const void* data, std::uint32_t size, std::uint64_t* cpu, std::uint64_t*) {
        *cpu = Round(CRuv::CalcDataSize(data, size), 16);
    };
    builder.m_construct = [](void* object, void* data, std::uint32_t size, void* cpu, void*) {
        auto* motion = static_cast<CRuv*>(object);
        // Only a motion whose SetData returns 0 may raise the shared joint maximum.
        if (cpu != nullptr && motion->SetData(data, size, cpu) == 0) {
            CResManager::RaiseMaxRuv(motion->GetJointCount());
        }
    };
    builder.m_destruct = [](void* object) { static_cast<CRuv*>(object)->~CRuv(); };
    return builder;
}

// With no m_calcSize, the manager takes no extra blocks and passes null for both addresses.
CResBuilder WoxBuilder() {
    CResBuilder builder;
    builder.m_objectSize = sizeof(CWox);
    builder.m_init = [](void* object) { new (object) CWox(); };
    builder.m_construct = [](void* object, void* data, std::uint32_t size, void*, void*) {
        static_cast<CWox*>(object)->SetData(data, size);
    };
    builder.m_destruct = [](void* object) { static_cast<CWox*>(object)->~CWox(); };
    return builder;
}

CResBuilder TextureBuilder() {
    CResBuilder builder;
    builder.m_objectSize = sizeof(CTexture);
    builder.m_init = [](void* object) { new (object) CTexture(); };
    builder.m_calcSize = [](const void* data, std::uint32_t size, std::uint64_t* cpu, std::uint64_t* gpu) {
        *cpu = Round(CTexture::GetImageArraySize(data, size), 16);
        *gpu = Round(CTexture::GetPackCopySize(data, size), 256);
    };
    builder.m_construct = [](void* object, void* data, std::uint32_t size, void* cpu, void* gpu) {
        // GetBuildingFile names the right file only while RegisterData runs on this thread, so
        // this call belongs inside the build.
        static_cast<CTexture*>(object)->Construct(data, size, cpu, gpu, CResManager::GetBuildingFile());
    };
    builder.m_destruct = [](void* object) { static_cast<CTexture*>(object)->~CTexture(); };
    return builder;
}

CResBuilder KazBuilder() {
    CResBuilder builder;
    builder.m_objectSize = sizeof(CKaz);
    builder.m_init = [](void* object) { new (object) CKaz(); };
    builder.m_calcSize = [](const void* data, std::uint32_t size, std::uint64_t* cpu, std::uint64_t*) {
        *cpu = Round(CKaz::CalcDataSize(data, size), 16);
    };
    builder.m_construct = [](void* object, void* data, std::uint32_t size, void* cpu, void*) {
        if (cpu != nullptr) {
            static_cast<CKaz*>(object)->SetData(data, size, cpu);
        }
    };
    builder.m_destruct = [](void* object) { static_cast<CKaz*>(object)->~CKaz(); };
    return builder;
}

} // namespace

void RegisterEngineBuilders() {
    // Both texture kinds fill the same object array and share one stride in the manager, so they
    // need builders with the same object size.
    const CResBuilder texture = TextureBuilder();
    CResManager::RegisterBuilder(kBinTexturePack, texture);
    CResManager::RegisterBuilder(kBinTextureSet, texture);
    CResManager::RegisterBuilder(kBinGex2, Gex2Builder());
    CResManager::RegisterBuilder(kBinRuv, RuvBuilder());
    CResManager::RegisterBuilder(kBinKaz, KazBuilder());
    CResManager::RegisterBuilder(kBinWox, WoxBuilder());
}

} // namespace Vyxlib
