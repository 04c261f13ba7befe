#pragma once
// A settings-text printer that keeps every line it is asked to print, for tests of the text helpers
// and the screens that print through them.

#include "Source_Dx11/Graphic/SettingTextPrinter.h"

#include <string>
#include <vector>

namespace Vyxlib::test {

class RecordingTextPrinter : public CSettingTextPrinter {
public:
    struct Printed {
        std::string text; // as given: UTF-8 or Shift-JIS bytes
        bool sjis = false;
        SettingTextParam param;
    };

    RecordingTextPrinter() { SetSettingTextPrinter(this); }
    ~RecordingTextPrinter() override { SetSettingTextPrinter(nullptr); }
    RecordingTextPrinter(const RecordingTextPrinter&) = delete;
    RecordingTextPrinter& operator=(const RecordingTextPrinter&) = delete;

    void SelectFont0() override { ++m_font0Selections; }
    bool HasGlobalFont() const override { return m_hasFont; }
    void PrintUtf8(const char* text, const SettingTextParam& param, const CRenderDevice*) override {
        m_printed.push_back({text, false, param});
    }
    void PrintSjis(const char* text, const SettingTextParam& param, const CRenderDevice*) override {
        m_printed.push_back({text, true, param});
    }

    bool m_hasFont = true;
    int m_font0Selections = 0;
    std::vector<Printed> m_printed;
};

} // namespace Vyxlib::test
