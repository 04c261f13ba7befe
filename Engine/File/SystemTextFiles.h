#pragma once
// The system texts' two resident files through the resource layer: the current language's text file
// and the common file, requested, set up once built, and released.

namespace Vyxlib {

// Requests the current language's file and the common file (load category 1) and remembers the language.
void RequestSystemText();
// Once both are built: the tables from the two files, then the glyphs. False when a file is missing or
// malformed (a debug-log line says which; its tables then read as absent).
bool SetupSystemText();
// Frees both files and clears everything.
void ReleaseSystemText();

} // namespace Vyxlib
