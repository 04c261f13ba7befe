#pragma once
// The font system's printers for the settings editor's lines and the memory displays, installed once
// font slot 0 is set up and removed before the fonts are released (both in the sync walk or at engine
// start and end, while no frame is drawn).

namespace Vyxlib {

void InstallFontPrinters();
void UninstallFontPrinters();

} // namespace Vyxlib
