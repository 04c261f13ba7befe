#pragma once
// Binds the cameras' questions about a followed or locked character to the character classes.

void BindCharaCameraServices();
