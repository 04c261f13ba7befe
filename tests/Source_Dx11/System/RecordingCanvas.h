/*
 * Appends each PrintText and FillRect call to its public vector, in call order, for a test to
 * inspect after drawing. The order between texts and rectangles is not kept.
 */
#pragma once
// Test double of the usage canvas: keeps every call for the assertions.

#include "Source_Dx11/System/UsageCanvas.h"

#include <string>
#include <vector>

namespace Vyxlib::test {

struct PrintedText {
    float x, y, scale;
    UsageColor color;
    std::string text;
};

struct FilledRect {
    float x, y, width, height;
    UsageColor color;
};

class RecordingCanvas : public CUsageCanvas {
public:
    explicit RecordingCanvas(float fontHeight = 24.0f) : m_fontHeight(fontHeight) {}
    float FontHeight() const override { return m_fontHeight; }
    void PrintText(float x, float y, float scale, const UsageColor& color, const char* text) override {
        // The characters are copied into a std::string, so the record outlives the caller's
        // buffer; text must not be null.
        texts.push_back({x, y, scale, color, text});
    }
    void FillRect(float x, float y, float width, float height, const UsageColor& color) override {
        rects.push_back({x, y, width, height, color});
    }

    std::vector<PrintedText> texts;
    std::vector<FilledRect> rects;

private:
    float m_fontHeight;
};

} // namespace Vyxlib::test
