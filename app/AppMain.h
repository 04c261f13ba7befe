#pragma once
// The application main: brings the platform up, runs the message loop until quit, brings it down.

// Returns the process exit code.
int AppMain();
