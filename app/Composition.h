#pragma once
// The program put together: each layer above the game registers into the seams of the layers below
// (the scene table, the common UI, the movie library, the option screen's input lookups). The start-up
// runs it before the top controller is made; tests that run the program without AppInit call it too.

void ComposeProgram();
