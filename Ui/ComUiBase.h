#pragma once
// The base of the common widgets that the common UI controller owns and lends to every scene. It adds
// one state query to the UI element (IsActive, true while not hidden, is the element's own) and no
// fields.

#include "Ui/UiBase.h"

class CComUiBase : public CUiBase {
public:
    // True while fully shown and waiting (not while opening, deciding or closing).
    virtual bool IsWait() { return m_state == kUiWaiting; }
};
