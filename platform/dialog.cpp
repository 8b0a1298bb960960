#include "platform/dialog.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/cp1252.h"

namespace plat {

void mostraMensagem(std::string_view texto) {
    const std::string utf8 = cp1252ParaUtf8(texto);
    // The SDL video subsystem is up only while the SDL window backend runs.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 &&
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION,
                                 program_invocation_short_name, utf8.c_str(),
                                 nullptr) == 0)
        return;
    std::fprintf(stderr, "%s\n", utf8.c_str());
    std::fflush(stderr);
}

}  // namespace plat
