#pragma once
// Puts the global window object's settings back to their constructed values (the object lives for
// the whole test program).

#include "Source_Dx11/Graphic/DirextX11Window.h"

inline void ResetWindowObject() {
    CDirextX11Window& object = GetWindowObject();
    object.m_Style = kWindowedStyle;
    object.m_Width = object.m_RequestWidth = object.m_MonitorWidth = object.m_FullScreenWidth = 1280;
    object.m_Height = object.m_RequestHeight = object.m_MonitorHeight = object.m_FullScreenHeight = 720;
    object.m_DesktopWidth = object.m_DesktopHeight = 0;
    object.m_RefreshRate = 60;
    object.m_ScreenMode = kScreenWindowed;
    object.m_ResolutionIndex = kDefaultResolutionIndex;
    object.m_DisplayChangePending = object.m_Letterbox = object.m_QuitRequest = object.m_Closing = 0;
}
