// The system's message box. With the SDL window on screen it is a real
// dialog; in the terminal and headless backends it is one line on standard
// error, so nothing waits for a user who cannot see it.
#pragma once

#include <string_view>

namespace plat {

// Shows a CP1252 message and returns when it has been acknowledged (SDL) or
// written (elsewhere).
void mostraMensagem(std::string_view texto);

}  // namespace plat
