#include "platform/window/backends.h"
namespace plat {
std::unique_ptr<Janela> criaJanelaSdl(const Configurador&) { return nullptr; }
}
