#include <cstdlib>
#include <string_view>
#include <unistd.h>

#include "platform/window/backends.h"

namespace plat {

std::unique_ptr<Janela> criaJanela(const Configurador& configura) {
    const char* v = std::getenv("TEVILA_VIDEO");
    std::string_view pedido = v ? v : "";
    std::unique_ptr<Janela> j;
    // A forced backend still falls through to the next one when it cannot
    // open, so the program always gets a window.
    if (pedido.empty() || pedido == "sdl") {
        if (pedido == "sdl" || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
            j = criaJanelaSdl(configura);
    }
    if (!j && pedido != "headless") {
        if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) j = criaJanelaTerminal(configura);
    }
    if (!j) j = criaJanelaHeadless(configura);
    if (j) defineFonteDeEventos(j.get());
    return j;
}

}  // namespace plat
