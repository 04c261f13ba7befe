#pragma once
// A lightweight cast of one part from a file's first model, for the gimmick controller's props: it
// joins the cast registry when one exists, else updates, syncs and draws itself.

#include "Engine/File/FileNameInfo.h"
#include "Game/Obj/Cast/Cast.h"

#include <cstdint>

namespace ev_util {

class CEasyCast : public CCast {
public:
    CEasyCast() = default;
    ~CEasyCast() override;
    const char* GetClassName() const override { return "ev_util::CEasyCast"; }

    using CCast::PlayAnim;
    using CCast::Update;
    void Init();
    static std::uint64_t CalcBufferSize(FileId file);
    // Builds part 0 in `block` (CalcBufferSize bytes); false when the file has no model.
    bool Create(FileId file, void* block, std::uint64_t size);
    void PlayAnim(const Vyxlib::CRuv* motion, bool loop);
    void Update(const Vyxlib::CCamera* camera, float dt);
    void Sync() override;
    void Draw(const Vyxlib::CCamera* camera);
    void Exit() override;

    bool IsInitialised() const { return m_initialised != 0; }
    bool IsCreated() const { return m_created != 0; }
    bool IsThreaded() const { return m_threaded != 0; }

private:
    std::uint8_t m_initialised = 0;
    std::uint8_t m_created = 0;
    std::uint8_t m_threaded = 0;
};

} // namespace ev_util
