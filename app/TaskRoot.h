#pragma once
// The root of the task tree, apart from the main loop that makes it: the frame workers and the pre-frame
// step walk it without reaching back into the application main.

class TControl;

// The top controller, root of the task tree; lives from the start-up to the shut-down (AppMain.cpp).
extern TControl* g_pControl;
