#pragma once
// The interface every game shadow renderer shares, and what a renderer needs of a cast. Every
// operation runs on the render worker inside the draw walk, on the immediate context.

#include "Source_Dx11/Graphic/Shadow.h"
#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

// A cast as the shadow renderers see it; the game's casts implement it.
class CShadowCaster {
public:
    virtual ~CShadowCaster() = default;
    // The world-space box; false when the cast has none.
    virtual bool GetBoundingBox(Vector4* min, Vector4* max) = 0;
    // The number of cascades to draw into (the instance count of its shadow draw).
    virtual void SetCascadeCount(std::uint32_t count) = 0;
    // Sets the camera's view-projection and draws the parts of that shadow kind (0, 1 or 2) with the
    // current CasterShaderTag.
    virtual void DrawShadow(Vyxlib::CShadowCamera* camera, std::int32_t kind) = 0;
};

class CShadowRender {
public:
    CShadowRender() = default;
    virtual ~CShadowRender() = default;
    CShadowRender(const CShadowRender&) = delete;
    CShadowRender& operator=(const CShadowRender&) = delete;

    virtual void BeginShadowPass(std::int32_t index);
    virtual void EndShadowPass();
    virtual bool TestCaster(CShadowCaster*) { return false; }
    virtual void Setup(Vyxlib::CCamera*, const Vector4&, const Vector4&, const Vector4&) {}
    virtual void BindShadowMap();
    virtual Vyxlib::CShadowCamera* GetShadowCamera(std::int32_t) { return nullptr; }
    virtual std::int32_t GetCascadeCount() { return 1; }
    virtual void DrawDebugMap();

protected:
    // Frees the receivers' texture slots (14 to 29) before the map is drawn into.
    static void UnbindShadowTextures();
    // The map on slot 15 and its second texture on slot 14, with their samplers.
    void BindCascadeMapTextures();
    void DrawMapQuads(float x, float y, float width, float height, std::uint32_t count);

    Vyxlib::CShadowBase* m_Map = nullptr;
};
