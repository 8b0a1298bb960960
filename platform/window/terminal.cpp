#include "platform/window/backends.h"
namespace plat {
std::unique_ptr<Janela> criaJanelaTerminal(const Configurador&) { return nullptr; }
}
